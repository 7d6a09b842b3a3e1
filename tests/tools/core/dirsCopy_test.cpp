// ZylDirs' access probe on real folders and its folder copy.
#include "tools/core/dirsCopyU.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "All/zylBase.h"
#include "common/tempFolder.h"

namespace fs = std::filesystem;

namespace {

// Exercises the access probe and the folder copy on real files in a TTempFolder, checking both
// what they report and what is on disk afterwards. The probe tests set up a folder, call
// ProbeDirAccess or AccessText and then look for leftovers. The copy tests fill a source and a
// target folder, run CopyDirContents or CopyFileVerified and compare the target's contents,
// including files that were already there. Cases built on withheld permissions run only when the
// effective user is not root.
TEST(DirsProbe, TheFirstFreeNameIsTriedAndNothingIsLeft) {
  TTempFolder tmp;
  const std::string folder = tmp / "probe";
  fs::create_directories(folder);
  // Takes the names 0.txt to 5.txt, so 6.txt is the first free one; a probe that reused a taken
  // name would damage the "x" in 5.txt.
  for (int n = 0; n <= 5; ++n)
    tmp.WriteFile("probe/" + std::to_string(n) + ".txt", "x");
  bool readable, writable;
  std::string error;
  dirsCopy::ProbeDirAccess(folder, readable, writable, error);
  EXPECT_TRUE(readable && writable) << error;
  EXPECT_FALSE(fs::exists(folder + "/6.txt"));
  EXPECT_EQ(ReadWholeFile(folder + "/5.txt"), "x");
  // A link under the free name is never written through.
  fs::create_symlink(tmp / "elders.txt", folder + "/6.txt");
  // The link's target does not exist, so a check that follows links would call 6.txt free.
  // Creating the file through it would make elders.txt appear.
  dirsCopy::ProbeDirAccess(folder, readable, writable, error);
  EXPECT_FALSE(fs::exists(tmp / "elders.txt"));

  EXPECT_EQ(dirsCopy::AccessText(tmp / "probe"), "Kan lezen en schrijven");
  EXPECT_EQ(dirsCopy::AccessText(tmp / "nergens"), "niet toegankelijk");
  EXPECT_EQ(dirsCopy::AccessText(tmp.WriteFile("bestand", "x")), "niet toegankelijk");
  if (::geteuid() != 0) {  // root reads and writes anywhere
    // Without write permission on the folder no probe file can be created in it, while listing
    // still works.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(dirsCopy::AccessText(folder), "Alleen leesbaar");
    fs::permissions(folder, fs::perms::none);
    EXPECT_EQ(dirsCopy::AccessText(folder), "niet toegankelijk");
    fs::permissions(folder, fs::perms::owner_all);
  }
}

TEST(DirsCopy, RegularFilesOfEverySubfolderReplaceTheirTargetsLinksStayBehind) {
  TTempFolder tmp;
  const std::string from = tmp / "oud", to = tmp / "nieuw";
  tmp.WriteFile("oud/offerte.rtf", "offerte");
  tmp.WriteFile("oud/project 12/foto.jpg", std::string(100000, 'j'));
  tmp.WriteFile("oud/project 12/leeg.txt", "");
  // Longer than the new content: a copy that did not cut the old file off would leave "offertehoud
  // die langer is".
  tmp.WriteFile("nieuw/offerte.rtf", "oude inhoud die langer is");
  tmp.WriteFile("nieuw/blijft.txt", "eigen");
  fs::create_symlink("/etc/passwd", from + "/link");
  fs::create_directory_symlink(tmp / "elders", from + "/maplink");
  // Following maplink would add maplink/geheim.txt to the copied files.
  tmp.WriteFile("elders/geheim.txt", "nee");
  ::mkfifo((from + "/pijp").c_str(), 0600);

  std::vector<std::string> seen;
  dirsCopy::CopyDirContents(from, to, [&](const std::string& source, const std::string& target) {
    seen.push_back(fs::relative(source, from).string() + ">" + fs::relative(target, to).string());
  });
  // Directory iteration has no fixed order, so the pairs are sorted before comparing.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"offerte.rtf>offerte.rtf",
                                            "project 12/foto.jpg>project 12/foto.jpg",
                                            "project 12/leeg.txt>project 12/leeg.txt"}));
  EXPECT_EQ(ReadWholeFile(to + "/offerte.rtf"), "offerte");
  EXPECT_EQ(ReadWholeFile(to + "/project 12/foto.jpg"), std::string(100000, 'j'));
  EXPECT_TRUE(fs::is_regular_file(to + "/project 12/leeg.txt"));
  EXPECT_EQ(ReadWholeFile(to + "/blijft.txt"), "eigen");
  // symlink_status looks at the entry itself, so a copied link counts as present even when it
  // points nowhere.
  for (const char* name : {"link", "maplink", "pijp"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(to + "/" + name))) << name;
  // Nothing but the copies: no temporary file is left beside them.
  size_t count = 0;
  for (const auto& e : fs::recursive_directory_iterator(to))
    count += e.is_regular_file() ? 1 : 0;
  // Three copied files plus blijft.txt, which was in the target already.
  EXPECT_EQ(count, 4u);
}

TEST(DirsCopy, AMissingOrUnreadableSourceFailsWithADutchMessage) {
  TTempFolder tmp;
  try {
    dirsCopy::CopyDirContents(tmp / "nergens", tmp / "nieuw");
    ADD_FAILURE() << "copied a missing folder";
  } catch (const EZylException& e) {
    // rfind with position 0 tests for a prefix only, so the message may go on after these words.
    EXPECT_EQ(std::string(e.what()).rfind("Kan map " + (tmp / "nergens") + " niet lezen", 0), 0u)
        << e.what();
  }
  EXPECT_THROW(dirsCopy::CopyFileVerified(tmp / "nergens.txt", tmp / "doel.txt"), EZylException);
  EXPECT_FALSE(fs::exists(tmp / "doel.txt"));
  if (::geteuid() != 0) {
    tmp.WriteFile("oud/dicht.txt", "x");
    tmp.WriteFile("nieuw/dicht.txt", "bewaard");
    fs::permissions(tmp / "oud/dicht.txt", fs::perms::none);
    EXPECT_THROW(dirsCopy::CopyDirContents(tmp / "oud", tmp / "nieuw"), EZylException);
    // The old target survives because the copy fails without touching it.
    EXPECT_EQ(ReadWholeFile(tmp / "nieuw/dicht.txt"), "bewaard");
  }
}

}  // namespace
