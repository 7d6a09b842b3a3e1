// A table dropped and renamed over and over while another process reads it:
// a drop or rename refused because the reader holds the table changes
// nothing (the table stays whole under one name, every row in it), and one
// that is done leaves no file of the table under the name it left. The
// reader, for its part, reads the whole table or is told it is in use or
// gone, never a part of it. KLUIS_DROP_SECONDS sets how long each test
// runs (2 by default; longer for a local run).
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dbengine/crashHarness.h"
#include "dbengine/maintenanceFixture.h"

namespace {

using namespace maint;
namespace fs = std::filesystem;

constexpr int kRows = 400;

double DropSeconds() {
  const char* v = std::getenv("KLUIS_DROP_SECONDS");
  const double s = v != nullptr ? std::atof(v) : 0;
  return s > 0 ? s : 2;
}

// The files in the folder whose name is the table's with any extension.
std::vector<std::string> FilesOf(const TTempFolder& folder, const std::string& table) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder.Path())) {
    const std::string stem = e.path().stem().string();
    if (stem == table) names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names)
    out += n + " ";
  return out;
}

const std::vector<std::string> kTrio = {"T.BLB", "T.DAT", "T.IDX"};
const std::vector<std::string> kTrio2 = {"T2.BLB", "T2.DAT", "T2.IDX"};

// The table is made under another name and renamed into place, so that the
// reader never meets it half filled.
void MakeTable(TCursorFixture& f) {
  f.Create("Tnew", CustomerTable());
  FillCustomers(f, "Tnew", kRows);
  TDataCursor c(f.db);
  c.SetTableName("Tnew");
  TTableMaintenance(c).RenameTable("T");
}

// Reads the table under either name until told to stop; a read that gives
// other rows than expected, or fails otherwise than with the table in use
// or gone, is counted. Reports the whole reads and exits with the failures.
int Reader(TChildChannel& ch, const std::string& dir, const std::vector<std::string>& expected) {
  TCursorFixture f(dir);
  int reads = 0, failures = 0;
  for (;;) {
    pollfd p{ch.ReadFd(), POLLIN, 0};
    if (poll(&p, 1, 0) > 0) break;
    for (const char* name : {"T", "T2"}) {
      std::vector<std::string> rows;
      const uint16_t code = EngineCode([&] { rows = Rows(f, name, "IxNaam"); });
      f.CloseAll();
      if (code == 0) {
        ++reads;
        std::sort(rows.begin(), rows.end());
        if (rows != expected) {
          ++failures;
          std::fprintf(stderr, "reader: %s gave %zu rows:%s\n", name, rows.size(),
                       CrashDifference(rows, expected).c_str());
        }
      } else if (code != KLUIS_OSEACCES && code != KLUIS_OSENOENT) {
        ++failures;
        std::fprintf(stderr, "reader: %s failed with %d\n", name, code);
      }
    }
  }
  CrashSendLine(ch, std::to_string(reads));
  return std::min(failures, 100);
}

std::vector<std::string> SortedRows(TCursorFixture& f, const std::string& table) {
  std::vector<std::string> rows = Rows(f, table, "IxNaam");
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Runs round(f) until the time is up, with a reader on the table, and
// checks what the reader saw.
void WithReader(TCursorFixture& f, const std::vector<std::string>& expected,
                const std::function<void()>& round) {
  const std::string dir = f.folder.Dir();
  TChildProcess reader([&](TChildChannel& ch) { return Reader(ch, dir, expected); });
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(static_cast<int64_t>(DropSeconds() * 1000));
  while (std::chrono::steady_clock::now() < end && !testing::Test::HasFailure())
    round();
  reader.Send('q');
  std::string reads;
  EXPECT_TRUE(CrashReceiveLine(reader, reads));
  EXPECT_EQ(reader.Wait(), 0) << "reads that were wrong or failed";
  std::printf("reader: %s whole reads\n", reads.c_str());
}

TEST(KluisDropRename, ADropRefusedWhileAnotherProcessReadsChangesNothing) {
  TCursorFixture f;
  MakeTable(f);
  const std::vector<std::string> expected = SortedRows(f, "T");
  ASSERT_EQ(expected.size(), size_t(kRows));
  int drops = 0, refused = 0;
  WithReader(f, expected, [&] {
    TDataCursor c(f.db);
    c.SetTableName("T");
    const uint16_t code = EngineCode([&] { TTableMaintenance(c).DeleteTable(); });
    if (code == 0) {
      ++drops;
      EXPECT_EQ(Joined(FilesOf(f.folder, "T")), "") << "after a drop";
      MakeTable(f);
    } else {
      ++refused;
      EXPECT_EQ(code, KLUIS_OSEACCES);
      EXPECT_EQ(FilesOf(f.folder, "T"), kTrio) << "after a refused drop";
    }
  });
  std::printf("drops: %d done, %d refused\n", drops, refused);
  EXPECT_GT(refused, 0) << "the reader never held the table";
  EXPECT_EQ(SortedRows(f, "T"), expected);
  EXPECT_TRUE(Verify(f).sound);
}

TEST(KluisDropRename, ARenameRefusedWhileAnotherProcessReadsChangesNothing) {
  TCursorFixture f;
  MakeTable(f);
  const std::vector<std::string> expected = SortedRows(f, "T");
  std::string name = "T";
  int renames = 0, refused = 0;
  WithReader(f, expected, [&] {
    const std::string other = name == "T" ? "T2" : "T";
    TDataCursor c(f.db);
    c.SetTableName(name);
    const uint16_t code = EngineCode([&] { TTableMaintenance(c).RenameTable(other); });
    if (code == 0) {
      ++renames;
      name = other;
    } else {
      ++refused;
      EXPECT_EQ(code, KLUIS_OSEACCES);
    }
    const bool atT = name == "T";
    EXPECT_EQ(FilesOf(f.folder, "T"), atT ? kTrio : std::vector<std::string>()) << name;
    EXPECT_EQ(FilesOf(f.folder, "T2"), atT ? std::vector<std::string>() : kTrio2) << name;
  });
  std::printf("renames: %d done, %d refused\n", renames, refused);
  EXPECT_GT(renames, 0);
  EXPECT_GT(refused, 0) << "the reader never held the table";
  EXPECT_EQ(SortedRows(f, name), expected);
  EXPECT_TRUE(Verify(f, name).sound);
}

}  // namespace

// A disk call that fails half-way: a rename is moved back and the table is
// whole under its old name, byte for byte; a drop whose record file is gone
// leaves no table, and the drop tried again takes what it left.
TEST(KluisDropRename, ADiskCallFailingHalfWayNeverLeavesASplitTable) {
  TCursorFixture f;
  MakeTable(f);
  const std::vector<std::string> expected = SortedRows(f, "T");
  const int renameSteps = FailEachStep(f.folder, [&] {
    TDataCursor c(f.db);
    c.SetTableName("T");
    TTableMaintenance(c).RenameTable("T2");
  });
  EXPECT_GE(renameSteps, 3) << "each of the three files moved";
  EXPECT_EQ(FilesOf(f.folder, "T"), std::vector<std::string>());
  EXPECT_EQ(FilesOf(f.folder, "T2"), kTrio2);
  EXPECT_EQ(SortedRows(f, "T2"), expected);

  const auto drop = [&] {
    TDataCursor c(f.db);
    c.SetTableName("T2");
    return EngineCode([&] { TTableMaintenance(c).DeleteTable(); });
  };
  {
    TFaultyDisk disk;
    disk.failStep = 1;
    EXPECT_NE(drop(), 0);
  }
  EXPECT_EQ(FilesOf(f.folder, "T2"), kTrio2) << "the record file goes first";
  EXPECT_EQ(SortedRows(f, "T2"), expected);
  {
    TFaultyDisk disk;
    disk.failStep = 2;
    EXPECT_NE(drop(), 0);
  }
  EXPECT_EQ(FilesOf(f.folder, "T2"), (std::vector<std::string>{"T2.BLB", "T2.IDX"}));
  TDataCursor c(f.db);
  c.SetTableName("T2");
  EXPECT_EQ(EngineCode([&] { c.Open(); }), KLUIS_OSENOENT) << "no table without its records";
  EXPECT_EQ(drop(), 0);
  EXPECT_EQ(FilesOf(f.folder, "T2"), std::vector<std::string>());
  EXPECT_EQ(drop(), KLUIS_OSENOENT);
}
