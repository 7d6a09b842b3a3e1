// Crash harness: a child process writes to a table (opened shared, or
// exclusively) and reports each call that returned over a pipe; it is killed
// with SIGKILL at a random moment, or ends itself at the n-th changing disk
// call through the disk seam. Then the table must verify clean without a
// repair, hold exactly what the writer's returned calls (shared) or its last
// complete flush (exclusive) left, under every index, and take further writes.
// KLUIS_CRASH_KILLS sets the kills per writer kind (50 by default; 1000 for a
// long local run), KLUIS_CRASH_SEED the seed (printed).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dbengine/crashHarness.h"
#include "dbengine/faultyDisk.h"
#include "dbengine/maintenanceFixture.h"

namespace {

using namespace maint;

// Rows the writer never touches start with "V"; its own with "K".
constexpr int kCrashFixedRows = 30;

// Naam -> "Stad|Memo|Bedrag".
using TCrashModel = std::map<std::string, std::string>;

// One operation as the child reports it: "I|naam|stad|memo|bedrag",
// "M|old|naam|stad|memo|bedrag" or "D|naam".
void ApplyCrashOp(TCrashModel& model, const std::string& op) {
  std::vector<std::string> parts;
  std::stringstream in(op);
  for (std::string part; std::getline(in, part, '|');)
    parts.push_back(part);
  if (parts[0] == "I") {
    model[parts[1]] = parts[2] + "|" + parts[3] + "|" + parts[4];
  } else if (parts[0] == "M") {
    model.erase(parts[1]);
    model[parts[2]] = parts[3] + "|" + parts[4] + "|" + parts[5];
  } else {
    model.erase(parts[1]);
  }
}

std::vector<std::string> CrashRowsOf(const TCrashModel& model) {
  std::vector<std::string> rows;
  for (const auto& [naam, rest] : model)
    rows.push_back(naam + "|" + rest);
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The table's rows through an index, without the record ID, sorted.
std::vector<std::string> CrashTableRows(TCursorFixture& f, const std::string& index, bool shared) {
  TDataCursor& c = f.Open("T", !shared);
  c.SetIndexName(index);
  TRow r(c);
  std::vector<std::string> rows;
  c.SetToBegin();
  while (c.GetNextRecord(r.data())) {
    std::string memo;
    if (!r.IsNull(4)) {
      const uint32_t size = c.OpenBlob(4, r.data());
      memo.resize(size);
      c.GetBlob(4, r.data(), false, size, memo.data(), 0);
      c.FreeBlob(4, r.data());
    }
    rows.push_back(r.Text(2) + "|" + r.Text(3) + "|" + memo + "|" + std::to_string(r.Int(5)));
  }
  f.CloseAll();
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::string CrashMemo(std::mt19937_64& rng) {
  // From empty-ish to several BLOB blocks (46 bytes of data each).
  std::string memo = "memo";
  const int words = int(rng() % 40);
  for (int k = 0; k < words; ++k)
    memo += " woord" + std::to_string(rng() % 50);
  return memo;
}

// The child's writes: random inserts, modifies and deletes of its own rows,
// each reported as "B <op>" before and "E" after it returned; an exclusive
// writer closes its cursor (a complete flush) after a few and reports "F".
int CrashWriterBody(TChildChannel& ch, const std::string& dir, bool exclusive, uint64_t seed,
                    int round, int crashStep) {
  std::mt19937_64 rng(seed);
  TFaultyDisk disk;
  disk.crashStep = crashStep;
  TDataSession session;
  UseSmallCaches(session);
  TDataDirectory* db = session.OpenDatabase("", dir);
  int serial = 0;
  for (int group = 0; group < 50; ++group) {
    TDataCursor c(db);
    c.SetTableName("T");
    c.SetExclusive(exclusive);
    c.Open();
    c.SetIndexName("IxNaam");
    const int ops = exclusive ? 1 + int(rng() % 8) : 10;
    for (int k = 0; k < ops; ++k) {
      // The writer's own rows as they are now.
      std::vector<std::string> own;
      TRow r(c);
      c.SetToBegin();
      while (c.GetNextRecord(r.data()))
        if (r.Text(2)[0] == 'K') own.push_back(r.Text(2));
      const int kind = own.empty() ? 0 : int(rng() % 10);
      const std::string naam = "K" + std::to_string(round) + "_" + std::to_string(++serial);
      const std::string stad = StadOf(int(rng() % 4));
      const std::string memo = CrashMemo(rng);
      const int bedrag = int(rng() % 100000);
      if (kind < 4) {
        CrashSendLine(ch, "B I|" + naam + "|" + stad + "|" + memo + "|" + std::to_string(bedrag));
        r.Init();
        r.SetText(2, naam);
        r.SetText(3, stad);
        r.SetInt(5, bedrag);
        c.OpenBlob(4, r.data(), {.engineOwned = true, .mode = bomWrite});
        c.PutBlob(4, r.data(), false, uint32_t(memo.size()), memo.data(), 0);
        c.AppendRecord(r.data());
      } else {
        const std::string old = own[rng() % own.size()];
        c.SetToBegin();
        while (c.GetNextRecord(r.data()) && r.Text(2) != old) {
        }
        if (kind < 7) {
          const std::string now = naam + "m";
          CrashSendLine(ch, "B M|" + old + "|" + now + "|" + stad + "|" + memo + "|" +
                                std::to_string(bedrag));
          r.SetText(2, now);
          r.SetText(3, stad);
          r.SetInt(5, bedrag);
          c.OpenBlob(4, r.data(), {.engineOwned = true, .mode = bomWrite});
          c.TruncateBlob(4, r.data(), false, 0);
          c.PutBlob(4, r.data(), false, uint32_t(memo.size()), memo.data(), 0);
          c.ModifyRecord(r.data());
        } else {
          CrashSendLine(ch, "B D|" + old);
          c.DeleteRecord(nullptr);
        }
      }
      CrashSendLine(ch, "E");
    }
    c.Close();
    if (exclusive) CrashSendLine(ch, "F");
  }
  return 0;
}

constexpr int kCrashWriterFailed = 3;

int CrashWriter(TChildChannel& ch, const std::string& dir, bool exclusive, uint64_t seed, int round,
                int crashStep) {
  try {
    return CrashWriterBody(ch, dir, exclusive, seed, round, crashStep);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "writer failed: %s\n", e.what());
    return kCrashWriterFailed;
  }
}

struct TCrashFigures {
  int kills = 0, selfKills = 0, hotJournals = 0, failures = 0;
};

void RunCrashHarness(bool exclusive) {
  const uint64_t seed = CrashSeed();
  const int kills = CrashKills();
  std::printf("crash harness (%s writer): seed %llu, %d kills\n",
              exclusive ? "exclusive" : "shared", static_cast<unsigned long long>(seed), kills);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  TCursorFixture f;
  f.Create("T", CustomerTable());
  TCrashModel model;
  {
    TDataCursor& c = f.Open("T", true);
    TRow r(c);
    for (int i = 1; i <= kCrashFixedRows; ++i) {
      r.Init();
      const std::string naam = "V" + std::to_string(100 + i);
      const std::string memo = "vaste notitie " + std::to_string(i);
      r.SetText(2, naam);
      r.SetText(3, StadOf(i));
      r.SetInt(5, i);
      c.OpenBlob(4, r.data(), {.engineOwned = true, .mode = bomWrite});
      c.PutBlob(4, r.data(), false, uint32_t(memo.size()), memo.data(), 0);
      c.AppendRecord(r.data());
      model[naam] = std::string(StadOf(i)) + "|" + memo + "|" + std::to_string(i);
    }
    f.CloseAll();
  }
  const std::string journal = (std::filesystem::path(f.folder.Dir()) / "T.JNL").string();
  TCrashFigures figures;
  for (int round = 1; round <= kills && !testing::Test::HasFatalFailure(); ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    const uint64_t childSeed = rng();
    const bool selfKill = round % 2 == 0;
    // Enough steps to land anywhere in the first few flushes and beyond.
    const int crashStep = selfKill ? 1 + int(rng() % (exclusive ? 400 : 250)) : 0;
    const int killAfter = int(rng() % 12);
    const int pauseMicros = int(rng() % 3000);
    TChildProcess child([&](TChildChannel& ch) {
      return CrashWriter(ch, f.folder.Dir(), exclusive, childSeed, round, crashStep);
    });
    // Reports: certain ops, and the ops that may or may not have reached
    // the table (the open call; an exclusive writer's unflushed group).
    std::vector<std::string> pending;
    bool lastOpen = false;
    int returned = 0;
    bool killed = false;
    std::string line;
    for (char ch; (ch = child.Receive()) != 0;) {
      if (ch != '\n') {
        line += ch;
        continue;
      }
      if (line.rfind("B ", 0) == 0) {
        pending.push_back(line.substr(2));
        lastOpen = true;
      } else if (line == "E") {
        lastOpen = false;
        if (!exclusive) {
          ApplyCrashOp(model, pending.back());
          pending.clear();
        }
        if (!selfKill && ++returned > killAfter && !killed) {
          usleep(useconds_t(pauseMicros));
          child.Kill();
          killed = true;
        }
      } else if (line == "F") {
        for (const std::string& op : pending)
          ApplyCrashOp(model, op);
        pending.clear();
      }
      line.clear();
    }
    if (!selfKill && !killed) child.Kill();
    const int code = child.Wait();
    ASSERT_TRUE(code == -1 || code == TFaultyDisk::kCrashExit || code == 0) << code;
    ++figures.kills;
    if (code == TFaultyDisk::kCrashExit) ++figures.selfKills;
    if (HotJournal(journal)) ++figures.hotJournals;

    // Either none of the pending ops reached the table or (all returned)
    // every one did.
    const std::vector<std::string> without = CrashRowsOf(model);
    TCrashModel withModel = model;
    for (const std::string& op : pending)
      ApplyCrashOp(withModel, op);
    const bool allReturned = !lastOpen || !exclusive;
    const std::vector<std::string> with = CrashRowsOf(withModel);
    // The first open after the crash: shared in odd rounds, so both open
    // paths roll back.
    const std::vector<std::string> first = CrashTableRows(f, "", round % 2 == 1);
    EXPECT_FALSE(HotJournal(journal));
    const bool isWithout = first == without;
    const bool isWith = !pending.empty() && allReturned && first == with;
    EXPECT_TRUE(isWithout || isWith)
        << "rows after the crash match neither state:" << CrashDifference(first, without)
        << " / with the pending calls:" << CrashDifference(first, with);
    if (!isWithout && !isWith) ++figures.failures;
    if (isWith) model = withModel;
    const TRepairRun run = Verify(f);
    EXPECT_TRUE(run.sound);
    if (!run.sound) {
      ++figures.failures;
      for (const std::string& l : run.lines)
        ADD_FAILURE() << l;
    }
    for (const char* index : {"IxNaam", "IxStad"})
      EXPECT_EQ(CrashDifference(CrashTableRows(f, index, false), first), "") << index;
  }
  std::printf(
      "crash harness (%s writer): %d kills (%d at a disk call), %d hot journals rolled "
      "back, %d failures\n",
      exclusive ? "exclusive" : "shared", figures.kills, figures.selfKills, figures.hotJournals,
      figures.failures);
}

TEST(KluisCrash, ASharedWriterKilledAnywhereLeavesEveryReturnedCallAndNothingHalfWritten) {
  RunCrashHarness(false);
}

TEST(KluisCrash, AnExclusiveWriterKilledAnywhereLeavesItsLastCompleteFlush) {
  RunCrashHarness(true);
}

}  // namespace
