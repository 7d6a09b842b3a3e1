// The runner of the SQL logic test format: statement and query records, result
// types, rowsort and valuesort, hash-threshold with the MD5 of the values, and
// skipif/onlyif with this engine as a database of its own ("kluis"). Every
// record meant for this engine is run. Table definitions are mapped to the
// dialect; an index that orders its columns one by one, which the dialect
// cannot say, is made through the cursor; everything else runs as written.
//
// A record that does not give what the file expects is skipped only for one
// of two kinds of reason, each named and counted: the dialect lacks or refuses
// a construct of it (the engine refuses the record and its text holds that
// construct, or the dialect's rule for it gives other rows, which the runner
// shows by running the record restated for that rule and getting the file's
// rows; or it reads a table that a statement skipped so left otherwise), or
// its rows follow three-valued NULL logic, which the dialect does not have
// (only where it compares with NULL or reads a column holding NULL; the
// restated record gives the file's rows, and the record as written gives
// the rows of the dialect's two-valued NULL rules, spelled out in a
// restatement that compares with NULL nowhere). Anything else is a failure.
#pragma once

#include <map>
#include <string>
#include <vector>

struct TLogicTestOptions {
  int maxQueries = -1;      // stop after this many query records (-1: all)
  size_t failureLimit = 5;  // failures whose first lines are kept
  bool listSkips = false;   // keep every skipped record's line and reason
};

struct TLogicTestReport {
  std::string file;
  int run = 0;  // records run: passed + failed + skipped
  int passed = 0;
  int failed = 0;
  int skippedDialect = 0;    // a construct outside the dialect, or its rule
  int skippedNullLogic = 0;  // rows of three-valued NULL logic
  int otherEngines = 0;      // records for another engine only (onlyif/skipif)
  std::map<std::string, int> dialectReasons;
  std::map<std::string, int> nullLogicReasons;
  std::vector<std::string> failures;  // the first few, with their first lines
  std::vector<std::string> skips;     // with listSkips: "line N: kind: reason"
  bool halted = false;
  bool cut = false;  // stopped at maxQueries
  int queries = 0;   // query records met
  int Skipped() const { return skippedDialect + skippedNullLogic; }
};

TLogicTestReport RunLogicTestFile(const std::string& path, const TLogicTestOptions& options = {});
// The report as the command-line runner prints it.
std::string FormatLogicTestReport(const TLogicTestReport& report);
// The MD5 of bytes as 32 lower-case hex digits.
std::string Md5Hex(const std::string& bytes);
