// The statement resource and its typed arguments: every statement the data
// layer runs prepares and runs on the laid-out schema, names outside the
// schema fail, and values travel as parameters.
#include <gtest/gtest.h>

#include "All/zylBase.h"
#include "dataAccessFixture.h"

namespace {

// Gives the message of the EZylAssertion that f throws, or an empty string when f returns
// normally. Another exception type is not caught here and fails the running test. Callers compare
// find() with 0u: searching an empty string for a non-empty text gives npos, so a missing
// assertion fails the check as well.
std::string AssertionOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EZylAssertion& e) {
    return e.what();
  }
  return std::string();
}

TEST(SQLstatements, ResourceBlocksLoseTheirCommentsAndTheRestAfterTheTilde) {
  TSQLStatementList list;
  LoadSQLStatements(list);
  ASSERT_NE(FindSQLStatement(list, 21), nullptr);
  EXPECT_EQ(FindSQLStatement(list, 21)->Text,
            "select * from projectdeelRegel\r\nwhere projectdeelID=%d\r\n");
  // These ids must give null rather than an empty statement. Id 27 comes back in the last test,
  // where asking the data layer for its text asserts.
  for (int absent : {27, 50, 51, 109, 0})
    EXPECT_EQ(FindSQLStatement(list, absent), nullptr) << absent;
  EXPECT_EQ(SqlStatementsText().find('~'), std::string::npos);
  EXPECT_EQ(list.Last()->Id, 108);
}

TEST(SQLstatements, PlaceholdersTakeOnlyTheirKindOfArgument) {
  const std::string text = "select %s from %s where id in (%s) and toon = %s and x=%d";
  // Arguments are taken from left to right by kind. The first %s takes naam; the second passes
  // over the value "skip", which never enters the text, and takes klant. The list becomes 1,22,3,
  // the boolean becomes True and %d takes 7. The leftover 99 is ignored without an assertion.
  EXPECT_EQ(FormatStatement(1, text,
                            {SqlName("naam"), SqlValue(std::string("skip")), SqlName("klant"),
                             TSqlIntList{{1, 22, 3}}, TSqlBool{true}, 7, 99}),
            "select naam from klant where id in (1,22,3) and toon = True and x=7");
  struct TCase {
    const char* text;
    TSqlArgs args;
    const char* assertion;  // the start of the message
  };
  // A value is passed over for %s, but an integer there, or a name for %d, is an error. The first
  // case shows that a name is checked as a whole: klant is a table, yet the longer text starting
  // with it is refused. In the last case 7 fills the first %d and nothing is left for the second.
  const TCase cases[] = {
      {"select * from %s",
       {SqlName("klant; drop table klant")},
       "'klant; drop table klant' is geen"},
      {"select * from %s", {SqlName("geenTabel")}, "'geenTabel' is geen tabel of veld"},
      {"select * from %s", {SqlName("memIDs_x")}, "'memIDs_x' is geen"},
      {"select * from %s", {7}, "%s vraagt een naam"},
      {"where id=%d", {SqlName("id")}, "%d vraagt een geheel getal"},
      {"where id=%d and x=%d", {7}, "te weinig argumenten in commando 9"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Position 0 means that the message begins with the expected text, so the cases leave out how
    // it goes on. The 9 passed as statement number is the one that the last case expects in its
    // message.
    EXPECT_EQ(AssertionOf([&] { FormatStatement(9, c.text, c.args); }).find(c.assertion), 0u);
  }
  // memIDs_ followed by a number is accepted as a name, while memIDs_x in the cases above is
  // refused.
  EXPECT_EQ(FormatStatement(9, "from memory %s", {SqlName("memIDs_12")}), "from memory memIDs_12");
}

class StatementsTest : public TDataAccessTest {};

TEST_F(StatementsTest, EveryStatementTheDataLayerRunsRunsOnTheSchema) {
  TKluisData& d = Open();
  // Statements 60, 61 and 72 need the name of a memory table that really exists, so one is taken
  // from the pool before the cases are built and kept until the loop has run.
  TKluisTable& mem = d.AcquirePooledMemTable();
  const std::string memName = mem.TableName();
  const TSqlParam prefix = SqlValue(std::string("F"));
  struct TCase {
    int n;
    int catalogue;
    TSqlArgs args;
  };
  // Arguments stand in the order in which the statement uses them, and the catalogue decides which
  // query runs it. Rows need not be found: the loop looks only at errors. A statement added to the
  // data layer needs its own line here, as nothing derives this list from the resource.
  const std::vector<TCase> cases = {
      {1, kZyl2, {}},
      {3, kZyl2, {1}},
      {5, kZyl1, {}},
      {6, kZyl2, {}},
      {7, kZyl2, {1}},
      {10, kZyl1, {}},
      {11, kZyl2, {SqlName("klant")}},
      {14, kZyl2, {TSqlBool{false}}},
      {15, kZyl2, {1}},
      {16, kZyl2, {1}},
      {19, kZyl1, {SqlName("Artikel"), 1}},
      {20, kZyl2, {SqlName("klant"), 1}},
      {21, kZyl2, {1}},
      {23, kZyl1, {1}},
      {26, kZyl2, {1}},
      {29, kZyl2, {1}},
      {30, kZyl2, {1, 4002}},
      {31, kZyl2, {1}},
      {32, kZyl2, {1}},
      {33, kZyl2, {1}},
      {34, kZyl2, {1}},
      {36, kZyl1, {1}},
      {38,
       kZyl2,
       {SqlName("code"), SqlName("klant"), SqlName("code"), SqlValue(std::string("K%")),
        SqlName("code")}},
      {40, kZyl2, {1}},
      {45, kZyl2, {1}},
      {46, kZyl2, {SqlName("verbruikArtikel"), 1}},
      {47, kZyl2, {SqlName("verbruikArtikel"), 1, SqlValue(std::string("V"))}},
      {48, kZyl2, {SqlName("verbruikPersoneel"), 1}},
      {49, kZyl2, {SqlValue(std::string("20260101")), SqlValue(std::string("20261231"))}},
      {52, kZyl2, {TSqlIntList{{1, 2}}}},
      {55, kZyl2, {1}},
      {56, kZyl2, {1}},
      {59, kZyl2, {1}},
      {60, kZyl2, {SqlName("prjDeelRglBouwdeel"), SqlName(memName)}},
      {61, kZyl2, {SqlName(memName), 4002}},
      {63, kZyl1, {SqlName("Artikel"), 1}},
      {64, kZyl2, {1}},
      {65, kZyl2, {4002}},
      {66, kZyl2, {1}},
      {67, kZyl2, {SqlName("Artikel"), 1}},
      {69, kZyl1, {}},
      {70, kZyl2, {1}},
      {71, kZyl2, {1}},
      {72, kZyl2, {SqlName(memName)}},
      {74, kZyl2, {2026, 1}},
      {75, kZyl2, {}},
      {76, kZyl2, {1}},
      {80, kZyl2, {}},
      {81, kZyl2, {}},
      {83, kZyl2, {1}},
      {87, kZyl2, {SqlName("klant")}},
      {88, kZyl2, {prefix}},
      {89, kZyl2, {1, prefix}},
      {90, kZyl2, {1}},
      {91, kZyl2, {2026, prefix}},
      {92, kZyl2, {2026, 1, prefix}},
      {93, kZyl2, {2026}},
      {94, kZyl2, {prefix}},
      {95, kZyl2, {SqlName("klant"), 2, 1}},
      {96, kZyl2, {}},
      {99, kZyl2, {SqlName("klant"), SqlName("versie"), 5, SqlName("id"), 1}},
      {105, kZyl2, {}},
      {106, kZyl2, {1}},
      {107, kZyl2, {1}},
      {108, kZyl2, {TSqlIntList{{1, 2}}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("statement " + std::to_string(c.n));
    // Preparing and executing are checked apart, so a failure tells whether the arguments or the
    // execution was at fault. ASSERT stops the test at a failed preparation, since the query would
    // then hold nothing useful to run.
    ASSERT_NO_THROW(d.PrepareStatement(c.n, c.args, c.catalogue));
    TKluisQuery& q = d.Query(c.catalogue);
    EXPECT_EQ(ErrorOf([&] { q.ExecSQL(); }), "");
    // Closed before the next case, which may prepare its text on the query of the same catalogue.
    q.Close();
  }
  d.ReleasePooledMemTable(mem);
}

TEST_F(StatementsTest, APrefixWithQuotesFindsOnlyItsOwnRows) {
  TKluisData& d = Open();
  // In an SQL literal two quotes stand for one, so O''B pasted into the text would search for O'B.
  // With both stored as separate rows, such a mix-up would return the wrong one. The row with O
  // alone must not turn up in any of the searches below.
  for (const char* prefix : {"O'B", "OB", "O''B", "O"}) {
    int id;
    d.InsertRecord(kZyl2, "factuur", {"prefix", "codeInt", "jaar"}, {std::string(prefix), 1, 2026},
                   id);
  }
  for (const std::string prefix : {"O'B", "O''B", "OB"}) {
    SCOPED_TRACE(prefix);
    ASSERT_NO_THROW(d.PrepareStatement(88, {SqlValue(prefix)}, kZyl2));
    TKluisQuery& q = d.Query(kZyl2);
    q.Open();
    std::vector<std::string> found;
    for (q.First(); !q.Eof(); q.Next())
      found.push_back(q.FieldByName("prefix").AsString());
    // Comparing the whole list catches a missing row, an extra row and a wrong prefix at once.
    EXPECT_EQ(found, std::vector<std::string>{prefix});
    q.Close();
  }
  // The pattern of the highest-code statement is a value too.
  ASSERT_NO_THROW(d.PrepareStatement(38,
                                     {SqlName("prefix"), SqlName("factuur"), SqlName("prefix"),
                                      SqlValue(std::string("O''%")), SqlName("prefix")},
                                     kZyl2));
  TKluisQuery& q = d.Query(kZyl2);
  q.Open();
  // Of the four stored prefixes only O''B begins with an O and two quotes.
  EXPECT_EQ(q.RecordCount(), 1);
  q.Close();
}

TEST_F(StatementsTest, AFailedPrepareLeavesTheQueryEmptyAndAssertionsPass) {
  TKluisData& d = Open();
  // The query is filled first, so that the empty text found after the failed preparation shows
  // that the old statement was cleared. Otherwise a later Open could run statement 1 again.
  ASSERT_NO_THROW(d.PrepareStatement(1, {}, kZyl2));
  EXPECT_NE(d.Query(kZyl2).SQL(), "");
  // Statement 88 binds one value; none given fails the preparation.
  EXPECT_EQ(AssertionOf([&] { d.PrepareStatement(88, {}, kZyl2); }).find("commando 88 vraagt 1"),
            0u);
  EXPECT_EQ(d.Query(kZyl2).SQL(), "");
  // Here the expected text may stand anywhere in the message, unlike the checks on position 0
  // above.
  EXPECT_NE(
      AssertionOf([&] { d.GetStatementText(27); }).find("Kan sql statement met id 27 niet vinden"),
      std::string::npos);
}

}  // namespace
