// A small file in a shared folder through which processes coordinate: write
// locks on single bytes, held through an open file description (F_OFD_SETLK),
// which the system lets go when the last descriptor of the open goes, however
// the process ends; and plain reads and writes at offsets. Locks of two opens
// conflict also within one process. No link is followed.
// Thread-safety: one object per thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class SharedLockFile {
 public:
  // Opens the file for reading and writing, creating it (0660) when create
  // is set; IsOpen() false when it cannot be had.
  SharedLockFile(const std::string& path, bool create);
  ~SharedLockFile();
  SharedLockFile(const SharedLockFile&) = delete;
  SharedLockFile& operator=(const SharedLockFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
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
  int fd_ = -1;
};

}  // namespace platform
