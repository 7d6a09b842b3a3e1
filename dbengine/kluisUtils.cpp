// The engine's small shared routines: buffers, names and paths, compression,
// calendar, strings and literal checks.
#include "dbengine/kluisUtils.h"

#include <unicode/unistr.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dbengine/kluisFileList.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/sqlLiterals.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisError.h"
#include "kluis/kluisTypes.h"
#include "platform/utf8.h"

namespace kluis {

// Provides stateless helpers that the engine shares, each working from its arguments alone apart
// from FileExistsIn, which asks the engine's file list. Names are compared through FoldCase, with
// shortcuts for ASCII that must give the same answer as the full folding. Path helpers built on
// StripDelimiters also trim the path and turn '\' into '/'. Calendar functions reduce a date-time
// to a day number first, and the literal checks run the SQL parsers and drop the value.
// Compression failures raise an engine error, while the checks report failure as false.
void GrowMem(int64_t size, int64_t granularity, std::vector<uint8_t>& buffer) {
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  if (size < 1) {
    std::vector<uint8_t>().swap(buffer);
    return;
  }
  if (granularity < 1) granularity = 1;
  // Rounds up to a multiple: size 5 with granularity 4 gives (5 + 3) / 4 * 4 = 8. The buffer never
  // shrinks here; old bytes stay and added ones are zero.
  int64_t rounded = (size + granularity - 1) / granularity * granularity;
  if (static_cast<int64_t>(buffer.size()) < rounded) buffer.resize(static_cast<size_t>(rounded), 0);
}

namespace {
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDelimiter(char c) {
  return c == '/' || c == '\\';
}
}  // namespace

std::string TrimLeft(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && IsBlank(s[b]))
    ++b;
  return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && IsBlank(s[e - 1]))
    --e;
  return std::string(s.substr(0, e));
}

std::string Trim(std::string_view s) {
  return TrimLeft(TrimRight(s));
}

std::string FoldName(std::string_view name) {
  return FoldCase(Trim(name));
}

// In UTF-8 every byte of a character beyond ASCII is 0x80 or above. The cast matters where char is
// signed. Empty text counts as ASCII.
bool IsAsciiText(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::string FoldCase(std::string_view text) {
  // Folding maps no ASCII character but A-Z, and those to a-z.
  if (IsAsciiText(text)) {
    std::string out(text);
    for (char& c : out)
      c = AsciiLower(c);
    return out;
  }
  // Full folding can change the length: "ß" becomes "ss".
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  u.foldCase();
  std::string out;
  u.toUTF8String(out);
  return out;
}

// The second argument must be folded already: "Name" against "Name" is false. Nothing is trimmed,
// and ASCII text is compared without making a copy.
bool EqualsFolded(std::string_view text, std::string_view folded) {
  if (!IsAsciiText(text)) return FoldCase(text) == folded;
  if (text.size() != folded.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (AsciiLower(text[i]) != folded[i]) return false;
  return true;
}

bool SameName(std::string_view a, std::string_view b) {
  // Names are nearly always ASCII: compared in place, without the folded
  // copies (field look-ups by name run per row).
  auto trimmed = [](std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
      s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
      s.remove_suffix(1);
    return s;
  };
  a = trimmed(a);
  b = trimmed(b);
  // An ASCII prefix folds character by character: the first ASCII
  // character that differs after it decides; a character beyond ASCII
  // leaves it to the whole folding.
  const size_t common = std::min(a.size(), b.size());
  // "Straße" and "STRASSE" agree up to "ß", where the whole folding takes over and finds both to
  // be "strasse". Comparing lengths first would wrongly tell them apart.
  for (size_t i = 0; i < common; ++i) {
    if (static_cast<unsigned char>(a[i]) >= 0x80 || static_cast<unsigned char>(b[i]) >= 0x80)
      return FoldCase(a) == FoldCase(b);
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  if (a.size() == b.size()) return true;
  const std::string_view rest = a.size() > b.size() ? a.substr(common) : b.substr(common);
  return IsAsciiText(rest) ? false : FoldCase(a) == FoldCase(b);
}

std::string NormalizePathDelimiters(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string AddTrailingDelimiter(std::string_view path) {
  std::string out = NormalizePathDelimiters(Trim(path));
  // An empty path stays empty; a '/' added to it would turn it into the root.
  if (!out.empty() && out.back() != '/') out += '/';
  return out;
}

namespace {
constexpr size_t kEvery = std::string::npos;

// The trimmed and normalised path without at most leading delimiters at its
// start and at most trailing ones at its end.
std::string StripDelimiters(std::string_view path, size_t leading, size_t trailing) {
  std::string out = NormalizePathDelimiters(Trim(path));
  size_t b = 0, e = out.size();
  while (b < e && b < leading && out[b] == '/')
    ++b;
  // The difference out.size() - e is the number already removed. Stopping at b keeps a path of
  // nothing but delimiters from being cut twice.
  while (e > b && out.size() - e < trailing && out[e - 1] == '/')
    --e;
  return out.substr(b, e - b);
}
}  // namespace

std::string RemoveTrailingBackslash(std::string_view path) {
  return StripDelimiters(path, 0, 1);
}

std::string RemoveLeadingBackslash(std::string_view path) {
  return StripDelimiters(path, 1, 0);
}

std::string StripBackslashes(std::string_view path) {
  return StripDelimiters(path, kEvery, kEvery);
}

std::string RemoveTrailingDelimiters(std::string_view path) {
  return StripDelimiters(path, 0, kEvery);
}

bool HasPath(std::string_view name) {
  // An empty name counts as having a path.
  if (name.empty()) return true;
  for (char c : name)
    if (c == ':' || IsDelimiter(c)) return true;
  return false;
}

std::string ExtractFileName(std::string_view path) {
  size_t p = path.find_last_of("/\\");
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

// The last delimiter stays on, so directory plus file name gives the path again.
std::string ExtractFileDir(std::string_view path) {
  size_t p = path.find_last_of("/\\");
  return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

namespace {
// Position of the extension's '.' in the name, or npos when it has none.
size_t ExtensionStart(std::string_view name) {
  size_t dot = name.rfind('.');
  size_t delim = name.find_last_of("/\\");
  if (dot == std::string_view::npos) return dot;
  // A dot before the last delimiter belongs to a directory: "data.v1/orders" has no extension.
  if (delim != std::string_view::npos && dot < delim) return std::string_view::npos;
  return dot;
}
}  // namespace

// The extension is given with its dot and compared without regard to case; another one stays. An
// empty extension removes whichever is there, and just the last: "a.b.DAT" becomes "a.b".
std::string RemoveExtension(std::string_view name, std::string_view extension) {
  size_t dot = ExtensionStart(name);
  if (dot == std::string_view::npos) return std::string(name);
  if (extension.empty() || SameName(name.substr(dot), extension))
    return std::string(name.substr(0, dot));
  return std::string(name);
}

// Replaces the old extension but adds to any other: from ".DAT" to ".IDX", "orders.dat" becomes
// "orders.IDX" and "orders.bak" becomes "orders.bak.IDX".
std::string ForceExtension(std::string_view name, std::string_view oldExtension,
                           std::string_view newExtension) {
  std::string trimmed = Trim(name);
  size_t dot = ExtensionStart(trimmed);
  if (dot != std::string::npos && SameName(std::string_view(trimmed).substr(dot), oldExtension))
    trimmed.erase(dot);
  return trimmed + std::string(newExtension);
}

std::string ExtractTableName(std::string_view fileName, std::string_view extension) {
  return RemoveExtension(ExtractFileName(fileName), extension);
}

}  // namespace kluis

namespace kluis {

bool FileExistsIn(const std::string& name, bool inMemory) {
  return EngineFileList().FileExists(name, inMemory);
}

// ---- compression ---------------------------------------------------------------

std::vector<uint8_t> CompressBuffer(const uint8_t* source, size_t length) {
  // zlib's one-shot level-9 deflate into the room it guarantees to need at
  // most: the same stream as a deflate loop, never short of room.
  uLongf size = compressBound(length);
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, source, length, 9) != Z_OK)
    RaiseEngineError(KLUIS_COMPRESS, TEngineErrorContext{});
  // compress2 has set size to the bytes it really wrote.
  out.resize(size);
  return out;
}

std::vector<uint8_t> UncompressBuffer(const uint8_t* source, size_t length) {
  std::vector<uint8_t> out(std::max<size_t>((length + 255) / 256 * 256, 256));
  z_stream z{};
  if (inflateInit(&z) != Z_OK) RaiseEngineError(KLUIS_UNCOMPRESS, TEngineErrorContext{});
  z.next_in = const_cast<Bytef*>(source);
  z.avail_in = static_cast<uInt>(length);
  int r;
  for (;;) {
    // Worked out anew each round, because growing the vector may have moved the bytes already
    // produced.
    z.next_out = out.data() + z.total_out;
    z.avail_out = static_cast<uInt>(out.size() - z.total_out);
    r = inflate(&z, Z_NO_FLUSH);
    if (r == Z_STREAM_END) break;
    // Room used up: grow; no progress with room left: the input is cut short.
    if ((r != Z_OK && r != Z_BUF_ERROR) || z.avail_out != 0) break;
    // Doubling keeps the copying linear however well the data compressed.
    out.resize(out.size() * 2);
  }
  const size_t produced = z.total_out;
  // Ends the stream before the result is judged, so zlib's memory is freed on failure too.
  inflateEnd(&z);
  if (r != Z_STREAM_END) RaiseEngineError(KLUIS_UNCOMPRESS, TEngineErrorContext{});
  out.resize(produced);
  return out;
}

// ---- calendar ------------------------------------------------------------------

namespace {
int32_t DayNumberOf(double dateTime) {
  int32_t day = 0, ms = 0;
  sqldate::FromDateTime(std::floor(dateTime), day, ms);
  return day;
}
}  // namespace

int DayOfWeekMonday(double dateTime) {
  return sqldate::DayOfWeekMondayFirst(DayNumberOf(dateTime));
}
int DayOfYear(double dateTime) {
  return sqldate::DayOfYearOf(DayNumberOf(dateTime));
}
int WeekOfYear(double dateTime) {
  return sqldate::WeekOfYear(DayNumberOf(dateTime));
}

// January 4 always lies in ISO week 1, so the Monday on or before it starts that week. In 2020 it
// was a Saturday, day 6, and going back 5 days gives December 30, 2019.
double FirstWeekStart(int year) {
  const int32_t jan4 = sqldate::EncodeDayNumber(year, 1, 4);
  const int32_t monday = jan4 - (sqldate::DayOfWeekMondayFirst(jan4) - 1);
  return sqldate::ToDateTime(monday, 0);
}

// ---- strings -----------------------------------------------------------------------

std::vector<std::string> SplitAtBlanks(std::string_view text) {
  // Splits at each single space, not at tabs or line breaks. "a  b" with two spaces gives "a", ""
  // and "b", and empty text gives one empty string.
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t blank = text.find(' ', start);
    out.emplace_back(text.substr(start, blank == std::string_view::npos ? blank : blank - start));
    if (blank == std::string_view::npos) return out;
    start = blank + 1;
  }
}

// The length counts characters, not bytes, so the fill must be ASCII: "7" padded to 3 with '0' is
// "007". Longer text is not cut.
std::string PadLeft(std::string_view text, size_t length, char fill) {
  const size_t chars = utf8::Length(text);
  if (chars >= length) return std::string(text);
  return std::string(length - chars, fill) + std::string(text);
}

std::string LeftPart(std::string_view text, size_t count) {
  return std::string(utf8::Prefix(text, count));
}

std::string RightPart(std::string_view text, size_t count) {
  const size_t chars = utf8::Length(text);
  // Without this test chars - count would wrap around below zero.
  if (count >= chars) return std::string(text);
  return std::string(text.substr(utf8::Offset(text, chars - count)));
}

// The position counts characters from 1, and 0 means not found or an empty part. For "é" in "été"
// the last match is at byte 3, after two characters, so the result is 3.
size_t LastPos(std::string_view part, std::string_view text) {
  if (part.empty()) return 0;
  const size_t at = text.rfind(part);
  if (at == std::string_view::npos) return 0;
  return utf8::Length(text.substr(0, at)) + 1;
}

size_t ReplacedLength(std::string_view part, std::string_view replacement, std::string_view text) {
  return StrReplaceAll(part, replacement, text).size();
}

std::string RemoveLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

// A quote argument other than ' or " makes both kinds count, but a pair must be two of the same.
// Three in a row become two. The bytes are gathered backwards and turned round at the end, so
// longer UTF-8 characters come out whole.
std::string UndoubleQuotes(char quote, std::string_view text) {
  auto isQuote = [quote](char c) {
    return quote == '\'' || quote == '"' ? c == quote : c == '\'' || c == '"';
  };
  std::string out;
  out.reserve(text.size());
  // Walking from the end: a pair of the same quote character becomes one.
  for (size_t i = text.size(); i > 0;) {
    const char c = text[i - 1];
    out += c;
    if (isQuote(c) && i >= 2 && text[i - 2] == c)
      i -= 2;
    else
      i -= 1;
  }
  return std::string(out.rbegin(), out.rend());
}

// ---- numbers -----------------------------------------------------------------------

double RoundFloat(double value, int decimals) {
  // Scaled and rounded in long double, so adding the half cannot itself round
  // up (0.49999999999999994 + 0.5 is 1 in double). A scaled value beyond 2^53
  // has no fraction left to round.
  const long double power = std::pow(10.0L, decimals);
  const long double scaled = value * power;
  if (!std::isfinite(static_cast<double>(scaled)) || std::fabs(scaled) >= 9007199254740992.0L)
    return value;
  // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3. Negative decimals round before
  // the point: 1234 with -2 gives 1200.
  return static_cast<double>(std::trunc(scaled + (scaled < 0 ? -0.5L : 0.5L)) / power);
}

namespace {
// Parsed in 64 bits first, so 65536 is read correctly and then refused as a word.
bool IntegerInRange(std::string_view s, int64_t low, int64_t high) {
  int64_t v = 0;
  return sqldate::ParseSqlInteger(s, v) && v >= low && v <= high;
}
}  // namespace

bool IsWordText(std::string_view s) {
  return IntegerInRange(s, 0, 65535);
}
bool IsSmallIntText(std::string_view s) {
  return IntegerInRange(s, -32768, 32767);
}
bool IsIntegerText(std::string_view s) {
  return IntegerInRange(s, INT32_MIN, INT32_MAX);
}
bool IsLargeIntText(std::string_view s) {
  return IntegerInRange(s, INT64_MIN, INT64_MAX);
}

bool IsBooleanText(std::string_view s) {
  try {
    SqlStrToBoolean(s);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

namespace {
// The type of the value is deduced from the parser's second parameter. IsSqlDateTime cannot use
// this, as its parser fills two values.
template <class V>
bool Parses(bool (*parse)(std::string_view, V&), std::string_view s) {
  V value;
  return parse(s, value);
}
}  // namespace

bool IsSqlFloat(std::string_view s) {
  return Parses(sqldate::ParseSqlFloat, s);
}
bool IsSqlCurr(std::string_view s) {
  return Parses(sqldate::ParseSqlCurr, s);
}
bool IsSqlDate(std::string_view s) {
  return Parses(sqldate::ParseSqlDate, s);
}
bool IsSqlTime(std::string_view s) {
  return Parses(sqldate::ParseSqlTime, s);
}
bool IsSqlDateTime(std::string_view s) {
  int32_t d, ms;
  return sqldate::ParseSqlDateTime(s, d, ms);
}

// Writes 4 bytes for a date or a time and 8 for a timestamp. Text that does not parse still writes
// the date-time 0 and returns false; any other field type writes nothing and returns false.
bool TextToFieldValue(std::string_view text, uint8_t fieldType, uint8_t* value) {
  int32_t day = sqldate::kDayNumberOf18991230, ms = 0;  // the date-time 0
  bool ok = false;
  if (fieldType == kdtDate) {
    ok = sqldate::ParseSqlDate(text, day);
  } else if (fieldType == kdtTime) {
    ok = sqldate::ParseSqlTime(text, ms);
  } else if (fieldType == kdtTimeStamp) {
    ok = sqldate::ParseSqlDateTime(text, day, ms);
  }
  if (!ok) {
    // Set again because a parser may have changed them before it failed.
    day = sqldate::kDayNumberOf18991230;
    ms = 0;
  }
  // For a timestamp the day is made a double before multiplying: in 32 bits the milliseconds would
  // overflow from day 25 on.
  if (fieldType == kdtDate)
    PutI32(value, 0, day);
  else if (fieldType == kdtTime)
    PutI32(value, 0, ms);
  else if (fieldType == kdtTimeStamp)
    PutF64(value, 0, static_cast<double>(day) * sqldate::kMsPerDay + ms);
  return ok;
}

// The first differing byte decides, compared as unsigned, and descending turns the sign round. A
// null a gives 1 in either direction.
int CompareBytes(const uint8_t* a, const uint8_t* b, size_t count, bool descending) {
  if (a == nullptr) return 1;
  for (size_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) {
      const int r = a[i] < b[i] ? -1 : 1;
      return descending ? -r : r;
    }
  }
  return 0;
}

// Stops at 254, so the result always fits in one byte.
int CommonPrefixLength(const uint8_t* a, const uint8_t* b, size_t count) {
  int n = 0;
  while (static_cast<size_t>(n) < count && n < 254 && a[n] == b[n])
    ++n;
  return n;
}

// Counts back from just before position: for 5, 7, 0, 0 and position 4 the result is 2. It too
// stops at 254, and position 0 reads nothing.
int TrailingZeroBytes(const uint8_t* buffer, size_t position) {
  int n = 0;
  while (static_cast<size_t>(n) < position && n < 254 && buffer[position - 1 - n] == 0)
    ++n;
  return n;
}

}  // namespace kluis
