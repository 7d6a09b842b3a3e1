// The article window and the price raise with 10,000 articles added to the
// demo catalogue (spread over its groups, each with a price, stored): the
// window's lists filled and a search walked through every hit (each hit
// selects its groups and shows the article in the editor), aim under 1 s;
// and a raise of every price in one undo group followed by storing every
// article, aim under 3 s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "DataAccess/zylUndoU.h"
#include "UI/master/artikelenFormU.h"
#include "UI/master/core/artikelPrijsRegelsU.h"
#include "UI/master/zoekNamedObjectFormU.h"
#include "bench/demoBank.h"
#include "classes/catalogusSoortenU.h"
#include "classes/prijsU.h"
#include "classes/producentU.h"

namespace {

using benchsupport::TProjectBank;

constexpr int kArtikelen = 10000;

QApplication& BenchApp() {
  static int argc = 1;
  static char naam[] = "artikelen_bench";
  static char* argv[] = {naam, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

struct TArtikelenBank {
  TProjectBank bank;
  TArtikelList artikelen;

  TArtikelenBank() {
    TZylSessionCatalogus& s = *bank.catalogus;
    std::vector<TArtikelGroep*> groepen;
    for (TArtikelGroep* g : s.ArtikelGroepen())
      if (!g->IsEnkelGlasGroep() && !g->IsDubbelGlasGroep()) groepen.push_back(g);
    Tproducent* producent = nullptr;
    for (Tproducent* p : s.Producenten())
      if (p->IsVisible()) producent = p;
    for (int i = 0; i < kArtikelen; ++i) {
      auto* artikel = new TArtikel();
      TArtikelGroep* groep = groepen[static_cast<size_t>(i) % groepen.size()];
      artikel->SetArtikelGroep(groep);
      artikel->SetName("Bankverf " + std::to_string(100000 + i));
      artikel->SetOrigin(OriginGebruiker);
      artikel->SetProducent(producent);
      if (artikel->HeeftKenmerk(kmGlans) && s.GlansCount() > 0) artikel->SetGlans(s.GetGlans(0));
      if (artikel->HeeftKenmerk(kmHoutzwaarte) && s.HoutzwaarteCount() > 0)
        artikel->SetHoutzwaarte(s.GetHoutzwaarte(0));
      std::unique_ptr<TArtikelPrijs> prijs = artikel->NieuwePrijs();
      prijs->SetPrijs(PrijsInkoop, 10000 + i);
      prijs->SetPercVerkoop(250000);
      artikel->savenew();
      s.AddArtikelPrijs(prijs.release());
      s.AddArtikel(artikel, groep, false);
      artikelen.Add(artikel);
    }
    s.RebuildArtikelIndex();
  }
};

TArtikelenBank& Bank() {
  static TArtikelenBank bank;
  return bank;
}

void BM_ArtikelenVensterZoekAlleTreffers(benchmark::State& state) {
  BenchApp();
  TArtikelenBank& bank = Bank();
  int treffers = 0;
  for (auto _ : state) {
    TArtikelenForm form;
    form.Prepare();
    form.zoek->edSearch->setText(QStringLiteral("Bankverf"));
    form.zoek->ZoekExecute();
    treffers = form.zoek->NamedSearcher()->HitCount();
    for (int i = 1; i < treffers; ++i)
      form.zoek->ZoekExecute();
    benchmark::DoNotOptimize(form.SelectedArtikel());
  }
  if (treffers != bank.artikelen.Count()) state.SkipWithError("niet elk artikel gevonden");
}
BENCHMARK(BM_ArtikelenVensterZoekAlleTreffers)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrijsverhogingMetUndoEnOpslaan(benchmark::State& state) {
  TArtikelenBank& bank = Bank();
  TSessionUndoFactory undo;
  for (auto _ : state) {
    VerhoogInkoopprijzen(bank.artikelen, 50000, undo, Now());
    for (TArtikel* artikel : bank.artikelen)
      artikel->update();
    undo.Clear();
  }
}
BENCHMARK(BM_PrijsverhogingMetUndoEnOpslaan)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
