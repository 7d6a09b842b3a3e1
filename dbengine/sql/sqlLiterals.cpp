// SQL literal conversion: fixed, locale-independent text forms of dates, times,
// booleans and numbers.
#include "dbengine/sql/sqlLiterals.h"

#include <charconv>
#include <cmath>

#include "platform/numberText.h"

namespace {

// Only the first "%s" is replaced, and the text is put in by position rather than by a printf
// call, so a percent sign in the user's literal stays as it is. A format without "%s" comes back
// unchanged.
std::string Fill(const char* format, std::string_view text) {
  std::string f(format);
  size_t at = f.find("%s");
  if (at != std::string::npos) f.replace(at, 2, std::string(text));
  return f;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // The year is counted from March, so January and February belong to the year before and the leap
  // day falls at the year's end. 2000-03-01 gives era 5, year 0 of the era, day 0, and so 5 *
  // 146097 - 719468 = 11017.
  y -= m <= 2;
  // Division truncates toward zero; taking 399 off a negative year first makes it round down, so
  // yoe stays in 0..399.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  // The lengths of the months from March repeat as 31, 30, 31, 30, 31, which is 153 days in five
  // months. April is month 1 here: (153 + 2) / 5 = 31 days before it.
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same 400-year eras of 146097 days and years that begin in
// March.
void CivilFromDays(int64_t z, int32_t& y, int32_t& m, int32_t& d) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term matters on the era's last day:
  // for doe 146096 the sum is 146096 - 100 + 4 - 1 = 145999, year 399; without it the result would
  // be 400.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
}

// -719162, the day before which nothing is encoded; taking it off and adding 1 turns a count from
// 1970 into a day number that starts at 1.
const int64_t kDayOneOffset = DaysFromCivil(1, 1, 1);

// The whole text must be a number that fits 64 bits. from_chars takes no leading plus, so it is
// skipped here. On false v may still have been written: "12x" stores 12 and fails.
bool ParseInt(std::string_view s, int64_t& v) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  if (*b == '+') ++b;
  if (b == e) return false;
  auto r = std::from_chars(b, e, v);
  return r.ec == std::errc() && r.ptr == e;
}

// Digits only, no sign and no blanks. The limit of nine digits keeps the sum at or below
// 999999999, so the int32 can't overflow.
bool ParseUnsignedPart(std::string_view s, int32_t& v) {
  if (s.empty() || s.size() > 9) return false;
  v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return true;
}

// Strips spaces but no tabs or line ends. The result is a view into the caller's characters, which
// must outlive it.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ')
    s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ')
    s.remove_suffix(1);
  return s;
}

std::string Pad(int64_t v, int width) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  return s;
}

// A decimal number with an optional sign, digits, one point and an exponent;
// the digits and the power of ten they are to be scaled by.
bool SplitDecimal(std::string_view s, bool& negative, std::string& digits, int64_t& exponent) {
  // "-12.50e1" gives negative, digits "1250" and exponent -2 + 1 = -1. The digits keep their
  // leading and trailing zeros; ParseSqlCurr strips the leading ones itself.
  size_t i = 0;
  negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  digits.clear();
  exponent = 0;
  bool point = false, any = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      digits += c;
      any = true;
      if (point) --exponent;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any) return false;
  if (i < s.size()) {
    // The scan stops at the first character that is no digit or first point, so only an exponent
    // may follow; a second point, a blank or a letter other than E fails here.
    if (s[i] != 'e' && s[i] != 'E') return false;
    int64_t e = 0;
    std::string_view rest = s.substr(i + 1);
    // The bound keeps later sums on the exponent far from overflow.
    if (!ParseInt(rest, e) || e > 100000 || e < -100000) return false;
    exponent += e;
  }
  return true;
}

}  // namespace

void RaiseConvertError(const char* format, std::string_view text) {
  throw EKluisConvertError(Fill(format, text));
}

// The mapping touches a to z alone, so bytes of accented UTF-8 letters must match exactly.
bool SameKeyword(std::string_view a, std::string_view b) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

namespace sqldate {

bool IsValidDate(int32_t year, int32_t month, int32_t day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A century is a leap year only when 400 divides it: 2000 is one, 1900 is not.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int limit = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  return day <= limit;
}

// Doesn't check the date, so callers pass one that IsValidDate has accepted or the first of
// January of a decoded year.
int32_t EncodeDayNumber(int32_t year, int32_t month, int32_t day) {
  return static_cast<int32_t>(DaysFromCivil(year, month, day) - kDayOneOffset + 1);
}

bool DecodeDayNumber(int32_t dayNumber, int32_t& year, int32_t& month, int32_t& day) {
  // The outputs are zeroed on failure, so a caller that ignores the result gets no stale date.
  if (dayNumber < 1 || dayNumber > kMaxDayNumber) {
    year = month = day = 0;
    return false;
  }
  CivilFromDays(dayNumber - 1 + kDayOneOffset, year, month, day);
  return true;
}

int32_t DayOfWeekMondayFirst(int32_t dayNumber) {
  // Day 1 (0001-01-01) was a Monday.
  int32_t r = (dayNumber - 1) % 7;
  // The remainder of a negative number is negative in C++; day 0 gives -1, which becomes 6 and so
  // Sunday, 7.
  if (r < 0) r += 7;
  return r + 1;
}

int32_t DayOfYearOf(int32_t dayNumber) {
  int32_t y, m, d;
  if (!DecodeDayNumber(dayNumber, y, m, d)) return 0;
  return dayNumber - EncodeDayNumber(y, 1, 1) + 1;
}

// 2021-01-01 is a Friday, so its Thursday is 2020-12-31, 365 days after that year's first day: 365
// / 7 + 1 = week 53 of 2020. An undecodable day number gives 0.
int32_t WeekOfYear(int32_t dayNumber) {
  int32_t y, m, d;
  if (!DecodeDayNumber(dayNumber, y, m, d)) return 0;
  // The week belongs to the year of its Thursday.
  int32_t thursday = dayNumber - DayOfWeekMondayFirst(dayNumber) + 4;
  int32_t ty, tm, td;
  if (!DecodeDayNumber(thursday, ty, tm, td)) ty = y;
  int32_t firstOfYear = EncodeDayNumber(ty, 1, 1);
  return (thursday - firstOfYear) / 7 + 1;
}

// The parts need no leading zeros, so 2024-2-9 is accepted. A minus before the year makes the
// first part empty, which ParseInt refuses.
bool ParseSqlDate(std::string_view s, int32_t& dayNumber) {
  size_t h1 = s.find('-');
  if (h1 == std::string_view::npos) return false;
  size_t h2 = s.find('-', h1 + 1);
  if (h2 == std::string_view::npos) return false;
  int64_t y, m, d;
  if (!ParseInt(s.substr(0, h1), y) || !ParseInt(s.substr(h1 + 1, h2 - h1 - 1), m) ||
      !ParseInt(s.substr(h2 + 1), d))
    return false;
  // The range is tested in 64 bits, before the casts below; a month of 4294967297 would otherwise
  // wrap to 1.
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  if (!IsValidDate(static_cast<int32_t>(y), static_cast<int32_t>(m), static_cast<int32_t>(d)))
    return false;
  dayNumber =
      EncodeDayNumber(static_cast<int32_t>(y), static_cast<int32_t>(m), static_cast<int32_t>(d));
  return true;
}

bool ParseSqlTime(std::string_view input, int32_t& msOfDay) {
  std::string s(input);
  std::string upper(s);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  int clock = 0;  // 0: 24-hour, 1: AM, 2: PM
  // The upper-case copy has the same length as s, so a position found in it can be used to erase
  // from s. The mark may stand anywhere in the text; AM is looked for first.
  size_t at = upper.find("AM");
  if (at != std::string::npos) {
    clock = 1;
  } else if ((at = upper.find("PM")) != std::string::npos) {
    clock = 2;
  }
  if (clock != 0) s.erase(at, 2);
  std::string_view t = TrimBlanks(s);
  size_t c1 = t.find(':');
  // At least hours and minutes are required: "9 AM" fails, "9:00 AM" passes.
  if (c1 == std::string_view::npos) return false;
  int32_t h = 0, m = 0, sec = 0, ms = 0;
  if (!ParseUnsignedPart(t.substr(0, c1), h)) return false;
  std::string_view rest = t.substr(c1 + 1);
  size_t c2 = rest.find(':');
  if (c2 == std::string_view::npos) {
    if (!ParseUnsignedPart(rest, m)) return false;
  } else {
    if (!ParseUnsignedPart(rest.substr(0, c2), m)) return false;
    std::string_view secs = rest.substr(c2 + 1);
    size_t pt = secs.find('.');
    if (pt == std::string_view::npos) {
      if (!ParseUnsignedPart(secs, sec)) return false;
    } else if (!ParseUnsignedPart(secs.substr(0, pt), sec) ||
               !ParseUnsignedPart(secs.substr(pt + 1), ms)) {
      return false;
    }
  }
  // 12 AM is hour 0 and 12 PM stays 12, while 1 PM becomes 13. An hour like 13 PM becomes 25 and
  // fails the range test that follows.
  if (clock == 1 && h == 12) h = 0;
  if (clock == 2 && h != 12) h += 12;
  if (h > 23 || m > 59 || sec > 59 || ms > 999) return false;
  msOfDay = ((h * 60 + m) * 60 + sec) * 1000 + ms;
  return true;
}

bool ParseSqlDateTime(std::string_view s, int32_t& dayNumber, int32_t& msOfDay) {
  // The first blank decides: with one, a date must stand before it. Without one, a colon means a
  // time alone, reported as day number 0, and anything else is a date at midnight.
  size_t blank = s.find(' ');
  if (blank != std::string_view::npos)
    return ParseSqlDate(s.substr(0, blank), dayNumber) &&
           ParseSqlTime(s.substr(blank + 1), msOfDay);
  if (s.find(':') != std::string_view::npos) {
    dayNumber = 0;
    return ParseSqlTime(s, msOfDay);
  }
  msOfDay = 0;
  return ParseSqlDate(s, dayNumber);
}

bool ParseSqlFloat(std::string_view s, double& value) {
  bool negative;
  std::string digits;
  int64_t exponent;
  // Runs first as a filter: it refuses "inf", "nan" and the empty text, which makes the s.front()
  // below valid. Its split result isn't used here.
  if (!SplitDecimal(s, negative, digits, exponent)) return false;
  // from_chars reads the C locale's form, whatever the process locale says.
  std::string_view body = s.front() == '+' ? s.substr(1) : s;
  auto r = std::from_chars(body.data(), body.data() + body.size(), value);
  if (r.ec != std::errc() || r.ptr != body.data() + body.size()) return false;
  return std::isfinite(value);
}

bool ParseSqlCurr(std::string_view s, int64_t& amount) {
  bool negative;
  std::string digits;
  int64_t exponent;
  if (!SplitDecimal(s, negative, digits, exponent)) return false;
  // "1.23455" has digits 123455 and exponent -5, now -1, so five digits are kept: 12345. Exactly
  // one half is dropped and 12345 is odd, so the amount is 12346; "1.23445" stays at 12344.
  exponent += 4;  // amounts count 1/10000
  size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    amount = 0;
    return true;
  }
  // With the leading zeros gone, keep counts significant digits. More than 19 can't fit an int64,
  // and 19 fit the 128-bit sum with room to spare.
  digits.erase(0, first);
  // The digits at or above the unit make the amount; the dropped ones round it.
  int64_t keep = static_cast<int64_t>(digits.size()) + exponent;
  if (keep > 19) return false;
  __int128 v = 0;
  // Positions past the last digit count as zeros: "12" has keep 6 and gives 120000.
  for (int64_t i = 0; i < keep; ++i)
    v = v * 10 +
        (i < static_cast<int64_t>(digits.size()) ? digits[static_cast<size_t>(i)] - '0' : 0);
  if (keep < static_cast<int64_t>(digits.size())) {
    // dropped part compared with one half: -1 below, 0 exactly, 1 above
    int half = -1;
    // A negative keep means the value is below a tenth of the unit, so it rounds to zero. With
    // keep 0 the first digit still decides: 0.00006 becomes 1.
    if (keep >= 0) {
      char firstDropped = digits[static_cast<size_t>(keep)];
      bool rest = digits.find_first_not_of('0', static_cast<size_t>(keep) + 1) != std::string::npos;
      half = firstDropped > '5' ? 1 : firstDropped < '5' ? -1 : rest ? 1 : 0;
    }
    if (half > 0 || (half == 0 && (v & 1) != 0)) ++v;
  }
  // The sign goes on before the range test, because the lowest int64 has no positive counterpart.
  if (negative) v = -v;
  if (v > INT64_MAX || v < INT64_MIN) return false;
  amount = static_cast<int64_t>(v);
  return true;
}

bool ParseSqlInteger(std::string_view s, int64_t& value) {
  s = TrimBlanks(s);
  return ParseInt(s, value);
}

std::string DayNumberToSqlStr(int32_t dayNumber) {
  int32_t y, m, d;
  if (!DecodeDayNumber(dayNumber, y, m, d)) return std::string();
  return Pad(y, 4) + "-" + Pad(m, 2) + "-" + Pad(d, 2);
}

// Seconds are written only when they aren't zero: 09:05, but 09:05:07. Milliseconds get no leading
// zeros, which is the count that ParseSqlTime reads back.
std::string MsOfDayToSqlStr(int32_t msOfDay) {
  int32_t ms = msOfDay % 1000, secs = msOfDay / 1000;
  std::string s = Pad(secs / 3600, 2) + ":" + Pad(secs / 60 % 60, 2);
  if (secs % 60 != 0) {
    s += ":" + Pad(secs % 60, 2);
    if (ms != 0) s += "." + std::to_string(ms);
  }
  return s;
}

void FromDateTime(TDateTime dt, int32_t& dayNumber, int32_t& msOfDay) {
  // Rounding the whole value first lets a time just short of midnight carry into the next day, so
  // msOfDay stays below 86400000. The floor keeps it from going negative: -0.25 is day -1 at
  // 18:00.
  double totalMs = std::round(dt * kMsPerDay);
  double days = std::floor(totalMs / kMsPerDay);
  dayNumber = static_cast<int32_t>(days) + kDayNumberOf18991230;
  msOfDay = static_cast<int32_t>(totalMs - days * kMsPerDay);
}

}  // namespace sqldate

TDateTime SqlStrToDate(std::string_view s) {
  int32_t day;
  if (!sqldate::ParseSqlDate(s, day)) RaiseConvertError("'%s' is not a valid date", s);
  return sqldate::ToDateTime(day, 0);
}

// The time is placed on the day that counts as zero, so the result is the bare fraction: 06:00
// gives 0.25.
TDateTime SqlStrToTime(std::string_view s) {
  int32_t ms;
  if (!sqldate::ParseSqlTime(s, ms)) RaiseConvertError("'%s' is not a valid time", s);
  return sqldate::ToDateTime(sqldate::kDayNumberOf18991230, ms);
}

TDateTime SqlStrToDateTime(std::string_view s) {
  int32_t day, ms;
  if (!sqldate::ParseSqlDateTime(s, day, ms))
    RaiseConvertError("'%s' is not a valid date and time", s);
  if (day == 0) day = sqldate::kDayNumberOf18991230;  // a time alone lies on day 0
  return sqldate::ToDateTime(day, ms);
}

bool SqlStrToBoolean(std::string_view s) {
  if (SameKeyword(s, "TRUE")) return true;
  if (SameKeyword(s, "FALSE")) return false;
  // RaiseConvertError is declared as not returning, so no value is needed after it. Blanks around
  // the word aren't trimmed and make it invalid.
  RaiseConvertError("'%s' is not a valid boolean", s);
}

double SqlStrToFloat(std::string_view s) {
  double v;
  if (!sqldate::ParseSqlFloat(s, v))
    RaiseConvertError("'%s' is not a valid floating point value", s);
  return v;
}

int64_t SqlStrToCurr(std::string_view s) {
  int64_t v;
  if (!sqldate::ParseSqlCurr(s, v))
    RaiseConvertError("'%s' is not a valid floating point value", s);
  return v;
}

std::string DateToSqlStr(TDateTime d) {
  int32_t day, ms;
  sqldate::FromDateTime(d, day, ms);
  return sqldate::DayNumberToSqlStr(day);
}

std::string TimeToSqlStr(TDateTime t) {
  int32_t day, ms;
  sqldate::FromDateTime(t, day, ms);
  return sqldate::MsOfDayToSqlStr(ms);
}

std::string DateTimeToSqlStr(TDateTime dt) {
  return DateToSqlStr(dt) + " " + TimeToSqlStr(dt);
}

std::string BoolToSqlStr(bool b) {
  return b ? "True" : "False";
}

std::string FloatToSqlStr(double x) {
  // "%.15G" in the C locale's form, whatever LC_NUMERIC says.
  std::string s = platform::GeneralText(x, 15);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  size_t e = s.find('E');
  std::string mantissa = s.substr(0, e), exp = e == std::string::npos ? "" : s.substr(e + 1);
  // Zeros are stripped only behind a point; without this test 100 would shrink to 1.
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0')
      mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  if (exp.empty()) return mantissa;
  // "E+20" -> "E20", "E-05" -> "E-5"
  bool negative = exp[0] == '-';
  size_t digitsAt = (exp[0] == '-' || exp[0] == '+') ? 1 : 0;
  std::string digits = exp.substr(digitsAt);
  while (digits.size() > 1 && digits[0] == '0')
    digits.erase(0, 1);
  return mantissa + "E" + (negative ? "-" : "") + digits;
}

std::string CurrToSqlStr(int64_t amount) {
  // Widened to 128 bits so that the lowest int64 can be negated.
  __int128 a = amount;
  bool negative = a < 0;
  if (negative) a = -a;
  int64_t whole = static_cast<int64_t>(a / 10000), frac = static_cast<int64_t>(a % 10000);
  // The sign is written apart from the whole part, which loses it when zero: -5000 gives "-0.5".
  std::string s = (negative ? "-" : "") + std::to_string(whole);
  if (frac != 0) {
    // Padding comes before the zeros are cut: 500 becomes "0500", then "05", so 10500 reads 1.05.
    std::string f = Pad(frac, 4);
    while (f.back() == '0')
      f.pop_back();
    s += "." + f;
  }
  return s;
}
