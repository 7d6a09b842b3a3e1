// Zip archives of files from several folders under entry names of their own,
// never overwriting an archive, and unpacking one part of an archive.
#include <gtest/gtest.h>

#include <filesystem>

#include "All/zipArchiveU.h"
#include "common/rawZip.h"
#include "common/tempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(ZipFiles, FilesFromAnywhereUnderTheirEntryNamesVerifiedAndNeverOverwriting) {
  TTempFolder tmp;
  const std::string a = tmp.WriteFile("db/ARTIKEL.DAT", std::string(5000, 'x'));
  const std::string b = tmp.WriteFile("docs/p1/foto.jpg", "jpeg");
  zipArchive::WriteOptions options;
  options.level = 1;
  options.storeOnlyMasks = {"*.jpg"};
  const std::string archive = tmp.MakeDir("backup") + "/ZylBackup_13-12-2026_01.zip";
  std::vector<std::size_t> seen;
  std::string error;
  ASSERT_TRUE(zipArchive::WriteFilesVerified(
      {{a, "zyl2/ARTIKEL.DAT"}, {b, "projectDocs/p1/foto.jpg"}}, archive, options, error,
      [&](std::size_t i) { return seen.push_back(i), true; }))
      << error;
  EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1}));
  std::vector<zipArchive::EntryInfo> entries;
  ASSERT_TRUE(zipArchive::List(archive, entries, error));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "zyl2/ARTIKEL.DAT");
  EXPECT_EQ(entries[0].size, 5000u);
  EXPECT_FALSE(entries[0].stored);
  EXPECT_TRUE(entries[1].stored);

  // The name is taken: the archive stays as it was and nothing is left behind.
  const std::string before = ReadWholeFile(archive);
  EXPECT_FALSE(zipArchive::WriteFilesVerified({{a, "x"}}, archive, options, error));
  EXPECT_EQ(error, "Kan " + archive + " niet schrijven");
  EXPECT_EQ(ReadWholeFile(archive), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "backup"), fs::directory_iterator()), 1);
}

TEST(ZipFiles, AnUnreadableLinkedOrCancelledFileFailsTheWholeArchive) {
  TTempFolder tmp;
  const std::string ok = tmp.WriteFile("a.txt", "a");
  fs::create_symlink(ok, tmp / "link.txt");
  const std::string archive = tmp / "out.zip";
  zipArchive::WriteOptions options;
  std::string error;
  for (const std::string& bad : {tmp / "missing.txt", tmp / "link.txt", tmp.Path()}) {
    EXPECT_FALSE(
        zipArchive::WriteFilesVerified({{ok, "a.txt"}, {bad, "b.txt"}}, archive, options, error));
    EXPECT_EQ(error, "Kan " + bad + " niet lezen");
    EXPECT_FALSE(fs::exists(archive));
  }
  EXPECT_FALSE(zipArchive::WriteFilesVerified({{ok, "../a.txt"}}, archive, options, error));
  EXPECT_FALSE(zipArchive::WriteFilesVerified({{ok, "a"}, {ok, "a"}}, archive, options, error));
  EXPECT_FALSE(zipArchive::WriteFilesVerified({{ok, "a.txt"}}, archive, options, error,
                                              [](std::size_t) { return false; }));
  EXPECT_EQ(error, "Afgebroken");
  EXPECT_FALSE(fs::exists(archive));
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Path()), fs::directory_iterator()), 2);
}

TEST(ZipFiles, OnePartUnpackedWithItsKeyStrippedAndOnlyWhatIsAccepted) {
  TTempFolder tmp;
  const std::string archive = tmp / "b.zip";
  WriteRawZip(archive, {{"zyl2/ARTIKEL.DAT", "db"},
                        {"progDir\\palentor.dat", "settings"},
                        {"progDir\\Palentor", "program"},
                        {"projectDocs/p1/offerte.rtf", "rtf"},
                        {"projectDocs/lijst.rtf", "lijst"}});
  std::string error;
  const std::string docs = tmp.MakeDir("docs");
  ASSERT_TRUE(zipArchive::UnzipPartSafe(archive, "projectDocs", false, {}, docs, error)) << error;
  EXPECT_TRUE(fs::exists(docs + "/lijst.rtf"));
  EXPECT_FALSE(fs::exists(docs + "/p1"));
  ASSERT_TRUE(zipArchive::UnzipPartSafe(archive, "projectDocs", true, {}, docs, error));
  EXPECT_EQ(ReadWholeFile(docs + "/p1/offerte.rtf"), "rtf");
  const std::string bin = tmp.MakeDir("bin");
  ASSERT_TRUE(zipArchive::UnzipPartSafe(
      archive, "progDir", false, [](const std::string& name) { return name == "palentor.dat"; },
      bin, error));
  EXPECT_EQ(ReadWholeFile(bin + "/palentor.dat"), "settings");
  EXPECT_FALSE(fs::exists(bin + "/Palentor"));

  // One hostile entry anywhere refuses the archive before anything is written.
  const std::string hostile = tmp / "h.zip";
  WriteRawZip(hostile, {{"zyl2/a.dat", "a"}, {"projectDocs/../../etc/x", "x"}});
  const std::string target = tmp.MakeDir("target");
  EXPECT_FALSE(zipArchive::UnzipPartSafe(hostile, "zyl2", false, {}, target, error));
  EXPECT_FALSE(fs::exists(target + "/a.dat"));
}

}  // namespace
