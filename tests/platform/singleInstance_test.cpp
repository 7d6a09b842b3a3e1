// The single-instance block across real processes: a holder blocks, a killed
// holder does not, and the probe never takes the block.
#include "platform/singleInstance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "common/tempFolder.h"
#include "platform/process.h"

namespace {

// Checks a named block that one process at a time can hold, with a lock file in the folder
// XDG_RUNTIME_DIR points to. A child process takes the block and writes its pid to a marker file;
// the tests then probe, try to take the block themselves and kill the child. SingleInstanceHeld
// only asks, while a SingleInstanceBlock object tries to take the block and tells through Held()
// whether it did.
const std::string kChild = ZYL_TEST_CHILD;
const std::string kName = "ZYLBACKUP367";

class SingleInstanceTest : public ::testing::Test {
 protected:
  TTempFolder tmp;
  std::string runtime = tmp.MakeDir("run");
  // A member only so that chmod runs between making the folder and setting the variable; members
  // are initialised in the order they are declared.
  int chmodResult = ::chmod(runtime.c_str(), 0700);
  ScopedEnv rt{"XDG_RUNTIME_DIR", runtime};

  // Starts the test child as holder and answers its pid once it holds.
  pid_t StartHolder() {
    std::string marker = tmp / "holder.pid";
    // A marker left by an earlier holder would end the wait too soon and give the wrong pid.
    std::filesystem::remove(marker);
    EXPECT_TRUE(platform::ShellSucceeded(platform::StartProgram(kChild, {"hold", kName, marker})));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(marker) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Without a number in the marker stol throws, so the test fails here and no signal goes to a
    // wrong pid.
    return static_cast<pid_t>(std::stol(ReadWholeFile(marker)));
  }
};

TEST_F(SingleInstanceTest, HolderInAnotherProcessBlocksUntilKilled) {
  EXPECT_FALSE(platform::SingleInstanceHeld(kName));
  pid_t holder = StartHolder();
  EXPECT_TRUE(platform::SingleInstanceHeld(kName));
  EXPECT_TRUE(platform::SingleInstanceHeld(kName));  // probing twice takes nothing
  {
    platform::SingleInstanceBlock second(kName);
    EXPECT_FALSE(second.Held());
  }
  // SIGKILL leaves the holder no chance to clean up, so the block must end with the process
  // itself.
  ASSERT_EQ(::kill(holder, SIGKILL), 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // kill returns before the process is gone, hence the wait.
  while (platform::SingleInstanceHeld(kName) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(platform::SingleInstanceHeld(kName));
  platform::SingleInstanceBlock next(kName);
  EXPECT_TRUE(next.Held());
}

TEST_F(SingleInstanceTest, HolderInThisProcessIsSeenAndReleased) {
  platform::SingleInstanceBlock block(kName);
  ASSERT_TRUE(block.Held());
  EXPECT_TRUE(platform::SingleInstanceHeld(kName));
  EXPECT_FALSE(platform::SingleInstanceHeld("OTHERBLOCK"));
  // A second block must fail inside the same process too. Classic fcntl record locks do not
  // conflict there and would let it through.
  platform::SingleInstanceBlock again(kName);
  EXPECT_FALSE(again.Held());
  block.Release();
  EXPECT_FALSE(platform::SingleInstanceHeld(kName));
}

TEST_F(SingleInstanceTest, NamesThatCouldLeaveTheFolderAreRefused) {
  // The name becomes part of a file name, so separators, dots alone, spaces and an empty name give
  // no path and no block.
  for (const char* bad : {"", "..", "../x", "a/b", "x y"}) {
    EXPECT_EQ(platform::SingleInstanceLockPath(bad), "") << bad;
    platform::SingleInstanceBlock block(bad);
    EXPECT_FALSE(block.Held()) << bad;
  }
  EXPECT_EQ(platform::SingleInstanceLockPath(kName), runtime + "/ZYLBACKUP367.lock");
}

}  // namespace
