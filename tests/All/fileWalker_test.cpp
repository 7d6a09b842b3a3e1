// The file walker on a real folder tree: breadth-first reporting, relative
// paths, the memory tree and its questions, masks, stop, links and big files.
#include "All/fileWalker.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>

#include "All/FileTreeCreater.h"
#include "common/tempFolder.h"

namespace {

// Walks a small real folder tree and compares what the walker reports with what it keeps. Walk
// sets the mask, the tree mode and both callbacks on the shared walker, runs it and returns the
// reports in order. With the memory tree on, folders and files can be questioned afterwards
// through Root(); without it only the folders remain. The mask rules are tested apart, without any
// files.
class FileWalkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The contents differ in length so that sizes can be told apart. top.TXT matches *.txt only if
    // case is ignored, and c.doc is there to be left out by that mask.
    tmp.WriteFile("data/a/x.txt", "1");
    tmp.WriteFile("data/a/deep/y.txt", "22");
    tmp.WriteFile("data/b/x.txt", "333");
    tmp.WriteFile("data/top.TXT");
    tmp.WriteFile("data/c.doc");
  }
  // Walks and records every report as "D <relative path>" or "F <relative path>".
  std::vector<std::string> Walk(const std::string& start, bool memTree,
                                const std::string& pattern = "*.txt") {
    std::vector<std::string> events;
    walker.setBuildMemTree(memTree);
    walker.setPattern(pattern);
    // The callbacks hold a reference to the local events and stay set on the walker after this
    // method returns, so a test that calls walker.Walk itself after using this helper must set its
    // own first.
    walker.onAddDir = [&](TObject* sender, TDirectory* d) {
      EXPECT_EQ(sender, &walker);
      events.push_back("D " + d->RelativePath());
    };
    walker.onAddFile = [&](TObject*, TFile* f) { events.push_back("F " + f->RelativePath()); };
    walker.Walk(start);
    return events;
  }
  TTempFolder tmp;
  TFileWalker walker;
};

TEST_F(FileWalkerTest, ReportsBreadthFirstWithRelativePaths) {
  // Each folder reports its subfolders before its files, and deeper folders wait their turn: the
  // root gives a, b and top.TXT, then a gives deep and x.txt, then b its x.txt, and deep comes
  // last. The mask applies to files, not to folders.
  EXPECT_EQ(Walk(tmp / "data", true),
            (std::vector<std::string>{"D /a", "D /b", "F top.TXT", "D /a/deep", "F /a/x.txt",
                                      "F /b/x.txt", "F /a/deep/y.txt"}));
  EXPECT_FALSE(walker.busy());
  EXPECT_EQ(walker.startdir(), tmp / "data");
  TDirectory* a = walker.Root()->GetSubDir(0);
  EXPECT_EQ(a->FullPath(), tmp / "data/a");
  EXPECT_EQ(a->GetFile(0)->FullPath(), tmp / "data/a/x.txt");
  EXPECT_EQ(a->GetFile(0)->Size(), 1);
  EXPECT_EQ(a->GetFile(0)->Walker(), &walker);

  // A start folder with a trailing separator gives paths without a leading one.
  EXPECT_EQ(Walk(tmp / "data/", true)[4], "F a/x.txt");
}

TEST_F(FileWalkerTest, MemoryTreeListsPathsDepthFirstAndAnswersQuestions) {
  Walk(tmp / "data", true, "*.*");
  TXStringList list;
  walker.ListPaths(list);
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i)
    lines.push_back(list[i]);
  // Within a folder this is the reverse of the walk: files come first, then each subfolder with
  // all its contents before the next one.
  EXPECT_EQ(lines, (std::vector<std::string>{"c.doc", "top.TXT", "/a", "/a/x.txt", "/a/deep",
                                             "/a/deep/y.txt", "/b", "/b/x.txt"}));
  EXPECT_TRUE(walker.HasFiles());

  TDirectory* root = walker.Root();
  struct Case {
    std::string path;
    bool subfolders;
    bool expected;
  } cases[] = {
      {"/other/TOP.txt", false, true}, {"D:\\other\\C.DOC", false, true},
      {"x.txt", false, false},         {"x.txt", true, true},
      {"y.txt", true, false},  // two levels down
  };
  // Only the last part of the path is compared, without regard to case, so folders that do not
  // exist here do no harm. The search goes one level down at most: a/x.txt is found, a/deep/y.txt
  // is not.
  for (const Case& c : cases)
    EXPECT_EQ(root->ContainsFile(c.path, c.subfolders), c.expected) << c.path;
}

TEST_F(FileWalkerTest, WithoutMemoryTreeFilesAreReportedAndDropped) {
  std::vector<std::string> fullPaths;
  // The path is copied inside the callback because the TFile is not kept after it. The tree mode
  // is not set here, so the test relies on it being off by default.
  walker.onAddFile = [&](TObject*, TFile* f) { fullPaths.push_back(f->FullPath()); };
  walker.setPattern("x.*");
  walker.Walk(tmp / "data");
  EXPECT_EQ(fullPaths, (std::vector<std::string>{tmp / "data/a/x.txt", tmp / "data/b/x.txt"}));
  EXPECT_EQ(walker.Root()->SubDirCount(), 2);  // folders stay
  EXPECT_EQ(walker.Root()->GetSubDir(0)->FileCount(), 0);
  TXStringList list;
  // Without kept files these questions have no honest answer, so they are refused rather than
  // answered with "none".
  EXPECT_THROW(walker.ListPaths(list), EZylAssertion);
  EXPECT_THROW(walker.HasFiles(), EZylAssertion);
}

TEST_F(FileWalkerTest, StopEndsAfterTheCurrentFolder) {
  int dirs = 0;
  walker.onAddDir = [&](TObject*, TDirectory*) {
    // Stops during the very first report; the root's remaining folder is still reported, but no
    // further folder is read.
    if (++dirs == 1) walker.Stop();
  };
  walker.setBuildMemTree(true);
  walker.Walk(tmp / "data");
  EXPECT_EQ(dirs, 2);  // a and b of the root; a is not entered
  EXPECT_EQ(walker.Root()->GetSubDir(0)->SubDirCount(), 0);
}

TEST_F(FileWalkerTest, LinkedFoldersAreNotFollowedAndSizesAreNotCut) {
  // The link points back to the top of the tree, so following it would lead through the same
  // folders again.
  ASSERT_EQ(::symlink((tmp / "data").c_str(), (tmp / "data/a/loop").c_str()), 0);
  std::string big = tmp / "data/big.txt";
  // Sets the length to 3 GiB without writing the contents. That is 3221225472 bytes, above the
  // signed 32-bit limit of 2147483647, so a size cut to 32 bits would show.
  ASSERT_EQ(::truncate(tmp.WriteFile("data/big.txt").c_str(), int64_t{3} << 30), 0);
  // tm counts years from 1900 and months from 0, so month 2 is March. With -1, mktime decides
  // about summer time itself.
  tm when{};
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 12;
  when.tm_isdst = -1;
  utimbuf times{std::mktime(&when), std::mktime(&when)};
  ASSERT_EQ(::utime(big.c_str(), &times), 0);

  std::vector<std::string> events = Walk(tmp / "data", true);
  EXPECT_EQ(std::count(events.begin(), events.end(), "D /a/loop"), 0);
  TFile* file = walker.Root()->GetFile(0);
  ASSERT_EQ(file->Name(), "big.txt");
  EXPECT_EQ(file->Size(), int64_t{3} << 30);
  EXPECT_EQ(FileDateText(*file), "05-03-2024");
  EXPECT_TRUE(file->Attributes() & faArchive);
  EXPECT_TRUE(walker.Root()->GetSubDir(0)->Attributes() & faDirectory);
}

// A *.* also matches a name without a dot, ? needs exactly one character, and [!a-c] excludes a
// range. A [ that is never closed stands for itself, and case is ignored beyond ASCII too.
TEST(FileMask, MatchesLikeTheWindowsMasks) {
  struct Case {
    const char* name;
    const char* mask;
    bool expected;
  } cases[] = {
      {"readme", "*.*", true},
      {"A.TXT", "*.txt", true},
      {"a.txt.bak", "*.txt", false},
      {"ab.rtf", "a?.RTF", true},
      {"a.rtf", "a?.rtf", false},
      {"b1.log", "[a-c]?.log", true},
      {"d1.log", "[!a-c]1.log", true},
      {"a1.log", "[!a-c]1.log", false},
      {"x[1", "x[1", true},
      {"ÉCRAN.txt", "é*", true},
      {"", "*", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.expected) << c.name << " " << c.mask;
}

}  // namespace
