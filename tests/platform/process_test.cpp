// Starting a program and opening a document on real child processes; the test
// child stands for the backup tool and for the desktop's opener.
#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "common/tempFolder.h"

namespace {

// Runs a real child program that writes each argument it receives as a line to the file named in
// ZYL_RECORD_FILE, so the tests compare what actually arrived. StartProgram answers once the start
// is decided, so its output has to be waited for. OpenWithDesktop instead turns the child's exit
// status into a shell code, as long as the child ends within the time given to SetOpener. The
// fixture sets up the environment for the child and resets the opener.
const std::string kChild = ZYL_TEST_CHILD;

// Waits until the file holds `lines` lines (the child may still be writing).
std::string WaitForLines(const std::string& path, int lines) {
  // When the time runs out the text read last is returned, so the caller's comparison fails and
  // shows how far the child came.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string text;
  while (std::chrono::steady_clock::now() < deadline) {
    text = ReadWholeFile(path);
    // Counting line ends rather than text means the last line is complete: three arguments need
    // three of them.
    if (std::count(text.begin(), text.end(), '\n') >= lines) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return text;
}

class ProcessTest : public ::testing::Test {
 protected:
  TTempFolder tmp;
  // Uses tmp, which must therefore stay declared above it.
  ScopedEnv record{"ZYL_RECORD_FILE", tmp / "record.txt"};
  ScopedEnv exitCode{"ZYL_RECORD_EXIT", std::nullopt};
  ScopedEnv sleepMs{"ZYL_RECORD_SLEEP_MS", std::nullopt};
  // The opener is set through a free function and outlives the fixture, so it is reset here for
  // the next test.
  void TearDown() override { platform::SetOpener({}); }
};

TEST_F(ProcessTest, StartsProgramWithArgumentsVerbatim) {
  // Shell syntax in an argument must reach the program untouched.
  int r = platform::StartProgram(kChild, {"-auto", "$(touch " + tmp / "pwned" + ")", "a b;c"});
  EXPECT_TRUE(platform::ShellSucceeded(r)) << r;
  EXPECT_EQ(WaitForLines(tmp / "record.txt", 3), "-auto\n$(touch " + tmp / "pwned" + ")\na b;c\n");
  // This file would exist if a shell had expanded the argument.
  EXPECT_FALSE(std::filesystem::exists(tmp / "pwned"));
}

TEST_F(ProcessTest, FailedStartsGiveShellCodes) {
  std::string plain = tmp.WriteFile("notExecutable", "#!/bin/sh\n");
  ::chmod(plain.c_str(), 0644);
  // A missing file and a missing folder give different codes, while a file without execute
  // permission and a folder both count as denied.
  struct Case {
    std::string program;
    int expected;
  } cases[] = {
      {tmp / "ZylBackup", platform::kShellFileNotFound},
      {tmp / "noSuchFolder/ZylBackup", platform::kShellPathNotFound},
      {plain, platform::kShellAccessDenied},
      {tmp.Path(), platform::kShellAccessDenied},
      {"", platform::kShellFileNotFound},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::StartProgram(c.program, {}), c.expected) << c.program;
}

TEST_F(ProcessTest, OpenerGetsTheTargetAndReportsThroughItsExitStatus) {
  platform::SetOpener({kChild, 5000});
  EXPECT_EQ(platform::OpenWithDesktop("http://example.org/a b"), platform::kShellOk);
  // The target arrives as one line, so its space did not split it into two arguments.
  EXPECT_EQ(ReadWholeFile(tmp / "record.txt"), "http://example.org/a b\n");

  struct Case {
    const char* exit;
    int expected;
  } cases[] = {{"2", platform::kShellFileNotFound},
               {"3", platform::kShellNoAssociation},
               {"4", platform::kShellNoAssociation},
               {"1", platform::kShellUnknownFailure}};
  for (const Case& c : cases) {
    ScopedEnv code("ZYL_RECORD_EXIT", c.exit);
    EXPECT_EQ(platform::OpenWithDesktop("/tmp/x.rtf"), c.expected) << c.exit;
  }
}

TEST_F(ProcessTest, OpenerStillRunningAfterTheVerdictTimeCountsAsSuccess) {
  // The opener would end with "no program" after a while; by then the answer is given.
  ScopedEnv slow("ZYL_RECORD_SLEEP_MS", "1000");
  ScopedEnv code("ZYL_RECORD_EXIT", "4");
  // The child sleeps 1000 ms and gets 50, so its exit status 4 comes too late to count.
  platform::SetOpener({kChild, 50});
  EXPECT_EQ(platform::OpenWithDesktop("/tmp/x.rtf"), platform::kShellOk);
}

TEST_F(ProcessTest, MissingOpenerAndOptionLikeTargetsFail) {
  platform::SetOpener({tmp / "no-opener", 1000});
  // An opener that cannot be started means nothing can open the document; the code for a missing
  // file is kept for the target.
  EXPECT_EQ(platform::OpenWithDesktop("/tmp/x.rtf"), platform::kShellNoAssociation);
  platform::SetOpener({kChild, 1000});
  // An opener would take a target with a leading dash as an option, so it is refused beforehand.
  EXPECT_EQ(platform::OpenWithDesktop("--help"), platform::kShellFileNotFound);
  EXPECT_EQ(platform::OpenWithDesktop(""), platform::kShellFileNotFound);
  // An empty record shows that the child was not run for either refused target.
  EXPECT_EQ(ReadWholeFile(tmp / "record.txt"), "");
}

}  // namespace
