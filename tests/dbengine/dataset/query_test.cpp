// The query dataset: parameters and their parse, live and canned results,
// ExecSQL, preparing again, and the master link.
#include <gtest/gtest.h>

#include "dataSetFixture.h"
#include "dbengine/dataset/dataLinks.h"
#include "dbengine/dataset/queryDataSet.h"
#include "kluis/kluisTypes.h"

namespace {

using Strings = std::vector<std::string>;

// Takes the query dataset from its text to its result. The first two tests need no database: they
// check how named parameters become marks and in what form a value goes to the engine. The tests
// on this fixture fill a people table, set a text, give the parameters values, then open or
// execute and read the rows through Column. Many also check Prepared and HoldsDatabase afterwards,
// because a query that is closed or has failed must not keep its statement or its database.
class QueryTest : public TDataSetTest {
 protected:
  // people with 1 An Breda, 2 Bo Assen, 3 Cas Breda, 4 Dirk Delft; An has a memo.
  TKluisTable& People() {
    TKluisTable& t = MakePeople();
    Fill(t, {{1, "An", "Breda"}, {2, "Bo", "Assen"}, {3, "Cas", "Breda"}, {4, "Dirk", "Delft"}});
    // Fill leaves the table on its first record, so the memo goes to An.
    t.Edit();
    t.FieldByName("Opmerking").SetAsString("belt na vijven");
    t.Post();
    return t;
  }
};

TEST(QueryParamsParse, NamesBecomeMarksOutsideQuotedTexts) {
  struct TCase {
    const char* sql;
    const char* text;
    Strings names;
  };
  // A name used twice is listed twice, once for each mark, so that names and marks stay in step.
  // Outside quotes a double colon stands for one plain colon, while inside quotes it stays as
  // written. The doubled quote in 'it''s :nee' does not end the text, so :nee is no parameter
  // there. A colon followed by a blank is left alone.
  const TCase cases[] = {
      {"SELECT * FROM t WHERE a = :a AND b = :b_2",
       "SELECT * FROM t WHERE a = ? AND b = ?",
       {"a", "b_2"}},
      {"WHERE a = ':nee' AND b = \"x:y\"", "WHERE a = ':nee' AND b = \"x:y\"", {}},
      {"WHERE a = 'it''s :nee' OR b = :ja", "WHERE a = 'it''s :nee' OR b = ?", {"ja"}},
      {"SELECT '12::30', a::b", "SELECT '12::30', a:b", {}},
      {"WHERE a = :\"met spatie\"", "WHERE a = ?", {"met spatie"}},
      {"WHERE a = :x OR b = :x", "WHERE a = ? OR b = ?", {"x", "x"}},
      {"WHERE a = : x", "WHERE a = : x", {}},
  };
  for (const TCase& c : cases) {
    Strings names;
    EXPECT_EQ(ParseSqlParams(c.sql, names), c.text) << c.sql;
    EXPECT_EQ(names, c.names) << c.sql;
  }
}

TEST(QueryParamsParse, WhatTheEngineIsHandedForEachType) {
  struct TCase {
    const char* what;
    std::function<void(TParam&)> set;
    uint8_t engineType;
    bool blob;
  };
  // The limit for plain text is 250 characters: at 251 a string goes as a blob. A memo goes as a
  // blob however short it is, as "kort" shows.
  const TCase cases[] = {
      {"no value", [](TParam&) {}, 0, false},
      {"integer", [](TParam& p) { p.SetAsInteger(7); }, kdtInteger, false},
      {"text of 250", [](TParam& p) { p.SetAsString(std::string(250, 'x')); }, kdtString, false},
      {"text of 251", [](TParam& p) { p.SetAsString(std::string(251, 'x')); }, kdtBlob, true},
      {"memo", [](TParam& p) { p.SetAsMemo("kort"); }, kdtBlob, true},
      {"date", [](TParam& p) { p.SetAsDate(45000); }, kdtDate, false},
  };
  for (const TCase& c : cases) {
    TParam p;
    c.set(p);
    EXPECT_EQ(p.EngineType(), c.engineType) << c.what;
    EXPECT_EQ(p.PassedAsBlob(), c.blob) << c.what;
    if (c.blob) {
      // The size does not depend on the text: with 8-byte pointers it is 12 for both the 251
      // characters and "kort".
      EXPECT_EQ(p.DataSize(), int(4 + sizeof(void*))) << c.what;
    }
  }
}

TEST_F(QueryTest, ALiveQueryWithParametersEditsItsTable) {
  TKluisTable& t = People();
  TKluisQuery& q = Query("SELECT Nr, Naam, Opmerking FROM people WHERE Stad = :stad");
  q.RequestLive = true;
  ASSERT_EQ(q.Params().Count(), 1u);
  q.ParamByName("stad").SetAsString("Breda");
  q.Open();
  EXPECT_EQ(Column(q, "Naam"), (Strings{"An", "Cas"}));
  EXPECT_TRUE(q.CanModify());
  // Column leaves the query past its last record, so it goes back to An before the memo is read
  // and the name edited.
  q.First();
  EXPECT_EQ(q.FieldByName("Opmerking").AsString(), "belt na vijven");
  q.Edit();
  q.FieldByName("Naam").SetAsString("Anna");
  q.Post();
  // The edit went through the query's own cursor; the table reads its records again before it is
  // searched.
  t.Refresh();
  EXPECT_TRUE(t.Locate("Nr", int64_t(1)));
  EXPECT_EQ(t.FieldByName("Naam").AsString(), "Anna");
  // Closing lets the statement and the database go.
  q.Close();
  EXPECT_FALSE(q.Prepared());
  EXPECT_FALSE(q.HoldsDatabase());
  // The parameter can take a new value once the query is closed, and the next Open prepares the
  // same text again.
  q.ParamByName("stad").SetAsString("Delft");
  q.Open();
  EXPECT_EQ(Column(q, "Naam"), (Strings{"Dirk"}));
}

TEST_F(QueryTest, ExecSQLOfASelectOpensOnItsResult) {
  TKluisTable& t = People();
  TKluisQuery& q = Query("SELECT Nr, Naam, Opmerking FROM people WHERE Nr < :n ORDER BY Naam DESC");
  q.ParamByName("n").SetAsInteger(4);
  q.ExecSQL();
  EXPECT_TRUE(q.Active());
  // Nr below 4 leaves 1, 2 and 3.
  EXPECT_EQ(q.RowsAffected(), 3);
  EXPECT_EQ(Column(q, "Naam"), (Strings{"Cas", "Bo", "An"}));
  // The order is descending by name, so An, the one with the memo, comes last.
  q.Last();
  EXPECT_EQ(q.FieldByName("Opmerking").AsString(), "belt na vijven");
  // A canned result takes edits, which stay in the result.
  EXPECT_TRUE(q.CanModify());
  q.Edit();
  q.FieldByName("Naam").SetAsString("Xan");
  q.Post();
  // Xan would come first in descending order but stays in third place: the result is not sorted
  // again after an edit.
  EXPECT_EQ(Column(q, "Naam"), (Strings{"Cas", "Bo", "Xan"}));
  t.Refresh();
  EXPECT_EQ(Column(t, "Naam"), (Strings{"An", "Bo", "Cas", "Dirk"}));
  EXPECT_EQ(DataSetError([&] { q.ExecSQL(); }), "Cannot perform this operation on an open dataset");
  EXPECT_EQ(DataSetError([&] { q.UnPrepare(); }),
            "Cannot perform this operation on an open dataset");
  q.Close();
  EXPECT_FALSE(q.HoldsDatabase());
  // MaxRowCount caps the result.
  q.SetMaxRowCount(2);
  q.ExecSQL();
  // The cap applies to the ordered rows, so the first two of the descending order remain.
  EXPECT_EQ(Column(q, "Naam"), (Strings{"Cas", "Bo"}));
}

TEST_F(QueryTest, ParameterValuesAndTheirErrors) {
  People();
  TKluisQuery& q = Query("SELECT Nr FROM people WHERE Naam = :naam OR Nr = :nr OR Naam = :naam");
  // The text has three marks but only two names; both marks of naam take the one value.
  ASSERT_EQ(q.Params().Count(), 2u);
  q.ParamByName("naam").SetAsString("Bo");
  EXPECT_EQ(DataSetError([&] { q.Open(); }), "No value for parameter 'nr'");
  // The open that failed for want of a value has let the database go again.
  EXPECT_FALSE(q.HoldsDatabase());
  q.ParamByName("nr").SetAsInteger(4);
  q.Open();
  EXPECT_EQ(Column(q, "Nr"), (Strings{"2", "4"}));
  // A new text keeps the values of the names that stay.
  q.SetSQL("SELECT Nr FROM people WHERE Nr >= :nr AND :leeg IS NULL");
  // Setting the text closed the open query. The parameter naam is gone with the old text, nr still
  // holds 4, and leeg comes in without a value.
  EXPECT_FALSE(q.Active());
  ASSERT_EQ(q.Params().Count(), 2u);
  EXPECT_EQ(q.ParamByName("nr").AsString(), "4");
  EXPECT_EQ(DataSetError([&] { q.ParamByName("naam"); }), "Parameter 'naam' not found");
  // Blanks only reach the engine as NULL; other text does not.
  struct TCase {
    std::string text;
    Strings rows;
  };
  // With nr at 4 only Dirk can match, and only while leeg counts as NULL. Blanks and the empty
  // text give row 4; " x " makes the IS NULL test false, so no row is left.
  const TCase cases[] = {{"   ", {"4"}}, {"", {"4"}}, {" x ", {}}};
  for (const TCase& c : cases) {
    q.ParamByName("leeg").SetAsString(c.text);
    q.Open();
    EXPECT_EQ(Column(q, "Nr"), c.rows) << "'" << c.text << "'";
    q.Close();
  }
  EXPECT_EQ(DataSetError([&] { Query("").Open(); }), "No SQL statement available");
  EXPECT_EQ(DataSetError([&] { Query(" ").ExecSQL(); }), "No SQL statement available");
}

TEST_F(QueryTest, ALongTextGoesWhole) {
  TKluisTable& t = People();
  // Above the 250 characters of a plain string, so the parameter goes as a blob.
  const std::string lang(300, 'm');
  // The last record is Dirk with Nr 4, the row the query has to find.
  t.Last();
  t.Edit();
  t.FieldByName("Opmerking").SetAsString(lang);
  t.Post();
  TKluisQuery& q = Query("SELECT Nr FROM people WHERE Opmerking = :m");
  q.ParamByName("m").SetAsString(lang);
  q.Open();
  EXPECT_EQ(Column(q, "Nr"), (Strings{"4"}));
  q.Close();
  // Cut to 250 it matches nothing.
  q.ParamByName("m").SetAsString(lang.substr(0, 250));
  q.Open();
  EXPECT_EQ(q.RecordCount(), 0);
}

TEST_F(QueryTest, AFailedParseIsParsedAgainByTheNextRun) {
  People();
  TKluisQuery& q = Query("SELECT Nr FROM people WHERE");
  // The WHERE has no condition, so the statement fails to parse and does not stay prepared.
  EXPECT_EQ(DataSetEngineCode([&] { q.ExecSQL(); }), KLUIS_SQLPARSE);
  EXPECT_FALSE(q.Prepared());
  EXPECT_FALSE(q.HoldsDatabase());
  q.SetSQL("SELECT Nr FROM people WHERE Nr = 2");
  q.Prepare();
  EXPECT_TRUE(q.Prepared());
  q.ExecSQL();
  EXPECT_EQ(q.RowsAffected(), 1);
  q.Close();
  // Closing also drops a statement that was prepared by an explicit call.
  EXPECT_FALSE(q.Prepared());
  // A missing table is no parse error: the same text runs once it exists.
  TKluisQuery& other = Query("SELECT * FROM later");
  EXPECT_NE(DataSetEngineCode([&] { other.Open(); }), 0);
  TKluisTable& later = Table("later");
  later.FieldDefs().Add("A", ftInteger);
  later.CreateTable();
  other.Open();
  EXPECT_EQ(other.RecordCount(), 0);
}

TEST_F(QueryTest, ParamCheckOffPassesTheTextAndBindsInOrder) {
  People();
  TKluisQuery& q = Query("");
  // Must come before the text is set, so that the text is taken over without a parse and no
  // parameters are made from it.
  q.SetParamCheck(false);
  q.SetSQL("SELECT Nr FROM people WHERE Stad = ? AND Nr > ?");
  EXPECT_EQ(q.Text(), q.SQL());
  EXPECT_EQ(q.Params().Count(), 0u);
  // Without names in the text the order of creation decides: the first parameter goes to the first
  // mark. Breda gives 1 and 3, and Nr above 1 leaves 3.
  q.Params().CreateParam("stad").SetAsString("Breda");
  q.Params().CreateParam("vanaf").SetAsInteger(1);
  q.Open();
  EXPECT_EQ(Column(q, "Nr"), (Strings{"3"}));
}

TEST_F(QueryTest, TheDetailQueryFollowsItsMaster) {
  TKluisTable& master = People();
  TKluisTable& orders = Table("orders");
  orders.FieldDefs().Add("Id", ftInteger, 0, true);
  orders.FieldDefs().Add("Nr", ftInteger);
  orders.IndexDefs().Add("", "Id", ixPrimary | ixUnique);
  orders.CreateTable();
  orders.Open();
  for (int id : {1, 2, 3}) {
    orders.Append();
    orders.FieldByName("Id").SetAsInteger(id);
    // Orders 1 and 2 belong to person 1 and order 3 to person 2. Persons 3 and 4 have none.
    orders.FieldByName("Nr").SetAsInteger(id == 3 ? 2 : 1);
    orders.Post();
  }
  TDataSource source;
  source.SetDataSet(&master);
  // The parameter carries the name of a master field, and that is how it gets its value from the
  // master's current record.
  TKluisQuery& q = Query("SELECT Id, Nr FROM orders WHERE Nr = :Nr");
  q.SetDataSource(&source);
  master.First();
  q.Open();
  EXPECT_EQ(Column(q, "Id"), (Strings{"1", "2"}));
  master.Next();
  EXPECT_EQ(Column(q, "Id"), (Strings{"3"}));
  master.Next();
  EXPECT_TRUE(q.IsEmpty());
  // A value the caller gives wins over the master's.
  q.ParamByName("Nr").SetAsInteger(1);
  master.First();
  EXPECT_EQ(Column(q, "Id"), (Strings{"1", "2"}));
  std::vector<TField*> masterFields, detailFields;
  q.GetDetailLinkFields(masterFields, detailFields);
  ASSERT_EQ(masterFields.size(), 1u);
  // Pointers are compared because the link hands out the datasets' own field objects.
  EXPECT_EQ(masterFields[0], &master.FieldByName("Nr"));
  ASSERT_EQ(detailFields.size(), 1u);
  EXPECT_EQ(detailFields[0], &q.FieldByName("Nr"));
  // A query cannot be its own master.
  TDataSource own;
  own.SetDataSet(&q);
  EXPECT_EQ(DataSetError([&] { q.SetDataSource(&own); }), "Circular data links are not allowed.");
}

TEST_F(QueryTest, ReadOnlyRefusesEditsAndChangesOnlyWhileClosed) {
  People();
  TKluisQuery& q = Query("SELECT Nr, Naam FROM people");
  q.RequestLive = true;
  // Overrules RequestLive. The same query takes edits at the end, once this is off again.
  q.SetReadOnly(true);
  q.Open();
  EXPECT_FALSE(q.CanModify());
  EXPECT_EQ(DataSetError([&] { q.Edit(); }), "Cannot modify a read-only dataset");
  EXPECT_EQ(DataSetError([&] { q.SetReadOnly(false); }),
            "Cannot perform this operation on an open dataset");
  q.Close();
  q.SetReadOnly(false);
  q.Open();
  EXPECT_TRUE(q.CanModify());
}

TEST_F(QueryTest, APreparedStatementHoldsTheDatabaseUntilItGoes) {
  People();
  TKluisQuery& q = Query("SELECT Nr FROM people");
  q.Prepare();
  EXPECT_TRUE(q.HoldsDatabase());
  // Taken while the prepared statement holds the database.
  TKluisDatabase* db = q.Database();
  ASSERT_NE(db, nullptr);
  // The database lets its datasets go before it disconnects.
  db->Close();
  EXPECT_FALSE(q.Prepared());
  EXPECT_FALSE(q.HoldsDatabase());
  // Another database name lets the statement go too.
  q.Prepare();
  TTempFolder other;
  q.SetDatabaseName(other.Path());
  EXPECT_FALSE(q.Prepared());
  EXPECT_FALSE(q.HoldsDatabase());
  // The people table lives in the test's own folder, so the query needs that name back before it
  // can open.
  q.SetDatabaseName(folder.Path());
  q.Open();
  EXPECT_EQ(q.RecordCount(), 4);
}

TEST_F(QueryTest, AClosedQueryLearnsItsFieldsFromItsResult) {
  People();
  TKluisQuery& q = Query("SELECT Nr, Naam AS Wie, Nr FROM people");
  // Works on a closed query: it learns the columns and has let the database go again by the time
  // it returns.
  q.UpdateFieldDefs();
  ASSERT_EQ(q.FieldDefs().Count(), 3u);
  EXPECT_EQ(q.FieldDefs().Items(1).Name, "Wie");
  EXPECT_EQ(q.FieldDefs().Items(1).DataType, ftString);
  // A name the result holds twice is told apart.
  EXPECT_EQ(q.FieldDefs().Items(2).Name, "Nr_1");
  EXPECT_FALSE(q.Active());
  EXPECT_FALSE(q.HoldsDatabase());
}

}  // namespace
