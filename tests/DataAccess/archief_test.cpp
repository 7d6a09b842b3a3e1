// Project document archives on real folders: zip and unzip of a tree, hostile
// and damaged archives, links, the scan rules and the limit per run.
#include "DataAccess/archiefU.h"
#include "DataAccess/kluisData.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "All/log.h"
#include "All/zipArchiveU.h"
#include "classes/progressInfoU.h"
#include "common/rawZip.h"
#include "common/tempFolder.h"

namespace {

namespace fs = std::filesystem;

// Lists files and folders at every depth as paths relative to folder. The + 1 drops the separator,
// so folder must come without a trailing slash. The iterator gives no fixed order, hence the sort,
// which is by byte: P2.zip comes before geheim.txt. Links to directories are listed but not
// entered, which is the iterator's default.
std::vector<std::string> TreeOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    names.push_back(e.path().string().substr(folder.size() + 1));
  std::sort(names.begin(), names.end());
  return names;
}

class ArchiefTest : public ::testing::Test {
 protected:
  TTempFolder tmp;
  // Members are initialised in the order of declaration, so tmp has to stay above root, which
  // calls it.
  std::string root = tmp.MakeDir("docs");
  TStrLiLogger logger;
  std::string error;
};

TEST_F(ArchiefTest, ZipsATreeAndUnzipsItAgain) {
  std::string folder = tmp.MakeDir("docs/P1234");
  tmp.WriteFile("docs/P1234/brief.rtf", std::string(3000, 'r'));
  tmp.WriteFile("docs/P1234/fotos/gevel.jpg", "jpeg");
  tmp.WriteFile("docs/P1234/fotos/sub/notitie.txt", "n");

  // The trailing slash is part of the test: the project code must still be P1234 and not an empty
  // last part.
  TArchiefHandler handler(folder + "/");
  EXPECT_EQ(handler.GetProjectCode(), "P1234");
  ASSERT_TRUE(handler.Zip(logger, error)) << error;
  // Zipping replaces the contents: the files and subfolders are gone and only the archive, named
  // after the folder, remains.
  EXPECT_EQ(TreeOf(folder), std::vector<std::string>{"P1234.zip"});
  EXPECT_EQ(TreeOf(root), (std::vector<std::string>{"P1234", "P1234/P1234.zip"}));
  EXPECT_EQ(logger.Lines()[0], "Zippen. Projectcode: 'P1234'");
  std::vector<zipArchive::EntryInfo> entries;
  ASSERT_TRUE(zipArchive::List(handler.ZipFileName(), entries, error));
  // Three files and two folders, fotos and fotos/sub, each have an entry. That puts the photo at
  // index 2, after brief.rtf and fotos.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].name, "brief.rtf");
  EXPECT_FALSE(entries[0].stored);
  EXPECT_EQ(entries[2].name, "fotos/gevel.jpg");
  // The jpg is stored as it is, while the rtf above is compressed.
  EXPECT_TRUE(entries[2].stored);
  EXPECT_TRUE(HasArchiefFiles(folder));
  TXStringList listed;
  ListArchiefZip(folder, listed);
  EXPECT_EQ(listed.Count(), 5);
  // The data layer answers the model's questions with the same helpers.
  TKluisData data;
  EXPECT_TRUE(data.ArchiefZipExists(folder));
  TXStringList viaData;
  data.ListArchiefZip(folder, viaData);
  EXPECT_EQ(viaData.Count(), 5);

  ASSERT_TRUE(handler.Unzip(logger, error)) << error;
  // Unzipping is the full reverse: the tree is back, subfolders included, and the archive itself
  // is gone.
  EXPECT_EQ(TreeOf(folder), (std::vector<std::string>{"brief.rtf", "fotos", "fotos/gevel.jpg",
                                                      "fotos/sub", "fotos/sub/notitie.txt"}));
  EXPECT_EQ(ReadWholeFile(folder + "/brief.rtf"), std::string(3000, 'r'));
  EXPECT_FALSE(ArchiefZipExists(folder));
}

TEST_F(ArchiefTest, HostileAndDamagedArchivesChangeNothingAndStay) {
  std::string folder = tmp.MakeDir("docs/P1");
  std::string outside = tmp.MakeDir("buiten");
  // The link lies inside the project folder but leads out of it, so an entry link/slip.txt has a
  // harmless looking path and would still be written in buiten.
  fs::create_directory_symlink(outside, folder + "/link");
  std::string zip = folder + "/P1.zip";
  for (const char* name : {"../../slip.txt", "link/slip.txt", "/tmp/slip.txt"}) {
    SCOPED_TRACE(name);
    // The good entry comes first on purpose: goed.txt must be absent after the failure, so a bad
    // name further on may not leave a half unpacked folder behind.
    WriteRawZip(zip, {{"goed.txt", "x"}, {name, "kwaad"}});
    EXPECT_FALSE(TArchiefHandler(folder).Unzip(logger, error));
    EXPECT_TRUE(fs::exists(zip));
    EXPECT_FALSE(fs::exists(folder + "/goed.txt"));
    EXPECT_TRUE(fs::is_empty(outside));
  }
  // From docs/P1 the path ../../slip.txt climbs two levels and would land directly in the
  // temporary folder.
  EXPECT_FALSE(fs::exists(tmp / "slip.txt"));

  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before Unzip reads it.
  std::ofstream(zip, std::ios::binary) << "PK kapot";
  EXPECT_FALSE(TArchiefHandler(folder).Unzip(logger, error));
  EXPECT_TRUE(fs::exists(zip));
  // The logger has also collected the lines of the three runs above, so the last line is the one
  // to compare. It carries the same text that the caller gets in error.
  EXPECT_EQ(logger.Lines()[logger.Lines().Count() - 1], "Fout in unzipArchief: " + error);
}

TEST_F(ArchiefTest, LinksInTheFolderAreNeitherZippedNorFollowed) {
  std::string folder = tmp.MakeDir("docs/P2");
  std::string secret = tmp.WriteFile("buiten/geheim.txt", "geheim");
  tmp.WriteFile("docs/P2/a.txt", "a");
  fs::create_symlink(secret, folder + "/geheim.txt");
  fs::create_directory_symlink(tmp / "buiten", folder + "/map");
  ASSERT_TRUE(TArchiefHandler(folder).Zip(logger, error)) << error;
  // Only a.txt moved into the archive. Both links stay in the folder, as deleting them would lose
  // something that the archive does not hold.
  EXPECT_EQ(TreeOf(folder), (std::vector<std::string>{"P2.zip", "geheim.txt", "map"}));
  EXPECT_EQ(ReadWholeFile(secret), "geheim");
  TXStringList listed;
  ListArchiefZip(folder, listed);
  EXPECT_EQ(listed.ToVector(), std::vector<std::string>{"a.txt"});
}

TEST_F(ArchiefTest, MissingFolderIsAnException) {
  try {
    TArchiefHandler handler(tmp / "docs/P9");
    // Reached only when the constructor does not throw; without it a missing exception would pass
    // unnoticed.
    FAIL();
  } catch (const EZylException& e) {
    // The / binds tighter than the +, so the full path is built before the quotes and the text are
    // joined to it.
    EXPECT_EQ(std::string(e.what()), "'" + tmp / "docs/P9" + "' bestaat niet in archiefhandler");
  }
}

TEST_F(ArchiefTest, ScanTakesOnlyProjectFoldersWithoutTheirArchive) {
  for (const char* name : {"P100", "p200", "P3a", "P4", "P500", "P600", "P700", "Px12"})
    tmp.WriteFile(std::string("docs/") + name + "/f.txt", "f");
  tmp.WriteFile("docs/P500/P500.zip", "er al");
  tmp.WriteFile("docs/P600/P600.ZIP", "andere hoofdletters");
  tmp.WriteFile("docs/P800", "een bestand");
  TBaseProgressInfo progress;
  TPrjsInArchiefHandler handler(root, &progress, [](const std::string& n) { return n != "P700"; });
  std::vector<std::string> found;
  for (int i = 0; i < handler.InfoCount(); ++i)
    found.push_back(handler.GetInfo(i)->naam);
  // P100 and P600 are left. p200, P3a and Px12 do not fit the name pattern, nor does P4 with its
  // single digit, though P11 in the next test does. P500 already has its archive, P700 is refused
  // by the callback and P800 is a file. P600.ZIP does not count as an archive because of its
  // capitals.
  EXPECT_EQ(found, (std::vector<std::string>{"P100", "P600"}));
  EXPECT_EQ(handler.GetInfo(0)->pad, root + "/P100");
}

TEST_F(ArchiefTest, AtMostTwoFoldersPerCloseDown) {
  for (const char* name : {"P11", "P12", "P13", "P14", "P15"})
    tmp.WriteFile(std::string("docs/") + name + "/f.txt", "f");
  TBaseProgressInfo progress;
  auto all = [](const std::string&) { return true; };
  // The result is a percentage of the folders found: two of the five are done, which gives 40.
  EXPECT_EQ(CompressArchivedProjectFolders(root, progress, all), 40);
  EXPECT_TRUE(ArchiefZipExists(root + "/P11"));
  EXPECT_TRUE(ArchiefZipExists(root + "/P12"));
  EXPECT_FALSE(ArchiefZipExists(root + "/P13"));
  // A new scan leaves out P11 and P12, which now have their archive, so an interrupted job goes on
  // where it stopped without keeping any record.
  TPrjsInArchiefHandler next(root, &progress, all);
  EXPECT_EQ(next.InfoCount(), 3);
  // With 0 there is no limit of two: the three remaining folders are all done, which gives 100.
  EXPECT_EQ(next.Compress(logger, 0), 100);
  EXPECT_TRUE(ArchiefZipExists(root + "/P15"));
}

}  // namespace
