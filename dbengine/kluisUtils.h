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
// No byte of the text is above 0x7F.
bool IsAsciiText(std::string_view text);
// A-Z to a-z; every other byte as it is.
inline char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// Full Unicode case folding of a UTF-8 text.
std::string FoldCase(std::string_view text);
// FoldCase(text) == folded, without a copy when text is ASCII.
bool EqualsFolded(std::string_view text, std::string_view folded);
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
// Asks the open-file list (memory files) or the disk.
bool FileExistsIn(const std::string& name, bool inMemory);

// ---- compression (zlib streams) ----------------------------------------------

// Deflate at level 9; 15001 "Error compressing data" on any failure.
std::vector<uint8_t> CompressBuffer(const uint8_t* source, size_t length);
// Inflate; 15002 "Error uncompressing data" on any failure.
std::vector<uint8_t> UncompressBuffer(const uint8_t* source, size_t length);

// ---- calendar (date-times: days since 1899-12-30, the time as fraction) ------

int DayOfWeekMonday(double dateTime);  // 1 Monday .. 7 Sunday
int DayOfYear(double dateTime);        // 1 January = 1
double FirstWeekStart(int year);       // the Monday that starts ISO week 1
int WeekOfYear(double dateTime);       // ISO 8601

// ---- strings (UTF-8; counts and positions in characters, 1-based) ------------
// The searches and replacements of the expression language serve here too:
// StrPosition, StrOccurrences, StrReplaceAll and TrimChar* (sql/exprText.h).

// Cut at every blank, empty pieces included.
std::vector<std::string> SplitAtBlanks(std::string_view text);
// Preceded by as many fill characters as make it length characters long.
std::string PadLeft(std::string_view text, size_t length, char fill);
std::string LeftPart(std::string_view text, size_t count);
std::string RightPart(std::string_view text, size_t count);
// Position of the last occurrence, 0 when absent.
size_t LastPos(std::string_view part, std::string_view text);
// The length StrReplaceAll gives, in bytes.
size_t ReplacedLength(std::string_view part, std::string_view replacement, std::string_view text);
std::string RemoveLineBreaks(std::string_view text);
// From the end, every doubled quote becomes one; a quote other than ' and "
// undoubles both kinds.
std::string UndoubleQuotes(char quote, std::string_view text);

// ---- character classes of the SQL and filter lexer ---------------------------

inline bool IsDigit(uint8_t c) {
  return c >= '0' && c <= '9';
}
inline bool IsIdentStart(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 128 && c <= 254);
}
inline bool IsIdentChar(uint8_t c) {
  return IsIdentStart(c) || IsDigit(c);
}
inline bool IsIdentExtraChar(uint8_t c) {
  return c == '!' || c == '$' || c == '@';
}
inline bool IsOperatorChar(uint8_t c) {
  return (c >= 42 && c <= 47) || (c >= 58 && c <= 62) || c == '\\' || c == '`';
}

// ---- numbers -----------------------------------------------------------------
// Currency rounding and the BCD field value are the expression language's
// (RoundCurrencyTo, CurrToFieldBcd, FieldBcdToCurr in sql/fieldBcd.h).

// Halves away from zero; 0 decimals rounds to a whole number, -1 to tens.
double RoundFloat(double value, int decimals);

// Literal texts: true when the conversion accepts them; no error escapes.
bool IsWordText(std::string_view s);
bool IsSmallIntText(std::string_view s);
bool IsIntegerText(std::string_view s);
bool IsLargeIntText(std::string_view s);
bool IsBooleanText(std::string_view s);
bool IsSqlFloat(std::string_view s);
bool IsSqlCurr(std::string_view s);
bool IsSqlDate(std::string_view s);
bool IsSqlTime(std::string_view s);
bool IsSqlDateTime(std::string_view s);
// A date, time or timestamp literal as its stored value (4 bytes for a date
// or time, 8 for a timestamp) into value; a text that does not convert is
// stored as the date-time 0 and the answer is false.
bool TextToFieldValue(std::string_view text, uint8_t fieldType, uint8_t* value);

// 0 when the first count bytes are equal, else -1 or 1 by the first unequal
// byte (unsigned), reversed when descending; a missing a compares as 1.
int CompareBytes(const uint8_t* a, const uint8_t* b, size_t count, bool descending);
// Equal leading bytes of a and b, at most count and below 255.
int CommonPrefixLength(const uint8_t* a, const uint8_t* b, size_t count);
// Zero bytes counted backwards from before position, below 255.
int TrailingZeroBytes(const uint8_t* buffer, size_t position);

}  // namespace kluis
