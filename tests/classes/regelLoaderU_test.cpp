// The line loader, the dimension calculators, and glazing lines made from
// glass panes and priced in a full calculation.
#include "classes/regelLoaderU.h"

#include <gtest/gtest.h>

#include "classes/calcAfmetingenU.h"
#include "classes/glasCalculatorU.h"
#include "glasFixture.h"
#include "projectStore.h"

namespace {

// A project (45.00 an hour) with a full calculation and one part, over the
// catalogue with glass and a store of rows.
class Regellader : public ::testing::Test {
 protected:
  TGlasCatalogus cat;
  TFakeProjectStore store;
  std::unique_ptr<TProject> project;
  TCalc* calc = nullptr;
  Tprojectdeel* deel = nullptr;

  void SetUp() override {
    cat.StandaardNormen();
    store.normRijen = cat.data.normRijen;
    gDataStores = StoresOf(store);
    cat.session.standaardUurloon[1] = Eur(45);
    deel = NieuwVolledigProject(project, calc);
  }
  void TearDown() override {
    project.reset();
    gDataStores = StoresOf(cat.data);
  }
  // A stored line of the part whose rows the store holds.
  TProjectDeelRegel* StoredRegel(int id) {
    auto* regel = new TProjectDeelRegel(id, true);
    regel->SetBouwdeel(cat.kozijn);
    deel->AddChild(0, regel, false);
    regel->SetNeedsSaving(false);
    return regel;
  }
  TconcrRuit* Ruit(TconcrRuitListO& ruiten, TRuit* ruit, float breedte, float hoogte, int aantal) {
    auto* r = ruiten.Add(new TconcrRuit(-1, true));
    r->SetRuit(ruit);
    r->SetBreedteMM(breedte);
    r->SetHoogteMM(hoogte);
    r->SetAantal(aantal);
    return r;
  }
};

}  // namespace

TEST_F(Regellader, FillsEveryGroupOfTheLinesInOneQueryEach) {
  store.bouwdelen[501] = {900, cat.kozijn, Eur(2), Eur(1), 1};
  store.bouwdelen[502] = {901, cat.kozijn, Eur(1), Eur(1), 2};
  store.bewerkingen[601] = {
      900, 1, cat.grondverven, cat.fOmtrek, 60000, TNormboekNorm::StaticClass(), cat.nieuw};
  store.bewerkingen[602] = {900,    2, cat.schuren, cat.fEigen, 30000, TNormboekNorm::StaticClass(),
                            nullptr};
  store.bewerkingen[603] = {777,         1,     cat.aflakken,
                            cat.fOmtrek, 80000, TNormboekNorm::StaticClass(),
                            nullptr};  // another part's line
  store.artikelen[701] = {601, cat.wit, 0.1, {Eur(10), Eur(25)}};
  TProjectDeelRegel* a = StoredRegel(900);
  TProjectDeelRegel* b = StoredRegel(901);
  TPrjCompList regels;
  regels.Add(a);
  regels.Add(b);

  CreateRegelLoader(regels)->Load();
  EXPECT_EQ(store.log, (std::vector<std::string>{
                           "statement 60 prjDeelRglBouwdeel", "statement 60 prjDeelRglBewerkingen",
                           "statement 60 prjDeelRglLosseBewerkingen", "statement 61 4000"}));
  EXPECT_EQ(store.idTabellen.size(), 2u);
  EXPECT_EQ(store.idTabellenInGebruik, 0);
  for (int g = 0; g < 3; ++g)
    EXPECT_TRUE(a->IsGroepGeladen(g) && b->IsGroepGeladen(g)) << g;
  ASSERT_EQ(a->ConcrBouwdeelCount(), 1);
  EXPECT_EQ(a->GetConcrBouwdeel(0)->GetOwner(), a);
  EXPECT_FALSE(a->GetConcrBouwdeel(0)->NeedsSaving());
  EXPECT_EQ(b->ConcrBouwdeelCount(), 1);
  ASSERT_EQ(a->BewerkingCount(), 1);
  EXPECT_EQ(a->LosseBewerkingCount(), 1);
  EXPECT_EQ(b->BewerkingCount(), 0);
  TconcrBewerking* op = a->GetBewerking(0);
  EXPECT_EQ(op->GetID(), 601);
  EXPECT_TRUE(op->IsUserItem());
  // The article came with the loader and the operation is as it was.
  EXPECT_FALSE(op->NeedsSaving());
  ASSERT_NE(op->GetConcrArtikel(), nullptr);
  EXPECT_EQ(op->ChildCount(0), 1);
  EXPECT_EQ(op->GetConcrArtikel()->GetArtikel(), cat.wit);
  EXPECT_FALSE(a->NeedsSaving());
  // Nothing was read line by line.
  EXPECT_EQ(store.log.size(), 4u);
  EXPECT_FLOAT_EQ(a->GetTijd(AlleToeslagen), 6 * 6 + 3 * 0);

  // A part without lines runs the queries over an empty id table.
  store.log.clear();
  TPrjCompList geen;
  CreateRegelLoader(geen)->Load();
  EXPECT_EQ(store.log.size(), 4u);
  EXPECT_EQ(store.idTabellenInGebruik, 0);
}

TEST_F(Regellader, TheDimensionCalculatorsEvaluateTheBuildingPartsFormulas) {
  TProjectDeelRegel* regel = new TProjectDeelRegel;
  deel->AddRegel(regel, -1, true);
  auto* kozijn = new TconcrBouwdeel(regel, cat.kozijn);
  regel->AddConcrBouwdeel(kozijn, true);
  kozijn->GetMeetstaat()->SetHoogte(Eur(2));
  kozijn->GetMeetstaat()->SetBreedte(Eur(1.25));

  TCalcAfmetingen omtrek(kozijn, TLengthUnit::StaticClass());
  ASSERT_TRUE(omtrek.Bereken());
  ASSERT_NE(omtrek.GetResultaat(), nullptr);
  EXPECT_TRUE(Is<TOmtrekAfmeting>(omtrek.GetResultaat()));
  EXPECT_EQ(omtrek.GetResultaat()->GetWaarde(), Eur(6.5));

  TCalcAfmetingByFormule oppervlak(kozijn, cat.fOppervlak);
  std::string fout;
  ASSERT_TRUE(oppervlak.Bereken(fout));
  EXPECT_EQ(oppervlak.GetWaarde(), Eur(2.5));

  // An own dimension of the operation: nothing evaluated, no result.
  cat.kozijn->AddFormule(cat.fEigen);
  TCalcAfmetingByFormule eigen(kozijn, cat.fEigen);
  ASSERT_TRUE(eigen.Bereken(fout));
  EXPECT_EQ(eigen.GetWaarde(), 0);

  TFormule fout1(99, true);
  fout1.SetResultClass(TOppervlakteAfmeting::StaticClass());
  fout1.SetFormuleTekst("H * (B");
  TCalcAfmetingByFormule kapot(kozijn, &fout1);
  EXPECT_FALSE(kapot.Bereken(fout));
  EXPECT_EQ(fout, "ParseError in formule: H * (B");

  // A building part without a formula of the kind is reported, then a
  // programming error.
  TCalcAfmetingen volume(kozijn, TVolumeUnit::StaticClass());
  EXPECT_THROW(volume.Bereken(), EZylAssertion);
  ASSERT_FALSE(cat.ui.messages.empty());
  EXPECT_EQ(cat.ui.messages.back().rfind("Er is een fout opgetreden bij het laden", 0), 0u);
  EXPECT_NE(cat.ui.messages.back().find("Soort bouwdeel: Kozijn"), std::string::npos);
}

TEST_F(Regellader, AFullCalculationPricesItsPanesChosenThroughTheGlassCalculator) {
  TGlasCalculator* calculator = calc->GetGlasCalculator();
  calculator->SetWindGebied(1);
  calculator->SetHoogte(10);
  TRuitList keuze;
  calculator->CopyRuiten(keuze);
  TGlasCalculator::FilterDubbelGlas(keuze, true);
  calculator->FilterNEN(keuze, true, 1.25f);
  ASSERT_EQ(keuze.Count(), 2);
  ASSERT_EQ(keuze.Get(0), cat.hr);

  TconcrRuitListO ruiten;
  Ruit(ruiten, cat.hr, 1000, 1250, 2);    // 2.5 m²
  Ruit(ruiten, cat.float4, 600, 500, 1);  // 0.3 m²
  Ruit(ruiten, cat.hr, 800, 1000, 1);     // 0.8 m²
  TconcrBewerkingListO sjablonen, eigen;
  auto* zetten = sjablonen.Add(new TconcrBewerking(nullptr, cat.zetten));
  zetten->SetFormule(cat.fOppervlak);
  deel->MaakZetRegels(sjablonen, eigen, ruiten);

  ASSERT_EQ(deel->RegelCount(), 2);
  TProjectDeelRegel* enkel = deel->GetRegel(0);
  TProjectDeelRegel* dubbel = deel->GetRegel(1);
  EXPECT_EQ(enkel->GetName(), "Zetten met Float");
  EXPECT_EQ(dubbel->GetName(), "Zetten met HR++");
  EXPECT_EQ(dubbel->GetBouwdeel(), cat.dubbel);
  EXPECT_EQ(dubbel->ConcrBouwdeelCount(), 2);
  ASSERT_EQ(dubbel->BewerkingCount(), 1);
  TconcrBewerking* op = dubbel->GetBewerking(0);
  EXPECT_EQ(op->GetConcrArtikel()->GetArtikel(), cat.hr);
  EXPECT_EQ(op->GetNormTijd(), 450000);
  EXPECT_EQ(op->GetNormTijdBron(), 1);
  EXPECT_EQ(op->GetNormSoort(), TNormboekNorm::StaticClass());
  EXPECT_DOUBLE_EQ(op->GetConcrArtikel()->GetNormVerbruik(), 1.0);

  // 3.3 m² of HR++ at 90.00 and 0.3 m² of float at 30.00 (sales prices);
  // 148.5 minutes (whole: 149) and 9 minutes at 45.00 an hour.
  EXPECT_EQ(dubbel->GetMatKosten(1), Eur(297));
  EXPECT_EQ(enkel->GetMatKosten(1), Eur(9));
  EXPECT_EQ(calc->GetMatKosten(1), Eur(306));
  EXPECT_EQ(calc->GetMatKosten(0), Eur(204));
  EXPECT_FLOAT_EQ(calc->GetTijd(AlleToeslagen), 158);
  EXPECT_EQ(calc->GetArbeidsKosten(1, AlleToeslagen), Eur(118.50));

  // Stored and read back through the line loader, the price stays.
  store.factoren.clear();
  project->update();
  const TMoney totaal = calc->GetTotaalExclBtw(1);
  project->CloseProject(false);
  store.log.clear();
  EXPECT_EQ(calc->GetMatKosten(1), Eur(306));
  EXPECT_EQ(calc->GetTotaalExclBtw(1), totaal);
  EXPECT_EQ(std::count(store.log.begin(), store.log.end(), "statement 61 4000"), 1);
}
