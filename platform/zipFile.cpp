// The table of contents of a zip archive through minizip's file reader.
#include "platform/zipFile.h"

#include <minizip/unzip.h>

namespace platform {

bool ListZipEntries(const std::string& fileName, std::vector<std::string>& names,
                    std::string& error) {
  names.clear();
  error.clear();
  unzFile zip = unzOpen64(fileName.c_str());
  if (zip == nullptr) {
    error = "geen zip-archief";
    return false;
  }
  int r = unzGoToFirstFile(zip);
  for (; r == UNZ_OK; r = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    std::string name(info.size_filename, '\0');
    if (unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr,
                                0, nullptr, 0) != UNZ_OK)
      break;
    names.push_back(name);
  }
  unzClose(zip);
  // The walk ends with END_OF_LIST_OF_FILE; anything else is damage.
  if (r != UNZ_END_OF_LIST_OF_FILE) {
    error = "beschadigd zip-archief";
    return false;
  }
  return true;
}

}  // namespace platform
