// Text services of the expression language: UTF-8 character counting, the
// locale comparisons, case mapping and LIKE matching of a (language, sort) pair,
// and the string routines behind POS, OCCURS, REPLACE and TRIM.
// The comparisons are the engine's table locales (kluisLocale): language 0
// compares bytes and maps case as US English, other languages go through ICU.
// Every routine is re-entrant.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace exprtext {

// The expression language's names for the shared primitives of
// platform/utf8.h: counts are the language's 32-bit integers, a count below 1
// means no characters, and a stray byte is one character.
inline int32_t Utf8Length(std::string_view s) {
  return static_cast<int32_t>(utf8::Length(s));
}
// Byte offset of the character with 0-based index n (the text's size when beyond).
inline size_t Utf8Offset(std::string_view s, int32_t n) {
  return n > 0 ? utf8::Offset(s, static_cast<size_t>(n)) : 0;
}
// The first n characters.
inline std::string_view Utf8Prefix(std::string_view s, int32_t n) {
  return s.substr(0, Utf8Offset(s, n));
}

}  // namespace exprtext

// -1, 0 or 1. Length is a number of characters (0: the whole texts); with
// language 0 a byte comparison (both upper-cased first when caseInsensitive).
int ExprCompareText(uint16_t languageId, uint16_t sortId, std::string_view left,
                    bool caseInsensitive, int32_t length, std::string_view right);
bool ExprCharsDiffer(uint16_t languageId, uint16_t sortId, std::string_view a, std::string_view b);
std::string ExprUpperCase(uint16_t languageId, uint16_t sortId, std::string_view text);
std::string ExprLowerCase(uint16_t languageId, uint16_t sortId, std::string_view text);
// LIKE: "%" any run of characters, "_" one character, no escape. Language 0
// ignores case; other languages compare with case.
bool ExprMatchesLike(uint16_t languageId, uint16_t sortId, std::string_view text,
                     std::string_view pattern);
// The 256 character codes in the collation order of a language and sort order
// (identity for language 0), from the engine's cache of sort maps.
void GetLanguageCharMap(uint16_t languageId, uint16_t sortId, std::array<uint8_t, 256>& map);
// Names of tables and columns: equal ignoring case.
bool ExprSameName(std::string_view a, std::string_view b);

// Case-sensitive searches, in characters. Position is 1-based, 0 when absent
// or when search is empty.
int32_t StrPosition(std::string_view search, std::string_view text);
int32_t StrOccurrences(std::string_view search, std::string_view text);
// Every non-overlapping occurrence replaced left to right; text unchanged when
// search is empty or equals replacement.
std::string StrReplaceAll(std::string_view search, std::string_view replacement,
                          std::string_view text);
// Removes runs of the character ch (one UTF-8 character) from either end.
std::string TrimCharLeft(std::string_view text, std::string_view ch);
std::string TrimCharRight(std::string_view text, std::string_view ch);
std::string TrimCharBoth(std::string_view text, std::string_view ch);
