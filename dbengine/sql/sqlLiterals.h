// The locale-independent literal forms of SQL and filter texts: dates
// yyyy-mm-dd, times with colons and optional AM/PM, TRUE/FALSE and numbers with
// a point, converted to values and back. Re-entrant.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/zylError.h"

// A literal text that is no value of its type: the engine's conversion
// error, under the one error root like every error the engine raises.
class EKluisConvertError : public EZylError {
 public:
  explicit EKluisConvertError(const std::string& message) : EZylError(message) {}
};

[[noreturn]] void RaiseConvertError(const char* format, std::string_view text);

// Equal when only the case of ASCII letters differs: the dialect's keywords,
// compared the same under every process locale.
bool SameKeyword(std::string_view a, std::string_view b);

// The platform's date-time form: days since 1899-12-30, the fraction the time.
using TDateTime = double;

namespace sqldate {
constexpr int32_t kDayNumberOf18991230 = 693594;  // DATE encoding: day 1 = 0001-01-01
constexpr int32_t kMsPerDay = 86400000;
constexpr int32_t kMaxDayNumber = 3652059;  // 9999-12-31

bool IsValidDate(int32_t year, int32_t month, int32_t day);
// Day number (day 1 = 0001-01-01) of a valid calendar date.
int32_t EncodeDayNumber(int32_t year, int32_t month, int32_t day);
// False for a day number outside 0001-01-01..9999-12-31.
bool DecodeDayNumber(int32_t dayNumber, int32_t& year, int32_t& month, int32_t& day);
// ISO 8601 week, Monday-first day of the week, day of the year.
int32_t WeekOfYear(int32_t dayNumber);
int32_t DayOfWeekMondayFirst(int32_t dayNumber);
int32_t DayOfYearOf(int32_t dayNumber);

// The parsers behind the literal conversions: false instead of an error.
bool ParseSqlDate(std::string_view s, int32_t& dayNumber);
bool ParseSqlTime(std::string_view s, int32_t& msOfDay);
bool ParseSqlDateTime(std::string_view s, int32_t& dayNumber, int32_t& msOfDay);
bool ParseSqlFloat(std::string_view s, double& value);
// Rounded to four decimals, halves to even.
bool ParseSqlCurr(std::string_view s, int64_t& amount);
bool ParseSqlInteger(std::string_view s, int64_t& value);

std::string DayNumberToSqlStr(int32_t dayNumber);
std::string MsOfDayToSqlStr(int32_t msOfDay);

inline TDateTime ToDateTime(int32_t dayNumber, int32_t msOfDay) {
  return static_cast<double>(dayNumber - kDayNumberOf18991230) +
         static_cast<double>(msOfDay) / kMsPerDay;
}
// Splits a date-time into day number and milliseconds, rounded to the millisecond.
void FromDateTime(TDateTime dt, int32_t& dayNumber, int32_t& msOfDay);
}  // namespace sqldate

TDateTime SqlStrToDate(std::string_view s);
TDateTime SqlStrToTime(std::string_view s);
TDateTime SqlStrToDateTime(std::string_view s);
bool SqlStrToBoolean(std::string_view s);
double SqlStrToFloat(std::string_view s);
int64_t SqlStrToCurr(std::string_view s);

std::string DateToSqlStr(TDateTime d);
std::string TimeToSqlStr(TDateTime t);
std::string DateTimeToSqlStr(TDateTime dt);
std::string BoolToSqlStr(bool b);
std::string FloatToSqlStr(double x);
// A currency amount (x 10000) as text with a point and at most four decimals.
std::string CurrToSqlStr(int64_t amount);

// Frees a malloc'ed block and sets the reference to nil.
template <class T>
void FreeMemAndNil(T*& p) {
  if (p != nullptr) {
    std::free(p);
    p = nullptr;
  }
}
