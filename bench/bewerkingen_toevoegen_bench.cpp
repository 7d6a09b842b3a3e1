// The operations adder and the offer of a changed norm time on the demo
// catalogue: an eight-operation system applied to each of 100 lines
// (overwriting what the line had, one article chosen per operation that asks
// one), and a norm time changed on one operation and taken over by every like
// operation of a 500-line calculation. Aim: each user action within 100 ms on
// two cores (the first benchmark is 100 actions).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "classes/ports/baseSessionUIu.h"
#include "DataAccess/zylObserversU.h"
#include "bench/demoBank.h"
#include "classes/artikelU.h"
#include "classes/bewerkingenToevoeger.h"
#include "classes/normBoekU.h"
#include "classes/projectdeelU.h"
#include "classes/systeemU.h"

namespace {

using benchsupport::TProjectBank;

// Answers every question as a painter in a hurry: overwrite, the first
// article of the first group that has one, every like operation ticked.
class TBenchUI : public TBaseSessionUI {
 public:
  TArtikel* gekozen = nullptr;
  TBenchUI() : previous_(gSessionUI) { gSessionUI = this; }
  ~TBenchUI() override { gSessionUI = previous_; }
  void ShowMessage(const std::string&) override {}
  void ShowCondWarning(QWidget*, const std::string&, const std::vector<std::string>&,
                       int) override {}
  int VraagBewerkingenKopie(int, TObject*, int) override { return 0; }
  int KiesArtikel(const std::vector<std::string>&, TObject*, bool, TIdList& groepen,
                  TObject*) override {
    gekozen = nullptr;
    for (int i = 0; i < groepen.Count() && gekozen == nullptr; ++i)
      for (int g = 0; g < SessionCatalogue().ArtikelGroepCount() && gekozen == nullptr; ++g) {
        TArtikelGroep* groep = SessionCatalogue().GetArtikelGroep(g);
        if ((groep == groepen.Get(i) || groep->GetHoofdArtikelGroep() == groepen.Get(i)) &&
            groep->AantalArtikelen() > 0)
          gekozen = groep->GetArtikel(0);
      }
    return gekozen != nullptr ? mrOk : mrCancel;
  }
  TArtikel* GetGekozenArtikel() override { return gekozen; }
  int KiesConcrBewerkingen(TPrjCompList& kandidaten, TPrjCompList& gekozenLijst, int64_t,
                           int64_t) override {
    gekozenLijst.AddList(kandidaten);
    return mrOk;
  }

 private:
  TBaseSessionUI* previous_;
};

class TBenchObserverSessie : public TObserverSessie {
 public:
  void GetProjecten(TProjectList&) override {}
  TKlant* GetKlantById(int) override { return nullptr; }
};

std::vector<TProjectDeelRegel*> RegelsVan(TBaseCalc& calc) {
  TPrjCompList lijst;
  calc.CollectRegels(&lijst);
  std::vector<TProjectDeelRegel*> regels;
  for (int i = 0; i < lijst.Count(); ++i)
    if (auto* regel = dynamic_cast<TProjectDeelRegel*>(lijst.Get(i))) regels.push_back(regel);
  return regels;
}

void BM_SysteemVanAchtBewerkingenOp100Regels(benchmark::State& state) {
  TProjectBank bank;
  TBenchUI ui;
  std::unique_ptr<TProject> project = MaakDemoProject(*bank.catalogus, 1, 10, 10);
  project->update();
  const std::vector<TProjectDeelRegel*> regels = RegelsVan(*project->GetCalc());
  // One system of eight operations per building part, from its valid ones.
  std::map<TBouwdeel*, std::unique_ptr<TSysteem>> systemen;
  size_t minste = 8;
  for (TProjectDeelRegel* regel : regels) {
    auto& systeem = systemen[regel->GetBouwdeel()];
    if (systeem) continue;
    systeem = std::make_unique<TSysteem>();
    TBewerkingList geldig;
    NormBoek().GetBewerkingenVoorBouwdeel(regel->GetBouwdeel(), geldig);
    TBewerkingList uniek;
    for (TBewerking* b : geldig)
      if (uniek.IndexOf(b) < 0) uniek.Add(b);
    // A building part with fewer valid operations repeats them, as "add" allows.
    for (int i = 0; i < 8 && uniek.NotEmpty(); ++i) {
      auto* lid = new TSysteemBewerking();
      lid->SetBewerking(uniek.Get(i % uniek.Count()));
      systeem->AddSysteemBewerking(lid, false);
    }
    minste = std::min(minste, static_cast<size_t>(uniek.Count()));
  }
  state.counters["verschillende_bewerkingen_min"] = static_cast<double>(minste);
  TBewerkingenToevoeger toevoeger;
  for (auto _ : state)
    for (TProjectDeelRegel* regel : regels) {
      toevoeger.Init(nullptr, regel, false);
      toevoeger.PasSysteemToe(systemen[regel->GetBouwdeel()].get());
    }
  int bewerkingen = 0;
  for (TProjectDeelRegel* regel : regels)
    bewerkingen += regel->BewerkingCount() + regel->LosseBewerkingCount();
  state.counters["regels"] = static_cast<double>(regels.size());
  state.counters["bewerkingen_na_afloop"] = bewerkingen;
}
BENCHMARK(BM_SysteemVanAchtBewerkingenOp100Regels)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NormtijdAangebodenOver500Regels(benchmark::State& state) {
  TProjectBank bank;
  TBenchUI ui;
  TBenchObserverSessie sessie;
  TObserver observer(sessie, ui);
  std::unique_ptr<TProject> project = MaakDemoProject(*bank.catalogus, 5, 10, 10);
  project->update();
  const std::vector<TProjectDeelRegel*> regels = RegelsVan(*project->GetCalc());
  TconcrBewerking* bron = nullptr;
  for (TProjectDeelRegel* regel : regels)
    if (bron == nullptr && regel->BewerkingCount() > 0) bron = regel->GetBewerking(0);
  if (bron == nullptr) {
    state.SkipWithError("geen bewerking in de calculatie");
    return;
  }
  int64_t tijd = bron->GetNormTijd();
  for (auto _ : state) {
    const int64_t oud = tijd;
    tijd += 10000;
    bron->SetNormTijd(tijd);
    bool changed = false;
    observer.PropagateConcrBewerking(*bron, tijd, oud, changed);
    benchmark::DoNotOptimize(changed);
  }
  state.counters["regels"] = static_cast<double>(regels.size());
}
BENCHMARK(BM_NormtijdAangebodenOver500Regels)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
