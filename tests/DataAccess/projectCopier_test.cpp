// A new project copied from a stored demo project: which parts come along
// for each choice, where surcharges land whose part stayed behind, which
// prices and norms the new project keeps or takes from today's catalogue and
// norm book, and a full copy stored and read back equal to its source.
#include "classes/projectCopierU.h"

#include <gtest/gtest.h>

#include <sstream>

#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/btwU.h"
#include "classes/calcU.h"
#include "classes/concrArtikelU.h"
#include "classes/copyDataU.h"
#include "classes/meetstaatU.h"
#include "classes/prijsU.h"
#include "classes/projectdeelU.h"
#include "classes/sdCalcU.h"
#include "classes/toeslagU.h"
#include "demoCatalogusFixture.h"
#include "demoProject.h"

namespace {

// Rounds to the nearest unit; the cast alone would drop a product that falls just below a whole
// number, such as one from 0.01.
TMoney KopieEur(double euros) {
  return static_cast<TMoney>(euros * MoneyScale + (euros < 0 ? -0.5 : 0.5));
}

// The calculation's tree without ids: what a copy must reproduce.
class TKopieBoom {
 public:
  // Keeps a reference, so the project must outlive this object.
  explicit TKopieBoom(TProject& p) : project_(p) {}

  // Main parts {parts [lines as measured parts "b" and operations "w"]}, then
  // each surcharge with the element it applies to ("!" when that element is
  // not the project's own).
  std::string Vorm() {
    std::ostringstream s;
    TBaseCalc* calc = project_.GetCalc();
    // Loaded before counting, since the project may have just been read back by id.
    calc->load();
    for (int h = 0; h < calc->HoofdProjectdeelCount(); ++h) {
      THoofdProjectdeel* hoofd = calc->GetHoofdProjectdeel(h);
      s << hoofd->GetName() << "{";
      for (int d = 0; d < hoofd->ProjectdeelCount(); ++d) {
        TBaseProjectDeel* deel = hoofd->GetProjectdeel(d);
        s << (d ? " " : "") << deel->GetName() << "[";
        for (int r = 0; r < deel->RegelCount(); ++r) {
          s << (r ? " " : "");
          // Only measured lines have parts and operations to count; other kinds of line, as in the
          // quick calculations, show their name instead. Bound and loose operations are added up,
          // so the demo line with three and two of them reads "1b5w".
          if (auto* regel = dynamic_cast<TProjectDeelRegel*>(deel->GetRegelElt(r)))
            s << regel->ConcrBouwdeelCount() << "b"
              << regel->BewerkingCount() + regel->LosseBewerkingCount() << "w";
          else
            s << deel->GetRegelElt(r)->GetName();
        }
        s << "]";
      }
      s << "} ";
    }
    s << "|";
    for (int i = 0; i < calc->ToeslagCount(); ++i) {
      TToeslag* t = calc->GetToeslag(i);
      // The target is used without a null test, so each surcharge in a project given to Vorm must
      // have one.
      TCalcElt* doel = t->GetDoel();
      // Cuts off the eight letters of "TToeslag", so TToeslagArbKosten reads "ArbKosten".
      s << " " << t->ClassName().substr(8) << ">"
        << (doel == calc ? std::string("calc") : doel->GetName())
        << (doel->GetProjectOf() == &project_ ? "" : "!");
    }
    return s.str();
  }

  // Every stored value of the tree a copy takes over, one node a line.
  std::string Alles() {
    // The project's values must stay on the first line and the calculation's on the second: the
    // price test reads those two by position.
    std::ostringstream s;
    TProject& p = project_;
    s << "btw " << M(p.GetBtwPerc()) << " lonen " << M(p.GetUurloon(0)) << "/" << M(p.GetUurloon(1))
      << " korting " << M(p.GetKorting()) << "\n";
    TBaseCalc* calc = p.GetCalc();
    calc->load();
    s << "calc " << calc->GetCalcSoort() << " factoren";
    for (int i = 0; i < BouwplaatsFactorCount; ++i)
      s << " " << calc->GetBouwplaatsFactor(i);
    // The shape is part of the text, so two equal texts also mean equal structure and surcharge
    // targets.
    s << "\n" << Vorm() << "\n";
    for (int i = 0; i < calc->ToeslagCount(); ++i)
      s << "toeslag " << calc->GetToeslag(i)->GetName() << " "
        << M(calc->GetToeslag(i)->GetWaarde()) << "\n";
    for (int h = 0; h < calc->HoofdProjectdeelCount(); ++h) {
      THoofdProjectdeel* hoofd = calc->GetHoofdProjectdeel(h);
      Elt(s, *hoofd);
      for (int d = 0; d < hoofd->ProjectdeelCount(); ++d) {
        TBaseProjectDeel* deel = hoofd->GetProjectdeel(d);
        Elt(s, *deel);
        for (int r = 0; r < deel->RegelCount(); ++r)
          Regel(s, *deel->GetRegelElt(r));
      }
    }
    return s.str();
  }

  static std::string M(TMoney m) { return MoneyToStr(m); }

 private:
  // Type, name, description and quantity, the values that each element of the tree has in common.
  static void Elt(std::ostringstream& s, TCalcElt& e) {
    s << e.ClassName() << " " << e.GetName() << "|" << e.GetBeschrijving() << "|" << e.GetAantal()
      << "\n";
  }

  // Writes the common values first and then adds what the kind of line has of its own. A line that
  // is not a TProjectDeelRegel ends there, without parts or operations.
  static void Regel(std::ostringstream& s, TCalcElt& e) {
    Elt(s, e);
    if (auto* uren = dynamic_cast<TsdUrenRegel*>(&e))
      s << " minuten " << uren->GetMinuten() << "\n";
    if (auto* prijs = dynamic_cast<TsdPrijsPerEenhRegel*>(&e))
      s << " prijs " << prijs->GetAfmeting() << " " << M(prijs->GetPrijsPerEenheid(PrijsVerkoop))
        << "\n";
    auto* regel = dynamic_cast<TProjectDeelRegel*>(&e);
    if (regel == nullptr) return;
    for (int i = 0; i < regel->ConcrBouwdeelCount(); ++i) {
      TconcrBouwdeel* b = regel->GetConcrBouwdeel(i);
      s << " bouwdeel " << b->GetName();
      for (int a = 0; a < b->AfmetingCount(); ++a)
        s << " " << b->GetAfmeting(a)->GetWaarde();
      s << "\n";
    }
    // Bound operations come before loose ones, and the expected lists in the price test depend on
    // that order.
    for (int i = 0; i < regel->BewerkingCount(); ++i)
      Bewerking(s, *regel->GetBewerking(i));
    for (int i = 0; i < regel->LosseBewerkingCount(); ++i)
      Bewerking(s, *regel->GetLosseBewerking(i));
  }

  static void Bewerking(std::ostringstream& s, TconcrBewerking& b) {
    // The price test finds these lines by their start " bewerking " and cuts off its 11
    // characters, so a change here must be made there too. The time is the norm times 10000: 2.5
    // reads 25000.
    s << " bewerking " << b.GetBewerking()->GetID() << " tijd " << b.GetNormTijd();
    // The sales price is the stored one; the purchase price follows the
    // catalogue on reading.
    if (TConcrArtikel* a = b.GetConcrArtikel())
      s << " artikel " << a->GetArtikel()->GetID() << " verbruik " << a->GetNormVerbruik()
        << " prijs " << M(a->GetPrijs(PrijsVerkoop));
    s << "\n";
  }

  TProject& project_;
};

class ProjectCopier : public TDemoCatalogusTest {
 protected:
  // Sets today's standards to other values than the demo project has: wages 40 and 55 against
  // 31.50 and 46.25, VAT 9 against 21. A copied value then shows which side it came from.
  ProjectCopier() {
    catalogus.Settings().SetStandaardUurloon(0, KopieEur(40));
    catalogus.Settings().SetStandaardUurloon(1, KopieEur(55));
    auto* btw = new TBTW(9, KopieEur(9));
    catalogus.BtwValues().Add(btw);
    catalogus.SetStandaardBtw(btw);
    catalogus.Profielen().SetActiefProfiel(catalogus.Profielen().FindById(1));
  }

  // Stores the demo project before handing it out. A test that must change the source first calls
  // MaakDemoProject itself.
  std::unique_ptr<TProject> Bron(int hoofddelen = 2, int delen = 1, int regels = 1) {
    std::unique_ptr<TProject> bron = MaakDemoProject(catalogus, hoofddelen, delen, regels);
    bron->update();
    return bron;
  }

  // A new, stored project; copied into with the options, stored, closed and
  // read back.
  std::unique_ptr<TProject> Kopie(TProject& bron, const TProjectKopieOpties& opties) {
    auto doel = std::make_unique<TProject>();
    doel->SetCalcSoort(bron.GetCalcSoort());
    doel->SetCode("NIEUW");
    doel->SetOmschrijving("nieuw project");
    // Gives the new project its row and id before anything is copied into it.
    doel->update();
    TprojectCopier copier;
    copier.Setup(bron, opties, *doel);
    // No update() follows, so what is read back below is what Copy() itself stored.
    copier.Copy();
    // The copy data belongs to the catalogue, which successive copies share; a mode or entry left
    // behind would carry over into the next copy.
    EXPECT_FALSE(catalogus.GetCopyData()->IsCopyMode());
    EXPECT_EQ(catalogus.GetCopyData()->Count(), 0);
    // A fresh object with nothing but the id, so its contents come from the database and not from
    // doel.
    auto terug = std::make_unique<TEmptyProject>();
    terug->SetID(doel->GetID());
    terug->load();
    return terug;
  }
};

TEST_F(ProjectCopier, EachChoiceCopiesItsPartsAndSurchargesFollowTheCopiesOrTheWholeCalculation) {
  // wat holds the choice bits and vorm the expected Vorm() of the copy. The levels depend on each
  // other: parts and lines chosen without main parts copy nothing, and lines chosen alone arrive
  // empty as "0b0w". A surcharge whose element was not copied moves to the calculation, as
  // ArbKosten does when only main parts and surcharges are chosen.
  struct Case {
    uint8_t wat;
    const char* vorm;
  } cases[] = {
      {KopieAlles,
       "Hoofddeel 1{Deel 1.1[1b5w]} Hoofddeel 2{Deel 2.1[1b5w]} | ArbKosten>Deel 1.1 "
       "MatKosten>Hoofddeel 1 Allekosten>Hoofddeel 1 VastBedrag>calc"},
      {KopieHoofdprojectdelen, "Hoofddeel 1{} Hoofddeel 2{} |"},
      {KopieHoofdprojectdelen | KopieProjectdelen,
       "Hoofddeel 1{Deel 1.1[]} Hoofddeel 2{Deel 2.1[]} |"},
      {KopieHoofdprojectdelen | KopieProjectdelen | KopieRegels,
       "Hoofddeel 1{Deel 1.1[0b0w]} Hoofddeel 2{Deel 2.1[0b0w]} |"},
      {KopieHoofdprojectdelen | KopieProjectdelen | KopieRegels | KopieMeetstaat,
       "Hoofddeel 1{Deel 1.1[1b0w]} Hoofddeel 2{Deel 2.1[1b0w]} |"},
      {KopieHoofdprojectdelen | KopieProjectdelen | KopieRegels | KopieBewerkingen,
       "Hoofddeel 1{Deel 1.1[0b5w]} Hoofddeel 2{Deel 2.1[0b5w]} |"},
      // The surcharge on the part that stayed behind applies to the whole.
      {KopieHoofdprojectdelen | KopieToeslagen,
       "Hoofddeel 1{} Hoofddeel 2{} | ArbKosten>calc MatKosten>Hoofddeel 1 "
       "Allekosten>Hoofddeel 1 VastBedrag>calc"},
      {KopieToeslagen, "| ArbKosten>calc MatKosten>calc Allekosten>calc VastBedrag>calc"},
      {KopieProjectdelen | KopieRegels, "|"},
  };
  std::unique_ptr<TProject> bron = Bron();
  // Taken before the first copy, to show afterwards that copying left the source alone.
  const std::string bronVorm = TKopieBoom(*bron).Vorm();
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.wat));
    // Price items are 0 here, which does no harm because only the shape is compared.
    std::unique_ptr<TProject> kopie = Kopie(*bron, {c.wat, 0, false});
    EXPECT_EQ(TKopieBoom(*kopie).Vorm(), c.vorm);
    EXPECT_EQ(kopie->GetCode(), "NIEUW");
  }
  EXPECT_EQ(TKopieBoom(*bron).Vorm(), bronVorm);
  EXPECT_EQ(ui.CallsOf("ShowMessage"), std::vector<std::string>{});
}

TEST_F(ProjectCopier, AFullCopyIsStoredAndReadBackEqualToItsSource) {
  // Two of everything, so that swapped neighbours would show in the text.
  std::unique_ptr<TProject> bron = Bron(2, 2, 2);
  // 0xFF keeps the source's values for the price items. With 0, wages, VAT and norms would come
  // from today's standards and the texts would differ.
  std::unique_ptr<TProject> kopie = Kopie(*bron, {KopieAlles, 0xFF, false});
  EXPECT_EQ(TKopieBoom(*kopie).Alles(), TKopieBoom(*bron).Alles());
  EXPECT_NE(kopie->GetID(), bron->GetID());
  EXPECT_EQ(kopie->GetOmschrijving(), "nieuw project");

  // With the project's own fields the copy takes the description too.
  std::unique_ptr<TProject> metVelden = Kopie(*bron, {KopieAlles, 0xFF, true});
  EXPECT_EQ(metVelden->GetOmschrijving(), bron->GetOmschrijving());
  EXPECT_EQ(TKopieBoom(*metVelden).Alles(), TKopieBoom(*bron).Alles());
}

// Runs for calculation kinds 1 and 2. Their lines are not measured ones, so the copy is compared
// through the minutes, sizes and prices that Regel() writes.
TEST_F(ProjectCopier, QuickCalculationsKeepTheirPartsLinesAndQuantities) {
  for (int soort : {1, 2}) {
    SCOPED_TRACE(soort);
    std::unique_ptr<TProject> bron = MaakSnelDemoProject(catalogus, soort);
    bron->update();
    std::unique_ptr<TProject> kopie = Kopie(*bron, {KopieAlles, 0xFF, false});
    EXPECT_EQ(TKopieBoom(*kopie).Alles(), TKopieBoom(*bron).Alles());
    std::unique_ptr<TProject> zonderRegels =
        Kopie(*bron, {KopieHoofdprojectdelen | KopieProjectdelen, 0xFF, false});
    EXPECT_EQ(TKopieBoom(*zonderRegels).Vorm(), "Snel 1{Binnen 1[]} Snel 2{Binnen 2[]} |");
  }
}

// The demo line's operations: 101 without article, 102 with the primer,
// 103 with the gloss; the loose 101 and 105 (gloss). The norm book has norms
// for the frame (203) with 101 (2.5), 102 (3, 0.03) and 103 (4.5, 0.025),
// none with 105.
TEST_F(ProjectCopier, PriceItemsKeepTheSourcesValuesOrTakeTodaysStandard) {
  // An article the catalogue does not have (any longer).
  TArtikelPrijs oudePrijs(998, true);
  // oud and oudePrijs are declared before bron and so are destroyed after it, which matters
  // because an operation in bron refers to oud.
  TArtikel oud(999, true);
  oud.SetName("Oude beits");
  oud.SetArtikelGroep(catalogus.GetArtikelGroepById(122));
  oud.SetPrijs(&oudePrijs);
  std::unique_ptr<TProject> bron = MaakDemoProject(catalogus, 1, 1, 1);
  // GetProjectdeel returns the base type; the cast is valid because this demo project has ordinary
  // parts with measured lines.
  TProjectDeelRegel* regel =
      static_cast<Tprojectdeel*>(bron->GetCalc()->GetHoofdProjectdeel(0)->GetProjectdeel(0))
          ->GetRegel(0);
  const TMoney grondverf = catalogus.GetArtikelById(301)->GetPrijs()->GetPrijs(PrijsVerkoop);
  const TMoney lak = catalogus.GetArtikelById(302)->GetPrijs()->GetPrijs(PrijsVerkoop);
  // Equal to the catalogue within two cents, and a euro off.
  regel->GetBewerking(1)->GetConcrArtikel()->SetPrijs(PrijsVerkoop, grondverf + KopieEur(0.01));
  // Too far from the catalogue to count as equal, so the two cases below must give different
  // prices: lak plus one euro, or lak.
  regel->GetBewerking(2)->GetConcrArtikel()->SetPrijs(PrijsVerkoop, lak + KopieEur(1));
  // The second loose operation is 105. Its gloss is replaced by the article that the catalogue
  // lacks.
  TconcrBewerking* losLak = regel->GetLosseBewerking(1);
  auto* beits = new TConcrArtikel(&oud, losLak);
  losLak->SetConcrArtikel(beits);
  beits->SetPrijs(PrijsVerkoop, KopieEur(2.5));
  // Stored only now, so that the changed prices and the replaced article are in the database too.
  bron->update();
  const std::string grondverfBron = TKopieBoom::M(grondverf + KopieEur(0.01));

  // With items 0xFF the source's values stay. With 0 the norm book rules: operation 102 goes from
  // 40000 to 30000 with usage 0.03, and 103 from 50000 to 45000 with usage 0.025. The price of 102
  // stays in both cases, since one cent off counts as equal, while that of 103 falls back to the
  // catalogue. The loose 101 reads 25000 either way.
  struct Case {
    TVerschilSoorten items;
    const char* project;
    const char* factoren;
    std::vector<std::string> bewerkingen;
  } cases[] = {
      {0xFF,
       "btw 21,00 lonen 31,50/46,25 korting 15,00",
       "calc 0 factoren 21 8 10 13 6 11 11 8 16",
       {"101 tijd 30000", "102 tijd 40000 artikel 301 verbruik 0.09 prijs " + grondverfBron,
        "103 tijd 50000 artikel 302 verbruik 0.1 prijs " + TKopieBoom::M(lak + KopieEur(1)),
        "101 tijd 25000"}},
      {0,
       "btw 9,00 lonen 40,00/55,00 korting 0,00",
       "calc 0 factoren 15 8 10 13 8 11 11 8 16",
       {"101 tijd 25000", "102 tijd 30000 artikel 301 verbruik 0.03 prijs " + grondverfBron,
        "103 tijd 45000 artikel 302 verbruik 0.025 prijs " + TKopieBoom::M(lak), "101 tijd 25000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.items));
    std::unique_ptr<TProject> kopie = Kopie(*bron, {KopieAlles, c.items, false});
    // The profile is the same in both cases, whatever the price items say.
    EXPECT_EQ(kopie->GetProfiel(), catalogus.Profielen().FindById(1));
    // The text is read line by line: the project first, then the calculation, and from the rest
    // only the operations.
    std::istringstream alles(TKopieBoom(*kopie).Alles());
    std::string tekst;
    std::vector<std::string> bewerkingen;
    std::getline(alles, tekst);
    EXPECT_EQ(tekst, c.project);
    std::getline(alles, tekst);
    EXPECT_EQ(tekst, c.factoren);
    // The operation with the unknown article reads back without it (with
    // its message); its stored row keeps the source's price below.
    while (std::getline(alles, tekst))
      if (tekst.rfind(" bewerking ", 0) == 0 && tekst.rfind(" bewerking 105", 0) != 0)
        bewerkingen.push_back(tekst.substr(11));
    EXPECT_EQ(bewerkingen, c.bewerkingen);
  }
  // Every copy of the unknown article kept the source's price.
  auto rijen = Table(zyl2, "concrArtikel");
  rijen->Open();
  std::vector<double> beitsPrijzen;
  for (rijen->First(); !rijen->Eof(); rijen->Next())
    if (rijen->FieldByName("artikel").AsInteger() == 999)
      beitsPrijzen.push_back(rijen->FieldByName("normVerkPrijs").AsFloat());
  rijen->Close();
  // One row of the source and one for each of the two copies. The table is read directly because
  // loading a project drops this article.
  EXPECT_EQ(beitsPrijzen, (std::vector<double>{2.5, 2.5, 2.5}));
}

TEST_F(ProjectCopier, ASourceWithoutCalculationStillSetsVatWagesAndDiscount) {
  std::unique_ptr<TProject> bron = Bron();
  // Changed in memory after Bron() stored the project, so the copier meets a source of kind 3
  // while the target has kind 0.
  bron->SetCalcSoort(3);
  auto doel = std::make_unique<TProject>();
  doel->SetCalcSoort(0);
  doel->SetCode("NIEUW");
  doel->update();
  // The shape before copying; it must be the same afterwards, although KopieAlles asks for
  // everything.
  const std::string leeg = TKopieBoom(*doel).Vorm();
  TprojectCopier copier;
  // Only the VAT and discount bits are set. Those two therefore come from the source, 21 and 15,
  // while the wages take today's 40 and 55.
  copier.Setup(*bron, {KopieAlles, VerschilBit(VerschilBtw) | VerschilBit(VerschilKorting), false},
               *doel);
  copier.Copy();
  EXPECT_EQ(TKopieBoom::M(doel->GetBtwPerc()), "21,00");
  EXPECT_EQ(TKopieBoom::M(doel->GetKorting()), "15,00");
  EXPECT_EQ(TKopieBoom::M(doel->GetUurloon(0)) + "/" + TKopieBoom::M(doel->GetUurloon(1)),
            "40,00/55,00");
  EXPECT_EQ(TKopieBoom(*doel).Vorm(), leeg);
}

}  // namespace
