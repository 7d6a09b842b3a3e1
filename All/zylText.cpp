// Text, path, string-array and ini-file helpers of the general helper unit.
#include "All/zylText.h"

#include <algorithm>

#include "All/zylBase.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylStream.h"
#include "platform/iniFile.h"

namespace {

// Control characters such as tab, CR and LF count as blank too. The cast matters: where char is
// signed, the bytes of accented UTF-8 characters are negative and would pass as blanks.
bool IsBlankByte(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}
bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}
bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The text with its character at byte position pos mapped through `map`.
std::string MapCharAt(std::string_view text, size_t pos, char32_t (*map)(char32_t)) {
  const utf8::Decoded c = utf8::Decode(text, pos);
  if (!c.valid) return std::string(text);  // not UTF-8 (or past the end): kept as it is
  std::string result(text.substr(0, pos));
  // The text is rebuilt rather than patched in place because the mapped character may have another
  // length: U+017F takes two bytes, its capital S one. The tail therefore starts after the
  // original character's size.
  utf8::Append(result, map(c.code));
  result += text.substr(pos + c.size);
  return result;
}

std::string MapText(std::string_view text, char32_t (*map)(char32_t)) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const utf8::Decoded c = utf8::Decode(text, i);
    if (c.valid)
      utf8::Append(result, map(c.code));
    else
      result += text[i];  // not UTF-8: kept as it is
    i += c.size;
  }
  return result;
}

}  // namespace

// Latin-1 Supplement letters differ by 0x20 between cases; in Latin
// Extended-A the capital and small letter are neighbours, the capital on the
// even code point except in U+0139..U+0148 and U+0179..U+017E.
char32_t UpperCaseChar(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  // U+00F7 is the division sign, which sits among the small letters but has no capital. For a real
  // letter, U+00E9 gives U+00C9.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  // The one small letter of this block whose capital lies outside it; LowerCaseChar has the
  // reverse step.
  if (c == 0xFF) return 0x178;
  if (c == 0x131) return 'I';
  if (c == 0x17F) return 'S';
  // These have no partner under the neighbour rule below: U+0130 and U+0178 are capitals already,
  // U+0138 and U+0149 have no single capital here. Everything above U+017E, Greek and Cyrillic
  // included, also passes unchanged.
  if (c < 0x100 || c > 0x17E || c == 0x130 || c == 0x138 || c == 0x149 || c == 0x178) return c;
  bool oddCapitals = (c >= 0x139 && c <= 0x148) || c >= 0x179;
  // True exactly for small letters. U+0101 is odd where capitals are even, so it becomes U+0100;
  // U+0142 is even where capitals are odd, so it becomes U+0141. A capital fails the comparison
  // and is returned as it is.
  return (c % 2 == 0) == oddCapitals ? c - 1 : c;
}

char32_t LowerCaseChar(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  // U+00D7 is the multiplication sign, not a letter.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c == 0x178) return 0xFF;
  if (c == 0x130) return 'i';
  if (c < 0x100 || c > 0x17E || c == 0x131 || c == 0x138 || c == 0x149) return c;
  bool oddCapitals = (c >= 0x139 && c <= 0x148) || c >= 0x179;
  // The parity test of UpperCaseChar turned round: U+0141 is odd in an odd-capital range and
  // becomes U+0142, while U+0142 itself stays.
  return (c % 2 == 1) == oddCapitals ? c + 1 : c;
}

std::string UpperCaseText(std::string_view text) {
  return MapText(text, UpperCaseChar);
}
std::string LowerCaseText(std::string_view text) {
  return MapText(text, LowerCaseChar);
}

// ---- Characters, quoting and case ----

char32_t FirstChar(std::string_view text) {
  return utf8::Decode(text, 0).code;
}

char32_t LastChar(std::string_view text) {
  return utf8::Decode(text, utf8::LastCharPos(text)).code;
}

std::string DoubleQuoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}
std::string SingleQuoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}
std::string Parenthesized(std::string_view text) {
  return "(" + std::string(text) + ")";
}
std::string ParenthesizedInt(int64_t n) {
  return Parenthesized(std::to_string(n));
}

std::string WithTrailingDot(std::string_view text) {
  // An empty text becomes a lone dot; WithTrailingDotOrEmpty is the variant that keeps it empty.
  return !text.empty() && text.back() == '.' ? std::string(text) : std::string(text) + ".";
}

std::string WithTrailingDotOrEmpty(std::string_view text) {
  return text.empty() ? std::string() : WithTrailingDot(text);
}

std::string AppendPercentSign(std::string_view text) {
  return std::string(text) + "%";
}
std::string StripPercentSign(std::string_view text) {
  return StripTrailingChar(text, '%');
}
std::string WithHttpPrefix(std::string_view text) {
  return "HTTP://" + std::string(text);
}

std::string CapitalizeFirst(std::string_view text) {
  // Skips one leading apostrophe, so 'hoi becomes 'Hoi. An apostrophe that is the whole text is
  // mapped itself and stays the same.
  size_t pos = !text.empty() && text[0] == '\'' && text.size() > 1 ? 1 : 0;
  return MapCharAt(text, pos, UpperCaseChar);
}

std::string LowerFirst(std::string_view text) {
  return MapCharAt(text, 0, LowerCaseChar);
}

std::string StripAmpersands(std::string_view caption) {
  return RemoveChars(caption, "&");
}

std::string StripBrackets(std::string_view text) {
  if (!text.empty() && text.front() == '[') text.remove_prefix(1);
  // Each bracket is removed independently, so "[a" also gives "a". The second emptiness test is
  // needed because a lone "[" is empty by now.
  if (!text.empty() && text.back() == ']') text.remove_suffix(1);
  return std::string(text);
}

std::string BoolToTrueFalseText(bool b) {
  return b ? "True" : "False";
}
std::string BoolToYesFalseText(bool b) {
  return b ? "yes" : "false";
}
std::string JaNee(bool b) {
  return b ? "Ja" : "Nee";
}
bool IsTrueText(std::string_view text) {
  // Ignores case but does not trim: "true" passes, " true" does not.
  return CompareTextCallback(text, "TRUE") == 0;
}

// ---- Trimming, cutting and joining ----

std::string TrimText(std::string_view text) {
  return TrimLeftText(TrimRightText(text));
}

std::string TrimLeftText(std::string_view text) {
  size_t b = 0;
  while (b < text.size() && IsBlankByte(text[b]))
    ++b;
  return std::string(text.substr(b));
}

std::string TrimRightText(std::string_view text) {
  size_t e = text.size();
  while (e > 0 && IsBlankByte(text[e - 1]))
    --e;
  return std::string(text.substr(0, e));
}

std::string TrimUpper(std::string_view text) {
  return UpperCaseText(TrimText(text));
}

bool IsBlank(std::string_view text) {
  // An empty text counts as blank, since all_of holds for an empty range.
  return std::all_of(text.begin(), text.end(), IsBlankByte);
}

bool IsNotBlank(std::string_view text) {
  return !IsBlank(text);
}
std::string Spaces(int n) {
  return std::string(n > 0 ? n : 0, ' ');
}
std::string RemoveSpaces(std::string_view text) {
  return RemoveChars(text, " ");
}

std::string RemoveChars(std::string_view text, std::string_view chars) {
  std::vector<std::string_view> set;
  // Splits the set into whole characters, because comparing bytes would damage text: two accented
  // letters can share their first UTF-8 byte, and removing one must not touch the other.
  for (size_t i = 0; i < chars.size(); i += Utf8CharSize(chars, i))
    set.push_back(utf8::CharView(chars, i));
  std::string result;
  for (size_t i = 0; i < text.size();) {
    std::string_view c = utf8::CharView(text, i);
    if (std::find(set.begin(), set.end(), c) == set.end()) result += c;
    i += c.size();
  }
  return result;
}

std::string AlphaNumericOnly(std::string_view text) {
  std::string result;
  for (char c : text)
    if (IsAsciiLetter(c) || IsDigitChar(c)) result += c;
  return result;
}

// Compares what is left after dropping punctuation and spaces, ignoring case, so "AB-12" equals
// "ab 12". Two texts without a letter or digit are equal as well.
bool SameAlphaNumeric(std::string_view a, std::string_view b) {
  return CompareTextCallback(AlphaNumericOnly(a), AlphaNumericOnly(b)) == 0;
}

// Removes spaces and line breaks but not tabs. Case is folded through UpperCaseText, so accented
// letters match here, unlike in CompareTextCallback.
std::string NormalizedText(std::string_view text) {
  return UpperCaseText(RemoveChars(text, " \r\n"));
}

bool SameTextIgnoringSpaces(std::string_view a, std::string_view b) {
  return NormalizedText(a) == NormalizedText(b);
}

std::string StripLeadingZeros(std::string_view text) {
  // The last character always stays, so "007" gives "7" and "000" gives "0".
  while (text.size() > 1 && text[0] == '0')
    text.remove_prefix(1);
  return std::string(text);
}

std::string StripTrailingChar(std::string_view text, char32_t c) {
  // Compares a decoded character, so a multi-byte one is cut whole. At most one goes: "5%%"
  // becomes "5%".
  if (text.empty() || LastChar(text) != c) return std::string(text);
  return std::string(text.substr(0, utf8::LastCharPos(text)));
}

std::string StripTrailingDashes(std::string_view text) {
  while (!text.empty() && text.back() == '-')
    text.remove_suffix(1);
  return std::string(text);
}

std::string StripSuffix(std::string_view text, std::string_view suffix) {
  return EndsWith(text, suffix) ? std::string(text.substr(0, text.size() - suffix.size()))
                                : std::string(text);
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.ends_with(suffix);
}

std::string DropLastChar(std::string_view text) {
  return std::string(text.substr(0, utf8::LastCharPos(text)));
}

std::string DropFirstChar(std::string_view text) {
  return DropFirstChars(text, 1);
}

// Counts characters, not bytes, so the cut never falls inside a multi-byte character; a negative n
// counts as 0.
std::string DropFirstChars(std::string_view text, int n) {
  return std::string(text.substr(Utf8ByteOffset(text, n > 0 ? n : 0)));
}

std::string FirstChars(std::string_view text, int n) {
  return std::string(text.substr(0, Utf8ByteOffset(text, n > 0 ? n : 0)));
}

std::string LastChars(std::string_view text, int n) {
  size_t count = Utf8CharCount(text);
  // A text shorter than n gives the empty text, not the whole of it: three from "ab" is empty, two
  // from "abcd" is "cd".
  if (n <= 0 || count < static_cast<size_t>(n)) return std::string();
  return std::string(text.substr(Utf8ByteOffset(text, count - n)));
}

// text must not be a view into head or rest: head is assigned first, and rest is then still cut
// from text.
void SplitAtCount(std::string_view text, int n, std::string& head, std::string& rest) {
  size_t at = Utf8ByteOffset(text, n > 0 ? n : 0);
  head = text.substr(0, at);
  rest = text.substr(at);
}

std::string IntegerPartText(std::string_view text, bool withSeparator) {
  const char separator = DecimalSeparatorChar();
  size_t at = text.find(separator);
  // Only a text without a separator is left-trimmed. With a comma as separator "12,50" gives "12";
  // withSeparator makes that "12,", and also turns "7" into "7,".
  std::string result = at == text.npos ? TrimLeftText(text) : std::string(text.substr(0, at));
  if (withSeparator) result += separator;
  return result;
}

// Answers a position in characters counted from 1, with 0 for not found or an empty argument. In
// "één" the "n" lies at byte offset 4, after two characters, so the answer is 3.
int FastPos(std::string_view sub, std::string_view text) {
  if (sub.empty() || text.empty()) return 0;
  size_t at = text.find(sub);
  return at == text.npos ? 0 : static_cast<int>(Utf8CharCount(text.substr(0, at))) + 1;
}

int CompareTextCallback(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned bytes, so non-ASCII characters sort after ASCII. Only a to z are
    // folded: "é" and "É" remain different.
    unsigned char ca = UpperAscii(a[i]), cb = UpperAscii(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // With an equal common part the shorter text comes first, so "ab" sorts before "ABC".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// An invalid character answers 0, just like the digit 0, so callers must look at message to tell
// them apart. It is cleared on every call.
int HexDigitValue(char32_t c, std::string& message) {
  message.clear();
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  message = SingleQuoted(Utf8Encode(c)) +
            " is geen geldig hex-character. Ord: " + std::to_string(static_cast<uint32_t>(c));
  return 0;
}

int64_t HexTextToInt(std::string_view text, std::string& messages) {
  messages.clear();
  uint64_t value = 0;  // unsigned, so that a text too long for 64 bits wraps instead of overflowing
  std::string message;
  for (size_t i = 0; i < text.size(); i += Utf8CharSize(text, i)) {
    // An invalid character keeps its place as a zero digit: "1G2" gives 0x102, which is 258, and
    // messages names the G.
    value = value * 16 + static_cast<uint64_t>(HexDigitValue(Utf8CharAt(text, i), message));
    messages += message;
  }
  return static_cast<int64_t>(value);
}

std::string ConcatTrimmed(std::string_view a, std::string_view b, std::string_view separator) {
  std::string ta = TrimText(a), tb = TrimText(b);
  if (ta.empty()) return tb;
  if (tb.empty()) return ta;
  return ta + std::string(separator) + tb;
}

std::string ConcatWithSpace(std::string_view a, std::string_view b) {
  return ConcatTrimmed(a, b, " ");
}

// Blank items are skipped, but the others are not trimmed one by one: " a ", "" and "b" build " a
// b", and the final trim leaves "a  b" with two spaces.
std::string JoinWithSpaces(const TStringArray& texts) {
  std::string result;
  for (const std::string& t : texts)
    if (IsNotBlank(t)) result += (result.empty() ? "" : " ") + t;
  return TrimText(result);
}

// An empty side adds no line break. A side of only spaces is not empty and does get one;
// AddLineIfNotBlank filters such lines out beforehand.
std::string ConcatLines(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  return std::string(a) + std::string(LineBreak) + std::string(b);
}

bool AddLineIfNotBlank(std::string& text, std::string_view line) {
  if (IsBlank(line)) return false;
  text = ConcatLines(text, line);
  return true;
}

// Breaks go between items only, and empty items remain as empty lines. StringsToText, by contrast,
// ends each item with a break.
std::string JoinLines(const TStringArray& texts) {
  std::string result;
  for (size_t i = 0; i < texts.size(); ++i)
    result += (i ? std::string(LineBreak) : "") + texts[i];
  return result;
}

void FillStrings(TStringArray& texts, std::string_view value) {
  std::fill(texts.begin(), texts.end(), std::string(value));
}

bool SplitOnce(std::string_view separator, std::string_view text, std::string& before,
               std::string& after) {
  before.clear();
  after.clear();
  // Searching for an empty separator would match at once, so it is treated as not found. In that
  // case both outputs are left empty and the caller has to fall back on text, which must not be a
  // view into either output.
  size_t at = separator.empty() ? text.npos : text.find(separator);
  if (at == text.npos) return false;
  before = text.substr(0, at);
  after = text.substr(at + separator.size());
  return true;
}

std::string StripAfterDoubleSlash(std::string_view text) {
  // Without a double slash find answers npos, and substr then yields the whole text.
  return std::string(text.substr(0, text.find("//")));
}

bool SplitComment(std::string_view text, std::string& code, std::string& comment) {
  bool found = SplitOnce("//", text, code, comment);
  // SplitOnce leaves code empty when it finds nothing, so the whole text is taken as code then.
  code = TrimText(found ? code : text);
  comment = TrimText(comment);
  return found;
}

TXStringList SplitString(std::string_view text, char32_t c) {
  return SplitByText(text, Utf8Encode(c));
}

TXStringList SplitByText(std::string_view text, std::string_view separator) {
  TXStringList parts;
  while (!text.empty()) {
    size_t at = separator.empty() ? text.npos : text.find(separator);
    std::string_view part = text.substr(0, at);
    // Empty parts are dropped, so ";a;;b" split at ";" gives just "a" and "b". Positions of fields
    // are therefore not preserved.
    if (!part.empty()) parts.Add(std::string(part));
    // The last part consumes the remainder, which ends the loop. An empty separator takes this
    // route at once and gives the text as a single part.
    text.remove_prefix(at == text.npos ? text.size() : at + separator.size());
  }
  return parts;
}

bool SplitUrl(std::string_view url, std::string& protocol, std::string& host, std::string& folder,
              std::string& file) {
  host.clear();
  folder.clear();
  file.clear();
  std::string rest;
  if (!SplitOnce("://", url, protocol, rest)) return false;
  std::string path;
  bool hasPath = SplitOnce("/", rest, host, path);
  // Without a slash after the host the answer is false and host is empty, because SplitOnce
  // cleared it; protocol is already filled by then.
  if (!hasPath) return false;
  size_t last = path.rfind('/');
  // Folder keeps its closing slash but has no leading one: the path "a/b/c.txt" gives "a/b/" and
  // "c.txt". Without a slash everything is the file; with a trailing slash the file is empty.
  folder = path.substr(0, last == path.npos ? 0 : last + 1);
  file = path.substr(last == path.npos ? 0 : last + 1);
  return true;
}

// ---- String arrays ----

TStringArray ToStringArray(std::initializer_list<std::string_view> texts) {
  return TStringArray(texts.begin(), texts.end());
}

TStringArray WithAppended(const TStringArray& array, std::string_view text) {
  TStringArray result = array;
  result.emplace_back(text);
  return result;
}

void AppendToStringArray(TStringArray& array, std::string_view text) {
  array.emplace_back(text);
}

TStringArray ConcatStringArrays(const TStringArray& a, const TStringArray& b) {
  TStringArray result = a;
  result.insert(result.end(), b.begin(), b.end());
  return result;
}

void DeleteFromStringArray(TStringArray& array, int index) {
  // An index outside the array is ignored. The sign must be tested before the cast, which would
  // turn a negative index into a huge one.
  if (index >= 0 && static_cast<size_t>(index) < array.size()) array.erase(array.begin() + index);
}

void RemoveBlankStrings(TStringArray& array) {
  std::erase_if(array, [](const std::string& s) { return IsBlank(s); });
}

int FirstNonBlankIndex(const TStringArray& texts) {
  for (size_t i = 0; i < texts.size(); ++i)
    if (IsNotBlank(texts[i])) return static_cast<int>(i);
  return -1;
}

std::string StringsToText(const TStringArray& texts) {
  std::string result;
  for (const std::string& t : texts)
    result += t + std::string(LineBreak);
  return result;
}

bool AllTrue(const std::vector<bool>& flags) {
  return std::all_of(flags.begin(), flags.end(), [](bool b) { return b; });
}

TStringArray StringListToArray(const TXStringList& list) {
  return list.ToVector();
}

TIntList MakeIntList(std::initializer_list<int32_t> values) {
  return TIntList(values);
}

// ---- String lists ----

TXStringList MakeStringList(const TStringArray& texts) {
  TXStringList list;
  for (const std::string& t : texts)
    list.Add(t);
  return list;
}

std::string JoinStrings(const TXStringList& list) {
  // Splitting the result at tabs with SplitByText need not restore the list, since empty items are
  // dropped there.
  return JoinWith(list, "\t");
}

std::string JoinStringArray(const TStringArray& texts) {
  return JoinWith(MakeStringList(texts), "\t");
}

std::string JoinWith(const TXStringList& list, std::string_view separator) {
  std::string result;
  for (int i = 0; i < list.Count(); ++i) {
    if (i > 0) result += separator;
    result += list[i];
  }
  return result;
}

std::string LastLine(const TXStringList& list) {
  return list.IsEmpty() ? std::string() : list[list.Count() - 1];
}

void TrimTrailingEmptyLines(TXStringList& list) {
  while (!list.IsEmpty() && IsBlank(LastLine(list)))
    list.Delete(list.Count() - 1);
}

void DeleteBlankLines(TXStringList& list) {
  // Runs backwards because deleting moves the later lines down; going forward would skip the line
  // after each deleted one.
  for (int i = list.Count() - 1; i >= 0; --i)
    if (IsBlank(list[i])) list.Delete(i);
}

void TrimRightLines(TXStringList& list) {
  for (int i = 0; i < list.Count(); ++i)
    list.Put(i, TrimRightText(list[i]));
}

void PrefixDashes(TXStringList& list) {
  for (int i = 0; i < list.Count(); ++i)
    list.Put(i, "- " + list[i]);
}

// An empty list counts as all blank.
bool AllLinesBlank(const TXStringList& list) {
  for (int i = 0; i < list.Count(); ++i)
    if (IsNotBlank(list[i])) return false;
  return true;
}

// ---- Paths ----

std::string AddTrailingBackslash(std::string_view path) {
  // An empty path stays empty here, while DirWithBackslash would turn it into "/", the root
  // folder.
  return path.empty() ? std::string() : DirWithBackslash(path);
}

std::string WithBackslash(std::string_view path) {
  return DirWithBackslash(path);
}

std::string DirWithBackslash(std::string_view path) {
  // An existing separator of either kind is kept; only a missing one is added, as a forward slash.
  return !path.empty() && IsSeparator(path.back()) ? std::string(path) : std::string(path) + "/";
}

std::string StripTrailingBackslash(std::string_view path) {
  // The size test keeps the root "/" from becoming empty. Only one separator is removed.
  if (path.size() > 1 && IsSeparator(path.back())) path.remove_suffix(1);
  return std::string(path);
}

std::string ParentDirectory(std::string_view path) {
  std::string_view drive, folder = path;
  if (path.size() >= 2 && path[1] == ':') {
    drive = path.substr(0, 2);
    folder = path.substr(2);
  }
  // Drops a closing separator first, or the parent of "/a/b/" would be the folder itself. With a
  // drive, "C:/a/b/" splits into "C:" and "/a/b/", and the result is "C:/a/".
  if (folder.size() > 1 && IsSeparator(folder.back())) folder.remove_suffix(1);
  size_t last = folder.find_last_of("/\\");
  // A bare name has no parent to derive and raises. The root does have its separator and answers
  // itself.
  if (last == folder.npos)
    throw Exception(Format("Kan hogere directory niet bepalen van %s.", std::string(path)));
  return std::string(drive) + std::string(folder.substr(0, last + 1));
}

bool IsAbsolutePath(std::string_view path) {
  if (!path.empty() && IsSeparator(path[0])) return true;
  // A drive needs its separator: "C:/a" is absolute, "C:a" depends on the drive's current folder
  // and is not.
  return path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' && IsSeparator(path[2]);
}

std::string FileNameOfPath(std::string_view path) {
  std::string_view p = path;
  if (!p.empty() && IsSeparator(p.back())) p.remove_suffix(1);
  size_t last = p.find_last_of("/\\");
  size_t colon = p.find(':');
  // Without a separator after the colon the original path is returned, closing separator included:
  // "C:/" stays "C:/", while "/a/b/" gives "b".
  if (last == p.npos || (colon != p.npos && last < colon)) return std::string(path);
  return std::string(p.substr(last + 1));
}

// ---- Streams, files and ini files ----

bool StreamAtEnd(TStream& stream) {
  return stream.Position() == stream.Size();
}

void WriteStrToStream(TStream& stream, std::string_view text) {
  if (!text.empty()) stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

std::string ReadFileToString(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead);
  // Size restores the position, so reading starts at the first byte. The bytes are returned as
  // they are, without conversion.
  return file.ReadChars(file.Size());
}

void WriteTextToFile(std::string_view text, const std::string& fileName) {
  TFileStream file(fileName, fmCreate);
  // A line break is always added, so reading the file back gives the text plus that break.
  WriteStrToStream(file, std::string(text) + std::string(LineBreak));
}

std::string ReadRequiredIniString(const TIniFile& ini, std::string_view section,
                                  std::string_view key) {
  // Tested separately because the default "" below would make a missing key look like one with an
  // empty value.
  if (!ini.ValueExists(section, key))
    throw Exception(Format("Kan verwijzing %s uit sectie %s in inibestand %s niet vinden.", key,
                           section, ini.FileName().string()));
  return ini.ReadString(section, key, "");
}

std::string AnsiToUtf8Text(std::string_view text) {
  // Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five bytes it
  // leaves undefined map to the control character of the same number, so
  // every byte gives a character and nothing is lost.
  static const char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string result;
  result.reserve(text.size());
  for (char ch : text) {
    unsigned char b = static_cast<unsigned char>(ch);
    // Byte 0x80 takes the first table entry, U+20AC, and becomes three UTF-8 bytes. Outside the
    // table's range the byte is its own code point, so 0xE9 gives U+00E9.
    utf8::Append(result, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b);
  }
  return result;
}
