// Writes the file-image fuzzer's seed inputs (small valid tables made by the
// engine) into the folder given, one file per seed.
#include <cstdio>
#include <fstream>
#include <string>

#include "fuzz/fileFuzzHarness.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  for (const auto& [name, input] : filefuzz::MakeSeeds()) {
    std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
    out.write(input.data(), static_cast<std::streamsize>(input.size()));
    if (!out) return 1;
    std::printf("%s: %zu bytes\n", name.c_str(), input.size());
  }
  return 0;
}
