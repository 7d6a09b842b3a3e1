// Zip archives of files from several folders under entry names of their own,
// never overwriting an archive, and unpacking one part of an archive.
#include <gtest/gtest.h>

#include <filesystem>

#include "All/zipArchiveU.h"
#include "common/rawZip.h"
#include "common/tempFolder.h"

namespace {

namespace fs = std::filesystem;

// Writes zip archives to temporary folders, then reads them back by listing, checking or unpacking
// to see that names, contents and refusals are right. Writing takes pairs of a source path and an
// entry name, so the layout inside the archive is independent of the folders on disk. Failures are
// returned as false with a message in error, and the tests also look at the disk afterwards, since
// a refused call must leave no half-made file. Archives with unusual entry names come from a raw
// writer instead of the normal one.
TEST(ZipFiles, FilesFromAnywhereUnderTheirEntryNamesVerifiedAndNeverOverwriting) {
  TTempFolder tmp;
  const std::string a = tmp.WriteFile("db/ARTIKEL.DAT", std::string(5000, 'x'));
  const std::string b = tmp.WriteFile("docs/p1/foto.jpg", "jpeg");
  zipArchive::WriteOptions options;
  options.level = 1;
  // Files matching a mask are stored without compression, which the stored flags of the two
  // entries confirm below.
  options.storeOnlyMasks = {"*.jpg"};
  const std::string archive = tmp.MakeDir("backup") + "/ZylBackup_13-12-2026_01.zip";
  std::vector<std::size_t> seen;
  std::string error;
  // The callback receives the index of the file and decides by its result whether to go on. The
  // comma expression records the index and then yields true.
  ASSERT_TRUE(zipArchive::WriteFilesVerified(
      {{a, "zyl2/ARTIKEL.DAT"}, {b, "projectDocs/p1/foto.jpg"}}, archive, options, error,
      [&](std::size_t i) { return seen.push_back(i), true; }))
      << error;
  EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1}));
  std::vector<zipArchive::EntryInfo> entries;
  ASSERT_TRUE(zipArchive::List(archive, entries, error));
  // An ASSERT, because the lines below index into the list and would read past its end if entries
  // were missing.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "zyl2/ARTIKEL.DAT");
  // This is the size of the content before compression.
  EXPECT_EQ(entries[0].size, 5000u);
  EXPECT_FALSE(entries[0].stored);
  EXPECT_TRUE(entries[1].stored);

  // The name is taken: the archive stays as it was and nothing is left behind.
  const std::string before = ReadWholeFile(archive);
  EXPECT_FALSE(zipArchive::WriteFilesVerified({{a, "x"}}, archive, options, error));
  EXPECT_EQ(error, "Kan " + archive + " niet schrijven");
  EXPECT_EQ(ReadWholeFile(archive), before);
  // One item in the folder means that no temporary file of the refused attempt remains next to the
  // archive.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "backup"), fs::directory_iterator()), 1);
}

TEST(ZipFiles, AnUnreadableLinkedOrCancelledFileFailsTheWholeArchive) {
  TTempFolder tmp;
  const std::string ok = tmp.WriteFile("a.txt", "a");
  // The link points to a file that can be read perfectly well, so its refusal below is due to its
  // being a link.
  fs::create_symlink(ok, tmp / "link.txt");
  const std::string archive = tmp / "out.zip";
  zipArchive::WriteOptions options;
  std::string error;
  // The three bad sources are a missing file, a symbolic link and a folder. A good file precedes
  // each of them, so the failure comes when part of the work may already be done, and still no
  // archive may appear.
  for (const std::string& bad : {tmp / "missing.txt", tmp / "link.txt", tmp.Path()}) {
    EXPECT_FALSE(
        zipArchive::WriteFilesVerified({{ok, "a.txt"}, {bad, "b.txt"}}, archive, options, error));
    EXPECT_EQ(error, "Kan " + bad + " niet lezen");
    EXPECT_FALSE(fs::exists(archive));
  }
  // An entry name may not climb out of the archive's root with "..".
  EXPECT_FALSE(zipArchive::WriteFilesVerified({{ok, "../a.txt"}}, archive, options, error));
  // Two files under one entry name are refused, as one would hide the other when unpacking.
  EXPECT_FALSE(zipArchive::WriteFilesVerified({{ok, "a"}, {ok, "a"}}, archive, options, error));
  // A callback that returns false cancels the work, which has a message of its own.
  EXPECT_FALSE(zipArchive::WriteFilesVerified({{ok, "a.txt"}}, archive, options, error,
                                              [](std::size_t) { return false; }));
  EXPECT_EQ(error, "Afgebroken");
  EXPECT_FALSE(fs::exists(archive));
  // The two items are a.txt and link.txt, which the test made itself; none of the six failed
  // attempts added anything.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Path()), fs::directory_iterator()), 2);
}

// An archive another zip program encrypted with "geheim": h.txt holding
// "hello hello hello", deflated.
const unsigned char kForeignEncrypted[] = {
    0x50, 0x4b, 0x03, 0x04, 0x14, 0x00, 0x09, 0x00, 0x08, 0x00, 0xe2, 0x08, 0x8e, 0x5d, 0x80, 0x88,
    0xf9, 0xe5, 0x16, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00, 0x05, 0x00, 0x1c, 0x00, 0x68, 0x2e,
    0x74, 0x78, 0x74, 0x55, 0x54, 0x09, 0x00, 0x03, 0x38, 0x41, 0x1f, 0x6b, 0x38, 0x41, 0x1f, 0x6b,
    0x75, 0x78, 0x0b, 0x00, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0xd3,
    0x81, 0x84, 0xf3, 0x1d, 0x04, 0xec, 0xba, 0xd5, 0xde, 0x4f, 0x3d, 0x9c, 0x35, 0xf0, 0xde, 0xd2,
    0x18, 0xfb, 0x74, 0x93, 0xf1, 0x50, 0x4b, 0x07, 0x08, 0x80, 0x88, 0xf9, 0xe5, 0x16, 0x00, 0x00,
    0x00, 0x11, 0x00, 0x00, 0x00, 0x50, 0x4b, 0x01, 0x02, 0x1e, 0x03, 0x14, 0x00, 0x09, 0x00, 0x08,
    0x00, 0xe2, 0x08, 0x8e, 0x5d, 0x80, 0x88, 0xf9, 0xe5, 0x16, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00,
    0x00, 0x05, 0x00, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xa4, 0x81, 0x00,
    0x00, 0x00, 0x00, 0x68, 0x2e, 0x74, 0x78, 0x74, 0x55, 0x54, 0x05, 0x00, 0x03, 0x38, 0x41, 0x1f,
    0x6b, 0x75, 0x78, 0x0b, 0x00, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00,
    0x50, 0x4b, 0x05, 0x06, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x4b, 0x00, 0x00, 0x00,
    0x65, 0x00, 0x00, 0x00, 0x00, 0x00};

TEST(ZipFiles, APasswordEncryptsEveryFileAsOtherZipProgramsDo) {
  TTempFolder tmp;
  // The length is passed explicitly because the data contains zero bytes, at which a plain C
  // string would end.
  const std::string foreign = tmp.WriteFile(
      "foreign.zip",
      std::string(reinterpret_cast<const char*>(kForeignEncrypted), sizeof kForeignEncrypted));
  std::string error;
  // The same archive passes with the right password and fails with another, so the check depends
  // on decrypting the content and not just on the directory at the end.
  EXPECT_TRUE(zipArchive::CheckArchive(foreign, "geheim", error)) << error;
  EXPECT_FALSE(zipArchive::CheckArchive(foreign, "fout", error));

  const std::string big = tmp.WriteFile("big.txt", std::string(200000, 'p') + "einde");
  const std::string photo = tmp.WriteFile("foto.jpg", "jpeg bytes");
  zipArchive::WriteOptions options;
  options.password = "root(256)=16";
  // Storing the photo uncompressed is what gives the search for its text further down a meaning:
  // without encryption those bytes would stand in the archive literally.
  options.storeOnlyMasks = {"*.jpg"};
  const std::string archive = tmp / "p.zip";
  ASSERT_TRUE(zipArchive::WriteFilesVerified({{big, "big.txt"}, {photo, "foto.jpg"}}, archive,
                                             options, error))
      << error;
  const std::string bytes = ReadWholeFile(archive);
  // Byte 6 follows the four-byte signature and the two-byte version. It is the low byte of the
  // flags, in which bit 0 marks an encrypted entry.
  EXPECT_EQ(bytes[6] & 1, 1);  // the first local header's encryption flag
  EXPECT_EQ(bytes.find("jpeg bytes"), std::string::npos);
  EXPECT_TRUE(zipArchive::CheckArchive(archive, "root(256)=16", error)) << error;
  EXPECT_FALSE(zipArchive::CheckArchive(archive, "", error));
  // Another zip program reads it with the password (where one is installed).
  if (fs::exists("/usr/bin/unzip")) {
    // The option -t tests the entries without unpacking them. The single quotes keep the shell
    // from interpreting the parentheses in the password, and an exit status of 0 means that all
    // was read correctly.
    const std::string command =
        "/usr/bin/unzip -qq -t -P 'root(256)=16' '" + archive + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
}

TEST(ZipFiles, OnePartUnpackedWithItsKeyStrippedAndOnlyWhatIsAccepted) {
  TTempFolder tmp;
  const std::string archive = tmp / "b.zip";
  // The raw writer is given names with backslashes here. Unpacking must treat these as folder
  // separators too, or the part progDir would match nothing.
  WriteRawZip(archive, {{"zyl2/ARTIKEL.DAT", "db"},
                        {"progDir\\palentor.dat", "settings"},
                        {"progDir\\Palentor", "program"},
                        {"projectDocs/p1/offerte.rtf", "rtf"},
                        {"projectDocs/lijst.rtf", "lijst"}});
  std::string error;
  const std::string docs = tmp.MakeDir("docs");
  // With false, just the files directly under the part are unpacked, so lijst.rtf appears and the
  // p1 folder does not. The empty filter accepts all names.
  ASSERT_TRUE(zipArchive::UnzipPartSafe(archive, "projectDocs", false, {}, docs, error)) << error;
  EXPECT_TRUE(fs::exists(docs + "/lijst.rtf"));
  EXPECT_FALSE(fs::exists(docs + "/p1"));
  // Now subfolders are included. The target already holds lijst.rtf from the previous call, and
  // that does not make this one fail.
  ASSERT_TRUE(zipArchive::UnzipPartSafe(archive, "projectDocs", true, {}, docs, error));
  EXPECT_EQ(ReadWholeFile(docs + "/p1/offerte.rtf"), "rtf");
  const std::string bin = tmp.MakeDir("bin");
  // The filter sees the name after the part's key is stripped, so it compares with "palentor.dat"
  // and not with the full entry name. Palentor is turned down and the call still succeeds.
  ASSERT_TRUE(zipArchive::UnzipPartSafe(
      archive, "progDir", false, [](const std::string& name) { return name == "palentor.dat"; },
      bin, error));
  EXPECT_EQ(ReadWholeFile(bin + "/palentor.dat"), "settings");
  EXPECT_FALSE(fs::exists(bin + "/Palentor"));

  // One hostile entry anywhere refuses the archive before anything is written.
  const std::string hostile = tmp / "h.zip";
  // The name that climbs out belongs to projectDocs, while zyl2 is asked for, and it comes after
  // the good entry. Names are thus checked over the whole archive before the first file is
  // written.
  WriteRawZip(hostile, {{"zyl2/a.dat", "a"}, {"projectDocs/../../etc/x", "x"}});
  const std::string target = tmp.MakeDir("target");
  EXPECT_FALSE(zipArchive::UnzipPartSafe(hostile, "zyl2", false, {}, target, error));
  EXPECT_FALSE(fs::exists(target + "/a.dat"));
}

}  // namespace
