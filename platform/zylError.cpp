// The causes the operating system's errors stand for.
#include "platform/zylError.h"

#include <sys/stat.h>

#include <cerrno>

namespace {
std::string FolderOf(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}
}  // namespace

TErrorCause CauseOfWriteError(int osError, const std::string& file) {
  switch (osError) {
    case ENOSPC:
    case EDQUOT:
      return {TErrorCause::diskFull, FolderOf(file), {}};
    case ENOENT: {
      // The file's folder went away while the program ran.
      const std::string folder = FolderOf(file);
      struct stat st;
      if (!folder.empty() && stat(folder.c_str(), &st) != 0)
        return {TErrorCause::dataFolderMissing, folder, {}};
      return {TErrorCause::fileNotWritable, file, {}};
    }
    case EACCES:
      return {TErrorCause::noWriteRights, file, {}};
    case EPERM:  // also an immutable file, whatever its rights
    case EROFS:
    case EIO:
    case ENODEV:
    case ENXIO:
    case ESTALE:
    case ENOTCONN:
    case ELOOP:  // a symbolic link under the name of a file of the engine's
      return {TErrorCause::fileNotWritable, file, {}};
    default:
      return {};
  }
}
