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

TMoney KopieEur(double euros) {
  return static_cast<TMoney>(euros * MoneyScale + (euros < 0 ? -0.5 : 0.5));
}

// The calculation's tree without ids: what a copy must reproduce.
class TKopieBoom {
 public:
  explicit TKopieBoom(TProject& p) : project_(p) {}

  // Main parts {parts [lines as measured parts "b" and operations "w"]}, then
  // each surcharge with the element it applies to ("!" when that element is
  // not the project's own).
  std::string Vorm() {
    std::ostringstream s;
    TBaseCalc* calc = project_.GetCalc();
    calc->load();
    for (int h = 0; h < calc->HoofdProjectdeelCount(); ++h) {
      THoofdProjectdeel* hoofd = calc->GetHoofdProjectdeel(h);
      s << hoofd->GetName() << "{";
      for (int d = 0; d < hoofd->ProjectdeelCount(); ++d) {
        TBaseProjectDeel* deel = hoofd->GetProjectdeel(d);
        s << (d ? " " : "") << deel->GetName() << "[";
        for (int r = 0; r < deel->RegelCount(); ++r) {
          s << (r ? " " : "");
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
      TCalcElt* doel = t->GetDoel();
      s << " " << t->ClassName().substr(7) << ">"
        << (doel == calc ? std::string("calc") : doel->GetName())
        << (doel->GetProjectOf() == &project_ ? "" : "!");
    }
    return s.str();
  }

  // Every stored value of the tree a copy takes over, one node a line.
  std::string Alles() {
    std::ostringstream s;
    TProject& p = project_;
    s << "btw " << M(p.GetBtwPerc()) << " lonen " << M(p.GetUurloon(0)) << "/"
      << M(p.GetUurloon(1)) << " korting " << M(p.GetKorting()) << "\n";
    TBaseCalc* calc = p.GetCalc();
    calc->load();
    s << "calc " << calc->GetCalcSoort() << " factoren";
    for (int i = 0; i < BouwplaatsFactorCount; ++i)
      s << " " << calc->GetBouwplaatsFactor(i);
    s << "\n" << Vorm() << "\n";
    for (int i = 0; i < calc->ToeslagCount(); ++i)
      s << "toeslag " << calc->GetToeslag(i)->GetName() << " " << M(calc->GetToeslag(i)->GetWaarde())
        << "\n";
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
  static void Elt(std::ostringstream& s, TCalcElt& e) {
    s << e.ClassName() << " " << e.GetName() << "|" << e.GetBeschrijving() << "|" << e.GetAantal()
      << "\n";
  }

  static void Regel(std::ostringstream& s, TCalcElt& e) {
    Elt(s, e);
    if (auto* uren = dynamic_cast<TsdUrenRegel*>(&e)) s << " minuten " << uren->GetMinuten() << "\n";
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
    for (int i = 0; i < regel->BewerkingCount(); ++i)
      Bewerking(s, *regel->GetBewerking(i));
    for (int i = 0; i < regel->LosseBewerkingCount(); ++i)
      Bewerking(s, *regel->GetLosseBewerking(i));
  }

  static void Bewerking(std::ostringstream& s, TconcrBewerking& b) {
    s << " bewerking " << b.GetBewerking()->GetID() << " tijd " << b.GetNormTijd();
    if (TConcrArtikel* a = b.GetConcrArtikel())
      s << " artikel " << (a->GetArtikel() ? a->GetArtikel()->GetID() : -1) << " verbruik " << a->GetNormVerbruik()
        << " prijzen " << M(a->GetPrijs(PrijsInkoop)) << "/" << M(a->GetPrijs(PrijsVerkoop));
    s << "\n";
  }

  TProject& project_;
};

class ProjectCopier : public TDemoCatalogusTest {
 protected:
  ProjectCopier() {
    catalogus.Settings().SetStandaardUurloon(0, KopieEur(40));
    catalogus.Settings().SetStandaardUurloon(1, KopieEur(55));
    auto* btw = new TBTW(9, KopieEur(9));
    catalogus.AddBtw(btw);
    catalogus.SetStandaardBtw(btw);
  }

  std::unique_ptr<TProject> Bron(int hoofddelen = 2, int delen = 1, int regels = 1) {
    std::unique_ptr<TProject> bron = MaakDemoProject(catalogus, hoofddelen, delen, regels);
    bron->update();
    return bron;
  }

  // A new, stored project; copied into with the options, stored, closed and
  // read back.
  std::unique_ptr<TProject> Kopie(TProject& bron, const TProjectKopieOpties& opties) {
    auto doel = std::make_unique<TProject>();
    doel->SetCode("NIEUW");
    doel->SetOmschrijving("nieuw project");
    doel->update();
    TprojectCopier copier;
    copier.Setup(bron, opties, *doel);
    copier.Copy();
    EXPECT_FALSE(catalogus.GetCopyData()->IsCopyMode());
    EXPECT_EQ(catalogus.GetCopyData()->Count(), 0);
    auto terug = std::make_unique<TEmptyProject>();
    terug->SetID(doel->GetID());
    terug->load();
    return terug;
  }
};

TEST_F(ProjectCopier, EachChoiceCopiesItsPartsAndSurchargesFollowTheCopiesOrTheWholeCalculation) {
  struct Case {
    uint8_t wat;
    const char* vorm;
  } cases[] = {
      {KopieAlles,
       "Hoofddeel 1{Deel 1.1[1b5w]} Hoofddeel 2{Deel 2.1[1b5w]} | ArbKosten>Deel 1.1 "
       "MatKosten>Hoofddeel 1 Allekosten>Hoofddeel 1 VastBedrag>calc"},
      {KopieHoofdprojectdelen, "Hoofddeel 1{} Hoofddeel 2{} |"},
      {KopieHoofdprojectdelen | KopieProjectdelen, "Hoofddeel 1{Deel 1.1[]} Hoofddeel 2{Deel 2.1[]} |"},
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
  const std::string bronVorm = TKopieBoom(*bron).Vorm();
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.wat));
    std::unique_ptr<TProject> kopie = Kopie(*bron, {c.wat, 0, false});
    EXPECT_EQ(TKopieBoom(*kopie).Vorm(), c.vorm);
    EXPECT_EQ(kopie->GetCode(), "NIEUW");
  }
  EXPECT_EQ(TKopieBoom(*bron).Vorm(), bronVorm);
  EXPECT_EQ(ui.CallsOf("ShowMessage"), std::vector<std::string>{});
}

TEST_F(ProjectCopier, AFullCopyIsStoredAndReadBackEqualToItsSource) {
  std::unique_ptr<TProject> bron = Bron(2, 2, 2);
  std::unique_ptr<TProject> kopie = Kopie(*bron, {KopieAlles, 0xFF, false});
  EXPECT_EQ(TKopieBoom(*kopie).Alles(), TKopieBoom(*bron).Alles());
  EXPECT_NE(kopie->GetID(), bron->GetID());
  EXPECT_EQ(kopie->GetOmschrijving(), "nieuw project");

  // With the project's own fields the copy takes the description too.
  std::unique_ptr<TProject> metVelden = Kopie(*bron, {KopieAlles, 0xFF, true});
  EXPECT_EQ(metVelden->GetOmschrijving(), bron->GetOmschrijving());
  EXPECT_EQ(TKopieBoom(*metVelden).Alles(), TKopieBoom(*bron).Alles());
}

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
// for the frame (203) with 101, 102 and 103, none with 105.
TEST_F(ProjectCopier, PriceItemsKeepTheSourcesValuesOrTakeTodaysStandard) {
  // An article the catalogue does not have (any longer).
  TArtikelPrijs oudePrijs(998, true);
  oudePrijs.SetPrijs(PrijsInkoop, KopieEur(3));
  TArtikel oud(999, true);
  oud.SetName("Oude beits");
  oud.SetArtikelGroep(catalogus.GetArtikelGroepById(122));
  oud.SetPrijs(&oudePrijs);
  std::unique_ptr<TProject> bron = MaakDemoProject(catalogus, 1, 1, 1);
  TProjectDeelRegel* regel =
      static_cast<Tprojectdeel*>(static_cast<TCalc*>(bron->GetCalc())
                                     ->GetHoofdProjectdeel(0)
                                     ->GetProjectdeel(0))
          ->GetRegel(0);
  TConcrArtikel* grondverf = regel->GetBewerking(1)->GetConcrArtikel();
  TConcrArtikel* lak = regel->GetBewerking(2)->GetConcrArtikel();
  const TMoney grondverfInkoop = catalogus.GetArtikelById(301)->GetPrijs()->GetPrijs(PrijsInkoop);
  const TMoney lakInkoop = catalogus.GetArtikelById(302)->GetPrijs()->GetPrijs(PrijsInkoop);
  grondverf->SetPrijs(PrijsInkoop, grondverfInkoop + KopieEur(0.01));  // equal within a cent
  lak->SetPrijs(PrijsInkoop, lakInkoop + KopieEur(1));
  TconcrBewerking* losLak = regel->GetLosseBewerking(1);
  auto* beits = new TConcrArtikel(&oud, losLak);
  losLak->SetConcrArtikel(beits);
  beits->SetPrijs(PrijsInkoop, KopieEur(2.5));
  bron->update();

  struct Case {
    TVerschilSoorten items;
    const char* project;
    const char* factoren;
    std::vector<std::string> bewerkingen;
  } cases[] = {
      {0xFF,
       "btw 21,00 lonen 31,50/46,25 korting 15,00",
       "calc 0 factoren 21 0 0 0 6 0 0 0 0",
       {"bewerking 101 tijd 30000", "bewerking 102 tijd 40000 artikel 301 verbruik 0.09 prijzen 9,96",
        "bewerking 103 tijd 50000 artikel 302 verbruik 0.1 prijzen 15,50",
        "bewerking 101 tijd 25000", "bewerking 105 tijd 60000 artikel 999 verbruik 0 prijzen 2,50"}},
      {0,
       "btw 9,00 lonen 40,00/55,00 korting 0,00",
       "calc 0 factoren 0 0 0 0 0 0 0 0 0",
       {"bewerking 101 tijd 25000", "bewerking 102 tijd 30000 artikel 301 verbruik 0.03 prijzen 9,96",
        "bewerking 103 tijd 45000 artikel 302 verbruik 0.025 prijzen 14,50",
        "bewerking 101 tijd 25000", "bewerking 105 tijd 60000 artikel 999 verbruik 0 prijzen 2,50"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.items));
    std::unique_ptr<TProject> kopie = Kopie(*bron, {KopieAlles, c.items, false});
    std::istringstream alles(TKopieBoom(*kopie).Alles());
    std::string regelTekst;
    std::vector<std::string> bewerkingen;
    std::getline(alles, regelTekst);
    EXPECT_EQ(regelTekst, c.project);
    std::getline(alles, regelTekst);
    EXPECT_EQ(regelTekst, c.factoren);
    while (std::getline(alles, regelTekst))
      if (regelTekst.rfind(" bewerking", 0) == 0) {
        // The purchase price only: the sales price follows it.
        bewerkingen.push_back(regelTekst.substr(1, regelTekst.find('/') - 1));
      }
    EXPECT_EQ(bewerkingen, c.bewerkingen);
  }
}

TEST_F(ProjectCopier, ASourceWithoutCalculationStillSetsVatWagesAndDiscount) {
  std::unique_ptr<TProject> bron = Bron();
  bron->SetCalcSoort(3);
  auto doel = std::make_unique<TProject>();
  doel->SetCode("NIEUW");
  doel->update();
  const std::string leeg = TKopieBoom(*doel).Vorm();
  TprojectCopier copier;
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
