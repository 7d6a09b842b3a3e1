// What is made in a folder takes the folder's rights.
#include "platform/folderRights.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace platform {

namespace {

// Derives permission bits from a folder's mode and puts them on files and folders through open
// descriptors. The public functions find the folder of a path, turn its mode into rights with
// RightsOf, and end in the first GiveRights, which changes the group before the mode and only ever
// adds bits. ReplacementRights merely computes a mode for its caller. FirstNotWritable and
// MakeFolders apply the same rules to a folder's existing files and to newly made folders.
std::string FolderOf(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/')
    p.pop_back();
  const size_t slash = p.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : p.substr(0, slash);
}

FolderRights RightsOf(const struct stat& folder) {
  FolderRights rights;
  // Anything that is not a folder, and a sticky folder, keeps the defaults 0600 and 0700.
  if (!S_ISDIR(folder.st_mode) || (folder.st_mode & S_ISVTX) != 0) return rights;
  // The mask drops execute bits and the OR restores the owner's access: a folder 0555 gives files
  // 0644, a folder 02750 gives 0640.
  rights.file = (folder.st_mode & 0666) | 0600;
  rights.folder = (folder.st_mode & 02777) | 0700;
  return rights;
}

// The folder's group on what fd stands for, where it differs and this user
// may give it (a member of that group); a refusal changes nothing.
void GiveGroup(int fd, const struct stat& st, const struct stat& folder) {
  if (folder.st_gid == st.st_gid || (folder.st_mode & S_ISVTX) != 0) return;
  (void)::fchown(fd, static_cast<uid_t>(-1), folder.st_gid);
}

bool GiveRights(int fd, unsigned rights, const struct stat* folder) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  // Another user's file is never changed; the answer then tells whether it already has all the
  // wanted bits.
  if (st.st_uid != ::geteuid()) return (st.st_mode & rights) == rights;
  if (folder != nullptr) GiveGroup(fd, st, *folder);
  // A change of group may drop the set-group-id bit: the rights go after it.
  if (::fstat(fd, &st) != 0) return false;
  // Bits are only added: 0600 with rights 0660 becomes 0660, while 0755 with rights 0640 stays
  // 0755 and needs no fchmod.
  const mode_t wanted = (st.st_mode & 07777) | static_cast<mode_t>(rights);
  return (st.st_mode & 07777) == wanted || ::fchmod(fd, wanted) == 0;
}

bool GiveRights(int fd, unsigned rights, const std::string& folder) {
  struct stat st {};
  // When the folder cannot be looked at, the group is left alone but the rights are still given.
  return GiveRights(fd, rights, ::stat(folder.c_str(), &st) == 0 ? &st : nullptr);
}

}  // namespace

FolderRights RightsIn(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0) return FolderRights{};
  return RightsOf(st);
}

FolderRights RightsAt(const std::string& path) {
  return RightsIn(FolderOf(path));
}

bool GiveFileRights(int fd, const std::string& path) {
  const std::string folder = FolderOf(path);
  return GiveRights(fd, RightsIn(folder).file, folder);
}

bool GiveFileRights(int fd, unsigned rights, const std::string& groupFolder) {
  return GiveRights(fd, rights, groupFolder);
}

bool GiveRightsAt(int folderFd, const std::string& name) {
  struct stat folder {};
  if (::fstat(folderFd, &folder) != 0) return false;
  const FolderRights rights = RightsOf(folder);
  // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps it from waiting on a pipe
  // without a writer. The type is then checked on the descriptor, so the thing checked is the
  // thing changed.
  const int fd = ::openat(folderFd, name.c_str(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
  if (ok) ok = GiveRights(fd, S_ISDIR(st.st_mode) ? rights.folder : rights.file, &folder);
  ::close(fd);
  return ok;
}

bool GiveRightsTo(const std::string& path) {
  std::string name = path;
  while (name.size() > 1 && name.back() == '/')
    name.pop_back();
  const size_t slash = name.find_last_of('/');
  // "/data/x/" leaves "x" here. For "/" the name comes out empty, openat fails and the answer is
  // false.
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const int folderFd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return false;
  const bool ok = GiveRightsAt(folderFd, name);
  ::close(folderFd);
  return ok;
}

unsigned ReplacementRights(const std::string& target) {
  const std::string folder = FolderOf(target);
  const FolderRights rights = RightsIn(folder);
  struct stat old {};
  // No regular file at target, also when it cannot be looked at, means the rights of a new file.
  if (::stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return rights.file;
  struct stat st {};
  unsigned shared = 0;
  if (::stat(folder.c_str(), &st) == 0 && (st.st_mode & S_ISVTX) == 0) {
    if ((st.st_mode & S_IWGRP) != 0) shared |= 0060;
    if ((st.st_mode & S_IWOTH) != 0) shared |= 0006;
  }
  // An old file 0600 in a folder 0770 becomes 0600 | 0060 = 0660; in a folder 0750 the group may
  // not write, so it stays 0600.
  return (old.st_mode & 0777) | (rights.file & shared);
}

std::string FirstNotWritable(const std::string& folder) {
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return folder;
  std::string first;
  // Tests with the effective user, as opening a file does. Without the execute bit the files
  // inside could not be reached.
  if (::faccessat(folderFd, ".", W_OK | X_OK, AT_EACCESS) != 0) first = folder;
  // closedir also closes the descriptor the listing was given, so it gets a duplicate; folderFd is
  // still needed for the checks below.
  const int listFd = ::dup(folderFd);
  DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
  if (dir == nullptr && listFd >= 0) ::close(listFd);
  std::vector<std::string> names;
  while (dir != nullptr)
    if (dirent* e = ::readdir(dir))
      names.emplace_back(e->d_name);
    else
      break;
  if (dir != nullptr) ::closedir(dir);
  // readdir promises no order; sorting makes the reported name the same on each run.
  std::sort(names.begin(), names.end());
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  struct stat map {};
  const bool metMap = ::fstat(folderFd, &map) == 0;
  const FolderRights rights = metMap ? RightsOf(map) : FolderRights{};
  for (const std::string& name : names) {
    struct stat st {};
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    const bool smaller = (st.st_mode & rights.file) != rights.file ||
                         (metMap && st.st_gid != map.st_gid && (map.st_mode & S_ISVTX) == 0);
    // Widening comes before the write test, so a file of this user's with mode 0400 can still
    // pass. A failure is ignored here because the test below shows its effect.
    if (st.st_uid == ::geteuid() && smaller) (void)GiveRightsAt(folderFd, name);
    // The loop goes on after the first unwritable file, so that this user's remaining files are
    // widened too.
    if (first.empty() && ::faccessat(folderFd, name.c_str(), W_OK, AT_EACCESS) != 0)
      first = prefix + name;
  }
  ::close(folderFd);
  return first;
}

bool MakeFolders(const std::string& path, std::error_code& ec) {
  ec.clear();
  if (path.empty()) {
    ec = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    ec = std::make_error_code(std::errc::not_a_directory);
    return false;
  }
  const std::string above = FolderOf(path);
  // Makes the upper folders first: "a/b/c" makes "a", then "a/b". FolderOf answers "/" and "." for
  // themselves, and the comparison ends the recursion there.
  if (above != path && !MakeFolders(above, ec)) return false;
  const FolderRights rights = RightsIn(above);
  // The umask may narrow this mode; GiveRights below adds the lost bits.
  if (::mkdir(path.c_str(), static_cast<mode_t>(rights.folder)) != 0) {
    const int error = errno;
    // Another process may have made the folder since the first stat. That counts as success and
    // its rights stay untouched. The error was saved first because stat can overwrite errno.
    if (error == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    ec = std::error_code(error, std::generic_category());
    return false;
  }
  // Never through a link put under the name meanwhile: its target keeps
  // its rights.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    (void)GiveRights(fd, rights.folder, above);
    ::close(fd);
  }
  return true;
}

}  // namespace platform
