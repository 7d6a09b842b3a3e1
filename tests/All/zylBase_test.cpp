// The error roots: an internal fault stands beside the ordinary errors, so a
// catch that decides about a value never takes it for one.
#include <gtest/gtest.h>

#include "All/zylBase.h"

namespace {

TEST(ErrorRoots, AnInternalFaultPassesACatchOfOrdinaryErrorsAndStopsAtTheRoot) {
  std::string caughtBy;
  try {
    try {
      ZYL_ASSERT(1 + 1 == 3, "interne fout");
    } catch (const Exception&) {
      caughtBy = "Exception";
    }
  } catch (const EZylError& e) {
    caughtBy = dynamic_cast<const EZylAssertion*>(&e) != nullptr ? "root" : "?";
    EXPECT_NE(std::string(e.what()).find("interne fout"), std::string::npos);
  }
  EXPECT_EQ(caughtBy, "root");
}

}  // namespace
