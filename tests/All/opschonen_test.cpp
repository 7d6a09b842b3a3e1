// Clean-up kinds: codes and the due rule at start and close.
#include "All/opschonen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "All/zylBase.h"

namespace {

TEST(Opschonen, Codes) {
  for (int code = 0; code <= 5; ++code)
    EXPECT_EQ(code, OpschoonkindToCode(CodeToOpschoonkind(code)));
  for (int code : {-1, 6, 1000}) {
    try {
      CodeToOpschoonkind(code);
      ADD_FAILURE() << code;
    } catch (const Exception& e) {
      EXPECT_EQ("onbekend opschoonkind", e.Message());
    }
  }
}

TEST(Opschonen, DueRule) {
  const TDateTime now = EncodeDate(2024, 3, 15) + EncodeTime(10, 0, 0, 0);
  const bool start = true, close = false;
  struct Case {
    TOpschoonKind kind;
    bool atStart;
    TDateTime lastRun;
    bool due;
  };
  const Case cases[] = {
      // The 400-day rule and a last run that is not in the past come first.
      {okNooit, start, EmptyDate, true},
      {okNooit, start, now - 400, true},
      {okNooit, start, now - 399.9, false},
      {okNooit, close, now + 1, true},
      {okNooit, close, now, true},
      {okBijStarten, start, now - 0.1, true},
      {okBijStarten, close, now - 0.1, false},
      {okBijAfsluiten, close, now - 0.1, true},
      {okBijAfsluiten, start, now - 0.1, false},
      {okNaZevenDagen, start, now - 6, false},
      {okNaZevenDagen, start, now - 7, true},
      {okNaZevenDagen, close, now - 30, false},
      {okAndereDag, start, now - 0.4, false},  // earlier the same morning
      {okAndereDag, start, now - 0.5, true},   // late yesterday evening
      {okAndereDag, close, now - 3, false},
      {okAndereMaand, start, EncodeDate(2024, 3, 1), false},
      {okAndereMaand, start, EncodeDate(2024, 2, 29) + 0.99, true},
      {okAndereMaand, start, EncodeDate(2023, 3, 20), true},  // same month, other year
      {okAndereMaand, close, EncodeDate(2024, 1, 1), false},
      {okNooit, start, std::nan(""), false},  // undecodable: not due
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.due, IsOpschoonDue(c.kind, c.atStart, !c.atStart, c.lastRun, now))
        << "kind " << c.kind << " lastRun " << c.lastRun;
  EXPECT_FALSE(IsOpschoonDue(okBijStarten, start, false, now - 1, std::nan("")));
}

}  // namespace
