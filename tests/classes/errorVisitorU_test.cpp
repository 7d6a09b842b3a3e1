// The project check: a project with known faults in its calculation and its
// bookings lists exactly the expected errors in order; each error filter
// hides its own errors; the quick lines, the empty calculation and the
// bookings of a time-and-material project; locators; the filter lists; the
// class search.
#include "classes/errorVisitorU.h"

#include <gtest/gtest.h>

#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "classes/meetstaatU.h"
#include "classes/projectdeelU.h"
#include "classes/sdCalcU.h"
#include "verbruikStore.h"

namespace {

// Project P1 in execution:
//   (no name)            Extra (no parts)
//     Gevel                Binnen (no lines)
//       Kozijn: no operations, no measurement rows
//       Deur: a nameless row of width 0; grounding and a loose sanding
//             whose own count is still 1
// and on the work order a staff booking without description or time, one
// with time but no staff member, and an article booking.
class ControleTest : public ::testing::Test {
 protected:
  // Holds the project, the catalogue with its session and user interface, and the staff member;
  // the helpers below add their parts to it.
  TUitvoering u;
  // Points into the project and is filled in by SetUp, so it is usable from there on.
  TCalc* calc = nullptr;

  void SetUp() override {
    calc = static_cast<TCalc*>(u.project->GetCalc());
    // The errors come out in the order in which the calculation is walked, so the order of
    // building here fixes the order of the expected list.
    THoofdProjectdeel* h1 = Hoofd("");
    Tprojectdeel* gevel = Deel(h1, "Gevel");
    Regel(gevel, "Kozijn", u.cat.kozijn);
    TProjectDeelRegel* deur = Regel(gevel, "Deur", u.cat.deur);
    auto* rij = new TconcrBouwdeel(deur, u.cat.deur);
    rij->GetMeetstaat()->AddAfmeting(new THoogte());
    rij->GetMeetstaat()->AddAfmeting(new TBreedte());
    rij->GetMeetstaat()->AddAfmeting(new TEigenBreedte());
    // Only the height gets a value. The width stays at 0 and is what the check reports as "0,00".
    rij->GetMeetstaat()->SetHoogte(Eur(2));
    deur->AddConcrBouwdeel(rij, true);
    deur->AddBewerking(new TconcrBewerking(deur, u.cat.grondverven), true);
    auto* los = new TConcrBewEigenAfmeting(deur, u.cat.schuren);
    // The formula makes use of a count, which is left at its initial 1. The check reports that,
    // because an untouched count is often a forgotten one.
    los->SetFormule(u.cat.fEigenAantal);
    deur->AddLosseBewerking(los, true);
    Deel(h1, "Binnen");
    Hoofd("Extra");

    // A description of one blank counts as empty: this is the staff booking that is reported for
    // its description, as the next one has "opruimen".
    u.Uren(&u.jan, 0, EncodeDate(2025, 1, 2), " ");
    u.Uren(nullptr, 30, EncodeDate(2025, 1, 2), "opruimen");
    u.Artikel(u.cat.wit, 1, EncodeDate(2025, 1, 2));
  }
  THoofdProjectdeel* Hoofd(const std::string& naam) {
    auto* deel = new THoofdProjectdeel;
    deel->SetName(naam);
    calc->AddHoofdProjectdeel(deel, true);
    return deel;
  }
  Tprojectdeel* Deel(THoofdProjectdeel* hoofd, const std::string& naam) {
    auto* deel = new Tprojectdeel;
    deel->SetName(naam);
    hoofd->AddProjectdeel(deel, true);
    return deel;
  }
  TProjectDeelRegel* Regel(Tprojectdeel* deel, const std::string& naam, TBouwdeel* bouwdeel) {
    auto* regel = new TProjectDeelRegel;
    // Position -1 puts the line at the end, so Kozijn comes before Deur, as the expected order
    // needs.
    deel->AddRegel(regel, -1, true);
    regel->SetBouwdeel(bouwdeel);
    regel->SetName(naam);
    return regel;
  }
  // Joins the class name and the text of each error in the order found, so one comparison covers
  // the kind, the wording and the order.
  std::vector<std::string> Fouten(TErrorVisitor& visitor) {
    std::vector<std::string> texts;
    for (int i = 0; i < visitor.ErrorCount(); ++i)
      texts.push_back(visitor.GetError(i)->ClassName() + ": " + visitor.GetError(i)->GetTekst());
    return texts;
  }
};

TEST_F(ControleTest, ListsTheExpectedErrorsInOrder) {
  // The same visitor goes over the calculation and then over the order and collects everything in
  // one list: eight errors from the first, two from the second.
  TErrorVisitor visitor(CheckCalculatie | CheckVerbruik);
  calc->Accept(visitor);
  u.project->GetOrder()->Accept(visitor);
  EXPECT_EQ(
      Fouten(visitor),
      (std::vector<std::string>{
          "TEmptyName: De 1e hoofdprojectdeel in calculatie heeft een lege naam/omschrijving",
          "TProjectdeelRegelNoBewerkingen: Het bouwdeel 'Kozijn' heeft geen bewerkingen of "
          "systemen",
          "TProjectdeelRegelEmptyMeetstaat: Het bouwdeel 'Kozijn' heeft een lege meetstaat",
          "TEmptyName: Een regel uit de meetstaat in bouwdeel 'Deur' van projectdeel 'Gevel' "
          "heeft een lege omschrijving",
          "TConcrBouwdeelAfmetingError: Bij het bouwdeel 'Deur' van projectdeel 'Gevel' heeft "
          "een regel zonder omschrijving in de meestaat bij de afmeting 'Breedte' een vreemde "
          "waarde : 0,00",
          "TAfmetingErrorLosseBewerking: Het aantal heeft bij de bewerking met eigen afmetingen "
          "'Schuren' nog de standaardwaarde 1. Soms is dit het goede aantal, maar meestal niet",
          "TProjectdeelNoChildError: Het projectdeel Binnen heeft geen projectdeelregels",
          "THoofdProjectdeelNoChildError: Het hoofdprojectdeel Extra heeft geen projectdelen",
          "TemptyVerbruikOmschrijving: De omschrijving van de loonkosten met verbruikdatum "
          "02-01-2025 is leeg",
          "TverbruikPersoneelGeenUren: "}));
  EXPECT_EQ(visitor.GetError(1)->GetSoort(), 1);
  EXPECT_EQ(visitor.GetError(0)->GetSoort(), 0);
  // With no filter set, all the errors found are counted.
  EXPECT_EQ(visitor.AantalNietGefilterd(), 10);

  // Each filter hides its own errors.
  const std::pair<int, int> hides[] = {{1501, 1}, {1502, 1}, {1503, 1}, {1504, 1}, {1505, 1},
                                       {1506, 0}, {1507, 1}, {1508, 1}, {1509, 0}};
  // The errors are not collected again for each filter: the flags are read when the remaining
  // errors are counted. 1506 and 1509 concern an empty calculation and a booking without an
  // invoice, which this project does not have, so they hide nothing.
  for (auto [id, n] : hides) {
    u.cat.session.keyedFlags.clear();
    u.cat.session.keyedFlags[id] = 1;
    EXPECT_EQ(visitor.AantalNietGefilterd(), 10 - n) << id;
  }
  // Leaves no filter switched on for the rest of the test.
  u.cat.session.keyedFlags.clear();

  // Locators.
  for (int i : {1, 2, 4, 5, 8})
    EXPECT_NE(visitor.GetError(i)->CreateUISearcher(), nullptr);
  // Creating a locator adds one entry to this list, so the five entries follow the indices above:
  // error 1, Kozijn without operations, gives "OverzichtCalc 0" and error 8, the booking, gives
  // "Verbruik".
  EXPECT_EQ(u.cat.ui.shown,
            (std::vector<std::string>{"OverzichtCalc 0", "OfferteRegel", "OfferteRegel",
                                      "BewerkingenSystemen", "Verbruik"}));
  // The base class has no place to go to, so it answers null and the message names the class.
  TBaseError zonder;
  EXPECT_EQ(zonder.CreateUISearcher(), nullptr);
  EXPECT_EQ(u.cat.ui.messages.back(), "Kan geen UISearcher vinden voor errorclass: TBaseError.");
  visitor.Reset();
  EXPECT_EQ(visitor.ErrorCount(), 0);
  EXPECT_THROW(visitor.AddError(nullptr), EZylAssertion);
}

TEST_F(ControleTest, CheckProjectShowsWhatRemains) {
  TCheckResultaat result;
  u.project->CheckProject(7, result);
  EXPECT_EQ(result.aantalFouten, 10);
  EXPECT_EQ(result.status, 1);
  // The first number is the 7 passed in, the second the parts that were checked: 3 for calculation
  // and consumption together, 2 for consumption alone.
  EXPECT_EQ(u.cat.ui.shown, (std::vector<std::string>{"ShowProjectErrors 7 3", "FreeForms"}));
  // Emptied so that a later comparison sees only the windows of its own call.
  u.cat.ui.shown.clear();
  u.project->CheckParts(CheckVerbruik, 7, result);
  EXPECT_EQ(result.aantalFouten, 2);
  // A letter that also asks for the invoices is checked on the consumption.
  u.cat.ui.shown.clear();
  u.project->CheckParts(CheckVerbruik | 4, 7, result);
  EXPECT_EQ(result.aantalFouten, 2);
  EXPECT_EQ(u.cat.ui.shown, (std::vector<std::string>{"ShowProjectErrors 7 2", "FreeForms"}));
  // 1502 hides the booking without a description. In state 0 the bookings are not checked at all,
  // so the eight errors of the calculation all remain.
  u.cat.session.keyedFlags[1502] = 1;
  u.project->SetProjectState(0);
  u.project->CheckProject(7, result);  // a quotation: the calculation only
  EXPECT_EQ(result.aantalFouten, 8);
}

TEST(Controle, EmptyCalculationAndQuickLines) {
  TUitvoering u;
  // Made without arguments, the visitor still checks the calculation.
  TErrorVisitor visitor;
  u.project->GetCalc()->Accept(visitor);
  ASSERT_EQ(visitor.ErrorCount(), 1);
  EXPECT_EQ(visitor.GetError(0)->GetTekst(), "De calculatie heeft geen hoofdprojectdelen");
  u.cat.session.keyedFlags[1506] = 1;
  EXPECT_EQ(visitor.AantalNietGefilterd(), 0);
  TCheckResultaat result;
  u.project->SetProjectState(0);
  // The flag for 1506 is still on, so the one error is filtered out, the count is 0 and no window
  // opens.
  u.project->CheckProject(0, result);
  EXPECT_EQ(result.aantalFouten, 0);
  EXPECT_TRUE(u.cat.ui.shown.empty());

  // Quick lines: a count of 0, no time, no unit, no dimension, no name.
  u.project->SetCalcSoort(1);
  auto* hoofd = new THoofdProjectdeel;
  hoofd->SetName("Hoofd");
  u.project->GetCalc()->AddHoofdProjectdeel(hoofd, true);
  auto* deel = new TSdProjectDeel;
  deel->SetName("Gevel");
  hoofd->AddProjectdeel(deel, true);
  auto* uren = new TsdUrenRegel;
  uren->SetName("Schilderen");
  uren->SetBeschrijving("kozijnen");
  // The count is set to 0 and the time is never filled in, which gives the two errors expected
  // below.
  uren->SetAantal(0);
  deel->InsertRegel(uren, -1, true);
  // A fresh visitor, because the first one still holds the error of the empty calculation.
  TErrorVisitor uurVisitor;
  u.project->GetCalc()->Accept(uurVisitor);
  ASSERT_EQ(uurVisitor.ErrorCount(), 2);
  EXPECT_EQ(
      uurVisitor.GetError(0)->GetTekst(),
      "'bouwdeelsoort' Schilderen heeft een verdacht kleiner dan of gelijk aan 0 namelijk: 0");
  // The line by its name (its remark is internal) and its project part.
  EXPECT_EQ(uurVisitor.GetError(1)->GetTekst(),
            "In de regel 'Schilderen' van projectdeel 'Gevel' is de ingevulde tijd leeg");

  // The unnamed part below is called the first, although a main part was already added under kind
  // 1. Each kind thus has contents of its own, and GetCalc() has to be asked again after a switch.
  u.project->SetCalcSoort(2);
  // An unnamed main part, as "Standaard calculatie" makes it.
  auto* hoofd2 = new THoofdProjectdeel;
  hoofd2->SetName("");
  u.project->GetCalc()->AddHoofdProjectdeel(hoofd2, true);
  auto* deel2 = new TSdProjectDeel;
  deel2->SetName("Gevel");
  hoofd2->AddProjectdeel(deel2, true);
  auto* prijs = new TsdPrijsPerEenhRegel;
  // The line gets a description but no name, unit or dimension, so it accounts for three of the
  // four errors.
  prijs->SetBeschrijving("plinten");
  deel2->InsertRegel(prijs, -1, true);
  TErrorVisitor prijsVisitor;
  u.project->GetCalc()->Accept(prijsVisitor);
  std::vector<std::string> texts;
  for (int i = 0; i < prijsVisitor.ErrorCount(); ++i)
    texts.push_back(prijsVisitor.GetError(i)->GetTekst());
  // Each names the line (its description where it has no name) and where it
  // lies: no empty quotes, no gap.
  EXPECT_EQ(texts,
            (std::vector<std::string>{
                "De 1e hoofdprojectdeel in calculatie heeft een lege naam/omschrijving",
                "De 1e bouwdeelsoort in projectdeel 'Gevel' heeft een lege naam/omschrijving",
                "In de regel 'plinten' van projectdeel 'Gevel' is de eenheid niet ingevuld",
                "De regel 'plinten' van projectdeel 'Gevel' heeft nog geen afmeting"}));
  EXPECT_NE(prijsVisitor.GetError(3)->CreateUISearcher(), nullptr);
  EXPECT_EQ(u.cat.ui.shown.back(), "SdPrijsPerEenheidRegel 3");
}

TEST(Controle, BookingsWithoutInvoiceInTimeAndMaterial) {
  TUitvoering u("R1", true);
  TVerbruikArtikel* verf = u.Artikel(u.cat.wit, 2, EncodeDate(2025, 1, 2));
  // 2 stands for the consumption alone, so the calculation of a time-and-material project is left
  // out of the check.
  EXPECT_EQ(u.project->CheckScope(), 2);
  TCheckResultaat result;
  u.project->CheckProject(0, result);
  EXPECT_EQ(result.aantalFouten, 0);  // no invoice in the project yet

  // From the first invoice on, a booking that is on no invoice counts as an error. The booking
  // itself has not changed since the check above gave 0.
  TFactuur* factuur =
      u.project->GetFactuurHandler()->NieuweFactuur(TRegiewerkFactuur::StaticClass());
  TErrorVisitor visitor(CheckVerbruik);
  u.project->GetOrder()->Accept(visitor);
  ASSERT_EQ(visitor.ErrorCount(), 1);
  EXPECT_EQ(visitor.GetError(0)->GetTekst(),
            "Er is nog geen factuur voor het materiaal  met omschrijving 'verf' in regiewerk.");
  EXPECT_NE(visitor.GetError(0)->CreateUISearcher(), nullptr);
  EXPECT_EQ(u.cat.ui.shown.back(), "FactuurVerbruik");
  // The filter of these errors takes effect in the consumption check.
  u.cat.session.keyedFlags[1509] = 1;
  EXPECT_EQ(visitor.AantalNietGefilterd(), 0);
  verf->SetFactuur(factuur);
  // The visitor keeps what it found earlier, so without this the old error would still be counted
  // after the booking has been put on the invoice.
  visitor.Reset();
  u.project->GetOrder()->Accept(visitor);
  EXPECT_EQ(visitor.ErrorCount(), 0);
}

TEST(Controle, FilterLists) {
  TCatalogus cat;
  // Set before the list is made, as the filters take their state from the session: 1501 starts
  // switched on and 1503 does not.
  cat.session.keyedFlags = {{1501, 1}, {1502, 1}};
  TErrorVisitor both(CheckCalculatie | CheckVerbruik);
  std::unique_ptr<TErrorFilterListO> filters = both.createErrorFilterList();
  std::vector<int> ids;
  for (TbaseErrorFilter* filter : *filters)
    ids.push_back(filter->ClassID());
  // The seven filters of the calculation come first, then the two of the consumption, and neither
  // group has to be in numerical order. An index follows this order and not the id: Get(4) is 1505
  // and Get(7) is 1502.
  EXPECT_EQ(ids, (std::vector<int>{1501, 1503, 1506, 1504, 1505, 1507, 1508, 1502, 1509}));
  EXPECT_TRUE(filters->Get(0)->IsActief());
  EXPECT_FALSE(filters->Get(1)->IsActief());
  EXPECT_EQ(filters->Get(4)->GetOmschrijving(), "Projectdeel zonder projectdeelregels");
  EXPECT_EQ(filters->Get(7)->GetOmschrijving(), "Lege omschrijving bij verbruik");
  EXPECT_EQ(CreateAlleErrorFilters()->Count(), 9);
  TErrorVisitor fout(4);
  // 4 matches neither of the two parts, and this shows when the list is asked for, not when the
  // visitor is made.
  EXPECT_THROW(fout.createErrorFilterList(), EZylAssertion);

  filters->Get(1)->SetActief(true);
  // Carries the state of the filters over to the session, where the filter just switched on is
  // found as 1 under its id.
  filters->BewaarInstellingen();
  EXPECT_EQ(cat.session.keyedFlags[1503], 1);
  TErrorFilterListO kopie;
  kopie.Assign(*filters);
  EXPECT_EQ(kopie.Count(), 9);
  EXPECT_TRUE(kopie.Get(1)->IsActief());
  // Assign makes filters of its own with the same state, so changing the copy leaves the source
  // alone.
  EXPECT_NE(kopie.Get(1), filters->Get(1));
  TErrorFilterList nietEigen;
  // A plain TErrorFilterList is refused as a source, even when it is empty.
  EXPECT_THROW(kopie.Assign(nietEigen), EZylAssertion);
  TErrorFilterListO leeg;
  // Filling is left to derived classes; on this class it only gives a message with the class name.
  leeg.Vul();
  EXPECT_EQ(cat.ui.messages.back(),
            "TErrorFilterList moet overridden worden voor class: TErrorFilterListO");
  TbaseErrorFilter basis;
  EXPECT_EQ(basis.GetOmschrijving(), "baseError. not defined");
}

TEST_F(ControleTest, SearchByClass) {
  TSearchByClassVisitor search;
  // Derived classes count as well: Kozijn and Deur are TProjectDeelRegel objects and are both
  // found through this base class.
  search.SetZoekClass(TBaseProjectdeelRegel::StaticClass());
  calc->Accept(search);
  u.project->GetOrder()->Accept(search);
  EXPECT_EQ(search.GetGevonden().Count(), 2);
  // Finds pile up over several visits, so the lines have to go before another class is looked for.
  search.Reset();
  search.SetZoekClass(TBaseVerbruik::StaticClass());
  u.project->GetOrder()->Accept(search);
  TIdList gevonden;
  search.CopyTo(gevonden);
  // The two staff bookings and the article booking share this base class.
  EXPECT_EQ(gevonden.Count(), 3);
}

}  // namespace
