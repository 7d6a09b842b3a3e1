// The ini reader on large files: reading the section names of a file with
// 20,000 and 40,000 sections (a section per project, as some users' files
// grow), and the keys of one section with as many keys. Both must grow with
// the file, not with its square.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/iniFile.h"

namespace {

namespace fs = std::filesystem;

// A file of `sections` sections of three keys each, or of one section with
// `sections` keys; written once per size into a folder removed at exit.
std::string MakeFile(int sections, bool oneSection) {
  struct TFolder {
    std::string path = [] {
      std::string pattern = (fs::temp_directory_path() / "inibench-XXXXXX").string();
      if (::mkdtemp(pattern.data()) == nullptr) ::abort();
      return pattern;
    }();
    ~TFolder() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  };
  static const TFolder folder;
  const std::string name =
      folder.path + "/" + (oneSection ? "keys" : "sections") + std::to_string(sections) + ".ini";
  if (fs::exists(name)) return name;
  std::ofstream out(name, std::ios::binary);
  if (oneSection) out << "[Projecten]\n";
  for (int i = 0; i < sections; ++i) {
    if (oneSection) {
      out << "P" << i << "=" << i << "\n";
    } else {
      out << "[Project " << i << "]\nCode=P" << i << "\nTab=2\nBreedte=" << 100 + i % 50 << "\n";
    }
  }
  return name;
}

void ReadSections(benchmark::State& state) {
  const TIniFile ini(MakeFile(static_cast<int>(state.range(0)), false));
  for (auto _ : state)
    benchmark::DoNotOptimize(ini.ReadSections());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadSections)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

void ReadSectionKeys(benchmark::State& state) {
  const TIniFile ini(MakeFile(static_cast<int>(state.range(0)), true));
  for (auto _ : state)
    benchmark::DoNotOptimize(ini.ReadSection("Projecten"));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadSectionKeys)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
