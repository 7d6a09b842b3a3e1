// Replays the statement fuzzer's corpus (seeds and every finding kept there)
// through the same harness, so a fixed crash stays fixed.
#include <gtest/gtest.h>

#include "dbengine/sql/fuzzCorpus.h"
#include "fuzz/sqlFuzzHarness.h"

namespace sqlfuzz_test {

TEST(SqlFuzzCorpus, EveryStatementRunsClean) {
  EXPECT_GT(ReplayFuzzCorpus("sql_corpus", sqlfuzz::RunStatementInput), 0);
}

}  // namespace sqlfuzz_test
