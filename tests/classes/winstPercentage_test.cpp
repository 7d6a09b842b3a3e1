// The profit percentage on general costs: the sales total it gives on a
// purchase total, exactly to the cent.
#include "classes/verbruikRegelsU.h"

#include <gtest/gtest.h>

namespace {

TMoney WinstBedrag(double euros) {
  return static_cast<TMoney>(euros * MoneyScale + (euros < 0 ? -0.5 : 0.5));
}

TEST(WinstPercentage, SalesTotalIsExactToTheCent) {
  struct Geval {
    double percentage, inkoop, verkoop;
  };
  const Geval gevallen[] = {
      {20, 100, 120},             // the everyday case
      {0, 12.34, 12.34},          // no profit
      {12.5, 0.04, 0.05},         // 0.045: a half cent goes up
      {12.5, -0.04, -0.05},       // and away from zero below it
      {15, 0.1, 0.12},            // 0.115 is no exact binary fraction
      {33.33, 1234.56, 1646.04},  // 1646.0388...
      {-100, 50, 0},              // a loss of everything
      {250, 0.01, 0.04},          // 0.035
      {20, 0, 0},
  };
  for (const Geval& g : gevallen)
    EXPECT_EQ(AddPercentageMoney(WinstBedrag(g.percentage), WinstBedrag(g.inkoop)),
              WinstBedrag(g.verkoop))
        << g.percentage << " % on " << g.inkoop;
  // A purchase total with more than cents is rounded too.
  EXPECT_EQ(AddPercentageMoney(WinstBedrag(10), 123456), 135800);  // 13.58016
  // Large totals do not overflow.
  EXPECT_EQ(AddPercentageMoney(WinstBedrag(20), WinstBedrag(90'000'000'000)),
            WinstBedrag(108'000'000'000));
}

}  // namespace
