// ZylDirs' access probe and folder copy.
#include "tools/core/dirsCopyU.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "All/zylBase.h"
#include "All/zylText.h"
#include "platform/folderRights.h"
#include "platform/replaceFile.h"

namespace fs = std::filesystem;

namespace dirsCopy {
namespace {

// Holds the whole file in memory. An empty file and one that cannot be opened both give an empty
// string; only ok tells them apart.
std::string ReadWholeCopySource(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ok = !in.bad() && in.is_open();
  return bytes;
}

}  // namespace

void ProbeDirAccess(const std::string& folder, bool& readable, bool& writable, std::string& error) {
  error.clear();
  readable = writable = false;
  if (DIR* dir = ::opendir(folder.c_str())) {
    // An empty folder still has its "." entry on the usual file systems, so it counts as readable.
    readable = ::readdir(dir) != nullptr;
    ::closedir(dir);
  }
  if (!readable) return;
  const std::string base = DirWithBackslash(folder);
  for (int n = 0; n <= 1000; ++n) {
    const std::string name = base + std::to_string(n) + ".txt";
    struct stat st {};
    // A name in use is passed over, also when it is a link to nothing. With 0.txt and 1.txt
    // present the attempt is made with 2.txt.
    if (::lstat(name.c_str(), &st) == 0) continue;
    // Made exclusively: never opens a file that appeared meanwhile.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      writable = true;
      ::close(fd);
      ::unlink(name.c_str());
    } else {
      error = std::strerror(errno);
    }
    // The first free name decides, whether making it worked or not. When all 1001 names are taken
    // the loop runs out, with writable false and error empty.
    return;
  }
}

// Writing is only tried in a folder that can be read, so "niet toegankelijk" also covers a folder
// that could be written but not listed.
std::string AccessText(const std::string& folder) {
  bool readable, writable;
  std::string error;
  ProbeDirAccess(folder, readable, writable, error);
  if (readable && writable) return "Kan lezen en schrijven";
  if (readable) return "Alleen leesbaar";
  return "niet toegankelijk";
}

// Copies file by file and stops at the first failure; the files copied before it stay in the new
// folder.
void CopyDirContents(
    const std::string& oldFolder, const std::string& newFolder,
    const std::function<void(const std::string& source, const std::string& target)>& beforeFile) {
  const fs::path from(oldFolder), to(newFolder);
  std::error_code ec;
  // Neither followed nor copied: links, and anything else not a plain file.
  fs::recursive_directory_iterator walk(from, fs::directory_options::none, ec);
  if (ec) throw EZylException("Kan map " + oldFolder + " niet lezen: " + ec.message());
  for (auto end = fs::recursive_directory_iterator(); walk != end; walk.increment(ec)) {
    if (ec) throw EZylException("Kan map " + oldFolder + " niet lezen: " + ec.message());
    const fs::file_status status = walk->symlink_status();
    // Folders are passed over too. They are made only for a file that goes into them, so an empty
    // folder does not appear in the copy.
    if (!fs::is_regular_file(status)) continue;
    // From /a to /b the file /a/x/y.dat becomes /b/x/y.dat.
    const fs::path target = to / fs::relative(walk->path(), from);
    platform::MakeFolders(target.parent_path().string(), ec);  // the copy then says why
    if (beforeFile) beforeFile(walk->path().string(), target.string());
    CopyFileVerified(walk->path().string(), target.string());
  }
}

void CopyFileVerified(const std::string& source, const std::string& target) {
  bool ok = false;
  const std::string bytes = ReadWholeCopySource(source, ok);
  if (!ok) throw EZylException("Kan " + source + " niet lezen");
  try {
    platform::TReplacingFile copy(target);
    copy.Write(bytes);
    // Has to come before the read-back, which opens the temporary file again by its name.
    copy.CloseForOtherWriter();
    bool readBack = false;
    // readBack is set by the call on the left and tested after it. Without that test an empty
    // source would pass even if the copy could not be opened, since both give an empty string.
    if (ReadWholeCopySource(copy.TempName(), readBack) != bytes || !readBack)
      throw EZylException("De kopie van " + source + " verschilt van het origineel");
    // The target gets its new content only here, after the comparison.
    copy.Commit();
  } catch (const platform::EFileWriteError& e) {
    throw EZylException("Kan " + source + " niet kopiëren naar " + target + ": " + e.what());
  }
}

}  // namespace dirsCopy
