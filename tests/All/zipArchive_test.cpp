// Zip archives on real folder trees: the verified write with stored and
// deflated entries, removal of what was zipped, unpacking, and archives and
// trees that try to reach outside their folder.
#include "All/zipArchiveU.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/rawZip.h"
#include "common/tempFolder.h"

namespace {

namespace fs = std::filesystem;

// Gives the entry names in archive order. A stored entry gets the suffix " stored", so
// "fotos/Foto.JPG" becomes "fotos/Foto.JPG stored"; a folder, whose name ends in '/', never gets
// it. When List fails, the test is marked failed but goes on with whatever names were read.
std::vector<std::string> ZipNames(const std::string& archive) {
  std::vector<zipArchive::EntryInfo> entries;
  std::string error;
  EXPECT_TRUE(zipArchive::List(archive, entries, error)) << error;
  std::vector<std::string> names;
  for (const auto& e : entries)
    names.push_back(e.name + (e.stored && e.name.back() != '/' ? " stored" : ""));
  return names;
}

class ZipArchiveTest : public ::testing::Test {
 protected:
  // The temporary folder is the parent of the zipped tree, on purpose for the tests: a temporary
  // file left behind would show up there beside P1.
  zipArchive::WriteOptions Options() {
    zipArchive::WriteOptions options;
    options.storeOnlyMasks = {"*.jpg", "*.zip"};
    options.tempFolder = tmp.Path();
    return options;
  }
  // Collects first and writes only when that succeeded; error then tells about the step that
  // failed. The archive lies inside the tree it is made from, so its name goes to CollectTree and
  // it is not listed as an entry of itself. The entries stay with the caller, since RemoveZipped
  // needs the list of what was zipped.
  bool Zip(std::vector<zipArchive::TreeEntry>& entries, std::string& error) {
    entries.clear();
    return zipArchive::CollectTree(root, "P1.zip", entries, error) &&
           zipArchive::WriteVerified(root, entries, root + "/P1.zip", Options(), error);
  }
  TTempFolder tmp;
  // Initialised from tmp, so it must stay declared after it: members are built in the order of
  // their declaration.
  std::string root = tmp.MakeDir("P1");
  std::string text = std::string(5000, 'a') + "einde";
};

TEST_F(ZipArchiveTest, ZipsVerifiesRemovesAndUnzipsATree) {
  tmp.WriteFile("P1/brief.txt", text);
  tmp.WriteFile("P1/fotos/Foto.JPG", "jpegdata");
  tmp.WriteFile("P1/fotos/leeg/.keep", "");
  std::vector<zipArchive::TreeEntry> entries;
  std::string error;
  ASSERT_TRUE(Zip(entries, error)) << error;
  EXPECT_EQ(ZipNames(root + "/P1.zip"),
            (std::vector<std::string>{"brief.txt", "fotos/", "fotos/Foto.JPG stored", "fotos/leeg/",
                                      "fotos/leeg/.keep"}));
  // No temporary file stays beside the tree.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Path()), fs::directory_iterator()), 1);

  // Three files count: brief.txt, Foto.JPG and .keep. The folders are not in the number, yet the
  // walk below finds them gone too.
  EXPECT_EQ(zipArchive::RemoveZipped(root, entries, {"P1.zip"}), 3u);
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(root))
    left.push_back(e.path().string());
  EXPECT_EQ(left, std::vector<std::string>{root + "/P1.zip"});

  ASSERT_TRUE(zipArchive::UnzipSafe(root + "/P1.zip", root, error)) << error;
  EXPECT_EQ(ReadWholeFile(root + "/brief.txt"), text);
  EXPECT_EQ(ReadWholeFile(root + "/fotos/Foto.JPG"), "jpegdata");
  EXPECT_TRUE(fs::is_directory(root + "/fotos/leeg"));
}

// The second round has only a.txt on disk, because b.txt was removed after the first. The archive
// must therefore be added to, not replaced: b.txt stays from the first round and a.txt is there
// once, with its new text.
TEST_F(ZipArchiveTest, AnExistingArchiveKeepsWhatIsNotWrittenAnew) {
  tmp.WriteFile("P1/a.txt", "oud");
  tmp.WriteFile("P1/b.txt", "b");
  std::vector<zipArchive::TreeEntry> entries;
  std::string error;
  ASSERT_TRUE(Zip(entries, error)) << error;
  zipArchive::RemoveZipped(root, entries, {});
  tmp.WriteFile("P1/a.txt", "nieuw");
  ASSERT_TRUE(Zip(entries, error)) << error;
  EXPECT_EQ(ZipNames(root + "/P1.zip"), (std::vector<std::string>{"a.txt", "b.txt"}));
  // With the file gone from disk, the "nieuw" read back below can only come out of the archive.
  fs::remove(root + "/a.txt");
  ASSERT_TRUE(zipArchive::UnzipSafe(root + "/P1.zip", root, error)) << error;
  EXPECT_EQ(ReadWholeFile(root + "/a.txt"), "nieuw");
  EXPECT_EQ(ReadWholeFile(root + "/b.txt"), "b");
}

// Links in the tree are neither zipped nor followed, and removal touches only
// the files that were zipped, even when one was swapped for a link since.
TEST_F(ZipArchiveTest, LinksInTheTreeChangeNothingOutside) {
  // The links below point at this file and its folder, both outside the zipped root.
  std::string outsideFile = tmp.WriteFile("buiten/geheim.txt", "geheim");
  std::string outsideDir = tmp / "buiten";
  tmp.WriteFile("P1/a.txt", "a");
  tmp.WriteFile("P1/b.txt", "b");
  fs::create_symlink(outsideFile, root + "/link.txt");
  fs::create_directory_symlink(outsideDir, root + "/linkmap");
  std::vector<zipArchive::TreeEntry> entries;
  std::string error;
  ASSERT_TRUE(Zip(entries, error)) << error;
  EXPECT_EQ(ZipNames(root + "/P1.zip"), (std::vector<std::string>{"a.txt", "b.txt"}));

  // Swaps b.txt for a link after the zipping, while entries still lists it as a plain file.
  // RemoveZipped must look at the disk again: it removes a.txt alone, hence 1, and leaves the link
  // and its target.
  fs::remove(root + "/b.txt");
  fs::create_symlink(outsideFile, root + "/b.txt");
  EXPECT_EQ(zipArchive::RemoveZipped(root, entries, {}), 1u);
  EXPECT_EQ(ReadWholeFile(outsideFile), "geheim");
  EXPECT_TRUE(fs::is_symlink(root + "/b.txt"));
  EXPECT_TRUE(fs::exists(root + "/P1.zip"));
}

TEST_F(ZipArchiveTest, HostileArchivesAreRefusedBeforeAnythingIsWritten) {
  std::string outside = tmp.MakeDir("buiten");
  // This link already stands in the root, so the two "link/" cases have a way out through the disk
  // and not through their names.
  fs::create_directory_symlink(outside, root + "/link");
  const std::vector<std::vector<TRawZipEntry>> cases = {
      {{"../slip.txt", "kwaad"}},
      {{"a/../../slip.txt", "kwaad"}},
      {{"a\\..\\..\\slip.txt", "kwaad"}},
      {{"/tmp/slip.txt", "kwaad"}},
      {{"\\slip.txt", "kwaad"}},
      {{"C:/slip.txt", "kwaad"}},
      {{"link/slip.txt", "kwaad"}},
      {{"link/sub/x.txt", "kwaad"}},
      // A link entry, with or without a file under it, is neither made nor
      // followed nor left behind as a file.
      {{"lnk", outside, 0120777}},
      {{"lnk", outside, 0120777}, {"lnk/slip.txt", "kwaad"}},
      {{"fifo", "", 010644}},
  };
  for (const std::vector<TRawZipEntry>& bad : cases) {
    SCOPED_TRACE(bad.front().name);
    std::string archive = tmp / "hostile.zip";
    // A harmless entry goes first. Unpacking that checked each entry only on its turn would have
    // written eerst.txt before it met the bad one.
    std::vector<TRawZipEntry> entries = {{"eerst.txt", "x"}};
    entries.insert(entries.end(), bad.begin(), bad.end());
    WriteRawZip(archive, entries);
    std::string error;
    EXPECT_FALSE(zipArchive::UnzipSafe(archive, root, error));
    EXPECT_FALSE(error.empty());
    // The one item is the link made above; eerst.txt would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_TRUE(fs::exists(archive));
  }
  // A "../slip.txt" that was followed from P1 would land here, beside it.
  EXPECT_FALSE(fs::exists(tmp / "slip.txt"));
}

TEST_F(ZipArchiveTest, DamagedArchivesAnswerAnError) {
  std::string error;
  std::string archive = tmp / "kapot.zip";
  // The unnamed stream closes at the end of this statement, so the text is on disk before
  // UnzipSafe opens the file.
  std::ofstream(archive) << "geen zip";
  EXPECT_FALSE(zipArchive::UnzipSafe(archive, root, error));
  EXPECT_NE(error.find("beschadigd"), std::string::npos) << error;

  // A changed byte of a stored entry fails its CRC; the half-written file goes.
  std::string zip = RawZip({{"a.txt", "inhoud"}});
  // Works only because the entry is stored: its text stands literally in the archive bytes. The
  // CRC recorded for "inhoud" no longer fits "Xnhoud".
  zip[zip.find("inhoud")] = 'X';
  std::ofstream(archive, std::ios::binary) << zip;
  EXPECT_FALSE(zipArchive::UnzipSafe(archive, root, error));
  EXPECT_NE(error.find("CRC"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_empty(root));

  std::vector<zipArchive::EntryInfo> none;
  EXPECT_FALSE(zipArchive::List(tmp / "ontbreekt.zip", none, error));
}

}  // namespace
