// The update dialog's files: the installer's fixed name created exclusively
// and never through a link, and any description or history shown as bounded
// plain text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "DataAccess/mainThreadQueueU.h"
#include "UI/main/core/updateBestandenU.h"
#include "common/tempFolder.h"
#include "platform/sha256.h"

namespace fs = std::filesystem;

namespace {

// Exposes the target operations the worker thread calls.
class TDoelTest : public TFileDownloadThread {
 public:
  using TFileDownloadThread::AbandonTarget;
  using TFileDownloadThread::CompleteTarget;
  using TFileDownloadThread::OpenTarget;
  using TFileDownloadThread::TFileDownloadThread;
  using TFileDownloadThread::WriteTarget;
};

// The SHA-256 a download is given: the one of text.
std::string Sha256Of(const std::string& text) {
  platform::TSha256 hash;
  hash.Add(text.data(), text.size());
  return hash.HexDigest();
}

std::string Lees(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(UpdateBestanden, TheInstallerHasAFixedNameAndReplacesALinkWithoutFollowingIt) {
  TTempFolder dir;
  const std::string updates = dir.MakeDir("updates") + "/";
  const std::string file = UpdateBestandNaam(updates);
  EXPECT_EQ(file, updates + "Palentor-update");
  const std::string doel = dir.WriteFile("elders.txt", "blijft");
  fs::create_symlink(doel, file);

  TMainThreadQueue queue;
  {
    TDoelTest t(queue, {}, file, Sha256Of("nieuw"));
    std::string error;
    ASSERT_TRUE(t.OpenTarget(error)) << error;
    ASSERT_TRUE(t.WriteTarget("nieuw", 5, error));
    ASSERT_TRUE(t.CompleteTarget(error)) << error;
  }
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(Lees(file), "nieuw");
  EXPECT_EQ(Lees(doel), "blijft");
}

TEST(UpdateBestanden, AnAbandonedDownloadRemovesOnlyWhatItWrote) {
  TTempFolder dir;
  const std::string file = UpdateBestandNaam(dir.MakeDir("u") + "/");
  TMainThreadQueue queue;
  {
    TDoelTest t(queue, {}, file, Sha256Of("half"));
    std::string error;
    ASSERT_TRUE(t.OpenTarget(error));
    ASSERT_TRUE(t.WriteTarget("half", 4, error));
    t.AbandonTarget();
    EXPECT_FALSE(fs::exists(file));
  }
  // A folder that cannot be written to: the open fails with the file named.
  TDoelTest t(queue, {}, dir / "ontbreekt/Palentor-update", Sha256Of(""));
  std::string error;
  EXPECT_FALSE(t.OpenTarget(error));
  EXPECT_NE(error.find("ontbreekt/Palentor-update"), std::string::npos) << error;
}

TEST(UpdateBestanden, AnyContentShowsAsBoundedPlainText) {
  struct Case {
    std::string in;
    size_t limit;
    std::string out;
  };
  const Case cases[] = {
      {"regel 1\r\nregel\t2\n", 100, "regel 1\r\nregel\t2\n"},
      {std::string("a\0b", 3), 100,
       "a\xEF\xBF\xBD"
       "b"},
      {"\x1B[31mrood", 100, "\xEF\xBF\xBD[31mrood"},
      {"caf\xC3\xA9", 4, "caf"},                                      // never half a character
      {"\xC3(", 100, "\xEF\xBF\xBD("},                                // a broken sequence
      {"\xED\xA0\x80", 100, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {std::string(5000, 'x'), 1000, std::string(1000, 'x')},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BegrensdeTekst(c.in, c.limit), c.out) << c.in;

  TTempFolder dir;
  const std::string groot =
      dir.WriteFile("updateHistory.txt", std::string(kMaxUpdateTekst + 10, 'h'));
  std::string text;
  ASSERT_TRUE(LeesBegrensd(groot, text));
  EXPECT_EQ(text.size(), kMaxUpdateTekst);
  EXPECT_FALSE(LeesBegrensd(dir / "geen.txt", text));
}

}  // namespace
