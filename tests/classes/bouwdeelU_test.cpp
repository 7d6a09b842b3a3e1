// Building parts and measurement statements: the formulas and dimensions a
// building part gets from its norms, the statement's setters and messages, the
// variables of formula evaluation and the formula values of a building part.
#include "classes/bouwdeelU.h"

#include <gtest/gtest.h>

#include "catalogusFixture.h"

namespace {

class BuildingParts : public ::testing::Test {
 protected:
  TCatalogus cat;

  void SetUp() override {
    cat.StandaardNormen();
    // A sill measured by height and number of heights.
    cat.Norm(1, cat.schuren, cat.deur, cat.fHoogte, nullptr, 2, -1, nullptr);
  }
};

}  // namespace

TEST_F(BuildingParts, NamesAndFormulasFromTheNorms) {
  EXPECT_EQ(cat.deur->GetName(), "Deur binnen");
  EXPECT_EQ(cat.kozijn->GetName(), "Kozijn");
  // The door's norms use H * B * A and H * HA (the forbidden norm has none).
  ASSERT_EQ(cat.deur->FormuleCount(), 2);
  EXPECT_EQ(cat.deur->GetFormule(0), cat.fOppervlak);
  EXPECT_EQ(cat.deur->GetFormule(1), cat.fHoogte);
  // Their variables give height, width, count and height count, once each.
  ASSERT_EQ(cat.deur->AfmetingCount(), 4);
  EXPECT_TRUE(Is<THoogte>(cat.deur->GetAfmeting(0)));
  EXPECT_TRUE(Is<TBreedte>(cat.deur->GetAfmeting(1)));
  EXPECT_TRUE(Is<TAantalAfmeting>(cat.deur->GetAfmeting(2)));
  EXPECT_TRUE(Is<THoogteAantal>(cat.deur->GetAfmeting(3)));

  EXPECT_EQ(cat.deur->FindFormule(TAreaUnit::StaticClass(), false), cat.fOppervlak);
  EXPECT_EQ(cat.deur->FindFormule(TLengthUnit::StaticClass(), false), cat.fHoogte);
  EXPECT_EQ(cat.deur->FindFormule(TPieceUnit::StaticClass(), false), nullptr);
  EXPECT_EQ(cat.deur->FindFormule(TAreaUnit::StaticClass(), true), nullptr);
  EXPECT_EQ(cat.deur->EersteGewoneFormule(), cat.fOppervlak);
  EXPECT_EQ(cat.deur->FindFormuleById(22), cat.fHoogte);
}

TEST_F(BuildingParts, StatementOfAConcreteBuildingPart) {
  TTestRegel lijn(cat.deur);
  TconcrBouwdeel* deel = lijn.AddConcrBouwdeel();
  TMeetstaat* staat = deel->GetMeetstaat();
  ASSERT_EQ(deel->AfmetingCount(), 4);
  EXPECT_FALSE(staat->NeedsSaving());
  EXPECT_TRUE(deel->IsLeeg());
  EXPECT_EQ(deel->GetAantal(), 1);

  staat->SetHoogte(21000);
  staat->SetBreedte(8500);
  staat->SetHoogteAantal(3);
  deel->SetAantal(2);
  EXPECT_EQ(staat->GetHoogte(), 21000);
  EXPECT_EQ(staat->GetBreedte(), 8500);
  EXPECT_EQ(deel->GetAantal(), 2);
  EXPECT_EQ(HoogteAantalAsString(*staat), "3");
  EXPECT_EQ(BreedteAantalAsString(*staat), "");
  EXPECT_TRUE(staat->NeedsSaving());
  EXPECT_TRUE(deel->NeedsSaving());
  EXPECT_FALSE(deel->IsLeeg());
  EXPECT_EQ(staat->GetExtraLengteAantal(), 1);
  staat->SetExtraLengteAantal(4);  // none there: nothing

  struct Case {
    std::function<void()> set;
    const char* msg;
  };
  for (const Case& c :
       std::vector<Case>{{[&] { staat->SetExtraLengte(10000); },
                          "Er is zijn geen extra meters in deze meetstaat"},
                         {[&] { staat->SetBreedteAantal(2); },
                          "Er is geen extrabreedteAantal bekend bij deze meetstaat"},
                         {[&] { staat->SetOntwikkeldeMaat(5000); },
                          "Er is geen ontwikkelde maat bekend bij deze meetstaat"}}) {
    try {
      c.set();
      ADD_FAILURE() << c.msg;
    } catch (const EZylException& e) {
      EXPECT_EQ(e.Message(), c.msg);
    }
  }

  // The variables of a formula, whatever their case.
  int64_t waarde = 0;
  bool gevonden = false;
  deel->GetVariabeleWaarde("h", waarde, gevonden);
  EXPECT_TRUE(gevonden);
  EXPECT_EQ(waarde, 21000);
  deel->GetVariabeleWaarde("OM", waarde, gevonden);
  EXPECT_FALSE(gevonden);
  EXPECT_EQ(waarde, -10000);

  // Another building part drops the measured values.
  deel->SetBouwdeel(cat.kozijn);
  EXPECT_EQ(deel->AfmetingCount(), 3);
  EXPECT_EQ(deel->GetMeetstaat()->GetHoogte(), 0);
  EXPECT_TRUE(deel->IsLeeg());
}

TEST_F(BuildingParts, AStatementWithoutCount) {
  // A building part whose only formula is H * HA has no count.
  TBouwdeel trap(500, true);
  TBouwDeelSoort soort(500, true);
  soort.SetName("Trap");
  trap.Init(&soort, nullptr, false, cat.hout);
  cat.Norm(1, cat.schuren, &trap, cat.fHoogte, nullptr, 1, -1, nullptr);
  TTestRegel lijn(&trap);
  TconcrBouwdeel* deel = lijn.AddConcrBouwdeel();
  EXPECT_EQ(deel->GetAantal(), 1);
  EXPECT_EQ(AantalAsString(*deel->GetMeetstaat()), "");
  try {
    deel->SetAantal(2);
    FAIL();
  } catch (const EZylException& e) {
    EXPECT_EQ(e.Message(), "Geen aantal gevonden in meetstaat");
  }
  EXPECT_THROW(deel->GetMeetstaat()->SetBreedte(1), EZylException);
  EXPECT_THROW(deel->GetMatKosten(0), EZylAssertion);
}

TEST_F(BuildingParts, FormulaValuesOfABuildingPart) {
  TTestRegel lijn(cat.deur);
  lijn.SetAantal(3);
  TconcrBouwdeel* deel = lijn.AddConcrBouwdeel();
  deel->GetMeetstaat()->SetHoogte(20000);
  deel->GetMeetstaat()->SetBreedte(8000);
  deel->GetMeetstaat()->SetHoogteAantal(2);

  std::unique_ptr<TFormuleAfmetingListO> waarden = BerekenFormuleAfmetingen(*deel);
  ASSERT_EQ(waarden->Count(), 3);
  EXPECT_EQ(waarden->Get(0)->GetWaarde(), 16000);  // 2 × 0.8 × 1
  EXPECT_EQ(waarden->Get(1)->GetWaarde(), 40000);  // 2 × 2
  // The door has no formula 11: its value comes last.
  EXPECT_EQ(waarden->Get(2)->GetFormule(), cat.fAantal);
  EXPECT_EQ(waarden->Get(2)->GetWaarde(), 10000);

  bool heeftOmtrek = false, heeftOppervlakte = false;
  TMoney oppervlakte = 0, omtrek = 0;
  OmtrekEnOppervlakte(*deel, false, heeftOmtrek, oppervlakte, omtrek, heeftOppervlakte);
  EXPECT_TRUE(heeftOmtrek && heeftOppervlakte);
  EXPECT_EQ(omtrek, 40000);
  EXPECT_EQ(oppervlakte, 16000);
  OmtrekEnOppervlakte(*deel, true, heeftOmtrek, oppervlakte, omtrek, heeftOppervlakte);
  EXPECT_EQ(omtrek, 120000);
  EXPECT_EQ(oppervlakte, 48000);

  // Two building parts of the line, the second counted twice.
  TconcrBouwdeel* tweede = lijn.AddConcrBouwdeel();
  tweede->GetMeetstaat()->SetHoogte(10000);
  tweede->GetMeetstaat()->SetBreedte(10000);
  tweede->SetAantal(2);
  TConcrBouwdeelList beide;
  beide.Add(deel);
  beide.Add(tweede);
  std::unique_ptr<TFormuleAfmetingListO> som = beide.SomFormuleAfmetingen();
  // Per line unit × the line's quantity: (1.6 + 2) × 3.
  EXPECT_EQ(som->FindByFormule(cat.fOppervlak)->GetWaarde(), 108000);
  TConcrBouwdeelList leeg;
  EXPECT_EQ(leeg.SomFormuleAfmetingen(), nullptr);
}

TEST_F(BuildingParts, CopiesAndSaving) {
  TTestRegel lijn(cat.deur);
  TconcrBouwdeel* deel = lijn.AddConcrBouwdeel();
  deel->SetName("deur 1");
  deel->GetMeetstaat()->SetHoogte(20000);
  std::unique_ptr<TIDObject> clone = deel->Clone();
  auto* kopie = static_cast<TconcrBouwdeel*>(clone.get());
  EXPECT_EQ(kopie->GetBouwdeel(), cat.deur);
  EXPECT_EQ(kopie->GetMeetstaat()->GetHoogte(), 20000);
  EXPECT_TRUE(kopie->GetMeetstaat()->GetAfmeting(0)->NeedsSaving());
  EXPECT_NE(kopie->GetMeetstaat()->GetAfmeting(0), deel->GetMeetstaat()->GetAfmeting(0));

  cat.data.calls.clear();
  deel->update();
  deel->update();  // unchanged now: nothing
  deel->GetMeetstaat()->SetBreedte(5000);
  deel->update();
  EXPECT_EQ(cat.data.calls, (std::vector<std::string>{"SaveNewConcrBouwdeel deur 1",
                                                      "UpdateConcrBouwdeel deur 1"}));
  EXPECT_FALSE(deel->NeedsSaving());
}
