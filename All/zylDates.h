// Date, time, week and hour helpers: the program's one date type, the empty
// date, the text forms of dates (shown dd-mm-yyyy, stored yyyymmdd), ISO 8601
// week numbers, Dutch month and day names, and minutes, hours and h:mm texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// TDateTime is the program's one date type, in every layer: days since
// 30 December 1899 (day 0) as a double, the fraction being the time of day.
// It is the class library's representation, kept because the engine and the
// stored values use it. For a date before day 0 the whole part is the day and
// the fraction still counts forward from midnight (-1.25 is 29 December 1899,
// 6:00). The calendar is the proleptic Gregorian one for the years 1..9999;
// every conversion is exact integer arithmetic on the day number and never
// depends on the time zone. Only Now() and Today() read the clock, as local
// wall-clock time.
using TDateTime = double;

// No date at all: 1 January 1800, 0:00.
inline constexpr TDateTime EmptyDate = -36522;

// ---- Calendar ----

bool TryEncodeDate(int year, int month, int day, TDateTime& date);
// Raises EConvertError for a year, month or day that makes no date.
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
// False for a value that is no date of the years 1..9999 (NaN, infinite, out
// of range).
bool TryDecodeDate(TDateTime date, int& year, int& month, int& day);
// Raises EConvertError "Ongeldige datum" where TryDecodeDate fails.
void DecodeDate(TDateTime date, int& year, int& month, int& day);
// The time of day rounded to the millisecond; raises like DecodeDate.
void DecodeTime(TDateTime dateTime, int& hour, int& min, int& sec, int& msec);
// 1 for Monday up to 7 for Sunday.
int DayOfTheWeek(TDateTime date);
TDateTime Now();
TDateTime Today();

int CurrentYear();

// ---- Date text forms ----

// A date that decodes and whose year is after 1899.
bool IsValidDate(TDateTime date);
// dd-mm-yyyy; the empty text for a date that is not valid (so for EmptyDate).
std::string DateToDMYText(TDateTime date);
// The program's one reading of a day-month-year text, wherever a date is
// typed or read back: day, month and year separated by "-"; EmptyDate for a
// text without "-"; EConvertError for anything that is no date (31-02-2026
// too: no day is moved to another). A year of one or two digits is read by
// FullYear.
TDateTime DMYTextToDate(std::string_view text);
// The one two-digit-year rule: a year 0..99 is the year with those last two
// digits within fifty years of thisYear (in 2026: 0..76 give 2000..2076,
// 77..99 give 1977..1999); any other year is taken as it is.
int FullYear(int year, int thisYear = CurrentYear());
// yyyymmdd; EConvertError "Ongeldige datum" for a date that cannot be decoded.
std::string DateToYMDText(TDateTime date);
// Eight characters yyyymmdd; another length or a year before 1910 gives
// EmptyDate; other bad text raises Exception "Incorrecte datum: <text>".
TDateTime YMDTextToDate(std::string_view text);
// yyyymmddhhnnss.
std::string DateTimeToYMDHMSText(TDateTime dateTime);
// Fourteen characters; the date part as YMDTextToDate (its exception passes),
// an invalid time part or another length gives EmptyDate.
TDateTime YMDHMSTextToDateTime(std::string_view text);
// yymmdd; raises like DateToYMDText.
std::string DateToYYMMDDText(TDateTime date);

// ---- Dates ----

bool SameDay(TDateTime a, TDateTime b);
bool IsSameDate(TDateTime a, TDateTime b);
// 0 on the same day, -1 when a is on an earlier day, 1 when later.
int CompareDays(TDateTime a, TDateTime b);
// The whole days between the two (whole parts subtracted), never negative.
int DaysBetween(TDateTime a, TDateTime b);
int YearOfDate(TDateTime date);
// The ISO 8601 week of the date and the year that week belongs to.
int WeekNumber(TDateTime date, int& year);
int CurrentWeekNumber();
// The Monday and Sunday of a week; false (outputs untouched) when the year
// has no such week.
bool WeekToDates(int year, int week, TDateTime& first, TDateTime& last);

// "jan" .. "dec" for 1..12, the empty text otherwise.
std::string MonthShortName(int month);
// The same texts; another number is a programming error.
std::string MonthAbbreviation(int month);
// "januari" .. "december"; another number is a programming error.
std::string MonthName(int month);
// "maandag" .. "zondag" for 0..6.
std::string DayName(int day);

// ---- Hours and minutes ----
// Hours and minutes are doubles; whole minutes where a routine says so.

// Quotient truncated toward zero and remainder; b = 0 is a programming error.
void DivModChecked(int a, int b, int& quotient, int& remainder);
// The minutes rounded (halves to even), then split into hours and minutes.
void MinutesToHM(double minutes, int& hours, int& mins);
// 125 gives 2:05, -90 gives -1:30.
std::string MinutesToHMText(double minutes);
std::string HoursPartText(double minutes);
std::string MinutesPartText(double minutes);
double HMToMinutes(int hours, int mins);
void HoursToHM(double hours, int& h, int& m);
double HMToHours(int h, int m);
std::string HoursToHMText(double hours);
double RoundHoursToMinutes(double hours);
// "h:mm" to minutes; EConvertError when either part is not an integer.
int HMTextToMinutes(std::string_view text);
// The trimmed text is not empty and holds only digits and ":".
bool IsHoursText(std::string_view text);
// The hours of an hours text and a minutes text that CheckHoursMinutesTexts
// accepts; -1 otherwise.
double HoursMinutesTextToHours(std::string_view hoursText, std::string_view minutesText);
// "h:mm" split at its first ":" into HoursMinutesTextToHours; -1 without ":".
double HMTextToHours(std::string_view text);
// Sort callback of grid columns: two hour texts (IsHoursText) by their value,
// a text without ":" counting as whole hours; otherwise the texts without
// regard to case. -1, 0 or 1.
int CompareNumberOrText(std::string_view a, std::string_view b);
