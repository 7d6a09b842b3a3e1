// Replays the RTF fuzzer's corpus (round-trip files, seeds and every finding
// kept there) through the fuzzer's own harness, so a fixed fault stays fixed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "docTestApp.h"
#include "fuzz/rtfFuzzHarness.h"

namespace {

TEST_F(DocTest, RtfFuzzCorpusRunsClean) {
  const char* root = std::getenv("ZYL_TEST_SOURCE");
  const std::filesystem::path source =
      root ? std::filesystem::path(root)
           : std::filesystem::path(__FILE__).parent_path() / ".." / "..";
  const std::filesystem::path dir = source / "fuzz" / "rtf_corpus";
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    EXPECT_EQ(rtffuzz::RunRtfInput(data.str()), "") << entry.path().filename();
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
}

}  // namespace
