// Replays the statement fuzzers' corpora (seeds and every finding kept there)
// through the same harness, so a fixed crash stays fixed; the execution
// fuzzer's check (every table verifies after the script) over both.
#include <gtest/gtest.h>

#include "dbengine/sql/fuzzCorpus.h"
#include "fuzz/sqlFuzzHarness.h"

namespace sqlfuzz_test {

TEST(SqlFuzzCorpus, EveryStatementRunsClean) {
  EXPECT_GT(ReplayFuzzCorpus("sql_corpus", sqlfuzz::RunStatementInput), 0);
}

TEST(SqlFuzzCorpus, EveryTableVerifiesAfterEachScript) {
  for (const char* corpus : {"sqlexec_corpus", "sql_corpus"}) {
    EXPECT_GT(
        ReplayFuzzCorpus(
            corpus, [](const std::string& data) { EXPECT_EQ(sqlfuzz::RunCheckedInput(data), ""); }),
        0)
        << corpus;
  }
}

}  // namespace sqlfuzz_test
