// The article page of the consumption window with 5,000 article bookings of
// the demo catalogue: filling the grid (every row's texts, then the sort on
// the article column) and sorting it again on the date and the quantity, in
// the real page on Qt's offscreen platform. Aim: each within 200 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "UI/verbruik/verbruikArtikelFormU.h"
#include "bench/demoBank.h"
#include "classes/orders.h"
#include "classes/verbruikU.h"
#include "compon/SortGrid.h"

namespace {

using benchsupport::TProjectBank;

QApplication& VerbruikBenchApp() {
  static int argc = 1;
  static char naam[] = "verbruik_artikel_bench";
  static char* argv[] = {naam, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

// A page on a work order of 5,000 bookings spread over the visible articles
// and two years of dates.
struct TArtikelPaginaBank {
  TProjectBank bank;
  std::unique_ptr<TProject> project = MaakDemoProject(*bank.catalogus, 1, 1, 1);
  TVerbruikArtikelForm page;

  TArtikelPaginaBank() {
    std::vector<TArtikel*> artikelen;
    for (int i = 0; i < bank.catalogus->ArtikelCount(); ++i)
      if (bank.catalogus->GetArtikel(i)->IsVisible())
        artikelen.push_back(bank.catalogus->GetArtikel(i));
    TOrder* order = project->GetOrder();
    for (int i = 0; i < 5000; ++i) {
      auto* v = new TVerbruikArtikel();
      v->SetArtikel(artikelen[static_cast<size_t>(i * 7) % artikelen.size()]);
      v->SetDatum(EncodeDate(2025, 1, 1) + (i * 13) % 730);
      v->SetAantal(1 + (i * 37) % 200 / 4.0);
      v->SetKleurNr("RAL " + std::to_string(9000 + i % 17));
      order->AddVerbruik(v, false);
    }
    page.resize(1000, 600);
    page.SetHandler(order);
  }
};

void BM_ArtikelPaginaVullen5000(benchmark::State& state) {
  VerbruikBenchApp();
  TArtikelPaginaBank bank;
  if (bank.page.Grid()->RowCount() != 5001) state.SkipWithError("niet alle boekingen getoond");
  for (auto _ : state)
    bank.page.Fill();
}
BENCHMARK(BM_ArtikelPaginaVullen5000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ArtikelPaginaSorteren5000(benchmark::State& state) {
  VerbruikBenchApp();
  TArtikelPaginaBank bank;
  const int kolommen[] = {2, 4};  // date, quantity
  int n = 0;
  for (auto _ : state)
    bank.page.Grid()->SortByColumn(kolommen[n++ % 2]);
}
BENCHMARK(BM_ArtikelPaginaSorteren5000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
