// What a data-changing statement leaves when it fails in the middle: nothing
// of itself in a transaction of its own, the rows of each interval committed
// with COMMIT INTERVAL, and its changes so far inside an enclosing transaction,
// which a ROLLBACK then takes back to the state before START TRANSACTION:
// records, every index walk, BLOBs, text-index words and the files' bytes.
// Other sessions see nothing of an open transaction.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "dbengine/faultyDisk.h"
#include "dbengine/kluisLocks.h"
#include "dbengine/kluisTable.h"
#include "dbengine/sql/sqlStatement.h"
#include "dbengine/sql/sqlTestDb.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"

namespace sqlchangeatomic_test {

constexpr int kArticles = 200;
constexpr int kFaultAt = 150;  // the record whose change fails

void Build(TSqlTestDb& t) {
  std::string sql =
      "CREATE TABLE Artikel (Id AUTOINC, Code CHAR(10), Naam CHAR(30), "
      "Prijs DECIMAL(10,2) MAX '1000', Voorraad INTEGER, Notitie MEMO, PRIMARY KEY (Id) "
      "TEXT INDEX (Naam, Notitie));"
      "CREATE UNIQUE INDEX ByCode ON Artikel (Code);"
      "CREATE INDEX ByNaam ON Artikel (Naam);"
      "CREATE TABLE Boeking (Nr INTEGER, Artikel INTEGER, Aantal INTEGER, Opmerking MEMO, "
      "PRIMARY KEY (Nr));"
      "CREATE INDEX ByArtikel ON Boeking (Artikel)";
  for (int i = 1; i <= kArticles; ++i) {
    const std::string n = std::to_string(i);
    const std::string code = std::string("A") + (i < 10 ? "000" : i < 100 ? "00" : "0") + n;
    sql += ";INSERT INTO Artikel (Code, Naam, Prijs, Voorraad, Notitie) VALUES ('" + code +
           "', 'verf " + n + "', " + n + ".5, " + n + ", 'memo van artikel " + n + "')";
    sql += ";INSERT INTO Boeking VALUES (" + n + ", " + n + ", 1, 'boeking " + n + "')";
  }
  t.Query(sql);
}

// Every index of a table walked whole, every field of every record as text.
std::vector<std::string> Walks(TSqlTestDb& t, const std::string& table) {
  TDataCursor c(t.db);
  c.SetTableName(table);
  c.Open();
  std::vector<std::string> out;
  std::vector<uint8_t> record(c.RecordBufferSize());
  for (int n = 0; n <= c.GetIndexCount(); ++n) {
    c.SetIndexNumber(n);
    c.SetToBegin();
    while (c.GetNextRecord(record.data())) {
      std::string line = std::to_string(n) + ":";
      for (int p = 1; p <= c.GetFieldCount(); ++p)
        line += FieldText(c, p, record.data()) + "|";
      out.push_back(line);
    }
  }
  c.Close();
  return out;
}

struct TState {
  std::vector<std::string> artikel, boeking;
  std::vector<std::string> words;
  std::map<std::string, std::string> files;
  bool operator==(const TState&) const = default;
};

TState StateOf(TSqlTestDb& t, bool withFiles) {
  TState s;
  s.artikel = Walks(t, "Artikel");
  s.boeking = Walks(t, "Boeking");
  for (const char* word : {"verf", "memo", "extra", "150", "artikel"})
    s.words.push_back(t.Query(std::string("SELECT COUNT(*) FROM Artikel WHERE TEXTSEARCH('") +
                              word + "' IN Notitie) OR TEXTSEARCH('" + word + "' IN Naam)")
                          .rows.at(0)
                          .at(0));
  if (withFiles) {
    for (const auto& e : std::filesystem::directory_iterator(t.db->GetDirectory())) {
      std::ifstream in(e.path(), std::ios::binary);
      s.files[e.path().filename().string()] =
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return s;
}

int32_t Changed(TSqlTestDb& t, const struct TFault& f);

// Reads fail while armed, as a disk that gives up would.
class TFailingReads : public TFaultyDisk {
 public:
  bool armed = false;
  int64_t Read(osfile::TDiskHandle h, void* buffer, size_t count) override {
    if (armed) return Fail();
    return TFaultyDisk::Read(h, buffer, count);
  }
  int64_t ReadAt(osfile::TDiskHandle h, void* buffer, size_t count, int64_t offset) override {
    if (armed) return Fail();
    return TFaultyDisk::ReadAt(h, buffer, count, offset);
  }

 private:
  static int64_t Fail() {
    errno = EIO;
    return -1;
  }
};

struct TFault {
  const char* name;
  const char* sql;      // COMMIT INTERVAL goes after it
  uint16_t code;        // the error it raises
  const char* changed;  // counts the rows it changed: count x sign + offset
  int32_t sign = 1, offset = 0;
  bool failReads = false;  // reads fail from half way
  bool abort = false;      // the progress callback aborts half way
};

const TFault kFaults[] = {
    {"key violation",
     "UPDATE Artikel SET Naam = Naam + 'z', Notitie = Notitie + ' extra', "
     "Code = IF(Id = 150, 'A0001', Code)",
     KLUIS_KEYVIOL, "SELECT COUNT(*) FROM Artikel WHERE Naam LIKE '%z'"},
    {"failing check", "UPDATE Artikel SET Naam = Naam + 'z', Prijs = IF(Id = 150, 5000, Prijs)",
     KLUIS_MAXVALERR, "SELECT COUNT(*) FROM Artikel WHERE Naam LIKE '%z'"},
    {"conversion error",
     "UPDATE Artikel SET Naam = Naam + 'z', Voorraad = IF(Id = 150, 5000000000, Voorraad)",
     KLUIS_SQLPARSE, "SELECT COUNT(*) FROM Artikel WHERE Naam LIKE '%z'"},
    {"failing read", "UPDATE Artikel SET Naam = Naam + 'z', Notitie = 'nieuw'", 0,
     "SELECT COUNT(*) FROM Artikel WHERE Naam LIKE '%z'", 1, 0, true},
    {"delete with conversion error",
     "DELETE FROM Artikel WHERE CAST(IF(Id = 150, 'x', '1') AS INTEGER) = 1", KLUIS_SQLPARSE,
     "SELECT COUNT(*) FROM Artikel", -1, kArticles},
    {"delete aborted", "DELETE FROM Artikel", KLUIS_SQLPARSE, "SELECT COUNT(*) FROM Artikel", -1,
     kArticles, false, true},
    {"insert select with key violation",
     "INSERT INTO Artikel (Code, Naam, Notitie) "
     "SELECT IF(Id = 150, 'A0001', 'N' + Code), Naam, Notitie + ' extra' FROM Artikel AS a",
     KLUIS_KEYVIOL, "SELECT COUNT(*) FROM Artikel", 1, -kArticles},
};

int32_t Changed(TSqlTestDb& t, const TFault& f) {
  return std::stoi(t.Query(f.changed).rows.at(0).at(0)) * f.sign + f.offset;
}

struct TRun {
  uint16_t code = 0;
  std::string message;
  int32_t rows = -1;
};

TRun RunFaulty(TSqlTestDb& t, const TFault& f, const std::string& sql, TFailingReads& disk) {
  TQueryStatement s(t.db);
  s.SetProgressCallback([&](TQueryStatement&, int percent, bool& abort) {
    if (percent < 50) return;
    if (f.abort) abort = true;
    if (f.failReads) disk.armed = true;
  });
  TRun r;
  try {
    s.Prepare(sql);
    s.Execute();
  } catch (const EKluisEngineError& e) {
    r.code = e.ErrorCode;
    r.message = e.what();
  }
  disk.armed = false;
  r.rows = s.RowsAffected;
  return r;
}

class SqlChangeAtomic : public ::testing::TestWithParam<TFault> {};

TEST_P(SqlChangeAtomic, FailureLeavesWhatItsTransactionSays) {
  const TFault& f = GetParam();
  TFailingReads disk;
  for (const bool explicitTransaction : {false, true}) {
    for (const bool interval : {false, true}) {
      SCOPED_TRACE(std::string(explicitTransaction ? "explicit" : "own") +
                   (interval ? " transaction, interval 30" : " transaction"));
      TSqlTestDb t;
      // Small caches, so that the statement reads the disk as it goes.
      t.session->FilePageMemory = 0;
      t.session->RecordBufferMemory = 2048;
      t.session->BlobBufferMemory = 4096;
      Build(t);
      const TState before = StateOf(t, true);
      const std::string sql = std::string(f.sql) + (interval ? " COMMIT INTERVAL 30" : "");
      if (explicitTransaction) {
        t.Query("START TRANSACTION");
        t.Query("UPDATE Boeking SET Aantal = Aantal + 1, Opmerking = 'gewijzigd' WHERE Nr < 50");
        t.Query("INSERT INTO Boeking VALUES (1000, 1, 1, 'nieuw')");
      }
      const TRun run = RunFaulty(t, f, sql, disk);
      if (f.code != 0) {
        EXPECT_EQ(run.code, f.code) << run.message;
      } else {
        EXPECT_NE(run.code, 0);
      }
      const int32_t changed = Changed(t, f);
      const int32_t expected = f.failReads || f.abort ? changed : kFaultAt - 1;
      if (!explicitTransaction) {
        // Its own transaction: nothing, or the intervals committed.
        EXPECT_EQ(run.rows, interval ? expected / 30 * 30 : 0);
        EXPECT_EQ(changed, run.rows);
        if (!interval) {
          EXPECT_TRUE(StateOf(t, true) == before);
        }
        continue;
      }
      // In an enclosing transaction the rows it changed stay until ROLLBACK.
      EXPECT_EQ(run.rows, expected);
      EXPECT_EQ(changed, run.rows);
      EXPECT_GT(run.rows, 0);
      t.Query("ROLLBACK");
      if (interval) {
        EXPECT_EQ(Changed(t, f), run.rows / 30 * 30);
      } else {
        EXPECT_TRUE(StateOf(t, true) == before);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, SqlChangeAtomic, ::testing::ValuesIn(kFaults),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

}  // namespace sqlchangeatomic_test

namespace sqlchangeatomic_test {

// Another session on another thread reads the table as it was before the
// transaction, and its own change waits on the transaction's lock.
TEST(SqlTransaction, OtherSessionsSeeNothingUntilCommit) {
  TSqlTestDb t;
  t.Query("CREATE TABLE T (a INTEGER, m MEMO, PRIMARY KEY (a)); INSERT INTO T VALUES (1, 'oud')");
  t.Query("START TRANSACTION");
  t.Query("UPDATE T SET a = 2, m = 'nieuw'");
  const std::string folder = t.db->GetDirectory();
  const std::string privateDir = t.folder.MakeDir("private2");
  const auto otherSession = [&](bool tryChange) {
    std::vector<std::string> seen;
    uint16_t refused = 0;
    std::thread other([&] {
      TDataSession session;
      session.SetPrivateDir(privateDir);
      TDataDirectory* db = session.OpenDatabase("", folder);
      {
        TQueryStatement read(db);
        read.Prepare("SELECT a, m FROM T");
        const TSqlResult r = ReadResult(*read.Execute());
        for (const auto& row : r.rows)
          seen.push_back(row.at(0) + "|" + row.at(1));
      }
      if (tryChange) {
        kluis::SetFileLockRetries(3, 1);
        try {
          TQueryStatement change(db);
          change.Prepare("UPDATE T SET a = 5");
          change.Execute();
        } catch (const EKluisEngineError& e) {
          refused = e.ErrorCode;
        }
        kluis::SetFileLockRetries(0, 0);
      }
      session.CloseDatabase(db);
    });
    other.join();
    return std::make_pair(seen, refused);
  };
  const auto during = otherSession(true);
  EXPECT_EQ(during.first, (std::vector<std::string>{"1|oud"}));
  EXPECT_NE(during.second, 0);
  t.Query("COMMIT");
  EXPECT_EQ(otherSession(false).first, (std::vector<std::string>{"2|nieuw"}));
}

}  // namespace sqlchangeatomic_test

namespace sqlchangeatomic_test {

// A statement holds the locks of the records it changed, and no others, to
// the commit; one that meets another user's lock fails and holds none.
TEST(SqlTransaction, AStatementLocksTheRecordsItChangesAndNoOthers) {
  TSqlTestDb t;
  std::string sql = "CREATE TABLE T (a INTEGER, v INTEGER, PRIMARY KEY (a))";
  for (int i = 1; i <= 10; ++i)
    sql += ";INSERT INTO T VALUES (" + std::to_string(i) + ", 0)";
  t.Query(sql);
  t.session->SetLockRetryCount(0);
  TDataSession otherSession;
  otherSession.SetLockRetryCount(0);
  TDataTable* other = otherSession.OpenDatabase("", t.db->GetDirectory())->OpenTable("T", {});
  // Which of the ten records the other session finds locked.
  const auto locked = [other] {
    std::string out;
    for (int32_t n = 1; n <= 10; ++n) {
      try {
        other->LockRecord(n);
        other->EndRead();
        other->UnlockRecord(n);
        out += '.';
      } catch (const EKluisEngineError&) {
        out += 'x';
      }
    }
    return out;
  };
  t.Query("START TRANSACTION; UPDATE T SET v = 1 WHERE a > 4 AND a <> 7");
  EXPECT_EQ(locked(), "....xx.xxx");
  t.Query("DELETE FROM T WHERE a < 3");
  EXPECT_EQ(locked(), "xx..xx.xxx");
  t.Query("COMMIT");
  EXPECT_EQ(locked(), "..........");

  other->LockRecord(9);
  other->EndRead();
  EXPECT_EQ(t.ErrorCode("UPDATE T SET v = 2 WHERE a > 4"), KLUIS_RECLOCKFAILED);
  other->UnlockRecord(9);
  EXPECT_EQ(locked(), "..........");
  EXPECT_EQ(t.Query("SELECT SUM(v) FROM T").rows.at(0).at(0), "5");
}

// A table a transaction reads is held for it to its end: a writer of
// another session waits for it and gives up with the lock error about that
// table once its lock retries are used up. Two transactions that hold one
// table each and want the other's each get that error; once one ends, the
// other goes on and commits.
TEST(SqlTransaction, AReadingTransactionHoldsWritersUntilTheirRetriesEnd) {
  TSqlTestDb t;
  t.Query(
      "CREATE TABLE A (a INTEGER); INSERT INTO A VALUES (1);"
      "CREATE TABLE B (b INTEGER); INSERT INTO B VALUES (1)");
  TDataSession session;
  session.SetPrivateDir(t.folder.MakeDir("private2"));
  TDataDirectory* other = session.OpenDatabase("", t.db->GetDirectory());
  const auto run = [](TDataDirectory* db, const std::string& sql) -> std::string {
    try {
      TQueryStatement s(db);
      s.Prepare(sql);
      s.Execute();
      return "ok";
    } catch (const EKluisEngineError& e) {
      return std::to_string(e.ErrorCode) + " " + e.ErrorTableName;
    }
  };
  const std::string refusedA = std::to_string(KLUIS_LOCKTIMEOUT) + " A";
  EXPECT_EQ(run(t.db, "START TRANSACTION; SELECT a FROM A"), "ok");
  EXPECT_EQ(run(other, "UPDATE A SET a = 2"), refusedA);
  // The opposite order: each waits for the other's table and gives up.
  EXPECT_EQ(run(other, "START TRANSACTION; UPDATE B SET b = 2"), "ok");
  EXPECT_EQ(run(t.db, "SELECT b FROM B"), std::to_string(KLUIS_LOCKTIMEOUT) + " B");
  EXPECT_EQ(run(other, "UPDATE A SET a = 2"), refusedA);
  EXPECT_EQ(run(t.db, "ROLLBACK"), "ok");
  EXPECT_EQ(run(other, "UPDATE A SET a = 2; COMMIT"), "ok");
  EXPECT_EQ(QueryRows(t, "SELECT a FROM A"), (std::vector<std::string>{"2"}));
  EXPECT_EQ(QueryRows(t, "SELECT b FROM B"), (std::vector<std::string>{"2"}));
  session.CloseDatabase(other);
}

// A commit whose writes fail is an error, never a success.
TEST(SqlTransaction, AFailingCommitRaises) {
  TFaultyDisk disk;
  TSqlTestDb t;
  t.Query("CREATE TABLE T (a INTEGER, PRIMARY KEY (a)); INSERT INTO T VALUES (1)");
  for (const char* sql : {"UPDATE T SET a = 2", "START TRANSACTION; DELETE FROM T; COMMIT"}) {
    SCOPED_TRACE(sql);
    TQueryStatement s(t.db);
    // The last progress report comes before the commit.
    s.SetProgressCallback([&](TQueryStatement&, int percent, bool&) {
      if (percent == 100) disk.failWrites = true;
    });
    s.Prepare(sql);
    uint16_t code = 0;
    try {
      s.Execute();
    } catch (const EKluisEngineError& e) {
      code = e.ErrorCode;
    }
    disk.failWrites = false;
    EXPECT_NE(code, 0);
    if (t.db->InTransaction()) t.db->Rollback();
  }
}

}  // namespace sqlchangeatomic_test
