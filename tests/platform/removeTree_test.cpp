// Link-safe removal: folder trees and single entries are removed without ever
// following a symbolic link, whatever the layout around them.
#include "platform/removeTree.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <vector>

#include "common/tempFolder.h"

namespace fs = std::filesystem;

namespace {

// Every case starts from a documents folder beside files that must survive:
//   docs/
//   buiten/bewaar.txt, buiten/sub/diep.txt, buiten.txt
struct TLayout {
  TTempFolder tmp;
  TLayout() {
    tmp.MakeDir("docs");
    tmp.WriteFile("buiten/bewaar.txt", "x");
    tmp.WriteFile("buiten/sub/diep.txt", "x");
    tmp.WriteFile("buiten.txt", "x");
  }
  std::string operator/(const std::string& rel) const { return tmp / rel; }
  // Both ends are placed under the temporary folder, so a link's target does not depend on where
  // the link lies. The target need not exist, which is how the dangling link is made.
  void Link(const std::string& target, const std::string& rel) const {
    fs::create_symlink(tmp / target, tmp / rel);
  }
  // Looks at the entry itself, not at what a link points to. With a plain exists() a dangling link
  // would count as gone even if it had not been removed.
  bool Exists(const std::string& rel) const { return fs::exists(fs::symlink_status(tmp / rel)); }
};

// Files outside docs that are checked after each case. A removal that walked through a link to
// buiten would take the first two with it.
const std::vector<std::string> kBuiten = {"buiten/bewaar.txt", "buiten/sub/diep.txt", "buiten.txt"};

TEST(RemoveTree, RemovesLinksAsLinksAndNeverWalksThroughOne) {
  struct Case {
    const char* what;
    std::function<void(TLayout&)> make;
    const char* path;  // relative to the layout
    // Counts each entry removed, the named folder included; a link counts as one, whatever lies
    // behind it.
    std::uintmax_t removed;
    // The errno value expected in the error code, 0 for none. A path that is already gone is no
    // error: it gives 0 removed and 0 here.
    int err;
    std::vector<std::string> gone, kept;
  };
  // The cases with a trailing separator matter because the system itself follows a link named as
  // "docs/P1/". Here the link must go and its target stay. A last part of "." or ".." is refused
  // before anything is removed.
  const std::vector<Case> cases = {
      {"a folder with files and folders",
       [](TLayout& l) {
         // WriteFile also makes the folders on the way, so the count is five: P1, offerte.rtf,
         // fotos, a.jpg and leeg.
         l.tmp.WriteFile("docs/P1/offerte.rtf", "x");
         l.tmp.WriteFile("docs/P1/fotos/a.jpg", "x");
         l.tmp.MakeDir("docs/P1/leeg");
       },
       "docs/P1",
       5,
       0,
       {"docs/P1"},
       {"docs"}},
      {"the same with a trailing separator",
       [](TLayout& l) { l.tmp.WriteFile("docs/P1/offerte.rtf", "x"); },
       "docs/P1/",
       2,
       0,
       {"docs/P1"},
       {"docs"}},
      {"a single file",
       [](TLayout& l) { l.tmp.WriteFile("docs/brief.rtf", "x"); },
       "docs/brief.rtf",
       1,
       0,
       {"docs/brief.rtf"},
       {"docs"}},
      {"the folder is a link to a folder outside",
       [](TLayout& l) { l.Link("buiten", "docs/P1"); },
       "docs/P1",
       1,
       0,
       {"docs/P1"},
       {"buiten"}},
      {"the folder is a link, named with a trailing separator",
       [](TLayout& l) { l.Link("buiten", "docs/P1"); },
       "docs/P1/",
       1,
       0,
       {"docs/P1"},
       {"buiten"}},
      {"links inside the folder to a folder and a file outside",
       [](TLayout& l) {
         // Five again: P1, offerte.rtf, sub and the two links. Walking into map would add the
         // entries of buiten to the count.
         l.tmp.WriteFile("docs/P1/offerte.rtf", "x");
         l.tmp.MakeDir("docs/P1/sub");
         l.Link("buiten", "docs/P1/sub/map");
         l.Link("buiten.txt", "docs/P1/bestand");
       },
       "docs/P1",
       5,
       0,
       {"docs/P1"},
       {"buiten"}},
      {"a dangling link",
       [](TLayout& l) { l.Link("nergens", "docs/P1"); },
       "docs/P1",
       1,
       0,
       {"docs/P1"},
       {"docs"}},
      {"nothing there", [](TLayout&) {}, "docs/P1", 0, 0, {}, {"docs"}},
      {"nothing there, nor its folder", [](TLayout&) {}, "nergens/P1", 0, 0, {}, {"docs"}},
      {"a file on the way", [](TLayout&) {}, "buiten.txt/P1", 0, ENOTDIR, {}, {"buiten.txt"}},
      {"a dot as the last part",
       [](TLayout& l) { l.tmp.WriteFile("docs/P1/a", "x"); },
       "docs/P1/.",
       0,
       EINVAL,
       {},
       {"docs/P1/a"}},
      {"two dots as the last part",
       [](TLayout& l) { l.tmp.WriteFile("docs/P1/a", "x"); },
       "docs/P1/..",
       0,
       EINVAL,
       {},
       {"docs/P1/a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so nothing removed by one case is missing in the next.
    TLayout layout;
    c.make(layout);
    std::error_code error;
    EXPECT_EQ(platform::RemoveTree(layout / c.path, error), c.removed);
    EXPECT_EQ(error.value(), c.err) << error.message();
    for (const std::string& rel : c.gone)
      EXPECT_FALSE(layout.Exists(rel)) << rel;
    for (const std::string& rel : c.kept)
      EXPECT_TRUE(layout.Exists(rel)) << rel;
    for (const std::string& rel : kBuiten)
      EXPECT_TRUE(layout.Exists(rel)) << rel;
  }
}

TEST(RemoveTree, ThePathsWithoutALastPartAreRefused) {
  // Passed as they are, because joined to a layout they would name something inside the temporary
  // folder. With no last part there is no entry to remove, so both functions must answer EINVAL.
  for (const char* path : {"", "/", "///"}) {
    std::error_code error;
    EXPECT_EQ(platform::RemoveTree(path, error), 0u) << path;
    EXPECT_EQ(error.value(), EINVAL) << path;
    EXPECT_FALSE(platform::RemoveFile(path, error)) << path;
    EXPECT_EQ(error.value(), EINVAL) << path;
  }
}

TEST(RemoveTree, ARelativePathIsTakenFromTheCurrentFolder) {
  TLayout layout;
  layout.tmp.WriteFile("docs/P1/a", "x");
  // The current folder belongs to the whole process. It is put back before the checks and before
  // the layout goes, or later tests would start in a removed folder.
  const fs::path old = fs::current_path();
  fs::current_path(layout / "docs");
  std::error_code error;
  const std::uintmax_t removed = platform::RemoveTree("P1", error);
  fs::current_path(old);
  // The folder P1 and the file in it.
  EXPECT_EQ(removed, 2u);
  EXPECT_FALSE(error);
  EXPECT_FALSE(layout.Exists("docs/P1"));
}

TEST(RemoveFile, RemovesAFileOrALinkButNoFolder) {
  struct Case {
    const char* what;
    std::function<void(TLayout&)> make;
    const char* path;
    int err;  // 0: removed
  };
  // Unlike RemoveTree, a missing entry is an error here, ENOENT, and a real folder is refused with
  // EISDIR. A link to a folder is still a link and goes, even when named with a trailing
  // separator.
  const std::vector<Case> cases = {
      {"a file", [](TLayout& l) { l.tmp.WriteFile("docs/brief.rtf", "x"); }, "docs/brief.rtf", 0},
      {"a link to a file outside", [](TLayout& l) { l.Link("buiten.txt", "docs/brief.rtf"); },
       "docs/brief.rtf", 0},
      {"a link to a folder outside, with a trailing separator",
       [](TLayout& l) { l.Link("buiten", "docs/map"); }, "docs/map/", 0},
      {"a folder", [](TLayout& l) { l.tmp.MakeDir("docs/map"); }, "docs/map", EISDIR},
      {"nothing there", [](TLayout&) {}, "docs/brief.rtf", ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TLayout layout;
    c.make(layout);
    std::error_code error;
    // The return value must agree with the error code: true exactly when the code is 0.
    EXPECT_EQ(platform::RemoveFile(layout / c.path, error), c.err == 0);
    EXPECT_EQ(error.value(), c.err) << error.message();
    // Removed when it should be; a refused folder stays.
    EXPECT_EQ(layout.Exists(c.path), c.err == EISDIR);
    for (const std::string& kept : kBuiten)
      EXPECT_TRUE(layout.Exists(kept)) << kept;
  }
}

}  // namespace
