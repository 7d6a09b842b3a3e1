// Replays the expression fuzzer's corpus (seeds and every finding kept there)
// through the same harness, so a fixed crash stays fixed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/exprFuzzHarness.h"

namespace {

TEST(ExpressionFuzzCorpus, EveryInputRunsClean) {
  const char* root = std::getenv("ZYL_TEST_SOURCE");
  std::filesystem::path source =
      root ? std::filesystem::path(root)
           : std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "..";
  std::filesystem::path dir = source / "fuzz" / "corpus";
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    exprfuzz::RunExpressionInput(data.str());
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
}

// Every mode byte over a few texts: flags, contexts and locales all run.
TEST(ExpressionFuzzCorpus, AllModes) {
  for (int mode = 0; mode < 256; ++mode)
    for (const char* text :
         {"Qty = 1 AND Active", "COUNT(*) + ?", "'Name' LIKE 'S%'", "x IN (SELECT"})
      exprfuzz::RunExpressionInput(std::string(1, static_cast<char>(mode)) + text);
}

}  // namespace
