// Failures of the operating system put into the engine's disk calls, for the
// tests of the layers above the engine (the engine's own tests have
// tests/dbengine/faultyDisk.h): the engine meets them in the call where it
// would meet them in life, with the errno the system gives, and its own code
// runs unchanged. Installed for the object's lifetime, one at a time.
// Thread-safety: change the faults only while no engine call runs.
#pragma once

#include <memory>
#include <string>

class TDiskFaults {
 public:
  TDiskFaults();
  ~TDiskFaults();
  TDiskFaults(const TDiskFaults&) = delete;
  TDiskFaults& operator=(const TDiskFaults&) = delete;

  // A file whose path ends in pathEnd (letter case ignored) cannot be opened
  // for writing any more: such an open fails with osError (EPERM for a file
  // made immutable, EROFS, EACCES); reading it still works.
  void RefuseWriting(const std::string& pathEnd, int osError);
  // Every write and flush of a file (a journal too) whose path ends in
  // pathEnd (empty: every file) fails with osError (ENOSPC: the disk full).
  void FailWrites(const std::string& pathEnd, int osError);
  // The faults gone: the files work as the system lets them. A file the
  // engine holds open read-only stays so until it opens it again.
  void Clear();

 private:
  class TServices;
  std::unique_ptr<TServices> services_;
};
