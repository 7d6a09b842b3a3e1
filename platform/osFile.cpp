// POSIX implementation of the engine's file services and byte-range locks.
#include "platform/osFile.h"

#include <fcntl.h>
#include <linux/io_uring.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/folderRights.h"
#include "platform/folders.h"
#include "platform/osInfo.h"
#include "platform/ownedTempDir.h"

namespace osfile {

namespace {

// The engine's codes for system failures (the engine's error table holds the
// texts; this layer only names the numbers).
constexpr uint16_t kNotFound = 11010;
constexpr uint16_t kTooManyFiles = 11012;
constexpr uint16_t kAccessDenied = 11013;
constexpr uint16_t kBadHandle = 11014;
constexpr uint16_t kNoMemory = 11016;
constexpr uint16_t kNoDevice = 11023;
constexpr uint16_t kNotSameDevice = 11025;
constexpr uint16_t kUnknown = 11047;
// A full disk (or quota): the engine's write error, whichever call met it.
constexpr uint16_t kWriteError = 9218;

// Ranges held through handles of this process, per file (device, inode). The
// system's OFD locks do not conflict within one open file description, and the
// engine shares one description per file among all its sessions; this table
// gives the conflicts the system does not.
struct THeldRange {
  TDiskHandle handle;
  uint64_t length;
  bool bytes = false;  // each byte a lock of its own, taken together
};
using TFileKey = std::pair<dev_t, ino_t>;
// By offset. Held ranges never overlap, so a range meets a held one only if
// it meets the last one starting before its end: a transaction holding a
// lock on each of many records pays a search per lock, not a walk.
using THeldRanges = std::map<uint64_t, THeldRange>;

// What a lock needs to know of a handle this layer opened, learnt at the
// open: a lock or unlock then costs one system call, not three.
struct THandleInfo {
  TFileKey key;
  short lockType;
};

struct TProcessState {
  std::mutex lock;
  std::map<TFileKey, THeldRanges> held;
  std::map<TDiskHandle, std::string> deleteOnClose;
  std::unordered_map<TDiskHandle, THandleInfo> handles;
};

TProcessState& State() {
  static TProcessState state;
  return state;
}

// The held range that holds the byte at offset, or end.
THeldRanges::iterator HolderOf(THeldRanges& ranges, uint64_t offset) {
  auto it = ranges.upper_bound(offset);
  if (it == ranges.begin()) return ranges.end();
  --it;
  return it->first + it->second.length > offset ? it : ranges.end();
}

bool OverlapsHeld(const THeldRanges& ranges, uint64_t offset, uint64_t length) {
  auto it = ranges.lower_bound(offset + length);
  if (it == ranges.begin()) return false;
  --it;
  return it->first + it->second.length > offset;
}

// Locks taken through a handle opened for reading only are read locks: the
// system refuses write locks there. They still exclude every writer.
short LockTypeFor(TDiskHandle handle) {
  int flags = fcntl(handle, F_GETFL);
  if (flags != -1 && (flags & O_ACCMODE) != O_RDONLY) return F_WRLCK;
  return F_RDLCK;
}

// Asks the system; false when the handle is not open.
bool QueryHandleInfo(TDiskHandle handle, THandleInfo& info) {
  struct stat st;
  if (fstat(handle, &st) != 0) return false;
  info = {{st.st_dev, st.st_ino}, LockTypeFor(handle)};
  return true;
}

// Kept for the handle's life (the caller holds the state's lock).
void RememberHandle(TProcessState& s, TDiskHandle handle) {
  THandleInfo info;
  if (QueryHandleInfo(handle, info)) s.handles[handle] = info;
}

// Handles this layer did not open are asked each time (the caller holds the
// state's lock).
bool HandleInfoOf(TProcessState& s, TDiskHandle handle, THandleInfo& info) {
  const auto it = s.handles.find(handle);
  if (it == s.handles.end()) return QueryHandleInfo(handle, info);
  info = it->second;
  return true;
}

// An open-file-description lock request over a range, sent with fcntl and
// repeated while interrupted.
bool OfdLockCall(TDiskHandle handle, int command, struct flock& fl, short type, uint64_t offset,
                 uint64_t length) {
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(length);
  fl.l_pid = 0;  // required for OFD locks
  while (fcntl(handle, command, &fl) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool SetOfdLock(TDiskHandle handle, short type, uint64_t offset, uint64_t length) {
  struct flock fl;
  return OfdLockCall(handle, F_OFD_SETLK, fl, type, offset, length);
}

// True when a lock of another open file description, in this process or
// another, covers part of the range. Asks only: nothing is locked.
bool HeldElsewhere(TDiskHandle handle, uint64_t offset, uint64_t length) {
  struct flock fl;
  if (!OfdLockCall(handle, F_OFD_GETLK, fl, F_WRLCK, offset, length))
    return true;  // cannot tell: count it as held
  return fl.l_type != F_UNLCK;
}

// The sharing lock of an open. Every open holds the share byte: shared opens
// and read-only exclusive ones for reading, writable exclusive opens and
// creates for writing. A read-only handle cannot take a write lock, so a
// read-only exclusive open also read-locks the byte after it (the exclusive
// mark) and then makes sure no other open holds either byte; a shared open
// makes sure after its lock that no exclusive mark is held. Whichever of two
// racing opens locks second sees the first, so two conflicting opens never
// both succeed (at worst both fail). A conflict is a sharing violation.
bool TakeShareLock(TDiskHandle handle, bool exclusive) {
  const uint64_t mark = kShareLockOffset + 1;
  bool ok;
  if (!exclusive) {
    ok = SetOfdLock(handle, F_RDLCK, kShareLockOffset, 1);
    if (ok && HeldElsewhere(handle, mark, 1)) {
      SetOfdLock(handle, F_UNLCK, kShareLockOffset, 1);
      ok = false;
      errno = EAGAIN;
    }
  } else if (LockTypeFor(handle) == F_WRLCK) {
    ok = SetOfdLock(handle, F_WRLCK, kShareLockOffset, 1);
  } else {
    ok = SetOfdLock(handle, F_RDLCK, mark, 1) && SetOfdLock(handle, F_RDLCK, kShareLockOffset, 1);
    if (ok && HeldElsewhere(handle, kShareLockOffset, 2)) {
      ok = false;
      errno = EAGAIN;
    }
    if (!ok) {
      const int saved = errno;
      SetOfdLock(handle, F_UNLCK, kShareLockOffset, 2);
      errno = saved;
    }
  }
  if (!ok && (errno == EACCES || errno == EAGAIN)) errno = EAGAIN;
  return ok;
}

void CloseKeepingErrno(TDiskHandle handle) {
  int saved = errno;
  close(handle);
  errno = saved;
}

// A directory or device opened by name is refused: only a regular file is a
// table file, a journal or a lock.
bool IsRegularHandle(TDiskHandle fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  if (S_ISREG(st.st_mode)) return true;
  errno = EISDIR;
  return false;
}

// True when another handle, here or in another process, has the file open:
// every open holds a lock on the share byte.
bool OpenElsewhere(const std::string& name) {
  int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;  // cannot probe: let the operation itself decide
  bool busy = HeldElsewhere(fd, kShareLockOffset, 2);
  CloseKeepingErrno(fd);
  return busy;
}

// True when name (a link not followed) is the file the handle has open;
// else errno is ENOENT when the name is gone, ESTALE when it names another.
bool SameDiskFile(TDiskHandle fd, const std::string& name) {
  struct stat held, named;
  if (fstat(fd, &held) != 0 || lstat(name.c_str(), &named) != 0) return false;
  if (held.st_dev == named.st_dev && held.st_ino == named.st_ino) return true;
  errno = ESTALE;
  return false;
}

// A rename that never replaces an existing file: a file that is there
// already is someone's data.
bool RenameNoReplace(const std::string& oldName, const std::string& newName) {
  if (renameat2(AT_FDCWD, oldName.c_str(), AT_FDCWD, newName.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without RENAME_NOREPLACE: check first, then rename.
  if (access(newName.c_str(), F_OK) == 0) {
    errno = EEXIST;
    return false;
  }
  return rename(oldName.c_str(), newName.c_str()) == 0;
}

}  // namespace

std::string GetCurrentDir() {
  std::vector<char> buf(PATH_MAX + 1);
  if (getcwd(buf.data(), buf.size()) == nullptr) return std::string();
  return std::string(buf.data());
}

std::string GetTempDir() {
  static const std::string dir = [] {
    std::string root = platform::TempDir();
    while (root.size() > 1 && root.back() == '/')
      root.pop_back();
    // Held while the process lives; those of dead processes go first.
    const std::string made =
        platform::MakeOwnedTempDir(root, "kluis-" + std::to_string(getuid()) + "-");
    if (made.empty()) return std::string();
    // An empty folder is removed at exit; one that still holds files is kept
    // for the next start to remove.
    static std::string toRemove = made;
    std::atexit([] { platform::RemoveOwnedTempDir(toRemove); });
    return made + "/";
  }();
  return dir;
}

std::string GetMachineName() {
  return platform::ComputerName().substr(0, 15);
}

int32_t GetDiskFileAttributes(const std::string& name) {
  struct stat st;
  if (stat(name.c_str(), &st) != 0) return -1;
  int32_t attr = 0;
  if (S_ISDIR(st.st_mode)) attr |= kAttrDirectory;
  if (access(name.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
    attr |= kAttrReadOnly;
  return attr == 0 ? kAttrNormal : attr;
}

int32_t GetFileDate(const std::string& name) {
  struct stat st;
  if (stat(name.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  struct tm tmv;
  time_t t = st.st_mtime;
  if (localtime_r(&t, &tmv) == nullptr) return -1;
  int year = tmv.tm_year + 1900;
  if (year < 1980 || year > 2107) return -1;
  uint32_t date =
      (uint32_t(year - 1980) << 9) | (uint32_t(tmv.tm_mon + 1) << 5) | uint32_t(tmv.tm_mday);
  uint32_t time =
      (uint32_t(tmv.tm_hour) << 11) | (uint32_t(tmv.tm_min) << 5) | uint32_t(tmv.tm_sec / 2);
  return static_cast<int32_t>((date << 16) | time);
}

bool FileExistsOnDisk(const std::string& name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TDiskHandle OpenDiskFile(const std::string& name, uint8_t mode, bool temporary) {
  int flags = O_CLOEXEC | O_NOCTTY;
  switch (mode & 0x03) {
    case kAccessRead:
      flags |= O_RDONLY;
      break;
    case kAccessWrite:
      flags |= O_WRONLY;
      break;
    default:
      flags |= O_RDWR;
      break;
  }
  // The engine's files are its own: one that is a symbolic link was planted,
  // and is refused (ELOOP) rather than followed.
  TDiskHandle fd = kInvalidHandle;
  // An owner that held the file may have deleted or renamed it between the
  // open and the lock: the handle would reach a file no longer under the
  // name (a dropped table's, or one now under another name).
  for (int attempt = 0;; ++attempt) {
    fd = open(name.c_str(), flags | O_NOFOLLOW);
    if (fd < 0) return kInvalidHandle;
    if (!IsRegularHandle(fd) || !TakeShareLock(fd, (mode & 0xF0) != kShareDenyNone)) {
      CloseKeepingErrno(fd);
      return kInvalidHandle;
    }
    if (SameDiskFile(fd, name)) break;
    const bool gone = errno == ENOENT;
    close(fd);
    if (gone || attempt == 7) {
      errno = gone ? ENOENT : EAGAIN;
      return kInvalidHandle;
    }
  }
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  TProcessState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  RememberHandle(s, fd);
  if (temporary) s.deleteOnClose[fd] = name;
  return fd;
}

TDiskHandle CreateDiskFile(const std::string& name, bool temporary) {
  // Never through a symbolic link: a new file is made with O_EXCL, which
  // follows no link, not even one that points nowhere; a file that is there
  // already (left by a table of that name) is opened with O_NOFOLLOW and
  // emptied below. A link under the name fails either way (EEXIST, then ELOOP).
  const int common = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
  // The file takes its folder's rights (platform/folderRights.h): a table
  // made in a folder its group shares is the group's to write as well.
  const platform::FolderRights rights = platform::RightsAt(name);
  TDiskHandle fd = open(name.c_str(), common | O_CREAT | O_EXCL, rights.file);
  const bool made = fd >= 0;
  if (fd < 0 && errno == EEXIST && !temporary) fd = open(name.c_str(), common);
  if (fd < 0) return kInvalidHandle;
  (void)platform::GiveFileRights(fd, name);
  // Emptied only once no other open holds the file. A file just made is
  // empty already and is not cut: ext4 takes a cut to nothing for a file
  // being replaced and writes out what it holds at its close, and deleting
  // it then waits for that write (a sort's run files, a large result).
  if (!IsRegularHandle(fd) || !TakeShareLock(fd, true) || (!made && ftruncate(fd, 0) != 0)) {
    CloseKeepingErrno(fd);
    return kInvalidHandle;
  }
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  TProcessState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  RememberHandle(s, fd);
  return fd;
}

bool CloseFileHandle(TDiskHandle handle) {
  std::string deleteName;
  {
    TProcessState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    for (auto it = s.held.begin(); it != s.held.end();) {
      auto& ranges = it->second;
      std::erase_if(ranges, [handle](const auto& r) { return r.second.handle == handle; });
      it = ranges.empty() ? s.held.erase(it) : std::next(it);
    }
    s.handles.erase(handle);
    auto d = s.deleteOnClose.find(handle);
    if (d != s.deleteOnClose.end()) {
      deleteName = d->second;
      s.deleteOnClose.erase(d);
    }
  }
  bool ok = close(handle) == 0;
  if (!deleteName.empty()) unlink(deleteName.c_str());
  return ok;
}

bool DeleteDiskFile(const std::string& name) {
  if (OpenElsewhere(name)) {
    errno = EAGAIN;
    return false;
  }
  return unlink(name.c_str()) == 0;
}

bool RenameDiskFile(const std::string& oldName, const std::string& newName) {
  if (OpenElsewhere(oldName)) {
    errno = EAGAIN;
    return false;
  }
  return RenameNoReplace(oldName, newName);
}

bool DeleteHeldDiskFile(TDiskHandle handle, const std::string& name) {
  return SameDiskFile(handle, name) && unlink(name.c_str()) == 0;
}

bool RenameHeldDiskFile(TDiskHandle handle, const std::string& oldName,
                        const std::string& newName) {
  return SameDiskFile(handle, oldName) && RenameNoReplace(oldName, newName);
}

bool ReplaceDiskFile(const std::string& oldName, const std::string& newName) {
  if (OpenElsewhere(oldName) || OpenElsewhere(newName)) {
    errno = EAGAIN;
    return false;
  }
  return rename(oldName.c_str(), newName.c_str()) == 0;
}

bool SyncDiskFolder(const std::string& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  CloseKeepingErrno(fd);
  return ok;
}

int64_t SeekDiskFile(TDiskHandle handle, int origin, int64_t offset) {
  int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
  off_t pos = lseek(handle, static_cast<off_t>(offset), whence);
  return pos < 0 ? -1 : static_cast<int64_t>(pos);
}

namespace {

// Calls transfer(buffer, count, done) (a read or write of the bytes after the
// first done) until count bytes are moved, the file ends (a read of 0) or the
// call fails; an interrupted call is repeated.
template <class Byte, class Transfer>
int64_t TransferAll(Byte* buffer, size_t count, Transfer transfer) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = transfer(buffer + done, count - done, done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

}  // namespace

int64_t ReadDiskFile(TDiskHandle handle, void* buffer, size_t count) {
  return TransferAll(static_cast<char*>(buffer), count,
                     [handle](char* p, size_t n, size_t) { return ::read(handle, p, n); });
}

int64_t WriteDiskFile(TDiskHandle handle, const void* buffer, size_t count) {
  return TransferAll(static_cast<const char*>(buffer), count,
                     [handle](const char* p, size_t n, size_t) { return ::write(handle, p, n); });
}

int64_t ReadDiskFileAt(TDiskHandle handle, void* buffer, size_t count, int64_t offset) {
  return TransferAll(static_cast<char*>(buffer), count, [=](char* p, size_t n, size_t done) {
    return ::pread(handle, p, n, static_cast<off_t>(offset + int64_t(done)));
  });
}

int64_t WriteDiskFileAt(TDiskHandle handle, const void* buffer, size_t count, int64_t offset) {
  return TransferAll(static_cast<const char*>(buffer), count,
                     [=](const char* p, size_t n, size_t done) {
                       return ::pwrite(handle, p, n, static_cast<off_t>(offset + int64_t(done)));
                     });
}

int64_t WriteDiskFilePartsAt(TDiskHandle handle, const TDiskPart* parts, size_t count,
                             int64_t offset) {
  constexpr size_t kMaxParts = 64;
  iovec io[kMaxParts];
  int64_t done = 0;
  size_t first = 0, skip = 0;  // the part to go on with, and its bytes written already
  while (first < count) {
    size_t n = 0, bytes = 0;
    for (size_t k = first; k < count && n < kMaxParts; ++k, ++n) {
      const size_t from = k == first ? skip : 0;
      io[n].iov_base = const_cast<char*>(static_cast<const char*>(parts[k].bytes) + from);
      io[n].iov_len = parts[k].count - from;
      bytes += io[n].iov_len;
    }
    if (bytes == 0) {  // empty parts only
      first += n;
      skip = 0;
      continue;
    }
    // One part is a plain positioned write: the system spares copying in a
    // vector for it.
    const off_t at = static_cast<off_t>(offset + done);
    const ssize_t wrote = n == 1 ? ::pwrite(handle, io[0].iov_base, io[0].iov_len, at)
                                 : ::pwritev(handle, io, int(n), at);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (wrote == 0) break;
    done += wrote;
    // Past the parts written whole.
    size_t left = size_t(wrote);
    while (first < count && left >= parts[first].count - skip) {
      left -= parts[first].count - skip;
      skip = 0;
      ++first;
    }
    skip += left;
  }
  return done;
}

namespace {

// A submission and completion ring of the kernel's (io_uring) for this
// thread's scattered reads: a batch of reads costs one system call instead
// of one each. Set up on first use; where the system refuses it (an old
// kernel, a sandbox that forbids it) the reads go one by one.
class TReadRing {
 public:
  static constexpr unsigned kEntries = 64;

  TReadRing() {
    io_uring_params p{};
    fd_ = int(::syscall(__NR_io_uring_setup, kEntries, &p));
    if (fd_ < 0) return;
    // One mapping for both rings (every kernel that reads by offset and
    // length has it).
    if ((p.features & IORING_FEAT_SINGLE_MMAP) == 0) {
      Close();
      return;
    }
    ringBytes_ = std::max<size_t>(p.sq_off.array + p.sq_entries * sizeof(unsigned),
                                  p.cq_off.cqes + p.cq_entries * sizeof(io_uring_cqe));
    sqeBytes_ = p.sq_entries * sizeof(io_uring_sqe);
    ring_ = ::mmap(nullptr, ringBytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd_,
                   IORING_OFF_SQ_RING);
    sqes_ = ::mmap(nullptr, sqeBytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd_,
                   IORING_OFF_SQES);
    if (ring_ == MAP_FAILED || sqes_ == MAP_FAILED) {
      Close();
      return;
    }
    auto at = [this](uint32_t offset) {
      return reinterpret_cast<unsigned*>(static_cast<char*>(ring_) + offset);
    };
    sqTail_ = at(p.sq_off.tail);
    sqMask_ = *at(p.sq_off.ring_mask);
    sqArray_ = at(p.sq_off.array);
    cqHead_ = at(p.cq_off.head);
    cqTail_ = at(p.cq_off.tail);
    cqMask_ = *at(p.cq_off.ring_mask);
    cqes_ = reinterpret_cast<io_uring_cqe*>(static_cast<char*>(ring_) + p.cq_off.cqes);
  }
  ~TReadRing() { Close(); }
  TReadRing(const TReadRing&) = delete;
  TReadRing& operator=(const TReadRing&) = delete;

  bool Ready() const { return fd_ >= 0 && use_; }
  void SetUse(bool use) { use_ = use; }

  // At most kEntries reads, each read as far as one system read goes: done
  // is its bytes or the negative error number; untouched for a read the
  // kernel did not take.
  void Read(int handle, TDiskRead* reads, size_t count) {
    unsigned tail = *sqTail_;
    for (size_t k = 0; k < count; ++k, ++tail) {
      const unsigned slot = tail & sqMask_;
      io_uring_sqe& e = static_cast<io_uring_sqe*>(sqes_)[slot];
      std::memset(&e, 0, sizeof e);
      e.opcode = IORING_OP_READ;
      e.fd = handle;
      e.addr = reinterpret_cast<uint64_t>(reads[k].buffer);
      e.len = uint32_t(std::min<size_t>(reads[k].count, INT32_MAX));
      e.off = uint64_t(reads[k].offset);
      e.user_data = k;
      sqArray_[slot] = slot;
    }
    __atomic_store_n(sqTail_, tail, __ATOMIC_RELEASE);
    // The kernel takes what it can of the batch at each call; a call that
    // fails takes nothing. After a failure the ring only waits for what it
    // took and is then given up, so no read of this batch stays queued.
    size_t submitted = 0, completed = 0;
    bool broken = false;
    while (completed < (broken ? submitted : count)) {
      const unsigned take = broken ? 0 : unsigned(count - submitted);
      const long entered = ::syscall(__NR_io_uring_enter, fd_, take,
                                     unsigned((broken ? submitted : count) - completed),
                                     IORING_ENTER_GETEVENTS, nullptr, 0);
      if (entered < 0) {
        if (errno == EINTR) continue;
        if (broken) break;
        broken = true;
      } else {
        submitted += size_t(entered);
      }
      unsigned head = *cqHead_;
      const unsigned ready = __atomic_load_n(cqTail_, __ATOMIC_ACQUIRE);
      for (; head != ready; ++head) {
        const io_uring_cqe& c = cqes_[head & cqMask_];
        reads[c.user_data].done = c.res;
        ++completed;
      }
      __atomic_store_n(cqHead_, head, __ATOMIC_RELEASE);
    }
    if (broken) Close();
  }

 private:
  void Close() {
    if (sqes_ != nullptr && sqes_ != MAP_FAILED) ::munmap(sqes_, sqeBytes_);
    if (ring_ != nullptr && ring_ != MAP_FAILED) ::munmap(ring_, ringBytes_);
    if (fd_ >= 0) ::close(fd_);
    sqes_ = ring_ = nullptr;
    fd_ = -1;
  }

  int fd_ = -1;
  bool use_ = true;
  void* ring_ = nullptr;
  void* sqes_ = nullptr;
  size_t ringBytes_ = 0, sqeBytes_ = 0;
  unsigned* sqTail_ = nullptr;
  unsigned sqMask_ = 0;
  unsigned* sqArray_ = nullptr;
  unsigned* cqHead_ = nullptr;
  unsigned* cqTail_ = nullptr;
  unsigned cqMask_ = 0;
  io_uring_cqe* cqes_ = nullptr;
};

// A child process shares its parent's rings (the same kernel object behind
// the same mappings): it must set up its own before it reads. Letting go of
// the inherited one unmaps and closes only the child's copies.
std::atomic<unsigned> forks{0};

void CountFork() {
  forks.fetch_add(1, std::memory_order_relaxed);
}

TReadRing& ThreadReadRing() {
  static const int registered = ::pthread_atfork(nullptr, nullptr, CountFork);
  (void)registered;
  thread_local std::unique_ptr<TReadRing> ring;
  thread_local unsigned madeAt = 0;
  const unsigned now = forks.load(std::memory_order_relaxed);
  if (ring == nullptr || madeAt != now) {
    ring.reset();
    ring = std::make_unique<TReadRing>();
    madeAt = now;
  }
  return *ring;
}

}  // namespace

void ReadDiskFileScattered(TDiskHandle handle, TDiskRead* reads, size_t count) {
  constexpr int64_t kUnread = INT64_MIN;
  for (size_t k = 0; k < count; ++k)
    reads[k].done = kUnread;
  TReadRing& ring = ThreadReadRing();
  for (size_t first = 0; ring.Ready() && first < count; first += TReadRing::kEntries)
    ring.Read(handle, reads + first, std::min<size_t>(count - first, TReadRing::kEntries));
  // What the batches left (a read cut short, a refused one, or no batches
  // at all) is read one place at a time, which also gives a failure its
  // answer.
  for (size_t k = 0; k < count; ++k) {
    TDiskRead& r = reads[k];
    if (r.done >= 0 && (r.done == 0 || size_t(r.done) >= r.count)) continue;
    const size_t done = r.done > 0 ? size_t(r.done) : 0;
    const int64_t more = ReadDiskFileAt(handle, static_cast<char*>(r.buffer) + done, r.count - done,
                                        r.offset + int64_t(done));
    r.done = more < 0 ? -1 : int64_t(done) + more;
  }
}

void UseReadBatches(bool use) {
  ThreadReadRing().SetUse(use);
}

namespace {

// The views the bus-error guard knows, in a table of fixed size that its
// handler reads without a lock: a slot is free while its start is 0, and a
// view is entered (end first) before it is handed out and taken out before
// it is unmapped.
struct TViewSlot {
  std::atomic<uintptr_t> start{0};
  std::atomic<uintptr_t> end{0};
  std::atomic<bool> lost{false};
};
constexpr size_t kViewSlots = 1024;
TViewSlot viewSlots[kViewSlots];
std::mutex viewLock;  // taking and freeing slots; the handler never waits on it
std::atomic<uint64_t> lostPages{0};
struct sigaction earlierBusAction;

// A read of a page a view lost (the file cut under it) gets a page of zeros
// mapped in its place, and the view is marked lost; a bus error anywhere
// else goes to what handled it before.
void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (TViewSlot& slot : viewSlots) {
    const uintptr_t start = slot.start.load(std::memory_order_acquire);
    if (start == 0 || at < start || at >= slot.end.load(std::memory_order_acquire)) continue;
    const uintptr_t pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
    void* page = reinterpret_cast<void*>(at & ~(pageSize - 1));
    if (mmap(page, pageSize, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) !=
        MAP_FAILED) {
      slot.lost.store(true, std::memory_order_release);
      lostPages.fetch_add(1, std::memory_order_release);
      return;
    }
    break;
  }
  if (earlierBusAction.sa_flags & SA_SIGINFO) {
    earlierBusAction.sa_sigaction(signal, info, context);
    return;
  }
  if (earlierBusAction.sa_handler != SIG_DFL && earlierBusAction.sa_handler != SIG_IGN) {
    earlierBusAction.sa_handler(signal);
    return;
  }
  // The default action, at the faulting read once more.
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigaction(SIGBUS, &fallback, nullptr);
}

bool GuardViews() {
  static const bool guarded = [] {
    struct sigaction action = {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGBUS, &action, &earlierBusAction) == 0;
  }();
  return guarded;
}

}  // namespace

const uint8_t* MapDiskFile(TDiskHandle handle, int64_t length) {
  if (length <= 0 || !GuardViews()) return nullptr;
  std::lock_guard<std::mutex> guard(viewLock);
  TViewSlot* slot = nullptr;
  for (TViewSlot& s : viewSlots) {
    if (s.start.load(std::memory_order_relaxed) == 0) {
      slot = &s;
      break;
    }
  }
  if (slot == nullptr) return nullptr;
  void* view = mmap(nullptr, size_t(length), PROT_READ, MAP_SHARED, handle, 0);
  if (view == MAP_FAILED) return nullptr;
  slot->lost.store(false, std::memory_order_relaxed);
  slot->end.store(reinterpret_cast<uintptr_t>(view) + uintptr_t(length), std::memory_order_release);
  slot->start.store(reinterpret_cast<uintptr_t>(view), std::memory_order_release);
  return static_cast<const uint8_t*>(view);
}

void UnmapDiskFile(const uint8_t* view, int64_t length) {
  if (view == nullptr) return;
  {
    std::lock_guard<std::mutex> guard(viewLock);
    for (TViewSlot& s : viewSlots) {
      if (s.start.load(std::memory_order_relaxed) == reinterpret_cast<uintptr_t>(view)) {
        s.start.store(0, std::memory_order_release);
        break;
      }
    }
  }
  munmap(const_cast<uint8_t*>(view), size_t(length));
}

bool ViewLost(const uint8_t* view) {
  for (const TViewSlot& s : viewSlots)
    if (s.start.load(std::memory_order_acquire) == reinterpret_cast<uintptr_t>(view))
      return s.lost.load(std::memory_order_acquire);
  return false;
}

uint64_t LostViews() {
  return lostPages.load(std::memory_order_acquire);
}

bool TruncateDiskFile(TDiskHandle handle) {
  off_t pos = lseek(handle, 0, SEEK_CUR);
  return pos >= 0 && ftruncate(handle, pos) == 0;
}

bool FlushDiskFile(TDiskHandle handle) {
  return fdatasync(handle) == 0;
}

bool StampDiskFile(TDiskHandle handle, TDiskFileStamp& stamp) {
  struct stat st;
  if (fstat(handle, &st) != 0) return false;
  constexpr int64_t kNano = 1000000000;
  stamp.device = uint64_t(st.st_dev);
  stamp.inode = uint64_t(st.st_ino);
  stamp.size = int64_t(st.st_size);
  stamp.modified = int64_t(st.st_mtim.tv_sec) * kNano + st.st_mtim.tv_nsec;
  stamp.changed = int64_t(st.st_ctim.tv_sec) * kNano + st.st_ctim.tv_nsec;
  return true;
}

namespace {

// One system call for the range; the process's table holds it as one range,
// or byte by byte.
bool LockHeldRange(TDiskHandle handle, uint64_t length, uint64_t offset, bool byBytes) {
  if (length == 0 || offset + length < offset || offset + length > uint64_t(INT64_MAX)) {
    errno = EINVAL;
    return false;
  }
  TProcessState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  THandleInfo info;
  if (!HandleInfoOf(s, handle, info)) return false;
  auto& ranges = s.held[info.key];
  if (OverlapsHeld(ranges, offset, length)) {
    errno = EAGAIN;
    return false;
  }
  if (!SetOfdLock(handle, info.lockType, offset, length)) {
    if (errno == EACCES) errno = EAGAIN;
    if (ranges.empty()) s.held.erase(info.key);
    return false;
  }
  ranges.emplace(offset, THeldRange{handle, length, byBytes});
  return true;
}

// Lets go of [from, to) of a run of bytes held one by one: what is left of
// the run on either side stays held.
void CutBytes(THeldRanges& ranges, THeldRanges::iterator run, uint64_t from, uint64_t to) {
  const uint64_t end = run->first + run->second.length;
  const TDiskHandle handle = run->second.handle;
  if (run->first < from)
    run->second.length = from - run->first;
  else
    run = ranges.erase(run);
  if (to < end) ranges.emplace_hint(run, to, THeldRange{handle, end - to, true});
}

}  // namespace

bool LockDiskRange(TDiskHandle handle, uint64_t length, uint64_t offset) {
  return LockHeldRange(handle, length, offset, false);
}

bool LockDiskBytes(TDiskHandle handle, uint64_t length, uint64_t offset) {
  return LockHeldRange(handle, length, offset, true);
}

bool UnlockDiskRange(TDiskHandle handle, uint64_t length, uint64_t offset) {
  TProcessState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  THandleInfo info;
  if (!HandleInfoOf(s, handle, info)) return false;
  auto it = s.held.find(info.key);
  if (it != s.held.end()) {
    auto& ranges = it->second;
    const auto r = HolderOf(ranges, offset);
    // A range as it was locked, or one byte of bytes locked together.
    if (r != ranges.end() && r->second.handle == handle &&
        (r->second.bytes ? length == 1 : r->first == offset && r->second.length == length)) {
      if (!SetOfdLock(handle, F_UNLCK, offset, length)) return false;
      if (r->second.bytes)
        CutBytes(ranges, r, offset, offset + 1);
      else
        ranges.erase(r);
      if (ranges.empty()) s.held.erase(it);
      return true;
    }
  }
  errno = ENOLCK;  // no such range was locked through this handle
  return false;
}

bool UnlockDiskSpan(TDiskHandle handle, uint64_t length, uint64_t offset) {
  if (length == 0 || offset + length < offset) {
    errno = EINVAL;
    return false;
  }
  TProcessState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  THandleInfo info;
  if (!HandleInfoOf(s, handle, info)) return false;
  auto it = s.held.find(info.key);
  if (it != s.held.end()) {
    auto& ranges = it->second;
    const uint64_t end = offset + length;
    // Ranges one after the other from offset to end: each whole inside, or
    // bytes locked together, of which the span takes those inside it.
    const auto first = HolderOf(ranges, offset);
    auto r = first;
    uint64_t at = offset;
    while (r != ranges.end() && at < end && r->second.handle == handle) {
      const uint64_t rangeEnd = r->first + r->second.length;
      if (r->first > at || (!r->second.bytes && (r->first != at || rangeEnd > end))) break;
      at = std::min(rangeEnd, end);
      ++r;
    }
    if (first != ranges.end() && at == end) {
      if (!SetOfdLock(handle, F_UNLCK, offset, length)) return false;
      const auto last = std::prev(r);
      const uint64_t lastEnd = last->first + last->second.length;
      const bool rightLeft = last->second.bytes && lastEnd > end;
      auto from = first;
      if (first->second.bytes && first->first < offset) {
        first->second.length = offset - first->first;
        ++from;
      }
      ranges.erase(from, r);
      if (rightLeft) ranges.emplace_hint(r, end, THeldRange{handle, lastEnd - end, true});
      if (ranges.empty()) s.held.erase(it);
      return true;
    }
  }
  errno = ENOLCK;
  return false;
}

int32_t LastOSError() {
  return errno;
}

bool LastErrorIsSharingViolation() {
  return errno == EAGAIN;
}

int32_t LastSocketError() {
  return 0;
}

uint16_t MapOSError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return kNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EAGAIN:  // sharing violation or a held lock
    case EISDIR:
    case ELOOP:  // a table file that is a symbolic link
    case ETXTBSY:
      return kAccessDenied;
    case EBADF:
      return kBadHandle;
    case ENOMEM:
      return kNoMemory;
    case ENODEV:
    case ENXIO:
      return kNoDevice;
    case EXDEV:
      return kNotSameDevice;
    case ENOSPC:
    case EDQUOT:
      return kWriteError;
    default:
      return kUnknown;
  }
}

uint16_t MapLastOSError() {
  return MapOSError(errno);
}

int64_t GetOSVersion() {
  unsigned major = 0, minor = 0;
  if (std::sscanf(platform::KernelRelease().c_str(), "%u.%u", &major, &minor) < 1) return 0;
  // "major.minor" read back as a decimal number: 6.1 and 6.10 are both 6.1000.
  std::string frac = std::to_string(minor);
  frac = (frac + "0000").substr(0, 4);
  return int64_t(major) * 10000 + std::stoll(frac);
}

int32_t GetOSPlatform() {
  return 2;
}

}  // namespace osfile
