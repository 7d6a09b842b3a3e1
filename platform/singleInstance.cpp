// Single-instance block over an open-file-description lock (F_OFD_SETLK).
#include "platform/singleInstance.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/folders.h"
#include "platform/wholeFileLock.h"

namespace platform {
namespace {

// No slash passes, so the name cannot lead out of the folder SingleInstanceLockPath joins it to.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string SingleInstanceLockPath(const std::string& name) {
  if (!IsPlainName(name)) return {};
  std::string dir = PrivateRuntimeDir();
  if (dir.empty()) return {};
  return dir + "/" + name + ".lock";
}

SingleInstanceBlock::SingleInstanceBlock(const std::string& name) {
  std::string path = SingleInstanceLockPath(name);
  if (path.empty()) return;
  // O_CLOEXEC keeps a program started by the holder from inheriting the descriptor, which would
  // keep the lock after the holder ended.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  flock fl = WholeFileLock(F_WRLCK);
  if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
    // errno is read before close can change it; EAGAIN and EACCES are the values fcntl gives for a
    // conflicting lock.
    heldByAnother_ = errno == EAGAIN || errno == EACCES;
    ::close(fd);
    return;
  }
  fd_ = fd;
}

SingleInstanceBlock::~SingleInstanceBlock() {
  Release();
}

void SingleInstanceBlock::Release() {
  // The file stays: removing it would race with a starting holder that has
  // just opened it.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool SingleInstanceHeld(const std::string& name) {
  std::string path = SingleInstanceLockPath(name);
  if (path.empty()) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  flock fl = WholeFileLock(F_WRLCK);
  // The probe has an open of its own, so a block held in this same process conflicts as well;
  // F_OFD_GETLK only asks, which is why a read-only descriptor will do.
  bool held = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

}  // namespace platform
