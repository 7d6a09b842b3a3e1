// Update-check moments: stored codes both ways, captions and the fallback for
// an unknown code.
#include "All/checkUpdateTime.h"

#include <gtest/gtest.h>

#include <tuple>

#include "All/zylBase.h"

namespace {

TEST(CheckUpdateTime, CodesAndCaptions) {
  const std::tuple<TUpdateTime, int, const char*> cases[] = {
      {utHandmatig, 1000, "Handmatig"},  {utBijElkGebruik, 1001, "Bij elk gebruik"},
      {utElkeDag, 1002, "Elke dag"},     {utElkeWeek, 1003, "Elke week"},
      {utElkeMaand, 1004, "Elke maand"},
  };
  for (auto [moment, code, caption] : cases) {
    EXPECT_EQ(code, updateTime2Integer(moment));
    EXPECT_EQ(moment, Integer2UpdateTime(code));
    EXPECT_EQ(caption, UpdateTimeText(moment));
    EXPECT_TRUE(IsUpdateTimeCode(code));
  }
}

TEST(CheckUpdateTime, UnknownCodeMeansWeekly) {
  // An unknown code falls back to weekly without an exception, so the result alone cannot tell it
  // from a stored 1003; IsUpdateTimeCode can.
  for (int code : {1007, 1005, 999, 0}) {
    EXPECT_EQ(utElkeWeek, Integer2UpdateTime(code));
    EXPECT_FALSE(IsUpdateTimeCode(code));
  }
  try {
    // The other direction has no fallback: a moment outside the list is an assertion error, as no
    // code exists to store for it.
    updateTime2Integer(static_cast<TUpdateTime>(5));
    ADD_FAILURE();
  } catch (const EZylAssertion& e) {
    EXPECT_EQ(0u, e.Message().find("Fout in updateTime2Integer"));
  }
}

}  // namespace
