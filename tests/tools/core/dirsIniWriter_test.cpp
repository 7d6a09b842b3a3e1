// The tools' directory-table writer on text fixtures: which line it finds,
// what it comments out or writes, and what it refuses.
#include "tools/core/dirsIniWriterU.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/tempFolder.h"

namespace {

// Tests the writer of the directory table by giving it a complete zylDirs.ini, changing one kind's
// folder and comparing the complete text afterwards, so a change to any other line or line ending
// shows up. Table writes the file, Set calls SetDirKindDir and hands back its error text, and
// TableText reads the result. An empty text from Set stands for success. Each test has its own
// installation folder inside a temporary folder, and the plain text helpers are tested at the end
// without one.
class DirsIniWriterTest : public ::testing::Test {
 protected:
  // Must stay the first member: the initialisers below take their paths from it, and members are
  // initialised in the order of declaration.
  TTempFolder tmp;
  // Both XDG base folders point into the temporary folder, so a lookup through them does not reach
  // the home folder of whoever runs the tests.
  ScopedEnv config{"XDG_CONFIG_HOME", tmp / "config"};
  ScopedEnv data{"XDG_DATA_HOME", tmp / "data"};
  std::string install = tmp / "Palentor";
  std::string elsewhere = tmp / "elders";

  void SetUp() override {
    std::filesystem::create_directories(install + "/bin");
    std::filesystem::create_directories(elsewhere);
  }
  void Table(const std::string& text) { tmp.WriteFile("Palentor/bin/zylDirs.ini", text); }
  std::string TableText() { return ReadWholeFile(install + "/bin/zylDirs.ini"); }
  std::string Set(int kind, const std::string& folder) {
    std::string error;
    tools::SetDirKindDir(install, kind, folder, error);
    return error;
  }
  std::string DefaultOf(int kind) {
    TDirArray dirs;
    DefaultDirs(install, dirs);
    // A folder that does not exist is refused, so the default has to be made before a test can set
    // it.
    std::filesystem::create_directories(dirs[static_cast<size_t>(kind)]);
    return dirs[static_cast<size_t>(kind)];
  }
};

TEST_F(DirsIniWriterTest, FindsTheKindsLineCommentedOrNot) {
  const tools::TLines lines = {"[dirs]", "zyl2=/a", "  ;; backup = /b", "Backup=/c", "help"};
  struct Case {
    int kind, index;
    bool commented;
  } cases[] = {{dkZyl2, 1, false}, {dkBackup, 2, true}, {dkHelp, -1, false}, {dkTemp, -1, false}};
  for (const Case& c : cases) {
    int index;
    bool commented;
    tools::FindDirKindLine(lines, c.kind, index, commented);
    EXPECT_EQ(index, c.index) << c.kind;
    EXPECT_EQ(commented, c.commented) << c.kind;
  }
}

TEST_F(DirsIniWriterTest, TheDefaultCommentsTheLineOutAnOwnFolderWritesIt) {
  Table("[dirs]\r\n; de backup\r\nbackup=/oud\r\nzyl2=/z\r\n");
  const std::string backupDefault = DefaultOf(dkBackup);
  // The trailing slash still makes it the default folder, so the line is commented out and keeps
  // its old value /oud.
  EXPECT_EQ(Set(dkBackup, backupDefault + "/"), "");
  EXPECT_EQ(TableText(), "[dirs]\r\n; de backup\r\n;backup=/oud\r\nzyl2=/z\r\n");
  EXPECT_EQ(Set(dkBackup, backupDefault), "");  // already commented out: unchanged
  EXPECT_EQ(TableText(), "[dirs]\r\n; de backup\r\n;backup=/oud\r\nzyl2=/z\r\n");
  // An own folder reuses the commented line in its place instead of adding a second one.
  EXPECT_EQ(Set(dkBackup, elsewhere), "");
  EXPECT_EQ(TableText(), "[dirs]\r\n; de backup\r\nbackup=" + elsewhere + "\r\nzyl2=/z\r\n");
}

TEST_F(DirsIniWriterTest, AnAbsentKindIsAddedBelowTheSectionAndNoOtherLineChanges) {
  Table("[dirs]\nBackup=/andere/sleutel\nzyl2=/z\n");
  EXPECT_EQ(Set(dkBackup, elsewhere), "");
  EXPECT_EQ(TableText(), "[dirs]\nbackup=" + elsewhere + "\nBackup=/andere/sleutel\nzyl2=/z\n");
  EXPECT_EQ(Set(dkHelp, DefaultOf(dkHelp)), "");  // absent and default: nothing to do
  // Without a section header, the section and the key are added at the end.
  Table("; geen sectie\n");
  EXPECT_EQ(Set(dkTemp, elsewhere), "");
  EXPECT_EQ(TableText(), "; geen sectie\n[dirs]\ntemp=" + elsewhere + "\n");
}

TEST_F(DirsIniWriterTest, RefusalsLeaveTheTableAsItWas) {
  Table("[dirs]\nbackup=/oud\n");
  EXPECT_EQ(Set(dkBackup, "relatief/map"), "relatief/map moet een absolute directory zijn");
  // This name is both relative and missing; the message shows that the absolute check comes first.
  EXPECT_EQ(Set(dkBackup, "nergens"), "nergens moet een absolute directory zijn");
  EXPECT_EQ(Set(dkBackup, tmp / "nergens"), tmp / "nergens" + " bestaat niet");
  EXPECT_EQ(TableText(), "[dirs]\nbackup=/oud\n");
  std::filesystem::remove(install + "/bin/zylDirs.ini");
  // The folder is valid here, so what stops the change is the missing table, which is not created.
  EXPECT_EQ(Set(dkBackup, elsewhere), "Kan bestand " + install + "/bin/zylDirs.ini niet vinden");
  EXPECT_FALSE(std::filesystem::exists(install + "/bin/zylDirs.ini"));
}

TEST(ToolText, FoldersAndNumbers) {
  EXPECT_TRUE(tools::SameDir("/a/b", "/a/b/"));
  EXPECT_TRUE(tools::SameDir("/a\\b", "/a/b/"));
  EXPECT_FALSE(tools::SameDir("/A/b", "/a/b"));  // Linux tells case apart
  EXPECT_TRUE(tools::StartsWith("[dirs]", "[dirs] x"));
  EXPECT_FALSE(tools::StartsWith("[dirs]", "[dir"));
  std::string rest;
  // Here the text comes first and the prefix second, the reverse of StartsWith.
  EXPECT_TRUE(tools::CutPrefix("backup_12", "backup_", rest));
  EXPECT_EQ(rest, "12");
  EXPECT_EQ(tools::IncIntText("99"), "100");
  EXPECT_EQ(tools::DecIntText("0"), "-1");
}

}  // namespace
