// A small program that the platform tests start in place of the backup tool
// and of the desktop's opener.
//   zylTestChild hold NAME MARKER   takes the single-instance block NAME,
//                                   writes its pid to MARKER and sleeps
//   zylTestChild tempdir MARKER     makes the engine's temporary folder (in
//                                   $TMPDIR), writes its pid and the folder
//                                   to MARKER and sleeps
//   zylTestChild ARGS...            writes ARGS, one a line, to
//                                   $ZYL_RECORD_FILE, sleeps
//                                   $ZYL_RECORD_SLEEP_MS, exits with
//                                   $ZYL_RECORD_EXIT
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/osFile.h"
#include "platform/singleInstance.h"

namespace {
// Written whole under another name first, so that the waiting test never
// reads half of it.
void WriteMarker(const std::string& marker, const std::string& text) {
  const std::string tmp = marker + ".tmp";
  std::ofstream(tmp) << text;
  std::rename(tmp.c_str(), marker.c_str());
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "tempdir") {
    const std::string folder = osfile::GetTempDir();
    if (folder.empty()) return 3;
    WriteMarker(argv[2], std::to_string(::getpid()) + "\n" + folder + "\n");
    for (;;)
      ::pause();
  }
  if (argc == 4 && std::string(argv[1]) == "hold") {
    platform::SingleInstanceBlock block(argv[2]);
    if (!block.Held()) return 3;
    WriteMarker(argv[3], std::to_string(::getpid()) + "\n");
    for (;;)
      ::pause();
  }
  const char* file = std::getenv("ZYL_RECORD_FILE");
  if (file) {
    std::ofstream out(file, std::ios::app);
    for (int i = 1; i < argc; ++i)
      out << argv[i] << "\n";
  }
  if (const char* ms = std::getenv("ZYL_RECORD_SLEEP_MS"))
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ms)));
  const char* code = std::getenv("ZYL_RECORD_EXIT");
  return code ? std::atoi(code) : 0;
}
