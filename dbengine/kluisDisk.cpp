// Default disk services over the platform's file services, and the one place
// where names are resolved for the disk.
#include "dbengine/kluisDisk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

#include "dbengine/kluisUtils.h"
#include "platform/folderRights.h"

using osfile::TDiskHandle;

namespace kluis {

namespace {
// Turns the names the engine passes into paths on disk and hands the operations on to the
// platform's osfile routines. Operations on a named table file first go through ResolveDiskName,
// which looks for another spelling only when the name does not exist as written; operations on an
// open handle pass straight on. Side files skip that step and reach the system calls under their
// exact name. Callers get the object in use from DiskServices(), and SetDiskServices swaps it.
// Existence is asked with lstat, so a link counts as present even when its target is gone.
bool PathExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The entry of folder that equals name without regard to case; empty when none.
std::string FindEntryIgnoringCase(const std::string& folder, const std::string& name) {
  // An empty folder means the current directory; opendir would fail on an empty string.
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return std::string();
  const std::string wanted = FoldCase(name);
  std::string best;
  while (dirent* e = readdir(dir)) {
    // The view points into readdir's own buffer and holds only until the next readdir or closedir,
    // so a match is copied into best.
    const std::string_view entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    // readdir promises no order, so the smallest match in byte order is kept and the answer stays
    // the same from call to call. With KLANT.DAT and Klant.dat both present, klant.dat finds
    // KLANT.DAT, because 'L' sorts before 'l'.
    if (EqualsFolded(entry, wanted) && (best.empty() || entry < best)) best = entry;
  }
  closedir(dir);
  return best;
}
}  // namespace

std::string ResolveDiskName(const std::string& name) {
  const std::string path = NormalizePathDelimiters(name);
  // A name that exists as written wins over entries that differ only in case, and costs no folder
  // read.
  if (path.empty() || PathExists(path)) return path;
  // A missing file of a folder that exists as written (the usual case: a
  // file about to be made, a side file looked for) needs only that folder's
  // entries; every part before it would be kept as written.
  const size_t lastSlash = path.rfind('/');
  // A name directly under the root, or one that ends in a slash, is left to the loop below.
  if (lastSlash != std::string::npos && lastSlash > 0 && lastSlash + 1 < path.size()) {
    const std::string folder = path.substr(0, lastSlash + 1);
    const std::string part = path.substr(lastSlash + 1);
    // The folder keeps its trailing slash here, so lstat follows a link to a directory and fails
    // on a plain file.
    if (part != "." && part != ".." && PathExists(folder)) {
      // With KLANT.DAT in data/, the name data/klant.dat becomes data/KLANT.DAT; with no match it
      // stays data/klant.dat and can be created so.
      const std::string found = FindEntryIgnoringCase(folder, part);
      return folder + (found.empty() ? part : found);
    }
  }
  std::string out;
  size_t pos = 0;
  if (path[0] == '/') {
    out.push_back('/');
    pos = 1;
  }
  bool searching = true;  // stops at the first part that exists in no form
  // For a/b the parts are a (pos 0, slash 1) and b (pos 2, slash 3, the size); pos then becomes 4
  // and the loop ends. A path that ends in a slash gives one empty last part, which adds nothing.
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(pos, slash - pos);
    const bool last = slash == path.size();
    // Each part is tested behind the parts already corrected in out, so a match in an upper folder
    // counts for the ones below it. Empty parts from doubled slashes, "." and ".." are copied
    // without a search.
    if (!part.empty() && part != "." && part != ".." && searching && !PathExists(out + part)) {
      std::string found = FindEntryIgnoringCase(out, part);
      if (found.empty())
        searching = false;
      else
        part = found;
    }
    out += part;
    if (!last) out += '/';
    pos = slash + 1;
  }
  return out;
}

bool IsSymbolicLink(const std::string& name) {
  struct stat st;
  // lstat describes the link itself, where stat would describe the file it points to.
  return lstat(ResolveDiskName(name).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string SymbolicLinkRemark(const std::string& name) {
  // The look-up makes system calls that can overwrite errno, and RaiseEngineError reads errno only
  // later, so the value is put back before returning.
  const int error = errno;  // the failure's, which the error reports
  const bool link = IsSymbolicLink(name);
  errno = error;
  if (!link) return std::string();
  return "The file '" + name +
         "' is a symbolic link; the engine neither opens nor creates its files through a link";
}

}  // namespace kluis

TDiskHandle TDiskServices::Open(const std::string& name, uint8_t mode, bool temporary) {
  return osfile::OpenDiskFile(kluis::ResolveDiskName(name), mode, temporary);
}
TDiskHandle TDiskServices::Create(const std::string& name, bool temporary) {
  return osfile::CreateDiskFile(kluis::ResolveDiskName(name), temporary);
}
bool TDiskServices::Close(TDiskHandle handle) {
  return osfile::CloseFileHandle(handle);
}
bool TDiskServices::Delete(const std::string& name) {
  return osfile::DeleteDiskFile(kluis::ResolveDiskName(name));
}
bool TDiskServices::Rename(const std::string& oldName, const std::string& newName) {
  // The new name is resolved too, so a target that exists in another case is the one meant:
  // renaming to klant.dat where KLANT.DAT exists gives KLANT.DAT as the target.
  return osfile::RenameDiskFile(kluis::ResolveDiskName(oldName), kluis::ResolveDiskName(newName));
}
bool TDiskServices::DeleteHeld(TDiskHandle handle, const std::string& name) {
  return osfile::DeleteHeldDiskFile(handle, kluis::ResolveDiskName(name));
}
bool TDiskServices::RenameHeld(TDiskHandle handle, const std::string& oldName,
                               const std::string& newName) {
  return osfile::RenameHeldDiskFile(handle, kluis::ResolveDiskName(oldName),
                                    kluis::ResolveDiskName(newName));
}
bool TDiskServices::Replace(const std::string& oldName, const std::string& newName) {
  return osfile::ReplaceDiskFile(kluis::ResolveDiskName(oldName), kluis::ResolveDiskName(newName));
}
bool TDiskServices::SyncFolder(const std::string& folder) {
  return osfile::SyncDiskFolder(kluis::ResolveDiskName(folder));
}
int64_t TDiskServices::Seek(TDiskHandle handle, int origin, int64_t offset) {
  return osfile::SeekDiskFile(handle, origin, offset);
}
int64_t TDiskServices::Read(TDiskHandle handle, void* buffer, size_t count) {
  return osfile::ReadDiskFile(handle, buffer, count);
}
int64_t TDiskServices::Write(TDiskHandle handle, const void* buffer, size_t count) {
  return osfile::WriteDiskFile(handle, buffer, count);
}
int64_t TDiskServices::ReadAt(TDiskHandle handle, void* buffer, size_t count, int64_t offset) {
  return osfile::ReadDiskFileAt(handle, buffer, count, offset);
}
void TDiskServices::ReadScattered(TDiskHandle handle, osfile::TDiskRead* reads, size_t count) {
  osfile::ReadDiskFileScattered(handle, reads, count);
}
void TDiskServices::ReadEachAt(TDiskHandle handle, osfile::TDiskRead* reads, size_t count) {
  // ReadAt is virtual, so services that override it see every one of these reads.
  osfile::ReadEachPlace(reads, count, [&](void* buffer, size_t n, int64_t offset) {
    return ReadAt(handle, buffer, n, offset);
  });
}
int64_t TDiskServices::WriteAt(TDiskHandle handle, const void* buffer, size_t count,
                               int64_t offset) {
  return osfile::WriteDiskFileAt(handle, buffer, count, offset);
}
int64_t TDiskServices::WritePartsAt(TDiskHandle handle, const osfile::TDiskPart* parts,
                                    size_t count, int64_t offset) {
  return osfile::WriteDiskFilePartsAt(handle, parts, count, offset);
}
bool TDiskServices::Truncate(TDiskHandle handle) {
  return osfile::TruncateDiskFile(handle);
}
bool TDiskServices::Flush(TDiskHandle handle) {
  return osfile::FlushDiskFile(handle);
}
const uint8_t* TDiskServices::Map(TDiskHandle handle, int64_t length) {
  return osfile::MapDiskFile(handle, length);
}
bool TDiskServices::Stamp(TDiskHandle handle, osfile::TDiskFileStamp& stamp) {
  return osfile::StampDiskFile(handle, stamp);
}
bool TDiskServices::Lock(TDiskHandle handle, uint64_t length, uint64_t offset) {
  return osfile::LockDiskRange(handle, length, offset);
}
bool TDiskServices::Unlock(TDiskHandle handle, uint64_t length, uint64_t offset) {
  return osfile::UnlockDiskRange(handle, length, offset);
}
bool TDiskServices::LockBytes(TDiskHandle handle, uint64_t length, uint64_t offset) {
  return osfile::LockDiskBytes(handle, length, offset);
}
bool TDiskServices::UnlockSpan(TDiskHandle handle, uint64_t length, uint64_t offset) {
  return osfile::UnlockDiskSpan(handle, length, offset);
}
int32_t TDiskServices::Attributes(const std::string& name) {
  return osfile::GetDiskFileAttributes(kluis::ResolveDiskName(name));
}
bool TDiskServices::Exists(const std::string& name) {
  return osfile::FileExistsOnDisk(kluis::ResolveDiskName(name));
}
// An existing file of that name is emptied, not refused. O_NOFOLLOW makes the open fail when the
// last part of the name is a symbolic link, and O_CLOEXEC keeps the descriptor out of programs
// started with exec.
TDiskHandle TDiskServices::CreateSideFile(const std::string& exactName) {
  // A table's journal is written by every program that writes the table:
  // it takes the rights of the table's folder, as the table did.
  const int fd = open(exactName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                      platform::RightsAt(exactName).file);
  if (fd < 0) return osfile::kInvalidHandle;
  (void)platform::GiveFileRights(fd, exactName);
  return fd;
}
bool TDiskServices::DeleteSideFile(const std::string& exactName) {
  // Also false when there was no such file; errno then holds ENOENT.
  return unlink(exactName.c_str()) == 0;
}
bool TDiskServices::SideFileExists(const std::string& exactName) {
  struct stat st;
  return lstat(exactName.c_str(), &st) == 0;
}
int64_t TDiskServices::SideFileSize(const std::string& exactName) {
  struct stat st;
  return lstat(exactName.c_str(), &st) == 0 ? int64_t(st.st_size) : -1;
}
std::vector<std::string> TDiskServices::SideFilesIn(const std::string& folder,
                                                    const std::string& suffix) {
  std::vector<std::string> found;
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return found;
  while (dirent* e = readdir(dir)) {
    const std::string_view entry = e->d_name;
    // The entry must be longer than the suffix, so a file named by the suffix alone is not listed.
    // The folder is put in front as given, which is why it must end in its delimiter.
    if (entry.size() > suffix.size() && entry.ends_with(suffix))
      found.push_back(folder + std::string(entry));
  }
  closedir(dir);
  return found;
}
uint16_t TDiskServices::LastErrorCode() {
  return osfile::MapLastOSError();
}
bool TDiskServices::LastFailureWasSharing() {
  return osfile::LastErrorIsSharingViolation();
}

namespace {
TDiskServices& DefaultServices() {
  // Made on first use and by one thread only, so it can be used even while other static objects
  // are still being built.
  static TDiskServices services;
  return services;
}
// Null stands for the default services.
std::atomic<TDiskServices*> current{nullptr};
}  // namespace

TDiskServices& DiskServices() {
  // The acquire pairs with the release in SetDiskServices: a thread that sees the pointer also
  // sees the object fully built. The caller's reference keeps nothing alive, so installed services
  // must outlast the calls made through them.
  TDiskServices* s = current.load(std::memory_order_acquire);
  return s != nullptr ? *s : DefaultServices();
}

void SetDiskServices(TDiskServices* services) {
  current.store(services, std::memory_order_release);
}
