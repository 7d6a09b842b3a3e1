// The storage engine against SQLite on the same work, at 100,000 and 1,000,000
// rows, with each side's default cache budget and with 8 MB for each side.
//
// The table: an integer key, a unique code and a group number, with a unique
// index on the code and an index that is not unique on the group. The rows
// lie in the order they were inserted on both sides: SQLite's key is declared
// INT (not INTEGER) PRIMARY KEY, so it is an index beside the rows, as the
// engine's primary index is beside its record file; a look-up by key walks
// that index and then fetches the row, on both sides.
//
// Workloads: bulk insert; random point look-ups through an exclusive and
// through a shared open (SQLite in its normal locking mode there); a full scan
// in key order; 100 range scans of 1 % each; deleting half the rows and
// inserting them again. The write workloads end with each side's real write
// of its buffers: SQLite's COMMIT, the engine's table flush. Both sides keep
// a rollback journal on disk, as the engine always does (SQLite in its
// default journal mode), and neither forces the disk (SQLite's synchronous
// is off; the engine's flush does not sync). Each workload runs once untimed
// before it is timed; on a filled table the system writes the files to the
// disk between the two, so that its write-back of the fill and the untimed
// run does not fall in the timed one (a bulk insert starts from new files).
//
// The workloads that start from a filled table share its fill: the first of
// them for a kind of table, size and budget fills the table as each of them
// did before (the same inserts in the same order, the flush), closes it and
// keeps its files in a temporary folder until the program ends. A workload
// that only reads opens those files where they lie and is checked to leave
// them as they were; one that changes the table works on a copy of them.
// Each opens its table anew, so both sides' caches start empty and its
// untimed run fills them. A workload's peak counts its fill's.
//
// The engine runs a second time with its rollback journals off
// (TKluisNoJournal), and one more workload of its own shows their cost where
// it is highest: 2,000 changes through a shared open, each flushed alone.
// The engine deletes half and reinserts once more on a table without a
// primary key (TKluisNoPrimary), whose new records go to the end of its record
// file as SQLite's rows do, where a table with a primary key takes back the
// places of its deleted records: the difference is what that reuse costs.
// SQLite's write workloads run a second time with its journal in memory
// (TSqliteMemoryJournal), which writes less and holds every page it changes
// in memory until the commit, past its cache budget. The last three tables
// printed are the engine's time with journals over without, the ratio
// against SQLite with its journal in memory, and the ratio of the table
// without a primary key against SQLite.
//
// SQLite runs once more with its usual integer key (TSqliteIntegerKey): the
// key declared INTEGER PRIMARY KEY is the row's own number, so the rows lie
// in key order in the table's tree and a look-up by key or a walk in key
// order reads them there, with no index beside them. Its ratios are printed
// beside those of the layout above.
//
// The runs are repeated (3 times unless --benchmark_repetitions says
// otherwise) and interleaved in random order, and the medians are compared;
// the load average is printed at the start and the end.
//
// Printed at the end, per workload, size and budget: wall and CPU time of
// both sides and their ratio (engine / SQLite), the peak of the bytes each
// side had allocated (every allocation of the process is counted; a
// workload's peak is taken from its start, so it is the engine's or SQLite's
// own), and how much each workload grew from 100,000 to 1,000,000 rows.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "bench/benchSupport.h"
#include "dbengine/kluisTable.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisSession.h"
#include "kluis/kluisTableMaintenance.h"
#include "kluis/kluisTypes.h"
#include "platform/numberText.h"

// ---- counting every allocation of the process -------------------------------------------------

namespace {
std::atomic<int64_t> liveBytes{0};
std::atomic<int64_t> peakBytes{0};

void CountAllocation(int64_t delta) {
  const int64_t now = liveBytes.fetch_add(delta, std::memory_order_relaxed) + delta;
  int64_t peak = peakBytes.load(std::memory_order_relaxed);
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}
}  // namespace

// The C library's allocator under the names every library of the process
// (the C++ runtime, SQLite, the engine) calls; AddressSanitizer brings its own.
#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) noexcept {
  void* p = __libc_malloc(size);
  if (p != nullptr) CountAllocation(int64_t(malloc_usable_size(p)));
  return p;
}
void* calloc(size_t count, size_t size) noexcept {
  void* p = __libc_calloc(count, size);
  if (p != nullptr) CountAllocation(int64_t(malloc_usable_size(p)));
  return p;
}
void* realloc(void* p, size_t size) noexcept {
  const int64_t before = p != nullptr ? int64_t(malloc_usable_size(p)) : 0;
  void* q = __libc_realloc(p, size);
  if (q != nullptr)
    CountAllocation(int64_t(malloc_usable_size(q)) - before);
  else if (p != nullptr && size == 0)
    CountAllocation(-before);
  return q;
}
void free(void* p) noexcept {
  if (p == nullptr) return;
  CountAllocation(-int64_t(malloc_usable_size(p)));
  __libc_free(p);
}
void* memalign(size_t alignment, size_t size) noexcept {
  void* p = __libc_memalign(alignment, size);
  if (p != nullptr) CountAllocation(int64_t(malloc_usable_size(p)));
  return p;
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
  return memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
  void* p = memalign(alignment, size);
  if (p == nullptr) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}
#endif

namespace {

// The highest allocation above what was live when the workload started.
class TPeakWatch {
 public:
  TPeakWatch() : base_(liveBytes.load()) { peakBytes.store(base_); }
  double MB() const { return double(peakBytes.load() - base_) / double(1 << 20); }
  // At least `before`: the peak of what the workload's table took to make.
  void Report(benchmark::State& state, double before = 0) const {
    state.counters["peak_MB"] = std::max(MB(), before);
  }

 private:
  int64_t base_;
};

constexpr int kDefaultBudget = 0, k8MB = 1;
constexpr int64_t k8MBBytes = 8 << 20;

struct TConfig {
  int32_t rows;
  int budget;
};

TConfig ConfigOf(const benchmark::State& state) {
  return {static_cast<int32_t>(state.range(0)), static_cast<int>(state.range(1))};
}

struct TWorkload {
  int32_t rows;
  std::vector<int32_t> ids;  // 1..rows in random order: the insert order
  std::vector<int32_t> lookups;
  std::vector<int32_t> rangeStarts;  // 100 ranges of 1 % each
  // Unique per id for every size: 7919 is prime and shares no factor with
  // 10^5 or 10^6; the product needs 64 bits at a million rows.
  std::string Code(int32_t id) const {
    return "K" + std::to_string(1000000 + int64_t(id) * 7919 % rows);
  }
  int32_t RangeLength() const { return rows / 100; }
  explicit TWorkload(int32_t n) : rows(n) {
    for (int32_t i = 1; i <= rows; ++i)
      ids.push_back(i);
    std::mt19937 rng(42);
    std::shuffle(ids.begin(), ids.end(), rng);
    lookups = ids;
    std::shuffle(lookups.begin(), lookups.end(), rng);
    std::uniform_int_distribution<int32_t> start(1, rows - RangeLength() + 1);
    for (int i = 0; i < 100; ++i)
      rangeStarts.push_back(start(rng));
  }
};

const TWorkload& Work(int32_t rows) {
  static std::map<int32_t, std::unique_ptr<TWorkload>> made;
  auto& w = made[rows];
  if (w == nullptr) w = std::make_unique<TWorkload>(rows);
  return *w;
}

using benchsupport::TFolder;

// ---- the engine ---------------------------------------------------------------------------------

// An INTEGER field's value as the engine stores it: four bytes, little-endian.
struct TIntField {
  uint8_t bytes[4];
  explicit TIntField(int32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes[i] = static_cast<uint8_t>(uint32_t(v) >> (8 * i));
  }
  TIntField() : bytes{} {}
  int32_t Value() const {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
      v = v << 8 | bytes[i];
    return static_cast<int32_t>(v);
  }
};

// 8 MB for the engine's three caches, as SQLite's cache_size gives 8 MB to its
// page cache: on neither side does the figure cover the rest of the engine
// (SQLite's statements, and its journal where it keeps that in memory; the
// engine's tables, cursors and journals), and each side's peak is printed
// beside its time. The record and index budgets are counted as the engine
// counts them: a record by its image (33 bytes here) though a cached one takes
// kRecordEntryBytes with its object, an index page by 8192 bytes, about what
// its object and unpacked entries take (more for a compressed leaf); the page
// cache of the files counts what its pages take. Most goes to the page cache: a
// record or index page found there costs a copy, not a read, and it holds the
// files' bytes at a quarter of what a cached record object takes per record.
constexpr int64_t kRecordEntryBytes = 128;
constexpr int64_t kRecordImageBytes = 33;
void Give8MB(TDataSession& s) {
  // 0.5 MB of records (4,096 of them).
  const int64_t records = k8MBBytes / 16;
  s.RecordBufferMemory = int32_t(records / kRecordEntryBytes * kRecordImageBytes);
  s.MaxRecordBuffers = 1 << 20;
  // 64 KB of index pages: the key, the code, the group and the record IDs
  // are four indexes, each with a cache of 16 KB (two pages; the pages a
  // tree change holds may take a list a few past that). A page they let go
  // is unpacked again from the page cache, which holds it in about half of
  // what the index budget counts for it, so the memory serves more of the
  // files there.
  const int64_t indexes = k8MBBytes / 128;
  s.IndexBufferMemory = int32_t(indexes / 4);
  // The rest, 7.44 MB, for whole pages of the files.
  s.FilePageMemory = int32_t(k8MBBytes - records - indexes);
}

class TKluis {
 public:
  // Without a primary key the table's key is a unique index of its own. The
  // table is made in `dir`, or opened there where `make` is false.
  TKluis(const TConfig& c, const std::string& dir, bool make, bool primaryKey = true)
      : work_(Work(c.rows)), primaryKey_(primaryKey) {
    if (c.budget == k8MB) Give8MB(session_);
    db_ = session_.OpenDatabase("", dir);
    if (make) Make();
    Reopen(true);
  }
  ~TKluis() { cursor_.reset(); }

  // Through an exclusive open, or a shared one.
  void Reopen(bool exclusive) {
    cursor_.reset();
    cursor_ = std::make_unique<TDataCursor>(db_);
    cursor_->SetTableName("Bench");
    cursor_->SetExclusive(exclusive);
    cursor_->Open();
    if (!primaryKey_) cursor_->SetIndexName(kKeyIndex);
    row_.assign(cursor_->RecordBufferSize(), 0);
    low_ = high_ = row_;
  }
  // The table's own write of its buffers (no sync), as at its close.
  void Flush() { cursor_->Table()->FlushBuffers({}); }

  void Insert(int32_t id) {
    cursor_->InitRecord(row_.data());
    cursor_->PutField(1, row_.data(), TIntField(id).bytes);
    cursor_->PutField(2, row_.data(), work_.Code(id).c_str());
    cursor_->PutField(3, row_.data(), TIntField(id % 100).bytes);
    cursor_->AppendRecord(row_.data());
  }
  void InsertAll() {
    for (int32_t id : work_.ids)
      Insert(id);
    Flush();
  }
  int64_t RowValue() const {
    TIntField id, grp;
    char code[16] = {};
    cursor_->GetField(1, row_.data(), id.bytes);
    cursor_->GetField(2, row_.data(), code);
    cursor_->GetField(3, row_.data(), grp.bytes);
    return id.Value() + grp.Value() + code[1];
  }
  int64_t LookupAll() {
    int64_t sum = 0;
    for (int32_t id : work_.lookups) {
      cursor_->PutField(1, row_.data(), TIntField(id).bytes);
      if (cursor_->FindKey(row_.data(), row_.data())) sum += RowValue();
    }
    return sum;
  }
  int64_t Scan() {
    int64_t sum = 0;
    cursor_->SetToBegin();
    while (cursor_->GetNextRecord(row_.data()))
      sum += RowValue();
    return sum;
  }
  int64_t RangeScans() {
    int64_t sum = 0;
    for (int32_t start : work_.rangeStarts) {
      cursor_->PutField(1, low_.data(), TIntField(start).bytes);
      cursor_->PutField(1, high_.data(), TIntField(start + work_.RangeLength() - 1).bytes);
      cursor_->SetRange(true, low_.data(), 1, high_.data(), 1);
      cursor_->SetToBegin();
      while (cursor_->GetNextRecord(row_.data()))
        sum += RowValue();
    }
    cursor_->ResetRange();
    return sum;
  }
  void DeleteHalfAndReinsert() {
    const int32_t half = work_.rows / 2;
    for (int32_t i = 0; i < half; ++i) {
      cursor_->PutField(1, row_.data(), TIntField(work_.lookups[size_t(i)]).bytes);
      if (cursor_->FindKey(row_.data(), row_.data())) cursor_->DeleteRecord(row_.data());
    }
    for (int32_t i = 0; i < half; ++i)
      Insert(work_.lookups[size_t(i)]);
    Flush();
  }
  // Through a shared open every change is flushed on its own: the group of
  // 2,000 rows moves (a key of an index that is not unique) and back next time.
  void SharedModifies() {
    flip_ = !flip_;
    for (size_t i = 0; i < 2000 && i < work_.lookups.size(); ++i) {
      const int32_t id = work_.lookups[i];
      cursor_->PutField(1, row_.data(), TIntField(id).bytes);
      if (!cursor_->FindKey(row_.data(), row_.data())) continue;
      cursor_->PutField(3, row_.data(), TIntField(id % 100 + (flip_ ? 100 : 0)).bytes);
      cursor_->ModifyRecord(row_.data());
    }
  }

 private:
  static constexpr const char* kKeyIndex = "ById";
  void Make() {
    TTableCreateArgs a;
    TFieldDesc id, code, grp;
    id.SetName("Id");
    id.SetType(kdtInteger);
    code.SetName("Code");
    code.SetType(kdtString);
    code.SetDeclaredSize(12);
    grp.SetName("Grp");
    grp.SetType(kdtInteger);
    a.fields = {id, code, grp};
    TIndexDesc primary, byCode, byGrp;
    primary.SetKeyFieldNumber(0, 1);
    primary.Bytes()[TIndexDesc::kKeyFieldCount] = 1;
    byCode.SetName("ByCode");
    byCode.SetKeyFieldNumber(0, 2);
    byCode.Bytes()[TIndexDesc::kKeyFieldCount] = 1;
    byCode.Bytes()[TIndexDesc::kUnique] = 1;
    byGrp.SetName("ByGrp");
    byGrp.SetKeyFieldNumber(0, 3);
    byGrp.Bytes()[TIndexDesc::kKeyFieldCount] = 1;
    a.indexes = {primary, byCode, byGrp};
    if (!primaryKey_) {
      TIndexDesc byId = primary;
      byId.SetName(kKeyIndex);
      byId.Bytes()[TIndexDesc::kUnique] = 1;
      a.indexes = {TIndexDesc(), byId, byCode, byGrp};
    }
    TDataCursor maker(db_);
    maker.SetTableName("Bench");
    maker.SetExclusive(true);
    TTableMaintenance(maker).CreateTable(a);
  }
  const TWorkload& work_;
  const bool primaryKey_;
  TDataSession session_;
  TDataDirectory* db_;
  std::unique_ptr<TDataCursor> cursor_;
  std::vector<uint8_t> row_, low_, high_;
  bool flip_ = false;
};

// The engine with its rollback journals off, to measure what they cost.
class TKluisNoJournal : public TKluis {
 public:
  TKluisNoJournal(const TConfig& c, const std::string& dir, bool make)
      : TKluis((kluis::SetTableJournals(false), c), dir, make) {}
  ~TKluisNoJournal() { kluis::SetTableJournals(true); }
};

// The engine's table without a primary key: a record inserted after deletes
// goes to the end of the record file, as SQLite's new row goes to the end of
// its table, where a table with a primary key takes back the places of its
// deleted records, the last deleted first.
class TKluisNoPrimary : public TKluis {
 public:
  TKluisNoPrimary(const TConfig& c, const std::string& dir, bool make)
      : TKluis(c, dir, make, false) {}
};

// ---- SQLite -------------------------------------------------------------------------------------

class TSqlite {
 public:
  // The table is made in `dir`, or opened there where `make` is false.
  TSqlite(const TConfig& c, const std::string& dir, bool make, const char* journalMode = "DELETE",
          bool integerKey = false)
      : work_(Work(c.rows)), config_(c), journalMode_(journalMode), file_(dir + "bench.db") {
    Connect(true);
    if (make) {
      Exec(std::string("CREATE TABLE bench(id ") + (integerKey ? "INTEGER" : "INT") +
           " PRIMARY KEY, code TEXT NOT NULL, grp INTEGER)");
      Exec("CREATE UNIQUE INDEX bycode ON bench(code)");
      Exec("CREATE INDEX bygrp ON bench(grp)");
    }
    Prepare();
  }
  ~TSqlite() { Disconnect(); }

  // In exclusive locking mode, or in the normal one (a lock per statement).
  void Reopen(bool exclusive) {
    Disconnect();
    Connect(exclusive);
    Prepare();
  }
  void Insert(int32_t id) {
    const std::string code = work_.Code(id);
    sqlite3_bind_int(insert_, 1, id);
    sqlite3_bind_text(insert_, 2, code.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert_, 3, id % 100);
    if (sqlite3_step(insert_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    sqlite3_reset(insert_);
  }
  void InsertAll() {
    Exec("BEGIN");
    for (int32_t id : work_.ids)
      Insert(id);
    Exec("COMMIT");
  }
  int64_t RowValue(sqlite3_stmt* s) const {
    const unsigned char* code = sqlite3_column_text(s, 1);
    return sqlite3_column_int(s, 0) + sqlite3_column_int(s, 2) + (code != nullptr ? code[1] : 0);
  }
  int64_t LookupAll() {
    int64_t sum = 0;
    for (int32_t id : work_.lookups) {
      sqlite3_bind_int(lookup_, 1, id);
      if (sqlite3_step(lookup_) == SQLITE_ROW) sum += RowValue(lookup_);
      sqlite3_reset(lookup_);
    }
    return sum;
  }
  int64_t Scan() {
    int64_t sum = 0;
    while (sqlite3_step(scan_) == SQLITE_ROW)
      sum += RowValue(scan_);
    sqlite3_reset(scan_);
    return sum;
  }
  int64_t RangeScans() {
    int64_t sum = 0;
    for (int32_t start : work_.rangeStarts) {
      sqlite3_bind_int(range_, 1, start);
      sqlite3_bind_int(range_, 2, start + work_.RangeLength() - 1);
      while (sqlite3_step(range_) == SQLITE_ROW)
        sum += RowValue(range_);
      sqlite3_reset(range_);
    }
    return sum;
  }
  void DeleteHalfAndReinsert() {
    const int32_t half = work_.rows / 2;
    Exec("BEGIN");
    for (int32_t i = 0; i < half; ++i) {
      sqlite3_bind_int(delete_, 1, work_.lookups[size_t(i)]);
      sqlite3_step(delete_);
      sqlite3_reset(delete_);
    }
    for (int32_t i = 0; i < half; ++i)
      Insert(work_.lookups[size_t(i)]);
    Exec("COMMIT");
  }

 private:
  void Connect(bool exclusive) {
    if (sqlite3_open(file_.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("sqlite open");
    Exec(std::string("PRAGMA journal_mode=") + journalMode_);
    Exec("PRAGMA synchronous=OFF");
    if (exclusive) Exec("PRAGMA locking_mode=EXCLUSIVE");
    if (config_.budget == k8MB) Exec("PRAGMA cache_size=-" + std::to_string(k8MBBytes / 1024));
  }
  void Disconnect() {
    for (sqlite3_stmt* s : {insert_, lookup_, scan_, range_, delete_})
      sqlite3_finalize(s);
    insert_ = lookup_ = scan_ = range_ = delete_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
  }
  void Exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
  }
  sqlite3_stmt* Statement(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
    return s;
  }
  void Prepare() {
    insert_ = Statement("INSERT INTO bench(id, code, grp) VALUES(?, ?, ?)");
    lookup_ = Statement("SELECT id, code, grp FROM bench WHERE id = ?");
    scan_ = Statement("SELECT id, code, grp FROM bench ORDER BY id");
    range_ = Statement("SELECT id, code, grp FROM bench WHERE id BETWEEN ? AND ? ORDER BY id");
    delete_ = Statement("DELETE FROM bench WHERE id = ?");
  }

  const TWorkload& work_;
  TConfig config_;
  const char* journalMode_;
  const std::string file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* lookup_ = nullptr;
  sqlite3_stmt* scan_ = nullptr;
  sqlite3_stmt* range_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
};

// SQLite with its rollback journal in memory.
class TSqliteMemoryJournal : public TSqlite {
 public:
  TSqliteMemoryJournal(const TConfig& c, const std::string& dir, bool make)
      : TSqlite(c, dir, make, "MEMORY") {}
};

// SQLite with the key as the rows' own number, the rows in key order.
class TSqliteIntegerKey : public TSqlite {
 public:
  TSqliteIntegerKey(const TConfig& c, const std::string& dir, bool make)
      : TSqlite(c, dir, make, "DELETE", true) {}
};

// ---- the workloads ------------------------------------------------------------------------------

// The size of every file a table left in `dir`, in MB, as a counter named
// by the file's extension ("DAT_MB", "IDX_MB", "db_MB").
void ReportFiles(benchmark::State& state, const std::string& dir) {
  for (const auto& f : std::filesystem::directory_iterator(dir)) {
    if (!f.is_regular_file()) continue;
    const std::string extension = f.path().extension().string();
    const std::string name = extension.empty() ? f.path().filename().string() : extension.substr(1);
    state.counters[name + "_MB"] = double(f.file_size()) / double(1 << 20);
  }
}

template <class TDb>
void BulkInsert(benchmark::State& state) {
  const TConfig c = ConfigOf(state);
  TPeakWatch peak;
  {
    TFolder folder;
    TDb warmUp(c, folder.Dir(), true);
    warmUp.InsertAll();
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto folder = std::make_unique<TFolder>();
    auto db = std::make_unique<TDb>(c, folder->Dir(), true);
    state.ResumeTiming();
    db->InsertAll();
    state.PauseTiming();
    db.reset();
    ReportFiles(state, folder->Dir());
    folder.reset();
    state.ResumeTiming();
  }
  peak.Report(state);
  state.SetItemsProcessed(state.iterations() * c.rows);
}

// Each file of a folder with its size and the time it was last written.
using TFileStamps = std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>>;
TFileStamps StampsOf(const std::string& dir) {
  TFileStamps stamps;
  for (const auto& f : std::filesystem::directory_iterator(dir))
    stamps[f.path().filename().string()] = {f.file_size(), f.last_write_time()};
  return stamps;
}

// A table filled once for all workloads of one kind of table, size and
// budget that start from a filled table, with the peak of its fill: a fill
// of a million rows takes most of a minute, and every repetition of every
// such workload filled its own. The fill is the one each of them made: the
// same inserts in the same order, on the same kind of table with the same
// budget, flushed and closed. It is kept in its temporary folder until the
// program ends.
struct TKeptFill {
  TFolder folder;
  TFileStamps files;
  double peakMB = 0;
};

template <class TDb>
const TKeptFill& KeptFill(const TConfig& c) {
  static std::map<std::pair<int32_t, int>, std::unique_ptr<TKeptFill>> kept;
  std::unique_ptr<TKeptFill>& fill = kept[{c.rows, c.budget}];
  if (fill == nullptr) {
    auto made = std::make_unique<TKeptFill>();
    TPeakWatch peak;
    {
      TDb db(c, made->folder.Dir(), true);
      db.InsertAll();
    }
    made->peakMB = peak.MB();
    made->files = StampsOf(made->folder.Dir());
    fill = std::move(made);
  }
  return *fill;
}

// A workload on a filled table, through an exclusive open or a shared one;
// the table starts as a table just filled and closed, opened anew. A
// workload that only reads opens the kept fill where it lies (and must leave
// it as it was); one that `changes` the table gets a copy of its files. Its
// peak counts the fill's, as when each workload filled its own table.
template <class TDb, class Run>
void OnFilledTable(benchmark::State& state, bool exclusive, bool changes, Run run) {
  const TConfig c = ConfigOf(state);
  const TKeptFill& fill = KeptFill<TDb>(c);
  std::unique_ptr<TFolder> copy;
  if (changes) {
    copy = std::make_unique<TFolder>();
    for (const auto& [name, stamp] : fill.files)
      std::filesystem::copy_file(fill.folder.Dir() + name, copy->Dir() + name);
  }
  const std::string dir = copy != nullptr ? copy->Dir() : fill.folder.Dir();
  {
    TPeakWatch peak;
    TDb db(c, dir, false);
    if (!exclusive) db.Reopen(false);
    run(db);
    benchsupport::SettleTemporaryDisk();
    for (auto _ : state)
      run(db);
    peak.Report(state, fill.peakMB);
  }
  ReportFiles(state, dir);
  if (!changes && StampsOf(dir) != fill.files)
    throw std::logic_error("a workload that only reads changed the table it shares");
  state.SetItemsProcessed(state.iterations() * c.rows);
}

template <class TDb>
void PointLookups(benchmark::State& state) {
  OnFilledTable<TDb>(state, true, false, [](TDb& db) { benchmark::DoNotOptimize(db.LookupAll()); });
}

template <class TDb>
void SharedLookups(benchmark::State& state) {
  OnFilledTable<TDb>(state, false, false,
                     [](TDb& db) { benchmark::DoNotOptimize(db.LookupAll()); });
}

template <class TDb>
void KeyOrderScan(benchmark::State& state) {
  OnFilledTable<TDb>(state, true, false, [](TDb& db) { benchmark::DoNotOptimize(db.Scan()); });
}

template <class TDb>
void RangeScans(benchmark::State& state) {
  OnFilledTable<TDb>(state, true, false,
                     [](TDb& db) { benchmark::DoNotOptimize(db.RangeScans()); });
}

template <class TDb>
void DeleteHalfReinsert(benchmark::State& state) {
  OnFilledTable<TDb>(state, true, true, [](TDb& db) { db.DeleteHalfAndReinsert(); });
}

template <class TDb>
void SharedModifies(benchmark::State& state) {
  OnFilledTable<TDb>(state, false, true, [](TDb& db) { db.SharedModifies(); });
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t rows : {100000, 1000000})
    for (int64_t budget : {kDefaultBudget, k8MB})
      b->Args({rows, budget});
  b->ArgNames({"rows", "budget"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

#define KLUIS_VS_SQLITE(workload)                              \
  BENCHMARK_TEMPLATE(workload, TKluis)->Apply(Sizes);          \
  BENCHMARK_TEMPLATE(workload, TKluisNoJournal)->Apply(Sizes); \
  BENCHMARK_TEMPLATE(workload, TSqlite)->Apply(Sizes);         \
  BENCHMARK_TEMPLATE(workload, TSqliteIntegerKey)->Apply(Sizes)

KLUIS_VS_SQLITE(BulkInsert);
KLUIS_VS_SQLITE(PointLookups);
KLUIS_VS_SQLITE(SharedLookups);
KLUIS_VS_SQLITE(KeyOrderScan);
KLUIS_VS_SQLITE(RangeScans);
KLUIS_VS_SQLITE(DeleteHalfReinsert);
BENCHMARK_TEMPLATE(BulkInsert, TSqliteMemoryJournal)->Apply(Sizes);
BENCHMARK_TEMPLATE(DeleteHalfReinsert, TSqliteMemoryJournal)->Apply(Sizes);
BENCHMARK_TEMPLATE(DeleteHalfReinsert, TKluisNoPrimary)->Apply(Sizes);
BENCHMARK_TEMPLATE(SharedModifies, TKluis)->Apply(Sizes);
BENCHMARK_TEMPLATE(SharedModifies, TKluisNoJournal)->Apply(Sizes);

// Keeps every run's figures so the comparison can be printed at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the median stands for the workload, else the run.
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      // "workload<engine>/rows:n/budget:b"
      const std::string name = r.benchmark_name();
      const size_t open = name.find('<'), close = name.find('>');
      const size_t rows = name.find("rows:"), budget = name.find("budget:");
      if (open == std::string::npos || close == std::string::npos || rows == std::string::npos ||
          budget == std::string::npos)
        continue;
      const TKey key{name.substr(0, open), std::stol(name.substr(rows + 5)),
                     std::stoi(name.substr(budget + 7))};
      TFigures& f = figures_[key][name.substr(open + 1, close - open - 1)];
      if (r.run_type == Run::RT_Aggregate || f.wall == 0) {
        f.wall = r.GetAdjustedRealTime();
        f.cpu = r.GetAdjustedCPUTime();
        auto peak = r.counters.find("peak_MB");
        f.peakMB = peak != r.counters.end() ? double(peak->second) : 0;
        for (const auto& [counter, value] : r.counters)
          if (counter != "peak_MB" && counter.ends_with("_MB"))
            f.files[counter.substr(0, counter.size() - 3)] = double(value);
      }
    }
  }

  void PrintComparison() const {
    auto text = [](double v, int decimals = 2) { return platform::FixedText(v, decimals); };
    PrintPairs("TKluis", "TSqlite", "Kluis", "SQLite", "");
    std::printf("\n%-19s %7s | %14s %14s   (wall time at 1,000,000 / at 100,000 rows)\n",
                "workload", "budget", "Kluis growth", "SQLite growth");
    for (const auto& [key, engines] : figures_) {
      if (std::get<1>(key) != 100000) continue;
      auto big = figures_.find({std::get<0>(key), 1000000, std::get<2>(key)});
      if (big == figures_.end()) continue;
      auto growth = [&, &engines = engines](const char* engine) {
        auto small = engines.find(engine), large = big->second.find(engine);
        if (small == engines.end() || large == big->second.end() || small->second.wall <= 0)
          return std::string("-");
        return text(large->second.wall / small->second.wall, 1);
      };
      std::printf("%-19s %7s | %14s %14s\n", std::get<0>(key).c_str(),
                  std::get<2>(key) == k8MB ? "8 MB" : "default", growth("TKluis").c_str(),
                  growth("TSqlite").c_str());
    }
    PrintPairs("TKluis", "TSqliteIntegerKey", "Kluis", "SQLite",
               "(SQLite with its integer key: rows in key order)");
    PrintPairs("TKluis", "TKluisNoJournal", "on", "off", "(the engine's rollback journals)");
    PrintPairs("TKluis", "TSqliteMemoryJournal", "Kluis", "SQLite",
               "(SQLite with its journal in memory)");
    PrintPairs("TKluisNoPrimary", "TSqlite", "Kluis", "SQLite",
               "(the engine's table without a primary key: new records at the end)");
    PrintFiles();
  }

 private:
  // Wall and CPU time and peak memory of engine a over engine b, where both
  // ran; columns headed by the names given.
  void PrintPairs(const char* a, const char* b, const std::string& aName, const std::string& bName,
                  const char* title) const {
    auto text = [](double v, int decimals = 2) { return platform::FixedText(v, decimals); };
    std::printf("\n%-19s %8s %7s | %10s %10s %6s | %10s %10s %6s | %8s %9s %6s   %s\n", "workload",
                "rows", "budget", (aName + " ms").c_str(), (bName + " ms").c_str(), "wall x",
                (aName + " cpu").c_str(), (bName + " cpu").c_str(), "cpu x",
                (aName + " MB").c_str(), (bName + " MB").c_str(), "mem x", title);
    for (const auto& [key, engines] : figures_) {
      auto x = engines.find(a), y = engines.find(b);
      if (x == engines.end() || y == engines.end() || y->second.wall <= 0) continue;
      const TFigures& p = x->second;
      const TFigures& q = y->second;
      std::printf("%-19s %8ld %7s | %10s %10s %6s | %10s %10s %6s | %8s %9s %6s\n",
                  std::get<0>(key).c_str(), std::get<1>(key),
                  std::get<2>(key) == k8MB ? "8 MB" : "default", text(p.wall).c_str(),
                  text(q.wall).c_str(), text(p.wall / q.wall).c_str(), text(p.cpu).c_str(),
                  text(q.cpu).c_str(), text(q.cpu > 0 ? p.cpu / q.cpu : 0).c_str(),
                  text(p.peakMB, 1).c_str(), text(q.peakMB, 1).c_str(),
                  text(q.peakMB > 0 ? p.peakMB / q.peakMB : 0).c_str());
    }
  }

  // The tables' files after the runs, in MB: the engine's record and index
  // files, SQLite's database in both layouts.
  void PrintFiles() const {
    std::printf("\n%-19s %8s %7s | %9s %9s | %9s %9s   (files after the runs, MB)\n", "workload",
                "rows", "budget", "Kluis DAT", "Kluis IDX", "SQLite", "int key");
    for (const auto& [key, engines] : figures_) {
      auto size = [&, &engines = engines](const char* engine, const char* file) {
        auto e = engines.find(engine);
        if (e == engines.end()) return std::string("-");
        auto f = e->second.files.find(file);
        return f == e->second.files.end() ? std::string("-") : platform::FixedText(f->second, 1);
      };
      std::printf("%-19s %8ld %7s | %9s %9s | %9s %9s\n", std::get<0>(key).c_str(),
                  std::get<1>(key), std::get<2>(key) == k8MB ? "8 MB" : "default",
                  size("TKluis", "DAT").c_str(), size("TKluis", "IDX").c_str(),
                  size("TSqlite", "db").c_str(), size("TSqliteIntegerKey", "db").c_str());
    }
  }

  using TKey = std::tuple<std::string, long, int>;
  struct TFigures {
    double wall = 0, cpu = 0, peakMB = 0;
    std::map<std::string, double> files;  // MB by the file's extension
  };
  std::map<TKey, std::map<std::string, TFigures>> figures_;
};

}  // namespace

int main(int argc, char** argv) {
  benchsupport::TInterleavedArgs args(argc, argv, 3);
  const double load = benchsupport::LoadAverage();
  benchmark::Initialize(&args.Count(), args.Values());
  // The rows and orders of both sizes exist before any workload watches its
  // peak, so neither side is charged for them.
  Work(100000);
  Work(1000000);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintComparison();
  std::printf("load average (1 min): %s at the start, %s at the end\n",
              platform::FixedText(load, 2).c_str(),
              platform::FixedText(benchsupport::LoadAverage(), 2).c_str());
  benchmark::Shutdown();
  return 0;
}
