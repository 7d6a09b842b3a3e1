// The runner of the SQL logic test format: statement and query records, result
// types, rowsort and valuesort, hash-threshold with the MD5 of the values, and
// skipif/onlyif with this engine as a database of its own ("kluis"). Records
// whose SQL lies outside this dialect are skipped by rules on their text, each
// skip counted under its reason; a record that passes the rules and fails
// counts as failed. Table definitions (mapped to the dialect), inserts,
// index creation, UPDATE, DELETE and DROP run as SQL; an index that orders
// its columns one by one, which the dialect cannot say, is made through the
// cursor.
#pragma once

#include <map>
#include <string>
#include <vector>

struct TLogicTestOptions {
  int maxQueries = -1;      // stop after this many query records (-1: all)
  size_t failureLimit = 5;  // failures whose first lines are kept
};

struct TLogicTestReport {
  std::string file;
  int passed = 0;
  int failed = 0;
  int skipped = 0;
  std::map<std::string, int> skipReasons;
  std::vector<std::string> failures;  // the first few, with their first lines
  bool halted = false;
  bool cut = false;  // stopped at maxQueries
  int queries = 0;   // query records met (run or skipped)
};

TLogicTestReport RunLogicTestFile(const std::string& path, const TLogicTestOptions& options = {});
// The report as the command-line runner prints it.
std::string FormatLogicTestReport(const TLogicTestReport& report);
// The MD5 of bytes as 32 lower-case hex digits.
std::string Md5Hex(const std::string& bytes);
