// A small file in a shared folder through which processes coordinate: write
// locks on single bytes, held through an open file description (F_OFD_SETLK),
// which the system lets go when the last descriptor of the open goes, however
// the process ends; and plain reads and writes at offsets. Locks of two opens
// conflict also within one process. No link is followed.
// Thread-safety: one object per thread; a SharedLockFileRefusal is made and
// ended while no other thread opens one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class SharedLockFile {
 public:
  struct ReadOnly {};
  // Opens the file for reading and writing, creating it when create is set:
  // then the file gets the rights of mode, which the umask does not narrow
  // (every process of those who share the folder must be able to open it),
  // and a file of this user's with fewer rights gets them too. IsOpen()
  // false when it cannot be had, Error() then says why (an errno value:
  // EACCES, ELOOP for a link, EISDIR, ENOTDIR, ...).
  SharedLockFile(const std::string& path, bool create, unsigned mode = 0660);
  // Opens an existing file for reading only: its locks can be looked at
  // (LockedElsewhere) and its bytes read, nothing taken or written.
  SharedLockFile(const std::string& path, ReadOnly);
  ~SharedLockFile();
  SharedLockFile(const SharedLockFile&) = delete;
  SharedLockFile& operator=(const SharedLockFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Error() const { return error_; }
  // The write lock of the byte, at once (false when another open holds it)
  // or waiting for it.
  bool TryLock(uint64_t offset);
  bool Lock(uint64_t offset);
  void Unlock(uint64_t offset);
  // Whether another open holds a lock on the byte (never takes it).
  bool LockedElsewhere(uint64_t offset) const;
  // False when fewer bytes could be read (the rest of buffer is zero) or
  // written.
  bool ReadAt(void* buffer, size_t count, uint64_t offset) const;
  bool WriteAt(const void* buffer, size_t count, uint64_t offset);

 private:
  void Open(const std::string& path, int flags, unsigned mode);

  int fd_ = -1;
  int error_ = 0;
};

// For tests: while one exists, an open for writing of a shared lock file
// whose path ends in pathEnd fails with osError, as the system refuses a
// file another user made without rights for this one (opens for reading
// pass, as the file's read rights let them).
class SharedLockFileRefusal {
 public:
  SharedLockFileRefusal(std::string pathEnd, int osError);
  ~SharedLockFileRefusal();
  SharedLockFileRefusal(const SharedLockFileRefusal&) = delete;
  SharedLockFileRefusal& operator=(const SharedLockFileRefusal&) = delete;
};

}  // namespace platform
