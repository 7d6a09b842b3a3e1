// Archive zip names and listings of project document folders.
#include "DataAccess/zylSessionArchiefU.h"

#include <filesystem>
#include <vector>

#include "All/XStringList.h"
#include "All/zylText.h"
#include "platform/zipFile.h"

namespace fs = std::filesystem;

namespace {

// Works out where a folder's packed documents lie and lists them, or lists the loose tree when
// that zip is not there. HasArchiefFiles and ListArchiefZip both ask ArchiefZipExists first, then
// read either ArchiefZipEntries or ArchiefTreeEntries; the two sources are not mixed. Folder names
// pass through WithoutTrailingSeparators, because filename() of a path that ends in a separator is
// empty.
std::string WithoutTrailingSeparators(std::string folder) {
  // The size test keeps the root "/" from becoming an empty name.
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
    folder.pop_back();
  return folder;
}

// The relative paths of the tree below folder, folders with a trailing "/".
std::vector<std::string> ArchiefTreeEntries(const std::string& folder) {
  std::vector<std::string> entries;
  std::error_code ec;
  const fs::path root(WithoutTrailingSeparators(folder));
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
  // An error ends the walk and keeps the entries found so far; a missing folder gives none.
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::string relative = it->path().lexically_relative(root).generic_string();
    // A link is an entry of its own, never a folder to descend into.
    if (it->is_directory(ec) && !it->is_symlink(ec)) relative += "/";
    entries.push_back(relative);
  }
  return entries;
}

std::vector<std::string> ArchiefZipEntries(const std::string& folder) {
  std::vector<std::string> names, entries;
  std::string error;
  platform::ListZipEntries(ArchiefZipFileName(folder), names, error);
  for (const std::string& name : names)
    if (!TrimText(name).empty()) entries.push_back(name);
  return entries;
}

}  // namespace

std::string ArchiefZipFileName(const std::string& folder) {
  const std::string plain = WithoutTrailingSeparators(folder);
  return plain + "/" + fs::path(plain).filename().string() + ".zip";
}

bool ArchiefZipExists(const std::string& folder) {
  std::error_code ec;
  return fs::is_regular_file(ArchiefZipFileName(folder), ec);
}

bool HasArchiefFiles(const std::string& folder) {
  if (ArchiefZipExists(folder)) return !ArchiefZipEntries(folder).empty();
  // Folder entries end in "/", so a tree of empty folders gives false, while a linked folder
  // counts as a file.
  for (const std::string& entry : ArchiefTreeEntries(folder))
    if (entry.back() != '/') return true;
  return false;
}

void ListArchiefZip(const std::string& folder, TXStringList& list) {
  const std::vector<std::string> entries =
      ArchiefZipExists(folder) ? ArchiefZipEntries(folder) : ArchiefTreeEntries(folder);
  for (const std::string& entry : entries)
    list.Add(entry);
}
