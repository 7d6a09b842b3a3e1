// Reading Palentor.zys for the tools.
#include "tools/core/makerDataU.h"

#include <algorithm>
#include <fstream>

#include "All/zylText.h"

namespace tools {

// Looks up one key by reading the whole file anew on each call; a file that cannot be opened
// yields no lines, and so the empty text.
std::string MakerDataValue(const std::string& makerDataFile, const std::string& key) {
  std::ifstream in(makerDataFile, std::ios::binary);
  std::string line, value;
  auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
  };
  const std::string wanted = lower(key);
  while (std::getline(in, line)) {
    const size_t comment = line.find("//");
    // Cut before the "=" is looked for, so no value can hold "//": "a=b//c" gives "b", and a "="
    // that stands only in the comment does not count.
    if (comment != std::string::npos) line.erase(comment);
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (lower(TrimText(line.substr(0, eq))) == wanted) value = TrimText(line.substr(eq + 1));
  }
  return value;
}

}  // namespace tools
