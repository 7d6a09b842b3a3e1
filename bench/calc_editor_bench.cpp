// The calculation editor on a generated calculation of 500 lines (five main
// parts of ten parts of ten measured lines with operations and articles):
// the first fill of the grid's texts, and one edit followed by the deferred
// refresh of every row's texts and the totals. Aims: the fill within 0.5 s,
// the refresh within 100 ms, on two cores.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/demoBank.h"
#include "classes/calcEditor/calcBoom.h"
#include "classes/calcEditor/calcCellen.h"
#include "classes/projectdeelU.h"

namespace {

using benchsupport::TProjectBank;

// Every cell text of every row, as the grid's fill and refresh ask them.
size_t AlleCelTeksten(TBaseCalc& calc, const std::vector<TCalcElt*>& rijen) {
  size_t tekens = 0;
  for (TCalcElt* element : rijen)
    for (int kolom = 0; kolom < CalcKolomCount; ++kolom)
      tekens += CalcCelTekst(element, kolom).size();
  tekens += calc.TotaalInclBtwAsString(VerkoopPrijs).size();
  return tekens;
}

void BM_CalcGridEersteVulling500Regels(benchmark::State& state) {
  TProjectBank bank;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TProject> project = MaakDemoProject(*bank.catalogus, 5, 10, 10);
    TBaseCalc& calc = *project->GetCalc();
    state.ResumeTiming();
    const std::vector<TCalcElt*> rijen = CalcRijen(calc);
    benchmark::DoNotOptimize(AlleCelTeksten(calc, rijen));
    state.PauseTiming();
    if (rijen.size() < 500) state.SkipWithError("te weinig regels");
    project.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CalcGridEersteVulling500Regels)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CalcEditEnRefresh500Regels(benchmark::State& state) {
  TProjectBank bank;
  std::unique_ptr<TProject> project = MaakDemoProject(*bank.catalogus, 5, 10, 10);
  TBaseCalc& calc = *project->GetCalc();
  const std::vector<TCalcElt*> rijen = CalcRijen(calc);
  AlleCelTeksten(calc, rijen);
  TCalcElt* regel = calc.GetHoofdProjectdeel(2)->GetProjectdeel(5)->GetRegelElt(4);
  int factor = 1;
  for (auto _ : state) {
    factor = factor % 9 + 1;
    ValideerCalcCel(regel, ckFactor, std::to_string(factor), regel->AantalAsString());
    benchmark::DoNotOptimize(AlleCelTeksten(calc, rijen));
  }
}
BENCHMARK(BM_CalcEditEnRefresh500Regels)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
