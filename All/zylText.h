// Text, path, string-array, string-list, stream and ini-file helpers of the
// general helper unit: small free functions without state.
//
// Text is UTF-8. Wherever a routine counts, cuts or changes the case of
// characters, a UTF-8 sequence is one character; a byte that starts no valid
// sequence counts as one character of its own and is kept as it is. Case
// mapping covers ASCII and the Latin letters of U+00C0..U+017F (ß has no
// single-letter capital and stays). Blanks for trimming are the bytes up to and
// including the space (control characters).
//
// Paths accept both "\" and "/" as separators; a separator the code adds is "/".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "All/Intlist.h"
#include "All/XStringList.h"
#include "platform/utf8.h"

class TIniFile;
class TStream;

using TStringArray = std::vector<std::string>;

// The line break the helpers write, the same as TXStringList::Text's.
inline constexpr std::string_view LineBreak = "\r\n";

// ---- UTF-8 ----

// The foundation's names for the shared primitives of platform/utf8.h (a byte
// that starts no valid sequence is one character, decoding to U+FFFD).

// Bytes of the character at byte position pos; 0 at or past the end.
inline size_t Utf8CharSize(std::string_view text, size_t pos) {
  return utf8::CharSize(text, pos);
}
// Number of characters.
inline size_t Utf8CharCount(std::string_view text) {
  return utf8::Length(text);
}
// Byte position of character number `chars` (0-based); the text's size when it
// has no more characters.
inline size_t Utf8ByteOffset(std::string_view text, size_t chars) {
  return utf8::Offset(text, chars);
}
// The character at byte position pos as text (a whole sequence, never half
// of one), for messages that quote it; empty past the end.
inline std::string Utf8CharText(std::string_view text, size_t pos) {
  return std::string(utf8::CharView(text, pos));
}
// The code point at byte position pos.
inline char32_t Utf8CharAt(std::string_view text, size_t pos) {
  return utf8::Decode(text, pos).code;
}
inline std::string Utf8Encode(char32_t c) {
  return utf8::Encode(c);
}
char32_t UpperCaseChar(char32_t c);
char32_t LowerCaseChar(char32_t c);
std::string UpperCaseText(std::string_view text);
std::string LowerCaseText(std::string_view text);

// ---- Characters, quoting and case ----

// The first or last character; 0 for the empty text.
char32_t FirstChar(std::string_view text);
char32_t LastChar(std::string_view text);
std::string DoubleQuoted(std::string_view text);
std::string SingleQuoted(std::string_view text);
std::string Parenthesized(std::string_view text);
std::string ParenthesizedInt(int64_t n);
// The text ending in "."; the empty text gives ".".
std::string WithTrailingDot(std::string_view text);
// The same, but the empty text stays empty.
std::string WithTrailingDotOrEmpty(std::string_view text);
std::string AppendPercentSign(std::string_view text);
// Without one trailing "%".
std::string StripPercentSign(std::string_view text);
std::string WithHttpPrefix(std::string_view text);
// The first character upper-cased; when the text starts with ' and is longer
// than one character, the second one instead.
std::string CapitalizeFirst(std::string_view text);
std::string LowerFirst(std::string_view text);
// A menu caption without its accelerator marks "&".
std::string StripAmpersands(std::string_view caption);
// Without a leading "[" and without a trailing "]", each only when present.
std::string StripBrackets(std::string_view text);
std::string BoolToTrueFalseText(bool b);  // "True" / "False"
std::string BoolToYesFalseText(bool b);   // "yes" / "false"
std::string JaNee(bool b);                // "Ja" / "Nee"
// The text equals "TRUE" without regard to case.
bool IsTrueText(std::string_view text);

// ---- Trimming, cutting and joining ----

std::string TrimText(std::string_view text);
std::string TrimLeftText(std::string_view text);
std::string TrimRightText(std::string_view text);
std::string TrimUpper(std::string_view text);
bool IsBlank(std::string_view text);
bool IsNotBlank(std::string_view text);
std::string Spaces(int n);
std::string RemoveSpaces(std::string_view text);
// Without any character that occurs in `chars`.
std::string RemoveChars(std::string_view text, std::string_view chars);
// Only the ASCII letters and digits.
std::string AlphaNumericOnly(std::string_view text);
// AlphaNumericOnly of both, upper-cased, are equal.
bool SameAlphaNumeric(std::string_view a, std::string_view b);
// Without blanks, carriage returns and line feeds, upper-cased.
std::string NormalizedText(std::string_view text);
bool SameTextIgnoringSpaces(std::string_view a, std::string_view b);
// Leading "0" removed while more than one character is left.
std::string StripLeadingZeros(std::string_view text);
std::string StripTrailingChar(std::string_view text, char32_t c);
std::string StripTrailingDashes(std::string_view text);
// Without the suffix when the text ends with it (case-sensitive).
std::string StripSuffix(std::string_view text, std::string_view suffix);
bool EndsWith(std::string_view text, std::string_view suffix);
std::string DropLastChar(std::string_view text);
std::string DropFirstChar(std::string_view text);
// Without the first n characters; n <= 0 leaves the text whole.
std::string DropFirstChars(std::string_view text, int n);
// The first n characters (the whole text when it is shorter).
std::string FirstChars(std::string_view text, int n);
// The last n characters; the empty text when the text is shorter than n.
std::string LastChars(std::string_view text, int n);
// n <= 0: head empty, rest the text; a text shorter than n: head the text,
// rest empty; else the first n characters and the rest.
void SplitAtCount(std::string_view text, int n, std::string& head, std::string& rest);
// The text before the first DecimalSeparatorChar, or the left-trimmed text
// when it has none; withSeparator appends the separator.
std::string IntegerPartText(std::string_view text, bool withSeparator);
// 1-based character position of the first sub in text; 0 when absent or when
// either is empty.
int FastPos(std::string_view sub, std::string_view text);
// Comparison without regard to the case of ASCII letters: <0, 0 or >0.
int CompareTextCallback(std::string_view a, std::string_view b);
// 0..15 for a hexadecimal digit; any other character gives 0 and a message.
int HexDigitValue(char32_t c, std::string& message);
// The value of a hexadecimal text (the last character the lowest digit; it
// wraps beyond 64 bits); the messages of invalid digits are concatenated.
int64_t HexTextToInt(std::string_view text, std::string& messages);
// Both trimmed; joined by the separator when both are non-empty.
std::string ConcatTrimmed(std::string_view a, std::string_view b, std::string_view separator);
std::string ConcatWithSpace(std::string_view a, std::string_view b);
// The non-blank texts joined with single blanks, the result trimmed.
std::string JoinWithSpaces(const TStringArray& texts);
// a, a line break and b; only the non-empty one when either is empty.
std::string ConcatLines(std::string_view a, std::string_view b);
// Appends a non-blank line (after a line break when text is not empty);
// answers whether it was added.
bool AddLineIfNotBlank(std::string& text, std::string_view line);
// The texts joined with line breaks (none after the last).
std::string JoinLines(const TStringArray& texts);
void FillStrings(TStringArray& texts, std::string_view value);
// Splits at the first separator; false (both parts empty) when there is none.
bool SplitOnce(std::string_view separator, std::string_view text, std::string& before,
               std::string& after);
// The text before the first "//" (the whole text when it has none or is one
// character long).
std::string StripAfterDoubleSlash(std::string_view text);
// SplitOnce at "//" with both parts trimmed; without "//" the trimmed text, an
// empty comment and false.
bool SplitComment(std::string_view text, std::string& code, std::string& comment);
// The parts between occurrences of c, or of the separator text; empty parts
// are dropped.
TXStringList SplitString(std::string_view text, char32_t c);
TXStringList SplitByText(std::string_view text, std::string_view separator);
// Clears the outputs; splits at the first "://" into protocol and rest (false
// without it), the rest at its first "/" into host and path (false without
// it), and the path after its last "/" into folder (with that "/") and file.
bool SplitUrl(std::string_view url, std::string& protocol, std::string& host, std::string& folder,
              std::string& file);

// ---- String arrays ----

TStringArray ToStringArray(std::initializer_list<std::string_view> texts);
TStringArray WithAppended(const TStringArray& array, std::string_view text);
void AppendToStringArray(TStringArray& array, std::string_view text);
TStringArray ConcatStringArrays(const TStringArray& a, const TStringArray& b);
// Nothing for an index outside the array.
void DeleteFromStringArray(TStringArray& array, int index);
void RemoveBlankStrings(TStringArray& array);
// -1 when every text is blank.
int FirstNonBlankIndex(const TStringArray& texts);
// Each text followed by a line break.
std::string StringsToText(const TStringArray& texts);
// True for an empty array.
bool AllTrue(const std::vector<bool>& flags);
TStringArray StringListToArray(const TXStringList& list);
TIntList MakeIntList(std::initializer_list<int32_t> values);

// ---- String lists ----

TXStringList MakeStringList(const TStringArray& texts);
// The lines joined with a tab (none after the last).
std::string JoinStrings(const TXStringList& list);
std::string JoinStringArray(const TStringArray& texts);
// The lines joined with the separator (none after the last).
std::string JoinWith(const TXStringList& list, std::string_view separator);
// The last line; the empty text for an empty list.
std::string LastLine(const TXStringList& list);
// Deletes the blank lines at the end of the list.
void TrimTrailingEmptyLines(TXStringList& list);
void DeleteBlankLines(TXStringList& list);
void TrimRightLines(TXStringList& list);
// "- " in front of every line.
void PrefixDashes(TXStringList& list);
// Every line is blank (true for an empty list).
bool AllLinesBlank(const TXStringList& list);

// ---- Paths ----

// The path ending in a separator; the empty text stays empty.
std::string AddTrailingBackslash(std::string_view path);
// The path ending in a separator; the empty text gives "/".
std::string WithBackslash(std::string_view path);
std::string DirWithBackslash(std::string_view path);
// Without one trailing separator, only when the path is longer than one character.
std::string StripTrailingBackslash(std::string_view path);
// The folder above the path, ending in a separator: /a/b/ and /a/b give /a/,
// /a gives /, / gives / again; a drive "C:" in front is kept. A path without
// any separator raises Exception "Kan hogere directory niet bepalen van %s.".
std::string ParentDirectory(std::string_view path);
// Starts with a separator or with a letter, ":" and a separator.
bool IsAbsolutePath(std::string_view path);
// The part after the last separator (a trailing one is ignored); the path
// itself when no separator follows its ":" or it has none.
std::string FileNameOfPath(std::string_view path);

// ---- Streams, files and ini files ----

// The stream's position equals its size.
bool StreamAtEnd(TStream& stream);
// The bytes of the text at the stream's position.
void WriteStrToStream(TStream& stream, std::string_view text);
// The whole file; the file stream's error (EFOpenError) when it cannot be read.
std::string ReadFileToString(const std::string& fileName);
// Creates or overwrites the file with the text and one line break; errors raise
// the file stream's exceptions.
void WriteTextToFile(std::string_view text, const std::string& fileName);

// The value of a key that must exist (an empty value counts); raises
// Exception "Kan verwijzing %s uit sectie %s in inibestand %s niet vinden."
// with key, section and file name when it is missing.
std::string ReadRequiredIniString(const TIniFile& ini, std::string_view section,
                                  std::string_view key);
// Text in the Windows-1252 code page to UTF-8 (for older data files and
// exchange files written in that code page).
std::string AnsiToUtf8Text(std::string_view text);
