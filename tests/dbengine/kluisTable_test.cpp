// The shared table's multi-user protocol: record, read, write and transaction
// locks between processes and between sessions of one process, change
// detection, transactions and the table's open and close rules.
#include "dbengine/kluisTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/childProcess.h"
#include "dbengine/faultyDisk.h"
#include "dbengine/kluisLocks.h"
#include "dbengine/sql/recordsBitmap.h"
#include "dbengine/tableFixture.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"

using namespace kluis;

namespace {

// File-level locks give up after a few short attempts while a test runs.
class TShortFileLocks {
 public:
  TShortFileLocks() { SetFileLockRetries(5, 1); }
  ~TShortFileLocks() { SetFileLockRetries(0, -1); }
};

std::vector<uint8_t> Image(TDataTable* t, int32_t value) {
  std::vector<uint8_t> image(t->DataFile().GetRecordSize(), 0);
  PutI32(image.data(), 9, value);
  return image;
}

int32_t ValueOf(TDataTable* t, int32_t n) {
  return GetI32(ReadRecord(t, n).data(), 9);
}

void SetValue(TDataTable* t, int32_t n, int32_t value) {
  TRecord* r = nullptr;
  t->DataFile().GetRecord(nullptr, n, r, 1, false, false);
  std::vector<uint8_t> image = Image(t, value);
  r->SetData(image.data());
  t->DataFile().ReleaseRecord(r);
}

// A table "Orders" of three records (values 10, 20, 30) in the fixture's
// folder, closed again.
void MakeOrders(TEngineFixture& e) {
  TDataTable* t = e.Create("Orders", MakeDefinition({MakeField("Value", kdtInteger)}));
  for (int i = 1; i <= 3; ++i)
    AppendRecord(t, Image(t, i * 10));
  e.Close(t);
}

// A session of its own on the same folder, as another process or thread has.
struct TOtherSession {
  explicit TOtherSession(const std::string& dir)
      : session(std::make_unique<TDataSession>()), db(session->OpenDatabase("", dir)) {
    table = db->OpenTable("Orders", {});
  }
  std::unique_ptr<TDataSession> session;
  TDataDirectory* db;
  TDataTable* table = nullptr;
};

// Whether the other session can lock record n (and lets it go again).
bool OtherLocks(TOtherSession& other, int32_t n) {
  if (EngineCode([&] { other.table->LockRecord(n); }) != 0) return false;
  other.table->EndRead();
  other.table->UnlockRecord(n);
  return true;
}

TEST(KluisTable, ASecondProcessSeesTheChangeCounterMoveAndDropsItsCache) {
  TEngineFixture e;
  MakeOrders(e);
  const std::string dir = e.folder.Dir();
  TChildProcess child([dir](TChildChannel& ch) {
    ch.Receive();
    TOtherSession other(dir);
    other.table->WriteLockTable();
    SetValue(other.table, 1, 77);
    other.table->FlushBuffers({.announceData = true});
    other.table->WriteUnlockTable();
    ch.Send('d');
    ch.Receive();
    return 0;
  });
  TDataTable* t = e.Open("Orders");
  EXPECT_FALSE(t->BeginRead());
  EXPECT_EQ(ValueOf(t, 1), 10);
  t->EndRead();
  child.Send('g');
  ASSERT_EQ(child.Receive(), 'd');
  EXPECT_EQ(ValueOf(t, 1), 10) << "the cache knows nothing yet";
  const int32_t counter = t->DataFile().GetChangeCount();
  EXPECT_TRUE(t->BeginRead()) << "the read lock compares the change counters";
  EXPECT_GT(t->DataFile().GetChangeCount(), counter);
  EXPECT_EQ(ValueOf(t, 1), 77);
  EXPECT_FALSE(t->CheckForChanges()) << "nothing changed since";
  t->EndRead();
  child.Send('q');
  EXPECT_EQ(child.Wait(), 0);
}

TEST(KluisTable, RecordLocksExcludeOtherProcessesWithTheRetryCountAndMessage) {
  TShortFileLocks shortLocks;
  TEngineFixture e;
  MakeOrders(e);
  const std::string dir = e.folder.Dir();
  TChildProcess child([dir](TChildChannel& ch) {
    TOtherSession other(dir);
    other.table->LockRecord(2);
    other.table->EndRead();
    ch.Send('l');
    ch.Receive();
    other.table->BeginTransactionLock();  // the table write byte
    ch.Send('t');
    ch.Receive();
    return 0;
  });
  ASSERT_EQ(child.Receive(), 'l');
  TFaultyDisk disk;  // counts the attempts on record 2
  disk.countedLockOffset = RecordLockOffset(2);
  TDataTable* t = e.Open("Orders");
  e.session->SetLockRetryCount(3);
  e.session->SetLockWaitTime(30);
  const auto start = std::chrono::steady_clock::now();
  try {
    t->LockRecord(2);
    FAIL() << "locked a record another process holds";
  } catch (const EKluisEngineError& err) {
    EXPECT_STREQ(err.what(),
                 "Kluis Engine Error # 10258 Record in the table 'Orders' is in use by another "
                 "user");
    EXPECT_EQ(err.ErrorDatabaseName, dir);
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(disk.countedLocks, 4);
  EXPECT_GE(waited, std::chrono::milliseconds(90)) << "4 attempts, 3 waits of 30 ms";
  EXPECT_FALSE(t->HoldsReadLock()) << "the read lock is let go after a failure";
  e.session->SetLockRetryCount(0);
  disk.countedLocks = 0;
  EXPECT_EQ(EngineCode([&] { t->LockRecord(2); }), KLUIS_RECLOCKFAILED);
  EXPECT_EQ(disk.countedLocks, 1) << "no retry, so no wait";
  t->LockRecord(3);  // other records are free
  t->EndRead();
  child.Send('g');
  ASSERT_EQ(child.Receive(), 't');
  t->LockRecord(1);  // the table byte leaves record locks alone
  t->EndRead();
  EXPECT_EQ(EngineCode([&] { t->WriteLockTable(); }), KLUIS_LOCKTIMEOUT);
  t->UnlockRecord(3);
  t->UnlockRecord(1);
  EXPECT_EQ(EngineCode([&] { t->UnlockRecord(3); }), KLUIS_UNLOCKFAILED);
  child.Send('q');
  EXPECT_EQ(child.Wait(), 0);
}

TEST(KluisTable, ReadersAndTheWriterExcludeEachOtherAcrossProcesses) {
  TShortFileLocks shortLocks;
  TEngineFixture e;
  MakeOrders(e);
  const std::string dir = e.folder.Dir();
  TChildProcess child([dir](TChildChannel& ch) {
    TOtherSession other(dir);
    other.table->BeginRead();
    ch.Send('r');
    ch.Receive();
    other.table->EndRead();
    ch.Send('e');
    ch.Receive();
    // The parent now writes: a reader must fail.
    int code = EngineCode([&] { other.table->BeginRead(); });
    ch.Send(code == KLUIS_LOCKTIMEOUT ? 'b' : 'x');
    ch.Receive();
    return 0;
  });
  ASSERT_EQ(child.Receive(), 'r');
  TDataTable* t = e.Open("Orders");
  EXPECT_EQ(EngineCode([&] { t->WriteLockTable(); }), KLUIS_LOCKTIMEOUT);
  EXPECT_FALSE(t->HoldsWriteLock());
  t->BeginRead();  // readers do not exclude one another
  t->EndRead();
  child.Send('g');
  ASSERT_EQ(child.Receive(), 'e');
  t->WriteLockTable();
  child.Send('g');
  EXPECT_EQ(child.Receive(), 'b');
  t->WriteUnlockTable();
  child.Send('q');
  EXPECT_EQ(child.Wait(), 0);
}

// Two processes open one table, shared or exclusive, writable or with files
// that may only be read: the opens coexist only when both are shared. A
// refused open reports the table in use (11013); it never turns into a
// read-only open.
TEST(KluisTable, AnExclusiveOpenExcludesEveryOpenOfAnotherProcess) {
  TShortFileLocks shortLocks;
  TEngineFixture e;
  MakeOrders(e);
  const std::string dir = e.folder.Dir();
  struct TMode {
    bool exclusive;
    bool readOnlyFiles;
    const char* text;
  };
  const TMode modes[] = {{false, false, "shared"},
                         {true, false, "exclusive"},
                         {false, true, "shared, read-only files"},
                         {true, true, "exclusive, read-only files"}};
  for (const TMode& holder : modes) {
    for (const TMode& opener : modes) {
      TChildProcess child([&](TChildChannel& ch) {
        TFaultyDisk disk;
        disk.readOnlyAttribute = holder.readOnlyFiles;
        TDataSession session;
        TDataCursor c(session.OpenDatabase("", dir));
        c.SetTableName("Orders");
        c.SetExclusive(holder.exclusive);
        if (EngineCode([&] { c.Open(); }) != 0) return 1;
        ch.Send('o');
        ch.Receive();
        return 0;
      });
      ASSERT_EQ(child.Receive(), 'o') << holder.text;
      TFaultyDisk disk;
      disk.readOnlyAttribute = opener.readOnlyFiles;
      TDataCursor c(e.db);
      c.SetTableName("Orders");
      c.SetExclusive(opener.exclusive);
      const uint16_t code = EngineCode([&] { c.Open(); });
      const std::string pair = std::string("held ") + holder.text + ", opened " + opener.text;
      if (!holder.exclusive && !opener.exclusive) {
        EXPECT_EQ(code, 0) << pair;
        EXPECT_EQ(c.ReadOnly(), opener.readOnlyFiles) << pair;
      } else {
        EXPECT_EQ(code, KLUIS_OSEACCES) << pair;
        EXPECT_FALSE(c.IsOpen()) << pair;
      }
      c.Close();
      child.Send('q');
      EXPECT_EQ(child.Wait(), 0) << pair;
    }
  }
}

TEST(KluisTable, TwoSessionsOnTwoThreadsExcludeEachOther) {
  TShortFileLocks shortLocks;
  TEngineFixture e;
  MakeOrders(e);
  const std::string dir = e.folder.Dir();
  TDataTable* t = e.Open("Orders");
  t->LockRecord(1);
  t->EndRead();
  t->BeginRead();
  int recordCode = 0, writeCode = 0, afterCode = -1;
  std::thread other([&] {
    TOtherSession s(dir);
    s.session->SetLockRetryCount(1);
    s.session->SetLockWaitTime(5);
    recordCode = EngineCode([&] { s.table->LockRecord(1); });
    writeCode = EngineCode([&] { s.table->WriteLockTable(); });
  });
  other.join();
  EXPECT_EQ(recordCode, KLUIS_RECLOCKFAILED);
  EXPECT_EQ(writeCode, KLUIS_LOCKTIMEOUT);
  t->EndRead();
  t->UnlockRecord(1);
  std::thread again([&] {
    TOtherSession s(dir);
    afterCode = EngineCode([&] {
      s.table->LockRecord(1);
      s.table->EndRead();
      s.table->WriteLockTable();
      SetValue(s.table, 2, 222);
      s.table->FlushBuffers({.announceData = true});
      s.table->WriteUnlockTable();
      s.table->UnlockRecord(1);
    });
  });
  again.join();
  EXPECT_EQ(afterCode, 0);
  EXPECT_TRUE(t->BeginRead());
  EXPECT_EQ(ValueOf(t, 2), 222);
  t->EndRead();
}

TEST(KluisTable, TransactionsHoldUnlocksBackUntilTheCommit) {
  TShortFileLocks shortLocks;
  TEngineFixture e;
  MakeOrders(e);
  TDataTable* t = e.Open("Orders");
  TOtherSession other(e.folder.Dir());
  other.session->SetLockRetryCount(0);
  e.db->StartTransaction();
  e.db->StartTransaction();  // no nesting: nothing changes
  ASSERT_TRUE(t->InTransaction());
  EXPECT_TRUE(t->HoldsTransactionLock());
  t->LockRecord(1);
  t->UnlockRecord(1);
  EXPECT_EQ(EngineCode([&] { other.table->LockRecord(1); }), KLUIS_RECLOCKFAILED);
  EXPECT_EQ(EngineCode([&] { other.table->WriteLockTable(); }), KLUIS_LOCKTIMEOUT)
      << "the transaction holds the table byte";
  SetValue(t, 3, 333);
  t->FlushBuffers({.announceData = true});  // nothing reaches the file
  EXPECT_FALSE(other.table->BeginRead());
  EXPECT_EQ(ValueOf(other.table, 3), 30);
  other.table->EndRead();
  e.db->Commit({.end = false});  // an interim commit
  EXPECT_TRUE(t->InTransaction());
  EXPECT_TRUE(other.table->LockRecord(1)) << "its read lock saw the committed change";
  EXPECT_EQ(ValueOf(other.table, 3), 333);
  other.table->EndRead();
  other.table->UnlockRecord(1);
  // A rollback drops what the transaction changed since.
  e.db->StartTransaction();
  SetValue(t, 2, 999);
  e.db->Rollback();
  EXPECT_FALSE(t->InTransaction());
  EXPECT_FALSE(t->HoldsTransactionLock());
  EXPECT_EQ(ValueOf(t, 2), 20);
}

// Held-back locks go at the commit in runs of neighbouring records; a lock
// not let go inside the run's gap stays.
TEST(KluisTable, ACommitLetsGoOfHeldBackLocksAroundOneStillHeld) {
  TShortFileLocks shortLocks;
  TEngineFixture e;
  MakeOrders(e);
  TDataTable* t = e.Open("Orders");
  TOtherSession other(e.folder.Dir());
  other.session->SetLockRetryCount(0);
  e.db->StartTransaction();
  for (int32_t n = 1; n <= 6; ++n)
    t->LockRecord(n);
  for (const int32_t n : {1, 2, 3, 5, 6})
    t->UnlockRecord(n);
  e.db->Commit({.end = false});
  for (const int32_t n : {1, 2, 3, 5, 6})
    EXPECT_TRUE(OtherLocks(other, n)) << n;
  EXPECT_FALSE(OtherLocks(other, 4));
  t->UnlockRecord(4);
  e.db->Commit({});
  EXPECT_TRUE(OtherLocks(other, 4));
}

// A statement's records locked ahead: a run of neighbouring records takes
// its bytes at once, a run meeting another user's lock is left whole to the
// records' own locks, and every byte is its own lock afterwards.
TEST(KluisTable, RecordsLockedAheadTakeRunsAndLeaveOneMeetingAnotherLock) {
  TShortFileLocks shortLocks;
  TEngineFixture e;
  TDataTable* t = e.Create("Orders", MakeDefinition({MakeField("Value", kdtInteger)}));
  for (int i = 1; i <= 9; ++i)
    AppendRecord(t, Image(t, i * 10));
  e.Close(t);
  t = e.Open("Orders");
  TOtherSession other(e.folder.Dir());
  other.session->SetLockRetryCount(0);
  // Which of the nine records the other session finds locked.
  const auto locked = [&other] {
    std::string out;
    for (int32_t n = 1; n <= 9; ++n)
      out += OtherLocks(other, n) ? '.' : 'x';
    return out;
  };
  TRecordsBitmap* records = PopRecordsBitmap();
  records->SetSize(9);
  records->ClearAll();
  for (const int32_t n : {1, 2, 3, 5, 6, 8})
    records->SetBit(n);
  t->LockRecordsAhead(*records);
  EXPECT_EQ(locked(), ".........") << "nothing outside a transaction";

  other.table->LockRecord(5);
  other.table->EndRead();
  e.db->StartTransaction();
  t->LockRecordsAhead(*records);
  other.table->UnlockRecord(5);
  EXPECT_EQ(locked(), "xxx....x.");
  // The record's own lock and unlock keep what was taken ahead.
  t->LockRecord(2);
  t->UnlockRecord(2);
  t->LockRecord(6);
  e.db->Commit({.end = false});
  EXPECT_EQ(locked(), ".....x...") << "held back to the commit";
  t->UnlockRecord(6);
  e.db->Commit({});
  EXPECT_EQ(locked(), ".........");

  // Taken at once, the bytes are let go one by one or in any span.
  TDataFile& file = t->DataFile();
  ASSERT_TRUE(file.LockRecordBytes(2, 5));
  EXPECT_FALSE(file.LockRecordBytes(5, 6)) << "one byte of it is held";
  EXPECT_TRUE(file.LockRecordByte(6)) << "nothing of the refused span was taken";
  EXPECT_TRUE(file.UnlockRecordByte(3));
  EXPECT_TRUE(file.UnlockRecordBytes(4, 6));
  EXPECT_FALSE(file.UnlockRecordBytes(2, 3)) << "3 was let go already";
  EXPECT_TRUE(file.UnlockRecordByte(2));
  PushRecordsBitmap(records);
}

// The table lost the definitions of its keys with the file: an open is
// refused, naming the file; only the repair's open makes it anew.
TEST(KluisTable, AMissingIndexFileRefusesTheTableUntilTheRepairMakesItAnew) {
  TEngineFixture e;
  MakeOrders(e);
  std::filesystem::remove(e.folder / "Orders.IDX");
  try {
    e.Open("Orders");
    ADD_FAILURE() << "opened";
  } catch (const EKluisEngineError& error) {
    EXPECT_EQ(error.ErrorCode, KLUIS_OSENOENT);
    EXPECT_EQ(error.ErrorTableName, "Orders");
    EXPECT_EQ(error.ErrorFileName, e.folder.Dir() + "Orders.IDX");
    EXPECT_EQ(error.ErrorText, "The index file is missing: repair the table");
    EXPECT_EQ(error.Cause().kind, TErrorCause::tableDamaged);
  }
  EXPECT_FALSE(std::filesystem::exists(e.folder / "Orders.IDX"));
  TDataTable* t = e.db->OpenTable("Orders", {.exclusive = true, .repair = true});
  EXPECT_TRUE(t->IndexRecreated());
  EXPECT_TRUE(std::filesystem::exists(e.folder / "Orders.IDX"));
  EXPECT_EQ(ValueOf(t, 3), 30);
}

TEST(KluisTable, ReadOnlyTablesTakeNoLocks) {
  TEngineFixture e;
  MakeOrders(e);
  TFaultyDisk disk;
  disk.readOnlyAttribute = true;
  TDataTable* t = e.Open("Orders");
  EXPECT_TRUE(t->ReadOnly());
  EXPECT_TRUE(t->ReadOnlyAttribute());
  EXPECT_FALSE(t->LockRecord(1));
  EXPECT_FALSE(t->BeginRead());
  EXPECT_FALSE(t->WriteLockTable());
  EXPECT_FALSE(t->HoldsReadLock());
  EXPECT_EQ(ValueOf(t, 2), 20);
  e.Close(t);
}

TEST(KluisTable, ClosingWritesOnlyExclusiveTablesAndDropsTemporaryOnes) {
  TEngineFixture e;
  MakeOrders(e);
  TDataTable* shared = e.Open("Orders");
  SetValue(shared, 1, 5);
  e.Close(shared);
  TDataTable* check = e.Open("Orders", true);
  EXPECT_EQ(ValueOf(check, 1), 10) << "a shared table writes after each change, not at close";
  SetValue(check, 1, 6);
  e.Close(check);
  check = e.Open("Orders");
  EXPECT_EQ(ValueOf(check, 1), 6) << "an exclusive table writes at close";
  e.Close(check);
  TDataTable* temp = e.db->CreateTable("Scratch", MakeDefinition({MakeField("V", kdtInteger)}),
                                       {.temporary = true});
  AppendRecord(temp, Image(temp, 1));
  e.Close(temp);
  EXPECT_EQ(std::filesystem::file_size(e.folder / "Scratch.DAT"), 127u + 768)
      << "a temporary table's buffers are dropped at close";
}

}  // namespace
