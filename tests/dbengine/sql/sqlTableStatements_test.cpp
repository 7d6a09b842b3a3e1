// CREATE, ALTER and DROP of tables and indexes and the transaction
// statements run as SQL: the structure they leave, their faults (a full disk
// among them), passwords
// kept out of messages, and what Prepare tells.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dbengine/faultyDisk.h"
#include "dbengine/sql/sqlQuery.h"
#include "dbengine/sql/sqlStatement.h"
#include "dbengine/sql/sqlTestDb.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisError.h"

namespace sqltablestatements_test {
// A table's structure as text: "name type size [options]" per field in order,
// then "index: name fields flags" per index (the primary index first).
std::vector<std::string> Structure(TSqlTestDb& t, const std::string& table) {
  // The cursor is opened and closed within the call, so the tests can take the structure before
  // and after a statement without keeping the table open in between.
  TDataCursor c(t.db);
  c.SetTableName(table);
  c.Open();
  std::vector<std::string> out;
  for (int p = 1; p <= c.GetFieldCount(); ++p) {
    TFieldDesc f;
    c.GetFieldDesc(p, f);
    // A field reads as type/subtype, size.decimals and #number: "Naam 1/0 20.0 #2" is type 1,
    // subtype 0, size 20, no decimals, field 2. DECIMAL(12,2) gives "0.2", so its 12 does not show
    // here.
    std::string line = f.Name() + " " + std::to_string(f.Type()) + "/" +
                       std::to_string(f.SubType()) + " " + std::to_string(f.DeclaredSize()) + "." +
                       std::to_string(f.Decimals()) + " #" + std::to_string(f.FieldNumber());
    // The optional parts appear only when set and in this fixed order, whatever the order in the
    // SQL. Expected lines must follow it: a DESCRIPTION written before NOT NULL still comes after
    // "required".
    if (f.Required()) line += " required";
    if (!f.DefaultValue().empty()) line += " default=" + f.DefaultValue();
    if (!f.MinValue().empty()) line += " min=" + f.MinValue();
    if (!f.MaxValue().empty()) line += " max=" + f.MaxValue();
    if (!f.Description().empty()) line += " desc=" + f.Description();
    if (f.CharCase() != 0) line += " case=" + std::to_string(f.CharCase());
    out.push_back(line);
  }
  // The text index is shown as "text"; another index shows its own name. The primary index has an
  // empty name here, which is why expected lines have two spaces, as in "index  (2) unique".
  const auto index = [&](int n) {
    const TIndexDesc d = c.GetIndexDesc(n);
    std::string line = "index " + (n == kIndexText ? std::string("text") : d.Name()) + " (";
    // Key positions count from 0 but the numbers printed are field numbers from 1, in key order:
    // PRIMARY KEY (Naam, Nr) on fields 2 and 1 gives "2,1".
    for (int i = 0; i < d.KeyFieldCount(); ++i)
      line += (i > 0 ? "," : "") + std::to_string(d.KeyFieldNumber(i));
    line += ")";
    const uint8_t* b = d.Bytes();
    if (b[TIndexDesc::kUnique] != 0) line += " unique";
    if (b[TIndexDesc::kDescending] != 0) line += " desc";
    if (b[TIndexDesc::kCaseInsensitive] != 0) line += " nocase";
    // The compression is printed as its stored number, and 0 is left out. The expected lines have
    // 1 for COMPRESS DUPBYTE and 3 for COMPRESS FULL.
    if (b[TIndexDesc::kCompression] != 0)
      line += " compress=" + std::to_string(b[TIndexDesc::kCompression]);
    out.push_back(line);
  };
  // The primary index has number 0 and is asked for only when the table has one. The secondary
  // indexes run from 1 up to and including the count, so the count does not cover number 0.
  if (!c.HasNoPrimaryKey()) index(0);
  for (int n = 1; n <= c.GetIndexCount(); ++n)
    index(n);
  // The text index has its own number outside that range, and no key fields means the table has
  // none. It shows compress=3 even where the SQL gives no COMPRESS for it.
  if (c.GetIndexDesc(kIndexText).KeyFieldCount() > 0) index(kIndexText);
  // The table-wide settings come last, so a test that compares just the first lines can leave them
  // out.
  out.push_back("language " + std::to_string(c.GetLanguageId()) + " blob " +
                std::to_string(c.GetBlobBlockSize()) + " version " +
                std::to_string(c.GetUserMajorVersion()) + "." +
                std::to_string(c.GetUserMinorVersion()) + " desc=" + c.GetDescription() +
                (c.GetEncrypted() ? " encrypted" : ""));
  c.Close();
  return out;
}

// One script sets the field, index and table options together, and the full structure is compared,
// its closing line included. The rows added afterwards show the options at work on data.
TEST(SqlTableStatements, SchemaScriptCreatesEveryOption) {
  TSqlTestDb t;
  // The later statements and the cursor in Structure name no password when they use the encrypted
  // table, so the session gets it first.
  t.session->AddPassword("geheim");
  t.Query(
      "CREATE TABLE IF NOT EXISTS Klant (Nr INTEGER NOT NULL, "
      "Naam CHAR(20) DESCRIPTION 'Naam klant' NOT NULL DEFAULT 'onbekend' MIN 'A' MAX 'zz' "
      "CHARCASE UPPER, Saldo DECIMAL(12,2) DEFAULT '0', Sinds DATE, Memo MEMO, "
      "Foto BLOB(1,2), Code BYTES(4), Actief BOOLEAN DEFAULT 'True', "
      "CONSTRAINT pk UNIQUE DESC NOCASE PRIMARY KEY (Naam, Nr) COMPRESS DUPBYTE "
      "TEXT INDEX (Naam, Memo) STOP WORDS 'de het ' + 'een' SPACE CHARS ' -' "
      "INCLUDE CHARS 'abc' DESCRIPTION 'Klanten' BLOB BLOCK SIZE 1024 "
      "ENCRYPTED WITH 'geheim' USER MINOR VERSION 2 USER MAJOR VERSION 3 LAST AUTOINC 100);"
      "CREATE UNIQUE NOCASE INDEX ByNaam ON Klant (Naam) COMPRESS FULL;"
      "CREATE DESC INDEX IF NOT EXISTS BySinds ON Klant (Sinds, 'Nr');"
      "CREATE INDEX IF NOT EXISTS ByNaam ON Klant (Nr)");
  // The script's last statement asks for ByNaam on Nr, but an index of that name exists by then,
  // so IF NOT EXISTS keeps it on field 2. In BySinds the quoted 'Nr' is taken as a column name,
  // giving (4,1).
  EXPECT_EQ(Structure(t, "Klant"),
            (std::vector<std::string>{
                "Nr 6/0 0.0 #1 required",
                "Naam 1/0 20.0 #2 required default=onbekend min=A max=zz desc=Naam klant case=2",
                "Saldo 8/0 0.2 #3 default=0",
                "Sinds 2/0 0.0 #4",
                "Memo 3/22 0.0 #5",
                "Foto 3/23 0.0 #6",
                "Code 9/0 4.0 #7",
                "Actief 4/0 0.0 #8 default=True",
                "index  (2,1) unique desc nocase compress=1",  // the constraint name goes
                "index ByNaam (2) unique nocase compress=3",
                "index BySinds (4,1) desc",
                "index text (2,5) compress=3",
                "language 0 blob 1024 version 3.2 desc=Klanten encrypted",
            }));
  // The text index takes its words with the settings given.
  t.Query("INSERT INTO Klant (Nr, Naam, Memo) VALUES (1, 'Jansen', 'de schilder-een vakman')");
  // The hyphen is one of the SPACE CHARS, so "schilder-een" is split and "schilder" is found as a
  // word of its own.
  EXPECT_EQ(QueryRows(t, "SELECT Nr FROM Klant WHERE TEXTSEARCH('schilder' IN Memo)"),
            (std::vector<std::string>{"1"}));
  // The stop words are joined from two literals into 'de het een'. A search for the stop word
  // "een" is still expected to match the row.
  EXPECT_EQ(QueryRows(t, "SELECT COUNT(*) FROM Klant WHERE TEXTSEARCH('een' IN Memo)"),
            (std::vector<std::string>{"1"}));
  // CHARCASE UPPER turns 'Jansen' into JANSEN, and the two columns the INSERT leaves out take
  // their defaults, '0' and 'True'.
  EXPECT_EQ(QueryRows(t, "SELECT Naam, Saldo, Actief FROM Klant"),
            (std::vector<std::string>{"JANSEN|0|TRUE"}));
  // Once more: IF NOT EXISTS leaves it be, without it the table exists.
  t.Query("CREATE TABLE IF NOT EXISTS Klant (x INTEGER)");
  // A table made anew would have x as its first line, so the front line is enough to tell that the
  // old one stayed.
  EXPECT_EQ(Structure(t, "Klant").front(), "Nr 6/0 0.0 #1 required");
  EXPECT_EQ(t.ErrorCode("CREATE TABLE Klant (x INTEGER)"), KLUIS_TABLEEXISTS);
}

// ALTER TABLE on a full disk: the new trio cannot be written, or (no room
// at all) not made. The write error is about the table altered, never the
// new trio's temporary name; the table stays as it was and nothing of the
// new trio is left.
TEST(SqlTableStatements, AlterOnAFullDiskNamesTheTableAndKeepsIt) {
  TSqlTestDb t;
  t.Query(
      "CREATE TABLE T (a INTEGER, b CHAR(10), PRIMARY KEY (a));"
      "INSERT INTO T VALUES (1, 'een'); INSERT INTO T VALUES (2, 'twee')");
  const std::vector<std::string> before = Structure(t, "T");
  // Directory iteration has no fixed order, so the names are sorted to make two listings
  // comparable. A leftover temporary file would show up as an extra name.
  const auto files = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(t.folder / "data"))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> kept = files();
  TFaultyDisk disk;
  for (const bool noRoom : {false, true}) {
    SCOPED_TRACE(noRoom ? "no room" : "writes fail");
    // Writes fail in both rounds and creating files fails only in the second, so the first round
    // gets as far as writing the new files and the second stops at making them.
    disk.failWrites = true;
    disk.failCreates = noRoom;
    try {
      t.Query("ALTER TABLE T ADD c VARCHAR(100)");
      // ADD_FAILURE records the failure and carries on, where FAIL would leave the test at once
      // and skip switching the disk faults off below.
      ADD_FAILURE() << "no error";
    } catch (const EKluisEngineError& e) {
      EXPECT_EQ(e.ErrorCode, KLUIS_WRITEERR);
      EXPECT_EQ(e.ErrorTableName, "T");
    }
    // The faults go off before the table is opened again, so the checks that follow test what the
    // failed ALTER left behind and not the faulty disk.
    disk.failWrites = disk.failCreates = false;
    EXPECT_EQ(Structure(t, "T"), before);
    EXPECT_EQ(files(), kept);
  }
  EXPECT_EQ(QueryRows(t, "SELECT a, b FROM T"), (std::vector<std::string>{"1|een", "2|twee"}));
}

// Runs each case on a database of its own, so no case sees what another changed. A case either
// succeeds and is compared by structure and rows, or must raise the fault it names.
TEST(SqlTableStatements, AlterDropAndTheirFaults) {
  // The starting point for the cases: fields a, b and c are numbers 1, 2 and 3, the primary index
  // is on a, ByB is on b, and the text index covers b and c. PRIMARY KEY shows as unique without
  // the word UNIQUE.
  const char* const base =
      "CREATE TABLE T (a INTEGER, b CHAR(10), c MEMO, PRIMARY KEY (a) TEXT INDEX (b, c));"
      "CREATE INDEX ByB ON T (b);"
      "INSERT INTO T VALUES (1, 'een', 'eerste memo');"
      "INSERT INTO T VALUES (2, 'twee', 'tweede memo')";
  struct TCase {
    const char* sql;
    const char* error;  // "" when it succeeds; "*" when only the code is checked
    // Counts only when error is "*"; a case with a message text is expected to give
    // KLUIS_SQLPARSE. "*" with code 0 marks a transaction fault, whose message holds the database
    // folder and so is put together at run time.
    uint16_t code;
    std::vector<std::string> structure;  // the first lines of T's structure
    // A query whose result must equal rows, or nullptr for none. It also runs after an expected
    // error, to show that the refused statement left the data alone.
    const char* check;
    std::vector<std::string> rows;
  };
  // In the first case d goes in at 1, so a moves to 2 and the key reads (2). In the second,
  // position 9 lies past the end and d lands last: x, a, d. Dropping c works there because the
  // same statement redefines the text index, which otherwise keeps c. A primary key can be
  // replaced by DROP and ADD in one statement, while ADD alone is refused when there is one
  // already. CHAR(2) is refused because 'een' has three characters.
  const TCase cases[] = {
      {"ALTER TABLE T ADD d INTEGER AT 1",
       "",
       0,
       // Numbered in their new order; the key follows its field.
       {"d 6/0 0.0 #1", "a 6/0 0.0 #2", "b 1/0 10.0 #3", "c 3/22 0.0 #4", "index  (2) unique"},
       "SELECT d, a, b FROM T",
       {"NULL|1|een", "NULL|2|twee"}},
      {"ALTER TABLE T ADD d INTEGER AT 9 DEFAULT '7', REDEFINE b x CHAR(20) AT 1, DROP c "
       "TEXT INDEX (x)",
       "",
       0,
       {"x 1/0 20.0 #1", "a 6/0 0.0 #2", "d 6/0 0.0 #3 default=7", "index  (2) unique"},
       "SELECT x, a FROM T",
       {"een|1", "twee|2"}},
      {"ALTER TABLE T REDEFINE b DESCRIPTION 'B' NOT NULL",
       "",
       0,
       {"a 6/0 0.0 #1", "b 1/0 10.0 #2 required desc=B"},
       nullptr,
       {}},
      {"ALTER TABLE T DROP PRIMARY KEY, ADD PRIMARY KEY (b)",
       "",
       0,
       {"a 6/0 0.0 #1", "b 1/0 10.0 #2", "c 3/22 0.0 #3", "index  (2) unique"},
       "SELECT a FROM T",
       {"1", "2"}},
      {"ALTER TABLE T DROP PRIMARY KEY TEXT INDEX (b)",
       "",
       0,
       {"a 6/0 0.0 #1", "b 1/0 10.0 #2", "c 3/22 0.0 #3", "index ByB (2)",
        "index text (2) compress=3"},
       "SELECT a FROM T WHERE TEXTSEARCH('twee' IN b)",
       {"2"}},
      {"ALTER TABLE T ADD PRIMARY KEY (b)",
       "Cannot REDEFINE the primary key using the ADD keyword",
       0,
       {},
       nullptr,
       {}},
      {"ALTER TABLE T REDEFINE x INTEGER", "Column x not found", 0, {}, nullptr, {}},
      {"ALTER TABLE T DROP x", "Column x not found", 0, {}, nullptr, {}},
      // A field an index keeps cannot go unless the index changes too; values
      // a redefined field cannot hold refuse the change.
      {"ALTER TABLE T DROP c",
       "*",
       KLUIS_OUTOFRANGE,
       {},
       "SELECT a, c FROM T",
       {"1|eerste memo", "2|tweede memo"}},
      {"ALTER TABLE T REDEFINE b CHAR(2)",
       "*",
       KLUIS_RESTRUCTURELOSS,
       {},
       "SELECT a, b FROM T",
       {"1|een", "2|twee"}},
      {"ALTER TABLE T ADD e INTEGER, f INTEGER",
       "End of ALTER TABLE statement expected, instead found 'f'",
       0,
       {},
       nullptr,
       {}},
      {"ALTER TABLE T REDEFINE PRIMARY KEY (x)",
       "Invalid field name 'x' specified for index ''",
       0,
       {},
       nullptr,
       {}},
      {"ALTER TABLE T TEXT INDEX (x)",
       "Invalid field name 'x' specified for text index",
       0,
       {},
       nullptr,
       {}},
      {"CREATE INDEX ByX ON T (x)",
       "Invalid field name 'x' specified for index 'ByX'",
       0,
       {},
       nullptr,
       {}},
      {"CREATE INDEX i ON T (T.a)",
       "Invalid use of table correlation name 'T' specified in indexed columns",
       0,
       {},
       nullptr,
       {}},
      {"CREATE TABLE U (a INTEGER DEFAULT -1)",
       "Right parentheses expected after CREATE TABLE statement, instead found '1'",
       0,
       {},
       nullptr,
       {}},
      {"CREATE TABLE U (a INTEGER, LAST AUTOINC 100)",
       "Right parentheses expected after CREATE TABLE statement, instead found '100'",
       0,
       {},
       nullptr,
       {}},
      {"CREATE TABLE U (a INTEGER LAST AUTOINC 1.5)",
       "Integer constant expected after AUTOINC keyword, instead found '1.5'",
       0,
       {},
       nullptr,
       {}},
      // DROP INDEX and DROP TABLE, with and without IF EXISTS
      {"DROP INDEX T.ByB",
       "",
       0,
       {"a 6/0 0.0 #1", "b 1/0 10.0 #2", "c 3/22 0.0 #3", "index  (1) unique",
        "index text (2,3) compress=3"},
       nullptr,
       {}},
      {"DROP INDEX T.PRIMARY",
       "",
       0,
       {"a 6/0 0.0 #1", "b 1/0 10.0 #2", "c 3/22 0.0 #3", "index ByB (2)"},
       "SELECT a FROM T",
       {"1", "2"}},
      {"DROP INDEX T.PRIMARY; DROP INDEX IF EXISTS T.PRIMARY; DROP INDEX IF EXISTS T.Geen",
       "",
       0,
       {"a 6/0 0.0 #1", "b 1/0 10.0 #2", "c 3/22 0.0 #3", "index ByB (2)"},
       nullptr,
       {}},
      {"DROP INDEX T.Geen", "*", KLUIS_INVALIDINDEXNAME, {}, nullptr, {}},
      {"DROP TABLE IF EXISTS Geen", "", 0, {"a 6/0 0.0 #1"}, nullptr, {}},
      {"DROP TABLE Geen", "*", KLUIS_OSENOENT, {}, nullptr, {}},
      {"DROP TABLE \"../T\"",
       "Table reference '../T' lies outside the folders of the open databases",
       0,
       {},
       nullptr,
       {}},
      {"DROP INDEX IF EXISTS \"..\"\\T.ByB",
       "Table reference '..\\T' lies outside the folders of the open databases",
       0,
       {},
       nullptr,
       {}},
      // Transactions
      {"COMMIT", "*", 0, {}, nullptr, {}},
      {"ROLLBACK WORK", "*", 0, {}, nullptr, {}},
      {"START TRANSACTION; START TRANSACTION", "*", 0, {}, nullptr, {}},
      {"START TRANSACTION; DELETE FROM T; ROLLBACK",
       "",
       0,
       {"a 6/0 0.0 #1"},
       "SELECT a FROM T",
       {"1", "2"}},
      {"START TRANSACTION; DELETE FROM T WHERE a = 1; COMMIT WORK FLUSH",
       "",
       0,
       {"a 6/0 0.0 #1"},
       "SELECT a FROM T",
       {"2"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.sql);
    TSqlTestDb t;
    t.Query(base);
    const std::string folder = t.db->GetDirectory();
    if (std::string(c.error) == "*" && c.code == 0) {
      // The transaction messages name the database.
      const std::string message = t.Error(c.sql);
      // COMMIT and ROLLBACK without a transaction give the first message, a second START
      // TRANSACTION the other. The check accepts either one for these cases.
      EXPECT_TRUE(message == "Transaction not in progress for database '" + folder + "'" ||
                  message == "Transaction already in progress for database '" + folder + "'")
          << message;
      continue;
    }
    if (*c.error != '\0') {
      // A case with a message runs its statement twice, here for the code and below for the text,
      // so the first failure must leave the database in a state where the second run fails the
      // same way.
      EXPECT_EQ(t.ErrorCode(c.sql), *c.error == '*' ? c.code : KLUIS_SQLPARSE);
      if (*c.error != '*') {
        EXPECT_EQ(t.Error(c.sql), c.error);
      }
      if (c.check != nullptr) {
        EXPECT_EQ(QueryRows(t, c.check), c.rows);
      }
      continue;
    }
    t.Query(c.sql);
    const std::vector<std::string> s = Structure(t, "T");
    // Only as many lines are compared as the case lists, so {"a 6/0 0.0 #1"} checks just the first
    // field. The min keeps the range inside s: a structure shorter than expected then fails on
    // length instead of reading past the end.
    EXPECT_EQ(
        std::vector<std::string>(s.begin(), s.begin() + std::min(s.size(), c.structure.size())),
        c.structure);
    if (c.check != nullptr) {
      EXPECT_EQ(QueryRows(t, c.check), c.rows);
    }
  }
}

// Parse errors quote the text they stopped at, which near ENCRYPTED may be a password. The mask
// has a fixed width: eight asterisks stand for a six-letter word, so its length does not show
// either.
TEST(SqlTableStatements, PasswordsNeverShowInMessages) {
  TSqlTestDb t;
  t.Query("CREATE TABLE T (a INTEGER)");
  // The masked word need not be the password itself: in the second case it is the word after it.
  // The unclosed quote and bracket cover faults where the literal never ends.
  const std::pair<const char*, const char*> cases[] = {
      {"CREATE TABLE U (a INTEGER ENCRYPTED geheim)",
       "WITH keyword expected after ENCRYPTED keyword, instead found '********'"},
      {"CREATE TABLE U (a INTEGER ENCRYPTED WITH geheim extra)",
       "Right parentheses expected after CREATE TABLE statement, instead found '********'"},
      {"CREATE TABLE U (a INTEGER ENCRYPTED WITH 'geheim",
       "Missing single quote after '********' in SQL statement"},
      {"SELECT a FROM T ENCRYPTED WITH geheim geheim2",
       "End of SELECT statement expected, instead found '********'"},
      {"ALTER TABLE T ENCRYPTED WITH [geheim",
       "Missing right bracket after '********' in SQL statement"},
  };
  for (const auto& [sql, message] : cases) {
    SCOPED_TRACE(sql);
    EXPECT_EQ(t.ErrorCode(sql), KLUIS_SQLPARSE);
    const std::string text = t.Error(sql);
    EXPECT_EQ(text, message);
    // Checked apart from the expected text, so an expectation that itself held the password would
    // still fail here.
    EXPECT_EQ(text.find("geheim"), std::string::npos);
  }
}

// Checks what a prepared handle reports before anything is executed, and then how the row count
// adds up when a script is run.
TEST(SqlTableStatements, PrepareTellsTheKindAndChangesNothing) {
  TSqlTestDb t;
  t.Query("CREATE TABLE T (a INTEGER); INSERT INTO T VALUES (1)");
  TQueryStatement s(t.db);
  // For a script the kind and ReturnsRows describe its first statement: this reports a DELETE
  // without rows, although a SELECT follows.
  s.Prepare("DELETE FROM T; SELECT * FROM T");
  EXPECT_EQ(s.Kind, qkDelete);
  EXPECT_FALSE(s.ReturnsRows());
  EXPECT_TRUE(s.HasMoreStatements());
  EXPECT_EQ(QueryRows(t, "SELECT a FROM T"), (std::vector<std::string>{"1"}));
  // The same handle is prepared again without having been executed, and its answers now describe
  // the new text only.
  s.Prepare("SELECT * FROM T");
  EXPECT_TRUE(s.ReturnsRows());
  EXPECT_FALSE(s.HasMoreStatements());
  s.Prepare("DROP TABLE T");
  EXPECT_EQ(s.Kind, qkDropTable);
  EXPECT_TRUE(t.HasTable("T"));
  // A script's count: the rows of its statements, those of a rolled back
  // transaction taken off again.
  TQueryStatement script(t.db);
  // T starts with 1. The INSERT counts 1, the first UPDATE adds 2 for a total of 3, and ROLLBACK
  // takes those 2 off and restores the values 1 and 2. The last UPDATE changes only the 1, to 10,
  // which brings the count to 2.
  script.Prepare(
      "INSERT INTO T VALUES (2); START TRANSACTION; UPDATE T SET a = a + 1; ROLLBACK; "
      "UPDATE T SET a = a * 10 WHERE a = 1");
  script.Execute();
  EXPECT_EQ(script.RowsAffected, 2);
  // The column is an INTEGER, so 2 sorts before 10; as text the order would be reversed.
  EXPECT_EQ(QueryRows(t, "SELECT a FROM T ORDER BY a"), (std::vector<std::string>{"2", "10"}));
}

}  // namespace sqltablestatements_test
