// Date, time, week and hour helpers over the day-count date type. Calendar
// arithmetic is done on whole day numbers, so no conversion passes through
// the C library's time-zone rules.
#include "All/zylDates.h"

#include <cmath>
#include <ctime>
#include <limits>

#include "All/zylBase.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "All/zylValidate.h"

namespace {

const char* const kInvalidDate = "Ongeldige datum";
const char* const kDateEncode = "Invalid argument to date encode";
const char* const kTimeEncode = "Invalid argument to time encode";
const char* const kIncorrectDate = "Incorrecte datum: %s";
const char* const kInvalidMinutes = "Ongeldig aantal minuten";

const char* const kMonthNames[12] = {"januari",   "februari", "maart",    "april",
                                     "mei",       "juni",     "juli",     "augustus",
                                     "september", "oktober",  "november", "december"};
const char* const kMonthShort[12] = {"jan", "feb", "mrt", "apr", "mei", "jun",
                                     "jul", "aug", "sep", "okt", "nov", "dec"};
const char* const kDayNames[7] = {"maandag", "dinsdag",  "woensdag", "donderdag",
                                  "vrijdag", "zaterdag", "zondag"};

constexpr int64_t kMsPerDay = 86400000;
// Day 0 (30 December 1899) counted from 1 January 1970.
constexpr int64_t kDay0From1970 = -25569;

// Days since 1 January 1970 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count as months of the year before, so a leap day falls at the very end
  // of the counted year.
  y -= m <= 2;
  // Rounds down for negative years too, where plain division would round towards zero: -1 belongs
  // to era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Days before a month counted from March: March 0, April (153 + 2) / 5 = 31, May (306 + 2) / 5 =
  // 61.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year era has 146097 days; 719468 is the distance from 1 March of year 0 to 1 January
  // 1970.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, by the same eras and years that start in March.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days so that dividing by 365 gives the year of the era. The last day,
  // 146096, gives 145999 / 365 = 399; without the final term it would be 400, a year too far.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool IsLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table unchecked.
int DaysInMonth(int y, int m) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

const int64_t kFirstDay = DaysFromCivil(1, 1, 1) - kDay0From1970;
const int64_t kLastDay = DaysFromCivil(9999, 12, 31) - kDay0From1970;

// The day number of a date-time: its whole part, as the class library takes it.
bool DayNumber(TDateTime dt, int64_t& day) {
  // NaN would pass both range comparisons below, and casting it to an integer is undefined.
  if (!std::isfinite(dt)) return false;
  // Truncation goes towards zero, so -1.25 is day -1 at 06:00. WithTime and DecodeTime rely on the
  // same reading.
  double whole = std::trunc(dt);
  if (whole < static_cast<double>(kFirstDay) || whole > static_cast<double>(kLastDay)) return false;
  day = static_cast<int64_t>(whole);
  return true;
}

int64_t DayNumberChecked(TDateTime dt) {
  int64_t day;
  if (!DayNumber(dt, day)) throw EConvertError(kInvalidDate);
  return day;
}

// A fixed-position number of a stored date: leading zeros go, one character
// stays.
bool FieldToInt(std::string_view field, int& value) {
  size_t zeros = 0;
  while (zeros + 1 < field.size() && field[zeros] == '0')
    ++zeros;
  return TryStrToInt(field.substr(zeros), value);
}

// Before day 0 the time counts away from zero: day -2 at 06:00 is -2.25. Adding would give -1.75,
// which truncates to day -1.
TDateTime WithTime(TDateTime date, TDateTime time) {
  return date >= 0 ? date + time : date - time;
}

}  // namespace

// ---- Calendar ----

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  // The month is tested before DaysInMonth uses it as an index, so the order of these conditions
  // matters.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    return false;
  date = static_cast<double>(DaysFromCivil(year, month, day) - kDay0From1970);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime date;
  if (!TryEncodeDate(year, month, day, date)) throw EConvertError(kDateEncode);
  return date;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time) {
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
    return false;
  time = static_cast<double>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / kMsPerDay;
  return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  TDateTime time;
  if (!TryEncodeTime(hour, min, sec, msec, time)) throw EConvertError(kTimeEncode);
  return time;
}

// On false the three results are left unset, so callers must test the answer before using them.
bool TryDecodeDate(TDateTime date, int& year, int& month, int& day) {
  int64_t n;
  if (!DayNumber(date, n)) return false;
  CivilFromDays(n + kDay0From1970, year, month, day);
  return true;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
  if (!TryDecodeDate(date, year, month, day)) throw EConvertError(kInvalidDate);
}

void DecodeTime(TDateTime dateTime, int& hour, int& min, int& sec, int& msec) {
  int64_t day = DayNumberChecked(dateTime);
  // The distance from the whole day, whatever the sign: -1.25 gives 0.25, which is 06:00.
  double fraction = std::fabs(dateTime - static_cast<double>(day));
  // Rounding absorbs the binary error of the fraction; truncating could show a time one
  // millisecond early.
  int64_t ms = std::llround(fraction * kMsPerDay);
  // A fraction just below 1 can round up to 86400000, which would decode as hour 24.
  if (ms >= kMsPerDay) ms = kMsPerDay - 1;  // stay on the same day
  msec = static_cast<int>(ms % 1000);
  sec = static_cast<int>(ms / 1000 % 60);
  min = static_cast<int>(ms / 60000 % 60);
  hour = static_cast<int>(ms / 3600000);
}

// Monday is 1 and Sunday 7: day 0 gives 5 + 1 = 6.
int DayOfTheWeek(TDateTime date) {
  // Day 0 was a Saturday.
  int64_t r = (DayNumberChecked(date) + 5) % 7;
  // The remainder keeps the sign of the day: day -6 gives -1, lifted to 6, so the answer is 7,
  // Sunday.
  if (r < 0) r += 7;
  return static_cast<int>(r) + 1;
}

TDateTime Now() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local;
  localtime_r(&ts.tv_sec, &local);
  // The C library counts years from 1900 and months from 0, and may report second 60 for a leap
  // second, which EncodeTime would refuse with an exception.
  return WithTime(EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                  EncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                             static_cast<int>(ts.tv_nsec / 1000000)));
}

TDateTime Today() {
  return std::trunc(Now());
}

// ---- Date text forms ----

bool IsValidDate(TDateTime date) {
  int y, m, d;
  // Day 0 falls in 1899, so a date-time of zero does not count as a valid date.
  return TryDecodeDate(date, y, m, d) && y > 1899;
}

std::string DateToDMYText(TDateTime date) {
  int y, m, d;
  if (!TryDecodeDate(date, y, m, d) || y <= 1899) return "";
  return Format("%.2d-%.2d-%.4d", d, m, y);
}

TDateTime DMYTextToDate(std::string_view text) {
  size_t first = text.find('-');
  // Only text without any dash answers EmptyDate here; an impossible date such as "31-02-2026"
  // makes EncodeDate throw.
  if (first == std::string_view::npos) return EmptyDate;
  size_t second = text.find('-', first + 1);
  std::string_view monthText = second == std::string_view::npos
                                   ? text.substr(first + 1)
                                   : text.substr(first + 1, second - first - 1);
  std::string_view yearText =
      second == std::string_view::npos ? std::string_view() : text.substr(second + 1);
  int day = StrToInt(text.substr(0, first));
  int month = StrToInt(monthText);
  int year = StrToInt(yearText);
  // "26" is 2026, "0026" the year 26.
  if (TrimText(yearText).size() <= 2) year = FullYear(year);
  return EncodeDate(year, month, day);
}

// Places a two-digit year between thisYear - 49 and thisYear + 50. For 2026, 76 stays 2076 and 77
// becomes 1977; for 2080, 20 becomes 2120 and 31 stays 2031.
int FullYear(int year, int thisYear) {
  if (year < 0 || year > 99) return year;
  int full = thisYear - thisYear % 100 + year;
  if (full > thisYear + 50) full -= 100;
  if (full <= thisYear - 50) full += 100;
  return full;
}

// Throws for a date out of range, where DateToDMYText answers an empty text.
std::string DateToYMDText(TDateTime date) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  return Format("%.4d%.2d%.2d", y, m, d);
}

TDateTime YMDTextToDate(std::string_view text) {
  if (Utf8CharCount(text) != 8) return EmptyDate;
  int y, m, d;
  // Eight characters in more than eight bytes cannot all be digits, so they are an error, not an
  // empty date. The check also keeps the byte positions below in step with the characters.
  if (text.size() != 8 || !FieldToInt(text.substr(0, 4), y) || !FieldToInt(text.substr(4, 2), m) ||
      !FieldToInt(text.substr(6, 2), d))
    throw Exception(Format(kIncorrectDate, text));
  // Comes before the month and day are checked, so "00000000" reads as an empty date instead of
  // throwing.
  if (y < 1910) return EmptyDate;
  TDateTime date;
  if (!TryEncodeDate(y, m, d, date)) throw Exception(Format(kIncorrectDate, text));
  return date;
}

std::string DateTimeToYMDHMSText(TDateTime dateTime) {
  int h, n, s, ms;
  // Milliseconds are dropped, not rounded, so 23:59:59.900 still gives "235959" on the same day.
  DecodeTime(dateTime, h, n, s, ms);
  return DateToYMDText(dateTime) + Format("%.2d%.2d%.2d", h, n, s);
}

TDateTime YMDHMSTextToDateTime(std::string_view text) {
  if (Utf8CharCount(text) != 14) return EmptyDate;
  // Cuts after eight characters rather than bytes, so that YMDTextToDate judges a whole date part
  // and throws when it is malformed.
  size_t split = Utf8ByteOffset(text, 8);
  TDateTime date = YMDTextToDate(text.substr(0, split));
  if (date == EmptyDate) return EmptyDate;
  std::string_view t = text.substr(split);
  int h, n, s;
  TDateTime time;
  // A bad time part answers EmptyDate, whereas a bad date part has already thrown above:
  // "20260101250000" has hour 25 and comes back empty.
  if (t.size() != 6 || !FieldToInt(t.substr(0, 2), h) || !FieldToInt(t.substr(2, 2), n) ||
      !FieldToInt(t.substr(4, 2), s) || !TryEncodeTime(h, n, s, 0, time))
    return EmptyDate;
  return WithTime(date, time);
}

std::string DateToYYMMDDText(TDateTime date) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  return Format("%.2d%.2d%.2d", y % 100, m, d);
}

// ---- Dates ----

bool SameDay(TDateTime a, TDateTime b) {
  return std::trunc(a) == std::trunc(b);
}

bool IsSameDate(TDateTime a, TDateTime b) {
  return SameDay(a, b);
}

int CompareDays(TDateTime a, TDateTime b) {
  double da = std::trunc(a), db = std::trunc(b);
  return da < db ? -1 : da > db ? 1 : 0;
}

int DaysBetween(TDateTime a, TDateTime b) {
  // Times of day do not count: 23:59 and 00:01 the next day are one day apart.
  double days = std::fabs(std::trunc(a) - std::trunc(b));
  // Written as a negation so that NaN is refused as well, before the cast.
  if (!(days <= std::numeric_limits<int>::max())) throw EConvertError(kInvalidDate);
  return static_cast<int>(days);
}

int YearOfDate(TDateTime date) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  return y;
}

int CurrentYear() {
  return YearOfDate(Now());
}

// Weeks start on Monday and week 1 holds the year's first Thursday. The year answered is the one
// the week belongs to, which can differ from the date's own around New Year.
int WeekNumber(TDateTime date, int& year) {
  int m, d;
  DecodeDate(date, year, m, d);
  const int64_t jan1 = static_cast<int64_t>(EncodeDate(year, 1, 1));
  const int64_t dayOfYear = static_cast<int64_t>(std::trunc(date)) - jan1;
  // Offset of 1 January so that 1 January − c is the Monday of week 1.
  const int dow = DayOfTheWeek(static_cast<double>(jan1)) - 1;  // 0 = Monday
  // Runs from -3 to 3: a year starting on Monday to Thursday opens in week 1, a later start leaves
  // those days to the old year.
  const int c = dow <= 3 ? dow : dow - 7;
  // 1 January 2027 is a Friday, so c is -3 and the day takes the week of 31 December 2026: (364 +
  // 3) / 7 + 1 = 53. The recursion is one step deep, as 31 December lies far past this test.
  if (dayOfYear + c < 0) return WeekNumber(EncodeDate(year - 1, 12, 31), year);
  int week = static_cast<int>((dayOfYear + c) / 7 + 1);
  const int daysInYear = IsLeapYear(year) ? 366 : 365;
  // The remainder is the weekday of the next 1 January, 0 for Monday; up to Thursday the week is
  // the new year's week 1. For 31 December 2024, 366 % 7 = 2, so it is week 1 of 2025.
  if (week == 53 && (daysInYear + c) % 7 <= 3) {
    ++year;
    week = 1;
  }
  return week;
}

int CurrentWeekNumber() {
  int year;
  return WeekNumber(Now(), year);
}

bool WeekToDates(int year, int week, TDateTime& first, TDateTime& last) {
  TDateTime jan1;
  if (!TryEncodeDate(year, 1, 1, jan1)) return false;
  // Starts beyond the end of the wanted week and walks back day by day. For week 1 of 2026 that is
  // 22 January, and the walk finds 29 December to 4 January.
  const double start = jan1 + 7.0 * week + 14;
  int64_t n;
  // Both ends of the walk are checked first, so WeekNumber does not throw halfway for a day out of
  // range.
  if (!DayNumber(start, n) || !DayNumber(start - 100, n)) return false;
  bool foundLast = false;
  TDateTime lastDay = 0;
  for (int i = 0; i <= 100; ++i) {
    const TDateTime day = start - i;
    int y;
    const bool same = WeekNumber(day, y) == week;
    if (!foundLast && same) {
      foundLast = true;
      lastDay = day;
    } else if (foundLast && !same) {
      // This day is the first one before the week, so the week starts a day later.
      first = day + 1;
      last = lastDay;
      return true;
    }
  }
  // Reached when no day in the walk has the number, such as week 53 of a year with 52 weeks.
  return false;
}

// Answers an empty text for a month out of range, where MonthAbbreviation raises an assertion.
std::string MonthShortName(int month) {
  return month >= 1 && month <= 12 ? kMonthShort[month - 1] : "";
}

std::string MonthAbbreviation(int month) {
  ZYL_ASSERT(month >= 1 && month <= 12, Format("Ongeldig maandnummer: %d", month));
  return kMonthShort[month - 1];
}

std::string MonthName(int month) {
  ZYL_ASSERT(month >= 1 && month <= 12, Format("Ongeldig maandnummer: %d", month));
  return kMonthNames[month - 1];
}

// Takes 0 for Monday to 6 for Sunday, so a result of DayOfTheWeek must be lowered by one first.
std::string DayName(int day) {
  ZYL_ASSERT(day >= 0 && day <= 6, Format("Ongeldig dagnummer: %d", day));
  return kDayNames[day];
}

// ---- Hours and minutes ----

void DivModChecked(int a, int b, int& quotient, int& remainder) {
  ZYL_ASSERT(b != 0, "Deling door nul in DivModChecked");
  // The one quotient that does not fit in an int; dividing would be undefined.
  ZYL_ASSERT(!(b == -1 && a == std::numeric_limits<int>::min()), "Overloop in DivModChecked");
  // Division rounds towards zero and the remainder takes the sign of a: -90 by 60 gives -1 and
  // -30.
  quotient = a / b;
  remainder = a % b;
}

void MinutesToHM(double minutes, int& hours, int& mins) {
  const double whole = std::nearbyint(minutes);  // halves to even
  // The negated test refuses NaN too, and must come before the cast to int.
  if (!(std::fabs(whole) <= std::numeric_limits<int>::max())) throw EConvertError(kInvalidMinutes);
  DivModChecked(static_cast<int>(whole), 60, hours, mins);
}

std::string MinutesToHMText(double minutes) {
  // The sign is split off first, because -30 minutes has 0 hours and would lose it: this gives
  // "-0:30".
  if (minutes < 0) return "-" + MinutesToHMText(-minutes);
  int h, m;
  MinutesToHM(minutes, h, m);
  return Format("%d:%.2d", h, m);
}

std::string HoursPartText(double minutes) {
  int h, m;
  MinutesToHM(minutes, h, m);
  return Format("%d", h);
}

std::string MinutesPartText(double minutes) {
  int h, m;
  MinutesToHM(minutes, h, m);
  // Without a leading zero: 65 minutes gives "5", where MinutesToHMText writes "1:05".
  return Format("%d", m);
}

double HMToMinutes(int hours, int mins) {
  // The 60.0 makes this a double product, so large hours do not overflow an int.
  return hours * 60.0 + mins;
}

void HoursToHM(double hours, int& h, int& m) {
  MinutesToHM(hours * 60, h, m);
}

double HMToHours(int h, int m) {
  return h + m / 60.0;
}

std::string HoursToHMText(double hours) {
  return MinutesToHMText(hours * 60);
}

// Goes through whole minutes and back: 1.26 hours is 75.6 minutes, rounded to 1:16, or about
// 1.2667 hours.
double RoundHoursToMinutes(double hours) {
  int h, m;
  HoursToHM(hours, h, m);
  return HMToHours(h, m);
}

int HMTextToMinutes(std::string_view text) {
  size_t colon = text.find(':');
  std::string_view hoursText = text.substr(0, colon);
  std::string_view minutesText =
      colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  // The minutes share the sign of the hours: "-1:30" is MinutesToHMText's -90.
  const int64_t hours = StrToInt(hoursText), minutes = StrToInt(minutesText);
  // Read from the text, since the number 0 carries no sign: "-0:30" must give -30.
  const bool negative = TrimLeftText(hoursText).starts_with('-');
  const int64_t total = hours * 60 + (negative ? -minutes : minutes);
  if (total > std::numeric_limits<int>::max() || total < std::numeric_limits<int>::min())
    throw EConvertError(kInvalidMinutes);
  return static_cast<int>(total);
}

bool IsHoursText(std::string_view text) {
  const std::string t = TrimText(text);
  // Looks at the characters only, so "1:2:3" passes as well; a minus sign does not.
  return !t.empty() && t.find_first_not_of("0123456789:") == std::string::npos;
}

double HoursMinutesTextToHours(std::string_view hoursText, std::string_view minutesText) {
  std::string message;
  // The message is dropped; callers see -1 for texts that are refused.
  if (!CheckHoursMinutesTexts(hoursText, minutesText, message)) return -1;
  return HMToHours(StrToInt(TrimText(hoursText)), StrToInt(TrimText(minutesText)));
}

double HMTextToHours(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return -1;
  return HoursMinutesTextToHours(text.substr(0, colon), text.substr(colon + 1));
}

namespace {
// Plain whole numbers sort by their value too, not as equal unreadable hours.
double SortHours(std::string_view text) {
  if (text.find(':') != std::string_view::npos) return HMTextToHours(text);
  int hours;
  // Unreadable text gets -1 and so sorts before every readable number of hours.
  return TryStrToInt(TrimText(text), hours) ? hours : -1;
}
}  // namespace

int CompareNumberOrText(std::string_view a, std::string_view b) {
  // By value "9:30" (9.5) comes before "10:00" (10), which a comparison character by character
  // would turn round. Both texts must look like hours, otherwise they compare as text.
  if (IsHoursText(a) && IsHoursText(b)) return CompareDoubles(SortHours(a), SortHours(b));
  return Sign(CompareTextCallback(a, b));
}
