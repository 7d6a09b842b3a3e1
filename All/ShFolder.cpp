// Special folders through the platform layer.
#include "All/ShFolder.h"

bool GetSpecialFolder(int csidl, std::string& path) {
  path = platform::SpecialFolderPath(csidl);
  return !path.empty();
}
