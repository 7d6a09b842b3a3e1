// The rollback journal: a flush cut off at any disk call leaves the table as
// it was, whether the process lives on or dies; with the forced flush the
// journal and the files reach the device in the order a power loss needs;
// a table whose index header disagrees with its indexes is refused; and the
// files the engine makes take their folder's rights.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/childProcess.h"
#include "dbengine/faultyDisk.h"
#include "dbengine/maintenanceFixture.h"

namespace {

using namespace maint;

// Changes Klant1003: a new name (a unique key moves), another city (a key
// that is not unique) and a memo over several blocks (text index words).
void ChangeOneCustomer(TDataDirectory* db) {
  TDataCursor c(db);
  c.SetTableName("T");
  c.Open();
  c.SetIndexName("IxNaam");
  TRow r(c);
  c.SetToBegin();
  while (c.GetNextRecord(r.data()) && r.Text(2) != "Klant1003") {
  }
  r.SetText(2, "Klant9003");
  r.SetText(3, "Assen");
  const std::string memo = "een nieuwe notitie die over meer dan een blok van de memo loopt";
  c.OpenBlob(4, r.data(), {.engineOwned = true, .mode = bomWrite});
  c.TruncateBlob(4, r.data(), false, 0);
  c.PutBlob(4, r.data(), false, uint32_t(memo.size()), memo.data(), 0);
  c.ModifyRecord(r.data());
  c.Close();
}

TEST(KluisJournal, AFlushCutAtAnyDiskCallLeavesTheTableAsItWas) {
  for (const bool crash : {false, true}) {
    SCOPED_TRACE(crash ? "the writer dies" : "the write fails");
    TCursorFixture f;
    f.Create("T", CustomerTable());
    FillCustomers(f, "T", 12);
    const auto before = FolderBytes(f.folder);
    const std::vector<std::string> oldRows = Rows(f, "T");
    int cut = 0;
    for (int step = 1; step < 500; ++step) {
      const int code = RunCutAtStep(step, crash, f.folder.Dir(), ChangeOneCustomer);
      ASSERT_TRUE(code == 0 || code == (crash ? TFaultyDisk::kCrashExit : 1)) << "step " << step;
      if (code == 0) break;
      ++cut;
      // Nothing of the change may show: the files are byte for byte as
      // before once the next open has rolled the journal back.
      EXPECT_EQ(Rows(f, "T"), oldRows) << "step " << step;
      EXPECT_EQ(FolderDifference(before, FolderBytes(f.folder)), "") << "step " << step;
    }
    EXPECT_GT(cut, 10);
    // The change goes through once nothing stops it, and the table is sound.
    const std::vector<std::string> now = Rows(f, "T", "IxNaam");
    EXPECT_TRUE(std::find_if(now.begin(), now.end(), [](const std::string& r) {
                  return r.rfind("Klant9003|Assen|een nieuwe", 0) == 0;
                }) != now.end());
    EXPECT_TRUE(Verify(f).sound);
  }
}

// The first version of the journal summed its bytes in one lane; a dead
// writer's journal of that version is rolled back as well.
uint64_t FirstVersionSum(const uint8_t* p, size_t n, uint64_t h = 0x6A09E667F3BCC909ull) {
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w = 0;
    for (int i = 7; i >= 0; --i)
      w = w << 8 | p[i];
    h = (h ^ w) * kMul;
    h ^= h >> 29;
  }
  for (; n > 0; ++p, --n)
    h = (h ^ *p) * kMul;
  return h ^ (h >> 32);
}

void PutLe(std::string& b, size_t at, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i)
    b[at + size_t(i)] = char(uint8_t(v >> (8 * i)));
}

uint64_t GetLe(const std::string& b, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = v << 8 | uint8_t(b[at + size_t(i)]);
  return v;
}

void RewriteAsFirstVersion(const std::string& path) {
  std::string b = FileBytes(path);
  ASSERT_GE(b.size(), 48u);
  ASSERT_EQ(GetLe(b, 8, 4), 2u);
  auto bytes = [&b](size_t at) { return reinterpret_cast<const uint8_t*>(b.data() + at); };
  PutLe(b, 8, 1, 4);
  PutLe(b, 40, FirstVersionSum(bytes(0), 40), 8);
  for (size_t at = 48; at + 21 <= b.size();) {
    const size_t count = size_t(GetLe(b, at + 9, 4));
    if (count > b.size() - at - 21) break;
    PutLe(b, at + 13, FirstVersionSum(bytes(at + 21), count, FirstVersionSum(bytes(at), 13)), 8);
    at += 21 + count;
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc) << b;
}

TEST(KluisJournal, ADeadWritersJournalOfTheFirstVersionIsRolledBack) {
  TCursorFixture f;
  f.Create("T", CustomerTable());
  FillCustomers(f, "T", 12);
  const auto before = FolderBytes(f.folder);
  const std::vector<std::string> oldRows = Rows(f, "T");
  const std::string journal = (std::filesystem::path(f.folder.Dir()) / "T.JNL").string();
  int rolledBack = 0;
  for (int step = 1; step < 500; ++step) {
    TChildProcess child([&](TChildChannel&) {
      TFaultyDisk disk;
      disk.crashStep = step;
      TDataSession session;
      ChangeOneCustomer(session.OpenDatabase("", f.folder.Dir()));
      return 0;
    });
    const int code = child.Wait();
    if (code == 0) break;
    ASSERT_EQ(code, TFaultyDisk::kCrashExit) << "step " << step;
    if (!HotJournal(journal)) continue;
    RewriteAsFirstVersion(journal);
    ++rolledBack;
    EXPECT_EQ(Rows(f, "T"), oldRows) << "step " << step;
    EXPECT_EQ(FolderDifference(before, FolderBytes(f.folder)), "") << "step " << step;
  }
  EXPECT_GT(rolledBack, 5);
}

TEST(KluisJournal, WithTheForcedFlushTheJournalAndTheFilesReachTheDeviceInOrder) {
  TCursorFixture f;
  f.Create("T", CustomerTable());
  FillCustomers(f, "T", 12);
  TSyncLogDisk disk;
  {
    TDataSession session;
    session.SetForceBufferFlush(true);
    ChangeOneCustomer(session.OpenDatabase("", f.folder.Dir()));
  }
  const std::vector<std::string>& log = disk.log;
  const size_t created = disk.First("create T.JNL");
  // A shared open's journal is emptied, not deleted.
  const size_t emptied = disk.First("cut T.JNL", created);
  ASSERT_LT(emptied, log.size());
  EXPECT_EQ(disk.First("delete T.JNL"), log.size());
  // The journal and its folder entry are on the device before any file of
  // the table changes, and each saved region before it is overwritten.
  const size_t firstTableWrite =
      std::min({disk.First("write T.DAT"), disk.First("write T.IDX"), disk.First("write T.BLB")});
  EXPECT_LT(disk.First("sync T.JNL", created), firstTableWrite);
  EXPECT_LT(disk.First("sync folder", created), firstTableWrite);
  bool unsynced = false;
  for (size_t i = created + 1; i < emptied; ++i) {
    if (log[i] == "write T.JNL") unsynced = true;
    if (log[i] == "sync T.JNL") unsynced = false;
    if (log[i].rfind("write T.", 0) == 0 && log[i] != "write T.JNL") {
      EXPECT_FALSE(unsynced) << i;
    }
  }
  // Every file written is on the device before the journal is emptied, and
  // the emptied journal after it.
  for (const char* file : {"T.DAT", "T.IDX", "T.BLB"}) {
    size_t lastWrite = 0;
    for (size_t i = created; i < emptied; ++i)
      if (log[i] == std::string("write ") + file) lastWrite = i;
    ASSERT_GT(lastWrite, 0u) << file;
    const size_t synced = disk.First(std::string("sync ") + file, lastWrite);
    EXPECT_LT(synced, emptied) << file;
  }
  EXPECT_LT(disk.First("sync T.JNL", emptied), log.size());
}

TEST(KluisJournal, AnIndexHeaderCountThatDisagreesWithTheIndexesIsRefusedUntilRepaired) {
  TCursorFixture f;
  f.Create("T", CustomerTable());
  FillCustomers(f, "T", 12);
  const std::string index = (std::filesystem::path(f.folder.Dir()) / "T.IDX").string();
  Patch(index, TIndexFile::hRecordCount, {11, 0, 0, 0});
  for (const bool exclusive : {true, false}) {
    try {
      f.Open("T", exclusive);
      ADD_FAILURE() << "opened";
    } catch (const EKluisEngineError& e) {
      EXPECT_EQ(e.ErrorCode, KLUIS_INDEXCORRUPT);
      EXPECT_NE(e.ErrorText.find("repair"), std::string::npos) << e.ErrorText;
    }
    f.CloseAll();
  }
  EXPECT_FALSE(Verify(f).sound);
  Repair(f);
  EXPECT_EQ(Rows(f, "T").size(), 12u);
}

// A writer that dies half-way through a flush leaves its journal while this
// process has the table open. A transaction's changes take no write lock
// until the commit, so the transaction rolls that journal back when it
// starts: its reads see the table as it was, and the commit's write lock
// finds no journal that would throw the transaction's changes away.
TEST(KluisJournal, ATransactionStartedOverADeadWritersJournalRollsItBackFirst) {
  TCursorFixture f;
  f.Create("T", CustomerTable());
  FillCustomers(f, "T", 12);
  const std::vector<std::string> oldRows = Rows(f, "T");
  const std::string journal = (std::filesystem::path(f.folder.Dir()) / "T.JNL").string();
  // A writer that dies at the step-th changing disk call.
  const auto writer = [&f](int step, bool waitForParent) {
    return [&f, step, waitForParent](TChildChannel& ch) {
      if (waitForParent) ch.Receive();
      TFaultyDisk disk;
      disk.crashStep = step;
      TDataSession session;
      ChangeOneCustomer(session.OpenDatabase("", f.folder.Dir()));
      return 0;
    };
  };
  // The first disk call at which the writer dies with its journal written.
  int step = 1;
  for (; step < 100; ++step) {
    ASSERT_EQ(TChildProcess(writer(step, false)).Wait(), TFaultyDisk::kCrashExit)
        << "step " << step;
    const bool hot = HotJournal(journal);
    ASSERT_EQ(Rows(f, "T"), oldRows) << "step " << step;
    if (hot) break;
  }
  ASSERT_LT(step, 100);

  // Again, now while a cursor of this process has the table open.
  TChildProcess child(writer(step, true));
  TDataCursor& c = f.Open("T");
  c.SetIndexName("IxNaam");
  child.Send('g');
  ASSERT_EQ(child.Wait(), TFaultyDisk::kCrashExit);
  ASSERT_TRUE(HotJournal(journal));
  f.db->StartTransaction();
  EXPECT_FALSE(HotJournal(journal));
  TRow r(c);
  c.SetToBegin();
  ASSERT_TRUE(c.GetNextRecord(r.data()));
  ASSERT_EQ(r.Text(2), "Klant1001");
  r.SetInt(5, 4242);
  c.ModifyRecord(r.data());
  f.db->Commit({});
  f.CloseAll();

  std::vector<std::string> expected = oldRows;
  for (std::string& row : expected)
    if (row.rfind("Klant1001|", 0) == 0) row.replace(row.find("|10|"), 4, "|4242|");
  EXPECT_EQ(Rows(f, "T"), expected);
  EXPECT_TRUE(Verify(f).sound);
}

// A flush that failed part-way through writing its journal is tried again by
// the exclusive open that keeps the journal: the pages whose old bytes did
// not reach the journal are saved by the second flush before it overwrites
// them, so a crash just before that flush deletes the journal still leaves
// the table as it was.
TEST(KluisJournal, AFlushTriedAgainAfterAFailedJournalWriteSavesWhatTheFailureLost) {
  TCursorFixture f;
  f.Create("T", CustomerTable());
  FillCustomers(f, "T", 300);
  const auto before = FolderBytes(f.folder);
  const std::vector<std::string> oldRows = Rows(f, "T");
  const auto restore = [&] {
    for (const auto& e : std::filesystem::directory_iterator(f.folder.Path()))
      if (!before.contains(e.path().filename().string())) std::filesystem::remove(e.path());
    for (const auto& [name, bytes] : before) {
      std::ofstream out(std::filesystem::path(f.folder.Dir()) / name, std::ios::binary);
      out << bytes;
    }
  };
  // The first flush fails at its failStep-th changing disk call, the second
  // dies at its crashStep-th (0: it goes through, and the exit code is 100 +
  // its calls). 0: the first flush went through.
  const auto writer = [&f](int failStep, int crashStep) {
    return [&f, failStep, crashStep](TChildChannel&) {
      TFaultyDisk disk;
      TDataSession session;
      TDataCursor c(session.OpenDatabase("", f.folder.Dir()));
      c.SetTableName("T");
      c.SetExclusive(true);
      c.Open();
      TRow r(c);
      c.SetToBegin();
      // Keys move in several pages of both indexes.
      for (int k = 0; c.GetNextRecord(r.data()); ++k)
        if (k % 30 == 0) {
          r.SetText(2, "Z" + r.Text(2));
          r.SetText(3, "Emmen");
          c.ModifyRecord(r.data());
        }
      disk.failStep = failStep;
      try {
        c.FlushBuffers(true);
        return 0;
      } catch (const EKluisEngineError&) {
      }
      disk.failStep = 0;
      disk.steps = 0;
      disk.crashStep = crashStep > 0 ? crashStep : 1 << 30;  // counted
      c.FlushBuffers(true);
      return 100 + std::min(disk.steps, 150);
    };
  };
  int failed = 0;
  for (int failStep = 1; failStep < 200; ++failStep) {
    SCOPED_TRACE("first flush fails at " + std::to_string(failStep));
    const int code = TChildProcess(writer(failStep, 0)).Wait();
    if (code == 0) break;
    ASSERT_GE(code, 100);
    ASSERT_LT(code, 250);
    restore();
    // A failure at the journal's deletion leaves the second flush nothing to do.
    if (code - 100 < 2) continue;
    ++failed;
    // The second flush's last two calls delete the journal and sync the folder.
    ASSERT_EQ(TChildProcess(writer(failStep, code - 100 - 1)).Wait(), TFaultyDisk::kCrashExit);
    EXPECT_EQ(Rows(f, "T"), oldRows);
    EXPECT_EQ(FolderDifference(before, FolderBytes(f.folder)), "");
  }
  EXPECT_GT(failed, 5);
  EXPECT_TRUE(Verify(f).sound);
}

// In a folder its group shares (2770) every file the engine makes, the
// table's files and its journal, is the group's to write as well, whatever
// the umask of whoever made them; in one user's own folder they stay his.
TEST(KluisJournal, TheTableAndItsJournalTakeTheRightsOfTheirFolder) {
  for (const auto& [folderMode, fileMode] : {std::pair{02770u, 0660u}, std::pair{0700u, 0600u}}) {
    SCOPED_TRACE(folderMode);
    TCursorFixture f;
    ASSERT_EQ(::chmod(f.folder.Path().c_str(), folderMode), 0);
    const mode_t umask = ::umask(077);
    f.Create("T", CustomerTable());
    FillCustomers(f, "T", 3);
    f.CloseAll();
    {
      TDataSession session;
      ChangeOneCustomer(session.OpenDatabase("", f.folder.Dir()));
    }
    ::umask(umask);
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(f.folder.Path())) {
      made.push_back(entry.path().filename().string());
      struct stat st {};
      ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, fileMode) << entry.path();
    }
    EXPECT_NE(std::find(made.begin(), made.end(), "T.JNL"), made.end()) << "no journal made";
  }
}

}  // namespace
