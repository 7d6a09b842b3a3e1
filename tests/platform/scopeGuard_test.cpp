// Scope guards: when their action runs, and which exception the caller sees.
#include "platform/scopeGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using platform::OnExit;
using platform::OnFailure;

TEST(ScopeGuardTest, OnExitRunsOnEveryWayOutAndOnFailureOnlyOnAnException) {
  std::string log;
  {
    auto a = OnExit([&] { log += "exit;"; });
    auto b = OnFailure([&] { log += "undo;"; });
  }
  EXPECT_EQ(log, "exit;");
  log.clear();
  EXPECT_THROW(
      {
        auto a = OnExit([&] { log += "exit;"; });
        auto b = OnFailure([&] { log += "undo;"; });
        throw std::runtime_error("kapot");
      },
      std::runtime_error);
  EXPECT_EQ(log, "undo;exit;");  // in reverse order of making, as destructors
}

TEST(ScopeGuardTest, ADismissedGuardDoesNothing) {
  bool ran = false;
  EXPECT_THROW(
      {
        auto g = OnFailure([&] { ran = true; });
        g.Dismiss();
        throw std::runtime_error("kapot");
      },
      std::runtime_error);
  EXPECT_FALSE(ran);
}

TEST(ScopeGuardTest, AnUndoThatFailsLeavesTheFirstFailureToTheCaller) {
  try {
    auto g = OnFailure([] { throw std::logic_error("undo failed"); });
    throw std::runtime_error("the work failed");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "the work failed");
  }
}

TEST(ScopeGuardTest, AGuardMadeWhileUnwindingStillKnowsItsOwnScope) {
  // A guard inside a destructor that runs during unwinding: its own scope
  // ends normally, so OnFailure stays quiet.
  bool undone = false;
  struct Cleaner {
    bool* undone;
    ~Cleaner() {
      auto g = OnFailure([this] { *undone = true; });
    }
  };
  EXPECT_THROW(
      {
        Cleaner c{&undone};
        throw std::runtime_error("kapot");
      },
      std::runtime_error);
  EXPECT_FALSE(undone);
}

}  // namespace
