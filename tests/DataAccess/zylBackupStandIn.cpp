// Stands for the backup tool in the session's close-down test: it looks at
// what the tool would copy and writes what it found to a report file, named
// with the settings file and the table folders in its environment:
//   ZYL_STANDIN_REPORT    the report (written under a temporary name, then
//                         renamed, so a reader sees all of it or nothing)
//   ZYL_STANDIN_SETTINGS  the settings file
//   ZYL_STANDIN_TABLES    the table folders, separated by ":"
// Report lines: "args:" and the arguments; "settings:ok" when the file holds
// the whole record with its magic number, else "settings:bad"; "tables:" and
// the number of table files; "open:" and each table file another process
// still has open (an exclusive open fails).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/osFile.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const char* report = std::getenv("ZYL_STANDIN_REPORT");
  const char* settings = std::getenv("ZYL_STANDIN_SETTINGS");
  const char* tables = std::getenv("ZYL_STANDIN_TABLES");
  if (report == nullptr || settings == nullptr || tables == nullptr) return 2;
  std::ostringstream out;
  out << "args:";
  for (int i = 1; i < argc; ++i)
    out << (i > 1 ? " " : "") << argv[i];
  out << "\n";

  std::ifstream in(settings, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const bool whole = bytes.size() >= 2000 && uint8_t(bytes[0]) == 0xD2 &&
                     uint8_t(bytes[1]) == 0x04 && bytes[2] == 0 &&
                     bytes[3] == 0;  // 1234, little-endian
  out << "settings:" << (whole ? "ok" : "bad") << "\n";

  int count = 0;
  std::stringstream folders(tables);
  std::string open;
  for (std::string folder; std::getline(folders, folder, ':');) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".dat" && ext != ".DAT" && ext != ".idx" && ext != ".IDX") continue;
      ++count;
      const osfile::TDiskHandle h = osfile::OpenDiskFile(
          entry.path().string(), osfile::kAccessReadWrite | osfile::kShareExclusive, false);
      if (h == osfile::kInvalidHandle)
        open += "open:" + entry.path().filename().string() + "\n";
      else
        osfile::CloseFileHandle(h);
    }
  }
  out << "tables:" << count << "\n" << open;

  const std::string temp = std::string(report) + ".tmp";
  std::ofstream(temp, std::ios::binary) << out.str();
  fs::rename(temp, report);
  return 0;
}
