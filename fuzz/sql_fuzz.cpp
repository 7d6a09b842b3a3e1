// libFuzzer target: whole SQL texts prepared and run against a small database.
#include <cstddef>
#include <cstdint>

#include "fuzz/sqlFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sqlfuzz::RunStatementInput(std::string_view(reinterpret_cast<const char*>(data), size));
  // Idle pooled tokens would look like growth to the leak check; a token that
  // never came back is still reported.
  ExpTokenPool().Clear();
  return 0;
}
