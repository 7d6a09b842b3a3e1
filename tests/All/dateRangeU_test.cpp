// Date ranges: setters and their messages, both ends contained, week and
// month numbers and captions around year ends.
#include "All/dateRangeU.h"

#include <gtest/gtest.h>

namespace {

TDateTime D(int y, int m, int d) {
  return EncodeDate(y, m, d);
}

std::string Join(const TIntList& list) {
  std::string s;
  for (int i = 0; i < list.Count(); ++i)
    s += (i ? "," : "") + std::to_string(list[i]);
  return s;
}

TEST(DateRange, SettersKeepBeginNotAfterEnd) {
  TDateRange r;
  std::string message;
  // SetRange with its ends reversed reports the problem and still stores them, swapped. The single
  // setters below refuse instead and keep the old date.
  r.SetRange(D(2024, 5, 10), D(2024, 5, 1), message);
  EXPECT_EQ(message, "Begindatum na einddatum");
  EXPECT_EQ(r.GetBegindatum(), D(2024, 5, 1));
  EXPECT_EQ(r.GetEinddatum(), D(2024, 5, 10));

  r.SetBegindatum(D(2024, 5, 11), message);
  EXPECT_EQ(message, "Begindatum na einddatum");
  EXPECT_EQ(r.GetBegindatum(), D(2024, 5, 1));
  // A successful call empties the message, so the text of an earlier refusal does not linger.
  r.SetBegindatum(D(2024, 4, 20), message);
  EXPECT_EQ(message, "");
  EXPECT_EQ(r.GetBegindatum(), D(2024, 4, 20));
  r.SetEinddatum(D(2024, 4, 19), message);
  EXPECT_EQ(message, "Einddatum voor begindatum");
  EXPECT_EQ(r.GetEinddatum(), D(2024, 5, 10));
  r.SetEinddatum(D(2024, 4, 20), message);  // one day is a range
  EXPECT_EQ(message, "");
  // DayCount is the difference between the two dates, not the number of days covered: one day
  // gives 0, and 1 to 31 January gives 30.
  EXPECT_EQ(r.DayCount(), 0);

  TDateRange copy;
  copy.AssignRange(r, message);
  EXPECT_EQ(message, "");
  EXPECT_EQ(copy.Caption(), "van 20-04-2024 t/m 20-04-2024");
  copy.SetCurrentYear();
  // From 1 January to 31 December is 364 days apart, or 365 in a leap year. Dividing by 4 is
  // enough for the years 1901 to 2099.
  EXPECT_EQ(copy.DayCount(), YearOfDate(Today()) % 4 == 0 ? 365 : 364);
}

TEST(DateRange, ContainsBothWholeEndDays) {
  TDateRange r(D(2024, 1, 1), D(2024, 1, 31));
  struct Case {
    TDateTime when;
    bool expected;
  } cases[] = {
      {D(2024, 1, 1), true},        {D(2024, 1, 31), true},          {D(2024, 1, 31) + 0.75, true},
      {D(2024, 1, 15) + 0.5, true}, {D(2023, 12, 31) + 0.99, false}, {D(2024, 2, 1), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(r.Contains(c.when), c.expected) << DateToDMYText(c.when);
  EXPECT_EQ(r.Caption(), "van 01-01-2024 t/m 31-01-2024");
  EXPECT_EQ(r.DayCount(), 30);
}

// Before day 0 the whole part is the day and the fraction counts forward:
// D(1899, 12, 1) - 0.5 is 1 December 1899 at noon, not a moment of 30 November.
TEST(DateRange, DaysBeforeDayZeroAreTheirWholePart) {
  // 1 December 1899 is day -29, so this is -29.5. Cutting off the fraction gives -29, the right
  // day; rounding down would give -30, which is 30 November.
  const TDateTime noon = D(1899, 12, 1) - 0.5;
  EXPECT_TRUE(TDateRange(D(1899, 12, 1), D(1899, 12, 1)).Contains(noon));
  EXPECT_FALSE(TDateRange(D(1899, 11, 30), D(1899, 11, 30)).Contains(noon));
  TIntList months;
  TDateRange(noon, D(1899, 12, 2)).MonthNumbers(months);
  EXPECT_EQ(Join(months), "12");
}

TEST(DateRange, WeekAndMonthNumbersAroundYearEnds) {
  struct Case {
    TDateRange range;
    std::string weeks;
    std::string text;
  } cases[] = {
      {TDateRange(D(2025, 12, 22), D(2026, 1, 11)), "52,1,2", "52,1-2"},
      {TDateRange(D(2024, 12, 9), D(2025, 1, 12)), "50,51,52,1,2", "50-52,1-2"},
      {TDateRange(D(2020, 12, 28), D(2021, 1, 3)), "53", "53"},  // one week across the year
      {TDateRange(D(2024, 3, 4), D(2024, 3, 6)), "10", "10"},
  };
  for (const Case& c : cases) {
    TIntList weeks;
    c.range.WeekNumbers(weeks);
    EXPECT_EQ(Join(weeks), c.weeks) << c.range.Caption();
    EXPECT_EQ(c.range.WeekNumbersText(), c.text) << c.range.Caption();
  }
  TIntList months;
  months.Add(1);  // present already: not added again
  // The range touches November, December and January. January is in the list already and keeps its
  // place in front, giving 1,11,12.
  TDateRange(D(2024, 11, 30), D(2025, 1, 2)).MonthNumbers(months);
  EXPECT_EQ(Join(months), "1,11,12");
}

TEST(DateRange, WeekCaptions) {
  // A week belongs to the year that holds its Thursday: 31 December 2024 falls in week 1 of 2025,
  // and 1 January 2021, a Friday, in week 53 of 2020.
  EXPECT_EQ(DateWeekCaption(D(2024, 12, 31)), "31-12-2024 (weeknr. 1)");
  EXPECT_EQ(DateRangeWeekCaption(TDateRange(D(2021, 1, 1), D(2021, 1, 4))),
            "van 01-01-2021 (weeknr. 53)  t/m 04-01-2021 (weeknr. 1)");
}

}  // namespace
