/*
 * Opens a lock file and turns byte offsets into separate locks, taken and probed through fcntl
 * requests that ByteLock builds. Both constructors rely on Open, which leaves either a regular
 * file's descriptor in fd_ with error_ 0, or fd_ at -1 with an errno value in error_. The lock,
 * read and write methods test fd_ and answer false, or do nothing, when the open failed. A
 * process-wide refusal record, set and cleared by SharedLockFileRefusal, can make the read-write
 * constructor fail before it touches the disk.
 */
#include "platform/sharedLockFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "platform/folderRights.h"

namespace platform {
namespace {

flock ByteLock(short type, uint64_t offset) {
  flock fl{};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  // One byte per lock, so offsets 4 and 5 lock independently; the byte need not exist in the file.
  fl.l_len = 1;
  fl.l_pid = 0;  // required for OFD locks
  return fl;
}

struct Refusal {
  bool active = false;
  std::string pathEnd;
  int osError = 0;
};

Refusal& CurrentRefusal() {
  static Refusal refusal;
  return refusal;
}

bool Refused(const std::string& path) {
  const Refusal& r = CurrentRefusal();
  // The size test comes first, since the subtraction would wrap for a path shorter than pathEnd.
  return r.active && path.size() >= r.pathEnd.size() &&
         path.compare(path.size() - r.pathEnd.size(), r.pathEnd.size(), r.pathEnd) == 0;
}

}  // namespace

SharedLockFile::SharedLockFile(const std::string& path, bool create, unsigned mode) {
  if (Refused(path)) {
    error_ = CurrentRefusal().osError;
    return;
  }
  const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW;
  if (create) {
    // O_EXCL tells a new file from one already there: EEXIST leads on to the plain open below,
    // while another error ends here with error_ kept.
    Open(path, flags | O_CREAT | O_EXCL, mode);
    if (fd_ < 0 && error_ != EEXIST) return;
  }
  if (fd_ < 0) Open(path, flags, 0);
  if (fd_ < 0 || !create) return;
  // The umask narrowed what was made, or an older make gave fewer rights:
  // the file gets them, as far as it is this user's to change.
  const size_t slash = path.find_last_of('/');
  (void)GiveFileRights(fd_, mode & 07777,
                       slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1));
}

SharedLockFile::SharedLockFile(const std::string& path, ReadOnly) {
  Open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
}

void SharedLockFile::Open(const std::string& path, int flags, unsigned mode) {
  // Not blocking: a pipe by that name would hold an open for reading.
  fd_ = ::open(path.c_str(), flags | O_NONBLOCK, static_cast<mode_t>(mode));
  error_ = fd_ < 0 ? errno : 0;
  struct stat st {};
  if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
    // A pipe or a device by that name is no lock file.
    ::close(fd_);
    fd_ = -1;
    error_ = EINVAL;
  }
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
  // The kernel overwrites fl with a conflicting lock, or sets its type to F_UNLCK when there is
  // none; asking as a writer makes read locks conflict too.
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
    // Zero means the file ended before count bytes; the memset has already zeroed what stays
    // unread.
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

SharedLockFileRefusal::SharedLockFileRefusal(std::string pathEnd, int osError) {
  // There is one record for the process: a second refusal replaces the first, and the end of
  // either clears it.
  CurrentRefusal() = {true, std::move(pathEnd), osError};
}

SharedLockFileRefusal::~SharedLockFileRefusal() {
  CurrentRefusal() = {};
}

}  // namespace platform
