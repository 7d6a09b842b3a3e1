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
      std::string engine = name.substr(open + 1, close - open - 1);
      engine = engine.rfind("TSqlite", 0) == 0 ? "TSqlite" : "TKluis";
      double& slot = times_[name.substr(0, open)][engine];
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

// The benchmark program's main: every benchmark, then the ratios.
inline int RunWithRatios(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchsupport
