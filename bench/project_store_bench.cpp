// Storing a generated project of 2,000 lines (four main parts of ten parts of
// fifty lines, each line with a measured building part, three operations,
// two loose operations and their articles) on the demo catalogue, and reading
// it back to its totals in a new data layer and session, as a restart would;
// and saving it again after one line changed. Aim, on two cores: the save
// within 0.5 s, the reload within 0.3 s.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/demoBank.h"
#include "classes/projectdeelU.h"

namespace {

using benchsupport::TProjectBank;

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

void BM_ProjectEenRegelOpslaan2000Regels(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TProjectBank bank;
    std::unique_ptr<TProject> project = MaakDemoProject(*bank.catalogus, 4, 10, 50);
    project->update();
    auto* deel =
        static_cast<Tprojectdeel*>(project->GetCalc()->GetHoofdProjectdeel(2)->GetProjectdeel(5));
    deel->GetRegel(25)->SetBeschrijving("gewijzigd");
    state.ResumeTiming();
    project->update();
    state.PauseTiming();
    project.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ProjectEenRegelOpslaan2000Regels)->Unit(benchmark::kMillisecond)->Iterations(3);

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
