// The measurement-lines window's rules without the window: the check before a
// row is added, the untouched last row, the length unit of the cells, and
// stepping through the calculation's lines.
#include "classes/calcEditor/meetregels.h"

#include <gtest/gtest.h>

#include "classes/meetstaatU.h"
#include "projectStore.h"

namespace {

class Meetregels : public ::testing::Test {
 protected:
  TCatalogus cat;
  TFakeProjectStore store;
  std::unique_ptr<TProject> project;
  TCalc* calc = nullptr;
  std::vector<Tprojectdeel*> delen;

  void SetUp() override {
    cat.StandaardNormen();
    store.normRijen = cat.data.normRijen;
    gDataStores = StoresOf(store);
    project = std::make_unique<TProject>();
    project->SetCalcSoort(0);
    calc = static_cast<TCalc*>(project->GetCalc());
    auto* hoofd = new THoofdProjectdeel;
    calc->AddHoofdProjectdeel(hoofd, true);
    for (int i = 0; i < 2; ++i) {
      delen.push_back(new Tprojectdeel);
      hoofd->AddProjectdeel(delen.back(), true);
    }
  }
  void TearDown() override {
    project.reset();
    gDataStores = StoresOf(cat.data);
  }
  TProjectDeelRegel* Regel(int deel) {
    auto* regel = new TProjectDeelRegel;
    delen[deel]->AddRegel(regel, -1, true);
    regel->SetBouwdeel(cat.kozijn);
    return regel;
  }
  TconcrBouwdeel* Gemeten(TProjectDeelRegel* regel, double hoogte, double breedte) {
    auto* deel = new TconcrBouwdeel(regel, cat.kozijn);
    regel->AddConcrBouwdeel(deel, true);
    deel->GetMeetstaat()->SetHoogte(Eur(hoogte));
    deel->GetMeetstaat()->SetBreedte(Eur(breedte));
    return deel;
  }
};

}  // namespace

TEST_F(Meetregels, AMissingSizeIsAskedAboutAndNamesItsColumn) {
  TProjectDeelRegel* regel = Regel(0);
  TClass laatste = nullptr;
  EXPECT_TRUE(CheckValues(*Gemeten(regel, 2, 1), laatste));
  EXPECT_TRUE(cat.ui.questions.empty());
  EXPECT_EQ(laatste, nullptr);

  TconcrBouwdeel* zonderHoogte = Gemeten(regel, 0, 1);
  cat.ui.answer = mrNo;
  EXPECT_FALSE(CheckValues(*zonderHoogte, laatste));
  EXPECT_EQ(cat.ui.questions, std::vector<std::string>{
                                  "Waardes misschien nog niet goed ingevuld|De hoogte is nog niet "
                                  "ingevuld|Wilt u doorgaan J/N"});
  EXPECT_EQ(laatste, THoogte::StaticClass());
  cat.ui.answer = mrOk;
  EXPECT_TRUE(CheckValues(*zonderHoogte, laatste));

  TClass leeg = nullptr;
  EXPECT_EQ(NietIngevuldeMaten(*Gemeten(regel, 0, 0), leeg).size(), 2U);
  EXPECT_NE(leeg, nullptr);
}

TEST_F(Meetregels, OnlyARowAsItWasMadeIsUntouched) {
  TProjectDeelRegel* regel = Regel(0);
  struct Geval {
    const char* wat;
    std::function<void(TconcrBouwdeel&)> wijzig;
    bool onaangeroerd;
  };
  const std::vector<Geval> gevallen = {
      {"nieuw", [](TconcrBouwdeel&) {}, true},
      {"naam", [](TconcrBouwdeel& d) { d.SetName("raam"); }, false},
      {"blanco naam", [](TconcrBouwdeel& d) { d.SetName("  "); }, true},
      {"breedte", [](TconcrBouwdeel& d) { d.GetMeetstaat()->SetBreedte(Eur(1)); }, false},
      {"hoogte", [](TconcrBouwdeel& d) { d.GetMeetstaat()->SetHoogte(Eur(1)); }, false},
      {"aantal", [](TconcrBouwdeel& d) { d.GetMeetstaat()->SetAantal(2); }, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    auto* deel = new TconcrBouwdeel(regel, cat.kozijn);
    regel->AddConcrBouwdeel(deel, true);
    g.wijzig(*deel);
    EXPECT_EQ(LastRowUntouched(*deel), g.onaangeroerd);
  }
}

TEST_F(Meetregels, LengthsAreShownAndTypedInTheUsersUnit) {
  struct Geval {
    float factor;
    TMoney opgeslagen;
    const char* getoond;
    const char* getypt;
    TMoney wordt;
  };
  for (const Geval& g : {Geval{1.0f, Eur(2.5), "2,50", "1,25", Eur(1.25)},
                         Geval{0.01f, Eur(1.5), "150,00", "75", Eur(0.75)},
                         Geval{0.01f, Eur(0.123), "12,30", "0,5", Eur(0.005)}}) {
    SCOPED_TRACE(g.getoond);
    TUnit eenheid(99, g.factor, "x", true);
    EXPECT_EQ(LengteAlsTekst(g.opgeslagen, eenheid), g.getoond);
    EXPECT_EQ(LengteUitTekst(g.getypt, eenheid), g.wordt);
  }
  EXPECT_THROW(LengteUitTekst("twee", TUnit(99, 1.0f, "m", true)), Exception);
}

TEST_F(Meetregels, NextAndPreviousWrapOverAllPartsAndDropEmptyRows) {
  TProjectDeelRegel* eerste = Regel(0);
  TIdList bezocht;
  EXPECT_EQ(StapNaarRegel(*eerste, true, bezocht), nullptr);  // a single line
  TProjectDeelRegel* tweede = Regel(0);
  TProjectDeelRegel* derde = Regel(1);

  Gemeten(tweede, 2, 1);
  Gemeten(tweede, 0, 0);  // empty: dropped when the user steps away
  EXPECT_EQ(StapNaarRegel(*tweede, true, bezocht), derde);
  EXPECT_EQ(tweede->ConcrBouwdeelCount(), 1);
  EXPECT_EQ(StapNaarRegel(*derde, true, bezocht), eerste);  // wraps to the first
  ASSERT_EQ(bezocht.Count(), 2);
  EXPECT_EQ(bezocht.Get(1), eerste);

  EXPECT_EQ(StapNaarRegel(*eerste, false, bezocht), derde);  // and back to the last
  EXPECT_EQ(StapNaarRegel(*derde, false, bezocht), tweede);
  EXPECT_EQ(bezocht.Count(), 2);  // going back visits nothing new
}
