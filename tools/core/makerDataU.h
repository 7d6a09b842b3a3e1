// What the tools read of the maker data file Palentor.zys: key and value
// lines, "//" comments, keys without regard to case, the last of a key twice.
// Thread-safety: free functions.
#pragma once

#include <string>

namespace tools {

// The value of key in the file; empty when the file or the key is missing.
std::string MakerDataValue(const std::string& makerDataFile, const std::string& key);

}  // namespace tools
