#include "platform/sharedLockFile.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace platform {
namespace {

flock ByteLock(short type, uint64_t offset) {
  flock fl{};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = 1;
  fl.l_pid = 0;  // required for OFD locks
  return fl;
}

}  // namespace

SharedLockFile::SharedLockFile(const std::string& path, bool create) {
  const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
  fd_ = ::open(path.c_str(), flags, 0660);
}

SharedLockFile::~SharedLockFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool SharedLockFile::TryLock(uint64_t offset) {
  if (fd_ < 0) return false;
  flock fl = ByteLock(F_WRLCK, offset);
  return ::fcntl(fd_, F_OFD_SETLK, &fl) == 0;
}

bool SharedLockFile::Lock(uint64_t offset) {
  if (fd_ < 0) return false;
  flock fl = ByteLock(F_WRLCK, offset);
  for (;;) {
    if (::fcntl(fd_, F_OFD_SETLKW, &fl) == 0) return true;
    if (errno != EINTR) return false;
  }
}

void SharedLockFile::Unlock(uint64_t offset) {
  if (fd_ < 0) return;
  flock fl = ByteLock(F_UNLCK, offset);
  ::fcntl(fd_, F_OFD_SETLK, &fl);
}

bool SharedLockFile::LockedElsewhere(uint64_t offset) const {
  if (fd_ < 0) return false;
  flock fl = ByteLock(F_WRLCK, offset);
  return ::fcntl(fd_, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

bool SharedLockFile::ReadAt(void* buffer, size_t count, uint64_t offset) const {
  std::memset(buffer, 0, count);
  if (fd_ < 0) return false;
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + done, count - done,
                              static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool SharedLockFile::WriteAt(const void* buffer, size_t count, uint64_t offset) {
  if (fd_ < 0) return false;
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pwrite(fd_, static_cast<const char*>(buffer) + done, count - done,
                               static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace platform
