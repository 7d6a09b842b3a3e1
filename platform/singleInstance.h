// The named single-instance block: one program holds it while it runs (the
// backup tool holds "ZYLBACKUP367"), others probe it. The block is a write
// lock on a file in the user's private runtime folder, held through an open
// file description; the kernel drops it when the holder ends in any way, so a
// crashed holder never blocks a start, and no other user can create or lock
// the file. Thread-safety: one object per thread; probing is safe anywhere.
#pragma once

#include <string>

namespace platform {

class SingleInstanceBlock {
 public:
  // Tries to take the block at once (never waits); Held() tells the outcome.
  explicit SingleInstanceBlock(const std::string& name);
  ~SingleInstanceBlock();
  SingleInstanceBlock(const SingleInstanceBlock&) = delete;
  SingleInstanceBlock& operator=(const SingleInstanceBlock&) = delete;

  bool Held() const { return fd_ >= 0; }
  // Not held because another process holds it (otherwise the block could
  // not be made at all: no private runtime folder, a file that cannot be
  // made or locked).
  bool HeldByAnother() const { return heldByAnother_; }
  void Release();

 private:
  int fd_ = -1;
  bool heldByAnother_ = false;
};

// Whether some process (this one included) holds the block. Probing never
// takes the lock, so it cannot make a starting holder fail.
bool SingleInstanceHeld(const std::string& name);

// The lock file of a block name; empty when the name is not a plain name of
// letters, digits, "_", "-" and "." or when there is no private runtime folder.
std::string SingleInstanceLockPath(const std::string& name);

}  // namespace platform
