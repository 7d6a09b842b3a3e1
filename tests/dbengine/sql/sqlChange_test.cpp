// INSERT, UPDATE and DELETE run as SQL: what each leaves in the tables and
// the messages of their faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbengine/sql/sqlQuery.h"
#include "dbengine/sql/sqlStatement.h"
#include "dbengine/sql/sqlTestDb.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisError.h"

namespace sqlchange_test {

// Articles with a memo, a unique code and a text index over name and memo;
// bookings of articles with an index on the article.
const char* const kSchema =
    "CREATE TABLE Artikel (Id AUTOINC, Code CHAR(10) NOT NULL, Naam CHAR(30), "
    "Prijs DECIMAL(10,2) MIN '0' MAX '1000', Datum DATE, Notitie MEMO, PRIMARY KEY (Id) "
    "TEXT INDEX (Naam, Notitie));"
    "CREATE UNIQUE INDEX ByCode ON Artikel (Code);"
    "CREATE INDEX ByNaam ON Artikel (Naam);"
    "CREATE TABLE Boeking (Nr INTEGER, Artikel INTEGER, Aantal INTEGER, PRIMARY KEY (Nr));"
    "CREATE INDEX ByArtikel ON Boeking (Artikel);"
    "INSERT INTO Artikel (Code, Naam, Prijs, Datum, Notitie) VALUES "
    "('A1', 'Verf wit', 10.5, '2024-01-02', 'dekkend wit');"
    "INSERT INTO Artikel (Code, Naam, Prijs, Datum, Notitie) VALUES "
    "('A2', 'Verf zwart', 12, '2024-01-03', 'mat zwart');"
    "INSERT INTO Artikel (Code, Naam, Prijs) VALUES ('A3', 'Kwast', 3.25);"
    "INSERT INTO Boeking VALUES (1, 1, 5);"
    "INSERT INTO Boeking VALUES (2, 1, 7);"
    "INSERT INTO Boeking VALUES (3, 2, 1);"
    "INSERT INTO Boeking VALUES (4, 3, 2)";

// The expected rows below rest on these numbers: the autoinc column gives A1, A2 and A3 the Ids 1,
// 2 and 3, bookings 1 and 2 belong to A1, 3 to A2 and 4 to A3. A3 has neither date nor memo. A
// change to the schema text or the order of its inserts shifts the expected values of many cases.
void Build(TSqlTestDb& t) {
  t.Query(kSchema);
}

// Runs a table of statements, each against a freshly built database, so cases don't build on each
// other and may be added or reordered freely. A succeeding statement is judged by its row count
// and by what a second query then reads; a failing one by its code, by its message where one is
// given, and optionally by the rows that remain.
TEST(SqlChange, StatementsChangeRowsAndStructure) {
  // A case that fails names its error (its text, or only its code for the
  // cursor's own errors) and may check that nothing changed.
  struct TCase {
    const char* sql;
    // "*" means that only the code is compared, with the one in rows. Any other text must match
    // the whole message, and the code is then expected to be KLUIS_SQLPARSE.
    const char* error;  // "" when the statement succeeds
    // Not read for a case with a message text, which is why those hold 0.
    int32_t rows;       // RowsAffected, or the error code
    // May be null only for a failing case; after a success the query is run without a test for
    // null.
    const char* check;
    // One string for each row, its fields joined by '|' and a null shown as NULL. The vectors are
    // compared whole, so the order of the rows counts too.
    std::vector<std::string> expected;
  };
  // The booking numbers as Build leaves them, expected again after a statement that was refused.
  const std::vector<std::string> allBookings{"1", "2", "3", "4"};
  // Some expected values need working out. An UPDATE computes all its assignments from the old
  // record: booking 1 with Aantal 5 becomes Nr 105, Aantal 1. In a join each match is applied in
  // turn: the price of A1 goes from 10.5 to 21 to 42, while A2 keeps 12 because its only booking
  // has Aantal 1. An INSERT that selects from its own table does not read the rows it adds, so 4
  // bookings become 8. Without NOAUTOINC a given Id of 50 is replaced by the next number, 4.
  const TCase cases[] = {
      // INSERT
      {"INSERT INTO Boeking VALUES (5, 2, 9)",
       "",
       1,
       "SELECT * FROM Boeking WHERE Nr = 5",
       {"5|2|9"}},
      {"INSERT INTO Boeking (Aantal, 'Nr') VALUES (3, 6)",
       "",
       1,
       "SELECT Nr, Artikel, Aantal FROM Boeking WHERE Nr = 6",
       {"6|NULL|3"}},
      {"INSERT INTO Boeking b VALUES (7, 1 + 1, 2 * 3)",
       "",
       1,
       "SELECT * FROM Boeking WHERE Nr = 7",
       {"7|2|6"}},
      {"INSERT INTO Boeking SELECT Nr + 10, Artikel, Aantal FROM Boeking WHERE Artikel = 1",
       "",
       2,
       "SELECT Nr FROM Boeking WHERE Nr > 10",
       {"11", "12"}},
      {"INSERT INTO Boeking (SELECT Nr + 20, Artikel, Aantal FROM Boeking)",
       "",
       4,
       "SELECT COUNT(*) FROM Boeking",
       {"8"}},
      {"INSERT INTO Artikel (Id, Code) VALUES (50, 'X') NOAUTOINC",
       "",
       1,
       "SELECT Id, Code FROM Artikel WHERE Code = 'X'",
       {"50|X"}},
      {"INSERT INTO Artikel (Id, Code) VALUES (50, 'X')",
       "",
       1,
       "SELECT Id, Code FROM Artikel WHERE Code = 'X'",
       {"4|X"}},
      {"INSERT INTO Boeking VALUES (1, 1)",
       "The number of values must match the number of table columns",
       0,
       nullptr,
       {}},
      {"INSERT INTO Artikel (Datum, Code) VALUES ('2024-02-30', 'X')",
       "Date, time, or timestamp expression expected, instead found '2024-02-30' in update values",
       0,
       nullptr,
       {}},
      // Types the comparison does not accept fail at binding, values that do
      // not convert when they are stored.
      {"INSERT INTO Boeking (Nr) VALUES ('abc')",
       "Type mismatch between column 'Nr' and constant 'abc' in update values",
       0,
       nullptr,
       {}},
      {"INSERT INTO Boeking (Nr) VALUES (5000000000)",
       "Type mismatch between column Nr and constant value 5000000000 in INSERT statement", 0,
       "SELECT Nr FROM Boeking", allBookings},
      {"INSERT INTO Boeking (x.Nr) VALUES (1)",
       "Invalid column name 'Nr' or table correlation name 'x' specified in table columns",
       0,
       nullptr,
       {}},
      {"INSERT INTO Boeking AS b VALUES (1)",
       "VALUES or SELECT  keyword expected, instead found 'b'",
       0,
       nullptr,
       {}},
      {"INSERT INTO Boeking VALUES (1, 1, 1)", "*", KLUIS_KEYVIOL, "SELECT Nr FROM Boeking",
       allBookings},
      // UPDATE
      {"UPDATE Boeking SET Aantal = Aantal + 1 WHERE Artikel = 1",
       "",
       2,
       "SELECT Nr, Aantal FROM Boeking WHERE Artikel = 1",
       {"1|6", "2|8"}},
      {"UPDATE Boeking SET Aantal = Nr, Nr = Aantal + 100",
       "",
       4,
       "SELECT Nr, Aantal FROM Boeking ORDER BY Nr",
       {"101|3", "102|4", "105|1", "107|2"}},
      // A1 has two bookings: updated for each, counted once.
      {"UPDATE Artikel SET Prijs = Prijs * 2 FROM Artikel JOIN Boeking ON Id = Artikel "
       "WHERE Aantal > 1",
       "",
       2,
       "SELECT Code, Prijs FROM Artikel ORDER BY Code",
       {"A1|42", "A2|12", "A3|6.5"}},
      {"UPDATE Artikel a SET Naam = b.Nr FROM Artikel a, Boeking b WHERE a.Id = b.Artikel",
       "",
       3,
       "SELECT Code, Naam FROM Artikel ORDER BY Code",
       {"A1|2", "A2|3", "A3|4"}},
      {"UPDATE Artikel SET Notitie = 'nieuw' WHERE Code = 'A3'",
       "",
       1,
       "SELECT Notitie FROM Artikel WHERE Code = 'A3'",
       {"nieuw"}},
      {"UPDATE Artikel SET Notitie = NULL WHERE Code = 'A1'",
       "",
       1,
       "SELECT COUNT(*) FROM Artikel WHERE TEXTSEARCH('dekkend' IN Notitie)",
       {"0"}},
      {"UPDATE Boeking SET Aantal = 1 FROM Artikel",
       "The first source table specified in FROM clause must match the table being updated in the "
       "UPDATE statement",
       0,
       nullptr,
       {}},
      {"UPDATE Boeking SET Nr = 2 WHERE Nr = 1", "*", KLUIS_KEYVIOL, "SELECT Nr FROM Boeking",
       allBookings},
      {"UPDATE Boeking SET Onbekend = 1",
       "Invalid column name 'Onbekend' or table correlation name '' specified in table columns",
       0,
       nullptr,
       {}},
      {"UPDATE Boeking SET Aantal = 1 COMMIT",
       "INTERVAL and/or FLUSH keywords expected after COMMIT keyword, instead found ''",
       0,
       nullptr,
       {}},
      {"UPDATE Boeking SET Aantal = 1 COMMIT INTERVAL 100 FLUSH NOJOINOPTIMIZE",
       "",
       4,
       "SELECT DISTINCT Aantal FROM Boeking",
       {"1"}},
      {"UPDATE Boeking SET Aantal = 1 NOJOINOPTIMIZE COMMIT FLUSH",
       "End of UPDATE statement expected, instead found 'COMMIT'",
       0,
       nullptr,
       {}},
      // DELETE
      {"DELETE FROM Boeking WHERE Nr > 1", "", 3, "SELECT Nr FROM Boeking", {"1"}},
      {"DELETE FROM Boeking", "", 4, "SELECT COUNT(*) FROM Boeking", {"0"}},
      {"DELETE FROM Boeking b JOIN Artikel a ON a.Id = b.Artikel WHERE a.Code = 'A1'",
       "",
       2,
       "SELECT Nr FROM Boeking ORDER BY Nr",
       {"3", "4"}},
      {"DELETE FROM Boeking WHERE Artikel IN (SELECT Id FROM Artikel WHERE Prijs > 11)",
       "",
       1,
       "SELECT Nr FROM Boeking ORDER BY Nr",
       {"1", "2", "4"}},
      {"DELETE FROM Artikel WHERE Code = 'A1'",
       "",
       1,
       "SELECT COUNT(*) FROM Artikel WHERE TEXTSEARCH('wit' IN Naam) OR TEXTSEARCH('dekkend' IN "
       "Notitie)",
       {"0"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.sql);
    // Declared inside the loop because the statements really change the tables: after an earlier
    // DELETE FROM Boeking, later cases would find no bookings.
    TSqlTestDb t;
    Build(t);
    if (*c.error != '\0') {
      // This runs the statement and expects it to fail; the check further down then reads the same
      // database.
      EXPECT_EQ(t.ErrorCode(c.sql), *c.error == '*' ? c.rows : KLUIS_SQLPARSE);
      if (*c.error != '*') {
        // The statement runs a second time here to get its text, so the first failure must leave
        // the database such that the same error comes up again.
        EXPECT_EQ(t.Error(c.sql), c.error);
      }
      // Shows that a refused statement left nothing behind, such as the UPDATE to an existing key,
      // after which bookings 1 to 4 must all still be there.
      if (c.check != nullptr) {
        EXPECT_EQ(QueryRows(t, c.check), c.expected);
      }
      // The lines below would run the statement once more and expect it to succeed.
      continue;
    }
    // The statement must run before the check query. The count is of records changed, not of join
    // matches: three bookings have Aantal above 1, but they belong to two articles, so that case
    // expects 2.
    EXPECT_EQ(t.Query(c.sql).rowsAffected, c.rows);
    EXPECT_EQ(QueryRows(t, c.check), c.expected);
  }
}

}  // namespace sqlchange_test
