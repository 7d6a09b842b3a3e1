// The sort grid's rows: sorting 10,000 rows on a column with a secondary key
// column, beside a plain std::stable_sort of the same rows by the same keys,
// in one run; also a sort without regard to case, a numeric sort, and
// filtering the rows (parking half of them and bringing them back). The
// ratio grid / std::stable_sort is printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "classes/sortGridData.h"

namespace {

constexpr int kRows = 10000;

using TRows = std::vector<std::vector<std::string>>;

// Names with many equal ones (so the second key matters), a number and a
// date per row; in random order.
const TRows& Rows() {
  static const TRows rows = [] {
    const char* names[] = {"Jansen",  "de Vries", "Bakker",   "Visser", "Smit", "Meijer",
                           "de Boer", "Mulder",   "de Groot", "Bos",    "Vos",  "Peters"};
    std::mt19937 rng(42);
    TRows r;
    for (int i = 0; i < kRows; ++i) {
      const std::string name = std::string(names[rng() % 12]) + " " + std::to_string(rng() % 400);
      r.push_back({name, std::to_string(rng() % 100000),
                   std::to_string(1 + rng() % 28) + "-" + std::to_string(1 + rng() % 12) + "-" +
                       std::to_string(1990 + rng() % 35)});
    }
    return r;
  }();
  return rows;
}

void Fill(TSortGridData& data) {
  const TRows& rows = Rows();
  data.SetRowCount(kRows + 1);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < 3; ++c)
      data.SetCell(c, r + 1, rows[r][c]);
}

std::map<std::string, double>& Timings() {
  static std::map<std::string, double> t;
  return t;
}

// Column 0, then column 1 for equal names, both compared as bytes.
void BM_GridSortTwoKeys(benchmark::State& state) {
  TSortGridData data(3, 2);
  data.Options().SecondaryIndex = "1";
  data.Options().SortCaseSensitive = true;
  for (auto _ : state) {
    state.PauseTiming();
    Fill(data);
    state.ResumeTiming();
    benchmark::DoNotOptimize(data.SortRows(0, 1));
  }
}

void BM_StdStableSortTwoKeys(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TRows rows = Rows();
    state.ResumeTiming();
    std::stable_sort(rows.begin(), rows.end(),
                     [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
                       const int c = a[0].compare(b[0]);
                       return c != 0 ? c < 0 : a[1] < b[1];
                     });
    benchmark::DoNotOptimize(rows.data());
  }
}

// The grid's default: texts lowered (A-Z) before they are compared.
void BM_GridSortTwoKeysIgnoringCase(benchmark::State& state) {
  TSortGridData data(3, 2);
  data.Options().SecondaryIndex = "1";
  for (auto _ : state) {
    state.PauseTiming();
    Fill(data);
    state.ResumeTiming();
    benchmark::DoNotOptimize(data.SortRows(0, 1));
  }
}

void BM_GridSortNumeric(benchmark::State& state) {
  SetDecimalSeparator(',');
  TSortGridData data(3, 2);
  data.Options().SortStyle = ssNumeric;
  for (auto _ : state) {
    state.PauseTiming();
    Fill(data);
    state.ResumeTiming();
    benchmark::DoNotOptimize(data.SortRows(1, 1));
  }
}

void BM_GridSortDates(benchmark::State& state) {
  TSortGridData data(3, 2);
  data.Options().SortStyle = ssDateTime;
  for (auto _ : state) {
    state.PauseTiming();
    Fill(data);
    state.ResumeTiming();
    benchmark::DoNotOptimize(data.SortRows(2, 1));
  }
}

// Parks the rows whose number is odd, then brings every row back.
void BM_GridFilterAndBack(benchmark::State& state) {
  TSortGridData data(3, 2);
  Fill(data);
  for (auto _ : state) {
    data.ParkRows([&](int row) { return (data.Cell(1, row).back() - '0') % 2 == 0; });
    data.UnparkRows();
  }
  state.counters["rows"] = data.RowCount() - 1;
}

BENCHMARK(BM_GridSortTwoKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdStableSortTwoKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridSortTwoKeysIgnoringCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridSortNumeric)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridSortDates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFilterAndBack)->Unit(benchmark::kMillisecond);

// Prints grid / std::stable_sort after the run.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      Timings()[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto& t = Timings();
    auto grid = t.find("BM_GridSortTwoKeys"), plain = t.find("BM_StdStableSortTwoKeys");
    if (grid != t.end() && plain != t.end() && plain->second > 0)
      std::printf("grid sort / std::stable_sort, two keys, %d rows: %.2f\n", kRows,
                  grid->second / plain->second);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
