// The engine's SQL against SQLite on the same data, in one run: 1,000
// groups, 100,000 articles (an index on their group) and 1,000,000 bookings
// made from a fixed seed, and prepared statements with parameters: joins of
// articles and groups (every row, filtered on an article column without an
// index, and filtered on a group column so the group index finds the articles),
// a range of 1,000 keys, a range of the group index (about 1,000 rows), IN
// with a sub-select that does not depend on the outer row (about 10,000 and
// about 1,000 rows), GROUP BY with SUM and COUNT and ORDER BY on a column
// without an index, over the articles; over the bookings a two-table join with
// a selective WHERE, a three-table join, GROUP BY with SUM, AVG and COUNT,
// ORDER BY on a column without an index (a result larger than the buffers) and
// the same with TOP; and two changes, each a statement in a transaction of its
// own: an UPDATE of a tenth of the articles (their group, which an index
// keeps; run again untimed to put it back) and a DELETE of a tenth of the
// bookings (put back between runs, untimed). Every statement's result is
// checked equal on both engines before the runs; the ratio engine time /
// SQLite time is printed per workload and budget.
// Budgets: each side's defaults, and 8 MB for each side: SQLite's cache_size,
// the engine's three caches together (records, index pages, file pages). Both
// keep their rollback journal on disk (SQLite in its default journal mode) and
// neither forces the disk (SQLite's synchronous is off; the engine does not
// sync). The engine's statements open their tables shared, so SQLite runs in
// its normal locking mode.
// The runs of both sides are interleaved (in random order) and repeated, 7
// times unless --benchmark_repetitions says otherwise; the medians are
// compared, and the load average is printed with them.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/benchSupport.h"
#include "dbengine/sql/sqlStatement.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"
#include "kluis/kluisTableMaintenance.h"
#include "kluis/kluisTypes.h"

namespace {

using benchsupport::TFolder;

constexpr int kGroups = 1000;
constexpr int kArticles = 100000;
constexpr int kBookings = 1000000;
constexpr int kKinds = 10;  // a group's kind (Soort), 0..9

constexpr int kDefaultBudget = 0, k8MB = 1;
constexpr int64_t k8MBBytes = 8 << 20;

// The rows, the same for both engines.
struct TData {
  std::vector<int32_t> groupKind;       // by group id - 1
  std::vector<int32_t> articleGroup;    // by article id - 1
  std::vector<int32_t> articlePrice;    // cents
  std::vector<int32_t> bookingArticle;  // by booking id - 1
  std::vector<int32_t> bookingCount;
  std::vector<int32_t> bookingAmount;  // cents
  TData() {
    std::mt19937 rng(20240501);
    for (int i = 0; i < kArticles; ++i)
      articleGroup.push_back(static_cast<int32_t>(rng() % kGroups) + 1);
    for (int i = 0; i < kBookings; ++i) {
      bookingArticle.push_back(static_cast<int32_t>(rng() % kArticles) + 1);
      bookingCount.push_back(static_cast<int32_t>(rng() % 20) + 1);
      bookingAmount.push_back(static_cast<int32_t>(rng() % 1000000));
    }
    for (int i = 0; i < kGroups; ++i)
      groupKind.push_back(static_cast<int32_t>(rng() % kKinds));
    for (int i = 0; i < kArticles; ++i)
      articlePrice.push_back(static_cast<int32_t>(rng() % 10000));
  }
  static std::string GroupName(int id) { return "Groep " + std::to_string(id); }
  static std::string ArticleCode(int id) { return "A" + std::to_string(1000000 + id); }
};

const TData& Data() {
  static TData d;
  return d;
}

// The statements, in the dialect of each engine, with their parameters.
struct TWorkload {
  const char* kluis;
  const char* sqlite;
  std::vector<int32_t> params;
  bool ordered;          // the order of the rows counts (on the first column)
  bool limited = false;  // TOP: rows that tie at the cut may differ beyond the first column
};

const TWorkload kJoin2{
    "SELECT a.Code, b.Aantal, b.Bedrag FROM Artikel a JOIN Boeking b ON a.Id = b.Artikel "
    "WHERE a.Id >= ? AND a.Id < ?",
    "SELECT a.Code, b.Aantal, b.Bedrag FROM Artikel a JOIN Boeking b ON a.Id = b.Artikel "
    "WHERE a.Id >= ? AND a.Id < ?",
    {40000, 40500},
    false};
const TWorkload kJoin3{
    "SELECT g.Naam, a.Code, b.Bedrag FROM Groep g JOIN Artikel a ON g.Id = a.Groep "
    "JOIN Boeking b ON a.Id = b.Artikel WHERE g.Id = ?",
    "SELECT g.Naam, a.Code, b.Bedrag FROM Groep g JOIN Artikel a ON g.Id = a.Groep "
    "JOIN Boeking b ON a.Id = b.Artikel WHERE g.Id = ?",
    {77},
    false};
const TWorkload kGroupBy{
    "SELECT Artikel, SUM(Bedrag), AVG(Aantal), COUNT(*) FROM Boeking WHERE Artikel <= ? "
    "GROUP BY Artikel",
    "SELECT Artikel, SUM(Bedrag), AVG(Aantal), COUNT(*) FROM Boeking WHERE Artikel <= ? "
    "GROUP BY Artikel",
    {20000},
    false};
const TWorkload kOrderBy{"SELECT Bedrag, Id FROM Boeking WHERE Aantal >= ? ORDER BY Bedrag",
                         "SELECT Bedrag, Id FROM Boeking WHERE Aantal >= ? ORDER BY Bedrag",
                         {1},
                         true};
const TWorkload kOrderByTop{
    "SELECT Bedrag, Id FROM Boeking WHERE Aantal >= ? ORDER BY Bedrag TOP 10",
    "SELECT Bedrag, Id FROM Boeking WHERE Aantal >= ? ORDER BY Bedrag LIMIT 10",
    {1},
    true,
    true};

const TWorkload kFullJoin{"SELECT a.Code, g.Naam FROM Artikel a JOIN Groep g ON a.Groep = g.Id",
                          "SELECT a.Code, g.Naam FROM Artikel a JOIN Groep g ON a.Groep = g.Id",
                          {},
                          false};
const TWorkload kJoinFiltered{
    "SELECT a.Code, g.Naam FROM Artikel a JOIN Groep g ON a.Groep = g.Id WHERE a.Prijs < ?",
    "SELECT a.Code, g.Naam FROM Artikel a JOIN Groep g ON a.Groep = g.Id WHERE a.Prijs < ?",
    {1000},
    false};
// Filtered on the joined small table: about a tenth of the groups, and their
// articles found through the group index.
const TWorkload kJoinFilteredOnGroup{
    "SELECT a.Code, g.Naam FROM Artikel a JOIN Groep g ON a.Groep = g.Id WHERE g.Soort = ?",
    "SELECT a.Code, g.Naam FROM Artikel a JOIN Groep g ON a.Groep = g.Id WHERE g.Soort = ?",
    {3},
    false};
const TWorkload kKeyRange{"SELECT Id, Groep, Code FROM Artikel WHERE Id >= ? AND Id < ?",
                          "SELECT Id, Groep, Code FROM Artikel WHERE Id >= ? AND Id < ?",
                          {40000, 41000},
                          false};
const TWorkload kIndexRange{"SELECT Id, Groep, Code FROM Artikel WHERE Groep >= ? AND Groep < ?",
                            "SELECT Id, Groep, Code FROM Artikel WHERE Groep >= ? AND Groep < ?",
                            {500, 510},
                            false};
const TWorkload kInSubSelect{
    "SELECT Id, Code FROM Artikel WHERE Groep IN (SELECT Id FROM Groep WHERE Soort = ?)",
    "SELECT Id, Code FROM Artikel WHERE Groep IN (SELECT Id FROM Groep WHERE Soort = ?)",
    {3},
    false};
const TWorkload kInSubSelectSmall{
    "SELECT Id, Code FROM Artikel WHERE Groep IN "
    "(SELECT Id FROM Groep WHERE Soort = ? AND Id <= ?)",
    "SELECT Id, Code FROM Artikel WHERE Groep IN "
    "(SELECT Id FROM Groep WHERE Soort = ? AND Id <= ?)",
    {3, 100},
    false};
const TWorkload kGroupByArticles{"SELECT Groep, SUM(Prijs), COUNT(*) FROM Artikel GROUP BY Groep",
                                 "SELECT Groep, SUM(Prijs), COUNT(*) FROM Artikel GROUP BY Groep",
                                 {},
                                 false};
const TWorkload kOrderByPrice{"SELECT Prijs, Id FROM Artikel ORDER BY Prijs",
                              "SELECT Prijs, Id FROM Artikel ORDER BY Prijs",
                              {},
                              true};

// What a result comes to: the rows, a sum over them that does not depend on
// their order and, for ordered results, one over the first column that does.
struct TDigest {
  int64_t rows = 0;
  uint64_t unordered = 0;
  uint64_t ordered = 0;
  void Row(const std::vector<std::string>& values) {
    uint64_t h = 1469598103934665603ull;
    for (const std::string& v : values)
      for (char c : v + "|")
        h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    unordered += h;
    ordered = ordered * 31 + std::hash<std::string>()(values.empty() ? "" : values[0]);
    ++rows;
  }
};

// A double as both engines' averages print it.
std::string Real(double v) {
  return platform::FixedText(v, 6);
}

// ---- the engine --------------------------------------------------------------------------------

struct TIntBytes {
  uint8_t b[8] = {};
  explicit TIntBytes(int64_t v) {
    for (int i = 0; i < 8; ++i)
      b[i] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
  }
};

// 8 MB for the engine's three caches together, as SQLite's cache_size gives
// 8 MB to its page cache. The record budget is per table and counts a record
// by its image (about 35 bytes here) though a cached one takes about
// kRecordEntryBytes with its object; the index budget is per index (five of
// them) and counts a page by 8192 bytes; the page cache of the files counts
// what its pages take and serves a record or index page that the other two
// let go at the cost of a copy, so most goes there.
constexpr int64_t kRecordEntryBytes = 128;
constexpr int64_t kRecordImageBytes = 35;
constexpr int64_t kTables = 3, kIndexes = 5;
void Give8MB(TDataSession& s) {
  const int64_t records = k8MBBytes / 8;  // 1 MB of cached records
  s.RecordBufferMemory =
      static_cast<int32_t>(records / kTables / kRecordEntryBytes * kRecordImageBytes);
  s.MaxRecordBuffers = 1 << 20;
  const int64_t indexes = k8MBBytes / 16;  // 512 KB of index pages
  s.IndexBufferMemory = static_cast<int32_t>(indexes / kIndexes);
  s.FilePageMemory = static_cast<int32_t>(k8MBBytes - records - indexes);
}

class TKluisSql {
 public:
  explicit TKluisSql(int budget) {
    if (budget == k8MB) Give8MB(session_);
    session_.SetPrivateDir(folder_.Dir());
    db_ = session_.OpenDatabase("", folder_.Dir());
    Create("Groep", {{"Id", kdtInteger, 0}, {"Naam", kdtString, 20}, {"Soort", kdtInteger, 0}}, {});
    Create("Artikel",
           {{"Id", kdtInteger, 0},
            {"Groep", kdtInteger, 0},
            {"Code", kdtString, 12},
            {"Prijs", kdtInteger, 0}},
           {2});
    const TData& d = Data();
    Fill("Groep", kGroups, [&](TDataCursor& c, uint8_t* r, int i) {
      c.PutField(1, r, TIntBytes(i).b);
      c.PutField(2, r, TData::GroupName(i).c_str());
      c.PutField(3, r, TIntBytes(d.groupKind[size_t(i - 1)]).b);
    });
    Fill("Artikel", kArticles, [&](TDataCursor& c, uint8_t* r, int i) {
      c.PutField(1, r, TIntBytes(i).b);
      c.PutField(2, r, TIntBytes(d.articleGroup[size_t(i - 1)]).b);
      c.PutField(3, r, TData::ArticleCode(i).c_str());
      c.PutField(4, r, TIntBytes(d.articlePrice[size_t(i - 1)]).b);
    });
  }

  // The bookings, made when a workload first reads them (a run of the other
  // workloads starts sooner without them).
  void NeedBookings() {
    if (bookings_) return;
    bookings_ = true;
    Create("Boeking",
           {{"Id", kdtInteger, 0},
            {"Artikel", kdtInteger, 0},
            {"Aantal", kdtInteger, 0},
            {"Bedrag", kdtInteger, 0}},
           {2});
    const TData& d = Data();
    Fill("Boeking", kBookings, [&](TDataCursor& c, uint8_t* r, int i) {
      c.PutField(1, r, TIntBytes(i).b);
      c.PutField(2, r, TIntBytes(d.bookingArticle[size_t(i - 1)]).b);
      c.PutField(3, r, TIntBytes(d.bookingCount[size_t(i - 1)]).b);
      c.PutField(4, r, TIntBytes(d.bookingAmount[size_t(i - 1)]).b);
    });
  }

  // A prepared statement run with its parameters, its rows read whole.
  class TPrepared {
   public:
    TPrepared(TDataDirectory* db, const TWorkload& w) : statement_(db) {
      statement_.Prepare(w.kluis);
      for (size_t i = 0; i < w.params.size(); ++i) {
        TFieldDesc d;
        d.SetType(kdtInteger);
        d.UpdateFieldSizes();
        d.SetOffset(static_cast<int16_t>(i * 5));
        descs_.push_back(d);
        values_.push_back(1);
        for (int k = 0; k < 4; ++k)
          values_.push_back(static_cast<uint8_t>(static_cast<uint32_t>(w.params[i]) >> (8 * k)));
      }
    }
    TDigest Run(bool digest) {
      TDataCursor* c =
          statement_.Execute({static_cast<int>(descs_.size()), descs_.data(), values_.data()});
      TDigest out;
      const int fields = c->GetFieldCount();
      std::vector<uint8_t> record(c->RecordBufferSize());
      c->SetToBegin();
      while (c->GetNextRecord(record.data())) {
        if (!digest) {
          ++out.rows;
          continue;
        }
        std::vector<std::string> row;
        for (int p = 1; p <= fields; ++p) {
          TFieldDesc f;
          c->GetFieldDesc(p, f);
          uint8_t v[300] = {};
          if (c->GetField(p, record.data(), v)) {
            row.push_back("NULL");
          } else if (f.Type() == kdtString) {
            row.push_back(reinterpret_cast<const char*>(v));
          } else if (f.Type() == kdtFloat) {
            double x;
            std::memcpy(&x, v, 8);
            row.push_back(Real(x));
          } else if (f.Type() == kdtLargeInt) {
            int64_t x;
            std::memcpy(&x, v, 8);
            row.push_back(std::to_string(x));
          } else {
            int32_t x;
            std::memcpy(&x, v, 4);
            row.push_back(std::to_string(x));
          }
        }
        out.Row(row);
      }
      return out;
    }

   private:
    TQueryStatement statement_;
    std::vector<TFieldDesc> descs_;
    std::vector<uint8_t> values_;
  };

  TDataDirectory* Database() const { return db_; }

  // A statement without parameters; the rows it changed.
  int32_t Exec(const std::string& sql) {
    TQueryStatement s(db_);
    s.Prepare(sql);
    s.Execute();
    return s.RowsAffected;
  }

 private:
  struct TColumn {
    const char* name;
    uint8_t type, size;
  };
  void Create(const char* name, std::vector<TColumn> columns, std::vector<int16_t> indexed) {
    TTableCreateArgs a;
    for (const TColumn& c : columns) {
      TFieldDesc f;
      f.SetName(c.name);
      f.SetType(c.type);
      f.SetDeclaredSize(c.size);
      a.fields.push_back(f);
    }
    TIndexDesc primary;
    primary.SetKeyFieldNumber(0, 1);
    primary.Bytes()[TIndexDesc::kKeyFieldCount] = 1;
    a.indexes = {primary};
    for (int16_t field : indexed) {
      TIndexDesc d;
      d.SetName(std::string("By") + columns[size_t(field - 1)].name);
      d.SetKeyFieldNumber(0, field);
      d.Bytes()[TIndexDesc::kKeyFieldCount] = 1;
      a.indexes.push_back(d);
    }
    TDataCursor c(db_);
    c.SetTableName(name);
    c.SetExclusive(true);
    TTableMaintenance(c).CreateTable(a);
  }
  template <class Put>
  void Fill(const char* name, int rows, Put put) {
    TDataCursor c(db_);
    c.SetTableName(name);
    c.SetExclusive(true);
    c.Open();
    std::vector<uint8_t> r(c.RecordBufferSize());
    for (int i = 1; i <= rows; ++i) {
      c.InitRecord(r.data());
      put(c, r.data(), i);
      c.AppendRecord(r.data(), false);
    }
    c.FlushBuffers();
  }

  TFolder folder_;
  TDataSession session_;
  TDataDirectory* db_;
  bool bookings_ = false;
};

// ---- SQLite ------------------------------------------------------------------------------------

class TSqliteSql {
 public:
  explicit TSqliteSql(int budget) {
    if (sqlite3_open((folder_.Dir() + "bench.db").c_str(), &db_) != SQLITE_OK)
      throw std::runtime_error("sqlite open");
    Exec("PRAGMA journal_mode=DELETE");
    Exec("PRAGMA synchronous=OFF");
    if (budget == k8MB) Exec("PRAGMA cache_size=-" + std::to_string(k8MBBytes / 1024));
    Exec("CREATE TABLE Groep(Id INTEGER PRIMARY KEY, Naam TEXT, Soort INTEGER)");
    Exec("CREATE TABLE Artikel(Id INTEGER PRIMARY KEY, Groep INTEGER, Code TEXT, Prijs INTEGER)");
    Exec("CREATE INDEX ByGroep ON Artikel(Groep)");
    const TData& d = Data();
    Exec("BEGIN");
    Insert("INSERT INTO Groep VALUES(?, ?, ?)", kGroups, [&](sqlite3_stmt* s, int i) {
      sqlite3_bind_int(s, 1, i);
      sqlite3_bind_text(s, 2, TData::GroupName(i).c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(s, 3, d.groupKind[size_t(i - 1)]);
    });
    Insert("INSERT INTO Artikel VALUES(?, ?, ?, ?)", kArticles, [&](sqlite3_stmt* s, int i) {
      sqlite3_bind_int(s, 1, i);
      sqlite3_bind_int(s, 2, d.articleGroup[size_t(i - 1)]);
      sqlite3_bind_text(s, 3, TData::ArticleCode(i).c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(s, 4, d.articlePrice[size_t(i - 1)]);
    });
    Exec("COMMIT");
    Exec("ANALYZE");
  }
  ~TSqliteSql() { sqlite3_close(db_); }

  void NeedBookings() {
    if (bookings_) return;
    bookings_ = true;
    Exec(
        "CREATE TABLE Boeking(Id INTEGER PRIMARY KEY, Artikel INTEGER, Aantal INTEGER, "
        "Bedrag INTEGER)");
    Exec("CREATE INDEX ByArtikel ON Boeking(Artikel)");
    const TData& d = Data();
    Exec("BEGIN");
    Insert("INSERT INTO Boeking VALUES(?, ?, ?, ?)", kBookings, [&](sqlite3_stmt* s, int i) {
      sqlite3_bind_int(s, 1, i);
      sqlite3_bind_int(s, 2, d.bookingArticle[size_t(i - 1)]);
      sqlite3_bind_int(s, 3, d.bookingCount[size_t(i - 1)]);
      sqlite3_bind_int(s, 4, d.bookingAmount[size_t(i - 1)]);
    });
    Exec("COMMIT");
    Exec("ANALYZE");
  }

  class TPrepared {
   public:
    TPrepared(sqlite3* db, const TWorkload& w) {
      if (sqlite3_prepare_v2(db, w.sqlite, -1, &s_, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
      for (size_t i = 0; i < w.params.size(); ++i)
        sqlite3_bind_int(s_, static_cast<int>(i + 1), w.params[i]);
    }
    ~TPrepared() { sqlite3_finalize(s_); }
    TDigest Run(bool digest) {
      TDigest out;
      const int columns = sqlite3_column_count(s_);
      while (sqlite3_step(s_) == SQLITE_ROW) {
        if (!digest) {
          ++out.rows;
          continue;
        }
        std::vector<std::string> row;
        for (int c = 0; c < columns; ++c) {
          switch (sqlite3_column_type(s_, c)) {
            case SQLITE_NULL:
              row.push_back("NULL");
              break;
            case SQLITE_FLOAT:
              row.push_back(Real(sqlite3_column_double(s_, c)));
              break;
            case SQLITE_INTEGER:
              row.push_back(std::to_string(sqlite3_column_int64(s_, c)));
              break;
            default:
              row.push_back(reinterpret_cast<const char*>(sqlite3_column_text(s_, c)));
              break;
          }
        }
        out.Row(row);
      }
      sqlite3_reset(s_);
      return out;
    }

   private:
    sqlite3_stmt* s_ = nullptr;
  };

  sqlite3* Database() const { return db_; }

  int32_t Exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
    return sqlite3_changes(db_);
  }

 private:
  template <class Bind>
  void Insert(const char* sql, int rows, Bind bind) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
    for (int i = 1; i <= rows; ++i) {
      bind(s, i);
      sqlite3_step(s);
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
  }

  TFolder folder_;
  sqlite3* db_ = nullptr;
  bool bookings_ = false;
};

// Each side's database at each budget, made on first use.
TKluisSql& Kluis(int budget) {
  static std::unique_ptr<TKluisSql> db[2];
  if (db[budget] == nullptr) db[budget] = std::make_unique<TKluisSql>(budget);
  return *db[budget];
}
TSqliteSql& Sqlite(int budget) {
  static std::unique_ptr<TSqliteSql> db[2];
  if (db[budget] == nullptr) db[budget] = std::make_unique<TSqliteSql>(budget);
  return *db[budget];
}

int BudgetOf(const benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

// Both engines' rows of a workload, compared once per budget before its runs.
void CheckEqual(const TWorkload& w, int budget) {
  static std::set<std::pair<const TWorkload*, int>> checked;
  if (!checked.insert({&w, budget}).second) return;
  if (std::strstr(w.kluis, "Boeking") != nullptr) {
    Kluis(budget).NeedBookings();
    Sqlite(budget).NeedBookings();
  }
  TKluisSql::TPrepared k(Kluis(budget).Database(), w);
  TSqliteSql::TPrepared s(Sqlite(budget).Database(), w);
  const TDigest a = k.Run(true), b = s.Run(true);
  if (a.rows != b.rows || (!w.limited && a.unordered != b.unordered) ||
      (w.ordered && a.ordered != b.ordered)) {
    std::fprintf(stderr, "results differ for %s: %lld rows against %lld\n", w.kluis,
                 static_cast<long long>(a.rows), static_cast<long long>(b.rows));
    std::abort();
  }
}

template <class TEngine>
void Run(benchmark::State& state, const TWorkload& w) {
  const int budget = BudgetOf(state);
  CheckEqual(w, budget);
  int64_t rows = 0;
  if constexpr (std::is_same_v<TEngine, TKluisSql>) {
    TKluisSql::TPrepared p(Kluis(budget).Database(), w);
    for (auto _ : state)
      rows += p.Run(false).rows;
  } else {
    TSqliteSql::TPrepared p(Sqlite(budget).Database(), w);
    for (auto _ : state)
      rows += p.Run(false).rows;
  }
  state.SetItemsProcessed(rows);
  state.counters["rows"] = double(rows) / double(std::max<int64_t>(1, state.iterations()));
}

#define SQL_WORKLOAD(name, workload)   \
  template <class TEngine>             \
  void name(benchmark::State& state) { \
    Run<TEngine>(state, workload);     \
  }
SQL_WORKLOAD(FullJoin, kFullJoin)
SQL_WORKLOAD(JoinFiltered, kJoinFiltered)
SQL_WORKLOAD(JoinFilteredOnGroup, kJoinFilteredOnGroup)
SQL_WORKLOAD(KeyRange, kKeyRange)
SQL_WORKLOAD(IndexRange, kIndexRange)
SQL_WORKLOAD(InSubSelect, kInSubSelect)
SQL_WORKLOAD(InSubSelectSmall, kInSubSelectSmall)
SQL_WORKLOAD(GroupByArticles, kGroupByArticles)
SQL_WORKLOAD(OrderByPrice, kOrderByPrice)
SQL_WORKLOAD(Join2, kJoin2)
SQL_WORKLOAD(Join3, kJoin3)
SQL_WORKLOAD(GroupBySums, kGroupBy)
SQL_WORKLOAD(OrderByNoIndex, kOrderBy)
SQL_WORKLOAD(OrderByTop, kOrderByTop)

// ---- changes -----------------------------------------------------------------------------------

// A change run on each engine: the statement (the same text on both), what
// puts the data back between runs (untimed; may be empty) and a query whose
// rows must agree after it.
struct TChange {
  const char* sql;
  const char* restore;
  const char* check;
  const char* prepare;  // once, before the first run
};

// The group flips to 1001 - group, and back by the same statement (untimed):
// the other workloads find the groups as they were.
const TChange kUpdateTenth{"UPDATE Artikel SET Groep = 1001 - Groep WHERE Id > 90000",
                           "UPDATE Artikel SET Groep = 1001 - Groep WHERE Id > 90000",
                           "SELECT SUM(Groep) FROM Artikel", ""};
const TChange kDeleteTenth{"DELETE FROM Boeking WHERE Id > 900000",
                           "INSERT INTO Boeking SELECT * FROM Bewaard",
                           "SELECT COUNT(*) FROM Boeking",
                           "CREATE TABLE Bewaard (Id INTEGER, Artikel INTEGER, Aantal INTEGER, "
                           "Bedrag INTEGER)"};

std::string FirstValue(TKluisSql& k, const char* sql) {
  TQueryStatement s(k.Database());
  s.Prepare(sql);
  TDataCursor* c = s.Execute();
  std::vector<uint8_t> record(c->RecordBufferSize());
  c->SetToBegin();
  if (!c->GetNextRecord(record.data())) return "";
  uint8_t v[16] = {};
  TFieldDesc f;
  c->GetFieldDesc(1, f);
  if (c->GetField(1, record.data(), v)) return "NULL";
  int64_t x = 0;
  std::memcpy(&x, v, f.Type() == kdtLargeInt || f.Type() == kdtFloat ? 8 : 4);
  if (f.Type() == kdtFloat) {
    double d;
    std::memcpy(&d, v, 8);
    return std::to_string(static_cast<int64_t>(d));
  }
  if (f.Type() != kdtLargeInt) x = static_cast<int32_t>(x);
  return std::to_string(x);
}

std::string FirstValue(TSqliteSql& q, const char* sql) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(q.Database(), sql, -1, &s, nullptr);
  std::string out;
  if (sqlite3_step(s) == SQLITE_ROW) out = std::to_string(sqlite3_column_int64(s, 0));
  sqlite3_finalize(s);
  return out;
}

template <class TEngine>
TEngine& Engine(int budget) {
  if constexpr (std::is_same_v<TEngine, TKluisSql>)
    return Kluis(budget);
  else
    return Sqlite(budget);
}

// The rows a change takes, checked equal on both engines once per budget
// before its runs, whichever engine runs it first.
void CheckChange(const TChange& c, int budget) {
  static std::set<std::pair<const TChange*, int>> checked;
  if (!checked.insert({&c, budget}).second) return;
  TKluisSql& k = Kluis(budget);
  TSqliteSql& q = Sqlite(budget);
  if (std::strstr(c.sql, "Boeking") != nullptr) {
    k.NeedBookings();
    q.NeedBookings();
  }
  if (*c.prepare != '\0') {
    k.Exec(c.prepare);
    q.Exec(c.prepare);
    const std::string keep = std::string("INSERT INTO Bewaard ") + "SELECT * FROM Boeking WHERE " +
                             std::string(c.sql).substr(std::string(c.sql).find("WHERE ") + 6);
    k.Exec(keep);
    q.Exec(keep);
  }
  const int32_t a = k.Exec(c.sql), b = q.Exec(c.sql);
  const std::string x = FirstValue(k, c.check), y = FirstValue(q, c.check);
  if (a != b || x != y) {
    std::fprintf(stderr, "results differ for %s: %d rows against %d, %s against %s\n", c.sql, a, b,
                 x.c_str(), y.c_str());
    std::abort();
  }
  if (*c.restore != '\0') {
    k.Exec(c.restore);
    q.Exec(c.restore);
  }
}

template <class TEngine>
void RunChange(benchmark::State& state, const TChange& c) {
  const int budget = BudgetOf(state);
  CheckChange(c, budget);
  TEngine& e = Engine<TEngine>(budget);
  int64_t rows = 0;
  for (auto _ : state) {
    rows += e.Exec(c.sql);
    if (*c.restore != '\0') {
      state.PauseTiming();
      e.Exec(c.restore);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(rows);
}

template <class TEngine>
void UpdateTenth(benchmark::State& state) {
  RunChange<TEngine>(state, kUpdateTenth);
}
template <class TEngine>
void DeleteTenth(benchmark::State& state) {
  RunChange<TEngine>(state, kDeleteTenth);
}

void Budgets(benchmark::internal::Benchmark* b) {
  b->Arg(kDefaultBudget)->Arg(k8MB)->ArgName("budget")->Unit(benchmark::kMillisecond);
}

#define KLUIS_VS_SQLITE(workload)                          \
  BENCHMARK_TEMPLATE(workload, TKluisSql)->Apply(Budgets); \
  BENCHMARK_TEMPLATE(workload, TSqliteSql)->Apply(Budgets)

KLUIS_VS_SQLITE(FullJoin);
KLUIS_VS_SQLITE(JoinFiltered);
KLUIS_VS_SQLITE(JoinFilteredOnGroup);
KLUIS_VS_SQLITE(KeyRange);
KLUIS_VS_SQLITE(IndexRange);
KLUIS_VS_SQLITE(InSubSelect);
KLUIS_VS_SQLITE(InSubSelectSmall);
KLUIS_VS_SQLITE(GroupByArticles);
KLUIS_VS_SQLITE(OrderByPrice);
KLUIS_VS_SQLITE(Join2);
KLUIS_VS_SQLITE(Join3);
KLUIS_VS_SQLITE(GroupBySums);
KLUIS_VS_SQLITE(OrderByNoIndex);
KLUIS_VS_SQLITE(OrderByTop);
KLUIS_VS_SQLITE(UpdateTenth);
KLUIS_VS_SQLITE(DeleteTenth);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunInterleavedWithRatios(argc, argv);
}
