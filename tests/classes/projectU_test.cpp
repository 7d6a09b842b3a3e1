// Projects: a full calculation priced to the cent with surcharges of every
// kind, site factors, discount and VAT, stored, closed and read back; the
// project's defaults, stored totals and price texts, setters, discount texts,
// the document folder and closing.
#include "classes/projectU.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "classes/calcBewOpBouwdeel.h"
#include "classes/calcU.h"
#include "classes/klantU.h"
#include "classes/orders.h"
#include "common/tempFolder.h"
#include "projectStore.h"

namespace {

// A catalogue with its norms, the project store as data layer, and a project
// with a full calculation:
//   A "Schilderwerk"      B "Extra"
//     A1 Voorgevel ×2       B1 Schuur
//       L1 frame 2×1: grounding + lacquering (system N01)
//     A2 Achtergevel          L3 frame 2×1: grounding
//       L2 door 2×1, line ×2: grounding
// Wages 30.00 and 45.00 an hour, VAT 21 %.
class FullProject : public ::testing::Test {
 protected:
  // Declaration order matters at the end of a test: members are destroyed in reverse, so the
  // catalogue, whose building parts, operations and articles the calculation points at, outlives
  // both the store and the project.
  TCatalogus cat;
  TFakeProjectStore store;
  std::unique_ptr<TProject> project;
  TCalc* calc = nullptr;
  // Raw pointers into the calculation tree. The fixture does not delete them, and they must not be
  // used once the project is closed or the part has been removed.
  THoofdProjectdeel *a = nullptr, *b = nullptr;
  Tprojectdeel *a1 = nullptr, *a2 = nullptr, *b1 = nullptr;

  // The rates and VAT go into the session before the project is made, because a project copies its
  // defaults when it is constructed. The store takes its norm and system rows after
  // StandaardNormen has run on the catalogue, and gDataStores points at it before anything of the
  // project exists.
  void SetUp() override {
    cat.StandaardNormen();
    store.normRijen = cat.data.normRijen;
    store.systeemRijen = cat.data.systeemRijen;
    gDataStores = StoresOf(store);
    cat.session.standaardUurloon[0] = Eur(30);
    cat.session.standaardUurloon[1] = Eur(45);
    cat.session.btwPercentage = Eur(21);
    project = std::make_unique<TProject>();
    project->SetCode("P1");
    project->SetCalcSoort(0);
    // The static_cast checks nothing at run time, so it relies on the kind 0 set just before; a
    // new project starts with kind 3.
    calc = static_cast<TCalc*>(project->GetCalc());

    a = Hoofd("Schilderwerk");
    b = Hoofd("Extra");
    a1 = Deel(a, "Voorgevel", 2);
    a2 = Deel(a, "Achtergevel", 1);
    b1 = Deel(b, "Schuur", 1);
    TProjectDeelRegel* l1 = Regel(a1, cat.kozijn, 1);
    Op(l1, cat.grondverven, cat.wit, cat.nieuw);
    Op(l1, cat.aflakken, cat.hoogglans, cat.nieuw);
    Op(Regel(a2, cat.deur, 2), cat.grondverven, cat.wit, nullptr);
    Op(Regel(b1, cat.kozijn, 1), cat.grondverven, cat.wit, nullptr);
  }
  // The project goes first, while gDataStores still refers to the store it worked with. The global
  // is then pointed back at cat.data, because store is destroyed before cat.
  void TearDown() override {
    project.reset();
    gDataStores = StoresOf(cat.data);
  }

  THoofdProjectdeel* Hoofd(const std::string& naam) {
    auto* deel = new THoofdProjectdeel;
    deel->SetName(naam);
    calc->AddHoofdProjectdeel(deel, true);
    return deel;
  }
  Tprojectdeel* Deel(THoofdProjectdeel* hoofd, const std::string& naam, int aantal) {
    auto* deel = new Tprojectdeel;
    deel->SetName(naam);
    deel->SetAantal(aantal);
    hoofd->AddProjectdeel(deel, true);
    return deel;
  }
  // The line's name joins the names of its part and its building part, giving "Voorgevel Kozijn",
  // which the log checks look for. The measured size is 2 by 1, so a frame counts 2 × (2 + 1) = 6
  // m and a door 2 × 1 = 2 m2.
  TProjectDeelRegel* Regel(Tprojectdeel* deel, TBouwdeel* bouwdeel, int aantal) {
    auto* regel = new TProjectDeelRegel;
    regel->SetName(deel->GetName() + " " + bouwdeel->GetName());
    regel->SetAantal(aantal);
    deel->AddRegel(regel, -1, true);
    auto* gemeten = new TconcrBouwdeel(regel, bouwdeel);
    regel->AddConcrBouwdeel(gemeten, true);
    gemeten->GetMeetstaat()->SetHoogte(Eur(2));
    gemeten->GetMeetstaat()->SetBreedte(Eur(1));
    return regel;
  }
  // The system is set before Bereken so that the calculation runs with it, and the article after
  // it so that the article given here is the one that remains. The article is recorded twice, in
  // the calculator and as a TConcrArtikel on the operation. A null system is accepted, as L2 and
  // L3 use it.
  void Op(TProjectDeelRegel* regel, TBewerking* bewerking, TArtikel* artikel, TSysteem* systeem) {
    auto* op = new TconcrBewerking(regel, bewerking);
    regel->AddBewerking(op, true);
    op->SetSysteem(systeem);
    op->GetCalculator()->Bereken();
    op->GetCalculator()->SetArtikel(artikel);
    op->SetConcrArtikel(new TConcrArtikel(artikel, op));
  }
  // The surcharge is named after its own kind, which is how "insert toeslag vast bedrag" comes to
  // be in the log. Target and value are filled in before the calculation receives it.
  TToeslag* Toeslag(TToeslag* t, TCalcElt* doel, TMoney waarde) {
    t->SetName(t->Soortnaam());
    t->SetDoel(doel);
    t->SetWaarde(waarde);
    calc->AddToeslag(t, true);
    return t;
  }
  // Surcharges of the five kinds, site factors adding up to 105 and a
  // discount of 20.00.
  void Prijsafspraken() {
    // The tests fetch these surcharges by position with GetToeslag(0) to GetToeslag(4), so
    // changing the order here breaks their expectations.
    Toeslag(new TToeslagArbKosten, a1, Eur(10));  // passed on as hours
    Toeslag(new TToeslagMatKosten, a2, Eur(10));
    Toeslag(new TToeslagArbMatkosten, b1, Eur(5));
    Toeslag(new TToeslagVastBedrag, calc, Eur(25));
    Toeslag(new TToeslagAllekosten, a, Eur(2));
    calc->SetBouwplaatsFactor(0, 20);
    project->SetKorting(Eur(20));
  }
  // Gives the position of the first matching entry. A missing entry fails the test through
  // EXPECT_NE but does not stop it; the result is then the size of the log, so a comparison with
  // it may still hold.
  int LogIndex(const std::string& entry) {
    auto it = std::find(store.log.begin(), store.log.end(), entry);
    EXPECT_NE(it, store.log.end()) << entry;
    return static_cast<int>(it - store.log.begin());
  }
};

TEST_F(FullProject, TotalsToTheCent) {
  // Lines: frame 6 m around, door 2 m2.
  EXPECT_FLOAT_EQ(a1->GetTijd(GeenToeslagen), 168);   // (36 + 48) × 2
  EXPECT_FLOAT_EQ(a2->GetTijd(GeenToeslagen), 48);    // 24 × 2
  EXPECT_EQ(a1->GetMatKosten(1), Eur(39.96));         // (7.50 + 12.48) × 2
  // The minutes are 168 + 48 + 36 = 252, or 4.2 hours, which at 45.00 makes 189.00. The material
  // is 39.96 + 7.50 + 7.50 = 54.96.
  EXPECT_EQ(calc->GetTotaalExclBtw(1), Eur(243.96));  // 252 minutes + 54.96 material
  EXPECT_EQ(calc->BouwplaatsToeslag(1), 0);

  Prijsafspraken();
  // Passed on: 10 % of A1's 168 minutes, 16.8 minutes for its own quantity,
  // which count as the 17 whole minutes the quote prints.
  TToeslag* uren = calc->GetToeslag(0);
  EXPECT_FLOAT_EQ(uren->GetDoorberekendeUren(), 0.28f);
  EXPECT_EQ(uren->DoorberekendAsString(), "Doorberekend 0:17 uren");
  // The money of passed-on hours is already in the labour costs, so the surcharge itself reports
  // no amount; otherwise it would be counted twice.
  EXPECT_EQ(uren->GetBedrag(1), 0);
  EXPECT_FLOAT_EQ(a1->GetTijd(DoorberekendeToeslagen), 185);
  // For the calculation as a whole the passed-on minutes are included even with GeenToeslagen: 252
  // + 17 = 269.
  EXPECT_FLOAT_EQ(calc->GetTijd(GeenToeslagen), 269);
  EXPECT_EQ(calc->GetArbeidsKosten(1, DoorberekendeToeslagen), Eur(201.75));  // 4:29 at 45.00
  // Both arrays are indexed by kind: 0 works with the wage of 30.00, 1 with that of 45.00, and the
  // material prices differ as well. For B1 of kind 1, 36 minutes make 27.00, plus 7.50 material is
  // 34.50, and 5 % of that is 1.725.
  struct Case {
    int toeslag;
    // The basis of the surcharge on A contains the passed-on minutes but not the 0.75 surcharge on
    // A2's material. For kind 1 that is 185 + 48 = 233 minutes, or 174.75, plus 39.96 + 7.50
    // material, together 222.21; 2 % of it is 4.4442, rounded to 4.44.
    TMoney basis[2], perStuk[2];
  } cases[] = {
      {1, {Eur(6), Eur(7.50)}, {Eur(0.60), Eur(0.75)}},         // material of A2
      {2, {Eur(24), Eur(34.50)}, {Eur(1.20), Eur(1.73)}},       // B1, 1.725 up
      {3, {Eur(100), Eur(100)}, {Eur(25), Eur(25)}},            // fixed on the calculation
      {4, {Eur(153.70), Eur(222.21)}, {Eur(3.07), Eur(4.44)}},  // all costs of A
  };
  for (const Case& c : cases)
    for (int kind = 0; kind <= 1; ++kind) {
      TToeslag* t = calc->GetToeslag(c.toeslag);
      EXPECT_EQ(t->GetBasisPerStuk(kind), c.basis[kind]) << t->GetName() << kind;
      EXPECT_EQ(t->GetBedragPerStuk(kind), c.perStuk[kind]) << t->GetName() << kind;
    }
  // Each surcharge is rounded to the cent before the addition: 0.75 + 1.73 + 25.00 + 4.44 = 31.92.
  // The one passed on as hours adds nothing here.
  EXPECT_EQ(calc->ToeslagBedrag(1), Eur(31.92));
  EXPECT_EQ(calc->ToeslagBedrag(0), Eur(29.87));
  // Site factors 105 %: 5 % of labour, material and surcharges.
  EXPECT_EQ(calc->BouwplaatsToeslag(1), Eur(14.43));  // of 288.63
  // The basis for kind 0 is 134.50 labour (269 minutes at 30.00) + 43.20 material + 29.87
  // surcharges = 207.57, and 5 % of it, 10.3785, rounds up.
  EXPECT_EQ(calc->BouwplaatsToeslag(0), Eur(10.38));  // of 207.57

  // The discount comes off after the site factors, so it does not lower their basis: 288.63 +
  // 14.43 - 20.00 = 283.06.
  EXPECT_EQ(calc->GetTotaalExclBtw(1), Eur(283.06));
  // VAT is taken over the amount after discount: 21 % of 283.06 is 59.4426, rounded to 59.44
  // before it is added.
  EXPECT_EQ(calc->GetBtwBedrag(1), Eur(59.44));
  EXPECT_EQ(calc->GetTotaalInclBtw(1), Eur(342.50));
  EXPECT_EQ(calc->TotaalInclBtwAsString(1), "342,50");
  EXPECT_EQ(calc->GetTotaalExclBtw(0), Eur(197.95));
  EXPECT_EQ(calc->GetTotaalInclBtw(0), Eur(239.52));
  // The difference between the bare labour and material and the price excluding VAT: 26.35,
  // surcharges and site factors less the discount.
  EXPECT_EQ(calc->GetExtraBedrag(1), Eur(31.92 + 14.43 - 20));

  // Copies the totals of both kinds to the project, which can then answer price questions without
  // the calculation tree.
  calc->StoreTotalsInProject();
  EXPECT_EQ(project->GetCalcBedragMoney(0), Eur(197.95));
  EXPECT_EQ(project->GetCalcBedragVerkoop(), Eur(283.06));
  EXPECT_EQ(project->GetProjectPrijs(1, false), Eur(342.50));  // VAT in whole cents
}

TEST_F(FullProject, SavesInOrderClosesAndReadsBackOnDemand) {
  Prijsafspraken();
  project->update();
  // The calculation row first (the project row names it), then each element
  // before its children, the surcharges after the elements they target.
  EXPECT_LT(LogIndex("insert calculatie"), LogIndex("insert project"));
  EXPECT_LT(LogIndex("insert project"), LogIndex("insert hoofddeel Schilderwerk"));
  EXPECT_LT(LogIndex("insert hoofddeel Schilderwerk"), LogIndex("insert projectdeel Voorgevel"));
  EXPECT_LT(LogIndex("insert projectdeel Voorgevel"), LogIndex("insert regel Voorgevel Kozijn"));
  EXPECT_LT(LogIndex("insert regel Schuur Kozijn"), LogIndex("insert toeslag vast bedrag"));
  EXPECT_EQ(store.hoofddelen.size(), 2u);
  EXPECT_EQ(store.regels.size(), 3u);
  // Four operations on three lines, because L1 has both grounding and lacquering.
  EXPECT_EQ(store.bewerkingen.size(), 4u);
  EXPECT_EQ(store.toeslagen.size(), 5u);
  // The stored totals came with the save.
  EXPECT_EQ(project->GetCalcBedragVerkoop(), Eur(283.06));
  EXPECT_FALSE(project->NeedsSaving());

  // Nothing changed: a second save writes no element row.
  store.log.clear();
  // The log is emptied first, so what it holds now comes from the second save alone.
  project->update();
  // rfind with position 0 matches only at the start of an entry. New rows and updates of main
  // parts are refused; other entries, such as an update of the project row, may occur.
  for (const std::string& entry : store.log)
    EXPECT_TRUE(entry.rfind("update hoofddeel", 0) != 0 && entry.rfind("insert", 0) != 0) << entry;

  // Closing empties the calculation but leaves the TCalc object itself in place, so calc stays
  // usable below, unlike the pointers to the parts.
  project->CloseProject(false);
  EXPECT_EQ(calc->ChildCount(0), 0);
  EXPECT_FALSE(calc->GetToeslagenHandler()->IsGeladen());
  // The summary stays without reading anything.
  store.log.clear();
  EXPECT_EQ(project->ProjectPrijsAsString(true), "");  // no extra work stored yet
  EXPECT_EQ(project->GetCalcBedragVerkoop(), Eur(283.06));
  EXPECT_TRUE(store.log.empty());

  // The totals read the tree back, part by part as they are asked.
  EXPECT_EQ(calc->GetTotaalExclBtw(1), Eur(283.06));
  EXPECT_EQ(calc->GetTotaalInclBtw(0), Eur(239.52));
  // Two totals of different kinds were asked for, yet the main parts were loaded once: the first
  // question fills the tree and the second uses it.
  EXPECT_EQ(std::count(store.log.begin(), store.log.end(),
                       Format("load hoofdprojectdelen %d", calc->GetID())),
            1);
  EXPECT_EQ(calc->ToeslagCount(), 5);
  // After reading back, the surcharge is tied again to an element of the reloaded tree, and the
  // order of the surcharges is unchanged.
  EXPECT_EQ(calc->GetToeslag(0)->GetDoel()->GetName(), "Voorgevel");
  EXPECT_EQ(calc->GetBouwplaatsFactor(0), 20);
}

TEST_F(FullProject, RemovingAMainPartQueuesItsSurchargesAndItsRows) {
  Prijsafspraken();
  project->update();
  store.log.clear();
  a->Remove();
  // What remains is the surcharge on B1 and the fixed amount on the calculation itself.
  EXPECT_EQ(calc->ToeslagCount(), 2);  // those on A, A1 and A2 went with it
  project->update();
  // LogIndex is called here for its built-in check that the entry exists; the position it returns
  // is not used.
  for (const char* entry :
       {"delete toeslag percentage over de arbeidskosten",
        "delete toeslag percentage over alle kosten", "delete regel Voorgevel Kozijn",
        "delete projectdeel Voorgevel", "delete hoofddeel Schilderwerk"})
    LogIndex(entry);
  // Rows are deleted from the bottom up, the reverse of the order in which they are inserted, so
  // that a child row goes before the main part above it.
  EXPECT_LT(LogIndex("delete regel Voorgevel Kozijn"), LogIndex("delete hoofddeel Schilderwerk"));
  EXPECT_EQ(store.hoofddelen.size(), 1u);
  EXPECT_EQ(calc->GetTotaalExclBtw(1) > 0, true);
}

// The session is filled before the project is constructed, since the defaults are taken at that
// moment. "Not computed" is a state of its own, different from an amount of 0.
TEST(Project, ANewProjectTakesTheSessionDefaultsAndKnowsNoTotals) {
  FakeSession fake;
  fake.session.standaardUurloon[1] = Eur(45);
  fake.session.standaardPercMatKosten = Eur(15);
  TProject project;
  EXPECT_EQ(project.GetUurloon(1), Eur(45));
  EXPECT_EQ(project.GetPercMatKosten(), Eur(15));
  EXPECT_EQ(project.GetBtwPerc(), Eur(19));
  EXPECT_EQ(project.GetCalcSoort(), 3);
  EXPECT_NE(project.GetOrder(), nullptr);
  EXPECT_EQ(project.GetOrigin(), OriginGebruiker);
  for (int kind = 0; kind <= 1; ++kind) {
    EXPECT_TRUE(IsNietBerekend(project.GetCalcBedragMoney(kind)));
    EXPECT_TRUE(IsNietBerekend(project.GetVerbruikBedragMoney(kind)));
    EXPECT_TRUE(IsNietBerekend(project.GetMeerwerkBedrag(kind)));
  }
  EXPECT_FALSE(project.HasMeerwerk());
  EXPECT_EQ(project.ProjectPrijsAsString(true), "");
  EXPECT_EQ(project.GetProjectPrijs(0, true), 0);  // never computed adds nothing
  project.SetCalcBedrag(1, Eur(1000));
  // The text stays empty while either part of the price is unknown, whereas GetProjectPrijs counts
  // an unknown part as 0 and already gives an amount.
  EXPECT_EQ(project.ProjectPrijsAsString(true), "");  // the extra work is not known yet
  EXPECT_EQ(project.GetProjectPrijs(0, true), Eur(1000));
  // The second argument chooses excluding (true) or including VAT: 1000 × 1.19 = 1190.
  EXPECT_EQ(project.GetProjectPrijs(0, false), Eur(1190));
  // Storing 0 makes the extra work known without there being any: HasMeerwerk stays false, but the
  // price text can now be given.
  project.SetMeerwerkBedrag(1, false, 0);
  project.SetMeerwerkBedrag(0, false, 0);
  EXPECT_FALSE(project.HasMeerwerk());
  EXPECT_EQ(project.ProjectPrijsAsString(true), "1000,00");
  EXPECT_EQ(project.ProjectPrijsAsString(false), "1190,00");
  project.SetMwAangenomen(true);
  // An agreed amount counts as extra work although the computed amounts are both 0.
  project.SetMwAangenomenBedrag(Eur(50));
  EXPECT_TRUE(project.HasMeerwerk());
  EXPECT_EQ(project.GetProjectPrijs(0, true), Eur(1050));
  // With 1 as first argument the extra work is left out; with 0 it is included, hence 1000 here
  // against 1050 above.
  EXPECT_EQ(project.GetProjectPrijs(1, true), Eur(1000));

  // The empty project ignores the session: its hourly wage is 0 although the session holds 45.00.
  TEmptyProject leeg;
  EXPECT_EQ(leeg.GetUurloon(1), 0);
}

TEST(Project, SettersMarkOnlyRealChanges) {
  FakeSession fake;
  TProject project;
  project.SetWerkPostcode("1234 AB");
  // Setting the postcode the first time was a real change, so the flag is cleared by hand before
  // the same value is set again.
  project.SetNeedsSaving(false);
  project.SetWerkPostcode("1234 AB");
  EXPECT_FALSE(project.NeedsSaving());
  project.SetWerkPostcode("1234 AC");
  EXPECT_TRUE(project.NeedsSaving());

  project.SetKorting(Eur(10.004));
  EXPECT_EQ(project.GetKorting(), Eur(10));
  // The sign is given apart from the amount, which is printed without one. A negative discount
  // raises the price, so -12.30 becomes "Afronding", "12,30" and "+"; zero still counts as a
  // discount.
  struct Case {
    double korting;
    const char *label, *amount, *sign;
  } cases[] = {{-12.30, "Afronding", "12,30", "+"},
               {5, "Korting", "5,00", "-"},
               {0, "Korting", "0,00", "-"}};
  for (const Case& c : cases) {
    project.SetKorting(Eur(c.korting));
    std::string label, amount, sign;
    project.KortingTexts(label, amount, sign);
    EXPECT_EQ(label, c.label);
    EXPECT_EQ(amount, c.amount);
    EXPECT_EQ(sign, c.sign);
  }
  // Without a quote number the text is a plain "-1"; a real number is padded to four digits, 42
  // becoming "0042".
  EXPECT_EQ(project.OfferteNummerAsString(), "-1");
  project.SetOfferteNummer(42);
  EXPECT_EQ(project.OfferteNummerAsString(), "0042");
  // Asking for a new number while 42 is in place is refused with an assertion.
  EXPECT_THROW(project.AssignNewOfferteNummer(), EZylAssertion);
  project.SetBtwPerc(Eur(17.5));
  EXPECT_EQ(project.BtwPercAsString(), "17,5%");
  EXPECT_EQ(project.ProjectStateAsString(), "Offerte");
  // Negative wages and text that is no number both throw; a decimal comma is accepted, as "37,5"
  // shows.
  EXPECT_THROW(project.SetUurloonAsString(0, "-5"), EZylException);
  EXPECT_THROW(project.SetUurloonAsString(0, "vijf"), EZylException);
  project.SetUurloonAsString(0, "37,5");
  EXPECT_EQ(project.GetUurloon(0), Eur(37.5));
}

TEST(Project, ClosingClosesTheWorkOrderAndTheExtraWorkOnce) {
  FakeSession fake;
  TProject project;
  project.SetID(12);
  int cleared = 0;
  // Counts the calls of WisVerbruik and still passes each on to TOrder, so closing behaves as with
  // an ordinary order.
  class TCountingOrder : public TOrder {
   public:
    explicit TCountingOrder(TProject* p) : TOrder(-1, p) {}
    int* count = nullptr;
    void WisVerbruik() override {
      ++*count;
      TOrder::WisVerbruik();
    }
  };
  // A new project already has a work order. It is taken out first, so that the counting one
  // replaces it instead of standing beside it.
  project.ExtractChild(0, project.GetOrder());
  auto* order = new TCountingOrder(&project);
  // The counter must be attached before the project closes, because WisVerbruik writes through
  // this pointer, which starts as null.
  order->count = &cleared;
  project.AddChild(0, order, false);
  project.CloseProject(false);
  EXPECT_EQ(cleared, 1);
  EXPECT_NE(project.FindChildOfClass(0, TMeerWerk::StaticClass()), nullptr);
  EXPECT_FALSE(project.IsOpened());
}

TEST(Project, TheDocumentFolderIsOneComponentBelowTheDocumentsFolder) {
  FakeSession fake;
  TTempFolder tmp;
  const std::filesystem::path root = tmp / "wortel";
  fake.session.documentenDir = (root / "documenten").string();
  TProject project;
  // Codes that are no single folder name: empty and "." would mean the documents folder itself,
  // ".." its parent, the slashes a deeper path, and the last one holds a control character.
  // Creating throws, while removing just returns false.
  for (const char* code : {"", ".", "..", "a/b", "a\\b", "x\ty"}) {
    project.SetCode(code);
    EXPECT_FALSE(TProject::IsGeldigeMapCode(code)) << code;
    EXPECT_THROW(project.GetProjectMap(true), EZylException) << code;
    EXPECT_FALSE(project.RemoveProjectMap()) << code;
  }
  // None of the refused codes created anything, not even the folders above the project folder.
  EXPECT_FALSE(std::filesystem::exists(root));
  project.SetCode("2024-17");
  // Passing true creates the folder along with its missing parents, as neither "wortel" nor
  // "documenten" existed yet. The returned path ends in a slash, so names can be appended
  // directly.
  const std::string map = project.GetProjectMap(true);
  EXPECT_EQ(map, (root / "documenten" / "2024-17").string() + "/");
  EXPECT_TRUE(std::filesystem::is_directory(map));
  EXPECT_EQ(project.GetFotoMap(), map + "fotos/");
}

TEST(Project, RemovingTheDocumentFolderNeverReachesOutsideIt) {
  namespace fs = std::filesystem;
  // Files beside the documents folder that a link may point at.
  const std::vector<std::string> buiten = {"buiten/bewaar.txt", "buiten/sub/diep.txt",
                                           "buiten.txt"};
  struct Case {
    const char* what;
    std::function<void(const TTempFolder&)> make;
    bool removed;
  };
  // Where the project folder or something in it is a link, the link itself has to disappear and
  // its target has to stay. A missing folder is reported as false, not as an error.
  const std::vector<Case> cases = {
      {"a folder with documents",
       [](const TTempFolder& t) {
         t.WriteFile("documenten/2024-17/offerte.rtf", "x");
         t.WriteFile("documenten/2024-17/fotos/gevel.jpg", "x");
       },
       true},
      {"the project folder is a link to a folder outside",
       [](const TTempFolder& t) { fs::create_symlink(t / "buiten", t / "documenten/2024-17"); },
       true},
      {"links inside the project folder to a folder and a file outside",
       [](const TTempFolder& t) {
         t.WriteFile("documenten/2024-17/offerte.rtf", "x");
         fs::create_symlink(t / "buiten", t / "documenten/2024-17/fotos");
         fs::create_symlink(t / "buiten.txt", t / "documenten/2024-17/brief.rtf");
       },
       true},
      {"no project folder", [](const TTempFolder&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSession fake;
    TTempFolder tmp;
    // The documents folder and the files outside are made before the case runs, since
    // create_symlink makes no parent folders and the links need existing targets.
    tmp.MakeDir("documenten");
    for (const std::string& rel : buiten)
      tmp.WriteFile(rel, "x");
    c.make(tmp);
    fake.session.documentenDir = tmp / "documenten";
    TProject project;
    project.SetCode("2024-17");
    EXPECT_EQ(project.RemoveProjectMap(), c.removed);
    // symlink_status looks at the link itself. A plain exists would follow it and report a link
    // with a vanished target as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp / "documenten/2024-17")));
    EXPECT_TRUE(fs::is_directory(tmp / "documenten"));
    for (const std::string& rel : buiten)
      EXPECT_TRUE(fs::exists(tmp / rel)) << rel;
  }
}

TEST(Project, XmlFieldsAndValuesPair) {
  FakeSession fake;
  TProject project;
  TKlant klant(7, true);
  klant.SetName("Jansen");
  klant.SetCode("K7");
  klant.SetVoorvoegsel("de");
  klant.SetPlaats("Utrecht");
  klant.SetFktAdresIsAdres(false);
  klant.SetFktLand("België");
  project.SetKlant(klant);
  std::vector<std::string> names, values;
  project.GetXMLFields(names);
  project.GetXMLValues(values);
  // ASSERT stops the test here if the counts differ, because the lookup below uses a position in
  // names as index into values.
  ASSERT_EQ(names.size(), 46u);
  ASSERT_EQ(values.size(), names.size());
  // The name must occur in names: a missing one gives the end position, which lies outside values.
  auto value = [&](const std::string& name) {
    return values[std::find(names.begin(), names.end(), name) - names.begin()];
  };
  EXPECT_EQ(value("klid"), "7");
  EXPECT_EQ(value("klnaam"), "Jansen");
  EXPECT_EQ(value("klplaats"), "Utrecht");
  EXPECT_EQ(value("klcode"), "K7");
  EXPECT_EQ(value("klvoorvoegsel"), "de");
  EXPECT_EQ(value("klfktland"), "België");
  // The state of a new project is written as a number; ProjectStateAsString shows that same state
  // as "Offerte".
  EXPECT_EQ(value("projectstate"), "10");
  EXPECT_EQ(value("calcclassid"), "-1");
  // A date that was not set is written as empty text, not as a zero date.
  EXPECT_EQ(value("aanbestedingDatum"), "");
  EXPECT_EQ(value("mineenhsimpelglas"), "-1");
  EXPECT_EQ(value("inarchief"), "false");
}

}  // namespace

namespace {

TEST(Project, ListsSortInBothDirections) {
  FakeSession fake;
  TProjectListO projects;
  const char* codes[] = {"b2", "A1", "c3"};
  const double geopend[] = {3, 1, 2};
  for (int i = 0; i < 3; ++i) {
    auto* p = projects.Add(new TProject);
    p->SetCode(codes[i]);
    p->SetLaatstGeopend(geopend[i]);
  }
  auto codesNow = [&] {
    std::string text;
    for (TProject* p : projects)
      text += p->GetCode() + " ";
    return text;
  };
  projects.SortByCode(true);
  EXPECT_EQ(codesNow(), "A1 b2 c3 ");
  projects.SortByCode(false);
  EXPECT_EQ(codesNow(), "c3 b2 A1 ");
  // Here true puts the highest date first, the opposite of the other sorts: 3 (b2), 2 (c3), 1
  // (A1).
  projects.SortByLaatstGeopend(true);  // the most recent first
  EXPECT_EQ(codesNow(), "b2 c3 A1 ");

  // Per project (b2, A1, c3): customer, description, the three dates and the
  // price; texts compare without case.
  const char* klanten[] = {"aap", "Noot", "mies"};
  const char* omschrijvingen[] = {"zolder", "Dak", "gevel"};
  const double start[] = {45002, 45000, 45001};
  const double uitvoer[] = {45000, 45001, 45002};
  const double aanbesteding[] = {45001, 45002, 45000};
  const double prijs[] = {300, 100, 200};
  for (TProject* p : projects) {
    // The list has been sorted by now, so the row of test data is found through the code and not
    // through the position.
    const int i = p->GetCode() == "b2" ? 0 : p->GetCode() == "A1" ? 1 : 2;
    TKlant klant;
    klant.SetName(klanten[i]);
    p->SetKlant(klant);
    p->SetOmschrijving(omschrijvingen[i]);
    p->SetStartDatum(start[i]);
    p->SetUitvoerDatum(uitvoer[i]);
    p->SetAanbestedingDatum(aanbesteding[i]);
    p->SetCalcBedrag(1, Eur(prijs[i]));
    // Makes the extra work known as 0, so that the price to sort on consists of the calculation
    // amount alone.
    p->SetMeerwerkBedrag(1, false, 0);
  }
  // The customer names show that case is ignored: aap (b2), mies (c3), Noot (A1). A comparison by
  // character code would put "Noot" first.
  struct Case {
    void (TProjectList::*sort)(bool);
    const char* ascending;
  } cases[] = {
      {&TProjectList::SortByKlantNaam, "b2 c3 A1 "},
      {&TProjectList::SortByOmschrijving, "A1 c3 b2 "},
      {&TProjectList::SortByStartDatum, "A1 c3 b2 "},
      {&TProjectList::SortByUitvoerDatum, "b2 A1 c3 "},
      {&TProjectList::SortByAanbestedingDatum, "c3 b2 A1 "},
      {&TProjectList::SortByProjectPrijs, "A1 c3 b2 "},
  };
  for (const Case& c : cases) {
    (projects.*c.sort)(true);
    EXPECT_EQ(codesNow(), c.ascending);
    (projects.*c.sort)(false);
    const std::string ascending = c.ascending;
    // Each code takes three characters including its space, so the pieces at 6, 3 and 0 put
    // together give the reverse order: "A1 c3 b2 " becomes "b2 c3 A1 ".
    EXPECT_EQ(codesNow(), ascending.substr(6, 3) + ascending.substr(3, 3) + ascending.substr(0, 3));
  }
  // The last project in the list gets the mark and is remembered by its code, because sorting
  // moves it. Ascending puts unmarked projects first and leaves it at the end; descending brings
  // it to the front.
  projects.Get(2)->SetRegiewerk(true);
  const std::string regie = projects.Get(2)->GetCode();
  projects.SortByRegiewerk(true);
  EXPECT_EQ(projects.Get(2)->GetCode(), regie);
  projects.SortByRegiewerk(false);
  EXPECT_EQ(projects.Get(0)->GetCode(), regie);
}

}  // namespace
