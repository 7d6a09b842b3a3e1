// Helpers for the table maintenance tests (verify and repair, optimize,
// restructure): a customer table with keys, a memo and a text index, filled
// through a cursor; its rows read back by every index; files patched byte by
// byte; and the whole folder as bytes, to prove a table is as it was.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dbengine/cursorFixture.h"
#include "dbengine/faultyDisk.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisTableMaintenance.h"

// Fields: 1 Id (AUTOINC, the primary key), 2 Naam CHAR(20) (unique index
// IxNaam), 3 Stad CHAR(12) (index IxStad), 4 Memo (memo, text-indexed),
// 5 Bedrag INTEGER. Records: null bytes at Naam 9, Stad 31, Memo 45,
// Bedrag 54; 59 bytes; BLOB blocks of 64 bytes (46 of data).
namespace maint {

constexpr size_t kFieldCount = 5;
constexpr size_t kRecordSize = 59;
constexpr size_t kRecordsAt = 127 + kFieldCount * 768;
constexpr size_t kNaamAt = 9, kStadAt = 31, kMemoAt = 45, kBedragAt = 54;

inline TTableCreateArgs CustomerTable() {
  TTableCreateArgs args;
  args.fields = {MakeField("Id", kdtInteger, 0, kstAutoInc), MakeField("Naam", kdtString, 20),
                 MakeField("Stad", kdtString, 12), MakeField("Memo", kdtBlob, 0, kstMemo),
                 MakeField("Bedrag", kdtInteger)};
  args.indexes = {MakeIndex("", {1}), MakeIndex("IxNaam", {2}), MakeIndex("IxStad", {3}, false)};
  args.textIndex = MakeIndex("", {4});
  args.blobBlockSize = 64;
  return args;
}

inline std::string MemoOf(int i) {
  if (i % 4 == 0) return std::string();
  std::string text = "notitie " + std::to_string(i);
  for (int k = 0; k < i % 3; ++k)
    text += " met een langere tekst over klant " + std::to_string(i);
  return text;
}

inline const char* StadOf(int i) {
  static const char* const cities[] = {"Utrecht", "Zwolle", "Breda", "Assen"};
  return cities[i % 4];
}

// Rows 1..count appended in an order that is not the key order.
inline void FillCustomers(TCursorFixture& f, const std::string& table, int count) {
  TDataCursor& c = f.Open(table, true);
  TRow r(c);
  for (int k = 0; k < count; ++k) {
    const int i = (k * 7) % count + 1;
    r.Init();
    r.SetText(2, "Klant" + std::to_string(1000 + i));
    r.SetText(3, StadOf(i));
    r.SetInt(5, i * 10);
    const std::string memo = MemoOf(i);
    if (!memo.empty()) {
      c.OpenBlob(4, r.data(), {.engineOwned = true, .mode = bomWrite});
      c.PutBlob(4, r.data(), false, uint32_t(memo.size()), memo.data(), 0);
    }
    c.AppendRecord(r.data());
  }
  f.CloseAll();
}

// Every record as "Naam|Stad|Memo|Bedrag|Id", in the order of an index.
inline std::vector<std::string> Rows(TCursorFixture& f, const std::string& table,
                                     const std::string& index = "") {
  TDataCursor& c = f.Open(table, true);
  c.SetIndexName(index);
  TRow r(c);
  std::vector<std::string> rows;
  c.SetToBegin();
  while (c.GetNextRecord(r.data())) {
    std::string memo;
    TFieldDesc memoField;
    c.GetFieldDesc(4, memoField);
    if (memoField.Type() == kdtBlob && !r.IsNull(4)) {
      const uint32_t size = c.OpenBlob(4, r.data());
      memo.resize(size);
      c.GetBlob(4, r.data(), false, size, memo.data(), 0);
      c.FreeBlob(4, r.data());
    }
    rows.push_back(r.Text(2) + "|" + r.Text(3) + "|" + memo + "|" + std::to_string(r.Int(5)) + "|" +
                   std::to_string(r.Int(1)));
  }
  f.CloseAll();
  return rows;
}

inline void Patch(const std::string& name, size_t offset, const std::vector<uint8_t>& bytes) {
  std::fstream file(name, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> I32(int32_t v) {
  std::vector<uint8_t> b(4);
  kluis::PutI32(b.data(), 0, v);
  return b;
}

inline std::string FileBytes(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// A table's journal holding a flush that did not finish: one that is empty
// stays beside a table written through a shared open, and is no journal.
inline bool HotJournal(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return !error && size > 0;
}

// Every file of the folder by name, with its bytes; an empty journal is
// left out.
inline std::map<std::string, std::string> FolderBytes(const TTempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder.Path())) {
    const std::string name = e.path().filename().string();
    if (name.ends_with(".JNL") && !HotJournal(e.path().string())) continue;
    files[name] = FileBytes(e.path().string());
  }
  return files;
}

// Empty when both are alike; else the files that differ, with their sizes.
inline std::string FolderDifference(const std::map<std::string, std::string>& a,
                                    const std::map<std::string, std::string>& b) {
  std::string out;
  for (const auto& [name, bytes] : a) {
    auto it = b.find(name);
    if (it == b.end())
      out += name + " gone; ";
    else if (it->second != bytes)
      out += name + " " + std::to_string(bytes.size()) + " -> " +
             std::to_string(it->second.size()) + " bytes; ";
  }
  for (const auto& [name, bytes] : b)
    if (a.find(name) == a.end()) out += name + " new; ";
  return out;
}

// Records of the table, counted without reading its fields.
inline int RecordCount(TCursorFixture& f, const std::string& table = "T") {
  TDataCursor& c = f.Open(table, true);
  const int n = c.GetRecordCount();
  f.CloseAll();
  return n;
}

// Puts the folder back as the snapshot has it.
inline void WriteFolder(const TTempFolder& folder,
                        const std::map<std::string, std::string>& files) {
  for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
    if (files.find(e.path().filename().string()) == files.end()) std::filesystem::remove(e.path());
  for (const auto& [name, bytes] : files) {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
}

// Runs action with the disk failing at step 1, 2, ... until it succeeds;
// after each failure the folder must be byte for byte as before. Answers
// the number of the step it first got past.
inline int FailEachStep(const TTempFolder& folder, const std::function<void()>& action) {
  const auto before = FolderBytes(folder);
  for (int step = 1; step < 5000; ++step) {
    bool failed = false;
    {
      TFaultyDisk disk;
      disk.failStep = step;
      failed = EngineCode(action) != 0;
    }
    if (!failed) return step;
    const std::string difference = FolderDifference(before, FolderBytes(folder));
    EXPECT_EQ(difference, "") << "step " << step;
    if (!difference.empty()) return step;
  }
  ADD_FAILURE() << "no end";
  return 0;
}

// The customer table, encrypted with a password the session knows.
inline void CreateEncryptedCustomers(TCursorFixture& f, int count) {
  TTableCreateArgs args = CustomerTable();
  args.encrypted = true;
  args.password = "geheim";
  f.session->AddPassword("geheim");
  f.Create("T", args);
  FillCustomers(f, "T", count);
}

inline std::vector<std::string> FolderNames(const TTempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : FolderBytes(folder))
    names.push_back(name);
  return names;
}

// A verify or repair run: its result and its log (the first and last line,
// which carry the time, checked for their form and left out).
struct TRepairRun {
  bool sound = false;
  int32_t recordsNotKept = 0;
  int32_t blobsEmptied = 0, blobsCut = 0;
  std::vector<std::string> lines;
  std::vector<std::string> steps;  // "text percent" of the progress reports
};

inline TRepairRun RunRepair(TCursorFixture& f, const std::string& table, TRepairOptions options) {
  TDataCursor c(f.db);
  c.SetTableName(table);
  c.SetExclusive(true);
  TRepairRun run;
  std::vector<std::string> all;
  TTableMaintenance(c).SetRepairLogHandler(
      [&](TDataCursor&, const std::string& line) { all.push_back(line); });
  TTableMaintenance(c).SetRepairProgressHandler(
      [&](TDataCursor&, const std::string& text, int percent) {
        run.steps.push_back(text + " " + std::to_string(percent));
      });
  const TRepairResult result = TTableMaintenance(c).RepairTable(options);
  run.sound = result.sound;
  run.recordsNotKept = result.recordsNotKept;
  run.blobsEmptied = result.blobsEmptied;
  run.blobsCut = result.blobsCut;
  const std::string what = options.verifyOnly ? "Verification" : "Repair";
  const std::string stamp = "[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}";
  EXPECT_GE(all.size(), 2u);
  if (all.size() >= 2) {
    EXPECT_TRUE(testing::Matches(
        testing::MatchesRegex(what + " of table " + table + " started at " + stamp))(all.front()))
        << all.front();
    EXPECT_TRUE(testing::Matches(
        testing::MatchesRegex(what + " of table " + table + " completed at " + stamp))(all.back()))
        << all.back();
    run.lines.assign(all.begin() + 1, all.end() - 1);
  }
  return run;
}

inline TRepairRun Verify(TCursorFixture& f, const std::string& table = "T") {
  return RunRepair(f, table, {.verifyOnly = true});
}
inline TRepairRun Repair(TCursorFixture& f, const std::string& table = "T") {
  return RunRepair(f, table, {});
}

}  // namespace maint
