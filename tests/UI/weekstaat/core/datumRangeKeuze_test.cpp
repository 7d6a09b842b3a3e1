// The period chooser's remembered state (shapes, weeks below 1, dates
// outside 2001-2499), the end-before-start refusal and the subtotal kinds a
// period allows.
#include <gtest/gtest.h>

#include "All/dateRangeU.h"
#include "UI/weekstaat/core/datumRangeKeuzeU.h"
#include "classes/memento/memento.h"

namespace {

// Runs the period chooser's plain functions on hand-filled mementos and fixed dates, without
// opening a form. Loading gets the current moment, week and year as arguments, so the expected
// defaults do not shift with the day the tests run. Loading can also change the memento it reads,
// which is why one test loads twice, and another checks saving and loading as a pair. The
// remaining tests cover the order of two dates and the subtotal kinds, a bit set in which bit n
// stands for kind n.
const TDateTime kNu = EncodeDate(2026, 3, 11) + 0.5;
constexpr int kHuidigeWeek = 11;
constexpr int kHuidigJaar = 2026;

// The lists are put into a new memento, the other fields are what loading must return. Week 9,
// year 2026 and both dates at kNu are the defaults; that week lies two below the current week 11.
struct TMementoGeval {
  const char* naam;
  std::vector<std::vector<bool>> bools;
  std::vector<std::vector<int32_t>> ints;
  std::vector<std::vector<float>> floats;
  bool weekModus;
  int week;
  int jaar;
  TDateTime start;
  TDateTime eind;
};

TEST(DatumRangeKeuze, TheRememberedStateIsTakenOnlyInItsShapeAndRange) {
  const float d1 = static_cast<float>(EncodeDate(2025, 12, 22));
  const float d2 = static_cast<float>(EncodeDate(2026, 1, 4));
  const float oud = static_cast<float>(EncodeDate(1999, 6, 1));
  const float ver = static_cast<float>(EncodeDate(2600, 1, 1));
  // Flags {true, false} mean week mode and {false, true} dates; the int list holds week and year,
  // and the dates sit in the second float list, behind the form's bounds. A lone {d1, d2} is
  // therefore not taken as dates. Week 0 falls back to 9 while its year 2024 stays, but a missing
  // year drops week 5 as well, and three flags void even the well-formed {5, 2025}.
  const TMementoGeval gevallen[] = {
      {"leeg", {}, {}, {}, true, 9, 2026, kNu, kNu},
      {"week", {{true, false}}, {{5, 2025}}, {}, true, 5, 2025, kNu, kNu},
      {"week 0", {{true, false}}, {{0, 2024}}, {}, true, 9, 2024, kNu, kNu},
      {"week zonder jaar", {{true, false}}, {{5}}, {}, true, 9, 2026, kNu, kNu},
      {"data", {{false, true}}, {}, {{1, 2, 3, 4}, {d1, d2}}, false, 9, 2026, d1, d2},
      {"data buiten 2001-2499",
       {{false, true}},
       {},
       {{1, 2, 3, 4}, {oud, ver}},
       false,
       9,
       2026,
       kNu,
       kNu},
      {"data zonder grenzen", {{false, true}}, {}, {{d1, d2}}, false, 9, 2026, kNu, kNu},
      {"drie modi", {{true, false, true}}, {{5, 2025}}, {}, true, 9, 2026, kNu, kNu},
  };
  for (const TMementoGeval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TConcrmemento m(1115, -1);
    for (const auto& l : g.bools)
      m.AddBoolArray(l);
    for (const auto& l : g.ints)
      m.AddIntArray(l);
    for (const auto& l : g.floats)
      m.AddFloatArray(l);
    const TDatumRangeKeuze k = LaadDatumRangeKeuze(m, kNu, kHuidigeWeek, kHuidigJaar);
    EXPECT_EQ(k.weekModus, g.weekModus);
    EXPECT_EQ(k.week, g.week);
    EXPECT_EQ(k.jaar, g.jaar);
    // The dates pass through floats, which near day 46000 step by 1/256 day (about 0.004), so 0.01
    // leaves room for rounding.
    EXPECT_NEAR(k.start, g.start, 0.01);
    EXPECT_NEAR(k.eind, g.eind, 0.01);
    // Read again, the memento now has the shape it is read in.
    const TDatumRangeKeuze opnieuw = LaadDatumRangeKeuze(m, kNu, kHuidigeWeek, kHuidigJaar);
    EXPECT_EQ(opnieuw.weekModus, k.weekModus);
    // Holds for the empty and the three-flag case too, so the first load must itself have put the
    // flags right.
    ASSERT_EQ(m.BoolListCount(), 1);
    EXPECT_EQ(m.BoolList(0)->Count(), 2);
  }
}

TEST(DatumRangeKeuze, WhatIsSavedIsWhatOpensNextTime) {
  for (bool week : {true, false}) {
    SCOPED_TRACE(week);
    TConcrmemento m(1115, -1);
    // The form's bounds come first.
    m.AddFloatArray({10, 20, 300, 200});
    TDatumRangeKeuze k;
    k.weekModus = week;
    k.week = 53;
    k.jaar = 2020;
    k.start = EncodeDate(2025, 12, 29);
    k.eind = EncodeDate(2026, 1, 4);
    BewaarDatumRangeKeuze(m, k);
    const TDatumRangeKeuze terug = LaadDatumRangeKeuze(m, kNu, kHuidigeWeek, kHuidigJaar);
    EXPECT_EQ(terug.weekModus, week);
    // Only the half that belongs to the saved mode comes back: in date mode week 53 of 2020 gives
    // way to the defaults, in week mode the dates do.
    EXPECT_EQ(terug.week, week ? 53 : 9);
    EXPECT_EQ(terug.jaar, week ? 2020 : 2026);
    EXPECT_NEAR(terug.start, week ? kNu : k.start, 0.01);
    EXPECT_NEAR(terug.eind, week ? kNu : k.eind, 0.01);
    EXPECT_EQ(m.FloatList(0)->Get(2), 300.0f);
  }
}

TEST(DatumRangeKeuze, AnEndMoreThanATenthOfADayBeforeTheStartIsRefused) {
  const TDateTime start = EncodeDate(2026, 3, 11);
  // The samples lie on either side of the limit: 0.09 day is about 2 hours 10 minutes, 0.2 day is
  // 4 hours 48 minutes.
  EXPECT_EQ(ControleerDatumRange(start, start - 0.09), "");
  EXPECT_EQ(ControleerDatumRange(start, start), "");
  EXPECT_EQ(ControleerDatumRange(start, start - 0.2),
            "De einddatum moet later zijn dan de startdatum");
}

TEST(DatumRangeKeuze, SubtotalKindsFollowThePeriodsDaysWeeksAndMonths) {
  struct TGeval {
    TDateTime van, tot;
    // Sum of the allowed kinds: 1 for none, 2 for week, 4 for month, so 5 is none and month
    // without week.
    uint8_t soorten;
  };
  // A second month is not the only ground for the month kind: February 1 to 28 gets it by length,
  // March 2 to 10 does not. The New Year row fails if weeks are told apart by calendar year, since
  // both its ends fall in week 1 of 2026.
  const TGeval gevallen[] = {
      // Monday to Wednesday of one week in one month: none only.
      {EncodeDate(2026, 3, 9), EncodeDate(2026, 3, 11), 1},
      // Eight days inside one month: none and week.
      {EncodeDate(2026, 3, 2), EncodeDate(2026, 3, 10), 3},
      // Sunday to Monday: two weeks in two days.
      {EncodeDate(2026, 3, 8), EncodeDate(2026, 3, 9), 3},
      // Twenty-seven days: all three.
      {EncodeDate(2026, 2, 1), EncodeDate(2026, 2, 28), 7},
      // Across a month's end within a week (Tuesday to Thursday).
      {EncodeDate(2026, 3, 31), EncodeDate(2026, 4, 2), 5},
      // Across New Year: week 1 of 2026 only, two months.
      {EncodeDate(2025, 12, 30), EncodeDate(2026, 1, 2), 5},
  };
  for (const TGeval& g : gevallen) {
    SCOPED_TRACE(DateToDMYText(g.van));
    EXPECT_EQ(ToegestaneSubtotaalSoorten(TDateRange(g.van, g.tot)), g.soorten);
  }
  // The argument is the bit position in the set above, not the bit's value.
  EXPECT_EQ(SubtotaalSoortTekst(0), "geen subtotalen");
  EXPECT_EQ(SubtotaalSoortTekst(1), "subtotaal per week");
  EXPECT_EQ(SubtotaalSoortTekst(2), "subtotaal per maand");
}

}  // namespace
