// Booking days over a range with the weekends left out, the week numbers of a
// range around New Year, the multi-staff dialog's remembered range, and the
// profit percentage on a purchase total to the cent.
#include "classes/verbruikRegelsU.h"

#include <gtest/gtest.h>

#include "fakes/FakeSession.h"

namespace {
TDateTime BoekDag(int y, int m, int d) {
  return EncodeDate(y, m, d);
}
}  // namespace

TEST(BoekDagen, WeekendsLeftOutAsTicked) {
  // Monday 7 to Sunday 13 December 2026.
  const TDateTime ma = BoekDag(2026, 12, 7), zo = BoekDag(2026, 12, 13);
  struct Geval {
    TDateTime van, tot;
    bool zaterdag, zondag;
    std::vector<int> dagen;
  };
  const int d7 = static_cast<int>(ma);
  const Geval gevallen[] = {
      {ma, zo, true, true, {d7, d7 + 1, d7 + 2, d7 + 3, d7 + 4}},
      {ma, zo, false, false, {d7, d7 + 1, d7 + 2, d7 + 3, d7 + 4, d7 + 5, d7 + 6}},
      {ma, zo, true, false, {d7, d7 + 1, d7 + 2, d7 + 3, d7 + 4, d7 + 6}},
      {ma, zo, false, true, {d7, d7 + 1, d7 + 2, d7 + 3, d7 + 4, d7 + 5}},
      {zo - 1, zo - 1, true, false, {}},  // only a Saturday
      {zo, ma, false, false, {}},         // the end before the start
      // Times of day do not count: whole days.
      {ma + 0.75, ma + 1.25, false, false, {d7, d7 + 1}},
  };
  for (const Geval& g : gevallen)
    EXPECT_EQ(BoekDagen(g.van, g.tot, g.zaterdag, g.zondag), g.dagen) << g.van << " " << g.tot;
}

TEST(BoekDagen, WeekNumbersAroundNewYear) {
  // 23 December 2024 (week 52) to 6 January 2025 (week 2): 30 December is
  // already week 1.
  EXPECT_EQ(WeekNummersTekst(BoekDag(2024, 12, 23), BoekDag(2025, 1, 6)), "52,1,2");
  EXPECT_EQ(WeekNummersTekst(BoekDag(2026, 12, 14), BoekDag(2026, 12, 14)), "51");
  EXPECT_EQ(WeekNummersTekst(BoekDag(2026, 12, 14), BoekDag(2026, 12, 1)), "");
}

TEST(BoekDagen, RememberedRangeBroughtBack) {
  const TDateTime vandaag = BoekDag(2026, 12, 14);
  const TDateTime begin = BoekDag(2026, 11, 2);
  struct Geval {
    double start, end;
    bool past;
    TDateTime van, tot;
  };
  const Geval gevallen[] = {
      {begin, begin + 4, true, begin, begin + 4},
      {0, 0, true, vandaag, vandaag},                // nothing remembered: today
      {begin, begin - 3, true, begin, begin},        // end before start
      {begin, 0.05, true, begin, begin},             // no end
      {begin, begin + 30, true, begin, begin + 30},  // 31 days fit
      {begin, begin + 31, false, vandaag, vandaag},  // 32 do not
  };
  for (const Geval& g : gevallen) {
    TDateTime van = -1, tot = -1;
    EXPECT_EQ(HerstelBoekPeriode(g.start, g.end, vandaag, van, tot), g.past) << g.start;
    EXPECT_EQ(van, g.van) << g.start;
    EXPECT_EQ(tot, g.tot) << g.start;
  }
}

TEST(WinstPercentage, OnPurchaseInFixedPointToTheCent) {
  struct Geval {
    double percentage, inkoop, verkoop;
  };
  const Geval gevallen[] = {
      {20, 100, 120},     {10, 1.15, 1.27},  // 1.265 exactly: up, where single precision gave 1.26
      {50, 0.01, 0.02},                      // 0.015: half away from zero
      {20, 0.01, 0.01},                      // 0.012
      {50, -0.01, -0.02},                    // negative purchase: away from zero
      {0, 12.34, 12.34},  {-100, 55, 0},    {12.5, 1000000, 1125000},
  };
  for (const Geval& g : gevallen)
    EXPECT_EQ(AddPercentageMoney(Eur(g.percentage), Eur(g.inkoop)), Eur(g.verkoop))
        << g.percentage << "% on " << g.inkoop;
}
