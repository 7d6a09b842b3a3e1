// A transaction over several tables commits whole or not at all: cut at any
// disk call its tables are all as before or all as after, also when a
// reader opens only one of them; a living committer is waited for, never
// rolled back; and a commit that changed one table writes no super journal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/childProcess.h"
#include "dbengine/faultyDisk.h"
#include "dbengine/maintenanceFixture.h"

namespace {

using namespace maint;

// Two customer tables, T and U, of 12 rows each.
class KluisSuperJournal : public testing::Test {
 public:
  void SetUp() override {
    for (const char* table : {"T", "U"}) {
      f.Create(table, CustomerTable());
      FillCustomers(f, table, 12);
    }
    before = FolderBytes(f.folder);
    oldRows = {Rows(f, "T"), Rows(f, "U")};
  }
  std::string In(const std::string& name) const { return f.folder / name; }
  std::vector<std::string> SuperJournals() const {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(f.folder.Path()))
      if (e.path().extension() == ".SJN") found.push_back(e.path().filename().string());
    return found;
  }
  TCursorFixture f;
  std::map<std::string, std::string> before;
  std::vector<std::vector<std::string>> oldRows;
};

// One transaction over the tables named: Klant1003 renamed, moved and given
// a memo over several blocks in each; in the last, Klant1005 deleted too.
// Committed, or rolled back.
void ChangeInOneTransaction(TDataDirectory* db, const std::vector<std::string>& tables,
                            bool commit = true) {
  std::vector<std::unique_ptr<TDataCursor>> cursors;
  for (const std::string& table : tables) {
    cursors.push_back(std::make_unique<TDataCursor>(db));
    cursors.back()->SetTableName(table);
    cursors.back()->Open();
    cursors.back()->SetIndexName("IxNaam");
  }
  db->StartTransaction();
  for (auto& c : cursors) {
    TRow r(*c);
    c->SetToBegin();
    while (c->GetNextRecord(r.data()) && r.Text(2) != "Klant1003") {
    }
    r.SetText(2, "Klant9003");
    r.SetText(3, "Assen");
    const std::string memo = "een nieuwe notitie die over meer dan een blok van de memo loopt";
    c->OpenBlob(4, r.data(), {.engineOwned = true, .mode = bomWrite});
    c->TruncateBlob(4, r.data(), false, 0);
    c->PutBlob(4, r.data(), false, uint32_t(memo.size()), memo.data(), 0);
    c->ModifyRecord(r.data());
  }
  TDataCursor& last = *cursors.back();
  TRow r(last);
  last.SetToBegin();
  while (last.GetNextRecord(r.data()) && r.Text(2) != "Klant1005") {
  }
  last.DeleteRecord(nullptr);
  if (commit)
    db->Commit({});
  else
    db->Rollback();
}

// Cut at each disk call of the commit in turn, the writer dying there or its
// call failing, a fresh open finds both tables as before or both as after:
// the first before the commit point, the second after it, where the
// journals left behind are stale and must not be rolled back.
TEST_F(KluisSuperJournal, ACommitCutAtAnyDiskCallLeavesBothTablesAsBeforeOrBothAsAfter) {
  // The rows after a commit that went through, and the files before it.
  {
    TChildProcess child([&](TChildChannel&) {
      TDataSession session;
      ChangeInOneTransaction(session.OpenDatabase("", f.folder.Dir()), {"T", "U"});
      return 0;
    });
    ASSERT_EQ(child.Wait(), 0);
  }
  const std::vector<std::vector<std::string>> newRows = {Rows(f, "T"), Rows(f, "U")};
  ASSERT_NE(newRows, oldRows);
  for (const bool crash : {true, false}) {
    SCOPED_TRACE(crash ? "the writer dies" : "the call fails");
    int absent = 0, whole = 0, stale = 0;
    for (int step = 1; step < 2000; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      WriteFolder(f.folder, before);
      const int code = RunCutAtStep(step, crash, f.folder.Dir(), [](TDataDirectory* db) {
        ChangeInOneTransaction(db, {"T", "U"});
      });
      ASSERT_TRUE(code == 0 || code == (crash ? TFaultyDisk::kCrashExit : 1) ||
                  (!crash && code == 2));
      if (code == 0) break;
      const bool leftJournal = HotJournal(In("T.JNL")) || HotJournal(In("U.JNL"));
      const std::vector<std::vector<std::string>> rows = {Rows(f, "T"), Rows(f, "U")};
      EXPECT_TRUE(rows == oldRows || rows == newRows);
      // A failed call says whether the transaction is committed: the error
      // after the commit point (the folder's sync) says so, every other
      // error comes with nothing of it.
      if (!crash) {
        EXPECT_EQ(code == 2, rows == newRows);
      }
      if (rows == oldRows) {
        ++absent;
        EXPECT_EQ(FolderDifference(before, FolderBytes(f.folder)), "");
      } else {
        ++whole;
        if (leftJournal) ++stale;
      }
      EXPECT_EQ(SuperJournals(), std::vector<std::string>());
    }
    EXPECT_GT(absent, 20);
    if (crash) {
      EXPECT_GT(whole, 0);
      EXPECT_GT(stale, 0);
    } else {
      // A failed call reports a commit that did not happen, but for the sync
      // of the folder after the commit point.
      EXPECT_LE(whole, 1);
    }
    for (const char* table : {"T", "U"})
      EXPECT_TRUE(Verify(f, table).sound) << table;
  }
}

// A disk that does not confirm a commit: the first sync after the commit
// point fails (the folder's after a super journal or journal is deleted, a
// journal's own after it is emptied).
class TUnconfirmedCommit : public TFaultyDisk {
 public:
  bool failed = false;
  osfile::TDiskHandle CreateSideFile(const std::string& name) override {
    const osfile::TDiskHandle h = TFaultyDisk::CreateSideFile(name);
    if (name.ends_with(".JNL")) journals_.push_back(h);
    return h;
  }
  bool Truncate(osfile::TDiskHandle h) override {
    const bool ok = TFaultyDisk::Truncate(h);
    committed_ = committed_ || (ok && IsJournal(h));
    return ok;
  }
  bool DeleteSideFile(const std::string& name) override {
    const bool ok = TFaultyDisk::DeleteSideFile(name);
    committed_ =
        committed_ || (ok && !failed && (name.ends_with(".SJN") || name.ends_with(".JNL")));
    return ok;
  }
  bool Flush(osfile::TDiskHandle h) override {
    return IsJournal(h) && FailHere() ? false : TFaultyDisk::Flush(h);
  }
  bool SyncFolder(const std::string& folder) override {
    return FailHere() ? false : TFaultyDisk::SyncFolder(folder);
  }

 private:
  bool IsJournal(osfile::TDiskHandle h) const {
    return std::find(journals_.begin(), journals_.end(), h) != journals_.end();
  }
  bool FailHere() {
    if (!committed_ || failed) return false;
    failed = true;
    errno = EIO;
    return true;
  }
  std::vector<osfile::TDiskHandle> journals_;
  bool committed_ = false;
};

// A commit whose disk does not confirm it after the commit point (of the
// super journal, or of the one table's journal) raises 9232, which says the
// transaction is committed: it is, whole, for any later reader, with no
// journal to roll back and no super journal left.
TEST_F(KluisSuperJournal, ASyncFailingAfterTheCommitPointSaysTheTransactionIsCommitted) {
  for (const std::vector<std::string>& tables :
       {std::vector<std::string>{"T", "U"}, std::vector<std::string>{"T"}}) {
    SCOPED_TRACE(tables.size());
    WriteFolder(f.folder, before);
    {
      TDataSession session;
      ChangeInOneTransaction(session.OpenDatabase("", f.folder.Dir()), tables);
    }
    const std::vector<std::vector<std::string>> committed = {Rows(f, "T"), Rows(f, "U")};
    ASSERT_NE(committed, oldRows);
    WriteFolder(f.folder, before);
    {
      TUnconfirmedCommit disk;
      TDataSession session;
      session.SetForceBufferFlush(true);
      TDataDirectory* db = session.OpenDatabase("", f.folder.Dir());
      try {
        ChangeInOneTransaction(db, tables);
        ADD_FAILURE() << "no error";
      } catch (const EKluisEngineError& e) {
        EXPECT_EQ(e.ErrorCode, KLUIS_COMMITNOTDURABLE);
        EXPECT_NE(e.Message().find("The transaction is committed"), std::string::npos)
            << e.Message();
      }
      EXPECT_TRUE(disk.failed);
      EXPECT_FALSE(db->InTransaction());
    }
    EXPECT_EQ(SuperJournals(), std::vector<std::string>());
    EXPECT_FALSE(HotJournal(In("T.JNL")) || HotJournal(In("U.JNL")));
    EXPECT_EQ((std::vector<std::vector<std::string>>{Rows(f, "T"), Rows(f, "U")}), committed);
    for (const char* table : {"T", "U"})
      EXPECT_TRUE(Verify(f, table).sound) << table;
  }
}

// A disk with room for the tables' changes but none for a new file's bytes:
// the super journal's write fails as on a nearly full disk.
class TNoRoomForTheSuperJournal : public TDiskServices {
 public:
  TNoRoomForTheSuperJournal() { SetDiskServices(this); }
  ~TNoRoomForTheSuperJournal() override { SetDiskServices(nullptr); }
  osfile::TDiskHandle CreateSideFile(const std::string& name) override {
    const osfile::TDiskHandle h = TDiskServices::CreateSideFile(name);
    if (std::filesystem::path(name).extension() == ".SJN") super = h;
    return h;
  }
  int64_t WriteAt(osfile::TDiskHandle h, const void* b, size_t n, int64_t at) override {
    if (h != super) return TDiskServices::WriteAt(h, b, n, at);
    errno = ENOSPC;
    return -1;
  }
  osfile::TDiskHandle super = osfile::kInvalidHandle;
};

// A commit over several tables whose super journal finds the disk full
// fails about a table of the transaction, never the engine's own file, with
// the full disk as its cause, and leaves every table as it was.
TEST_F(KluisSuperJournal, ACommitWhoseSuperJournalFindsTheDiskFullNamesATableOfIt) {
  {
    TNoRoomForTheSuperJournal disk;
    TDataSession session;
    try {
      ChangeInOneTransaction(session.OpenDatabase("", f.folder.Dir()), {"T", "U"});
      ADD_FAILURE() << "no error";
    } catch (const EKluisEngineError& e) {
      EXPECT_EQ(e.ErrorCode, KLUIS_WRITEERR);
      EXPECT_TRUE(e.ErrorTableName == "T" || e.ErrorTableName == "U") << e.ErrorTableName;
      EXPECT_EQ(e.Message().find(".SJN"), std::string::npos) << e.Message();
      EXPECT_EQ(e.Cause().kind, TErrorCause::diskFull);
      EXPECT_EQ(e.Cause().path, f.folder.Dir());
    }
    EXPECT_NE(disk.super, osfile::kInvalidHandle);
  }
  EXPECT_EQ(SuperJournals(), std::vector<std::string>());
  EXPECT_EQ((std::vector<std::vector<std::string>>{Rows(f, "T"), Rows(f, "U")}), oldRows);
}

// The files of one table, by name.
std::map<std::string, std::string> FilesOf(const std::string& table,
                                           const std::map<std::string, std::string>& files) {
  std::map<std::string, std::string> mine;
  for (const auto& [name, bytes] : files)
    if (name.starts_with(table + ".")) mine[name] = bytes;
  return mine;
}

// A writer of T and U that dies at the given step of its commit.
int DieAtStep(const TTempFolder& folder, int step) {
  TChildProcess child([&](TChildChannel&) {
    TFaultyDisk disk;
    disk.crashStep = step;
    TDataSession session;
    ChangeInOneTransaction(session.OpenDatabase("", folder.Dir()), {"T", "U"});
    return 0;
  });
  return child.Wait();
}

// The first step of the commit at which a dying writer leaves both journals
// hot and the super journal behind; 0 when there is none.
int StepWithBothJournalsHot(KluisSuperJournal& s) {
  for (int step = 1; step < 2000; ++step) {
    WriteFolder(s.f.folder, s.before);
    if (DieAtStep(s.f.folder, step) != TFaultyDisk::kCrashExit) return 0;
    if (HotJournal(s.In("T.JNL")) && HotJournal(s.In("U.JNL")) && s.SuperJournals().size() == 1)
      return step;
  }
  return 0;
}

// A reader that opens only T after the writer died with both journals hot
// rolls back U as well, and the super journal goes.
TEST_F(KluisSuperJournal, ATableNoOneAskedForIsRolledBackWithTheTransaction) {
  ASSERT_GT(StepWithBothJournalsHot(*this), 0);
  ASSERT_NE(FolderDifference(FilesOf("U", before), FilesOf("U", FolderBytes(f.folder))), "");
  EXPECT_EQ(Rows(f, "T"), oldRows[0]);
  EXPECT_FALSE(HotJournal(In("U.JNL")));
  EXPECT_EQ(SuperJournals(), std::vector<std::string>());
  EXPECT_EQ(FolderDifference(FilesOf("U", before), FilesOf("U", FolderBytes(f.folder))), "");
}

// A process that had both tables open before the writer died meets the dead
// transaction when it next looks for changes in U or writes it (under U's
// read or write lock), and rolls back T with it.
TEST_F(KluisSuperJournal, AnOpenTablesReadOrWriteLockRollsBackTheWholeTransaction) {
  const int step = StepWithBothJournalsHot(*this);
  ASSERT_GT(step, 0);
  for (const bool write : {false, true}) {
    SCOPED_TRACE(write ? "write" : "read");
    WriteFolder(f.folder, before);
    TDataSession session;
    TDataDirectory* db = session.OpenDatabase("", f.folder.Dir());
    TDataCursor t(db), u(db);
    t.SetTableName("T");
    u.SetTableName("U");
    t.Open();
    u.Open();
    TRow tRow(t), uRow(u);
    t.SetToBegin();
    u.SetToBegin();
    ASSERT_TRUE(t.GetNextRecord(tRow.data()) && u.GetNextRecord(uRow.data()));
    ASSERT_EQ(DieAtStep(f.folder, step), TFaultyDisk::kCrashExit);
    ASSERT_TRUE(HotJournal(In("T.JNL")) && HotJournal(In("U.JNL")));
    ASSERT_EQ(SuperJournals().size(), 1u);

    // The write goes straight to the write lock, without a read first.
    if (write) {
      uRow.SetInt(5, 4242);
      u.ModifyRecord(uRow.data());
    } else {
      // As a dataset looks for other writers' changes before it reads: the
      // tables are put back as this process last saw them.
      EXPECT_FALSE(u.CheckForChanges());
      u.SetToBegin();
      ASSERT_TRUE(u.GetNextRecord(uRow.data()));
    }
    EXPECT_FALSE(HotJournal(In("T.JNL")));
    EXPECT_EQ(SuperJournals(), std::vector<std::string>());
    EXPECT_EQ(FolderDifference(FilesOf("T", before), FilesOf("T", FolderBytes(f.folder))), "");
    if (!write) {
      EXPECT_EQ(FolderDifference(FilesOf("U", before), FilesOf("U", FolderBytes(f.folder))), "");
    }
    u.Close();
    t.Close();
    EXPECT_EQ(Rows(f, "T"), oldRows[0]);
    const std::vector<std::string> uRows = Rows(f, "U");
    EXPECT_EQ(uRows.size(), oldRows[1].size());
    if (write) {
      EXPECT_EQ(std::count_if(
                    uRows.begin(), uRows.end(),
                    [](const std::string& row) { return row.find("|4242|") != std::string::npos; }),
                1);
    } else {
      EXPECT_EQ(uRows, oldRows[1]);
    }
  }
}

// Disk services that stop the process at one call of the commit (the first
// table journal created after the super journal, or the super journal's
// deletion) until the parent lets it go on.
class TPausingDisk : public TDiskServices {
 public:
  TPausingDisk(TChildChannel& ch, bool atDelete) : ch_(ch), atDelete_(atDelete) {
    SetDiskServices(this);
  }
  ~TPausingDisk() override { SetDiskServices(nullptr); }
  osfile::TDiskHandle CreateSideFile(const std::string& name) override {
    if (name.ends_with(".SJN")) superMade_ = true;
    if (!atDelete_ && superMade_ && name.ends_with(".JNL")) Pause();
    return TDiskServices::CreateSideFile(name);
  }
  bool DeleteSideFile(const std::string& name) override {
    if (atDelete_ && name.ends_with(".SJN")) Pause();
    return TDiskServices::DeleteSideFile(name);
  }

 private:
  void Pause() {
    if (paused_) return;
    paused_ = true;
    ch_.Send('p');
    ch_.Receive();
  }
  TChildChannel& ch_;
  bool atDelete_, superMade_ = false, paused_ = false;
};

// While the committer lives, in the middle of its commit, another process's
// open of a table of the transaction waits for the table's write lock and
// gives up without putting anything back, and its open of the database
// leaves the super journal; the commit then goes through whole.
TEST_F(KluisSuperJournal, ALivingCommitterIsWaitedForNotRolledBack) {
  for (const bool atDelete : {false, true}) {
    SCOPED_TRACE(atDelete ? "paused at the commit point" : "paused before the first journal");
    WriteFolder(f.folder, before);
    TChildProcess child([&](TChildChannel& ch) {
      TPausingDisk disk(ch, atDelete);
      TDataSession session;
      ChangeInOneTransaction(session.OpenDatabase("", f.folder.Dir()), {"T", "U"});
      return 0;
    });
    ASSERT_EQ(child.Receive(), 'p');
    ASSERT_EQ(SuperJournals().size(), 1u);
    EXPECT_EQ(HotJournal(In("T.JNL")) && HotJournal(In("U.JNL")), atDelete);
    {
      TDataSession other;
      TDataDirectory* db = other.OpenDatabase("", f.folder.Dir());
      EXPECT_EQ(SuperJournals().size(), 1u);
      for (const char* table : {"T", "U"}) {
        TDataCursor c(db);
        c.SetTableName(table);
        try {
          c.Open();
          TRow r(c);
          c.SetToBegin();
          c.GetNextRecord(r.data());
          ADD_FAILURE() << table << " read while its commit was under way";
        } catch (const EKluisEngineError& e) {
          EXPECT_EQ(e.ErrorCode, KLUIS_LOCKTIMEOUT) << table;
        }
      }
    }
    EXPECT_EQ(SuperJournals().size(), 1u);
    EXPECT_EQ(HotJournal(In("T.JNL")) && HotJournal(In("U.JNL")), atDelete);
    child.Send('g');
    ASSERT_EQ(child.Wait(), 0);
    const std::vector<std::string> t = Rows(f, "T");
    EXPECT_NE(t, oldRows[0]);
    EXPECT_EQ(t.size(), 12u);
    EXPECT_EQ(Rows(f, "U").size(), 11u);
    EXPECT_EQ(SuperJournals(), std::vector<std::string>());
  }
}

// With the forced flush a power loss keeps the rule too: the super journal
// and its folder entry reach the device before any region of either table is
// overwritten, every file written before it is deleted, and its deletion
// before any table journal is ended.
TEST_F(KluisSuperJournal, WithTheForcedFlushTheCommitReachesTheDeviceInOrder) {
  TSyncLogDisk disk;
  {
    TDataSession session;
    session.SetForceBufferFlush(true);
    ChangeInOneTransaction(session.OpenDatabase("", f.folder.Dir()), {"T", "U"});
  }
  const std::vector<std::string>& log = disk.log;
  const size_t written = disk.First("write super");
  const size_t deleted = disk.First("delete super");
  ASSERT_LT(deleted, log.size());
  const size_t synced = disk.First("sync super", written);
  EXPECT_LT(synced, disk.First("sync folder", synced));
  size_t firstTableWrite = log.size(), lastTableSync = 0;
  for (size_t i = 0; i < log.size(); ++i) {
    const bool tableFile =
        log[i].find(".JNL") == std::string::npos &&
        (log[i].find(" T.") != std::string::npos || log[i].find(" U.") != std::string::npos);
    if (tableFile && log[i].starts_with("write ")) firstTableWrite = std::min(firstTableWrite, i);
    if (tableFile && log[i].starts_with("sync ")) lastTableSync = i;
  }
  EXPECT_LT(disk.First("sync folder", synced), firstTableWrite);
  EXPECT_LT(lastTableSync, deleted);
  const size_t deletionSynced = disk.First("sync folder", deleted);
  EXPECT_LT(deletionSynced,
            std::min(disk.First("cut T.JNL", deleted), disk.First("cut U.JNL", deleted)));
}

// Logs the side files made.
class TSideFileLog : public TDiskServices {
 public:
  TSideFileLog() { SetDiskServices(this); }
  ~TSideFileLog() override { SetDiskServices(nullptr); }
  osfile::TDiskHandle CreateSideFile(const std::string& name) override {
    made.push_back(std::filesystem::path(name).extension().string());
    return TDiskServices::CreateSideFile(name);
  }
  std::vector<std::string> made;
};

// A transaction with both tables open that changed only one commits as a
// single table always did, and a rollback writes nothing.
TEST_F(KluisSuperJournal, OnlyACommitThatChangedSeveralTablesWritesASuperJournal) {
  struct TCase {
    std::vector<std::string> changed;
    bool commit;
    std::vector<std::string> made;
  } cases[] = {
      {{"T"}, true, {".JNL"}},
      {{"T", "U"}, false, {}},
      {{"T", "U"}, true, {".JNL", ".SJN", ".JNL"}},
  };
  for (const TCase& c : cases) {
    WriteFolder(f.folder, before);
    TSideFileLog log;
    TDataSession session;
    TDataDirectory* db = session.OpenDatabase("", f.folder.Dir());
    TDataCursor other(db);
    other.SetTableName("U");
    other.Open();
    ChangeInOneTransaction(db, c.changed, c.commit);
    EXPECT_EQ(log.made, c.made) << c.changed.size() << (c.commit ? " committed" : " rolled back");
  }
}

}  // namespace
