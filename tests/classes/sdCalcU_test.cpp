// Quick calculations: lines by minutes and by price per unit, the totals of
// both calculations with material, surcharges, site factors, discount and VAT,
// lookups by id, storage and reading back.
#include "classes/sdCalcU.h"

#include <gtest/gtest.h>

#include "classes/visitorU.h"
#include "projectStore.h"

namespace {

// Gives each test an empty project over the catalogue and a fake store, with helpers that build up
// a quick calculation. The helpers return plain pointers into the project's tree, so they are of
// use only while the project keeps those objects.
class QuickCalc : public ::testing::Test {
 protected:
  TCatalogus cat;
  TFakeProjectStore store;
  std::unique_ptr<TProject> project;

  // Stores and session defaults are set before the project is created, so that it starts out with
  // them: a sale rate of 40.00 an hour and material at 15 percent of labour.
  void SetUp() override {
    gDataStores = StoresOf(store);
    cat.session.standaardUurloon[1] = Eur(40);
    cat.session.standaardPercMatKosten = Eur(15);
    project = std::make_unique<TProject>();
  }
  // The project is destroyed first, while gDataStores is still set to the store it worked with.
  // Then the global is switched back, so that it isn't left on a store that ends with this
  // fixture.
  void TearDown() override {
    project.reset();
    gDataStores = StoresOf(cat.data);
  }
  // Kind 1 gives the calculation by hours, 2 the one by price per unit. The cast is unchecked, so
  // pass only a kind whose calculation derives from TSdBaseCalc.
  TSdBaseCalc* Calc(int kind) {
    project->SetCalcSoort(kind);
    return static_cast<TSdBaseCalc*>(project->GetCalc());
  }
  // Each call adds a new main part with one part in it, so two calls make two branches, not two
  // parts under one main part.
  TSdProjectDeel* Deel(TSdBaseCalc* calc, int aantal) {
    auto* hoofd = new THoofdProjectdeel;
    calc->AddHoofdProjectdeel(hoofd, true);
    auto* deel = new TSdProjectDeel;
    deel->SetName("Gevel");
    deel->SetAantal(aantal);
    hoofd->AddProjectdeel(deel, true);
    return deel;
  }
  TsdUrenRegel* Uren(TSdProjectDeel* deel, int aantal, int minuten) {
    auto* regel = new TsdUrenRegel;
    regel->SetName("Schilderen");
    regel->SetAantal(aantal);
    regel->SetMinuten(minuten);
    deel->InsertRegel(regel, -1, true);
    return regel;
  }
  // The price goes in at index 1, the sale side. A unit is filled in because CheckRegel rejects a
  // line without one.
  TsdPrijsPerEenhRegel* Prijs(TSdProjectDeel* deel, int aantal, float afmeting, TMoney prijs) {
    auto* regel = new TsdPrijsPerEenhRegel;
    regel->SetAantal(aantal);
    regel->SetAfmeting(afmeting);
    regel->SetPrijsPerEenheid(1, prijs);
    regel->SetAfmetingEenheid(cat.m2);
    deel->InsertRegel(regel, -1, true);
    return regel;
  }
};

// Quantity times minutes is 2 x 90 = 180, or three hours at 40.00. The line reports no material;
// the 15 percent is added by the calculation.
TEST_F(QuickCalc, AnHoursLine) {
  project->SetUurloon(1, Eur(40));
  TsdUrenRegel* regel = Uren(Deel(Calc(1), 1), 2, 90);
  EXPECT_FLOAT_EQ(regel->GetTijd(GeenToeslagen), 180);
  EXPECT_EQ(regel->GetArbeidsKosten(1, GeenToeslagen), Eur(120));
  EXPECT_EQ(regel->GetTotaalKosten(1, AlleToeslagen), Eur(120));
  EXPECT_EQ(regel->GetMatKosten(1), 0);
  EXPECT_EQ(regel->GetUrenDeel(), 1);
  EXPECT_EQ(regel->GetMinutenDeel(), 30);
  EXPECT_EQ(regel->MinutenAsString(), "1:30");
  // Setting one part of the time keeps the other: 1:30 becomes 1:15, 75 minutes, and the two hours
  // set next make it 2:15, 135 minutes.
  regel->SetMinutenDeel(15);
  EXPECT_EQ(regel->GetMinuten(), 75);
  regel->SetUrenDeelAsString("2");
  EXPECT_EQ(regel->GetMinuten(), 135);
  EXPECT_THROW(regel->SetMinutenDeelAsString("kwart"), EConvertError);
  EXPECT_FALSE(regel->IsLeeg());
  // Zero minutes make a line empty even though its name and quantity are still filled in.
  regel->SetMinuten(0);
  EXPECT_TRUE(regel->IsLeeg());
  // A line that belongs to no project has no hourly rate to work with, so asking for its labour
  // costs is a programming error.
  TsdUrenRegel los;
  los.SetMinuten(10);
  EXPECT_THROW(los.GetArbeidsKosten(1, GeenToeslagen), EZylAssertion);
}

// 3 x 2.5 x 4.00 = 30.00. The price stands for the line as a whole, and none of it is reported as
// labour.
TEST_F(QuickCalc, APriceLine) {
  TsdPrijsPerEenhRegel* regel = Prijs(Deel(Calc(2), 1), 3, 2.5f, Eur(4));
  EXPECT_EQ(regel->GetTotaalKosten(1, GeenToeslagen), Eur(30));
  EXPECT_EQ(regel->GetArbeidsKosten(1, AlleToeslagen), 0);
  EXPECT_EQ(regel->AfmetingAsString(), "2,50");
  EXPECT_EQ(regel->PrijsPerEenheidAsString(1), "4,00");
  std::string message;
  EXPECT_TRUE(regel->CheckRegel(message));
  regel->SetAfmetingEenheid(nullptr);
  EXPECT_FALSE(regel->CheckRegel(message));
  EXPECT_EQ(message, "Geen eenheid (m/m2/stuks) ingevuld");
  EXPECT_EQ(regel->EenheidAsString(), "");
  regel->SetAfmetingAsString("1,25");
  EXPECT_FLOAT_EQ(regel->GetAfmeting(), 1.25f);
  EXPECT_THROW(regel->SetPrijsPerEenheidAsString(1, "-3"), EZylException);
  // The mark is cleared first, so only the price change that follows can set it again.
  regel->SetNeedsSaving(false);
  regel->SetPrijsPerEenheid(1, Eur(5));
  EXPECT_TRUE(regel->NeedsSaving());  // through its price

  std::unique_ptr<TIDObject> clone = regel->Clone();
  auto* kopie = static_cast<TsdPrijsPerEenhRegel*>(clone.get());
  EXPECT_EQ(kopie->GetPrijsPerEenheid(1), Eur(5));
  EXPECT_FLOAT_EQ(kopie->GetAfmeting(), 1.25f);
  // Cloning also records which copy belongs to which original, so the copy can be looked up from
  // the line it was made from.
  EXPECT_EQ(cat.copyData.GetKopie(regel), kopie);
}

TEST_F(QuickCalc, ByHoursTotalsAQuotation) {
  TSdBaseCalc* calc = Calc(1);
  Uren(Deel(calc, 1), 1, 1500);  // 25 hours: 1000.00
  EXPECT_EQ(calc->GetArbeidsKosten(1, AlleToeslagen), Eur(1000));
  EXPECT_EQ(calc->GetMatKosten(1), Eur(150));
  project->SetKorting(Eur(50));
  // 1000 labour + 150 material - 50 discount = 1100, and 19 percent VAT on that is 209. The extra
  // amount is what the total holds above the labour: 150 - 50 = 100.
  EXPECT_EQ(calc->GetTotaalExclBtw(1), Eur(1100));
  EXPECT_EQ(calc->GetBtwBedrag(1), Eur(209));
  EXPECT_EQ(calc->GetTotaalInclBtw(1), Eur(1309));
  EXPECT_EQ(calc->GetExtraBedrag(1), Eur(100));
  // The site surcharge is taken over the amount before the discount, so 115 is added to 1100, not
  // 110.
  calc->SetBouwplaatsFactor(0, 25);  // 110 %: 10 % of 1150.00
  EXPECT_EQ(calc->GetTotaalExclBtw(1), Eur(1215));
  EXPECT_EQ(calc->GetVoortgang(), 39);

  // Once saved and closed, the calculation holds no children, yet it must still give the same
  // total, and the project must know its sale amount.
  project->update();
  project->CloseProject(false);
  EXPECT_EQ(calc->ChildCount(0), 0);
  EXPECT_EQ(calc->GetTotaalExclBtw(1), Eur(1215));
  EXPECT_EQ(project->GetCalcBedragVerkoop(), Eur(1215));
}

TEST_F(QuickCalc, ByPricePerUnitTotalsTheLinesAndItsSurcharges) {
  TSdBaseCalc* calc = Calc(2);
  TSdProjectDeel* deel = Deel(calc, 2);
  Prijs(deel, 3, 2.5f, Eur(4));  // 30.00
  EXPECT_EQ(deel->GetTotaalKosten(1, AlleToeslagen), Eur(60));
  // A fixed amount counts per piece of its target: (30 + 10) x 2 = 80. GeenToeslagen leaves it out
  // again.
  auto* vast = new TToeslagVastBedrag;
  vast->SetDoel(deel);
  vast->SetWaarde(Eur(10));
  calc->AddToeslag(vast, true);
  EXPECT_EQ(deel->GetTotaalKosten(1, AlleToeslagen), Eur(80));
  EXPECT_EQ(deel->GetTotaalKosten(1, GeenToeslagen), Eur(60));
  // For this type the value 10 is a percentage. Its basis already includes the part's fixed
  // surcharge, so 80 becomes 88.
  auto* beide = new TToeslagArbMatkosten;
  beide->SetDoel(calc);
  beide->SetWaarde(Eur(10));
  calc->AddToeslag(beide, true);
  EXPECT_EQ(beide->GetBasisPerStuk(1), Eur(80));
  EXPECT_EQ(calc->GetTotaalKosten(1, BedragToeslagen), Eur(88));
  EXPECT_EQ(calc->GetArbeidsKosten(1, AlleToeslagen), 0);
  project->SetKorting(Eur(8));
  calc->SetBouwplaatsFactor(0, 35);  // 120 %: never added by price per unit
  // 88 less the discount of 8. The site surcharge, 20 percent of 88, is reported separately below.
  EXPECT_EQ(calc->GetTotaalExclBtw(1), Eur(80));
  EXPECT_EQ(calc->BouwplaatsToeslag(1), Eur(17.60));  // the extras beside the total only
  EXPECT_EQ(calc->GetTotaalExclBtw(0), Eur(80));      // priced at the sale price per unit

  // A main part (quantity 2): its own surcharges and its parts' totals with
  // every surcharge, times its quantity.
  THoofdProjectdeel* hoofd = deel->GetHoofdProjectdeel();
  hoofd->SetAantal(2);
  // (80 + 5) x 2 = 170. GeenToeslagen drops only the main part's own 5.00 and keeps the surcharge
  // inside its part, hence 80 x 2 = 160 and not 60 x 2 = 120.
  auto* opHoofd = new TToeslagVastBedrag;
  opHoofd->SetDoel(hoofd);
  opHoofd->SetWaarde(Eur(5));
  calc->AddToeslag(opHoofd, true);
  EXPECT_EQ(hoofd->GetTotaalKosten(1, AlleToeslagen), Eur(170));
  EXPECT_EQ(hoofd->GetTotaalKosten(1, GeenToeslagen), Eur(160));
}

// FindDoel goes by class first and then by id. When it finds nothing it returns null and fills the
// message, whose wording depends on the class asked for.
TEST_F(QuickCalc, LinesAreFoundByIdAcrossParts) {
  TSdBaseCalc* calc = Calc(1);
  Uren(Deel(calc, 1), 1, 10);
  TSdProjectDeel* tweede = Deel(calc, 1);
  Uren(tweede, 1, 20);
  TsdUrenRegel* gezocht = Uren(tweede, 1, 30);
  gezocht->SetID(77);
  tweede->SetID(70);
  EXPECT_EQ(calc->FindRegelByID(77), gezocht);
  std::string message;
  EXPECT_EQ(calc->FindDoel(TsdUrenRegel::StaticClass(), 77, message), gezocht);
  EXPECT_EQ(calc->FindDoel(TSdProjectDeel::StaticClass(), 70, message), tweede);
  EXPECT_EQ(calc->FindDoel(TSdProjectDeel::StaticClass(), 5, message), nullptr);
  EXPECT_EQ(message, "Kan projectdeel met id 5 niet vinden");
  EXPECT_EQ(calc->FindDoel(TsdUrenRegel::StaticClass(), 5, message), nullptr);
  EXPECT_EQ(message, "Kan projectdeelregel met id 5 niet vinden");
  EXPECT_EQ(calc->FindDoel(TProject::StaticClass(), 5, message), nullptr);
  EXPECT_EQ(message, "Het type projectdeel waarnaar de foto verwijst is niet correct");
  // The calculation itself can be a target too; here it is found with id 0.
  EXPECT_EQ(calc->FindDoel(TSdUrenCalc::StaticClass(), 0, message), calc);

  TsdPrijsPerEenhCalc prijs;
  EXPECT_EQ(prijs.FindDoel(TSdProjectDeel::StaticClass(), 5, message), nullptr);
  EXPECT_EQ(message, "Kan projectdeel met id 5 niet vinden in sigarendooscalculatie");

  TPrjCompVisitor visitor;
  calc->Accept(visitor);
  // One calculation, two main parts, two parts and three lines. The walk ends at the last line of
  // the second branch, so the order of the list is checked as well.
  EXPECT_EQ(visitor.GetList().Count(), 1 + 2 + 2 + 3);
  EXPECT_EQ(visitor.GetList().Last(), gezocht);
  EXPECT_EQ(tweede->GetVoortgang(), 4);
  // Lines of a quick part can't go to a part of a full calculation; trying it is a programming
  // error.
  Tprojectdeel volledig;
  EXPECT_THROW(tweede->CopyRegelsNaar(&volledig), EZylAssertion);
}

}  // namespace
