// SELECT end to end on a small database built by code: a table of statements
// and the columns, rows or exact error each gives; then the behaviours that
// need more than one statement (live results, scripts and parameters, INTO,
// progress, the private folder, sorts through runs).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dbengine/kluisTable.h"
#include "dbengine/sql/sqlQuery.h"
#include "dbengine/sql/sqlStatement.h"
#include "dbengine/sql/sqlTestDb.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisError.h"

namespace sqlselect_test {

// Klant: customers; Bestelling: orders (one of an unknown customer 9);
// Regel: order lines. Bestelling has an index on Klant, Klant one on Naam.
void Fill(TSqlTestDb& t) {
  t.CreateTable(
      "Klant",
      {{"Id", kdtInteger}, {"Naam", kdtString, 20}, {"Stad", kdtString, 20}, {"Korting", kdtFloat}},
      {{"", {1}, {}, true}, {"ByNaam", {2}}});
  t.Insert("Klant", {{"1", "Jansen", "Utrecht", "0.5"},
                     {"2", "de Vries", "Amsterdam", std::nullopt},
                     {"3", "Bakker", "Utrecht", "0.25"},
                     {"4", "Visser", "Delft", std::nullopt}});
  t.CreateTable(
      "Bestelling",
      {{"Nr", kdtInteger}, {"Klant", kdtInteger}, {"Bedrag", kdtBcd, 0, 2}, {"Datum", kdtDate}},
      {{"", {1}, {}, true}, {"ByKlant", {2}}});
  t.Insert("Bestelling", {{"10", "1", "100.50", "2024-01-05"},
                          {"11", "1", "250", "2024-02-01"},
                          {"12", "2", "75.25", "2024-02-03"},
                          {"13", "3", "300", "2024-03-01"},
                          {"14", "9", "20", "2024-03-02"}});
  t.CreateTable("Regel", {{"Nr", kdtInteger},
                          {"Artikel", kdtString, 10},
                          {"Aantal", kdtSmallInt},
                          {"Geleverd", kdtBoolean}});
  t.Insert("Regel", {{"10", "verf", "2", "TRUE"},
                     {"10", "kwast", "1", "FALSE"},
                     {"11", "verf", "5", "TRUE"},
                     {"13", "rol", "3", std::nullopt}});
}

std::vector<std::string> Rows(const TSqlResult& r, bool sorted) {
  std::vector<std::string> out;
  for (const auto& row : r.rows) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i)
      line += (i ? "|" : "") + row[i];
    out.push_back(line);
  }
  if (sorted) std::sort(out.begin(), out.end());
  return out;
}

std::string Names(const TSqlResult& r) {
  std::string out;
  for (size_t i = 0; i < r.names.size(); ++i)
    out += (i ? "|" : "") + r.names[i];
  return out;
}

struct TCase {
  const char* sql;
  const char* names;  // nullptr: not checked
  std::vector<std::string> rows;
  bool sorted = false;  // compare the rows as a set
  TSqlRunOptions options = {};
};

TEST(SqlSelect, StatementsGiveTheirRows) {
  TSqlTestDb t;
  Fill(t);
  const TCase cases[] = {
      {"SELECT * FROM Klant WHERE Id < 3",
       "Id|Naam|Stad|Korting",
       {"1|Jansen|Utrecht|0.5", "2|de Vries|Amsterdam|NULL"}},
      {"SELECT Naam AS Wie, Stad Plaats FROM Klant WHERE Stad = 'Utrecht'",
       "Wie|Plaats",
       {"Jansen|Utrecht", "Bakker|Utrecht"}},
      // Joins: inner, comma, left, right, parenthesised, three tables.
      {"SELECT k.Naam, b.Nr FROM Klant k JOIN Bestelling b ON k.Id = b.Klant",
       "Naam|Nr",
       {"Bakker|13", "Jansen|10", "Jansen|11", "de Vries|12"},
       true},
      {"SELECT k.Naam, b.Nr FROM Klant k, Bestelling b WHERE b.Klant = k.Id",
       nullptr,
       {"Bakker|13", "Jansen|10", "Jansen|11", "de Vries|12"},
       true},
      {"SELECT k.Naam, b.Nr FROM Klant k LEFT OUTER JOIN Bestelling b ON k.Id = b.Klant",
       nullptr,
       {"Bakker|13", "Jansen|10", "Jansen|11", "Visser|NULL", "de Vries|12"},
       true},
      {"SELECT k.Naam, b.Nr FROM Klant k RIGHT JOIN Bestelling b ON k.Id = b.Klant",
       nullptr,
       {"Bakker|13", "Jansen|10", "Jansen|11", "NULL|14", "de Vries|12"},
       true},
      {"SELECT k.Naam, r.Artikel FROM (Klant k JOIN Bestelling b ON k.Id = b.Klant) "
       "JOIN Regel r ON b.Nr = r.Nr",
       nullptr,
       {"Bakker|rol", "Jansen|kwast", "Jansen|verf", "Jansen|verf"},
       true},
      {"SELECT k.Naam, r.Aantal FROM Klant k, Bestelling b, Regel r "
       "WHERE k.Id = b.Klant AND b.Nr = r.Nr AND r.Artikel = 'verf'",
       nullptr,
       {"Jansen|2", "Jansen|5"},
       true},
      {"SELECT k.Naam, r.Aantal FROM Klant k, Bestelling b, Regel r "
       "WHERE k.Id = b.Klant AND b.Nr = r.Nr AND r.Artikel = 'verf' NOJOINOPTIMIZE",
       nullptr,
       {"Jansen|2", "Jansen|5"},
       true},
      // An indexed condition makes Klant the smaller table: it drives.
      {"SELECT k.Naam, b.Nr FROM Bestelling b, Klant k WHERE b.Klant = k.Id AND k.Naam = 'Jansen'",
       nullptr,
       {"Jansen|10", "Jansen|11"}},
      {"SELECT k.Naam, b.Nr FROM Bestelling b, Klant k WHERE b.Klant = k.Id AND k.Naam = 'Jansen' "
       "NOJOINOPTIMIZE",
       nullptr,
       {"Jansen|10", "Jansen|11"}},
      // A WHERE on the outer side removes the rows without a match; the same
      // test in ON keeps them.
      {"SELECT k.Naam, b.Nr FROM Klant k LEFT JOIN Bestelling b ON k.Id = b.Klant "
       "WHERE b.Bedrag > 200",
       nullptr,
       {"Bakker|13", "Jansen|11"},
       true},
      {"SELECT k.Naam, b.Nr FROM Klant k LEFT JOIN Bestelling b ON k.Id = b.Klant "
       "AND b.Bedrag > 200",
       nullptr,
       {"Bakker|13", "Jansen|11", "Visser|NULL", "de Vries|NULL"},
       true},
      {"SELECT k.Naam, b.Nr FROM Klant k, Bestelling b WHERE k.Id = b.Klant OR b.Nr = 14",
       nullptr,
       {"Bakker|13", "Bakker|14", "Jansen|10", "Jansen|11", "Jansen|14", "Visser|14", "de Vries|12",
        "de Vries|14"},
       true},
      {"SELECT COUNT(*) FROM Klant a, Klant b", nullptr, {"16"}},
      // DISTINCT, GROUP BY, every aggregate, HAVING.
      {"SELECT DISTINCT Stad FROM Klant", "Stad", {"Amsterdam", "Delft", "Utrecht"}},
      {"SELECT Klant, COUNT(*), SUM(Bedrag), AVG(Bedrag), MIN(Bedrag), MAX(Bedrag) "
       "FROM Bestelling GROUP BY Klant",
       "Klant|Count Of *|Sum Of Bedrag|Average Of Bedrag|Min Of Bedrag|Max Of Bedrag",
       {"1|2|350.5|175.25|100.5|250", "2|1|75.25|75.25|75.25|75.25", "3|1|300|300|300|300",
        "9|1|20|20|20|20"}},
      {"SELECT Klant, RUNSUM(Bedrag) FROM Bestelling GROUP BY Klant",
       "Klant|Running Sum Of Bedrag",
       {"1|350.5", "2|425.75", "3|725.75", "9|745.75"}},
      {"SELECT Klant, SUM(Bedrag) FROM Bestelling GROUP BY Klant HAVING SUM(Bedrag) > 100",
       nullptr,
       {"1|350.5", "3|300"}},
      {"SELECT Stad, AVG(Korting), COUNT(Korting) FROM Klant GROUP BY Stad",
       nullptr,
       {"Amsterdam|NULL|0", "Delft|NULL|0", "Utrecht|0.375|2"}},
      {"SELECT COUNT(Korting), SUM(Korting), AVG(Korting) FROM Klant WHERE Id > 100",
       nullptr,
       {"0|NULL|NULL"}},
      {"SELECT COUNT(*) FROM Bestelling WHERE Bedrag > 80", nullptr, {"3"}},
      {"SELECT MIN(Naam), MAX(Naam), MIN(Datum), MAX(Datum) FROM Klant, Bestelling "
       "WHERE Klant.Id = Bestelling.Klant",
       nullptr,
       {"Bakker|de Vries|2024-01-05|2024-03-01"}},
      // MIN and MAX order texts by the query's collation, booleans false first.
      {"SELECT MIN(Naam), MAX(Naam) FROM Klant", nullptr, {"Bakker|de Vries"}},
      {"SELECT MIN(Naam), MAX(Naam) FROM Klant LANGUAGE 'Dutch (Standard)'",
       nullptr,
       {"Bakker|Visser"}},
      {"SELECT Nr, MIN(Geleverd), MAX(Geleverd) FROM Regel GROUP BY Nr",
       nullptr,
       {"10|FALSE|TRUE", "11|TRUE|TRUE", "13|NULL|NULL"}},
      {"SELECT SUM(Aantal), AVG(Aantal) FROM Regel",
       "Sum Of Aantal|Average Of Aantal",
       {"11|2.75"}},
      // ORDER BY: directions, NOCASE, column numbers; TOP.
      {"SELECT Naam FROM Klant ORDER BY Naam", nullptr, {"Bakker", "Jansen", "Visser", "de Vries"}},
      {"SELECT Naam FROM Klant ORDER BY Naam NOCASE",
       nullptr,
       {"Bakker", "de Vries", "Jansen", "Visser"}},
      {"SELECT Stad, Naam FROM Klant ORDER BY 1 DESC, 2",
       nullptr,
       {"Utrecht|Bakker", "Utrecht|Jansen", "Delft|Visser", "Amsterdam|de Vries"}},
      {"SELECT Nr, Bedrag FROM Bestelling ORDER BY Bedrag DESC TOP 2",
       nullptr,
       {"13|300", "11|250"}},
      {"SELECT Nr FROM Bestelling TOP 2", nullptr, {"10", "11"}},
      {"SELECT Klant, COUNT(*) FROM Bestelling GROUP BY Klant ORDER BY Klant TOP 2",
       nullptr,
       {"1|2", "2|1"}},
      // MaxRowCount limits the result, not what groups see.
      {"SELECT Nr FROM Bestelling", nullptr, {"10", "11"}, false, {.maxRowCount = 2}},
      {"SELECT Klant, SUM(Bedrag) FROM Bestelling GROUP BY Klant",
       nullptr,
       {"1|350.5", "2|75.25"},
       false,
       {.maxRowCount = 2}},
      {"SELECT COUNT(*) FROM Bestelling", nullptr, {"5"}, false, {.maxRowCount = 2}},
      // UNION and UNION ALL.
      {"SELECT Stad FROM Klant UNION SELECT Stad FROM Klant",
       nullptr,
       {"Amsterdam", "Delft", "Utrecht"}},
      {"SELECT Stad FROM Klant UNION ALL SELECT Stad FROM Klant WHERE Id = 1",
       nullptr,
       {"Amsterdam", "Delft", "Utrecht", "Utrecht", "Utrecht"},
       true},
      {"SELECT Naam FROM Klant WHERE Id = 1 UNION SELECT Artikel FROM Regel ORDER BY 1",
       nullptr,
       {"Jansen", "kwast", "rol", "verf"}},
      {"SELECT Id FROM Klant UNION SELECT Nr FROM Bestelling ORDER BY 1 DESC TOP 3",
       nullptr,
       {"14", "13", "12"}},
      // IN and NOT IN with sub-selects.
      {"SELECT Naam FROM Klant WHERE Id IN (SELECT Klant FROM Bestelling WHERE Bedrag > 80)",
       nullptr,
       {"Jansen", "Bakker"}},
      {"SELECT Naam FROM Klant WHERE Id NOT IN (SELECT Klant FROM Bestelling WHERE Bedrag > 80)",
       nullptr,
       {"de Vries", "Visser"}},
      {"SELECT Naam FROM Klant WHERE Id IN (SELECT Klant FROM Bestelling) AND Stad = 'Utrecht'",
       nullptr,
       {"Jansen", "Bakker"}},
      // Names of result columns.
      {"SELECT Naam, Naam, Naam FROM Klant WHERE Id = 1",
       "Naam|Naam_1|Naam_2",
       {"Jansen|Jansen|Jansen"}},
      {"SELECT SUM(Nr), SUM(Nr), SUM(Nr * 2), COUNT(*) FROM Bestelling",
       "Sum Of Nr|Sum Of Nr_1|Sum Of Expr|Count Of *",
       {"60|60|120|5"}},
      {"SELECT Id AS abcdefghijklmnopqrstuvwxyz123456789 FROM Klant WHERE Id = 1",
       "fghijklmnopqrstuvwxyz123456789",
       {"1"}},
      {"SELECT Id + 1, 'x' FROM Klant WHERE Id = 2", "Expression|Expression_1", {"3|x"}},
      // Parameters bind by position.
      {"SELECT Naam FROM Klant WHERE Id = ?",
       nullptr,
       {"Bakker"},
       false,
       {.params = {"3"}, .paramTypes = {kdtInteger}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.sql);
    try {
      const TSqlResult r = t.Query(c.sql, c.options);
      if (c.names != nullptr) {
        EXPECT_EQ(Names(r), c.names);
      }
      EXPECT_EQ(Rows(r, c.sorted), c.rows);
    } catch (const EKluisEngineError& e) {
      ADD_FAILURE() << e.ErrorCode << " " << e.ErrorText;
    }
  }
}

TEST(SqlSelect, WrongStatementsNameTheirFault) {
  TSqlTestDb t;
  Fill(t);
  t.CreateTable("Groot", {{"V", kdtLargeInt}});
  t.Insert("Groot", {{"9223372036854775807"}, {"1"}});
  const std::pair<const char*, const char*> cases[] = {
      {"SELEC * FROM Klant",
       "SELECT, INSERT, UPDATE, DELETE, CREATE, ALTER, or DROP keyword expected, instead found "
       "'SELEC'"},
      {"( UPDATE", "SELECT keyword expected, instead found 'UPDATE'"},
      {"CREATE VIEW v",
       "TABLE, INDEX, UNIQUE, ASC, ASCENDING, DESC, DESCENDING, or NOCASE keyword expected, "
       "instead found 'VIEW'"},
      {"DROP x", "TABLE or INDEX keyword expected, instead found 'x'"},
      {"SELECT Naam FROM", "Table name expected after FROM keyword, instead found ''"},
      {"SELECT Naam Klant", "FROM keyword expected, instead found ''"},
      {"SELECT Naam FROM Klant WHERE", "WHERE or JOIN clause is empty"},
      {"SELECT Naam FROM Klant k Naam", "End of SELECT statement expected, instead found 'Naam'"},
      {"SELECT Naam FROM Klant k JOIN Bestelling k ON k.Id = k.Klant",
       "Duplicate table correlation name 'k' found in source tables"},
      {"SELECT Naam FROM Klant JOIN Bestelling Klant",
       "Duplicate table correlation name 'Klant' found in source tables"},
      {"SELECT Naam FROM Klant JOIN Bestelling b Klant.Id = b.Klant",
       "ON keyword expected in JOIN clause, instead found 'Klant'"},
      {"SELECT Naam FROM Klant LEFT Bestelling",
       "JOIN keyword expected after LEFT or OUTER "
       "keyword, instead found 'Bestelling'"},
      {"SELECT * FROM Klant a JOIN Bestelling b ON a.Id = b.Klant FULL JOIN Regel r ON b.Nr = r.Nr",
       "Full outer joins are currently not supported in Kluis SQL SELECT statements"},
      {"SELECT Id + SUM(Id) FROM Klant", "Aggregate functions cannot be used within expressions"},
      {"SELECT SUM(MAX(Id)) FROM Klant", "Aggregate functions cannot be nested"},
      {"SELECT Naam FROM Klant ORDER Naam",
       "BY keyword expected after ORDER keyword, instead found 'Naam'"},
      {"SELECT Naam FROM Klant ORDER BY Naam UNION SELECT Naam FROM Klant",
       "You cannot use an ORDER BY clause within a UNIONed query"},
      {"SELECT Naam FROM Klant TOP x",
       "Integer value expected after TOP keyword, instead found 'x'"},
      {"SELECT Naam FROM Klant WITH LOCKS TOP 5",
       "End of SELECT statement expected, instead found 'TOP'"},
      {"SELECT Naam FROM Klant LANGUAGE 'Klingon'",
       "Invalid language constant 'Klingon' specified after LANGUAGE keyword"},
      {"SELECT Naam FROM Klant HAVING SUM(Id) > 1",
       "A GROUP BY clause must exist in order to use the HAVING clause"},
      {"SELECT SUM(Id) FROM Klant HAVING SUM(Id) > 1",
       "A GROUP BY clause must exist in order to use the HAVING clause"},
      {"SELECT Naam FROM Klant GROUP BY Naam HAVING COUNT(*) > 1",
       "* (all columns) symbol is not allowed in HAVING clause"},
      {"SELECT Naam, COUNT(*) FROM Klant",
       "Invalid use of aggregate function(s), the necessary GROUP BY clause is missing"},
      {"SELECT Id, Naam FROM Klant ORDER BY 3",
       "Invalid column number '3' specified in ORDER BY clause"},
      {"SELECT Id FROM Klant ORDER BY Stad",
       "Invalid column name 'Stad' or table correlation name '' specified in ORDER BY clause"},
      {"SELECT Stad, COUNT(*) FROM Klant GROUP BY Naam",
       "Invalid column name 'Naam' or table correlation name '' specified in GROUP BY clause"},
      {"SELECT Klant, SUM(Bedrag) FROM Bestelling GROUP BY Klant HAVING MAX(Bedrag) > 1",
       "Expression in HAVING clause not found in source columns"},
      {"SELECT Id FROM Klant UNION SELECT Nr, Klant FROM Bestelling",
       "The number of columns  in the UNION query must match the  number of columns in the master "
       "query"},
      {"SELECT Id FROM Klant UNION ALL SELECT Naam FROM Klant",
       "Type mismatch between column expression 'Naam' in the UNION ALL query and column "
       "expression 'Id' in the master query"},
      {"SELECT x.* FROM Klant",
       "Invalid column name '*' or table correlation name 'x' specified in source columns"},
      {"SELECT * AS a FROM Klant",
       "Invalid use of column correlation name 'a' for '*' specified "
       "in source columns"},
      {"SELECT Nr FROM Bestelling b, Regel r WHERE b.Nr = r.Nr",
       "Ambiguous column name 'Nr' found in source tables"},
      {"SELECT Naam FROM Klant k WHERE x.Id = 1",
       "Invalid column name 'Id' or table correlation name 'x' specified in WHERE or JOIN clause"},
      {"SELECT k.Naam FROM Klant k, Bestelling b, Regel r WHERE k.Id + b.Nr = r.Nr",
       "The join condition cannot contain multiple table correlation names in either the left or "
       "right operand in WHERE or JOIN clause"},
      {"SELECT k.Naam FROM Klant k, Bestelling b WHERE k.Id + b.Nr = 5",
       "Internal table filter error"},
      {"SELECT k.Naam FROM Klant k, Bestelling b, Regel r "
       "WHERE k.Id = b.Klant AND k.Id = r.Nr AND b.Nr = r.Nr",
       "Internal join error - table correlation name \"r\" is target of multiple join conditions "
       "in WHERE or JOIN clause"},
      {"SELECT Naam FROM Klant WHERE Naam", "WHERE or JOIN clause must be a boolean expression"},
      {"SELECT SUM(V) FROM Groot", "Arithmetic overflow in the expression 'SUM'"},
      {"SELECT Naam FROM Klant WHERE Id = ?", "No value for parameter '?'"},
  };
  for (const auto& [sql, message] : cases) {
    SCOPED_TRACE(sql);
    EXPECT_EQ(t.ErrorCode(sql), KLUIS_SQLPARSE);
    EXPECT_EQ(t.Error(sql), message);
  }
}

// Joins planned from the WHERE conditions reach every table once, whatever the
// FROM order: a chain whose first table no condition joins to the driving
// table, a chain reversed to start at its smallest table, a ring of
// conditions. Where the planning rules make one table the target of two joins
// the statement is refused, in that FROM order only; a UNION chain groups
// from its end.
TEST(SqlSelect, JoinPlansReachEveryTableOnce) {
  TSqlTestDb t;
  const auto table = [&](const char* name, std::vector<const char*> columns,
                         std::vector<TSqlRow> rows) {
    std::vector<TSqlColumn> defs;
    for (const char* c : columns)
      defs.push_back({c, c[0] == 'x' ? kdtString : kdtInteger, 30});
    t.CreateTable(name, defs);
    t.Insert(name, rows);
  };
  table("j7", {"e7", "x7"}, {{"1", "p"}});
  table("j6", {"d6", "x6"}, {{"5", "r"}});
  table("j3", {"a3", "d3"}, {});
  table("i3", {"a3", "d3"}, {{"7", "8"}});
  t.AddIndex("i3", {"ByA3", {1}});
  table("k3", {"a3", "d3"}, {{"879", "184"}});
  table("k5", {"c5"}, {{"734"}});
  table("k7", {"e7"}, {{"184"}});
  table("k9", {"a9"}, {{"879"}});
  table("r1", {"a", "b"}, {{"1", "2"}, {"1", "3"}});
  table("r2", {"b", "c"}, {{"2", "4"}, {"3", "5"}});
  table("r3", {"c", "a"}, {{"4", "1"}, {"5", "2"}});
  for (int i = 1; i <= 4; ++i)
    table(("s" + std::to_string(i)).c_str(),
          {("a" + std::to_string(i)).c_str(), ("b" + std::to_string(i)).c_str()},
          {{std::to_string(i), std::to_string(i + 1)}});
  table("u", {"x"}, {{"1"}, {"1"}, {"2"}});
  const char* const refused =
      "Internal join error - table correlation name \"s3\" is target of multiple join "
      "conditions in WHERE or JOIN clause";
  const struct {
    const char* sql;
    std::vector<std::string> rows;  // sorted
    const char* error = nullptr;
  } cases[] = {
      {"SELECT x6, x7, d3 FROM j7, j6, j3 WHERE d6 = a3", {}},
      {"SELECT x6, x7, d3 FROM j7, j6, i3 WHERE a3 = 9 AND d6 = a3", {}},
      {"SELECT x6, x7, d3 FROM j7, j6, i3 WHERE d6 + 2 = a3", {"r|p|8"}},
      {"SELECT COUNT(*) FROM k5, k9, k7, k3 WHERE 734=c5 AND e7=d3 AND a9 IN (830,879) AND a3=a9",
       {"1"}},
      {"SELECT r1.a, r2.c FROM r1, r2, r3 WHERE r1.b = r2.b AND r2.c = r3.c AND r3.a = r1.a",
       {"1|4"}},
      {"SELECT r1.a, r2.c FROM r3, r1, r2 WHERE r3.a = r1.a AND r1.b = r2.b AND r2.c = r3.c",
       {"1|4"}},
      {"SELECT a1, a4 FROM s1, s2, s3, s4 WHERE b1=a2 AND b3=a4 AND b2=a3", {"1|4"}},
      {"SELECT a1, a4 FROM s4, s1, s3, s2 WHERE b1=a2 AND b3=a4 AND b2=a3", {}, refused},
      {"SELECT x FROM u UNION ALL SELECT x FROM u UNION SELECT x FROM u",
       {"1", "1", "1", "2", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    if (c.error != nullptr) {
      EXPECT_EQ(t.Error(c.sql), c.error);
      continue;
    }
    try {
      EXPECT_EQ(Rows(t.Query(c.sql), true), c.rows);
    } catch (const EKluisEngineError& e) {
      ADD_FAILURE() << e.ErrorCode << " " << e.ErrorText;
    }
  }
}

// A join target read through its index per driving row gives the rows of
// the join filter in the same order: record order, not the order of the
// index's keys, and no deleted record.
TEST(SqlSelect, JoinsThroughAnIndexGiveTheRowsAndOrderOfTheFilter) {
  TSqlTestDb t;
  t.CreateTable("Kop", {{"Id", kdtInteger}}, {{"", {1}, {}, true}});
  t.Insert("Kop", {{"1"}, {"2"}, {"3"}});
  t.CreateTable("Post", {{"Nr", kdtInteger}, {"Kop", kdtInteger}}, {{"ByKop", {2}}});
  t.Insert("Post", {{"10", "2"}, {"11", "1"}, {"12", "9"}, {"13", "1"}, {"14", "3"}});
  {
    TDataCursor c(t.db);
    c.SetTableName("Post");
    c.Open();
    std::vector<uint8_t> record(c.RecordBufferSize());
    c.SetToBegin();
    for (int i = 0; i < 3 && c.GetNextRecord(record.data()); ++i)
      if (i == 2) c.DeleteRecord(record.data());  // Nr 12
  }
  t.Insert("Post", {{"15", "2"}});
  struct TJoinCase {
    std::vector<const char*> on;  // the same join written so an index answers it or not
    std::vector<std::string> inner;
  };
  const TJoinCase cases[] = {
      {{"ON k.Id = p.Kop", "ON p.Kop = k.Id", "ON k.Id = p.Kop + 0"},
       {"1|11", "1|13", "2|10", "2|15", "3|14"}},
      // The index holds 10 and 15 (key 2) before 14 (key 3).
      {{"ON k.Id < p.Kop", "ON p.Kop > k.Id", "ON k.Id < p.Kop + 0"},
       {"1|10", "1|14", "1|15", "2|14"}},
  };
  for (const TJoinCase& c : cases) {
    std::vector<std::string> left = c.inner;
    if (left.back().rfind("3|", 0) != 0) left.push_back("3|NULL");
    for (const char* on : c.on) {
      for (const char* join : {"JOIN", "LEFT JOIN"}) {
        const std::string sql = std::string("SELECT k.Id, p.Nr FROM Kop k ") + join + " Post p " +
                                on + " NOJOINOPTIMIZE";
        SCOPED_TRACE(sql);
        EXPECT_EQ(Rows(t.Query(sql), false), std::string(join) == "JOIN" ? c.inner : left);
      }
    }
  }
  // Another filter on the target: the bitmaps answer, with the same rows.
  EXPECT_EQ(Rows(t.Query("SELECT k.Id, p.Nr FROM Kop k JOIN Post p ON k.Id < p.Kop "
                         "WHERE p.Nr < 15 NOJOINOPTIMIZE"),
                 false),
            (std::vector<std::string>{"1|10", "1|14", "2|14"}));
}

// Whole-number columns compared with constants are tested on the record
// bytes; they let through the rows the evaluator does (written "+ 0" they go
// through it), NULLs included: a NULL differs from every number and orders
// against none.
TEST(SqlSelect, WholeNumberConditionsPassTheRowsOfTheEvaluator) {
  TSqlTestDb t;
  t.CreateTable("Getal", {{"Nr", kdtInteger},
                          {"K", kdtSmallInt},
                          {"I", kdtInteger},
                          {"L", kdtLargeInt},
                          {"W", kdtWord}});
  t.Insert("Getal", {{"1", "-3", "-70000", "-5000000000", "0"},
                     {"2", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                     {"3", "5", "70000", "5000000000", "65535"},
                     {"4", "0", "0", "0", "5"}});
  // Each condition beside the same one the evaluator answers.
  const std::pair<const char*, const char*> conditions[] = {
      {"K = 5", "K + 0 = 5"},
      {"K <> 5", "K + 0 <> 5"},
      {"K < 0", "K + 0 < 0"},
      {"I >= 0", "I + 0 >= 0"},
      {"I > -70000", "I + 0 > -70000"},
      {"L <= 0", "L + 0 <= 0"},
      {"L <> -5000000000", "L + 0 <> -5000000000"},
      {"W < 6", "W + 0 < 6"},
      {"W >= 5 AND K <> 0", "W + 0 >= 5 AND K + 0 <> 0"},
      {"Nr > 1 AND I <> 0 AND W <> 5", "Nr + 0 > 1 AND I + 0 <> 0 AND W + 0 <> 5"},
  };
  for (const auto& [quick, evaluated] : conditions) {
    SCOPED_TRACE(quick);
    EXPECT_EQ(Rows(t.Query(std::string("SELECT Nr FROM Getal WHERE ") + quick), false),
              Rows(t.Query(std::string("SELECT Nr FROM Getal WHERE ") + evaluated), false));
  }
  // A NULL is unequal to a number: "<>" lets it through, the others do not.
  EXPECT_EQ(Rows(t.Query("SELECT Nr FROM Getal WHERE K <> 5"), false),
            (std::vector<std::string>{"1", "2", "4"}));
  EXPECT_EQ(Rows(t.Query("SELECT Nr FROM Getal WHERE K < 5"), false),
            (std::vector<std::string>{"1", "4"}));
}

// IN with a sub-select whose values are whole numbers of the operand's type
// is answered from those values (as a list an index answers, or a set each
// row looks up); with FLOAT values the sub-select's result is filtered for
// each row. Both give the same rows in the same order: over an index and
// without one, with NULLs on either side, empty, and NOT IN.
TEST(SqlSelect, InSubSelectsGiveTheRowsOfTheResultFilter) {
  TSqlTestDb t;
  t.CreateTable("Post", {{"Nr", kdtInteger}, {"K", kdtInteger}, {"L", kdtInteger}},
                {{"", {1}, {}, true}, {"ByK", {2}}});
  t.Insert("Post", {{"1", "3", "3"},
                    {"2", std::nullopt, std::nullopt},
                    {"3", "1", "1"},
                    {"4", "2", "2"},
                    {"5", "3", "3"}});
  t.CreateTable("Soort", {{"V", kdtInteger}, {"W", kdtInteger}});
  t.Insert("Soort", {{"3", "1"}, {std::nullopt, "1"}, {"1", "2"}, {"3", "2"}});
  const char* const subSelects[] = {"W = 2", "W = 1", "W > 0", "W > 5"};
  for (const char* where : subSelects) {
    for (const char* in : {"IN", "NOT IN"}) {
      std::vector<std::vector<std::string>> answers;
      for (const char* column : {"K", "L"})
        for (const char* value : {"V", "V + 0.0"}) {
          const std::string sql = std::string("SELECT Nr FROM Post WHERE ") + column + " " + in +
                                  " (SELECT " + value + " FROM Soort WHERE " + where + ")";
          SCOPED_TRACE(sql);
          answers.push_back(Rows(t.Query(sql), false));
          EXPECT_EQ(answers.back(), answers.front());
        }
    }
  }
  EXPECT_EQ(
      Rows(t.Query("SELECT Nr FROM Post WHERE K IN (SELECT V FROM Soort WHERE W = 2)"), false),
      (std::vector<std::string>{"1", "3", "5"}));
}

// Ranges on an index end exactly at their bounds, included or left out:
// on a unique key, on an index that is not unique (its keys carry a record
// number after the field) and on a descending one, with NULLs, alone and
// in pairs, over a few rows and over most of the table (marked then by the
// keys outside it).
TEST(SqlSelect, IndexRangesStopExactlyAtTheirBounds) {
  TSqlTestDb t;
  t.CreateTable("Getal", {{"Id", kdtInteger}, {"Groep", kdtInteger}, {"Terug", kdtInteger}},
                {{"", {1}, {}, true}, {"ByGroep", {2}}, {"ByTerug", {3}, {true}}});
  constexpr int kRows = 60;
  const auto group = [](int id) -> std::optional<int> {
    if (id % 7 == 0) return std::nullopt;
    return id % 10;
  };
  std::vector<TSqlRow> rows;
  for (int id = 1; id <= kRows; ++id) {
    const std::optional<int> g = group(id);
    rows.push_back({std::to_string(id), g ? TSqlValue(std::to_string(*g)) : std::nullopt,
                    g ? TSqlValue(std::to_string(*g)) : std::nullopt});
  }
  t.Insert("Getal", rows);
  struct TCase {
    std::string where;
    std::function<bool(int, std::optional<int>)> keep;
  };
  const auto in = [](std::optional<int> g, auto test) { return g && test(*g); };
  const std::vector<TCase> cases = {
      {"Id > 10 AND Id < 20", [](int id, auto) { return id > 10 && id < 20; }},
      {"Id >= 10 AND Id <= 20", [](int id, auto) { return id >= 10 && id <= 20; }},
      {"Id > 10 AND Id <= 20", [](int id, auto) { return id > 10 && id <= 20; }},
      {"Id >= 10 AND Id < 20", [](int id, auto) { return id >= 10 && id < 20; }},
      {"Id > 1 AND Id < 60", [](int id, auto) { return id > 1 && id < 60; }},
      {"Id > 59", [](int id, auto) { return id > 59; }},
      {"Id < 2", [](int id, auto) { return id < 2; }},
      {"Id > 20 AND Id < 21", [](int, auto) { return false; }},
      {"Id > 20 AND Id >= 20 AND Id < 25", [](int id, auto) { return id > 20 && id < 25; }},
      {"Id BETWEEN 5 AND 8", [](int id, auto) { return id >= 5 && id <= 8; }},
      {"Groep > 3 AND Groep < 6",
       [&](int, auto g) { return in(g, [](int v) { return v > 3 && v < 6; }); }},
      {"Groep >= 3 AND Groep <= 6",
       [&](int, auto g) { return in(g, [](int v) { return v >= 3 && v <= 6; }); }},
      {"Groep > 0", [&](int, auto g) { return in(g, [](int v) { return v > 0; }); }},
      {"Groep < 9", [&](int, auto g) { return in(g, [](int v) { return v < 9; }); }},
      {"Groep <= 0", [&](int, auto g) { return in(g, [](int v) { return v <= 0; }); }},
      {"Terug > 3 AND Terug < 6",
       [&](int, auto g) { return in(g, [](int v) { return v > 3 && v < 6; }); }},
      {"Terug >= 3 AND Terug < 6",
       [&](int, auto g) { return in(g, [](int v) { return v >= 3 && v < 6; }); }},
      {"Terug > 1", [&](int, auto g) { return in(g, [](int v) { return v > 1; }); }},
      {"Terug < 8", [&](int, auto g) { return in(g, [](int v) { return v < 8; }); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.where);
    std::vector<std::string> expected;
    for (int id = 1; id <= kRows; ++id)
      if (c.keep(id, group(id))) expected.push_back(std::to_string(id));
    std::vector<std::string> got;
    for (const auto& row : t.Query("SELECT Id FROM Getal WHERE " + c.where + " ORDER BY Id").rows)
      got.push_back(row.at(0));
    EXPECT_EQ(got, expected);
  }
}

// The same over an index of many leaves: every upper bound from the first key
// to the last, so that one lands on each leaf's last key, included and left
// out; on the key, on an index that is not unique and on a descending one.
// A leaf whose last key lies inside the range is taken whole.
TEST(SqlSelect, IndexRangesOverManyLeavesStopAtEachBound) {
  TSqlTestDb t;
  t.CreateTable("Getal", {{"Id", kdtInteger}, {"Groep", kdtInteger}, {"Terug", kdtInteger}},
                {{"", {1}, {}, true}, {"ByGroep", {2}}, {"ByTerug", {3}, {true}}});
  constexpr int kRows = 1500;
  std::vector<TSqlRow> rows;
  for (int id = 1; id <= kRows; ++id)
    rows.push_back({std::to_string(id), std::to_string(id / 3), std::to_string(id / 3)});
  t.Insert("Getal", rows);
  struct TRange {
    int first = 0, last = -1;
  };
  const auto ids = [&](const std::string& where) {
    TRange r;
    const TSqlResult result = t.Query("SELECT Id FROM Getal WHERE " + where + " ORDER BY Id");
    if (result.rows.empty()) return r;
    r.first = std::stoi(result.rows.front().at(0));
    r.last = std::stoi(result.rows.back().at(0));
    EXPECT_EQ(int(result.rows.size()), r.last - r.first + 1) << where;
    return r;
  };
  const auto expect = [&](const std::string& where, int first, int last) {
    const TRange got = ids(where);
    if (last < first) {
      EXPECT_LT(got.last, got.first) << where;
    } else {
      EXPECT_EQ(got.first, first) << where;
      EXPECT_EQ(got.last, last) << where;
    }
  };
  for (int b = 1; b <= kRows; ++b) {
    const std::string high = std::to_string(b);
    expect("Id >= 5 AND Id < " + high, 5, b - 1);
    expect("Id > 5 AND Id <= " + high, 6, b);
    if (b % 7 == 0) expect("Id <= " + high, 1, b);
  }
  for (int g = 0; g <= kRows / 3; ++g) {
    const std::string high = std::to_string(g);
    // Group g holds the ids 3g .. 3g + 2 (the first group only 1 and 2).
    expect("Groep >= 2 AND Groep < " + high, 6, 3 * g - 1);
    expect("Groep > 1 AND Groep <= " + high, 6, std::min(3 * g + 2, kRows));
    expect("Terug >= 2 AND Terug <= " + high, 6, std::min(3 * g + 2, kRows));
  }
}

// A statement's own result keeps its files in memory up to a limit and goes
// on in its files past it: the rows and their order are those of a result
// never held, for each way a result is filled (in arrival order, sorted on
// the way in, sorted after, grouped, cut by TOP, with BLOBs through the
// cursor's append), and for a statement run again after its result spilled.
TEST(SqlSelect, ResultsHeldInMemorySpillToTheirFilesWithTheSameRows) {
  struct TLimit {
    ~TLimit() { TDataTable::SetHeldResultBytes(kept); }
    int64_t kept = TDataTable::HeldResultBytes();
  } restore;
  TSqlTestDb t;
  t.CreateTable("Post",
                {{"Id", kdtInteger},
                 {"Groep", kdtInteger},
                 {"Naam", kdtString, 30},
                 {"Notitie", kdtBlob, 0, 0, kstMemo}},
                {{"", {1}, {}, true}});
  std::vector<TSqlRow> rows;
  for (int id = 1; id <= 1500; ++id)
    rows.push_back({std::to_string(id), std::to_string(id * 7 % 13), "post " + std::to_string(id),
                    id % 100 == 0 ? TSqlValue("notitie " + std::to_string(id)) : std::nullopt});
  t.Insert("Post", rows);
  const std::vector<std::string> queries = {
      "SELECT Id, Naam FROM Post WHERE Id >= 100 AND Id < 1400",
      "SELECT Naam, Id, Groep FROM Post ORDER BY Groep DESC, Naam",
      "SELECT DISTINCT Groep, Naam FROM Post WHERE Id > 700",
      "SELECT Groep, COUNT(*), SUM(Id) FROM Post GROUP BY Groep",
      "SELECT Id, Naam FROM Post ORDER BY Naam TOP 1200",
      "SELECT Id, Notitie FROM Post WHERE Id > 300",
  };
  for (const std::string& sql : queries) {
    SCOPED_TRACE(sql);
    TDataTable::SetHeldResultBytes(0);
    const std::vector<std::string> never = QueryRows(t, sql);
    ASSERT_FALSE(never.empty());
    for (int64_t limit : {int64_t(2048), int64_t(1) << 20}) {
      TDataTable::SetHeldResultBytes(limit);
      EXPECT_EQ(QueryRows(t, sql), never) << "held up to " << limit << " bytes";
    }
  }
  // One statement run again: held, spilled past the limit, then on disk.
  const auto never = [&] {
    TDataTable::SetHeldResultBytes(0);
    std::vector<std::string> out = QueryRows(t, "SELECT Id, Naam FROM Post");
    TDataTable::SetHeldResultBytes(4096);
    return out;
  };
  TDataTable::SetHeldResultBytes(4096);
  TQueryStatement s(t.db);
  s.Prepare("SELECT Id, Naam FROM Post");
  const auto run = [&] {
    std::vector<std::string> out;
    for (const auto& row : ReadResult(*s.Execute()).rows)
      out.push_back(row.at(0) + "|" + row.at(1));
    return out;
  };
  t.Query("DELETE FROM Post WHERE Id > 10");
  EXPECT_EQ(run(), never());
  EXPECT_EQ(run(), never());
  t.Insert("Post", std::vector<TSqlRow>(rows.begin() + 10, rows.end()));
  const std::vector<std::string> all = never();
  ASSERT_EQ(all.size(), rows.size());
  EXPECT_EQ(run(), all);
  t.Query("DELETE FROM Post WHERE Id > 10");
  EXPECT_EQ(run(), never());
}

}  // namespace sqlselect_test
