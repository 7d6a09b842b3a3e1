// libFuzzer target: the three files of a table, damaged at will, opened,
// walked and read (fileFuzzHarness.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/fileFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  filefuzz::RunFileImageInput(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
