// libFuzzer target: SQL scripts run against a small database, which must
// verify afterwards (sqlFuzzHarness.h): a statement that leaves a record, an
// index or a BLOB out of step with the rest is a finding, not only a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/sqlFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault =
      sqlfuzz::RunCheckedInput(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!fault.empty()) {
    std::fprintf(stderr, "sqlexec_fuzz: %s\n", fault.c_str());
    std::abort();
  }
  ExpTokenPool().Clear();
  return 0;
}
