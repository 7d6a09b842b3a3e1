// Storing a generated project of 2,000 lines (four main parts of ten parts of
// fifty lines, each line with a measured building part, three operations,
// two loose operations and their articles) on the demo catalogue, and reading
// it back to its totals in a new data layer and session, as a restart would.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "DataAccess/catalogusLoaderU.h"
#include "DataAccess/zylDatabaseMaker.h"
#include "DataAccess/zylSessionCatalogusU.h"
#include "bench/benchSupport.h"
#include "classes/calcU.h"
#include "classes/profielU.h"
#include "dbengine/dataset/sessions.h"

// The demo project builder of the data-layer tests (compiled in from
// tests/DataAccess/demoProject.cpp, declared there the same way).
std::unique_ptr<TProject> MaakDemoProject(TZylSessionCatalogus& session, int hoofddelen,
                                          int delenPerHoofddeel, int regelsPerDeel);

namespace {

class TBenchSessie final : public TZylSessionCatalogus {
 public:
  std::string NewCodeFor(const TIDObject&) override { return "code"; }
  std::string GetDocumentenDir() override { return documenten; }
  std::string documenten;
};

// Fresh databases, an opened data layer and a loaded session.
struct TProjectBank {
  benchsupport::TFolder folder;
  std::string zyl1 = folder.Dir() + "zyl1";
  std::string zyl2 = folder.Dir() + "zyl2";
  TKluisSession session;
  std::unique_ptr<TKluisData> data;
  std::unique_ptr<TBenchSessie> catalogus;

  TProjectBank() {
    static int n = 0;
    session.SetSessionName("ProjectBench" + std::to_string(++n));
    MakeDatabases(zyl1, zyl2);
    LoadDemoCatalogue(zyl1, zyl2,
                      (std::filesystem::path(ZYL_SOURCE_DIR) / "resources" / "demo").string());
    Open();
  }
  ~TProjectBank() { Close(); }
  void Open() {
    TKluisDataOptions options;
    options.sessionName = session.SessionName();
    std::string error;
    data = OpenDatabase(zyl1, zyl2, error, options);
    if (!error.empty()) std::abort();
    catalogus = std::make_unique<TBenchSessie>();
    catalogus->documenten = folder.Dir();
    gSessionData = catalogus.get();
    catalogus->SetStandaardLengteEenheidId(2);
    LoadCatalogusLijsten(*data, *catalogus);
    if (catalogus->Profielen().FindById(1) == nullptr) {
      auto standaard = std::make_unique<Tprofiel>(1, true);
      standaard->SetName("Standaard");
      standaard->SetNeedsSaving(false);
      catalogus->Profielen().AddProfiel(std::move(standaard));
    }
  }
  void Close() {
    gSessionData = nullptr;
    catalogus.reset();
    gZylData = nullptr;
    data.reset();
  }
};

void BM_ProjectOpslaan2000Regels(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TProjectBank bank;
    std::unique_ptr<TProject> project = MaakDemoProject(*bank.catalogus, 4, 10, 50);
    state.ResumeTiming();
    project->update();
    state.PauseTiming();
    if (project->GetID() == -1) state.SkipWithError("niet opgeslagen");
    project.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ProjectOpslaan2000Regels)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ProjectLaden2000Regels(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TProjectBank bank;
    std::unique_ptr<TProject> project = MaakDemoProject(*bank.catalogus, 4, 10, 50);
    project->update();
    const int id = project->GetID();
    const TMoney totaal = project->GetCalc()->GetTotaalExclBtw(1);
    project.reset();
    bank.Close();
    bank.Open();
    state.ResumeTiming();
    auto terug = std::make_unique<TEmptyProject>();
    terug->SetID(id);
    terug->load();
    const TMoney gelezen = terug->GetCalc()->GetTotaalExclBtw(1);
    state.PauseTiming();
    if (gelezen != totaal) state.SkipWithError("andere totalen na het laden");
    terug.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ProjectLaden2000Regels)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
