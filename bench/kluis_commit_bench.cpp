// What a transaction's commit and rollback cost in the engine, by how many
// tables it changed and how many the database has open: the program keeps
// many tables open while a transaction changes one or two. Each run is one
// transaction that changes ten records of each table it changes (a key that
// an index keeps and a plain field) through an UPDATE, then commits or rolls
// back; tables are opened shared, as the program opens them, without the
// forced flush.
// Workloads: one table changed with only it open, and with 20 open; two of 20
// changed (the commit that writes a super journal); a rollback of one of 20.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/benchSupport.h"
#include "dbengine/sql/sqlStatement.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisSession.h"

namespace {

constexpr int kRows = 2000;
constexpr int kChanged = 10;

// A database of tables T0, T1, ... of kRows records each: Nr (the key),
// Code CHAR(12) (a unique index), Bedrag.
class TDatabase {
 public:
  explicit TDatabase(int tables) {
    db_ = session_.OpenDatabase("", folder_.Dir());
    for (int t = 0; t < tables; ++t) {
      const std::string name = "T" + std::to_string(t);
      Run("CREATE TABLE " + name +
          " (Nr INTEGER, Code CHAR(12), Bedrag INTEGER, PRIMARY KEY (Nr))");
      Run("CREATE UNIQUE INDEX ByCode ON " + name + " (Code)");
      Run("START TRANSACTION");
      for (int n = 1; n <= kRows; ++n)
        Run("INSERT INTO " + name + " VALUES (" + std::to_string(n) + ", 'C" + std::to_string(n) +
            "', " + std::to_string(n) + ")");
      Run("COMMIT");
    }
    // Open as the program keeps them, their pages read once.
    for (int t = 0; t < tables; ++t) {
      cursors_.push_back(std::make_unique<TDataCursor>(db_));
      TDataCursor& c = *cursors_.back();
      c.SetTableName("T" + std::to_string(t));
      c.Open();
      std::vector<uint8_t> r(c.RecordBufferSize());
      c.SetToBegin();
      while (c.GetNextRecord(r.data())) {
      }
    }
  }
  // One transaction changing ten records of each of the first `changed`
  // tables; committed or rolled back.
  void Transaction(int changed, bool commit) {
    ++round_;
    const std::string round = std::to_string(round_);
    db_->StartTransaction();
    for (int t = 0; t < changed; ++t)
      Run("UPDATE T" + std::to_string(t) + " SET Bedrag = " + round +
          ", Code = 'C' || CAST(Nr AS CHAR(5)) || '_" + round +
          "' WHERE Nr <= " + std::to_string(kChanged));
    if (commit)
      db_->Commit({});
    else
      db_->Rollback();
  }

 private:
  void Run(const std::string& sql) {
    TQueryStatement s(db_);
    s.Prepare(sql);
    s.Execute();
  }

  benchsupport::TFolder folder_;
  TDataSession session_;
  TDataDirectory* db_;
  std::vector<std::unique_ptr<TDataCursor>> cursors_;
  int round_ = 0;
};

void Run(benchmark::State& state, int open, int changed, bool commit) {
  TDatabase db(open);
  db.Transaction(changed, commit);
  benchsupport::SettleTemporaryDisk();
  for (auto _ : state)
    db.Transaction(changed, commit);
}

}  // namespace

// KLUIS_COMMIT_BENCH_ROUNDS fixes the transactions per run (for counting
// instructions, where every build must run the same ones).
int main(int argc, char** argv) {
  struct TWorkload {
    const char* name;
    int open, changed;
    bool commit;
  };
  const TWorkload workloads[] = {{"CommitOneOfOne", 1, 1, true},
                                 {"CommitOneOfTwenty", 20, 1, true},
                                 {"CommitTwoOfTwenty", 20, 2, true},
                                 {"RollbackOneOfTwenty", 20, 1, false}};
  const char* rounds = std::getenv("KLUIS_COMMIT_BENCH_ROUNDS");
  for (const TWorkload& w : workloads) {
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(
        w.name, [w](benchmark::State& state) { Run(state, w.open, w.changed, w.commit); });
    b->Unit(benchmark::kMicrosecond)->Repetitions(5);
    if (rounds != nullptr) b->Iterations(std::atoi(rounds));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
