// The calculation: site factors and their surcharge, VAT, walking the lines,
// lookups by class and id, progress bits, closing, the calculation kinds.
#include "classes/calcU.h"

#include <gtest/gtest.h>

#include "All/stackU.h"
#include "All/xmlCharConverterU.h"
#include "All/xmlU.h"
#include "classes/classIdU.h"
#include "classes/sdCalcU.h"
#include "fakes/FakeSession.h"
#include "fakes/TestNodes.h"

namespace {

// A full calculation in a project: main parts with parts and lines without
// building parts.
struct Calculatie : ::testing::Test {
  FakeSession fake;
  std::unique_ptr<TProject> project = std::make_unique<TProject>();
  TCalc* calc = nullptr;

  // The kind must be set before the calculation is fetched: the static_cast is valid only because
  // kind 0 gives a TCalc. The pointer is borrowed, and the fixture does not delete it.
  Calculatie() {
    project->SetCalcSoort(0);
    calc = static_cast<TCalc*>(project->GetCalc());
  }
  THoofdProjectdeel* Hoofd() {
    auto* hoofd = new THoofdProjectdeel;
    calc->AddHoofdProjectdeel(hoofd, true);
    return hoofd;
  }
  Tprojectdeel* Deel(THoofdProjectdeel* hoofd) {
    auto* deel = new Tprojectdeel;
    hoofd->AddProjectdeel(deel, true);
    return deel;
  }
  // Position -1 appends, which the test on walking the lines relies on for its order.
  TProjectDeelRegel* Regel(Tprojectdeel* deel) {
    auto* regel = new TProjectDeelRegel;
    deel->AddRegel(regel, -1, true);
    return regel;
  }
};

TEST_F(Calculatie, SiteFactorsActOnTheirSumAbove100) {
  // The default factors add up to exactly 100, so an untouched calculation has no site surcharge.
  EXPECT_EQ(calc->BouwplaatsFactorTotaal(), 100 * MoneyScale);
  EXPECT_FLOAT_EQ(calc->SomBouwplaatsFactoren(), 1.0f);
  EXPECT_EQ(calc->BouwplaatsToeslag(1), 0);
  struct Case {
    int eerste;  // the first factor; the others keep their defaults
    TMoney basis, toeslag;
  } cases[] = {
      {25, Eur(2000), Eur(200)},    // 110 %
      {10, Eur(2000), Eur(-100)},   // 95 %
      {16, Eur(33.33), Eur(0.33)},  // 101 %: 0.3333
      {16, Eur(50.50), Eur(0.51)},  // 0.505 up
  };
  for (const Case& c : cases) {
    calc->SetBouwplaatsFactor(0, c.eerste);
    // The surcharge is the total's distance from 100 taken as a percentage. The first factor's
    // default is 15, so 25 makes the total 110 and gives 10 % of 2000.00, while 10 makes it 95 and
    // gives -5 %, or -100.00.
    EXPECT_EQ(MoneyPercentage(c.basis, calc->BouwplaatsFactorTotaal() - 100 * MoneyScale),
              c.toeslag);
  }
  EXPECT_TRUE(calc->FactorenGewijzigd());
  struct Factor {
    int i;
    const char* naam;
    int min, standaard, max;
    const char* xml;
  } factoren[] = {{0, "Kwaliteitseisen", 7, 15, 23, "kwaliteitseisen"},
                  {4, "Loopafstand keet-werkplek", 6, 8, 11, "loopafstand_keet-werkplek"},
                  {8, "Weersgevoeligheid", 8, 16, 22, "weersgevoeligheid"}};
  for (const Factor& f : factoren) {
    EXPECT_EQ(GetFactorNaam(f.i), f.naam);
    EXPECT_EQ(GetFactorMin(f.i), f.min);
    EXPECT_EQ(GetFactorDefault(f.i), f.standaard);
    EXPECT_EQ(GetFactorMax(f.i), f.max);
    // In the XML name the capitals become small and the space becomes an underscore, while the
    // hyphen stays.
    EXPECT_EQ(TCalc::BouwplaatsFactorXMLNaam(f.i), f.xml);
  }
  EXPECT_EQ(GetFactorLaag(5), "goed");
  EXPECT_EQ(GetFactorHoog(5), "minder");
  // Factors are counted from 0 and 8 is the last one in use above, so 9 falls just outside.
  EXPECT_THROW(GetFactorMin(9), EZylAssertion);

  TCalc ander;
  ander.CopyBouwplaatsFactoren(*calc);
  // The value 16 was left behind by the last case of the loop above.
  EXPECT_EQ(ander.GetBouwplaatsFactor(0), 16);
}

TEST_F(Calculatie, VatOnTheTotal) {
  project->SetBtwPerc(Eur(21));
  auto* vast = new TToeslagVastBedrag;
  vast->SetDoel(calc);
  // A fixed amount aimed at the calculation itself gives it a total without main parts or lines:
  // 1000.00, with 210.00 VAT at 21 %.
  vast->SetWaarde(Eur(1000));
  calc->AddToeslag(vast, true);
  EXPECT_EQ(calc->GetTotaalExclBtw(1), Eur(1000));
  EXPECT_EQ(calc->GetBtwBedrag(1), Eur(210));
  EXPECT_EQ(calc->GetTotaalInclBtw(1), Eur(1210));
  EXPECT_EQ(calc->TotaalExclBtwAsString(1), "1000,00");
  // 21 % of 0.05 is 0.0105, rounded to 0.01 before it is added.
  EXPECT_EQ(calc->InclBtw(Eur(0.05)), Eur(0.06));  // VAT in whole cents
  EXPECT_TRUE(calc->HasToeslagOpCalc());
  project->SetBtwPerc(0);
  EXPECT_EQ(calc->GetBtwBedrag(1), 0);
  EXPECT_TRUE(project->IsBtwVerlegd());
}

TEST_F(Calculatie, LinesAreWalkedInTreeOrderRoundTheEnd) {
  Tprojectdeel* eerste = Deel(Hoofd());
  TProjectDeelRegel* r1 = Regel(eerste);
  TProjectDeelRegel* r2 = Regel(eerste);
  // This line is in another part of another main part, so the walk has to cross both levels.
  TProjectDeelRegel* r3 = Regel(Deel(Hoofd()));
  EXPECT_EQ(calc->NextRegel(r1), r2);
  EXPECT_EQ(calc->NextRegel(r2), r3);
  EXPECT_EQ(calc->NextRegel(r3), r1);
  EXPECT_EQ(calc->PrevRegel(r1), r3);
  TProjectDeelRegel vreemd;
  EXPECT_THROW(calc->NextRegel(&vreemd), EZylAssertion);
  eerste->RemoveRegel(r2, false);
  eerste->RemoveRegel(r1, false);
  // With one line left there is no next one: the walk returns null and does not come round to the
  // line it started from.
  EXPECT_EQ(calc->NextRegel(r3), nullptr);
  EXPECT_THROW(calc->CollectRegels(nullptr), EZylAssertion);
}

TEST_F(Calculatie, LookupsByClassAndId) {
  THoofdProjectdeel* hoofd = Hoofd();
  Tprojectdeel* deel = Deel(hoofd);
  TProjectDeelRegel* regel = Regel(deel);
  // Stored, with everything read.
  hoofd->SetOpened(true);
  deel->SetOpened(true);
  regel->SetOpenedDeep(true);
  hoofd->SetID(4);
  deel->SetID(5);
  regel->SetID(6);
  auto* toeslag = new TToeslagVastBedrag(9, true);
  calc->AddToeslag(toeslag, false);
  // One string serves all cases, so each lookup must also clear it: class 4011 finds nothing and
  // expects an empty message directly after two lookups that filled it.
  std::string message;
  struct Case {
    int classId, id;
    TCalcElt* found;
    const char* message;
  } cases[] = {
      {4004, 4, hoofd, ""},
      {4003, 5, deel, ""},
      {1099, 6, regel, ""},
      {4002, 0, calc, ""},
      {1021, 9, toeslag, ""},
      {4003, 50, nullptr, "Kan projectdeel met id 50 niet vinden"},
      {1099, 60, nullptr, "Kan projectdeelregel met id 60 niet vinden"},
      {4011, 6, nullptr, ""},
      {9999, 6, nullptr, "Kan soort doel niet vinden"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(calc->FindDoelByClassID(c.classId, c.id, message), c.found) << c.classId;
    EXPECT_EQ(message, c.message) << c.classId;
  }
  // FindElement takes the id first and the class second, the reverse of FindDoelByClassID.
  EXPECT_EQ(calc->FindElement(5, 4003), deel);
  EXPECT_EQ(calc->FindElement(0, 4002), calc);
  // Lines are not found this way, although FindDoelByClassID does find the same line with class
  // 1099 and id 6.
  EXPECT_EQ(calc->FindElement(6, 1099), nullptr);
  EXPECT_EQ(calc->ElementCount(), 1 + 1 + 2 + 1);
}

TEST_F(Calculatie, ProgressStopsAtTheFirstMissingStep) {
  EXPECT_EQ(calc->GetVoortgang(), 0);
  THoofdProjectdeel* hoofd = Hoofd();
  EXPECT_EQ(calc->GetVoortgang(), 1);
  Tprojectdeel* deel = Deel(hoofd);
  TProjectDeelRegel* regel = Regel(deel);
  EXPECT_EQ(calc->GetVoortgang(), 3);  // a line without building part stops it
  regel->SetBouwdeel(nullptr);
  auto* toeslag = new TToeslagVastBedrag;
  toeslag->SetDoel(hoofd);
  calc->AddToeslag(toeslag, true);
  // The surcharge adds its 32 even though the steps before it stopped at 1 + 2.
  EXPECT_EQ(calc->GetVoortgang(), 3 + 32);
  // The main part's own figure does include the 4 that the calculation leaves out. The part below
  // has no 32, as the surcharge is aimed at the main part.
  EXPECT_EQ(hoofd->GetVoortgang(), 32 + 2 + 4);
  EXPECT_EQ(deel->GetVoortgang(), 4);
}

TEST_F(Calculatie, ClosingAnUnopenedCalculationDoesNothing) {
  TCalc los;
  los.CloseCalc(true);
  // The qualified call asks TProjectPart's own version, past a redefinition in a derived class.
  EXPECT_FALSE(los.TProjectPart::IsOpened());
  // Nothing may reach the data layer, not even when closing is asked with true.
  EXPECT_TRUE(fake.data.calls.empty());
}

TEST_F(Calculatie, KindsAndTheirClasses) {
  struct Case {
    int kind, classId;
    TClass cls;
    const char* text;
  } cases[] = {
      {0, 4002, TCalc::StaticClass(), "volledig"},
      {1, 4007, TSdUrenCalc::StaticClass(), "sigarendoosmethode (uren)"},
      {2, 4008, TsdPrijsPerEenhCalc::StaticClass(), "sigarendoosmethode (prijs per eenheid)"}};
  for (const Case& c : cases) {
    EXPECT_EQ(CalcSoortToClassID(c.kind), c.classId);
    EXPECT_EQ(CalcClassToSoort(c.cls), c.kind);
    EXPECT_TRUE(IsCalcClass(c.cls));
    EXPECT_EQ(CalcSoortToString(c.kind), c.text);
    // The result is held by the unique_ptr and freed at the end of each round, although the
    // project is its owner in the tree.
    std::unique_ptr<TBaseCalc> made = CreateCalc(c.classId, 8, project.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ClassType(), c.cls);
    EXPECT_EQ(made->GetCalcSoort(), c.kind);
    EXPECT_EQ(made->GetName(), "Hele calculatie");
    EXPECT_EQ(made->GetOwner(), project.get());
  }
  EXPECT_EQ(CalcSoortToClassID(3), -1);
  // 4003 is the class id of a project part, so there is no calculation to create; the result is
  // null and nothing is thrown.
  EXPECT_EQ(CreateCalc(4003, 1, project.get()), nullptr);
  EXPECT_THROW(CalcClassToSoort(TProject::StaticClass()), EZylAssertion);
  EXPECT_TRUE(IsCalcClass(TBaseCalc::StaticClass()));

  project->SetCalcSoort(2);
  EXPECT_EQ(project->GetCalcSoort(), 2);
  EXPECT_EQ(project->GetCalc()->ClassID(), 4008);
  // An unknown kind leaves the project without a calculation. The fixture's calc was fetched for
  // kind 0, so this test does not use it after switching.
  project->SetCalcSoort(3);
  EXPECT_EQ(project->GetCalcOf(), nullptr);
}

TEST_F(Calculatie, SiteFactorsInXml) {
  // Only one factor is changed, so the 15 found below shows that factors still at their default
  // are written too.
  calc->SetBouwplaatsFactor(8, 20);
  TXmlCharConverter converter;
  TMemoryStream stream;
  TStringStack stack;
  // The writer is built on the three objects above it, which are declared first and therefore
  // outlive it.
  TXmlWriter writer{converter, stream, stack};
  calc->WriteBouwplaatsFactorenXML(writer);
  const std::string xml = writer.GetText();
  // The closing bracket is left out of the search because the factors follow as attributes of this
  // element.
  EXPECT_NE(xml.find("<bouwplaatsfactoren"), std::string::npos);
  EXPECT_NE(xml.find("kwaliteitseisen = \"15\""), std::string::npos);
  EXPECT_NE(xml.find("weersgevoeligheid = \"20\""), std::string::npos);
}

}  // namespace
