// libFuzzer target: arbitrary text through the expression parser, type checker,
// evaluator and filter preparation.
#include <cstddef>
#include <cstdint>

#include "fuzz/exprFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  exprfuzz::RunExpressionInput(std::string_view(reinterpret_cast<const char*>(data), size));
  // Idle pooled tokens would look like growth to the leak check; a token that
  // never came back is still reported.
  ExpTokenPool().Clear();
  return 0;
}
