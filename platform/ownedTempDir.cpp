// Temporary folders held by their process through a lock on a file inside.
#include "platform/ownedTempDir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

#include "platform/removeTree.h"
#include "platform/wholeFileLock.h"

namespace platform {

namespace {

constexpr const char* kOwnerFile = ".owner";
constexpr size_t kRandomPart = 6;  // mkdtemp's XXXXXX

bool TryLock(int fd) {
  flock fl = WholeFileLock(F_WRLCK);
  while (::fcntl(fd, F_OFD_SETLK, &fl) != 0)
    if (errno != EINTR) return false;
  return true;
}

// When the system started, from its uptime; 0 when unknown.
time_t SystemStart() {
  timespec now{}, up{};
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0 || ::clock_gettime(CLOCK_BOOTTIME, &up) != 0)
    return 0;
  return now.tv_sec - up.tv_sec;
}

// Nothing in the folder but, when given, the entry allowed.
bool HoldsOnly(int folderFd, const char* allowed) {
  const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return false;
  }
  bool only = true;
  while (dirent* e = ::readdir(dir)) {
    const char* n = e->d_name;
    if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0) continue;
    if (allowed != nullptr && std::strcmp(n, allowed) == 0) continue;
    only = false;
  }
  ::closedir(dir);
  return only;
}

// One folder of the sweep: its own, not a link, of this user.
void SweepFolder(const std::string& root, const std::string& name, time_t systemStart) {
  const std::string path = root + "/" + name;
  const int folderFd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folderFd < 0) return;
  struct stat st {};
  if (::fstat(folderFd, &st) != 0 || st.st_uid != ::getuid()) {
    ::close(folderFd);
    return;
  }
  const int owner = ::openat(folderFd, kOwnerFile, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  std::error_code error;
  if (owner >= 0) {
    // Held while the folder goes, so that no one else sweeps it meanwhile,
    // nor a process that is making it takes it (it makes another).
    if (TryLock(owner)) RemoveTree(path, error);
    ::close(owner);
  } else if (errno == ENOENT && systemStart > 0 && st.st_mtime < systemStart &&
             HoldsOnly(folderFd, nullptr)) {
    ::unlinkat(AT_FDCWD, path.c_str(), AT_REMOVEDIR);
  }
  ::close(folderFd);
}

void Sweep(const std::string& root, const std::string& prefix) {
  DIR* dir = ::opendir(root.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() == prefix.size() + kRandomPart && name.compare(0, prefix.size(), prefix) == 0)
      names.push_back(name);
  }
  ::closedir(dir);
  const time_t systemStart = SystemStart();
  for (const std::string& name : names)
    SweepFolder(root, name, systemStart);
}

// A new folder with its lock taken; empty when it could not be made, false
// in again when another process's sweep took it first (try another).
std::string MakeOne(const std::string& root, const std::string& prefix, bool& again) {
  again = false;
  std::string templ = root + "/" + prefix + std::string(kRandomPart, 'X');
  if (::mkdtemp(templ.data()) == nullptr) return std::string();
  const int folderFd = ::open(templ.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folderFd < 0) return std::string();
  const int owner =
      ::openat(folderFd, kOwnerFile, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  struct stat mine {
  }, named{}, ownerNow{}, ownerNamed{};
  // Still the folder and the file made here once the lock is held: a sweep
  // that came between may have taken them.
  const bool held = owner >= 0 && TryLock(owner) && ::fstat(folderFd, &mine) == 0 &&
                    ::lstat(templ.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
                    mine.st_ino == named.st_ino && ::fstat(owner, &ownerNow) == 0 &&
                    ::fstatat(folderFd, kOwnerFile, &ownerNamed, AT_SYMLINK_NOFOLLOW) == 0 &&
                    ownerNow.st_ino == ownerNamed.st_ino;
  ::close(folderFd);
  if (!held) {
    if (owner >= 0)
      ::close(owner);
    else
      ::rmdir(templ.c_str());
    again = owner >= 0;
    return std::string();
  }
  // The descriptor stays open, and the lock held, until the process ends.
  return templ;
}

}  // namespace

std::string MakeOwnedTempDir(const std::string& root, const std::string& prefix) {
  Sweep(root, prefix);
  for (int attempt = 0; attempt < 8; ++attempt) {
    bool again = false;
    std::string made = MakeOne(root, prefix, again);
    if (!made.empty() || !again) return made;
  }
  return std::string();
}

void RemoveOwnedTempDir(const std::string& folder) {
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folderFd < 0) return;
  if (HoldsOnly(folderFd, kOwnerFile)) {
    ::unlinkat(folderFd, kOwnerFile, 0);
    ::unlinkat(AT_FDCWD, folder.c_str(), AT_REMOVEDIR);
  }
  ::close(folderFd);
}

}  // namespace platform
