// The norm calculator: which norm applies to an operation on a building part,
// by the work profile's article or the article the user chooses, and what the
// operation's norm then holds.
#include "classes/calcBewOpBouwdeel.h"

#include <gtest/gtest.h>

#include "catalogusFixture.h"
#include "classes/projectU.h"

namespace {

// Each test adds an operation to one of two lines, kozijn or deur, both under a calculation owned
// by the project. The calculator fetched from the operation does the work, and the outcome is read
// back through the operation's own getters.
class Calculator : public ::testing::Test {
 protected:
  TCatalogus cat;
  TProject project;
  // Declared after the project and the catalogue, so it is destroyed before both of them.
  TTestMargeCalc calc;
  TTestRegel* kozijn = nullptr;
  TTestRegel* deur = nullptr;

  void SetUp() override {
    cat.StandaardNormen();
    calc.SetOwner(&project);
    kozijn = new TTestRegel(cat.kozijn);
    deur = new TTestRegel(cat.deur);
    calc.AddChild(0, kozijn, false);
    calc.AddChild(0, deur, false);
  }
  // Each call adds a new operation, so two calls on the same line give operations that choose
  // their articles separately.
  TconcrBewerking* Bereken(TTestRegel* regel, TBewerking* bewerking) {
    TconcrBewerking* op = regel->AddBewerking(bewerking);
    op->GetCalculator()->Bereken();
    return op;
  }
};

}  // namespace

TEST_F(Calculator, OneNormGivesTimeAndFormulaButNoConsumptionYet) {
  TconcrBewerking* op = Bereken(kozijn, cat.aflakken);
  TNormCalculator* calculator = op->GetCalculator();
  EXPECT_EQ(op->GetNormTijd(), 80000);
  EXPECT_EQ(op->GetFormule(), cat.fOmtrek);
  EXPECT_EQ(op->GetNorm()->GetVerbruik(), NormNietGezet);
  EXPECT_EQ(op->GetNormSoort(), TNormboekNorm::StaticClass());
  EXPECT_TRUE(calculator->NeedsArtikel());
  TNamedIDlist groepen;
  calculator->GetArtikelGroepen(groepen);
  ASSERT_EQ(groepen.Count(), 1);
  EXPECT_EQ(groepen.Get(0), cat.lak);

  // Choosing the article completes the norm in place, without another call to Bereken: the
  // consumption goes from NormNietGezet to 800.
  calculator->SetArtikel(cat.hoogglans);
  EXPECT_TRUE(calculator->IsArtikelGekozen());
  EXPECT_EQ(op->GetNorm()->GetVerbruik(), 800);
  EXPECT_EQ(op->GetNorm()->GetArtikel(), cat.hoogglans);
  EXPECT_EQ(op->GetVerbruikEenheid(), cat.liter);
  EXPECT_FALSE(calculator->NeedsArtikel());
}

TEST_F(Calculator, TwoNormsShareOnlyTheirFormulaUntilAnArticleIsChosen) {
  TconcrBewerking* op = Bereken(kozijn, cat.grondverven);
  EXPECT_EQ(op->GetFormule(), cat.fOmtrek);
  // The two candidate norms disagree on time, 60000 against 70000, so it stays unset, while the
  // formula they share can already be filled in.
  EXPECT_EQ(op->GetNorm()->GetTijd(), NormNietGezet);
  EXPECT_EQ(op->GetNorm()->GetVerbruik(), NormNietGezet);

  // The group's own norm wins over its main group's.
  op->GetCalculator()->SetArtikel(cat.wit);
  EXPECT_EQ(op->GetCalculator()->GetGekozenNorm()->GetArtikelSoort(), cat.grondverf);
  EXPECT_EQ(op->GetNormTijd(), 60000);
  EXPECT_EQ(op->GetNorm()->GetVerbruikEenheid(), cat.ml);

  // Lacquer has only its main group's grounding norm.
  TconcrBewerking* ander = Bereken(kozijn, cat.grondverven);
  // A second operation is used here because the first already has its article chosen.
  ander->GetCalculator()->SetArtikel(cat.hoogglans);
  EXPECT_EQ(ander->GetCalculator()->GetGekozenNorm()->GetArtikelSoort(), cat.verf);
  EXPECT_EQ(ander->GetNormTijd(), 70000);
}

TEST_F(Calculator, AnArticleNeverChoosesANormWithoutArticleKind) {
  TconcrBewerking* op = Bereken(kozijn, cat.schuren);
  EXPECT_EQ(op->GetNormTijd(), 30000);
  EXPECT_FALSE(op->GetCalculator()->NeedsArtikel());
  // Not an error but without effect: the one norm that applies has no article kind, so nothing
  // counts as chosen.
  op->GetCalculator()->SetArtikel(cat.wit);
  EXPECT_FALSE(op->GetCalculator()->IsArtikelGekozen());
  EXPECT_EQ(op->GetCalculator()->GetGekozenNorm(), nullptr);
}

TEST_F(Calculator, TheProfileLineChoosesTheArticle) {
  Tprofiel profiel;
  profiel.AddProfielRegel(-1, cat.grondverven, true, true, cat.hoogglans, cat.kozijn);
  // The profile has to be in place before Bereken runs, since the article is chosen during that
  // calculation and no SetArtikel follows.
  project.SetProfiel(&profiel);
  TconcrBewerking* op = Bereken(kozijn, cat.grondverven);
  EXPECT_TRUE(op->GetCalculator()->IsArtikelGekozen());
  EXPECT_EQ(op->GetNorm()->GetArtikel(), cat.hoogglans);
  EXPECT_EQ(op->GetNormTijd(), 70000);
  EXPECT_EQ(op->GetNorm()->GetVerbruik(), 1200);
  EXPECT_TRUE(op->GetCalculator()->IsVerbruikBekend());

  // A profile line of another building part is not used.
  TconcrBewerking* opDeur = Bereken(deur, cat.grondverven);
  EXPECT_FALSE(opDeur->GetCalculator()->IsArtikelGekozen());
  // A known time does not imply a chosen article: the door gets 120000 without one.
  EXPECT_EQ(opDeur->GetNormTijd(), 120000);
}

TEST_F(Calculator, OnlyForbiddenNormsLeaveTheOperationAsItWas) {
  // The helper is bypassed because the time must be set before the calculation, to show that it
  // survives.
  TconcrBewerking* op = deur->AddBewerking(cat.aflakken);
  op->SetNormTijd(50000);
  EXPECT_NO_THROW(op->GetCalculator()->Bereken());
  // The problem is reported through the user interface and not thrown, unlike the case below where
  // no norm exists at all.
  EXPECT_EQ(cat.ui.messages, std::vector<std::string>{
                                 "Interne fout in calcBeforeUI met bewerking: -1 en bouwdeel 302"});
  EXPECT_EQ(op->GetNormTijd(), 50000);
}

TEST_F(Calculator, NoNormAtAllIsAnError) {
  TconcrBewerking* op = deur->AddBewerking(cat.schuren);
  try {
    op->GetCalculator()->Bereken();
    FAIL();
  } catch (const EZylException& e) {
    EXPECT_EQ(e.Message(),
              "Kan in normenboek geen norm vinden voor de bewerking Schuren (103) op bouwdeel "
              "Deur binnen (302)");
  }
}

TEST_F(Calculator, RecreatingStartsAgain) {
  TconcrBewerking* op = Bereken(kozijn, cat.grondverven);
  op->GetCalculator()->SetArtikel(cat.wit);
  op->RecreateCalculator();
  EXPECT_FALSE(op->GetCalculator()->IsArtikelGekozen());
  EXPECT_EQ(op->GetNormTijd(), 60000);  // the operation keeps its norm meanwhile
  // With the article gone both grounding norms are candidates again, so the time falls from 60000
  // back to unset.
  op->Bereken();
  EXPECT_EQ(op->GetNorm()->GetTijd(), NormNietGezet);
}
