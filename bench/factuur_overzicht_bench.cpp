// The year overview of the invoices: 1,000 stored projects with 5,000
// invoices of the year (and one each of the year before, which the overview
// leaves out), the open project's own invoices from its handler. Timed: the
// load through the data layer, the filter, and the order by code, both as
// the model orders its list and as the grid orders its rows by the code
// cells. Aim: the three together well under 2 s.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "DataAccess/kluisData.h"
#include "bench/demoBank.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurOverzichtU.h"
#include "classes/sortGridData.h"

namespace {

constexpr int kProjecten = 1000;
constexpr int kPerProject = 5;
constexpr int kJaar = 2024;

struct TOverzichtBank {
  benchsupport::TProjectBank bank;
  std::unique_ptr<TProject> open = std::make_unique<TEmptyProject>();

  TOverzichtBank() {
    int nummer = 0;
    for (int p = 0; p < kProjecten; ++p) {
      const std::string code = "P" + std::to_string(p);
      int id = -1;
      bank.data->InsertRecord(kZyl2, "project", {"code", "omschrijving", "klNaam", "archief"},
                              {code, "Werk " + code, "Klant " + code, false}, id);
      TEmptyProject project;
      project.SetID(id);
      project.SetCode(code);
      for (int jaar : {kJaar, kJaar - 1})
        for (int i = 0; i < (jaar == kJaar ? kPerProject : 1); ++i) {
          auto* f = new TFactuur();
          // Numbers in scrambled order, a second prefix now and then.
          f->SetPrefix(p % 7 == 0 ? "G" : "F");
          f->SetJaar(jaar);
          f->SetCodeInt((++nummer * 7919) % 20011);
          f->SetName("factuur " + std::to_string(nummer));
          f->SetVerstuurd(nummer % 3 == 0);
          project.GetFactuurHandler()->AddFactuur(f, false);
          bank.data->SaveNewFactuur(*f);
        }
    }
    open->SetCode("OPEN");
    open->GetFactuurHandler()->SetGeladen();
    for (int i = 0; i < kPerProject; ++i) {
      auto* f = new TFactuur();
      f->SetPrefix("F");
      f->SetJaar(kJaar);
      f->SetCodeInt(30000 + i);
      open->GetFactuurHandler()->AddFactuur(f, true);
    }
  }
};

TOverzichtBank& Bank() {
  static TOverzichtBank bank;
  return bank;
}

TFactuurJaarOverzicht::TLader Lader(TKluisData& data) {
  return [&data](int jaar, TProjectList& projecten) { data.LoadFactuurOverzicht(jaar, projecten); };
}

void BM_JaarOverzichtLaden(benchmark::State& state) {
  TOverzichtBank& b = Bank();
  TFactuurJaarOverzicht overzicht(Lader(*b.bank.data));
  for (auto _ : state) {
    overzicht.Laad(kJaar, b.open->GetFactuurHandler());
    if (overzicht.Alle().Count() != kProjecten * kPerProject + kPerProject)
      state.SkipWithError("niet alle facturen van het jaar geladen");
  }
}
BENCHMARK(BM_JaarOverzichtLaden)->Unit(benchmark::kMillisecond);

void BM_JaarOverzichtFilterEnSorteer(benchmark::State& state) {
  TOverzichtBank& b = Bank();
  TFactuurJaarOverzicht overzicht(Lader(*b.bank.data));
  overzicht.Laad(kJaar, b.open->GetFactuurHandler());
  for (auto _ : state) {
    overzicht.Filter(3);
    overzicht.SorteerOpCode();
    benchmark::DoNotOptimize(overzicht.Gefilterd().Count());
  }
}
BENCHMARK(BM_JaarOverzichtFilterEnSorteer)->Unit(benchmark::kMillisecond);

// The grid's rows ordered by the code column with the overview's comparison.
void BM_JaarOverzichtGridSorteerOpCode(benchmark::State& state) {
  TOverzichtBank& b = Bank();
  TFactuurJaarOverzicht overzicht(Lader(*b.bank.data));
  overzicht.Laad(kJaar, b.open->GetFactuurHandler());
  overzicht.Filter(3);
  TSortGridData data(8, 2);
  data.Options().SetCompareMethod(
      [](const std::string& a, const std::string& x) { return VergelijkFactuurCodes(a, x); });
  for (auto _ : state) {
    state.PauseTiming();
    data.SetRowCount(overzicht.Gefilterd().Count() + 1);
    for (int r = 0; r < overzicht.Gefilterd().Count(); ++r)
      data.SetCell(0, r + 1, overzicht.Gefilterd().Get(r)->GetCode());
    state.ResumeTiming();
    benchmark::DoNotOptimize(data.SortRows(0, 1, [](int, TSortStyle& style) { style = ssCustom; }));
  }
}
BENCHMARK(BM_JaarOverzichtGridSorteerOpCode)->Unit(benchmark::kMillisecond);

// Load, filter and order as the window does on opening.
void BM_JaarOverzichtGeheel(benchmark::State& state) {
  TOverzichtBank& b = Bank();
  TFactuurJaarOverzicht overzicht(Lader(*b.bank.data));
  for (auto _ : state) {
    overzicht.Laad(kJaar, b.open->GetFactuurHandler());
    overzicht.Filter(1);
    overzicht.SorteerOpCode();
    benchmark::DoNotOptimize(overzicht.Gefilterd().Count());
  }
}
BENCHMARK(BM_JaarOverzichtGeheel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
