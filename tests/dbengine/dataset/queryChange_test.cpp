// Statements without rows through the query dataset.
#include <gtest/gtest.h>

#include "dataSetFixture.h"
#include "dbengine/dataset/queryDataSet.h"

namespace {

using Strings = std::vector<std::string>;

class QueryChangeTest : public TDataSetTest {};

TEST_F(QueryChangeTest, ExecSQLRunsAndOpeningRefuses) {
  TKluisTable& t = MakePeople();
  Fill(t, {{1, "An", "Breda"}, {2, "Bo", "Assen"}, {3, "Cas", "Breda"}});
  t.Close();
  TKluisQuery& q = Query("UPDATE people SET Naam = :naam WHERE Stad = :stad");
  q.ParamByName("naam").SetAsString("X");
  q.ParamByName("stad").SetAsString("Breda");
  q.ExecSQL();
  EXPECT_FALSE(q.Active());
  EXPECT_FALSE(q.Prepared());
  EXPECT_FALSE(q.HoldsDatabase());
  EXPECT_EQ(q.RowsAffected(), 2);
  t.Open();
  EXPECT_EQ(Column(t, "Naam"), (Strings{"X", "Bo", "X"}));
  t.Close();
  // Opened, the statement is refused before it runs: nothing changes.
  TKluisQuery& d = Query("DELETE FROM people");
  EXPECT_EQ(DataSetError([&] { d.Open(); }), "Error creating table handle.");
  EXPECT_FALSE(d.HoldsDatabase());
  t.Open();
  EXPECT_EQ(t.RecordCount(), 3);
  t.Close();
  // A script whose last statement gives rows opens on them.
  TKluisQuery& s = Query("UPDATE people SET Naam = 'Y' WHERE Nr = 2; SELECT Naam FROM people WHERE Nr = 2");
  s.Open();
  EXPECT_EQ(Column(s, "Naam"), (Strings{"Y"}));
}

}  // namespace
