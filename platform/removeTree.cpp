// Link-safe removal: every entry is looked at and removed relative to an open
// descriptor of its folder, and folders are opened with O_NOFOLLOW, so a path
// is resolved by the kernel only up to the folder that holds the entry to
// remove.
#include "platform/removeTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform {

namespace {

class TFolderFd {
 public:
  explicit TFolderFd(int fd) : fd_(fd) {}
  ~TFolderFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFolderFd(const TFolderFd&) = delete;
  TFolderFd& operator=(const TFolderFd&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

bool Fail(int err, std::error_code& error) {
  error.assign(err, std::system_category());
  return false;
}

// Splits path into the folder that holds its last component and that
// component, ignoring trailing "/". False (EINVAL) when there is no last
// component that names an entry of its own.
bool SplitLast(const std::string& path, std::string& folder, std::string& name,
               std::error_code& error) {
  const size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return Fail(EINVAL, error);
  const size_t slash = path.rfind('/', end);
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  name = path.substr(start, end + 1 - start);
  if (name == "." || name == "..") return Fail(EINVAL, error);
  folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  return true;
}

bool RemoveEntry(int folderFd, const char* name, std::uintmax_t& count, std::error_code& error);

// Removes everything in the open folder; takes over fd.
bool RemoveContents(int fd, std::uintmax_t& count, std::error_code& error) {
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    const int err = errno;
    ::close(fd);
    return Fail(err, error);
  }
  // The names are read first: removing entries while readdir runs may make
  // it skip some.
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
    errno = 0;
  }
  bool ok = errno == 0 || Fail(errno, error);
  for (size_t i = 0; ok && i < names.size(); ++i)
    ok = RemoveEntry(::dirfd(dir), names[i].c_str(), count, error);
  ::closedir(dir);
  return ok;
}

// Removes the entry name of the open folder: a folder with its contents,
// anything else (a link too) by unlinking it. An entry that is gone already
// counts as removed by someone else.
bool RemoveEntry(int folderFd, const char* name, std::uintmax_t& count, std::error_code& error) {
  struct stat st;
  if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT || Fail(errno, error);
  if (S_ISDIR(st.st_mode)) {
    const int fd = ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      if (!RemoveContents(fd, count, error)) return false;
      if (::unlinkat(folderFd, name, AT_REMOVEDIR) != 0)
        return errno == ENOENT || Fail(errno, error);
      ++count;
      return true;
    }
    if (errno == ENOENT) return true;
    // Swapped for a link (or a file) since the look: remove that instead.
    if (errno != ELOOP && errno != ENOTDIR) return Fail(errno, error);
  }
  if (::unlinkat(folderFd, name, 0) != 0) return errno == ENOENT || Fail(errno, error);
  ++count;
  return true;
}

}  // namespace

std::uintmax_t RemoveTree(const std::string& path, std::error_code& error) {
  error.clear();
  std::string folder, name;
  if (!SplitLast(path, folder, name, error)) return 0;
  const TFolderFd parent(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (parent.Get() < 0) {
    if (errno != ENOENT) Fail(errno, error);
    return 0;
  }
  std::uintmax_t count = 0;
  RemoveEntry(parent.Get(), name.c_str(), count, error);
  return count;
}

bool RemoveFile(const std::string& path, std::error_code& error) {
  error.clear();
  std::string folder, name;
  if (!SplitLast(path, folder, name, error)) return false;
  const TFolderFd parent(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (parent.Get() < 0) return Fail(errno, error);
  if (::unlinkat(parent.Get(), name.c_str(), 0) != 0) return Fail(errno, error);
  return true;
}

}  // namespace platform
