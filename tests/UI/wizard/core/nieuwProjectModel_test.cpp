// The new-project wizard's rules on a started session: which step follows
// which for each kind of run, the project stored once with its fields, and
// what a cancel at each step leaves behind.
#include "UI/wizard/core/nieuwProjectModelU.h"

#include <gtest/gtest.h>

#include <vector>

#include "DataAccess/zylSessionU.h"
#include "wizardSessieFixture.h"

namespace {

using S = TNieuwProjectStap;

// A run's answers; the model walks from its first step to the end.
struct TModelRun {
  int state = 0;
  bool waarschuwing = true;
  int kind = 0;
  bool wil = true;
  uint8_t wat = 0x3F;
  // The run is cancelled once this many steps were answered (-1: never).
  int afbrekenNa = -1;
};

class NieuwProjectModel : public TWizardSessieTest {
 protected:
  // The steps walked; stops at the end, a cancel, or a step met twice in a
  // row (then the second "Volgende" ticks something).
  std::vector<S> Loop(TNieuwProjectModel& m, const TModelRun& run, TKlant* klant = nullptr) {
    ZylSession().SetCondWarningEnabled(NieuwProjectWaarschuwing, run.waarschuwing);
    m.Begin(run.state);
    std::vector<S> stappen;
    S stap = m.EersteStap();
    afgebrokenProject = afgebrokenKlant = -1;
    while (stap != S::Klaar) {
      const bool opnieuw = !stappen.empty() && stappen.back() == stap;
      stappen.push_back(stap);
      switch (stap) {
        case S::Klant: {
          TKlant nieuw;
          nieuw.SetName("Nieuwe klant");
          m.ZetKlant(klant != nullptr ? *klant : nieuw);
          m.SlaProjectOp();
          break;
        }
        case S::WerkAdres: {
          TWerkAdresGegevens g;
          g.adres.straat = "Dorpsstraat 1";
          g.omschrijving = "Schilderwerk";
          m.ZetWerkAdres(g);
          break;
        }
        case S::CalcSoort:
          m.ZetCalcSoort(run.kind);
          break;
        case S::WilKopieren:
          m.ZetWilKopieren(run.wil);
          break;
        case S::KiesProject:
          m.KiesBron(*m.Samenvattingen().Get(0));
          break;
        case S::WatKopieren:
          m.ZetWat(opnieuw ? 0x01 : run.wat);
          break;
        case S::PrijsItems:
          m.ZetPrijsItems(0);
          break;
        case S::ProjectInfo:
        case S::SdProjectInfo:
          m.KopieerVoorInfo();
          break;
        default:
          break;
      }
      if (static_cast<int>(stappen.size()) == run.afbrekenNa) {
        afgebrokenProject = m.GetProject() != nullptr ? m.GetProject()->GetID() : -1;
        afgebrokenKlant = m.GetKlant() != nullptr ? m.GetKlant()->GetID() : -1;
        m.Afbreken();
        break;
      }
      stap = m.Volgende(stap);
    }
    return stappen;
  }

  // The ids of the project and customer of the run when it was cancelled.
  int afgebrokenProject = -1;
  int afgebrokenKlant = -1;
};

}  // namespace

TEST_F(NieuwProjectModel, StepsForEachKindOfRun) {
  BewaardDemoProject(0, "Demo woning");
  BewaardDemoProject(1, "Uren schuur");
  BewaardStandaardProject("Standaard kantoor");
  struct Geval {
    const char* naam;
    TModelRun run;
    std::vector<S> stappen;
  } gevallen[] = {
      {"in uitvoering with warning 4: warning first, then straight to the information",
       {1, true},
       {S::Waarschuwing, S::Klant, S::WerkAdres, S::ProjectInfo}},
      {"in uitvoering, warning off", {1, false}, {S::Klant, S::WerkAdres, S::ProjectInfo}},
      {"a quotation never shows warning 4",
       {0, true, 2},
       {S::Klant, S::WerkAdres, S::CalcSoort, S::SdProjectInfo}},
      {"hours with a stored hours project, not copying",
       {0, true, 1, false},
       {S::Klant, S::WerkAdres, S::CalcSoort, S::WilKopieren, S::SdProjectInfo}},
      {"quotation, full, copying with prices to choose",
       {0, true, 0, true},
       {S::Klant, S::WerkAdres, S::CalcSoort, S::WilKopieren, S::KiesProject, S::WatKopieren,
        S::PrijsItems, S::ProjectInfo}},
      {"delivered (time and material) copies nothing: it keeps no calculation",
       {2, true, 0, true},
       {S::Klant, S::WerkAdres, S::CalcSoort, S::ProjectInfo}},
      {"nothing ticked still asks the prices when they differ",
       {0, true, 0, true, 0},
       {S::Klant, S::WerkAdres, S::CalcSoort, S::WilKopieren, S::KiesProject, S::WatKopieren,
        S::PrijsItems, S::ProjectInfo}},
      {"no kind chosen: the full information form",
       {0, true, 3},
       {S::Klant, S::WerkAdres, S::CalcSoort, S::ProjectInfo}},
  };
  for (const Geval& g : gevallen) {
    TNieuwProjectModel m(ZylSession());
    EXPECT_EQ(Loop(m, g.run), g.stappen) << g.naam;
    m.Afbreken();
  }
}

TEST_F(NieuwProjectModel, NoPriceDifferencesAndNothingTickedStaysOnWhatToCopy) {
  BewaardStandaardProject("Standaard kantoor");
  TNieuwProjectModel m(ZylSession());
  TModelRun run;
  run.wat = 0;
  EXPECT_EQ(Loop(m, run),
            (std::vector<S>{S::Klant, S::WerkAdres, S::CalcSoort, S::WilKopieren, S::KiesProject,
                            S::WatKopieren, S::WatKopieren, S::ProjectInfo}));
  EXPECT_EQ(m.GetVergelijking()->GetVerschilSoorten(), 0);
  EXPECT_EQ(m.GetInhoud(), 0x01);
  m.Afbreken();
}

TEST_F(NieuwProjectModel,
       ASourceWithoutContentSkipsWhatToCopyAndNoKindWithoutProjectsSkipsCopying) {
  TProject* leeg = new TProject();
  leeg->SetOmschrijving("Lege offerte");
  leeg->SetCalcSoort(0);
  leeg->update();
  ZylSession().AddProject(leeg);
  TNieuwProjectModel m(ZylSession());
  EXPECT_EQ(Loop(m, {}), (std::vector<S>{S::Klant, S::WerkAdres, S::CalcSoort, S::WilKopieren,
                                         S::KiesProject, S::ProjectInfo}));
  // The list of earlier projects never holds the new one.
  for (int i = 0; i < m.Samenvattingen().Count(); ++i)
    EXPECT_NE(m.Samenvattingen().Get(i)->GetID(), m.GetProject()->GetID());
  m.Afbreken();
  TNieuwProjectModel uren(ZylSession());
  EXPECT_EQ(Loop(uren, {0, true, 1}),
            (std::vector<S>{S::Klant, S::WerkAdres, S::CalcSoort, S::SdProjectInfo}));
  uren.Afbreken();
}

TEST_F(NieuwProjectModel, TheProjectIsStoredOnceWithItsFieldsAndANewCustomer) {
  TNieuwProjectModel m(ZylSession());
  m.Begin(2);
  TKlant klant;
  klant.SetName("Bakker");
  m.ZetKlant(klant);
  m.SlaProjectOp();
  TProject* p = m.GetProject();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(m.IsOpgeslagen());
  EXPECT_NE(p->GetID(), -1);
  EXPECT_EQ(Rijen("project", p->GetID()), 1);
  EXPECT_FALSE(p->GetCode().empty());
  EXPECT_EQ(p->GetProjectState(), 2);
  EXPECT_TRUE(p->IsRegiewerk());
  EXPECT_EQ(p->GetPercMatKosten(), ZylSession().GetStandaardPercMatKosten());
  EXPECT_NE(p->GetProfiel(), nullptr);
  // Time and material: no calculation part the data layer would not keep.
  EXPECT_EQ(p->GetCalcOf(), nullptr);
  const int klantId = p->GetKlant()->GetID();
  ASSERT_NE(klantId, -1);
  EXPECT_EQ(Rijen("klant", klantId), 1);
  EXPECT_NE(ZylSession().GetKlantById(klantId), nullptr);
  EXPECT_EQ(ZylSession().GetProjectById(p->GetID()), p);
  // Back to the customer step and on: the same project, no second row.
  const int aantal = ZylSession().ProjectCount();
  m.SlaProjectOp();
  EXPECT_EQ(m.GetProject(), p);
  EXPECT_EQ(ZylSession().ProjectCount(), aantal);
  m.Afbreken();
  // A quotation is stored with its full calculation.
  TNieuwProjectModel offerte(ZylSession());
  offerte.Begin(0);
  offerte.SlaProjectOp();
  ASSERT_NE(offerte.GetProject(), nullptr);
  EXPECT_FALSE(offerte.GetProject()->IsRegiewerk());
  ASSERT_NE(offerte.GetProject()->GetCalcOf(), nullptr);
  EXPECT_NE(offerte.GetProject()->GetCalcOf()->GetID(), -1);
  EXPECT_EQ(offerte.GetProject()->GetCalcSoort(), 0);
  offerte.Afbreken();
}

TEST_F(NieuwProjectModel, ACancelRemovesOnlyWhatTheRunStored) {
  BewaardDemoProject(0, "Demo woning");
  TKlant* gekozen = BewaardeKlant("Jansen");
  const int gekozenId = gekozen->GetID();
  const int projecten = ZylSession().ProjectCount();
  // Cancelled at each step of a full copying run (customer, address, kind,
  // want-copy, project, what, prices, information after the copy), with a
  // chosen and with a new customer.
  for (int na = 1; na <= 8; ++na) {
    for (bool nieuw : {false, true}) {
      TNieuwProjectModel m(ZylSession());
      TModelRun run;
      run.afbrekenNa = na;
      Loop(m, run, nieuw ? nullptr : gekozen);
      const std::string wat = "na stap " + std::to_string(na) + (nieuw ? " nieuw" : " gekozen");
      ASSERT_NE(afgebrokenProject, -1) << wat;
      EXPECT_EQ(m.GetProject(), nullptr) << wat;
      EXPECT_EQ(Rijen("project", afgebrokenProject), 0) << wat;
      EXPECT_EQ(ZylSession().ProjectCount(), projecten) << wat;
      if (nieuw) {
        EXPECT_NE(afgebrokenKlant, gekozenId) << wat;
        EXPECT_EQ(Rijen("klant", afgebrokenKlant), 0) << wat;
        EXPECT_EQ(ZylSession().GetKlantById(afgebrokenKlant), nullptr) << wat;
      }
      EXPECT_EQ(Rijen("klant", gekozenId), 1) << wat;
      EXPECT_EQ(ZylSession().GetKlantById(gekozenId), gekozen) << wat;
    }
  }
}
