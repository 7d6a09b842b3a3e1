// The statement handle around SELECT: live results and when a result is
// canned, scripts with their rows affected and parameters, INTO, where table
// references may point, a progress callback that aborts, the private folder
// after a failure (a full one too), and sorts through runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "dbengine/faultyDisk.h"
#include "dbengine/sql/sqlQuery.h"
#include "dbengine/sql/sqlStatement.h"
#include "dbengine/sql/sqlTestDb.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisError.h"
#include "kluis/kluisTableMaintenance.h"
#include "platform/osFile.h"

namespace sqlstatement_test {

void Fill(TSqlTestDb& t) {
  t.CreateTable("Klant", {{"Id", kdtInteger}, {"Naam", kdtString, 20}, {"Stad", kdtString, 20}},
                {{"", {1}, {}, true}, {"ByNaam", {2}}, {"ByStadNaam", {3, 2}, {true, true}}});
  t.Insert("Klant", {{"1", "Jansen", "Utrecht"},
                     {"2", "de Vries", "Amsterdam"},
                     {"3", "Bakker", "Utrecht"},
                     {"4", "Visser", "Delft"}});
  t.CreateTable("Bestelling", {{"Nr", kdtInteger}, {"Klant", kdtInteger}});
  t.Insert("Bestelling", {{"10", "1"}, {"11", "1"}, {"12", "2"}});
}

std::vector<std::string> Column(const TSqlResult& r, size_t c = 0) {
  std::vector<std::string> out;
  for (const auto& row : r.rows)
    out.push_back(row.at(c));
  return out;
}

bool IsEmptyFolder(const std::string& path) {
  return std::filesystem::is_empty(path);
}

TEST(SqlStatement, LiveResultsAreTheTablesOwnCursor) {
  TSqlTestDb t;
  Fill(t);
  struct TCase {
    const char* sql;
    bool live;
    std::vector<std::string> first;
  };
  const TCase cases[] = {
      {"SELECT * FROM Klant", true, {"1", "2", "3", "4"}},
      {"SELECT Naam, Id FROM Klant", true, {"Jansen", "de Vries", "Bakker", "Visser"}},
      {"SELECT Naam FROM Klant ORDER BY Naam", true, {"Bakker", "Jansen", "Visser", "de Vries"}},
      {"SELECT Id FROM Klant ORDER BY Id", true, {"1", "2", "3", "4"}},
      {"SELECT Stad, Naam FROM Klant ORDER BY Stad DESC, Naam DESC",
       true,
       {"Utrecht", "Utrecht", "Delft", "Amsterdam"}},
      // An order no index gives, or any reshaping of the rows: canned.
      {"SELECT Naam FROM Klant ORDER BY Naam DESC",
       false,
       {"de Vries", "Visser", "Jansen", "Bakker"}},
      {"SELECT Stad, Naam FROM Klant ORDER BY Stad DESC, Naam",
       false,
       {"Utrecht", "Utrecht", "Delft", "Amsterdam"}},
      {"SELECT DISTINCT Stad FROM Klant", false, {"Amsterdam", "Delft", "Utrecht"}},
      {"SELECT Stad, COUNT(*) FROM Klant GROUP BY Stad", false, {"Amsterdam", "Delft", "Utrecht"}},
      {"SELECT Naam FROM Klant, Bestelling WHERE Id = Klant AND Nr = 12", false, {"de Vries"}},
      {"SELECT Id FROM Klant TOP 2", false, {"1", "2"}},
      {"SELECT Id + 1 FROM Klant", true, {"2", "3", "4", "5"}},
      // Conditions narrow the table's own cursor, also on fields not selected.
      {"SELECT Naam FROM Klant WHERE Stad = 'Utrecht'", true, {"Jansen", "Bakker"}},
      {"SELECT Id * 10, Stad FROM Klant WHERE Naam > 'C' AND Id <> 2", true, {"10", "40"}},
      {"SELECT Naam FROM Klant WHERE Id IN (SELECT Klant FROM Bestelling) ORDER BY Naam",
       false,
       {"Jansen", "de Vries"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.sql);
    const TSqlResult r = t.Query(c.sql, {.requestLive = true});
    EXPECT_EQ(r.live, c.live);
    EXPECT_EQ(Column(r), c.first);
    EXPECT_EQ(r.rowsAffected, static_cast<int32_t>(c.first.size()));
  }
  // Without RequestLive every result is canned.
  EXPECT_FALSE(t.Query("SELECT * FROM Klant").live);
  // A row limit is a limit the table's cursor cannot keep.
  const TSqlResult limited =
      t.Query("SELECT * FROM Klant", {.requestLive = true, .maxRowCount = 1});
  EXPECT_FALSE(limited.live);
  EXPECT_EQ(limited.rows.size(), 1u);
}

TEST(SqlStatement, ScriptsRunEveryStatementWithItsOwnParameters) {
  TSqlTestDb t;
  Fill(t);
  // The rows affected add up; the result is the last statement's.
  const TSqlResult r = t.Query("SELECT * FROM Klant; SELECT Nr FROM Bestelling;");
  EXPECT_EQ(r.rowsAffected, 7);
  EXPECT_EQ(Column(r), (std::vector<std::string>{"10", "11", "12"}));
  // Values bind in order over the whole script: the second statement takes
  // the value after the first statement's.
  const TSqlResult p = t.Query(
      "SELECT Naam FROM Klant WHERE Id = ?; SELECT Nr FROM Bestelling "
      "WHERE Klant = ?",
      {.params = {"1", "2"}, .paramTypes = {kdtInteger, kdtInteger}});
  EXPECT_EQ(Column(p), std::vector<std::string>{"12"});
  EXPECT_EQ(p.rowsAffected, 2);
  // A later "?" without a value stops the script before that statement runs.
  EXPECT_EQ(t.Error("SELECT Naam FROM Klant WHERE Id = ?; SELECT Nr FROM Bestelling WHERE "
                    "Klant = ?",
                    {.params = {"1"}, .paramTypes = {kdtInteger}}),
            "No value for parameter '?'");
  // More values than the script has are ignored.
  EXPECT_EQ(Column(t.Query("SELECT Naam FROM Klant WHERE Id = ?",
                           {.params = {"4", "9"}, .paramTypes = {kdtInteger, kdtInteger}})),
            std::vector<std::string>{"Visser"});
  // A prepared statement runs again with other values.
  TQueryStatement s(t.db);
  s.Prepare("SELECT Naam FROM Klant WHERE Naam > ? ORDER BY Naam");
  std::vector<TFieldDesc> d(1);
  d[0].SetType(kdtString);
  d[0].SetDeclaredSize(7);
  d[0].UpdateFieldSizes();
  const uint8_t jansen[] = {1, 'J', 'a', 'n', 's', 'e', 'n', 0};
  const uint8_t empty[] = {1, 'A', 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Column(ReadResult(*s.Execute({1, d.data(), jansen}))),
            (std::vector<std::string>{"Visser", "de Vries"}));
  EXPECT_EQ(Column(ReadResult(*s.Execute({1, d.data(), empty}))).size(), 4u);
}

TEST(SqlStatement, IntoMakesATableThatStays) {
  TSqlTestDb t;
  Fill(t);
  t.Query("SELECT Naam, Stad INTO Namen FROM Klant WHERE Stad = 'Utrecht'");
  EXPECT_TRUE(t.HasTable("Namen"));
  EXPECT_EQ(Column(t.Query("SELECT Naam FROM Namen ORDER BY Naam")),
            (std::vector<std::string>{"Bakker", "Jansen"}));
  // It is a table like any other: a second INTO of that name finds it there.
  EXPECT_EQ(t.ErrorCode("SELECT Naam INTO Namen FROM Klant"), KLUIS_TABLEEXISTS);
  t.Query("SELECT Id INTO MEMORY Nummers FROM Klant");
  EXPECT_EQ(t.Query("SELECT COUNT(*) FROM MEMORY Nummers").rows.at(0).at(0), "4");
  EXPECT_TRUE(IsEmptyFolder(t.folder / "private"));
}

TEST(SqlStatement, TableReferencesStayInTheDatabaseFolders) {
  TSqlTestDb t;
  Fill(t);
  const std::string other = t.folder.MakeDir("other");
  TDataDirectory* elsewhere = t.session->OpenDatabase("", other);
  {
    TDataCursor c(elsewhere);
    c.SetTableName("Elders");
    c.SetExclusive(true);
    TTableCreateArgs a;
    TFieldDesc f;
    f.SetName("X");
    f.SetType(kdtInteger);
    a.fields = {f};
    TTableMaintenance(c).CreateTable(a);
  }
  t.session->CloseDatabase(elsewhere);
  const std::string data = t.folder / "data";
  const std::string link = t.folder / "link";
  std::filesystem::create_directory_symlink(data, link);
  // Allowed: the statement's database by path or through a link to it.
  EXPECT_EQ(t.Query("SELECT COUNT(*) FROM '" + data + "/Klant'").rows.at(0).at(0), "4");
  EXPECT_EQ(t.Query("SELECT COUNT(*) FROM '" + link + "/Klant'").rows.at(0).at(0), "4");
  for (const std::string& reference :
       {other + "/Elders", data + "/../other/Elders", std::string("../data/Klant"),
        std::string("/etc/Klant"), std::string("c:/data/Klant")}) {
    SCOPED_TRACE(reference);
    EXPECT_EQ(t.Error("SELECT * FROM '" + reference + "'"),
              "Table reference '" + reference + "' lies outside the folders of the open databases");
    EXPECT_EQ(t.Error("SELECT Id INTO '" + reference + "' FROM Klant"),
              "Table reference '" + reference + "' lies outside the folders of the open databases");
  }
  EXPECT_EQ(
      t.Error("SELECT * FROM MEMORY '" + other + "/Elders'"),
      "Table reference '" + other + "/Elders' lies outside the folders of the open databases");
  // A folder the session has open as a database may be named.
  TDataDirectory* open = t.session->OpenDatabase("", other);
  EXPECT_EQ(t.Query("SELECT COUNT(*) FROM '" + other + "/Elders'").rows.at(0).at(0), "0");
  t.session->CloseDatabase(open);
}

TEST(SqlStatement, AnAbortedStatementIsAnErrorAndLeavesNoFiles) {
  TSqlTestDb t;
  Fill(t);
  t.session->SetProgressSteps(4);
  std::vector<int> seen;
  const TSqlRunOptions stop{.progress = [&](TQueryStatement&, int percent, bool& abort) {
    seen.push_back(percent);
    abort = percent >= 50;
  }};
  EXPECT_EQ(t.Error("SELECT Naam FROM Klant ORDER BY Naam DESC", stop),
            "Execution of the SELECT statement was aborted");
  EXPECT_EQ(seen, (std::vector<int>{25, 50}));
  EXPECT_TRUE(IsEmptyFolder(t.folder / "private"));
  // A statement that fails in its sort leaves no run file either.
  t.session->MaxRecordBuffers = 2;
  t.CreateTable("Groot", {{"G", kdtInteger}, {"V", kdtLargeInt}});
  t.Insert("Groot", {{"1", "9223372036854775807"}, {"2", "1"}, {"1", "1"}, {"3", "5"}, {"2", "7"}});
  EXPECT_EQ(t.Error("SELECT G, SUM(V) FROM Groot GROUP BY G"),
            "Arithmetic overflow in the expression 'SUM'");
  EXPECT_TRUE(IsEmptyFolder(t.folder / "private"));
}

// A full private folder: a query whose sort runs cannot be written, or (no
// room at all) whose result table cannot be made, raises the write error
// about the table it reads, never a file name of its own, and leaves no file
// behind.
TEST(SqlStatement, AFullPrivateFolderNamesTheQuerysTableAndLeavesNoFiles) {
  TSqlTestDb t;
  Fill(t);
  t.session->MaxRecordBuffers = 2;
  TFaultyDisk disk;
  for (const bool noRoom : {false, true})
    for (const char* sql :
         {"SELECT Stad, Naam FROM Klant ORDER BY Stad DESC, Naam",
          "SELECT Stad, COUNT(*) FROM Klant GROUP BY Stad", "SELECT DISTINCT Stad FROM Klant"}) {
      SCOPED_TRACE(std::string(sql) + (noRoom ? " (no room)" : ""));
      disk.failWrites = true;
      disk.failCreates = noRoom;
      try {
        t.Query(sql);
        ADD_FAILURE() << "no error";
      } catch (const EKluisEngineError& e) {
        EXPECT_EQ(e.ErrorCode, KLUIS_WRITEERR);
        EXPECT_EQ(e.ErrorTableName, "Klant");
        EXPECT_EQ(e.OSErrorCode, ENOSPC);
      }
      disk.failWrites = disk.failCreates = false;
      EXPECT_TRUE(IsEmptyFolder(t.folder / "private"));
    }
  EXPECT_EQ(t.Query("SELECT DISTINCT Stad FROM Klant").rows.size(), 3u);
}

// Without a private folder of its own a session puts its result tables in the
// process's own temporary folder, never in the folder the program runs in.
TEST(SqlStatement, ResultTablesDefaultToTheProcesssOwnFolder) {
  TSqlTestDb t;
  Fill(t);
  t.session->SetPrivateDir("");
  const std::string own = osfile::GetTempDir();
  ASSERT_FALSE(own.empty());
  const auto count = [&] {
    return std::distance(std::filesystem::directory_iterator(own),
                         std::filesystem::directory_iterator());
  };
  const auto before = count();
  {
    TQueryStatement s(t.db);
    s.Prepare("SELECT DISTINCT Stad FROM Klant");
    EXPECT_EQ(ReadResult(*s.Execute()).rows.size(), 3u);
    EXPECT_GT(count(), before);
  }
  EXPECT_EQ(count(), before);
}

// Tiny record buffers sort every result through runs; the rows are the same.
TEST(SqlStatement, SortsThroughRunsGiveTheSameRows) {
  const char* queries[] = {
      "SELECT Stad, Naam FROM Klant ORDER BY Stad DESC, Naam",
      "SELECT DISTINCT Stad FROM Klant",
      "SELECT Stad, COUNT(*), MIN(Naam) FROM Klant GROUP BY Stad",
      "SELECT Stad FROM Klant UNION SELECT Naam FROM Klant",
      "SELECT Naam FROM Klant ORDER BY Naam DESC TOP 3",
  };
  TSqlTestDb wide, narrow;
  Fill(wide);
  Fill(narrow);
  narrow.session->MaxRecordBuffers = 2;
  for (const char* sql : queries) {
    SCOPED_TRACE(sql);
    EXPECT_EQ(narrow.Query(sql).rows, wide.Query(sql).rows);
  }
  EXPECT_TRUE(IsEmptyFolder(narrow.folder / "private"));
}

// TOP with ORDER BY keeps the first rows of the whole sort, ties in the
// order the rows came, whether the rows are gathered on the way or sorted.
TEST(SqlStatement, TopKeepsTheFirstRowsOfTheWholeSort) {
  TSqlTestDb t;
  t.CreateTable("Mix", {{"Nr", kdtInteger}, {"Groep", kdtInteger}, {"Naam", kdtString, 12}});
  std::vector<TSqlRow> rows;
  uint32_t x = 12345;
  const char* names[] = {"appel", "Appel", "peer", "Peer", "kers", "druif"};
  for (int i = 1; i <= 300; ++i) {
    x = x * 1103515245u + 12345u;
    const int g = int((x >> 16) % 9);
    rows.push_back({std::to_string(i), g == 0 ? TSqlValue() : TSqlValue(std::to_string(g)),
                    TSqlValue(names[(x >> 8) % 6])});
  }
  t.Insert("Mix", rows);
  const char* orders[] = {"ORDER BY Groep", "ORDER BY Groep DESC, Naam", "ORDER BY Naam NOCASE",
                          "ORDER BY Naam DESC, Groep DESC"};
  for (const char* order : orders) {
    const std::string all = std::string("SELECT Nr, Groep, Naam FROM Mix ") + order;
    const auto whole = t.Query(all).rows;
    for (int n : {1, 7, 64, 299, 400}) {
      SCOPED_TRACE(all + " TOP " + std::to_string(n));
      const auto top = t.Query(all + " TOP " + std::to_string(n)).rows;
      ASSERT_EQ(top.size(), std::min<size_t>(size_t(n), whole.size()));
      EXPECT_TRUE(std::equal(top.begin(), top.end(), whole.begin()));
      EXPECT_EQ(t.Query(all, {.maxRowCount = n}).rows, top);
    }
  }
}

// A statement takes the tables' read locks for the length of one execution
// only: another session writes between executions (the locks' retries are
// short in these tests, so a lock kept would fail its append), and the next
// execution sees the change, also in a table joined through its index.
TEST(SqlStatement, AnotherSessionsChangeIsSeenByTheNextExecution) {
  TSqlTestDb t;
  t.CreateTable("Klant", {{"Id", kdtInteger}, {"Naam", kdtString, 20}}, {{"", {1}, {}, true}});
  t.Insert("Klant", {{"1", "Jansen"}, {"2", "de Vries"}});
  t.CreateTable("Bestelling", {{"Nr", kdtInteger}, {"Klant", kdtInteger}}, {{"ByKlant", {2}}});
  t.Insert("Bestelling", {{"10", "1"}, {"11", "2"}});
  TQueryStatement s(t.db);
  s.Prepare("SELECT k.Naam, b.Nr FROM Klant k JOIN Bestelling b ON k.Id = b.Klant ORDER BY b.Nr");
  const auto run = [&] {
    std::vector<std::string> out;
    for (const auto& row : ReadResult(*s.Execute({})).rows)
      out.push_back(row.at(0) + "|" + row.at(1));
    return out;
  };
  EXPECT_EQ(run(), (std::vector<std::string>{"Jansen|10", "de Vries|11"}));
  TDataSession other;
  TDataDirectory* db = other.OpenDatabase("", t.db->GetDirectory());
  {
    TDataCursor c(db);
    c.SetTableName("Bestelling");
    c.Open();
    std::vector<uint8_t> record(c.RecordBufferSize());
    c.InitRecord(record.data());
    PutFieldText(c, 1, record.data(), "12");
    PutFieldText(c, 2, record.data(), "1");
    c.AppendRecord(record.data(), false);
  }
  EXPECT_EQ(run(), (std::vector<std::string>{"Jansen|10", "de Vries|11", "Jansen|12"}));
  {
    TDataCursor c(db);
    c.SetTableName("Klant");
    c.Open();
    std::vector<uint8_t> record(c.RecordBufferSize());
    c.SetToBegin();
    ASSERT_TRUE(c.GetNextRecord(record.data()));
    PutFieldText(c, 2, record.data(), "Smit");
    c.ModifyRecord(record.data());
  }
  EXPECT_EQ(run(), (std::vector<std::string>{"Smit|10", "de Vries|11", "Smit|12"}));
  other.CloseDatabase(db);
}

// A result larger than the record cache is read forward past the cache; what
// the caller changes in it, and the rows of the next execution, are what a
// later read gives.
TEST(SqlStatement, AResultLargerThanTheCacheReadsItsOwnLatestRows) {
  TSqlTestDb t;
  t.CreateTable("Getal", {{"Nr", kdtInteger}});
  std::vector<TSqlRow> rows;
  for (int i = 1; i <= 300; ++i)
    rows.push_back({std::to_string(i)});
  t.Insert("Getal", rows);
  t.session->MaxRecordBuffers = 4;
  const auto numbers = [](int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
      out.push_back(std::to_string(i));
    return out;
  };
  std::vector<TFieldDesc> d(1);
  d[0].SetType(kdtInteger);
  d[0].UpdateFieldSizes();
  uint8_t above[5] = {1, 0, 0, 0, 0};
  for (const char* sql : {"SELECT Nr FROM Getal WHERE Nr > ?",
                          "SELECT Nr FROM Getal WHERE Nr > ? ORDER BY Nr DESC"}) {
    SCOPED_TRACE(sql);
    const bool descending = std::string(sql).find("DESC") != std::string::npos;
    const auto expected = [&](int from) {
      std::vector<std::string> out = numbers(from, 300);
      if (descending) std::reverse(out.begin(), out.end());
      return out;
    };
    TQueryStatement s(t.db);
    s.Prepare(sql);
    above[1] = 0;
    TDataCursor& first = *s.Execute({1, d.data(), above});
    EXPECT_EQ(Column(ReadResult(first)), expected(1));
    // The first ten rows changed through the result (more than the cache
    // holds), then all read again.
    std::vector<uint8_t> record(first.RecordBufferSize());
    std::vector<std::string> after = expected(1);
    first.SetToBegin();
    for (int i = 0; i < 10; ++i) {
      ASSERT_TRUE(first.GetNextRecord(record.data()));
      const int32_t changed = 1000 + i;
      first.PutField(1, record.data(), &changed);
      first.ModifyRecord(record.data());
      after[size_t(i)] = std::to_string(changed);
    }
    EXPECT_EQ(Column(ReadResult(first)), after);
    above[1] = 100;
    EXPECT_EQ(Column(ReadResult(*s.Execute({1, d.data(), above}))), expected(101));
  }
}

// A result of more bytes than the statement writes at a time comes back
// whole and in order, from either end, and a smaller one after it holds only
// its own rows; TOP stops the rows past a piece already written.
TEST(SqlStatement, AResultWrittenInPiecesReadsBackWholeAndInOrder) {
  TSqlTestDb t;
  t.CreateTable("Regel", {{"Nr", kdtInteger}, {"Tekst", kdtString, 250}});
  std::vector<TSqlRow> rows;
  const auto text = [](int i) { return "regel " + std::to_string(i) + std::string(200, 'x'); };
  constexpr int kRows = 6000;  // about 1.5 MB of result records
  for (int i = 1; i <= kRows; ++i)
    rows.push_back({std::to_string(i), text(i)});
  t.Insert("Regel", rows);
  const auto expected = [&](int from, int to) {
    std::vector<std::vector<std::string>> out;
    for (int i = from; i <= to; ++i)
      out.push_back({std::to_string(i), text(i)});
    return out;
  };
  std::vector<TFieldDesc> d(1);
  d[0].SetType(kdtInteger);
  d[0].UpdateFieldSizes();
  uint8_t above[5] = {1, 0, 0, 0, 0};
  const auto from = [&](int n) {
    std::memcpy(above + 1, &n, 4);
    return TParamValues{1, d.data(), above};
  };
  TQueryStatement s(t.db);
  s.Prepare("SELECT Nr, Tekst FROM Regel WHERE Nr > ?");
  for (int after : {0, kRows - 3, 0}) {
    SCOPED_TRACE(after);
    TDataCursor& c = *s.Execute(from(after));
    EXPECT_EQ(c.GetRecordCount(), kRows - after);
    EXPECT_EQ(ReadResult(c).rows, expected(after + 1, kRows));
    std::vector<uint8_t> record(c.RecordBufferSize());
    c.SetToEnd();
    ASSERT_TRUE(c.GetPriorRecord(record.data()));
    int32_t last = 0;
    c.GetField(1, record.data(), &last);
    EXPECT_EQ(last, kRows);
  }
  EXPECT_EQ(t.Query("SELECT Nr, Tekst FROM Regel TOP 5000").rows, expected(1, 5000));
  EXPECT_EQ(t.Query("SELECT DISTINCT Nr, Tekst FROM Regel WHERE Nr > 5990").rows,
            expected(5991, kRows));
}

}  // namespace sqlstatement_test
