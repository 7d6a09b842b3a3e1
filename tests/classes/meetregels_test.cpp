// The measurement-lines window's rules without the window: the check before a
// row is added, the untouched last row, the length unit of the cells, and
// stepping through the calculation's lines.
#include "classes/calcEditor/meetregels.h"

#include <gtest/gtest.h>

#include "classes/meetstaatU.h"
#include "projectStore.h"

namespace {

// Tries the rules for measured rows on a calculation built in memory, with one main part holding
// two parts. A test hangs lines under those parts with Regel and measured building parts under a
// line with Gemeten, then calls the rule functions directly. Questions to the user go to the
// catalogue's ui, which records them and gives the answer the test has set. SetUp installs the
// fixture's own store in the global gDataStores before the project is made, and TearDown releases
// the project before that global is changed back.
class Meetregels : public ::testing::Test {
 protected:
  TCatalogus cat;
  TFakeProjectStore store;
  std::unique_ptr<TProject> project;
  TCalc* calc = nullptr;
  std::vector<Tprojectdeel*> delen;

  void SetUp() override {
    cat.StandaardNormen();
    // Taken after StandaardNormen, so that the store gets the norm rows as that call leaves them.
    store.normRijen = cat.data.normRijen;
    gDataStores = StoresOf(store);
    project = std::make_unique<TProject>();
    project->SetCalcSoort(0);
    // The cast is not checked at run time: it relies on calculation kind 0, set just before,
    // giving a TCalc.
    calc = static_cast<TCalc*>(project->GetCalc());
    auto* hoofd = new THoofdProjectdeel;
    calc->AddHoofdProjectdeel(hoofd, true);
    for (int i = 0; i < 2; ++i) {
      // The pointers are kept here so that Regel can pick a part by index, 0 or 1.
      delen.push_back(new Tprojectdeel);
      hoofd->AddProjectdeel(delen.back(), true);
    }
  }
  void TearDown() override {
    // The project goes while the store it was made with is still installed. After that the global
    // must not stay on a store that ends with the fixture.
    project.reset();
    gDataStores = StoresOf(cat.data);
  }
  TProjectDeelRegel* Regel(int deel) {
    auto* regel = new TProjectDeelRegel;
    // Position -1 puts the line after the existing ones; the stepping test depends on that order.
    delen[deel]->AddRegel(regel, -1, true);
    regel->SetBouwdeel(cat.kozijn);
    return regel;
  }
  TconcrBouwdeel* Gemeten(TProjectDeelRegel* regel, double hoogte, double breedte) {
    auto* deel = new TconcrBouwdeel(regel, cat.kozijn);
    regel->AddConcrBouwdeel(deel, true);
    // Sizes are given in metres and stored in ten-thousandths, so a height of 2 becomes 20000. A
    // size of 0 counts as not filled in.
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
  // The answer decides the result: mrNo stops the check, mrOk lets it pass although the height is
  // still missing.
  cat.ui.answer = mrNo;
  EXPECT_FALSE(CheckValues(*zonderHoogte, laatste));
  EXPECT_EQ(cat.ui.questions, std::vector<std::string>{
                                  "Waardes misschien nog niet goed ingevuld|De hoogte is nog niet "
                                  "ingevuld|Wilt u doorgaan J/N"});
  // The class of the missing dimension comes back through the second argument, so the caller can
  // tell which column to go to.
  EXPECT_EQ(laatste, THoogte::StaticClass());
  cat.ui.answer = mrOk;
  EXPECT_TRUE(CheckValues(*zonderHoogte, laatste));

  TClass leeg = nullptr;
  // Both sizes are 0, so two are reported. Which of the two classes comes back is left open here.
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
    // A new row for each case, since a change left over from an earlier case would make the row
    // touched.
    auto* deel = new TconcrBouwdeel(regel, cat.kozijn);
    regel->AddConcrBouwdeel(deel, true);
    g.wijzig(*deel);
    EXPECT_EQ(LastRowUntouched(*deel), g.onaangeroerd);
  }
}

TEST_F(Meetregels, LengthsAreShownAndTypedInTheUsersUnit) {
  struct Geval {
    // The length of the unit in metres. With 0.01 a stored 1.5 m is shown as 150,00, and a typed
    // 75 is stored as 0.75 m.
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
  // Text that is no number raises an exception instead of becoming 0.
  EXPECT_THROW(LengteUitTekst("twee", TUnit(99, 1.0f, "m", true)), Exception);
}

// A length is kept to a tenth of a millimetre: shown with the decimals it
// has in the unit, a longer one typed rounded once, halves away from zero
// as printed figures round, and said so.
TEST_F(Meetregels, ALengthTypedWithMoreDecimalsThanKeptIsRoundedAndSaidSo) {
  // One stored step is a tenth of a millimetre, so a metre is 10000 steps, a centimetre 100 and a
  // millimetre 10. Typing 60,345 cm gives 6034.5 steps and is kept as 6035; -12,005 cm gives
  // -1200.5 and is kept as -1201.
  const TUnit meter(98, 1.0f, "m", true), cm(99, 0.01f, "cm", true), mm(97, 0.001f, "mm", true);
  struct Geval {
    const TUnit* eenheid;
    const char* getypt;
    TMoney wordt;
    bool afgerond;
    const char* getoond;
  };
  for (const Geval& g : {Geval{&cm, "60,333", 6033, true, "60,33"},
                         Geval{&cm, "60,345", 6035, true, "60,35"},  // a tie goes up
                         Geval{&cm, "87,5", 8750, false, "87,50"},
                         Geval{&meter, "0,875", 8750, false, "0,875"},
                         Geval{&meter, "2,1125", 21125, false, "2,1125"},
                         Geval{&meter, "0,60333", 6033, true, "0,6033"},
                         Geval{&mm, "603,3", 6033, false, "603,3"},
                         Geval{&cm, "-12,005", -1201, true, "-12,01"}}) {
    SCOPED_TRACE(std::string(g.getypt) + " " + g.eenheid->GetName());
    // Starts as the opposite of what is expected, so the call has to write the flag in both cases,
    // also when nothing was rounded.
    bool afgerond = !g.afgerond;
    EXPECT_EQ(LengteUitTekst(g.getypt, *g.eenheid, &afgerond), g.wordt);
    EXPECT_EQ(afgerond, g.afgerond);
    EXPECT_EQ(LengteAlsTekst(g.wordt, *g.eenheid), g.getoond);
  }
  EXPECT_EQ(LengteAfgerondMelding("60,333", 6033, cm),
            "De maat 60,333 cm is afgerond op 60,33 cm: maten worden tot op een tiende "
            "millimeter bewaard.");
}

TEST_F(Meetregels, NextAndPreviousWrapOverAllPartsAndDropEmptyRows) {
  TProjectDeelRegel* eerste = Regel(0);
  // Collects the lines reached by stepping forward.
  TIdList bezocht;
  EXPECT_EQ(StapNaarRegel(*eerste, true, bezocht), nullptr);  // a single line
  TProjectDeelRegel* tweede = Regel(0);
  TProjectDeelRegel* derde = Regel(1);

  Gemeten(tweede, 2, 1);
  Gemeten(tweede, 0, 0);  // empty: dropped when the user steps away
  EXPECT_EQ(StapNaarRegel(*tweede, true, bezocht), derde);
  // Only the row without sizes is gone; the one of 2 by 1 stays.
  EXPECT_EQ(tweede->ConcrBouwdeelCount(), 1);
  EXPECT_EQ(StapNaarRegel(*derde, true, bezocht), eerste);  // wraps to the first
  ASSERT_EQ(bezocht.Count(), 2);
  EXPECT_EQ(bezocht.Get(1), eerste);

  EXPECT_EQ(StapNaarRegel(*eerste, false, bezocht), derde);  // and back to the last
  // Going back from the first line of the second part lands on the last line of the first part.
  EXPECT_EQ(StapNaarRegel(*derde, false, bezocht), tweede);
  EXPECT_EQ(bezocht.Count(), 2);  // going back visits nothing new
}
