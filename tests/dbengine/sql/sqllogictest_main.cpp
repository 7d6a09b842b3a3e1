// sqllogictest FILE...: runs files of the SQL logic test format against the
// engine and prints, per file, the records run, passed, failed and skipped by
// kind with the reasons for skipping and the first failures; --skips lists
// every skipped record.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "dbengine/sql/sqlLogicTest.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  if (argc < 2) {
    std::fprintf(stderr, "usage: sqllogictest [--failures N] [--skips] FILE...\n");
    return 2;
  }
  TLogicTestOptions options;
  int failed = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--failures") == 0 && i + 1 < argc) {
      options.failureLimit = static_cast<size_t>(std::stoul(argv[++i]));
      continue;
    }
    if (std::strcmp(argv[i], "--skips") == 0) {
      options.listSkips = true;
      continue;
    }
    const TLogicTestReport r = RunLogicTestFile(argv[i], options);
    std::fputs(FormatLogicTestReport(r).c_str(), stdout);
    failed += r.failed;
  }
  return failed == 0 ? 0 : 1;
}
