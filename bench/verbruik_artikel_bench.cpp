// The article page of the consumption window with 5,000 article bookings of
// the demo catalogue: filling its grid (every row's texts with the booking as
// row object, then the sort on the article column) and sorting it again on
// the date and the quantity, with the page's own row texts and sort styles
// on the grid's rows without a window. Aim: each within 200 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/demoBank.h"
#include "classes/orders.h"
#include "classes/sortGridData.h"
#include "classes/verbruikPaginasU.h"
#include "classes/verbruikU.h"

namespace {

using benchsupport::TProjectBank;

constexpr int kBoekingen = 5000;

// A work order of 5,000 bookings spread over the visible articles and two
// years of dates, and the grid rows of the normal layout.
struct TArtikelPaginaBank {
  TProjectBank bank;
  std::unique_ptr<TProject> project = MaakDemoProject(*bank.catalogus, 1, 1, 1);
  TOrder* order = project->GetOrder();
  const TVerbruikLayout& layout = ArtikelLayout(false);
  TSortGridData grid{static_cast<int>(layout.kolommen.size()), 2};

  TArtikelPaginaBank() {
    std::vector<TArtikel*> artikelen;
    for (int i = 0; i < bank.catalogus->ArtikelCount(); ++i)
      if (bank.catalogus->GetArtikel(i)->IsVisible())
        artikelen.push_back(bank.catalogus->GetArtikel(i));
    for (int i = 0; i < kBoekingen; ++i) {
      auto* v = new TVerbruikArtikel();
      v->SetArtikel(artikelen[static_cast<size_t>(i * 7) % artikelen.size()]);
      v->SetDatum(EncodeDate(2025, 1, 1) + (i * 13) % 730);
      v->SetAantal(1 + (i * 37) % 200 / 4.0);
      v->SetKleurNr("RAL " + std::to_string(9000 + i % 17));
      order->AddVerbruik(v, false);
    }
  }
  void Vul() {
    grid.ClearDataRows();
    const int n = order->AantalVerbruikArtikel();
    grid.SetRowCount(n + 1);
    for (int i = 0; i < n; ++i) {
      TVerbruikArtikel* v = order->GetVerbruikArtikel(i);
      grid.SetObject(0, i + 1, v);
      const std::vector<std::string> cellen = ArtikelRij(*v, false);
      for (size_t k = 0; k < cellen.size(); ++k)
        grid.SetCell(static_cast<int>(k), i + 1, cellen[k]);
    }
  }
  int Sorteer(int col) {
    return grid.SortRows(
        col, 1, [this](int c, TSortStyle& style) { style = layout.kolommen[c].sortering; });
  }
};

void BM_ArtikelPaginaVullen5000(benchmark::State& state) {
  TArtikelPaginaBank bank;
  for (auto _ : state) {
    bank.Vul();
    benchmark::DoNotOptimize(bank.Sorteer(0));
  }
  if (bank.grid.RowCount() != kBoekingen + 1) state.SkipWithError("niet alle boekingen getoond");
}
BENCHMARK(BM_ArtikelPaginaVullen5000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ArtikelPaginaSorteren5000(benchmark::State& state) {
  TArtikelPaginaBank bank;
  bank.Vul();
  const int kolommen[] = {2, 4};  // date, quantity
  int n = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(bank.Sorteer(kolommen[n++ % 2]));
}
BENCHMARK(BM_ArtikelPaginaSorteren5000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
