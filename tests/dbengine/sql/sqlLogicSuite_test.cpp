// The peer suite: every file of the SQL logic test in sqllogictest/; no record
// may fail (a record is skipped only for the dialect, sqlLogicTest.h). The
// figures of each file (and the reasons for its skips) are printed with the
// test. A test run takes the first
// kBoundedQueries query records of each file (the index files have queried
// every one of their tables long before that); ZYL_SQLLOGICTEST_ALL=1 runs the
// files whole. The engine's own files in logic/, in the same format, are
// written in the dialect: every record of them passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/tempFolder.h"
#include "dbengine/sql/sqlLogicRewrite.h"
#include "dbengine/sql/sqlLogicTest.h"

namespace sqllogicsuite_test {

// The copy in the source tree (sqllogictest/ or logic/); the test list is
// made when the program starts, before any environment of the test run is
// known.
std::filesystem::path SuiteFolder(const char* name = "sqllogictest") {
  if (const char* root = std::getenv("ZYL_TEST_SOURCE"))
    return std::filesystem::path(root) / "tests" / "dbengine" / "sql" / name;
  return std::filesystem::path(ZYL_SQLLOGIC_DIR) / name;
}

std::vector<std::string> SuiteFiles(const char* name = "sqllogictest") {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(SuiteFolder(name), ec))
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
    EXPECT_EQ(r.Skipped(), 0);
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

class SqlLogicOwn : public testing::TestWithParam<std::string> {};

TEST_P(SqlLogicOwn, EveryRecordPasses) {
  TLogicTestOptions options;
  options.failureLimit = 20;
  const TLogicTestReport r =
      RunLogicTestFile((SuiteFolder("logic") / GetParam()).string(), options);
  std::fputs(FormatLogicTestReport(r).c_str(), stdout);
  EXPECT_EQ(r.failed, 0);
  EXPECT_EQ(r.Skipped(), 0);
  EXPECT_GT(r.passed, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, SqlLogicOwn, testing::ValuesIn(SuiteFiles("logic")), TestName);

// The runner's own rules on a small file: every record meant for this engine
// runs, statements that the file expects to fail and DROPs of tables it does
// not know included; a skip is either a construct the engine refuses or a
// difference that the dialect's rule explains exactly; a guarded halt is
// another engine's. The line numbers are those of the records below.
TEST(SqlLogicRunner, RunsEveryRecordAndSkipsOnlyForTheDialect) {
  const char* const file = R"(statement ok
CREATE TABLE t1(a INTEGER, b INTEGER, c TEXT)

statement ok
INSERT INTO t1 VALUES(1, 2, 'x')

statement ok
INSERT INTO t1 VALUES(NULL, 5, 'y')

statement ok
INSERT INTO t1 VALUES(3, 4, 'z')

statement ok
UPDATE t1 SET c = NULL WHERE a = 3

query T rowsort
SELECT c FROM t1
----
NULL
x
y

statement error
UPDATE t1 SET z = 'foo'

statement error
SELECT a FROM t1

statement ok
DROP TABLE nosuch

query I rowsort
SELECT CASE WHEN a > 1 THEN 1 ELSE 0 END FROM t1
----
0
0
1

query I rowsort
SELECT b FROM t1 WHERE a NOT BETWEEN 2 AND 5
----
2

query I rowsort
SELECT b FROM t1 WHERE a NOT BETWEEN 2 AND 5
----
4

query R rowsort
SELECT b / 2 FROM t1 WHERE b = 5
----
2.000

query R rowsort
SELECT b / 2 FROM t1 WHERE b = 5
----
3.000

skipif sqlite
halt

onlyif sqlite
query I nosort
SELECT 1
----
1

query I nosort
SELECT COUNT(*) FROM t1
----
3

halt

query I nosort
SELECT 1 FROM t1
----
2
)";
  TTempFolder folder;
  TLogicTestOptions options;
  options.failureLimit = 100;
  options.listSkips = true;
  const TLogicTestReport r = RunLogicTestFile(folder.WriteFile("runner.test", file), options);
  std::vector<std::string> failed;
  for (const std::string& f : r.failures)
    failed.push_back(f.substr(0, f.find(':')));
  EXPECT_EQ(failed, (std::vector<std::string>{"line 26", "line 29", "line 44", "line 54"}));
  EXPECT_EQ(r.skips, (std::vector<std::string>{
                         "line 32: outside the dialect: CASE",
                         "line 39: three-valued NULL logic: conditions on NULL",
                         "line 49: outside the dialect: '/' between whole numbers gives a FLOAT",
                     }));
  EXPECT_EQ(r.run, 15);
  EXPECT_EQ(r.passed, 8);
  EXPECT_EQ(r.otherEngines, 1);
  EXPECT_TRUE(r.halted);
}

// A skip names what the engine refused: the construct its message names, or
// the one where its parser stopped, not the first the text holds (CAST to
// SMALLINT is the dialect's); the dialect's rules for a NULL literal as a
// left operand, a sign before a text, COUNT(*) in HAVING, REPLACE INTO and a
// UNION chain grouped from its end (the chain restated in reverse gives the
// file's rows). A refusal no rule explains is a failure.
TEST(SqlLogicRunner, NamesTheConstructTheEngineRefused) {
  const char* const file = R"(statement ok
CREATE TABLE t1(a INTEGER, b INTEGER, d TEXT)

statement ok
INSERT INTO t1 VALUES(1, 2, 'x')

statement ok
INSERT INTO t1 VALUES(3, 4, 'y')

query II rowsort
SELECT CAST(a AS SMALLINT), CASE WHEN a > 1 THEN 1 ELSE 0 END FROM t1
----
1
0
3
1

query I rowsort
SELECT a IN (SELECT b FROM t1) FROM t1
----
0
0

query I rowsort
SELECT a FROM t1 WHERE NULL IN (1, 2)
----

query I rowsort
SELECT -d FROM t1
----
0
0

query I rowsort
SELECT a FROM t1 GROUP BY a HAVING COUNT(*) > 0
----
1
3

query I rowsort
SELECT a FROM t1 UNION SELECT a FROM t1 UNION ALL SELECT a FROM t1
----
1
1
3
3

query I rowsort
SELECT a + d FROM t1
----
1
3

statement ok
REPLACE INTO t1 VALUES(3, 5, 'z')
)";
  TTempFolder folder;
  TLogicTestOptions options;
  options.listSkips = true;
  const TLogicTestReport r = RunLogicTestFile(folder.WriteFile("refused.test", file), options);
  EXPECT_EQ(r.skips, (std::vector<std::string>{
                         "line 10: outside the dialect: CASE",
                         "line 18: outside the dialect: a sub-select in the select list",
                         "line 24: outside the dialect: NULL as the left operand",
                         "line 28: outside the dialect: a sign before a text",
                         "line 34: outside the dialect: COUNT(*) in HAVING",
                         "line 40: outside the dialect: a UNION chain grouped from its end",
                         "line 54: outside the dialect: REPLACE INTO",
                     }));
  ASSERT_EQ(r.failures.size(), 1u);
  EXPECT_EQ(r.failures[0].substr(0, 8), "line 48:");
}

// Each skip names the rule of the dialect that refused the record or gave its
// rows: one record per rule, with the rows the file gives (three-valued
// logic, as SQLite computes them). A NULL literal (or arithmetic with one)
// as a left operand, also in parentheses and where a text before it holds
// another construct; a sub-select without FROM; NULL as an IN sub-select's
// column; rows the two-valued NULL rules give, with a NULL literal, a column
// holding NULL or a sub-select holding one.
TEST(SqlLogicRunner, EachSkipNamesTheRuleThatRefusedIt) {
  const struct {
    const char* query;
    const char* rows;  // the file's rows, one a line
    const char* skip;  // the skip's kind and reason
  } cases[] = {
      {"SELECT a FROM t1 WHERE ( NULL ) IS NOT NULL", "",
       "outside the dialect: NULL as the left operand"},
      {"SELECT a FROM t1 WHERE ( NULL ) NOT IN ( 1, 2 )", "",
       "outside the dialect: NULL as the left operand"},
      {"SELECT a FROM t1 WHERE NOT NULL IS NULL", "",
       "outside the dialect: NULL as the left operand"},
      {"SELECT a FROM t1 WHERE - b + - NULL IS NULL", "1\n3\nNULL\n",
       "outside the dialect: NULL as the left operand"},
      {"SELECT a FROM t1 WHERE 1 IN (SELECT 1)", "1\n3\nNULL\n",
       "outside the dialect: SELECT without FROM"},
      {"SELECT a FROM t1 WHERE b IN (SELECT NULL FROM t1)", "",
       "outside the dialect: NULL as the column of an IN sub-select"},
      {"SELECT a FROM t1 WHERE a NOT NULL", "1\n3\n",
       "outside the dialect: ISNULL, NOTNULL and NOT NULL after a value"},
      {"SELECT a FROM t1 WHERE NOT NOT a = 1", "1\n", "outside the dialect: two NOTs in a row"},
      {"SELECT a FROM t1 WHERE + b <> NULL", "", "three-valued NULL logic: conditions on NULL"},
      {"SELECT a FROM t1 WHERE NOT c >= NULL", "", "three-valued NULL logic: conditions on NULL"},
      {"SELECT a FROM t1 WHERE 1 NOT IN (NULL, 2)", "",
       "three-valued NULL logic: conditions on NULL"},
      {"SELECT a FROM t1 WHERE b NOT BETWEEN NULL AND 4", "NULL\n",
       "three-valued NULL logic: conditions on NULL"},
      {"SELECT a FROM t1 WHERE b NOT IN (SELECT c FROM t1)", "",
       "three-valued NULL logic: conditions on NULL"},
  };
  std::string file =
      "statement ok\nCREATE TABLE t1(a INTEGER, b INTEGER, c INTEGER)\n\n"
      "statement ok\nINSERT INTO t1 VALUES(1, 2, NULL)\n\n"
      "statement ok\nINSERT INTO t1 VALUES(3, NULL, 5)\n\n"
      "statement ok\nINSERT INTO t1 VALUES(NULL, 6, 7)\n\n";
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    file += std::string("query I rowsort\n") + c.query + "\n----\n" + c.rows + "\n";
    expected.push_back(c.skip);
  }
  TTempFolder folder;
  TLogicTestOptions options;
  options.listSkips = true;
  const TLogicTestReport r = RunLogicTestFile(folder.WriteFile("rules.test", file), options);
  std::vector<std::string> skips;
  for (const std::string& s : r.skips)
    skips.push_back(s.substr(s.find(": ") + 2));
  EXPECT_EQ(skips, expected);
  EXPECT_EQ(r.failures, std::vector<std::string>());
}

// The restatements the runner checks a difference with: three-valued logic
// keeps a row only where a condition is true, so NOT, NOT BETWEEN, IN lists
// holding NULL and NOT IN a sub-select turn on whether each value is NULL
// (and without NULL the rows whose columns there are NULL go); the dialect's
// two-valued rules spelled out compare with NULL nowhere (an ordering of a
// text that may be NULL cannot be spelled); a whole-number division keeps
// its whole part and stays NULL for NULL.
TEST(SqlLogicRunner, RestatesQueriesForTheDialect) {
  TRestateOptions nullLogic;
  nullLogic.threeValued = true;
  nullLogic.mayBeNull = [](const std::string&, const std::string& c) { return c != "k"; };
  TRestateOptions nullLogicWithout = nullLogic;
  nullLogicWithout.withoutNull = true;
  TRestateOptions dialect = nullLogic;
  dialect.threeValued = false;
  dialect.twoValued = true;
  dialect.text = [](const std::string&, const std::string& c) { return c == "s"; };
  TRestateOptions division;
  division.wholeDivision = true;
  division.wholeNumber = [](const std::string&, const std::string& c) { return c != "f"; };
  const struct {
    const char* sql;
    const TRestateOptions& options;
    const char* restated;  // nullptr: no restatement
  } cases[] = {
      {"SELECT a FROM t WHERE NOT (a > 1)", nullLogic,
       "SELECT a FROM t WHERE ((NOT (a IS NULL)) AND (NOT (a > 1)))"},
      {"SELECT a FROM t WHERE k NOT BETWEEN 1 AND b", nullLogic,
       "SELECT a FROM t WHERE ((NOT (k >= 1)) OR ((NOT (b IS NULL)) AND (NOT (k <= b))))"},
      {"SELECT a FROM t WHERE k NOT BETWEEN 1 AND b", nullLogicWithout,
       "SELECT a FROM t WHERE ((NOT (b IS NULL)) AND ((NOT (k >= 1)) OR ((NOT (b IS NULL)) AND "
       "(NOT (k <= b)))))"},
      {"SELECT a FROM t WHERE k NOT IN (1, NULL)", nullLogic, "SELECT a FROM t WHERE (1 = 0)"},
      {"SELECT a FROM t WHERE k IN (1, NULL) OR a IS NULL", nullLogic,
       "SELECT a FROM t WHERE ((k = 1) OR (a IS NULL))"},
      {"SELECT a FROM t WHERE coalesce(a, k) <> 0", nullLogic,
       "SELECT a FROM t WHERE (COALESCE(a, k) <> 0)"},
      {"SELECT a FROM t WHERE k NOT IN (SELECT b FROM u)", nullLogic,
       "SELECT a FROM t WHERE ((NOT (k IN (SELECT b FROM u))) AND (NOT (CAST(NULL AS INTEGER) IN "
       "(SELECT b FROM u))))"},
      {"SELECT a FROM t WHERE + k <> NULL AND NOT a >= NULL", dialect,
       "SELECT a FROM t WHERE (NOT (a IS NULL))"},
      {"SELECT a FROM t WHERE 1 NOT IN (NULL, a) OR k BETWEEN a AND 3", dialect,
       "SELECT a FROM t WHERE ((NOT ((NOT (a IS NULL)) AND (1 = a))) OR (((NOT (a IS NULL)) AND "
       "(k >= a)) AND (k <= 3)))"},
      {"SELECT a FROM t WHERE a IN (SELECT b FROM u)", dialect,
       "SELECT a FROM t WHERE (((NOT (a IS NULL)) AND (a IN (SELECT b FROM u))) OR ((a IS NULL) "
       "AND (CAST(NULL AS INTEGER) IN (SELECT b FROM u))))"},
      {"SELECT a FROM t WHERE s < 'x'", dialect, nullptr},
      {"SELECT a / 2, f / 2, NULL / a FROM t", division,
       "SELECT CAST((a / 2) AS INTEGER), (f / 2), CAST(NULL AS INTEGER) FROM t"},
      {"SELECT a FROM t WHERE a IN (SELECT b / 2 FROM u) ORDER BY 1", division,
       "SELECT a FROM t WHERE (a IN (SELECT CAST((b / 2) AS INTEGER) FROM u)) ORDER BY 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    const std::optional<std::string> restated = RestateQuery(c.sql, c.options);
    if (c.restated == nullptr) {
      EXPECT_FALSE(restated.has_value());
    } else {
      EXPECT_EQ(restated.value_or("(none)"), c.restated);
    }
  }
}

// A mixed UNION chain in reverse, its final ORDER BY kept last; a chain of
// one kind of union groups alike from either end and is left alone.
TEST(SqlLogicRunner, RegroupsAMixedUnionChain) {
  EXPECT_EQ(RegroupUnionChain("SELECT a FROM t UNION SELECT b FROM u UNION ALL SELECT (c) FROM v "
                              "WHERE c IN (SELECT d FROM w UNION SELECT e FROM x) ORDER BY 1 DESC")
                .value_or("(none)"),
            "SELECT (c) FROM v WHERE c IN (SELECT d FROM w UNION SELECT e FROM x) UNION ALL "
            "SELECT b FROM u UNION SELECT a FROM t ORDER BY 1 DESC");
  EXPECT_FALSE(RegroupUnionChain("SELECT a FROM t UNION SELECT b FROM u UNION SELECT c FROM v"));
  EXPECT_FALSE(RegroupUnionChain("SELECT a FROM t UNION ALL SELECT b FROM u"));
}

TEST(SqlLogicRunner, Md5OfValues) {
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"),
            "9e107d9d372bb6826bd81d3542a419d6");
}

}  // namespace sqllogicsuite_test
