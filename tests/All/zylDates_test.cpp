// The date type's calendar, the date text forms, ISO weeks around year ends,
// names, and the hour and minute helpers.
#include "All/zylDates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>

#include "All/zylBase.h"

namespace {

// A date as its day number. EncodeDate raises on a date that does not exist, so a typing error in
// a case ends the test and gives no wrong number.
TDateTime D(int y, int m, int d) {
  return EncodeDate(y, m, d);
}

// Runs f and gives the message of what it raised. Without an exception it gives a fixed text, so a
// missing raise shows up as a plain mismatch. An EZylAssertion is not caught here and goes on to
// the test runner.
std::string ExceptionText(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(geen exceptie)";
}

// Day 0 is 30 December 1899 and earlier days are negative. The loop proves encoding and decoding
// against each other; the fixed numbers above it tie them to the real calendar.
TEST(Dates, CalendarIsExact) {
  EXPECT_EQ(0, D(1899, 12, 30));
  EXPECT_EQ(EmptyDate, D(1800, 1, 1));
  EXPECT_EQ(45292, D(2024, 1, 1));
  EXPECT_EQ(45351, D(2024, 2, 29));
  EXPECT_EQ(-693593, D(1, 1, 1));
  // Every day of four centuries decodes back to its own day number.
  for (int n = -110000; n < 40000; ++n) {
    int y, m, d;
    // The fraction is added away from zero: -1.75 is still day -1, while -1 + 0.75 would be -0.25
    // and belong to day 0.
    ASSERT_TRUE(TryDecodeDate(n < 0 ? n - 0.75 : n + 0.75, y, m, d));
    ASSERT_EQ(n, D(y, m, d)) << y << "-" << m << "-" << d;
  }
  // A value no failed call may touch; it is checked again after the loop.
  TDateTime out = 123;
  // Only the first item names std::tuple; the others take their type from it, so it has to stay in
  // front. 1900 is no leap year, being divisible by 100 but not by 400, while 2000 below is one.
  for (auto [y, m, d] : {std::tuple{2023, 2, 29},
                         {2024, 13, 1},
                         {2024, 0, 1},
                         {0, 1, 1},
                         {10000, 1, 1},
                         {2024, 4, 31},
                         {1900, 2, 29}}) {
    EXPECT_FALSE(TryEncodeDate(y, m, d, out)) << y << "-" << m << "-" << d;
    EXPECT_THROW(EncodeDate(y, m, d), EConvertError);
  }
  EXPECT_EQ(123, out);
  EXPECT_TRUE(TryEncodeDate(2000, 2, 29, out));

  int y, m, d, h, n, s, ms;
  // The last two are real numbers outside the calendar: year 1 starts at day -693593, and 3e6 lies
  // past the end of year 9999.
  for (double bad : {std::nan(""), HUGE_VAL, 3e6, -7e5})
    EXPECT_FALSE(TryDecodeDate(bad, y, m, d));
  // Before day 0 the fraction still counts forward from midnight.
  DecodeDate(-1.25, y, m, d);
  // -1.25 is day -1, so 29 December 1899, and a quarter of a day, so 6:00.
  DecodeTime(-1.25, h, n, s, ms);
  EXPECT_EQ(std::tuple(1899, 12, 29, 6, 0, 0), std::tuple(y, m, d, h, n, s));
  // The last millisecond of a day must survive the rounding of the sum and not turn into midnight
  // of the next day.
  DecodeTime(D(2024, 1, 1) + EncodeTime(23, 59, 59, 999), h, n, s, ms);
  EXPECT_EQ(std::tuple(23, 59, 59, 999), std::tuple(h, n, s, ms));
  EXPECT_EQ(1, DayOfTheWeek(D(2024, 12, 30)));  // a Monday
  EXPECT_EQ(7, DayOfTheWeek(D(1800, 1, 5)));    // a Sunday
}

TEST(Dates, TextForms) {
  // The two forms treat EmptyDate differently: the day-first text is blank, the year-first text
  // writes it out as 18000101. Times are cut off and not rounded: 59 seconds and 600 milliseconds
  // give 59.
  const std::pair<std::string, std::string> cases[] = {
      {DateToDMYText(D(2024, 3, 5) + 0.7), "05-03-2024"},
      {DateToDMYText(EmptyDate), ""},
      {DateToDMYText(D(1899, 12, 31)), ""},
      {DateToDMYText(std::nan("")), ""},
      {DateToYMDText(D(2024, 3, 5)), "20240305"},
      {DateToYMDText(EmptyDate), "18000101"},
      {DateToYMDText(D(1, 1, 1)), "00010101"},
      {DateTimeToYMDHMSText(D(2024, 3, 5) + EncodeTime(13, 4, 59, 600)), "20240305130459"},
      {DateToYYMMDDText(D(2005, 1, 9)), "050109"},
  };
  for (const auto& [actual, expected] : cases)
    EXPECT_EQ(expected, actual);
}

TEST(Dates, UndecodableDateRaisesInsteadOfWritingToday) {
  // NaN gives a blank text in the day-first form but raises in these three, which have no blank
  // form.
  for (double bad : {std::nan(""), 1e300, -1e300}) {
    EXPECT_EQ("Ongeldige datum", ExceptionText([&] { DateToYMDText(bad); }));
    EXPECT_THROW(DateToYYMMDDText(bad), EConvertError);
    EXPECT_THROW(DateTimeToYMDHMSText(bad), EConvertError);
  }
}

TEST(Dates, StoredTextsToDates) {
  // A text of another length than eight gives EmptyDate without an error, and so does a date
  // before 1910: 19091231 is empty, 19100101 is the first one kept.
  const std::pair<const char*, TDateTime> cases[] = {
      {"20240305", D(2024, 3, 5)}, {"19100101", D(1910, 1, 1)},
      {"18000101", EmptyDate},     {"19091231", EmptyDate},
      {"00000000", EmptyDate},     {"2024035", EmptyDate},
      {"202403050", EmptyDate},    {"", EmptyDate},
  };
  for (auto [text, expected] : cases)
    EXPECT_EQ(expected, YMDTextToDate(text)) << text;
  // Eight characters that are no date do raise. Length is counted in characters: the text with é
  // has nine bytes but eight characters, so it gets here and is not taken as empty. Its literal is
  // split because the 3 would otherwise be read as part of the hex escape.
  for (const char* bad : {"20241301", "20240230", "2024ab05",
                          "2024\xc3\xa9"
                          "305",
                          "    0305"})
    EXPECT_EQ(std::string("Incorrecte datum: ") + bad, ExceptionText([&] { YMDTextToDate(bad); }));

  const TDateTime t = D(2024, 3, 5) + EncodeTime(13, 4, 59, 0);
  EXPECT_DOUBLE_EQ(t, YMDHMSTextToDateTime("20240305130459"));
  EXPECT_EQ(DateTimeToYMDHMSText(t), DateTimeToYMDHMSText(YMDHMSTextToDateTime("20240305130459")));
  // An impossible or unreadable time, a wrong length or the empty date all give EmptyDate; only a
  // date part that cannot exist raises, as month 13 does below.
  for (const char* empty : {"20240305250000", "2024030513045", "18000101120000", "2024030513xx00"})
    EXPECT_EQ(EmptyDate, YMDHMSTextToDateTime(empty)) << empty;
  EXPECT_THROW(YMDHMSTextToDateTime("20241301120000"), Exception);
}

// A text without any dash is taken as no date and gives EmptyDate; once there are dashes, each of
// the three parts must be right and a fourth is refused.
TEST(Dates, ShownTextsToDates) {
  EXPECT_EQ(D(2024, 3, 5), DMYTextToDate("5-3-2024"));
  EXPECT_EQ(D(2024, 3, 5), DMYTextToDate("05-03-2024"));
  EXPECT_EQ(EmptyDate, DMYTextToDate("05032024"));
  EXPECT_EQ(EmptyDate, DMYTextToDate(""));
  for (const char* bad : {"31-2-2024", "a-1-2024", "1-2", "--", "1-1-99999999999", "1-1-2024-"})
    EXPECT_THROW(DMYTextToDate(bad), EConvertError) << bad;
  // A year of two digits or fewer by the one rule; written with four it is
  // the year written.
  const int dit = CurrentYear();
  // Dropping the century must lead back to the current year, whichever year the test runs in.
  EXPECT_EQ(YearOfDate(DMYTextToDate("5-3-" + std::to_string(dit % 100))), dit);
  EXPECT_EQ(YearOfDate(DMYTextToDate("5-3-0026")), 26);
}

// The one two-digit-year rule: within fifty years of the year it is read in.
TEST(Dates, TwoDigitYears) {
  // Read in 2026, 76 is exactly fifty years ahead and stays 2076; 77 would be fifty-one ahead and
  // falls back to 1977. A year from 100 on is returned as it is.
  const std::pair<int, int> in2026[] = {{26, 2026}, {0, 2000}, {76, 2076}, {77, 1977},
                                        {99, 1999}, {5, 2005}, {100, 100}, {1850, 1850}};
  for (auto [year, full] : in2026)
    EXPECT_EQ(FullYear(year, 2026), full) << year;
  // The century follows the reading year: from 2090, 10 means 2110, twenty years ahead, and 41
  // means 2041, since 2141 would be fifty-one ahead.
  EXPECT_EQ(FullYear(10, 2090), 2110);
  EXPECT_EQ(FullYear(41, 2090), 2041);
}

// ISO 8601 worked out differently: a week belongs to the year of its Thursday.
int IsoWeek(TDateTime date, int& year) {
  // Goes back to the Monday and then three days on. Friday 1 January 2021 gives 1 January - 4 + 3,
  // so Thursday 31 December 2020. That is 365 days after 1 January 2020; 365 / 7 is 52 whole
  // weeks, plus one makes week 53 of 2020.
  const TDateTime thursday = std::trunc(date) - (DayOfTheWeek(date) - 1) + 3;
  int m, d;
  DecodeDate(thursday, year, m, d);
  return static_cast<int>((thursday - D(year, 1, 1)) / 7) + 1;
}

TEST(Dates, IsoWeekNumbers) {
  struct Case {
    TDateTime date;
    int week, year;
  };
  const Case cases[] = {
      {D(2021, 1, 1), 53, 2020}, {D(2020, 12, 31), 53, 2020}, {D(2024, 12, 31), 1, 2025},
      {D(2021, 1, 4), 1, 2021},  {D(2025, 12, 29), 1, 2026},  {D(2027, 1, 1), 53, 2026},
      {D(2026, 1, 1), 1, 2026},  {D(2018, 12, 31), 1, 2019},  {D(2016, 1, 3), 53, 2015},
      {D(2010, 1, 3), 53, 2009}, {D(2023, 1, 1), 52, 2022},   {D(2024, 6, 15) + 0.9, 24, 2024},
  };
  for (const auto& c : cases) {
    int year = 0;
    EXPECT_EQ(c.week, WeekNumber(c.date, year)) << DateToDMYText(c.date);
    EXPECT_EQ(c.year, year) << DateToDMYText(c.date);
  }
  // Fifty years hold every kind of year end. Adding one to the double is exact, as it holds whole
  // numbers here.
  for (TDateTime day = D(1990, 1, 1); day < D(2040, 1, 1); ++day) {
    int year, isoYear;
    const int week = WeekNumber(day, year);
    ASSERT_EQ(IsoWeek(day, isoYear), week) << DateToDMYText(day);
    ASSERT_EQ(isoYear, year) << DateToDMYText(day);
  }
}

TEST(Dates, WeekToDates) {
  TDateTime first = 0, last = 0;
  // The week number's year may differ from that of its days: week 53 of 2020 ends in 2021, and
  // week 1 of 2020 starts in 2019.
  ASSERT_TRUE(WeekToDates(2020, 53, first, last));
  EXPECT_EQ(D(2020, 12, 28), first);
  EXPECT_EQ(D(2021, 1, 3), last);
  ASSERT_TRUE(WeekToDates(2020, 1, first, last));
  EXPECT_EQ(D(2019, 12, 30), first);
  EXPECT_EQ(D(2020, 1, 5), last);

  first = last = 7;
  // 2021 has only 52 weeks. Week 52 of 9999 does exist but its Sunday is 2 January 10000, which
  // cannot be encoded. A refused week leaves both dates alone.
  for (auto [year, week] : {std::pair{2021, 53}, {2021, 0}, {2021, 60}, {0, 1}, {9999, 52}}) {
    EXPECT_FALSE(WeekToDates(year, week, first, last)) << year << " " << week;
    EXPECT_EQ(7, first);
    EXPECT_EQ(7, last);
  }
  for (int year = 2000; year <= 2030; ++year) {
    for (int week = 1; week <= 52; ++week) {
      ASSERT_TRUE(WeekToDates(year, week, first, last)) << year << " " << week;
      int y;
      ASSERT_EQ(1, DayOfTheWeek(first));
      // The last day is the Sunday itself at midnight, so six days on and not seven.
      ASSERT_EQ(6, last - first);
      ASSERT_EQ(week, WeekNumber(first, y));
      ASSERT_EQ(year, y);
    }
  }
}

TEST(Dates, DayComparisons) {
  const TDateTime d = D(2024, 3, 5);
  EXPECT_TRUE(SameDay(d + 0.1, d + 0.9));
  EXPECT_FALSE(IsSameDate(d + 0.9, d + 1.1));
  // Less than three hours apart, but midnight lies between them: only the whole days are compared.
  EXPECT_EQ(-1, CompareDays(d + 0.9, d + 1));
  EXPECT_EQ(0, CompareDays(d, d + 0.5));
  EXPECT_EQ(1, CompareDays(d + 1, d));
  // Counts midnights passed, not elapsed time: 1.2 days elapse here, yet the days differ by two.
  // The order of the arguments does not matter.
  EXPECT_EQ(2, DaysBetween(d + 0.9, d + 2.1));
  EXPECT_EQ(2, DaysBetween(d + 2.1, d + 0.9));
  EXPECT_THROW(DaysBetween(std::nan(""), d), EConvertError);
  EXPECT_EQ(2024, YearOfDate(d));
  EXPECT_GT(CurrentYear(), 2000);
  EXPECT_EQ(0, Today() - std::trunc(Today()));
}

TEST(Dates, Names) {
  // MonthShortName answers a month out of range with a blank text; the three functions further
  // down treat it as an internal fault. DayName counts from 0 for Monday, where DayOfTheWeek
  // counts from 1.
  EXPECT_EQ("mrt", MonthShortName(3));
  EXPECT_EQ("", MonthShortName(0));
  EXPECT_EQ("", MonthShortName(13));
  EXPECT_EQ("dec", MonthAbbreviation(12));
  EXPECT_EQ("augustus", MonthName(8));
  EXPECT_EQ("maandag", DayName(0));
  EXPECT_EQ("zondag", DayName(6));
  EXPECT_THROW(MonthAbbreviation(13), EZylAssertion);
  EXPECT_THROW(MonthName(0), EZylAssertion);
  EXPECT_THROW(DayName(7), EZylAssertion);
}

TEST(Dates, HoursAndMinutes) {
  // Rounds to whole minutes before splitting, so 59.6 becomes 1:00 and never 0:60. Halves go to
  // even: 30.5 gives 30 and 31.5 gives 32.
  const std::pair<double, const char*> texts[] = {{125, "2:05"}, {-90, "-1:30"}, {59.6, "1:00"},
                                                  {0, "0:00"},   {30.5, "0:30"}, {31.5, "0:32"}};
  for (auto [minutes, text] : texts)
    EXPECT_EQ(text, MinutesToHMText(minutes)) << minutes;
  EXPECT_EQ("1:30", HoursToHMText(1.5));
  EXPECT_EQ("2", HoursPartText(125));
  EXPECT_EQ("5", MinutesPartText(125));
  for (double bad : {std::nan(""), 1e20, -HUGE_VAL})
    EXPECT_THROW(MinutesToHMText(bad), EConvertError);

  int h, m;
  // 2.26 hours is 135.6 minutes, rounded to 136, so 2:16.
  HoursToHM(2.26, h, m);
  EXPECT_EQ(std::pair(2, 16), std::pair(h, m));
  EXPECT_DOUBLE_EQ(135.0, HMToMinutes(2, 15));
  EXPECT_DOUBLE_EQ(2.25, HMToHours(2, 15));
  EXPECT_DOUBLE_EQ(1.0, RoundHoursToMinutes(1.0083));
  // Divides towards zero, and the remainder takes the sign of the dividend: -7 = -3 × 2 - 1.
  DivModChecked(-7, 2, h, m);
  EXPECT_EQ(std::pair(-3, -1), std::pair(h, m));
  EXPECT_THROW(DivModChecked(1, 0, h, m), EZylAssertion);

  // Reads back what MinutesToHMText writes, negative times included.
  const std::pair<const char*, int> minutes[] = {
      {"2:05", 125}, {"0:00", 0}, {"-1:30", -90}, {"-0:30", -30}, {" -2:00", -120}};
  // "-0:30" shows that the sign must be read apart from the hours, since a parsed -0 is just 0.
  for (auto [text, value] : minutes)
    EXPECT_EQ(value, HMTextToMinutes(text)) << text;
  // The last text is well formed, but its six billion minutes do not fit an int.
  for (const char* bad : {"2", "a:05", "2:", "99999999:00"})
    EXPECT_THROW(HMTextToMinutes(bad), EConvertError) << bad;
  EXPECT_TRUE(IsHoursText(" 9:30 "));
  EXPECT_TRUE(IsHoursText("10"));
  EXPECT_FALSE(IsHoursText("  "));
  EXPECT_FALSE(IsHoursText("9.30"));

  EXPECT_DOUBLE_EQ(9.5, HMTextToHours(" 9:30"));
  EXPECT_DOUBLE_EQ(2.75, HoursMinutesTextToHours("2", "45"));
  // This reader answers -1 where HMTextToMinutes raises, so it has no room for negative times and
  // refuses "-1:00" as well. A bare "9" is refused too, although IsHoursText accepts "10".
  for (const char* bad : {"9", "9:60", "-1:00", "9:x", ":30", "99999999999:00"})
    EXPECT_EQ(-1, HMTextToHours(bad)) << bad;
}

TEST(Dates, CompareNumberOrText) {
  struct Case {
    const char *a, *b;
    int expected;
  };
  // Plain text order would put "10" before "9:30" because '1' comes before '9'; the numeric value
  // decides instead. Letters compare without regard to case, and a time sorts before a word.
  const Case cases[] = {
      {"9:30", "10:00", -1}, {"10:00", "9:30", 1}, {"1:30", "1:30", 0},
      {"5", "10", -1},  // whole numbers by value, not both "unreadable"
      {"9:30", "10", -1},    {"abc", "ABD", -1},   {"Abc", "aBC", 0},
      {"10:00", "abc", -1},  {"9:75", "1:00", -1},  // an invalid hour text sorts first
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, CompareNumberOrText(c.a, c.b)) << c.a << " " << c.b;
}

}  // namespace
