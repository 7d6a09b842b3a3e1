// SQL literal forms: dates, times, date-times, booleans and numbers, both ways,
// and their conversion messages.
#include "dbengine/sql/sqlLiterals.h"

#include <gtest/gtest.h>

#include "common/dutchNumbers.h"

namespace {

// Runs one conversion and gives back its message. The parameter is a plain function pointer, so a
// lambda passed here cannot capture. A conversion that does not throw yields "no error", which
// then fails the comparison.
std::string ConvertError(void (*f)(const char*), const char* text) {
  try {
    f(text);
  } catch (const EKluisConvertError& e) {
    return e.what();
  }
  return "no error";
}

TEST(SqlLiterals, TextToValue) {
  using namespace sqldate;
  int32_t day;
  // Month and day may be written with one digit; the printed form pads them to two.
  ASSERT_TRUE(ParseSqlDate("2024-1-5", day));
  int32_t day2;
  ASSERT_TRUE(ParseSqlDate("2024-01-05", day2));
  EXPECT_EQ(day, day2);
  EXPECT_EQ(DayNumberToSqlStr(day), "2024-01-05");
  EXPECT_EQ(DayNumberToSqlStr(EncodeDayNumber(5, 1, 5)), "0005-01-05");
  EXPECT_EQ(EncodeDayNumber(1899, 12, 30), kDayNumberOf18991230);
  EXPECT_EQ(EncodeDayNumber(1, 1, 1), 1);

  // The digits after the seconds' point are a count of milliseconds, not a decimal fraction:
  // 10:00:01.5 is 36000000 + 1000 + 5 = 36001005.
  struct TimeCase {
    const char* text;
    int32_t ms;  // -1: invalid
  } times[] = {
      {"12:00 AM", 0},
      {"12:30 PM", (12 * 60 + 30) * 60000},
      {"1:05:07.250 pm", ((13 * 60 + 5) * 60 + 7) * 1000 + 250},
      {"10:00:01.5", 36001005},
      {"13:00 PM", -1},
      {"24:00", -1},
      {"10", -1},
      {"10:60", -1},
  };
  for (const auto& c : times) {
    int32_t ms = -1;
    bool ok = ParseSqlTime(c.text, ms);
    EXPECT_EQ(ok ? ms : -1, c.ms) << c.text;
  }
  EXPECT_EQ(MsOfDayToSqlStr(36001005), "10:00:01.5");
  // With zero seconds the text stops at the minutes, so the 40 ms are not shown.
  EXPECT_EQ(MsOfDayToSqlStr(((9 * 60 + 5) * 60) * 1000 + 40), "09:05");
  EXPECT_EQ(MsOfDayToSqlStr(((9 * 60 + 5) * 60 + 7) * 1000), "09:05:07");

  int32_t d, ms;
  ASSERT_TRUE(ParseSqlDateTime("2024-01-05 10:30", d, ms));
  EXPECT_EQ(d, day);
  EXPECT_EQ(ms, 10 * 3600000 + 30 * 60000);
  // A time alone is a fraction of a day: 10.5 hours / 24 = 0.4375.
  EXPECT_DOUBLE_EQ(SqlStrToDateTime("10:30"), 10.5 / 24);
  EXPECT_DOUBLE_EQ(SqlStrToDateTime("2024-01-05"), SqlStrToDate("2024-01-05"));
  EXPECT_EQ(DateTimeToSqlStr(SqlStrToDateTime("2024-01-05 10:30")), "2024-01-05 10:30");

  EXPECT_TRUE(SqlStrToBoolean("true"));
  EXPECT_TRUE(SqlStrToBoolean("True"));
  EXPECT_FALSE(SqlStrToBoolean("FALSE"));
  EXPECT_EQ(BoolToSqlStr(true), "True");
}

TEST(SqlLiterals, KeywordsIgnoreOnlyTheCaseOfAsciiLetters) {
  EXPECT_TRUE(SameKeyword("current_Date", "CURRENT_DATE"));
  EXPECT_FALSE(SameKeyword("TRUE ", "TRUE"));
  // The last bytes, A9 and 89, differ by hex 20, just as an ASCII capital and its small letter do,
  // and as [ and { do below. A comparison that merely ignores that bit would wrongly match them.
  EXPECT_FALSE(SameKeyword("\xC3\xA9", "\xC3\x89"));  // é is no keyword letter
  EXPECT_FALSE(SameKeyword("[", "{"));
}

TEST(SqlLiterals, Messages) {
  EXPECT_EQ(ConvertError([](const char* s) { SqlStrToDate(s); }, "2024-02-30"),
            "'2024-02-30' is not a valid date");
  EXPECT_EQ(ConvertError([](const char* s) { SqlStrToDate(s); }, "2024/01/05"),
            "'2024/01/05' is not a valid date");
  EXPECT_EQ(ConvertError([](const char* s) { SqlStrToTime(s); }, "24:00"),
            "'24:00' is not a valid time");
  EXPECT_EQ(ConvertError([](const char* s) { SqlStrToDateTime(s); }, "2024-01-05 25:00"),
            "'2024-01-05 25:00' is not a valid date and time");
  EXPECT_EQ(ConvertError([](const char* s) { SqlStrToBoolean(s); }, "yes"),
            "'yes' is not a valid boolean");
  EXPECT_EQ(ConvertError([](const char* s) { SqlStrToFloat(s); }, "1,5"),
            "'1,5' is not a valid floating point value");
}

TEST(SqlLiterals, NumbersUseAPointWhateverTheLocale) {
  TDutchNumbers dutch;
  // A float written as text reads back as the same text.
  struct FloatCase {
    double value;
    const char* text;
  } floats[] = {{1.5, "1.5"},
                {12.5, "12.5"},
                {1e20, "1E20"},
                {-0.00001, "-1E-5"},
                {0.1 + 0.2, "0.3"},
                {1.0 / 3, "0.333333333333333"},
                {-123456789.125, "-123456789.125"}};
  for (const auto& c : floats) {
    EXPECT_EQ(FloatToSqlStr(c.value), c.text);
    // Compares texts, not doubles: 15 significant digits do not keep every bit, so 0.1 + 0.2 comes
    // back as 0.3.
    EXPECT_EQ(FloatToSqlStr(SqlStrToFloat(FloatToSqlStr(c.value))), c.text);
  }
  EXPECT_DOUBLE_EQ(SqlStrToFloat("1.5"), 1.5);
  EXPECT_DOUBLE_EQ(SqlStrToFloat("1E+5"), 100000.0);
  EXPECT_THROW(SqlStrToFloat("1,5"), EKluisConvertError);
  EXPECT_THROW(SqlStrToFloat("1,5"), EZylError);  // under the one root

  struct CurrCase {
    const char* text;
    // Counted in ten-thousandths: 12.5 is 125000. Further digits are rounded with ties to the even
    // number, so 0.00015 (1.5 units) and 0.00025 (2.5 units) both give 2, and -0.00005 gives 0.
    int64_t amount;
  } currencies[] = {{"12.5", 125000}, {"-0.00005", 0},    {"0.00015", 2},
                    {"0.00025", 2},   {"1.23456", 12346}, {"922337203685477.5807", INT64_MAX}};
  for (const auto& c : currencies)
    EXPECT_EQ(SqlStrToCurr(c.text), c.amount) << c.text;
  // One unit above INT64_MAX has to throw, not wrap round.
  EXPECT_THROW(SqlStrToCurr("922337203685477.5808"), EKluisConvertError);
  EXPECT_EQ(CurrToSqlStr(125000), "12.5");
  EXPECT_EQ(CurrToSqlStr(-5), "-0.0005");
}

TEST(SqlLiterals, CalendarHelpers) {
  using namespace sqldate;
  int32_t jan1 = EncodeDayNumber(2005, 1, 1);  // a Saturday
  EXPECT_EQ(DayOfWeekMondayFirst(jan1), 6);
  // ISO weeks: a week belongs to the year that holds its Thursday, so this Saturday is still in
  // week 53 of 2004 and week 1 starts on Monday 3 January.
  EXPECT_EQ(WeekOfYear(jan1), 53);
  EXPECT_EQ(WeekOfYear(EncodeDayNumber(2005, 1, 3)), 1);
  EXPECT_EQ(DayOfYearOf(EncodeDayNumber(2024, 12, 31)), 366);
  EXPECT_EQ(DayOfWeekMondayFirst(EncodeDayNumber(2024, 1, 7)), 7);  // Sunday
}

}  // namespace
