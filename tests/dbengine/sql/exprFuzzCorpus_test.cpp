// Replays the expression fuzzer's corpus (seeds and every finding kept there)
// through the same harness, so a fixed crash stays fixed.
#include <gtest/gtest.h>

#include <string>

#include "dbengine/sql/fuzzCorpus.h"
#include "fuzz/exprFuzzHarness.h"

namespace {

TEST(ExpressionFuzzCorpus, EveryInputRunsClean) {
  EXPECT_GT(ReplayFuzzCorpus("corpus", exprfuzz::RunExpressionInput), 0);
}

// Every mode byte over a few texts: flags, contexts and locales all run.
TEST(ExpressionFuzzCorpus, AllModes) {
  for (int mode = 0; mode < 256; ++mode)
    for (const char* text :
         {"Qty = 1 AND Active", "COUNT(*) + ?", "'Name' LIKE 'S%'", "x IN (SELECT"})
      exprfuzz::RunExpressionInput(std::string(1, static_cast<char>(mode)) + text);
}

}  // namespace
