// Progress arithmetic without a window: positions in nested intervals, the
// interval checks and the split of a job into parts.
#include "classes/progressInfoU.h"

#include <gtest/gtest.h>

namespace {

// The position is start + (end - start) * percent / 100: 50 percent of 60..100 gives 60 + 20 = 80,
// and 150 percent of 70..100 gives 70 + 45 = 115.
TEST(ProgressInfo, PositionsMapIntoTheCurrentInterval) {
  struct Case {
    float start, end, percent, position;
  };
  const Case cases[] = {
      {0, 100, 50, 50},       {60, 100, 50, 80},      {20, 40, 100, 40},   {20, 40, 0, 20},
      {10, 10, 70, 10},       {0, 70, 33.3f, 23.31f}, {70, 100, 150, 115},  // not limited
      {12.5f, 13.5f, 50, 13},
  };
  for (const Case& c : cases) {
    TBaseProgressInfo p;
    p.SetInterval(c.start, c.end);
    p.SetPosition(c.percent);
    EXPECT_FLOAT_EQ(p.Position(), c.position) << c.start << ".." << c.end << " at " << c.percent;
  }
  // Without an interval set the scale is 0..100, so percentage and position are equal.
  TBaseProgressInfo fresh;
  fresh.SetPosition(50);
  EXPECT_FLOAT_EQ(fresh.Position(), 50);
}

TEST(ProgressInfo, AnIntervalMayBeEmptyButNotReversed) {
  TBaseProgressInfo p;
  p.SetInterval(10, 10);
  // The refused interval leaves the earlier 10..10 in place.
  EXPECT_THROW(p.SetInterval(10, 5), EProgressInterval);
  EXPECT_EQ(p.Interval(), (TJobInterval{10, 10}));
  // A reset gives the empty interval 0..0 and not the 0..100 of a new object, so a report of 40
  // percent stays at position 0.
  p.Reset();
  EXPECT_EQ(p.Interval(), (TJobInterval{0, 0}));
  EXPECT_TRUE(p.Report("Laden", 40));
  EXPECT_FLOAT_EQ(p.Position(), 0);
}

TEST(ProgressInfo, SplitsTheCurrentJobIntoConsecutiveParts) {
  TBaseProgressInfo whole;
  TprogressIntervals parts;
  splitCurrJobProgress(whole, {70, 30}, parts);
  EXPECT_EQ(parts, (TprogressIntervals{{0, 70}, {70, 100}}));

  TBaseProgressInfo inner;
  inner.SetInterval(20, 40);
  splitCurrJobProgress(inner, {100}, parts);
  EXPECT_EQ(parts, (TprogressIntervals{{20, 40}}));
  splitCurrJobProgress(inner, {50}, parts);  // one part is the whole interval
  EXPECT_EQ(parts, (TprogressIntervals{{20, 40}}));
  // The percentages apply to the width of the current interval: 25 percent of 20 is 5, which gives
  // 20..25, 25..30 and 30..40.
  splitCurrJobProgress(inner, {25, 25, 50}, parts);
  EXPECT_EQ(parts, (TprogressIntervals{{20, 25}, {25, 30}, {30, 40}}));

  try {
    splitCurrJobProgress(whole, {60, 30}, parts);
    FAIL();
  } catch (const EZylAssertion& e) {
    EXPECT_NE(std::string(e.what()).find("Het totale percentage is 90, maar moet 100 zijn"),
              std::string::npos);
  }
  EXPECT_THROW(splitCurrJobProgress(whole, {}, parts), EZylAssertion);
}

// A job of two parts walks one window steadily from 0 to 100.
TEST(ProgressInfo, NestedJobsMoveTheWholeScaleSteadily) {
  TBaseProgressInfo p;
  TprogressIntervals parts;
  splitCurrJobProgress(p, {70, 30}, parts);
  // Starts below 0 so that the first position passes. The comparison allows equality because the
  // second part begins at 70, where the first one ended.
  float last = -1;
  for (const TJobInterval& part : parts) {
    p.SetIntervalRec(part);
    for (int i = 0; i <= 100; i += 10) {
      p.SetPosition(static_cast<float>(i));
      EXPECT_GE(p.Position(), last);
      last = p.Position();
    }
  }
  EXPECT_FLOAT_EQ(last, 100);
}

}  // namespace
