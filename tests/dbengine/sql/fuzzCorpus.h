// The fuzzers' corpora in the source tree, read back by the tests that replay
// them (seeds and every finding kept there), so a fixed crash stays fixed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Calls run with the bytes of every file of fuzz/<folder>; the count of files.
template <class Run>
int ReplayFuzzCorpus(const std::string& folder, Run run) {
  const char* root = std::getenv("ZYL_TEST_SOURCE");
  const std::filesystem::path source =
      root ? std::filesystem::path(root)
           : std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "..";
  const std::filesystem::path dir = source / "fuzz" / folder;
  EXPECT_TRUE(std::filesystem::is_directory(dir)) << dir;
  int inputs = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    SCOPED_TRACE(entry.path().filename().string());
    run(data.str());
    ++inputs;
  }
  return inputs;
}
