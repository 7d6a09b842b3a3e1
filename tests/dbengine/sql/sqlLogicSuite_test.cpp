// The peer suite: every file of the SQL logic test in sqllogictest/; no record
// that this dialect covers may fail. The figures of each file (and the reasons
// for its skips) are printed with the test. A test run takes the first
// kBoundedQueries query records of each file (the index files have queried
// every one of their tables long before that); ZYL_SQLLOGICTEST_ALL=1 runs the
// files whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dbengine/sql/sqlLogicTest.h"

namespace sqllogicsuite_test {

// The copy in the source tree; the test list is made when the program starts,
// before any environment of the test run is known.
std::filesystem::path SuiteFolder() {
  if (const char* root = std::getenv("ZYL_TEST_SOURCE"))
    return std::filesystem::path(root) / "tests" / "dbengine" / "sql" / "sqllogictest";
  return ZYL_SQLLOGICTEST_DIR;
}

std::vector<std::string> SuiteFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(SuiteFolder(), ec))
    if (e.path().extension() == ".test") files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

constexpr int kBoundedQueries = 1500;

TLogicTestOptions SuiteOptions() {
  TLogicTestOptions options;
  const char* all = std::getenv("ZYL_SQLLOGICTEST_ALL");
  if (all == nullptr || std::string(all) != "1") options.maxQueries = kBoundedQueries;
  return options;
}

class SqlLogicSuite : public testing::TestWithParam<std::string> {};

TEST_P(SqlLogicSuite, NoCoveredRecordFails) {
  const TLogicTestReport r =
      RunLogicTestFile((SuiteFolder() / GetParam()).string(), SuiteOptions());
  std::fputs(FormatLogicTestReport(r).c_str(), stdout);
  EXPECT_EQ(r.failed, 0);
  EXPECT_GT(r.passed, 0);
  // The index files hold only what the dialect has: nothing of them is skipped.
  if (GetParam().rfind("index_", 0) == 0) {
    EXPECT_EQ(r.skipped, 0);
  }
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param.substr(0, info.param.size() - 5);
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Files, SqlLogicSuite, testing::ValuesIn(SuiteFiles()), TestName);

TEST(SqlLogicRunner, Md5OfValues) {
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"),
            "9e107d9d372bb6826bd81d3542a419d6");
}

}  // namespace sqllogicsuite_test
