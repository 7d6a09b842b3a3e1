// The engine's small shared routines: buffer growth, names and paths,
// compression, calendar, text-index words, string routines, character classes,
// the scrambler of encrypted tables, rounding and BCD, literal checks and
// minimum/maximum. Free functions without state; thread-safe.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kluis {

// ---- buffers ---------------------------------------------------------------

// The engine's buffer growth on a byte vector whose size is the reserved room:
// size < 1 frees it; otherwise size is rounded up to the granularity and the
// buffer enlarged (old bytes kept, new bytes zero) when smaller; never shrinks.
void GrowMem(int64_t size, int64_t granularity, std::vector<uint8_t>& buffer);

// ---- names and paths -------------------------------------------------------
// Paths accept '\' and '/' and use '/'. Names compare without regard to case
// (full Unicode case folding) after trimming blanks.

std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
// Full Unicode case folding of a UTF-8 text.
std::string FoldCase(std::string_view text);
// Case-folded form of a trimmed name: two names are the same when these match.
std::string FoldName(std::string_view name);
bool SameName(std::string_view a, std::string_view b);
// Every '\' becomes '/'.
std::string NormalizePathDelimiters(std::string_view path);
// Trimmed and normalised; a non-empty path that does not end in '/' gets one.
std::string AddTrailingDelimiter(std::string_view path);
// Trimmed and normalised, one trailing delimiter removed.
std::string RemoveTrailingBackslash(std::string_view path);
// Trimmed and normalised, one leading delimiter removed.
std::string RemoveLeadingBackslash(std::string_view path);
// Trimmed and normalised, every leading and trailing delimiter removed.
std::string StripBackslashes(std::string_view path);
// Trimmed and normalised, every trailing delimiter removed.
std::string RemoveTrailingDelimiters(std::string_view path);
// True for an empty name and for a name holding a drive or a path delimiter.
bool HasPath(std::string_view name);
// The part after the last delimiter.
std::string ExtractFileName(std::string_view path);
// The part up to and including the last delimiter.
std::string ExtractFileDir(std::string_view path);
// When the name's last '.' comes after its last delimiter, the part from it is
// cut off, provided it equals extension (ignoring case) or extension is empty.
std::string RemoveExtension(std::string_view name, std::string_view extension);
// The trimmed name with newExtension: oldExtension (ignoring case) is replaced,
// any other ending gets newExtension appended.
std::string ForceExtension(std::string_view name, std::string_view oldExtension,
                           std::string_view newExtension);
// The file name without directory and without extension when it is the given one.
std::string ExtractTableName(std::string_view fileName, std::string_view extension);

}  // namespace kluis
