// XDG folders, user folders, the special-folder stand-ins and the private
// runtime folder.
#include "platform/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/tempFolder.h"

namespace {

// Fixture under which the tests run with HOME set to a fresh temporary folder and the three XDG
// base variables unset, so the fall-backs under HOME are what the calls work out, not the folders
// of the account running the tests. tmp has to stay the first member: home is built from its path,
// and as members are destroyed in reverse order the environment objects end before the folder they
// name.
class FoldersTest : public ::testing::Test {
 protected:
  TTempFolder tmp;
  ScopedEnv home{"HOME", tmp.Path()};
  ScopedEnv config{"XDG_CONFIG_HOME", std::nullopt};
  ScopedEnv data{"XDG_DATA_HOME", std::nullopt};
  ScopedEnv cache{"XDG_CACHE_HOME", std::nullopt};
};

TEST_F(FoldersTest, XdgVariablesCountOnlyWhenAbsolute) {
  EXPECT_EQ(platform::ConfigHome(), tmp / ".config");
  EXPECT_EQ(platform::DataHome(), tmp / ".local/share");
  {
    // A relative value counts as if the variable were unset, so the answer stays the fall-back
    // under HOME.
    ScopedEnv rel("XDG_CONFIG_HOME", "relative/conf");
    EXPECT_EQ(platform::ConfigHome(), tmp / ".config");
  }
  // An absolute value is taken over without its trailing slash: "/srv/data/" comes back as
  // "/srv/data".
  ScopedEnv abs("XDG_DATA_HOME", "/srv/data/");
  EXPECT_EQ(platform::DataHome(), "/srv/data");
}

TEST_F(FoldersTest, UserDirsFileNamesTheDesktopFolders) {
  // XDG_CONFIG_HOME is unset here, so the file is found under $HOME/.config. A leading $HOME
  // inside a value is replaced by the home folder.
  tmp.WriteFile(".config/user-dirs.dirs",
                "# written by xdg-user-dirs-update\n"
                "XDG_DOCUMENTS_DIR=\"$HOME/Documenten\"\n"
                "XDG_MUSIC_DIR=\"/srv/muziek\"\n"
                "XDG_PICTURES_DIR=\"relative\"\n");
  EXPECT_EQ(platform::UserDir("DOCUMENTS"), tmp / "Documenten");
  EXPECT_EQ(platform::UserDir("MUSIC"), "/srv/muziek");
  EXPECT_EQ(platform::UserDir("PICTURES"), tmp.Path());  // not absolute: ignored
  EXPECT_EQ(platform::UserDir("DESKTOP"), tmp.Path());   // not named: home
}

TEST_F(FoldersTest, SpecialFoldersMapToTheirNearestEquivalents) {
  tmp.WriteFile(".config/user-dirs.dirs",
                "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_DESKTOP_DIR=\"$HOME/Bureaublad\"\n");
  // The create flag does not change which folder is meant: kCsidlAppData gives .config with and
  // without it. Folders with no equivalent, and unknown numbers such as 200, give an empty text.
  struct Case {
    int csidl;
    std::string expected;
  } cases[] = {
      {platform::kCsidlPersonal, tmp / "Docs"},
      {platform::kCsidlAppData, tmp / ".config"},
      {platform::kCsidlAppData | platform::kCsidlFlagCreate, tmp / ".config"},
      {platform::kCsidlLocalAppData, tmp / ".local/share"},
      {platform::kCsidlInternetCache, tmp / ".cache"},
      {platform::kCsidlFlagCreate, tmp / "Bureaublad"},  // the flag alone is the desktop
      {platform::kCsidlWindows, ""},
      {platform::kCsidlSystem, ""},
      {platform::kCsidlCookies, ""},
      {200, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::SpecialFolderPath(c.csidl), c.expected) << c.csidl;
}

TEST_F(FoldersTest, RuntimeFolderMustBePrivate) {
  // The modes are set with chmod because a mode given at creation is narrowed by the umask.
  std::string open = tmp.MakeDir("open");
  ::chmod(open.c_str(), 0755);
  std::string closed = tmp.MakeDir("closed");
  ::chmod(closed.c_str(), 0700);
  {
    ScopedEnv rt("XDG_RUNTIME_DIR", closed);
    EXPECT_EQ(platform::PrivateRuntimeDir(), closed);
  }
  ScopedEnv rt("XDG_RUNTIME_DIR", open);
  // The folder with mode 0755 is passed over, and only the privacy of the substitute is checked,
  // not its place.
  std::string chosen = platform::PrivateRuntimeDir();
  EXPECT_NE(chosen, open);
  EXPECT_TRUE(platform::IsPrivateDir(chosen)) << chosen;
  EXPECT_FALSE(platform::IsPrivateDir(open));
}

}  // namespace
