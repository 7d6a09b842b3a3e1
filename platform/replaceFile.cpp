// Files written under a temporary name and renamed when complete.
#include "platform/replaceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/folderRights.h"

namespace platform {

// Fills a temporary file beside the target and renames it over the target once it is on disk.
// Bytes come through Write, or from another writer by name after CloseForOtherWriter; Commit then
// syncs, closes and renames. Fail closes and unlinks the temporary file before raising, and the
// destructor removes one that was never committed.
TReplacingFile::TReplacingFile(std::string target) : target_(std::move(target)) {
  for (int attempt = 0; fd_ < 0; ++attempt) {
    tempName_ = target_ + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
    fd_ = ::open(tempName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Only a taken name is tried again, with the next number: "a.txt.tmp71_0", then
    // "a.txt.tmp71_1".
    if (fd_ < 0 && (errno != EEXIST || attempt >= 100)) {
      const int error = errno;
      tempName_.clear();
      throw EFileWriteError("cannot create " + target_ + ": " + std::strerror(error), 0,
                            CauseOfWriteError(error, target_));
    }
  }
  const std::string folder = std::filesystem::path(target_).parent_path().string();
  (void)GiveFileRights(fd_, ReplacementRights(target_), folder.empty() ? "." : folder);
}

TReplacingFile::~TReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !tempName_.empty()) ::unlink(tempName_.c_str());
}

void TReplacingFile::Fail(const std::string& what) {
  // Saved first, since close and unlink may change errno.
  const int error = errno;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ::unlink(tempName_.c_str());
  tempName_.clear();
  throw EFileWriteError(what + " " + target_ + ": " + std::strerror(error), 0,
                        CauseOfWriteError(error, target_));
}

void TReplacingFile::Write(std::string_view bytes) {
  if (fd_ < 0) Fail("cannot write");
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("cannot write");
    // write may take only a part: of 10000 bytes with 4096 taken, 5904 remain for the next round.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void TReplacingFile::CloseForOtherWriter() {
  if (fd_ < 0) return;
  const int fd = fd_;
  // Cleared before closing, so that Fail does not close the same number again; by then it may
  // belong to another thread's file.
  fd_ = -1;
  if (::close(fd) != 0) Fail("cannot write");
}

void TReplacingFile::Commit() {
  if (tempName_.empty()) Fail("cannot write");
  if (fd_ < 0) fd_ = ::open(tempName_.c_str(), O_RDONLY | O_CLOEXEC);
  // Synced before the rename, so that the target's name does not come to stand for data still
  // unwritten.
  if (fd_ < 0 || ::fsync(fd_) != 0) Fail("cannot write");
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail("cannot write");
  if (::rename(tempName_.c_str(), target_.c_str()) != 0) Fail("cannot replace");
  committed_ = true;
  // Make the rename itself durable.
  std::filesystem::path folder = std::filesystem::path(target_).parent_path();
  if (folder.empty()) folder = ".";
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
}

}  // namespace platform
