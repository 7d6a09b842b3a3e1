// What the program makes in a folder takes the folder's rights, whatever the
// umask: the engine's tables and journals, files written anew (ini files,
// replaced files), folders made with their parents, and files a library made.
#include "platform/folderRights.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "common/tempFolder.h"
#include "platform/iniFile.h"
#include "platform/osFile.h"
#include "platform/replaceFile.h"

namespace {

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// A umask that would narrow everything, for as long as the scope lasts.
struct TNauweUmask {
  mode_t old = ::umask(077);
  ~TNauweUmask() { ::umask(old); }
};

TEST(FolderRights, WhatIsMadeInAFolderTakesItsRightsWhateverTheUmask) {
  struct TCase {
    unsigned folder, file, subfolder;
  };
  const TCase cases[] = {
      {02770, 0660, 02770},  // an office's group folder
      {0700, 0600, 0700},    // one user's own
      {0755, 0644, 0755},
      {0750, 0640, 0750},
      {01777, 0600, 0700},  // a scratch folder every user writes in passes nothing on
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.folder));
    TTempFolder temp;
    const std::string map = temp / "map";
    ASSERT_EQ(::mkdir(map.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(map.c_str(), c.folder), 0);
    TNauweUmask umask;

    const osfile::TDiskHandle tabel = osfile::CreateDiskFile(map + "/klant.DAT", false);
    ASSERT_NE(tabel, osfile::kInvalidHandle);
    osfile::CloseFileHandle(tabel);
    EXPECT_EQ(ModeOf(map + "/klant.DAT"), c.file) << "a table";

    TIniFile ini(map + "/Facturen oude stijl.ini");
    ini.WriteString("1", "bedrag", "100");
    EXPECT_EQ(ModeOf(map + "/Facturen oude stijl.ini"), c.file) << "an ini file";

    {
      platform::TReplacingFile vervangen(map + "/export.dbf");
      vervangen.Write("x");
      vervangen.Commit();
    }
    EXPECT_EQ(ModeOf(map + "/export.dbf"), c.file) << "a file written anew";

    std::error_code ec;
    ASSERT_TRUE(platform::MakeFolders(map + "/P1/fotos", ec)) << ec.message();
    EXPECT_EQ(ModeOf(map + "/P1"), c.subfolder) << "a project folder";
    EXPECT_EQ(ModeOf(map + "/P1/fotos"), c.subfolder) << "a folder in it";

    const int fd = ::open((map + "/brief.rtf").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(platform::GiveRightsTo(map + "/brief.rtf"));
    EXPECT_EQ(ModeOf(map + "/brief.rtf"), c.file) << "a file a library made";
  }
}

// A file of this user's that an older version made narrower is widened when
// it is written anew or made again, and found by the check of a folder; a
// private file written anew in a folder that is not shared stays private.
TEST(FolderRights, NarrowerFilesOfThisUserAreWidenedAndPrivateOnesStayPrivate) {
  TTempFolder temp;
  const std::string map = temp / "map";
  ASSERT_EQ(::mkdir(map.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(map.c_str(), 02770), 0);
  const std::string journaal = temp.WriteFile("map/klant.JNL");
  const std::string ini = temp.WriteFile("map/oud.ini", "[a]\nb=1\n");
  ASSERT_EQ(::chmod(journaal.c_str(), 0640), 0);
  ASSERT_EQ(::chmod(ini.c_str(), 0644), 0);
  EXPECT_EQ(platform::FirstNotWritable(map), "");
  EXPECT_EQ(ModeOf(journaal), 0660u) << "widened by the check";
  TIniFile(ini).WriteString("a", "b", "2");
  EXPECT_EQ(ModeOf(ini), 0664u) << "the group may write it again";

  const std::string eigen = temp.MakeDir("eigen");
  ASSERT_EQ(::chmod(eigen.c_str(), 0755), 0);
  const std::string instellingen = temp.WriteFile("eigen/Palentor.ini", "[a]\nb=1\n");
  ASSERT_EQ(::chmod(instellingen.c_str(), 0600), 0);
  TIniFile(instellingen).WriteString("a", "b", "2");
  EXPECT_EQ(ModeOf(instellingen), 0600u);
}

}  // namespace
