// What the engine-against-SQLite benchmarks share: a temporary folder per
// database and a reporter that prints, after the runs, each workload's time on
// both engines and their ratio (engine time / SQLite time). Benchmarks are
// registered as Workload<TKluis...> and Workload<TSqlite...>.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/numberText.h"

namespace benchsupport {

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
  TFolder(const TFolder&) = delete;
  TFolder& operator=(const TFolder&) = delete;
  std::string Dir() const { return path_ + "/"; }

 private:
  std::string path_;
};

// Has the system write what it holds of the files on the disk of the
// temporary folders (all of them: syncfs takes the whole file system), so
// that a timed run does not share the machine with the write-back of what
// came before it, which the system starts half a minute after a write, in the
// middle of a long run, on one side or the other.
inline void SettleTemporaryDisk() {
  const std::string folder = std::filesystem::temp_directory_path().string();
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool settled = fd >= 0 && syncfs(fd) == 0;
  if (fd >= 0) close(fd);
  // The runs still count, but their times may hold the write-back.
  if (!settled)
    std::fprintf(stderr, "the disk of %s was not settled before a timed run\n", folder.c_str());
}

// The system's load average over the last minute (-1 when unknown): other
// work on the machine shows in the times beside it.
inline double LoadAverage() {
  double load[1];
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Keeps the time of every run so the ratios can be printed at the end. A
// workload is its benchmark's name without the engine ("Join<TKluis>/budget:1"
// is "Join/budget:1"); the load average is taken as its last run ends.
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
      std::string engine = name.substr(open + 1, close - open - 1);
      engine = engine.rfind("TSqlite", 0) == 0 ? "TSqlite" : "TKluis";
      std::string workload = name.substr(0, open) + name.substr(close + 1);
      const size_t aggregate = workload.rfind('_');
      if (r.run_type == Run::RT_Aggregate && aggregate != std::string::npos)
        workload.erase(aggregate);
      TTimes& t = times_[workload];
      double& slot = engine == "TKluis" ? t.kluis : t.sqlite;
      double& cpu = engine == "TKluis" ? t.kluisCpu : t.sqliteCpu;
      if (r.run_type == Run::RT_Aggregate || slot == 0) {
        slot = r.GetAdjustedRealTime();
        cpu = r.GetAdjustedCPUTime();
      }
      t.load = LoadAverage();
    }
  }
  void PrintRatios() const {
    // The processor time beside the wall time: on a loaded machine the wall
    // time holds the waits for a processor too.
    std::printf("\n%-32s %12s %12s %8s | %10s %10s %8s | %6s\n", "workload", "Kluis ms",
                "SQLite ms", "ratio", "Kluis cpu", "SQLite cpu", "cpu x", "load");
    for (const auto& [workload, t] : times_) {
      if (t.kluis <= 0 || t.sqlite <= 0) continue;
      std::printf("%-32s %12s %12s %8s | %10s %10s %8s | %6s\n", workload.c_str(),
                  platform::FixedText(t.kluis, 2).c_str(), platform::FixedText(t.sqlite, 2).c_str(),
                  platform::FixedText(t.kluis / t.sqlite, 2).c_str(),
                  platform::FixedText(t.kluisCpu, 2).c_str(),
                  platform::FixedText(t.sqliteCpu, 2).c_str(),
                  platform::FixedText(t.sqliteCpu > 0 ? t.kluisCpu / t.sqliteCpu : 0, 2).c_str(),
                  platform::FixedText(t.load, 1).c_str());
    }
  }

 private:
  struct TTimes {
    double kluis = 0, sqlite = 0, kluisCpu = 0, sqliteCpu = 0, load = 0;
  };
  std::map<std::string, TTimes> times_;
};

// The benchmark program's main: every benchmark, then the ratios.
inline int RunWithRatios(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}

// The arguments with the flags that run the benchmarks repeated and
// interleaved added where the command line does not set them: the given
// repetitions of each, in random order across all of them, so both sides of
// a comparison meet the same moments of the machine; the medians then stand
// for them.
class TInterleavedArgs {
 public:
  TInterleavedArgs(int argc, char** argv, int defaultRepetitions = 7) {
    bool repetitions = false, interleaving = false;
    for (int i = 0; i < argc; ++i) {
      const std::string a = argv[i];
      repetitions = repetitions || a.rfind("--benchmark_repetitions", 0) == 0;
      interleaving = interleaving || a.rfind("--benchmark_enable_random_interleaving", 0) == 0;
      texts_.push_back(a);
    }
    if (!repetitions)
      texts_.push_back("--benchmark_repetitions=" + std::to_string(defaultRepetitions));
    if (!interleaving) texts_.push_back("--benchmark_enable_random_interleaving=true");
    for (std::string& t : texts_)
      pointers_.push_back(t.data());
    pointers_.push_back(nullptr);
    count_ = static_cast<int>(texts_.size());
  }
  int& Count() { return count_; }
  char** Values() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
  int count_ = 0;
};

// RunWithRatios, the runs repeated and interleaved (TInterleavedArgs), with
// the load average at the start and at the end.
inline int RunInterleavedWithRatios(int argc, char** argv) {
  TInterleavedArgs args(argc, argv);
  const double before = LoadAverage();
  benchmark::Initialize(&args.Count(), args.Values());
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  std::printf("load average (1 min): %s at the start, %s at the end\n",
              platform::FixedText(before, 2).c_str(),
              platform::FixedText(LoadAverage(), 2).c_str());
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchsupport
