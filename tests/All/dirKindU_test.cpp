// Directory kinds, folder macros and the directory table, on a scratch
// installation with scratch XDG folders.
#include "All/dirKindU.h"

#include <gtest/gtest.h>

#include "All/dirMacroU.h"
#include "common/tempFolder.h"

namespace {

// Loads the directory table of a throwaway installation while HOME, the XDG folders and TMPDIR
// point into the same scratch folder. Load writes an optional [dirs] section and lets LoadDirs
// fill dirs; the tests then compare the entries and the message text. The macro handler is shared
// between tests, so it is freed before and after each one, and macros are looked up again under
// the redirected environment.
class DirKindTest : public ::testing::Test {
 protected:
  void SetUp() override { FreeDirMacroHandler(); }
  void TearDown() override { FreeDirMacroHandler(); }

  // Writes the directory table of the scratch installation and loads it.
  std::string Load(const std::string& dirsSection) {
    // An empty section writes nothing, so Load("") means "no table" only as long as no earlier
    // call in the same test wrote one.
    if (!dirsSection.empty()) tmp.WriteFile("prog/bin/zylDirs.ini", "[dirs]\n" + dirsSection);
    std::string messages;
    LoadDirs(ini, dirs, messages);
    return messages;
  }

  // Must stay the first member: the environment overrides and ini below build their values from
  // its path, and it is destroyed after them.
  TTempFolder tmp;
  ScopedEnv home{"HOME", tmp / "home"};
  ScopedEnv config{"XDG_CONFIG_HOME", tmp / "home/conf"};
  ScopedEnv data{"XDG_DATA_HOME", tmp / "home/data"};
  ScopedEnv temp{"TMPDIR", tmp / "t"};
  std::string ini = DirsIniFileName(tmp / "prog");
  std::string conf = tmp / "home/conf";
  TDirArray dirs;
};

TEST_F(DirKindTest, WithoutTableProgramFilesStayAndUserFilesGoToTheUsersFolders) {
  EXPECT_EQ(ini, tmp / "prog/bin/zylDirs.ini");
  EXPECT_EQ(Load(""), "");
  EXPECT_EQ(dirs[dkZyl1], tmp / "prog/data/zyl1/");
  EXPECT_EQ(dirs[dkHelp], tmp / "prog/help/");
  EXPECT_EQ(dirs[dkZylSoftware], tmp / "prog/bin/");
  EXPECT_EQ(dirs[dkTemp], tmp / "t/");
  EXPECT_EQ(dirs[dkUserSettings], conf + "/Palentor/");
  EXPECT_EQ(dirs[dkBackupIni], conf + "/Palentor/");
  EXPECT_EQ(dirs[dkZyl2], tmp / "home/data/Palentor/data/zyl2/");
  EXPECT_EQ(dirs[dkProjectDocs], tmp / "home/data/Palentor/projecten/");
  EXPECT_EQ(dirs[dkBackup], tmp / "home/data/Palentor/backup/");
  // The user's folders are made; the installation is only read.
  EXPECT_TRUE(std::filesystem::is_directory(dirs[dkZyl2]));
  EXPECT_FALSE(std::filesystem::exists(tmp / "prog/help"));

  // CheckDirs also wants the folders of the installation and the temp folder to exist, so they are
  // made first. The user's folders are there already, from LoadDirs.
  tmp.MakeDir("prog/data/zyl1");
  tmp.MakeDir("prog/help");
  tmp.MakeDir("prog/bin");
  tmp.MakeDir("t");
  std::string messages;
  CheckDirs(dirs, messages);
  EXPECT_EQ(messages, "");
}

TEST_F(DirKindTest, TableValuesAndTheirMessages) {
  tmp.MakeDir("home/conf/x");
  tmp.MakeDir("docs");
  const std::string defaultZyl2 = tmp / "home/data/Palentor/data/zyl2/";
  struct Case {
    std::string line;
    int kind;
    std::string folder;
    std::string messages;
  } cases[] = {
      {"zyl2=<appdata>\\x", dkZyl2, conf + "/x/", ""},
      {"zyl2=<AppData>/x/", dkZyl2, conf + "/x/", ""},
      {"projectDocs=" + tmp.Path() + "\\docs", dkProjectDocs, tmp / "docs/", ""},
      {"zyl2=<APPDATA>\\y", dkZyl2, defaultZyl2,
       "Kan directory (voor gebruiker data) " + conf + "/y/ niet vinden (Vermelding in " + ini +
           ")."},
      {"zyl2=<APPDATA\\x", dkZyl2, defaultZyl2,
       "In de waarde <APPDATA\\x uit " + ini + " is geen afsluitende > gevonden"},
      {"zyl2=>x<y>", dkZyl2, defaultZyl2,
       "In de waarde >x<y> uit " + ini + " staat de < achter de >"},
      {"zyl2=<WINDOWS>\\x", dkZyl2, defaultZyl2,
       "Kan de macro WINDOWS niet vinden in regel <WINDOWS>\\x uit " + ini},
      // An unknown macro ends the reading; later kinds keep their defaults.
      {"zyl2=<NOSUCH>\\x\nprojectDocs=" + tmp.Path() + "/docs", dkProjectDocs,
       tmp / "home/data/Palentor/projecten/", "Kan key NOSUCH niet vinden in associatief array"},
  };
  // Every row rewrites the table but reuses dirs, so a rejected value must bring back the default
  // and not the folder of an earlier row. For an accepted one, <APPDATA>\x ends as conf + "/x/":
  // the macro's case is ignored, the backslash turned and a closing slash added.
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.line + "\n"), c.messages) << c.line;
    EXPECT_EQ(dirs[c.kind], c.folder) << c.line;
  }
  // Unlike an unknown macro, an unclosed one does not end the reading: help is still checked. CRLF
  // stands only between the messages.
  EXPECT_EQ(Load("zyl2=<APPDATA\nhelp=/nowhere\n"),
            "In de waarde <APPDATA uit " + ini + " is geen afsluitende > gevonden\r\n" +
                "Kan directory (voor help) /nowhere/ niet vinden (Vermelding in " + ini + ").");
}

TEST_F(DirKindTest, CheckDirsNamesMissingAndUnsetKinds) {
  tmp.MakeDir("ok");
  // Gives the kinds an existing folder first, so that just the two entries changed below can
  // produce a message.
  for (int kind : kDirKinds)
    dirs[kind] = tmp / "ok/";
  dirs[dkUpdates] = "";
  dirs[dkHelp] = tmp / "gone/";
  std::string messages;
  CheckDirs(dirs, messages);
  // An empty entry counts as unset, not as missing. Here the last message ends in CRLF too.
  EXPECT_EQ(messages, "De directory voor updates is niet geïntialiseerd\r\nKan directory " +
                          tmp / "gone/" + " (voor help) niet vinden\r\n");
}

TEST_F(DirKindTest, KindsAndMacros) {
  EXPECT_EQ(DirKindKey(dkUpdateHistory), "updateHistory");
  EXPECT_EQ(DirKindCaption(dkUserInfo), "naam, adres ... van de gebruiker");
  // A number without a kind is no error: the key is empty and the caption "onbekend".
  EXPECT_EQ(DirKindKey(3), "");
  EXPECT_EQ(DirKindCaption(3), "onbekend");
  EXPECT_EQ(DirKindCaption(99), "onbekend");

  TXStringList names;
  DirMacroHandler().ListNames(names);
  ASSERT_EQ(names.Count(), 19);
  EXPECT_EQ(names[0], "PERSONAL");
  EXPECT_EQ(names[16], "FLAG_CREATE");
  EXPECT_EQ(names[18], "ADMINTOOLS");
  EXPECT_EQ(DirMacroValue("local_appdata"), tmp / "home/data");
  EXPECT_EQ(DirMacroValue("PERSONAL"), tmp / "home");  // no user-dirs.dirs: home
  // A known macro may have an empty value; only an unknown name raises.
  EXPECT_EQ(DirMacroValue("SYSTEM"), "");
  EXPECT_THROW(DirMacroValue("NOSUCH"), XMLException);
}

}  // namespace
