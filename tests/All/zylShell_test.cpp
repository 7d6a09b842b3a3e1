// Shell helpers: error texts, web addresses and documents opened through a
// recording opener, the single-instance probe, resources and files.
#include "All/zylShell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/tempFolder.h"
#include "platform/process.h"
#include "platform/resources.h"
#include "platform/singleInstance.h"
#include "platform/zipFixture.h"

namespace {

// Codes 0 and 8 share one text. A code without a text of its own, here 5, ends in the general
// message, which is the one that carries the number.
TEST(ShellExecuteErrorText, NamesTheFileInQuotes) {
  struct Case {
    int code;
    std::string expected;
  } cases[] = {
      {0, "Te weinig geheugen voor 'ZylBackup'"},
      {8, "Te weinig geheugen voor 'ZylBackup'"},
      {2, "Bestand 'ZylBackup' niet gevonden"},
      {3, "Pad van 'ZylBackup' niet gevonden"},
      {31, "Er is geen programma dat verbonden is met het bestandstype van 'ZylBackup'"},
      {5, "Onbekende fout bij starten van 'ZylBackup'. Foutcode: 5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShellExecuteErrorText(c.code, "ZylBackup"), c.expected);
}

// The desktop's opener is a small script that records its argument.
class OpenerTest : public ::testing::Test {
 protected:
  // The script must be executable before it is installed as the opener. It appends each argument
  // on its own line, so a second call or an extra argument shows up as an extra line in the
  // record.
  void SetUp() override {
    std::string script = tmp.WriteFile(
        "opener",
        "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$ZYL_RECORD_FILE\"\nexit ${ZYL_RECORD_EXIT:-0}\n");
    ::chmod(script.c_str(), 0755);
    platform::SetOpener({script, 5000});
  }
  // The opener is shared by the whole process, so a default value goes back in place; otherwise
  // later tests would still start this fixture's script.
  void TearDown() override { platform::SetOpener({}); }
  // Removing the record after reading makes each call answer only what was opened since the
  // previous one. A missing file must read as "", which is how a refused address shows that
  // nothing was started.
  std::string Recorded() {
    std::string text = ReadWholeFile(tmp / "record.txt");
    std::filesystem::remove(tmp / "record.txt");
    return text;
  }
  // Must stay declared before record, whose initializer asks it for a path.
  TTempFolder tmp;
  ScopedEnv record{"ZYL_RECORD_FILE", tmp / "record.txt"};
  ScopedEnv exitCode{"ZYL_RECORD_EXIT", std::nullopt};
};

TEST_F(OpenerTest, OpenUrlOpensOnlyWebAddresses) {
  struct Case {
    std::string address;
    std::string opened;  // empty: refused
  } cases[] = {
      {"www.palentor.nl/help?helpNr=3", "HTTP://www.palentor.nl/help?helpNr=3"},
      {"http://a.nl", "http://a.nl"},
      {"HTTP://A.NL", "HTTP://A.NL"},
      {"https://b.nl/x", "https://b.nl/x"},
      {"  c.nl  ", "HTTP://c.nl"},
      {"localhost:8080/x", "HTTP://localhost:8080/x"},
      {"mailto:a@b.nl", ""},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"smb://server/share", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string message = OpenUrl(c.address);
    if (c.opened.empty()) {
      EXPECT_NE(message, "") << c.address;
      // A message alone is not enough: the opener must not have run either.
      EXPECT_EQ(Recorded(), "") << c.address;
    } else {
      EXPECT_EQ(message, "") << c.address;
      EXPECT_EQ(Recorded(), c.opened + "\n") << c.address;
    }
  }
  EXPECT_EQ(OpenUrl("mailto:a@b.nl"),
            "Kan 'mailto:a@b.nl' niet openen: alleen webadressen (http of https) kunnen geopend "
            "worden");
  // Exit status 3 of the opener gives the text that code 31 has in ShellExecuteErrorText, with 'de
  // browser' where the address would stand.
  ScopedEnv fails("ZYL_RECORD_EXIT", "3");
  EXPECT_EQ(OpenUrl("a.nl"),
            "Er is geen programma dat verbonden is met het bestandstype van 'de browser'");
}

// The flag tells whether the opener could be started, not whether the document opened: status 2
// throws and leaves it true, a missing opener makes it false without an exception.
TEST_F(OpenerTest, OpenInWordReportsReachAndFailure) {
  std::string doc = tmp.WriteFile("-brief.rtf", "{\\rtf1}");
  bool available = false;
  OpenInWord(doc, available);
  EXPECT_TRUE(available);
  EXPECT_EQ(Recorded(), doc + "\n");
  {
    ScopedEnv missing("ZYL_RECORD_EXIT", "2");
    EXPECT_THROW(
        {
          try {
            OpenInWord(doc, available);
          } catch (const EZylException& e) {
            EXPECT_EQ(e.Message(), "Bestand '" + doc + "' niet gevonden");
            throw;
          }
        },
        EZylException);
    EXPECT_TRUE(available);
  }
  platform::SetOpener({tmp / "no-opener", 1000});
  OpenInWord(doc, available);
  EXPECT_FALSE(available);
}

TEST(ZylShell, FileMappingExistsSeesTheHeldBlock) {
  TTempFolder tmp;
  std::string run = tmp.MakeDir("run");
  ::chmod(run.c_str(), 0700);
  // A runtime folder of its own keeps a block held by a running program from answering the first
  // probe.
  ScopedEnv rt("XDG_RUNTIME_DIR", run);
  EXPECT_FALSE(FileMappingExists("ZYLBACKUP367"));
  platform::SingleInstanceBlock block("ZYLBACKUP367");
  ASSERT_TRUE(block.Held());
  EXPECT_TRUE(FileMappingExists("ZYLBACKUP367"));
}

TEST(ZylShell, UnzipFromResource) {
  static const std::string zip = StoredZip({{"tekstSplash.rtf", "{\\rtf1 Palentor}"}});
  static const std::string damaged = [] {
    std::string z = zip;
    // Changes one letter of the stored text and no length, so the zip still has its shape and only
    // its content is wrong.
    z[z.find("Palentor")] = 'X';
    return z;
  }();
  platform::RegisterResource(20001, zip);
  platform::RegisterResource(20002, damaged);
  std::unique_ptr<TMemoryStream> s = UnzipFromResource(20001, "tekstSplash.rtf");
  EXPECT_EQ(s->DataString(), "{\\rtf1 Palentor}");
  EXPECT_EQ(s->Position(), 0);
  // An unknown entry gives an empty stream, whereas an unknown resource and a damaged one throw,
  // each with its own type.
  EXPECT_EQ(UnzipFromResource(20001, "other.rtf")->Size(), 0);
  EXPECT_THROW(UnzipFromResource(20003, "tekstSplash.rtf"), EResNotFound);
  EXPECT_THROW(UnzipFromResource(20002, "tekstSplash.rtf"), EZylException);
}

TEST(ZylShell, FoldersVersionsAndDeleting) {
  TTempFolder tmp;
  {
    ScopedEnv t("TMPDIR", tmp.Path());
    EXPECT_EQ(TempFolder(), tmp.Path() + "/");
  }
  EXPECT_EQ(FileVersionText(tmp / "missing.exe"), "");
  EXPECT_NE(WindowsVersionName(), "");
  EXPECT_NE(WindowsVersionName(), "Windows NT 5.1");

  std::string file = tmp.WriteFile("weg.txt", "x");
  // An empty answer means success; the second call on the same path must report that the file is
  // gone.
  EXPECT_EQ(DeleteFileWithMessage(file), "");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(DeleteFileWithMessage(file), "Het systeem kan het opgegeven bestand niet vinden.");
  // A link goes, not the file it names; a folder is no file.
  const std::string doel = tmp.WriteFile("doel.txt", "x");
  std::filesystem::create_symlink(doel, tmp / "link.txt");
  EXPECT_EQ(DeleteFileWithMessage(tmp / "link.txt"), "");
  EXPECT_FALSE(std::filesystem::is_symlink(tmp / "link.txt"));
  EXPECT_TRUE(std::filesystem::exists(doel));
  EXPECT_EQ(DeleteFileWithMessage(tmp.MakeDir("map")), "Het opgegeven bestand is een map.");
  EXPECT_TRUE(std::filesystem::is_directory(tmp / "map"));
}

}  // namespace
