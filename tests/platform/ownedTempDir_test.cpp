// Temporary folders held by their process: one of a killed process goes at
// the next process's start, one of a living process stays, and only folders
// of this user in the folder's own name form are ever touched.
#include "platform/ownedTempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "common/tempFolder.h"
#include "platform/process.h"

namespace {

const std::string kChild = ZYL_TEST_CHILD;

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

class OwnedTempDir : public testing::Test {
 protected:
  TTempFolder root, markers;
  std::string prefix = "kluis-" + std::to_string(::getuid()) + "-";
  int started = 0;

  struct TChild {
    pid_t pid;
    std::string folder;
  };
  // A process that makes the engine's temporary folder as the program does
  // (TMPDIR pointing at root) and lives on.
  TChild Start() {
    ScopedEnv tmpdir("TMPDIR", root.Path());
    const std::string marker = markers / std::to_string(++started);
    EXPECT_TRUE(platform::ShellSucceeded(platform::StartProgram(kChild, {"tempdir", marker})));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Exists(marker) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::istringstream in(ReadWholeFile(marker));
    TChild child{};
    in >> child.pid >> child.folder;
    return child;
  }
  static void Kill(const TChild& child) {
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
  }
};

TEST_F(OwnedTempDir, AKilledProcessesFolderGoesAtTheNextStartALivingOnesStays) {
  const TChild a = Start(), b = Start();
  ASSERT_NE(a.folder, b.folder);
  EXPECT_TRUE(Exists(a.folder)) << "a living process's folder stays";
  Kill(a);
  // What a killed process left in its folder goes with it.
  std::ofstream(a.folder + "/12345.DAT") << "x";
  ASSERT_TRUE(Exists(a.folder));
  const TChild c = Start();
  EXPECT_FALSE(Exists(a.folder));
  EXPECT_TRUE(Exists(b.folder));
  EXPECT_TRUE(Exists(c.folder));
  Kill(b);
  Kill(c);
}

TEST_F(OwnedTempDir, OnlyThisUsersDeadFoldersOfItsNameFormGo) {
  const auto folder = [&](const std::string& name) { return root.MakeDir(name); };
  const auto age = [](const std::string& path) {
    const timespec times[2] = {{1, 0}, {1, 0}};  // 1970: before the system started
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
  };
  // Without a lock file: empty and older than the system's start.
  const std::string oldEmpty = folder(prefix + "aaaaaa");
  age(oldEmpty);
  const std::string newEmpty = folder(prefix + "bbbbbb");
  const std::string oldFull = folder(prefix + "cccccc");
  std::ofstream(oldFull + "/x") << "x";
  age(oldFull);
  // With one: held by this process, or by no one.
  const std::string held = folder(prefix + "dddddd");
  const int holder = ::open((held + "/.owner").c_str(), O_RDWR | O_CREAT, 0600);
  flock fl{};
  fl.l_type = F_WRLCK;
  ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &fl), 0);
  const std::string dead = folder(prefix + "eeeeee");
  std::ofstream(dead + "/.owner") << "";
  std::ofstream(dead + "/T.DAT") << "x";
  // Not of the form: another name, a longer one, a link to a dead folder.
  const std::string other = folder("kluis-99999-ffffff");
  std::ofstream(other + "/.owner") << "";
  const std::string longer = folder(prefix + "ggggggg");
  std::ofstream(longer + "/.owner") << "";
  const std::string target = folder("target");
  std::ofstream(target + "/.owner") << "";
  ASSERT_EQ(::symlink(target.c_str(), (root / (prefix + "hhhhhh")).c_str()), 0);
  std::string foreign;
  if (::getuid() == 0) {
    foreign = folder(prefix + "iiiiii");
    std::ofstream(foreign + "/.owner") << "";
    ASSERT_EQ(::chown(foreign.c_str(), 12345, 12345), 0);
  }

  const std::string made = platform::MakeOwnedTempDir(root.Path(), prefix);
  ASSERT_FALSE(made.empty());
  struct stat st {};
  ASSERT_EQ(::stat(made.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(Exists(made + "/.owner"));
  EXPECT_FALSE(Exists(oldEmpty));
  EXPECT_FALSE(Exists(dead));
  for (const std::string& kept : {newEmpty, oldFull, held, other, longer, target + "/.owner"})
    EXPECT_TRUE(Exists(kept)) << kept;
  EXPECT_TRUE(Exists(root / (prefix + "hhhhhh")));
  if (!foreign.empty()) {
    EXPECT_TRUE(Exists(foreign)) << "another user's";
  }
  ::close(holder);

  // At a normal exit the folder goes when only its lock file is left.
  std::ofstream(made + "/12345.TMP") << "x";
  platform::RemoveOwnedTempDir(made);
  EXPECT_TRUE(Exists(made));
  std::filesystem::remove(made + "/12345.TMP");
  platform::RemoveOwnedTempDir(made);
  EXPECT_FALSE(Exists(made));
}

}  // namespace
