// System name from os-release, program version, network-path check.
#include "platform/osInfo.h"

#include <gtest/gtest.h>

#include "common/tempFolder.h"

namespace {

// Checks the system facts the program reports, using files and folders made in a temporary folder
// and the running kernel as the measure. In the os-release cases PRETTY_NAME wins over NAME, and
// without it NAME and VERSION are joined with a space. The other tests ask only for what holds on
// differing machines: a version of four parts, local paths, and sizes that agree with each other.
TEST(OsInfo, SystemNameFromOsRelease) {
  TTempFolder tmp;
  struct Case {
    std::string content;
    std::string expected;
  } cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"NAME=Fedora\nVERSION='40 (Workstation)'\n", "Fedora 40 (Workstation)"},
      {"PRETTY_NAME=\"Say \\\"hi\\\"\"\r\n", "Say \"hi\""},
      {"PRETTY_NAME=\"Bad\x01"
       "Chars\"\n",
       "BadChars"},
  };
  for (const Case& c : cases) {
    std::string path = tmp.WriteFile("os-release", c.content);
    // The third and fourth case also lose their carriage return and control character, and an
    // escaped quote comes out as a plain one.
    EXPECT_EQ(platform::SystemNameFrom(path), c.expected) << c.content;
  }
  // Without the file: the kernel's name and release.
  EXPECT_EQ(platform::SystemNameFrom(tmp / "missing"),
            platform::KernelName() + " " + platform::KernelRelease());
}

TEST(OsInfo, ProgramVersionHasFourParts) {
  std::string v = platform::ProgramVersion();
  EXPECT_EQ(std::count(v.begin(), v.end(), '.'), 3) << v;
  EXPECT_NE(v, "0.0.0.0");
}

TEST(OsInfo, LocalFoldersAreNoNetworkPaths) {
  TTempFolder tmp;
  EXPECT_FALSE(platform::IsNetworkPath(tmp.Path()));
  EXPECT_FALSE(platform::IsNetworkPath(tmp / "missing"));
  EXPECT_FALSE(platform::ComputerName().empty());
}

TEST(OsInfo, FileSystemFactsOfARealFolder) {
  TTempFolder tmp;
  platform::FileSystemFacts fs = platform::FileSystemOf(tmp.Path());
  EXPECT_TRUE(fs.known);
  EXPECT_FALSE(fs.type.empty());
  EXPECT_GT(fs.totalBytes, 0u);
  EXPECT_LE(fs.freeBytes, fs.totalBytes);
  // A path that does not exist is reported through known, so callers must look at it before using
  // the other facts.
  EXPECT_FALSE(platform::FileSystemOf(tmp / "missing").known);
  EXPECT_EQ(platform::FileSystemOf("/proc").type, "0x9FA0");  // not in the table: its number
}

}  // namespace
