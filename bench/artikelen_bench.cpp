// The article window's data work and the price raise with 10,000 articles
// added to the demo catalogue (spread over its groups, each with a price,
// stored). The window: every main group's groups listed with the first
// group's articles and their texts and row colours, then a search that
// matches every article walked through all its hits, each hit refilling
// its group's list when the group changes and giving the editor's texts;
// aim under 1 s (the widgets themselves stay out: bench/ stands below the
// forms). The raise: every price raised in one undo group of the session's
// undo factory, then every article stored in one update batch; aim under
// 3 s.
#include <benchmark/benchmark.h>

#include <memory>

#include "DataAccess/zylUndoU.h"
#include "bench/demoBank.h"
#include "classes/artikelPrijsRegelsU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/namedLiSearcher.h"
#include "classes/producentU.h"

namespace {

using benchsupport::TProjectBank;

constexpr int kArtikelen = 10000;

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
      artikel->SetOmschrijving("Dekkende verf nummer " + std::to_string(i));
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

// The texts the window shows for a group's list.
size_t LijstTeksten(const TArtikelGroep& groep) {
  TArtikelList lijst;
  GroepArtikelen(groep, false, lijst);
  size_t n = 0;
  for (TArtikel* artikel : lijst)
    n += ArtikelLijstTekst(*artikel).size() + (artikel->GetRowColour() & 1);
  return n;
}

// The editor's texts of an article.
size_t EditorTeksten(TArtikel& artikel) {
  const TArtikelPrijs* prijs = artikel.GetPrijs();
  return MoneyToStr2(prijs->GetVerpakkingPrijs(PrijsInkoop)).size() +
         NumberText(prijs->GetPercVerkoop(), 0, 2).size() +
         MoneyToStr2(prijs->GetVerpakkingPrijs(PrijsVerkoop)).size() +
         ArtikelHistorieTekst(ArtikelHistorie(artikel)).size() + artikel.GetOmschrijving().size();
}

void BM_ArtikelenVensterZoekAlleTreffers(benchmark::State& state) {
  TArtikelenBank& bank = Bank();
  TZylSessionCatalogus& s = *bank.bank.catalogus;
  int treffers = 0;
  for (auto _ : state) {
    size_t n = 0;
    for (THoofdArtikelGroep* hoofd : s.HoofdArtikelGroepen()) {
      TArtikelGroepList groepen;
      GesorteerdeGroepen(hoofd, groepen);
      if (groepen.Count() > 0) n += LijstTeksten(*groepen.Get(0));
    }
    TartikelSearcher zoeker;
    zoeker.Setup(
        [&](TNamedIDlist& lijst) { ArtikelZoekLijst(s.HoofdArtikelGroepen(), false, lijst); }, {});
    zoeker.SetSearchText("Bankverf");
    treffers = zoeker.HitCount();
    const TArtikelGroep* getoond = nullptr;
    for (int i = 0; i < treffers; ++i) {
      auto* artikel = static_cast<TArtikel*>(i == 0 ? zoeker.CurrentItem() : zoeker.NextItem());
      if (artikel->GetArtikelGroep() != getoond) {
        getoond = artikel->GetArtikelGroep();
        n += LijstTeksten(*getoond);
      }
      n += EditorTeksten(*artikel);
    }
    benchmark::DoNotOptimize(n);
  }
  if (treffers != bank.artikelen.Count()) state.SkipWithError("niet elk artikel gevonden");
}
BENCHMARK(BM_ArtikelenVensterZoekAlleTreffers)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrijsverhogingMetUndoEnOpslaan(benchmark::State& state) {
  TArtikelenBank& bank = Bank();
  TSessionUndoFactory undo;
  for (auto _ : state) {
    VerhoogInkoopprijzen(bank.artikelen, 50000, undo, Now());
    // As the price grid stores its articles when it closes.
    TUpdateBatch batch(ObjectStore());
    for (TArtikel* artikel : bank.artikelen)
      artikel->update();
    batch.Schrijf();
    undo.Clear();
  }
}
BENCHMARK(BM_PrijsverhogingMetUndoEnOpslaan)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
