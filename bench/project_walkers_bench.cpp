// The management walks without a window, on the demo catalogue in fresh
// databases: the results walk over 2,000 finished projects (1,000 open in the
// session, 1,000 archived and read from the database by the walk, a tenth of
// each without stored totals so that they are computed from their
// calculation and work order and stored), and the hours walk over 500
// projects in execution. Aims: under 5 s and under 1 s.
// The walk stores what it computed; before every iteration (not timed) that
// tenth loses its totals again, so each iteration computes the same projects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/demoBank.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/prjResultatenWalkerU.h"
#include "classes/projectWalkerU.h"
#include "classes/verbruikU.h"

namespace {

constexpr int kResultaatProjecten = 2000;
constexpr int kUrenProjecten = 500;

// The bench's session with the walk's open projects.
class TWalkSessie final : public TZylSessionCatalogus, public TSessionProjects {
 public:
  std::string NewCodeFor(const TIDObject&) override { return "code"; }
  std::string GetDocumentenDir() override { return documenten; }
  int OpenProjectCount() override { return static_cast<int>(open.size()); }
  TProject* GetOpenProject(int i) override { return open[static_cast<size_t>(i)].get(); }
  std::string documenten;
  std::vector<std::unique_ptr<TProject>> open;
};

struct TWalkBank {
  benchsupport::TProjectBank bank;
  TWalkSessie sessie;
  Tpersoneel schilder{1, true};

  TWalkBank() {
    sessie.documenten = bank.folder.Dir();
    gSessionRoles = SessionRolesOf(sessie);
    sessie.SetStandaardLengteEenheidId(2);
    LoadCatalogusLijsten(*bank.data, sessie);
    benchsupport::KiesStandaardBtw(sessie);
    if (sessie.Profielen().FindById(1) == nullptr) {
      auto standaard = std::make_unique<Tprofiel>(1, true);
      standaard->SetName("Standaard");
      standaard->SetNeedsSaving(false);
      sessie.Profielen().AddProfiel(std::move(standaard));
    }
    schilder.SetName("Schilder");
    schilder.SetUurloonInkoop(Eur(30));
    schilder.SetUurloonVerkoop(Eur(45));
  }
  ~TWalkBank() { gSessionRoles = SessionRolesOf(*bank.catalogus); }

  static TMoney Eur(double v) { return static_cast<TMoney>(v * MoneyScale + 0.5); }

  // A demo project with a small calculation and a day of hours booked.
  std::unique_ptr<TProject> Project(int i, int state, bool archief, bool berekend) {
    std::unique_ptr<TProject> p = MaakDemoProject(sessie, 1, 1, 2);
    p->SetCode("W" + std::to_string(i));
    p->SetStartDatum(EncodeDate(2026, 1, 1) + i % 300);
    p->SetUitvoerDatum(EncodeDate(2026, 2, 1) + i % 200);
    p->SetProjectState(static_cast<uint8_t>(state));
    p->SetInArchief(archief);
    BoekEnSlaOp(*p, schilder, 60 * (1 + i % 8));
    if (!berekend) WisTotalen(*p);
    return p;
  }

  // Takes away the totals the walk reads, so that it computes them; the row
  // is written whole, also when this copy of the project still holds them.
  static void WisTotalen(TProject& p) {
    p.SetCalcBedrag(1, NietBerekend);
    p.SetVerbruikBedrag(0, NietBerekend);
    p.SetNeedsSaving(true);
    p.update();
  }
};

void BM_ResultatenWalk2000(benchmark::State& state) {
  TWalkBank w;
  // The projects without stored totals; the archived ones are kept here only
  // to take their totals away again.
  std::vector<TProject*> onberekend;
  std::vector<std::unique_ptr<TProject>> archiefOnberekend;
  for (int i = 0; i < kResultaatProjecten; ++i) {
    const bool archief = i % 2 == 1;
    const bool berekend = i % 20 > 1;  // one open and one archived in twenty
    std::unique_ptr<TProject> p = w.Project(i, 2, archief, berekend);
    if (!berekend) onberekend.push_back(p.get());
    if (!archief)
      w.sessie.open.push_back(std::move(p));
    else if (!berekend)
      archiefOnberekend.push_back(std::move(p));
  }
  int geteld = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (TProject* p : onberekend) TWalkBank::WisTotalen(*p);
    state.ResumeTiming();
    TPrjResultatenWalker walker;
    walker.Periode().SetRange(EncodeDate(2025, 1, 1), EncodeDate(2027, 12, 31));
    walker.OnProjectComputed = [&](TBaseProjectWalker&) { ++geteld; };
    geteld = 0;
    walker.Run();
    benchmark::DoNotOptimize(walker.Totalen().Get(1));
  }
  if (geteld != kResultaatProjecten) state.SkipWithError("niet elk project geteld");
}
BENCHMARK(BM_ResultatenWalk2000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UrenWalk500(benchmark::State& state) {
  TWalkBank w;
  for (int i = 0; i < kUrenProjecten; ++i)
    w.sessie.open.push_back(w.Project(i, 1, false, true));
  int geteld = 0;
  for (auto _ : state) {
    TUrenTeGaanWalker walker;
    geteld = 0;
    walker.OnProjectComputed = [&](TBaseProjectWalker&) { ++geteld; };
    walker.Run();
  }
  if (geteld != kUrenProjecten) state.SkipWithError("niet elk project geteld");
}
BENCHMARK(BM_UrenWalk500)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
