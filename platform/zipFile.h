// Reading the table of contents of a zip archive on disk (minizip).
// Thread-safe (each call opens its own handle).
#pragma once

#include <string>
#include <vector>

namespace platform {

// The entry names of the archive in their stored order, as stored ("/" as
// separator, folders ending in "/"). False, with error set, when the file
// cannot be opened or is no zip archive; names then holds what was read.
bool ListZipEntries(const std::string& fileName, std::vector<std::string>& names,
                    std::string& error);

}  // namespace platform
