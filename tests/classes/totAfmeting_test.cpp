// The value records the calculation sums: per formula (scaled to a total
// quantity, added into another list) and per result class.
#include "classes/totAfmeting.h"

#include <gtest/gtest.h>

#include "classes/formuleU.h"
#include "fakes/FakeSession.h"

namespace {

// Puts value records through scaling, merging by formula, and totalling and copying by result
// class, comparing exact integers. The fixture links two formulas to different result classes and
// keeps them alive for the whole test, because the records are built on their addresses. The
// session is declared before the formulas, so it exists before them and is destroyed after them.
struct Totals : ::testing::Test {
  FakeSession fake;
  TFormule area, perimeter;
  Totals() {
    area.SetResultClass(TOppervlakteAfmeting::StaticClass());
    perimeter.SetResultClass(TOmtrekAfmeting::StaticClass());
  }
};

TEST_F(Totals, ScaleTurnsAPartIntoItsTotalQuantity) {
  struct Case {
    double a, b;
    int64_t value, scaled;
  } cases[] = {
      {1, 3, 10000, 10000},    // a = 1: unchanged
      {4, 4, 10000, 10000},    // a = b
      {4, 0, 10000, 10000},    // b = 0
      {6, 2, 12345, 37035},    // × 3
      {3, 2, 10001, 15002},    // 15001.5, halves to even
      {3, 2, 10003, 15004},    // 15004.5 -> 15004
      {-2, -4, 10000, -5000},  // both negative: the negated ratio
      {-2, 4, 10000, -5000},
  };
  for (const Case& c : cases) {
    // Scale changes the stored values in place, so a fresh list per case keeps the cases apart.
    TFormuleAfmetingListO list;
    list.Add(new TFormuleAfmeting(&area, c.value));
    list.Scale(c.a, c.b);
    EXPECT_EQ(list.GetItem(0)->GetWaarde(), c.scaled) << c.a << "/" << c.b;
  }
}

TEST_F(Totals, AddIntoMatchesByFormula) {
  TFormuleAfmetingListO target, source;
  target.Add(new TFormuleAfmeting(&area, 10000));
  target.Add(new TFormuleAfmeting(&perimeter, 20000));
  source.Add(new TFormuleAfmeting(&perimeter, 5000));
  // The perimeter records meet: 20000 + 5000 = 25000. Area has no counterpart in the source and
  // keeps its value.
  AddInto(target, source);
  EXPECT_EQ(target.FindByFormule(&perimeter)->GetWaarde(), 25000);
  EXPECT_EQ(target.FindByFormule(&area)->GetWaarde(), 10000);
  EXPECT_EQ(target.FindByFormule(&perimeter)->GetResultAfmetingClass(),
            TOmtrekAfmeting::StaticClass());

  TFormule other;
  // The target holds no record for this formula, which makes the merge throw instead of adding
  // one. The values in target are not read again after that.
  source.Add(new TFormuleAfmeting(&other, 1));
  EXPECT_THROW(AddInto(target, source), EZylAssertion);
  EXPECT_THROW(target.FindByFormule(nullptr), EZylAssertion);
  EXPECT_THROW(TFormuleAfmeting().GetResultAfmetingClass(), EZylAssertion);

  TformuleAfmetingListListO lists;
  lists.Add(new TFormuleAfmetingListO);
  lists.Get(0)->Add(new TFormuleAfmeting(&area, 7));
  EXPECT_EQ(lists.Get(0)->GetItem(0)->GetWaarde(), 7);
}

TEST_F(Totals, TotalsPerResultClass) {
  const TClass opp = TOppervlakteAfmeting::StaticClass();
  const TClass omtrek = TOmtrekAfmeting::StaticClass();
  TTotAfmetinglistO list;
  EXPECT_TRUE(list.AllSameClass());
  list.Add(new TTotAfmeting(opp, 12500));
  EXPECT_TRUE(list.AllSameClass());
  list.Add(new TTotAfmeting(opp, 7500));
  EXPECT_TRUE(list.AllSameClass());
  list.Add(new TTotAfmeting(omtrek, 30000));
  EXPECT_FALSE(list.AllSameClass());
  EXPECT_EQ(list.SumOfClass(opp), 20000);
  // A class without records sums to 0, while looking up its record gives null.
  EXPECT_EQ(list.SumOfClass(TAantalAfmeting::StaticClass()), 0);
  EXPECT_EQ(list.FindByClass(omtrek)->GetWaarde(), 30000);
  EXPECT_EQ(list.FindByClass(TAantalAfmeting::StaticClass()), nullptr);

  TTotAfmetinglistO copy;
  copy.Add(new TTotAfmeting(omtrek, 1));
  // The record already in copy is dropped: the count becomes 3, not 4.
  copy.AssignFrom(list);
  ASSERT_EQ(copy.Count(), 3);
  EXPECT_NE(copy.Get(0), list.Get(0));  // copies, not the same objects
  EXPECT_EQ(copy.Get(0)->GetWaarde(), 12500);
  EXPECT_EQ(copy.Get(2)->GetResultClass(), omtrek);
}

}  // namespace
