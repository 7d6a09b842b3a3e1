// The project walkers: progress, refusals with their reasons, an abort at
// each point, a project that raises; the hours still to do with worked hours
// capped at calculated; the results per project kind on the stored and the
// computed path, the totals' warnings around both limits and the sums per
// customer.
#include "classes/projectWalkerU.h"

#include <gtest/gtest.h>

#include "classes/klantU.h"
#include "classes/prjResultatenWalkerU.h"
#include "fakes/FakeSession.h"
#include "verbruikStore.h"

namespace {

// A full calculation with fixed hours and a fixed sale total, or one that
// raises while its hours are read.
class TWalkerCalc : public TCalc {
 public:
  float minuten = 0;
  TMoney verkoop = 0;
  bool gooit = false;
  float GetTijd(TToeslagFilter) override {
    if (gooit) throw Exception("calculatie onleesbaar");
    return minuten;
  }
  TMoney GetTotaalExclBtw(int kind) override { return kind == 1 ? verkoop : 0; }
};

// The data layer of the walks: the archived projects are made anew on every
// load, as the database would, from the recipes the test gives.
class TWalkerStore : public TVerbruikStore {
 public:
  std::vector<std::function<std::unique_ptr<TProject>()>> archief;
  int geladen = 0;
  void LoadProjecten(TProjectList& list, bool archived) override {
    ASSERT_TRUE(archived);
    for (auto& maak : archief)
      list.Add(maak().release());
    ++geladen;
  }
};

// Open projects of the session with a customer each, hours booked on their
// work orders; everything the walker calls back is logged.
class WalkerFixture : public ::testing::Test {
 protected:
  TUitvoering u;
  TWalkerStore store;
  std::vector<std::unique_ptr<TProject>> open;
  std::vector<std::string> log;

  WalkerFixture() { gDataStores = StoresOf(store); }

  TProject* Open(const std::string& code, int state, float calcMinuten, double gewerkt,
                 TDateTime uitvoer = EncodeDate(2026, 5, 1), int klantId = 1, bool regie = false) {
    auto p = MaakProject(code, state, klantId, regie);
    if (!regie) {
      auto calc = std::make_unique<TWalkerCalc>();
      calc->minuten = calcMinuten;
      p->SetCalc(std::move(calc));
    }
    p->SetUitvoerDatum(uitvoer);
    if (gewerkt > 0) Boek(*p, gewerkt);
    open.push_back(std::move(p));
    u.cat.session.openProjecten.push_back(open.back().get());
    return open.back().get();
  }

  static std::unique_ptr<TProject> MaakProject(const std::string& code, int state, int klantId,
                                               bool regie) {
    static int walkerProjectId = 100;
    auto p = std::make_unique<TProject>();
    p->SetID(walkerProjectId++);
    p->SetCode(code);
    p->SetOmschrijving("Schilderwerk " + code);
    p->SetRegiewerk(regie);
    if (!regie) p->SetCalcSoort(0);
    TKlant klant(klantId, true);
    klant.SetName("Klant " + std::to_string(klantId));
    p->SetKlant(klant);
    p->SetProjectState(static_cast<uint8_t>(state));
    p->SetStartDatum(EncodeDate(2026, 3, 10));
    return p;
  }

  void Boek(TProject& p, double minuten) {
    auto* v = new TVerbruikPersoneel();
    v->SetPersoneel(&u.jan);
    v->SetTijd(minuten);
    v->SetDatum(EncodeDate(2026, 3, 2));
    p.GetOrder()->AddVerbruik(v, false);
  }

  void Volg(TBaseProjectWalker& w) {
    w.OnProgress = [this](const std::string& text, int perc) {
      log.push_back(text + " " + std::to_string(perc));
      return true;
    };
    w.OnReason = [this](TBaseProjectWalker& walker) {
      log.push_back("reden " + walker.CurrentProject()->GetCode() + walker.Reason());
    };
    w.OnProjectComputed = [this](TBaseProjectWalker& walker) {
      log.push_back("berekend " + walker.CurrentProject()->GetCode());
    };
    w.OnDone = [this](TBaseProjectWalker&) { log.push_back("klaar"); };
    w.OnAborted = [this](TBaseProjectWalker&) { log.push_back("afgebroken"); };
  }
};

using UrenWalker = WalkerFixture;

TEST_F(UrenWalker, ProgressRefusalsAndHoursCappedAtCalculated) {
  // Listed by execution day, not by the session's order.
  Open("P4", 1, 600, 750, EncodeDate(2026, 6, 1));  // 10:00 calculated, 12:30 worked
  Open("P1", 0, 60, 0, EncodeDate(2026, 1, 1));
  Open("P3", 1, 90, 30, EncodeDate(2026, 4, 1));
  Open("P2", 1, 0, 0, EncodeDate(2026, 2, 1), 2, true);
  TUrenTeGaanWalker w;
  Volg(w);
  ASSERT_TRUE(w.Run());
  const std::vector<std::string> verwacht = {
      "Schilderwerk P1 (Klant 1) 0",
      "reden P1 is nog geen order. De uren zijn dus nog onzeker.",
      "Schilderwerk P2 (Klant 2) 25",
      "reden P2 is regiewerk. De hoeveelheid uren is daarom onbekend.",
      "Schilderwerk P3 (Klant 1) 50",
      "berekend P3",
      "Schilderwerk P4 (Klant 1) 75",
      "berekend P4",
      "Schilderwerk P4 (Klant 1) 100",
      "klaar"};
  EXPECT_EQ(log, verwacht);
  EXPECT_TRUE(w.IsDone());
  EXPECT_FALSE(w.IsBusy());

  auto* p4 = static_cast<TProjectOpenStaandeUrenOverzicht*>(w.OverviewOf(open[0].get()));
  auto* p3 = static_cast<TProjectOpenStaandeUrenOverzicht*>(w.OverviewOf(open[2].get()));
  ASSERT_NE(p4, nullptr);
  ASSERT_NE(p3, nullptr);
  TUrenTeDoenTotalen tot;
  tot.TelOp(*p3);
  tot.TelOp(*p4);
  EXPECT_EQ(p4->GecalculeerdText(), "10:00");
  EXPECT_EQ(p4->GewerktText(), "12:30");
  EXPECT_EQ(p4->ResterendText(), "0:00");
  // 11:30 calculated; worked 0:30 on P3 and 10:00 (not 12:30) on P4.
  EXPECT_EQ(HoursToHMText(tot.gecalculeerd), "11:30");
  EXPECT_EQ(HoursToHMText(tot.gewerkt), "10:30");
  EXPECT_EQ(HoursToHMText(tot.Resterend()), "1:00");
}

TEST_F(UrenWalker, EveryRefusalInOrderOfItsTests) {
  struct Geval {
    int state;
    bool regie;
    int soort;
    const char* reden;  // nullptr: accepted
  };
  const Geval gevallen[] = {
      {0, true, 3, " is nog geen order. De uren zijn dus nog onzeker."},
      {2, false, 2, " is een factuur en het project is dus al helemaal klaar."},
      {1, true, 3, " is regiewerk. De hoeveelheid uren is daarom onbekend."},
      {1, false, 2, " is sigarendoosmethode projecte, met meters en prijzen zonder uren"},
      {1, false, 1, nullptr},
      {1, false, 0, nullptr},
  };
  int i = 0;
  for (const Geval& g : gevallen) {
    auto p = MaakProject("R" + std::to_string(i++), g.state, 1, g.regie);
    if (!g.regie) p->SetCalcSoort(g.soort);
    u.cat.session.openProjecten = {p.get()};
    TUrenTeGaanWalker w;
    std::string reden = "-";
    w.OnReason = [&](TBaseProjectWalker& walker) { reden = walker.Reason(); };
    bool berekend = false;
    w.OnProjectComputed = [&](TBaseProjectWalker&) { berekend = true; };
    w.Run();
    EXPECT_EQ(reden, g.reden == nullptr ? "-" : g.reden) << i;
    EXPECT_EQ(berekend, g.reden == nullptr) << i;
  }
  u.cat.session.openProjecten.clear();
}

TEST_F(UrenWalker, ARaisingProjectIsReportedAndTheWalkGoesOn) {
  TProject* kapot = Open("K1", 1, 60, 0, EncodeDate(2026, 1, 1));
  static_cast<TWalkerCalc*>(kapot->GetCalcOf())->gooit = true;
  Open("K2", 1, 120, 0, EncodeDate(2026, 2, 1));
  TUrenTeGaanWalker w;
  Volg(w);
  w.Run();
  ASSERT_EQ(u.cat.ui.messages.size(), 1u);
  EXPECT_EQ(u.cat.ui.messages[0],
            "Er is een fout opgetreden bij het lezen van project (K1): Schilderwerk K1. \r\n"
            "Foutmelding: calculatie onleesbaar");
  // No 100 step for K1 and no computed record, K2 still computed.
  EXPECT_EQ(log,
            (std::vector<std::string>{"Schilderwerk K1 (Klant 1) 0", "Schilderwerk K2 (Klant 1) 50",
                                      "berekend K2", "Schilderwerk K2 (Klant 1) 100", "klaar"}));
}

// Abort at each point: while collecting (nothing is processed, the records
// stay), at the start of a project (the records are freed and the window is
// told first), after the last project (the walk simply ends).
TEST_F(UrenWalker, AbortAtEachPoint) {
  for (int i = 0; i < 3; ++i)
    Open("A" + std::to_string(i), 1, 60, 0, EncodeDate(2026, 1, 1 + i));
  struct Geval {
    int afbrekenBijBericht;  // the n-th processing of events aborts
    int berekend;
    bool recordsBlijven;
    bool afgebroken;
  };
  // Events are processed once per collected project, then before and after
  // each walked one.
  const Geval gevallen[] = {
      {1, 0, true, false},  // while collecting
      {5, 1, true, false},  // after the first project: the loop ends the walk
      {6, 1, false, true},  // at the start of the second project
      {9, 3, true, false},  // after the last project
  };
  for (const Geval& g : gevallen) {
    TUrenTeGaanWalker w;
    int berichten = 0, berekend = 0;
    bool afgebroken = false;
    w.OnProcessMessages = [&] {
      if (++berichten == g.afbrekenBijBericht) w.Abort();
    };
    w.OnProjectComputed = [&](TBaseProjectWalker&) { ++berekend; };
    w.OnAborted = [&](TBaseProjectWalker& walker) {
      // Told while the records still exist, so the window can let go of them.
      EXPECT_EQ(walker.Overzichten().Count(), 3);
      afgebroken = true;
    };
    w.Run();
    EXPECT_EQ(berekend, g.berekend) << g.afbrekenBijBericht;
    EXPECT_EQ(afgebroken, g.afgebroken) << g.afbrekenBijBericht;
    EXPECT_EQ(w.Overzichten().Count() > 0, g.recordsBlijven) << g.afbrekenBijBericht;
    if (g.afgebroken) {
      EXPECT_EQ(w.CurrentProject(), nullptr);
    }
    EXPECT_TRUE(w.IsDone());
    EXPECT_FALSE(w.IsBusy());
  }
}

TEST_F(UrenWalker, RunIsRefusedWhileAWalkIsBusy) {
  Open("B1", 1, 60, 0);
  TUrenTeGaanWalker w;
  int runs = 0;
  w.OnProcessMessages = [&] {
    if (runs++ == 0) {
      EXPECT_TRUE(w.IsBusy());
      EXPECT_FALSE(w.Run());
    }
  };
  EXPECT_TRUE(w.Run());
  EXPECT_FALSE(w.IsBusy());
  EXPECT_TRUE(w.Run());  // and allowed again afterwards
}

using ResultatenWalker = WalkerFixture;

// A finished project with stored totals (sale calculation, extra work,
// purchase consumption); -1000.00 marks an amount not computed.
std::unique_ptr<TProject> MetBedragen(std::unique_ptr<TProject> p, TMoney calc, TMoney meerwerk,
                                      TMoney verbruikInkoop) {
  p->SetCalcBedrag(1, calc);
  p->SetMeerwerkBedrag(1, false, meerwerk);
  p->SetVerbruikBedrag(0, verbruikInkoop);
  return p;
}

TEST_F(ResultatenWalker, ProjectKindsOnTheStoredAndTheComputedPath) {
  // Stored: a delivered fixed-price project with extra work accepted for
  // 500.00 over a stored 300.00.
  TProject* vast = Open("V1", 2, 0, 0);
  vast->SetCalcBedrag(1, Eur(10000));
  vast->SetMeerwerkBedrag(1, false, Eur(300));
  vast->SetMwAangenomen(true);
  vast->SetMwAangenomenBedrag(Eur(500));
  vast->SetVerbruikBedrag(0, Eur(7000));
  // Stored, extra work not accepted: the stored extra-work amount counts;
  // the purchase consumption is not computed and comes from the work order
  // (one hour of Jan at 25.00).
  TProject* open2 = Open("V2", 2, 0, 60, EncodeDate(2026, 5, 1), 2);
  open2->SetCalcBedrag(1, Eur(2000));
  open2->SetMeerwerkBedrag(1, false, Eur(100));
  // Computed: the stored sale total lies within 0.02 of -1000.00; the income
  // comes from the calculation and the extra work, and the project is stored.
  TProject* reken = Open("V3", 2, 0, 120, EncodeDate(2026, 5, 1), 2);
  static_cast<TWalkerCalc*>(reken->GetCalcOf())->verkoop = Eur(800);
  reken->SetCalcBedrag(1, NietBerekend - 100);
  reken->SetMeerwerkBedrag(1, false, Eur(0));
  // Time and material: stored and computed.
  TProject* regie = Open("V4", 2, 0, 0, EncodeDate(2026, 5, 1), 3, true);
  regie->SetVerbruikBedrag(0, Eur(400));
  regie->SetVerbruikBedrag(1, Eur(600));
  TProject* regieReken = Open("V5", 2, 0, 60, EncodeDate(2026, 5, 1), 3, true);
  regieReken->SetVerbruikBedrag(1, NietBerekend + 150);
  // In execution, not archived: refused; archived it counts.
  Open("V6", 1, 0, 0);
  store.archief.push_back([] {
    auto p = MetBedragen(MaakProject("V7", 1, 1, false), Eur(1000), Eur(0), Eur(900));
    p->SetInArchief(true);
    return p;
  });

  TPrjResultatenWalker w;
  w.Periode().SetRange(EncodeDate(2026, 1, 1), EncodeDate(2026, 12, 31));
  Volg(w);
  store.log.clear();
  w.Run();
  struct Verwacht {
    TProject* project;
    double inkomsten, kostprijs;
    const char* perc;
  };
  const Verwacht verwacht[] = {
      {vast, 10500, 7000, "50,0%"}, {open2, 2100, 25, "8300,0%"},  {reken, 800, 50, "1500,0%"},
      {regie, 600, 400, "50,0%"},   {regieReken, 40, 25, "60,0%"},
  };
  for (const Verwacht& v : verwacht) {
    auto* r = static_cast<TPrjResultOverzicht*>(w.OverviewOf(v.project));
    ASSERT_NE(r, nullptr) << v.project->GetCode();
    EXPECT_EQ(r->Inkomsten, Eur(v.inkomsten)) << v.project->GetCode();
    EXPECT_EQ(r->Kostprijs, Eur(v.kostprijs)) << v.project->GetCode();
    EXPECT_EQ(r->WinstPercText(), v.perc) << v.project->GetCode();
  }
  // The computed paths store their projects, the stored ones do not.
  EXPECT_EQ(std::count(store.log.begin(), store.log.end(), "update project"), 2);
  EXPECT_EQ(reken->GetCalcBedragMoney(1), Eur(800));
  EXPECT_EQ(regieReken->GetVerbruikBedragMoney(1), Eur(40));
  EXPECT_TRUE(std::find(log.begin(), log.end(),
                        "reden V6U werkt misschien nog aan dit project. De resultaten zijn nog "
                        "niet bekend") != log.end());
  EXPECT_TRUE(std::find(log.begin(), log.end(), "berekend V7") != log.end());
  EXPECT_EQ(w.Totalen().Get(0), Eur(7000 + 25 + 50 + 400 + 25 + 900));
  EXPECT_EQ(w.Totalen().Get(1), Eur(10500 + 2100 + 800 + 600 + 40 + 1000));

  // Per customer, in the order the walk met them.
  ASSERT_EQ(w.PerKlant().Count(), 3);
  const TResultPerKlantOverzicht* k1 = w.PerKlant().Get(0);
  EXPECT_EQ(k1->GetKlant()->GetID(), 1);
  EXPECT_EQ(k1->ProjectCount(), 2);  // V1 and the archived V7
  EXPECT_EQ(k1->Inkomsten, Eur(11500));
  EXPECT_EQ(k1->Kostprijs, Eur(7900));
  EXPECT_EQ(w.PerKlant().Get(2)->WinstPercText(), "50,6%");  // 640 over 425
}

TEST_F(ResultatenWalker, PeriodHoldsBothOfItsDays) {
  struct Geval {
    TDateTime start;
    bool geteld;
  };
  const Geval gevallen[] = {
      {EncodeDate(2026, 2, 28) + 0.99, false},
      {EncodeDate(2026, 3, 1), true},          // the begin day itself
      {EncodeDate(2026, 3, 31) + 0.75, true},  // late on the end day
      {EncodeDate(2026, 4, 1), false},
  };
  for (const Geval& g : gevallen) {
    TProject* p = Open("D", 2, 0, 0);
    p->SetStartDatum(g.start);
    p->SetCalcBedrag(1, Eur(10));
    p->SetMeerwerkBedrag(1, false, 0);
    p->SetVerbruikBedrag(0, Eur(5));
    TPrjResultatenWalker w;
    w.Periode().SetRange(EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 31));
    w.Run();
    EXPECT_EQ(w.OverviewOf(p) != nullptr, g.geteld) << g.start;
    u.cat.session.openProjecten.clear();
  }
}

TEST_F(ResultatenWalker, TotalsWarningsAroundBothLimits) {
  struct Geval {
    double kostprijs, inkomsten;
    const char* tekst;
    const char* waarschuwing;
  };
  const Geval gevallen[] = {
      {1000, 3100, "?", "Onwaarschijnlijk hoog winstpercentage"},
      {1000, 3000, "200,00%", ""},
      {1000, 3000.01, "?", "Onwaarschijnlijk hoog winstpercentage"},
      {1000, -1000, "-200,00%", ""},
      {1000, -1000.01, "?", "Onwaarschijnlijk laag winstpercentage"},
      {1000, 1234.56, "23,46%", ""},
      {0, 500, "?", "Onberekenbaar percentage"},
      {-10, 500, "?", "Onberekenbaar percentage"},
  };
  for (const Geval& g : gevallen) {
    TTotResultaten t;
    t.Add(0, Eur(g.kostprijs));
    t.Add(1, Eur(g.inkomsten));
    TMoney perc = 0;
    std::string waarschuwing;
    t.ProfitPercentText(perc, waarschuwing);
    EXPECT_EQ(t.PercentText(), g.tekst) << g.inkomsten;
    EXPECT_EQ(waarschuwing, g.waarschuwing) << g.inkomsten;
  }
  TPrjResultOverzicht zonderKosten;
  zonderKosten.Inkomsten = Eur(100);
  EXPECT_EQ(zonderKosten.WinstPercText(), "?");
}

// An abort frees the records, the per-customer sums and the totals at once;
// the window hears of it first, while it can still let go of its rows.
TEST_F(ResultatenWalker, AbortForgetsRecordsCustomersAndTotals) {
  for (int i = 0; i < 3; ++i) {
    TProject* p = Open("X" + std::to_string(i), 2, 0, 0, EncodeDate(2026, 5, 1), i + 1);
    p->SetCalcBedrag(1, Eur(10));
    p->SetMeerwerkBedrag(1, false, 0);
    p->SetVerbruikBedrag(0, Eur(5));
  }
  TPrjResultatenWalker w;
  w.Periode().SetRange(EncodeDate(2026, 1, 1), EncodeDate(2026, 12, 31));
  // Events: one per collected project, then before and after each walked
  // one; the eighth comes at the start of the third project.
  int berichten = 0;
  w.OnProcessMessages = [&] {
    if (++berichten == 8) w.Abort();
  };
  bool gehoord = false;
  w.OnAborted = [&](TBaseProjectWalker& walker) {
    gehoord = true;
    EXPECT_EQ(static_cast<TPrjResultatenWalker&>(walker).PerKlant().Count(), 2);
  };
  w.Run();
  EXPECT_TRUE(gehoord);
  EXPECT_EQ(w.Overzichten().Count(), 0);
  EXPECT_EQ(w.PerKlant().Count(), 0);
  EXPECT_EQ(w.Totalen().Get(0), 0);
  EXPECT_EQ(w.Totalen().PercentText(), "?");
}

}  // namespace
