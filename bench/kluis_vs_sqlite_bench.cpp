// The storage engine against SQLite on the same workloads, in one run: bulk
// insert of 100,000 rows into a table with a primary and a secondary index,
// 100,000 random point look-ups by key, a full scan in index order, and
// deleting half the rows and inserting them again. SQLite runs with its
// journal in memory, synchronous off and exclusive locking (this engine keeps
// no journal; its cursor here is exclusive); both get an 8 MB cache. The ratio
// engine time / SQLite time is printed per workload at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "dbengine/kluisCursor.h"
#include "dbengine/kluisDirectory.h"
#include "dbengine/kluisSession.h"
#include "dbengine/kluisTypes.h"
#include "platform/numberText.h"

namespace {

constexpr int kRows = 100000;
constexpr int32_t kCacheBytes = 8 << 20;

struct TWorkload {
  std::vector<int32_t> ids;  // 1..kRows in random order
  std::vector<int32_t> lookups;
  std::string Code(int32_t id) const { return "K" + std::to_string(1000000 + id * 7919 % kRows); }
  TWorkload() {
    for (int32_t i = 1; i <= kRows; ++i)
      ids.push_back(i);
    std::mt19937 rng(42);
    std::shuffle(ids.begin(), ids.end(), rng);
    lookups = ids;
    std::shuffle(lookups.begin(), lookups.end(), rng);
  }
};

const TWorkload& Work() {
  static TWorkload w;
  return w;
}

class TFolder {
 public:
  TFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "kluisbench-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path_ = templ;
  }
  ~TFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Dir() const { return path_ + "/"; }

 private:
  std::string path_;
};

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

class TKluis {
 public:
  TKluis() {
    session_.RecordBufferMemory = kCacheBytes;
    session_.MaxRecordBuffers = 1 << 20;
    session_.IndexBufferMemory = kCacheBytes;
    db_ = session_.OpenDatabase("", folder_.Dir());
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
    TIndexDesc primary, byCode;
    primary.SetKeyFieldNumber(0, 1);
    primary.Bytes()[TIndexDesc::kKeyFieldCount] = 1;
    byCode.SetName("ByCode");
    byCode.SetKeyFieldNumber(0, 2);
    byCode.Bytes()[TIndexDesc::kKeyFieldCount] = 1;
    a.indexes = {primary, byCode};
    TDataCursor maker(db_);
    maker.SetTableName("Bench");
    maker.SetExclusive(true);
    maker.CreateTable(a);
    cursor_ = std::make_unique<TDataCursor>(db_);
    cursor_->SetTableName("Bench");
    cursor_->SetExclusive(true);
    cursor_->Open();
    row_.assign(cursor_->RecordBufferSize(), 0);
  }
  ~TKluis() { cursor_.reset(); }

  void Insert(int32_t id) {
    cursor_->InitRecord(row_.data());
    cursor_->PutField(1, row_.data(), TIntField(id).bytes);
    cursor_->PutField(2, row_.data(), Work().Code(id).c_str());
    cursor_->PutField(3, row_.data(), TIntField(id % 100).bytes);
    cursor_->AppendRecord(row_.data());
  }
  void InsertAll() {
    for (int32_t id : Work().ids)
      Insert(id);
    cursor_->FlushBuffers();
  }
  int32_t Id() const {
    TIntField v;
    cursor_->GetField(1, row_.data(), v.bytes);
    return v.Value();
  }
  int64_t LookupAll() {
    int64_t sum = 0;
    for (int32_t id : Work().lookups) {
      cursor_->PutField(1, row_.data(), TIntField(id).bytes);
      if (cursor_->FindKey(row_.data(), row_.data())) sum += Id();
    }
    return sum;
  }
  int64_t Scan() {
    int64_t n = 0;
    cursor_->SetToBegin();
    while (cursor_->GetNextRecord(row_.data()))
      n += Id();
    return n;
  }
  void DeleteHalfAndReinsert() {
    for (int i = 0; i < kRows / 2; ++i) {
      cursor_->PutField(1, row_.data(), TIntField(Work().lookups[size_t(i)]).bytes);
      if (cursor_->FindKey(row_.data(), row_.data())) cursor_->DeleteRecord(row_.data());
    }
    for (int i = 0; i < kRows / 2; ++i)
      Insert(Work().lookups[size_t(i)]);
    cursor_->FlushBuffers();
  }

 private:
  TFolder folder_;
  TDataSession session_;
  TDataDirectory* db_;
  std::unique_ptr<TDataCursor> cursor_;
  std::vector<uint8_t> row_;
};

// ---- SQLite
// ----------------------------------------------------------------------------------------

class TSqlite {
 public:
  TSqlite() {
    if (sqlite3_open((folder_.Dir() + "bench.db").c_str(), &db_) != SQLITE_OK)
      throw std::runtime_error("sqlite open");
    Exec("PRAGMA journal_mode=MEMORY");
    Exec("PRAGMA synchronous=OFF");
    Exec("PRAGMA locking_mode=EXCLUSIVE");
    Exec("PRAGMA cache_size=-" + std::to_string(kCacheBytes / 1024));
    Exec("CREATE TABLE bench(id INTEGER PRIMARY KEY, code TEXT NOT NULL, grp INTEGER)");
    Exec("CREATE UNIQUE INDEX bycode ON bench(code)");
    insert_ = Prepare("INSERT INTO bench(id, code, grp) VALUES(?, ?, ?)");
    lookup_ = Prepare("SELECT id, code, grp FROM bench WHERE id = ?");
    scan_ = Prepare("SELECT id, code, grp FROM bench ORDER BY id");
    delete_ = Prepare("DELETE FROM bench WHERE id = ?");
  }
  ~TSqlite() {
    for (sqlite3_stmt* s : {insert_, lookup_, scan_, delete_})
      sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  void Exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
  }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
    return s;
  }
  void Insert(int32_t id) {
    const std::string code = Work().Code(id);
    sqlite3_bind_int(insert_, 1, id);
    sqlite3_bind_text(insert_, 2, code.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert_, 3, id % 100);
    if (sqlite3_step(insert_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    sqlite3_reset(insert_);
  }
  void InsertAll() {
    Exec("BEGIN");
    for (int32_t id : Work().ids)
      Insert(id);
    Exec("COMMIT");
  }
  int64_t LookupAll() {
    int64_t sum = 0;
    for (int32_t id : Work().lookups) {
      sqlite3_bind_int(lookup_, 1, id);
      if (sqlite3_step(lookup_) == SQLITE_ROW) sum += sqlite3_column_int(lookup_, 0);
      sqlite3_reset(lookup_);
    }
    return sum;
  }
  int64_t Scan() {
    int64_t n = 0;
    while (sqlite3_step(scan_) == SQLITE_ROW)
      n += sqlite3_column_int(scan_, 0);
    sqlite3_reset(scan_);
    return n;
  }
  void DeleteHalfAndReinsert() {
    Exec("BEGIN");
    for (int i = 0; i < kRows / 2; ++i) {
      sqlite3_bind_int(delete_, 1, Work().lookups[size_t(i)]);
      sqlite3_step(delete_);
      sqlite3_reset(delete_);
    }
    for (int i = 0; i < kRows / 2; ++i)
      Insert(Work().lookups[size_t(i)]);
    Exec("COMMIT");
  }

 private:
  TFolder folder_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* lookup_ = nullptr;
  sqlite3_stmt* scan_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
};

// ---- the workloads
// ---------------------------------------------------------------------------------

template <class TDb>
void BulkInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<TDb>();
    state.ResumeTiming();
    db->InsertAll();
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

template <class TDb>
void PointLookups(benchmark::State& state) {
  TDb db;
  db.InsertAll();
  for (auto _ : state)
    benchmark::DoNotOptimize(db.LookupAll());
  state.SetItemsProcessed(state.iterations() * kRows);
}

template <class TDb>
void IndexOrderScan(benchmark::State& state) {
  TDb db;
  db.InsertAll();
  for (auto _ : state)
    benchmark::DoNotOptimize(db.Scan());
  state.SetItemsProcessed(state.iterations() * kRows);
}

template <class TDb>
void DeleteHalfReinsert(benchmark::State& state) {
  TDb db;
  db.InsertAll();
  for (auto _ : state)
    db.DeleteHalfAndReinsert();
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK_TEMPLATE(BulkInsert, TKluis)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BulkInsert, TSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(PointLookups, TKluis)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(PointLookups, TSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(IndexOrderScan, TKluis)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(IndexOrderScan, TSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(DeleteHalfReinsert, TKluis)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(DeleteHalfReinsert, TSqlite)->Unit(benchmark::kMillisecond);

// Keeps the time of every run so the ratios can be printed at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the median stands for the workload, else the run.
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      const std::string name = r.benchmark_name();
      const size_t open = name.find('<'), close = name.find('>');
      if (open == std::string::npos || close == std::string::npos) continue;
      double& slot = times_[name.substr(0, open)][name.substr(open + 1, close - open - 1)];
      if (r.run_type == Run::RT_Aggregate || slot == 0) slot = r.GetAdjustedRealTime();
    }
  }
  void PrintRatios() const {
    std::printf("\n%-20s %12s %12s %8s\n", "workload", "Kluis ms", "SQLite ms", "ratio");
    for (const auto& [workload, engines] : times_) {
      auto k = engines.find("TKluis"), s = engines.find("TSqlite");
      if (k == engines.end() || s == engines.end() || s->second <= 0) continue;
      std::printf("%-20s %12s %12s %8s\n", workload.c_str(),
                  platform::FixedText(k->second, 2).c_str(),
                  platform::FixedText(s->second, 2).c_str(),
                  platform::FixedText(k->second / s->second, 2).c_str());
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
