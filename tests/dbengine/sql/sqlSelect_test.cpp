// SELECT end to end on a small database built by code: a table of statements
// and the columns, rows or exact error each gives; then the behaviours that
// need more than one statement (live results, scripts and parameters, INTO,
// progress, the private folder, sorts through runs).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "dbengine/kluisCursor.h"
#include "dbengine/kluisError.h"
#include "dbengine/sql/sqlQuery.h"
#include "dbengine/sql/sqlStatement.h"
#include "dbengine/sql/sqlTestDb.h"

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

}  // namespace sqlselect_test
