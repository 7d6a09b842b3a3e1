// A changed norm consumption, price or article offered to the like
// operations of the calculation: who is found, who is asked, who changes.
#include "classes/calcEditor/andereBewerkingen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "catalogusFixture.h"
#include "classes/calcBewOpBouwdeel.h"
#include "classes/calcEditor/bewerkingenRegel.h"
#include "classes/concrArtikelU.h"
#include "classes/prijsU.h"

namespace {

// Records what it was offered and leaves ticked only the positions in kies
// (all of them unless set); afbreken answers Cancel with nothing ticked.
class TScriptKeuze : public TAndereBewerkingenKeuze {
 public:
  std::vector<int> kies{-1};
  bool afbreken = false;
  std::vector<std::string> gevraagd;
  std::vector<TconcrBewerking*> aangeboden;

  int KiesNormVerbruik(TconcrBewerkingList& a, TconcrBewerkingList& g, double nieuw,
                       double oud) override {
    gevraagd.push_back(Format("verbruik %d <- %d", int(std::lround(nieuw * 10000)),
                              int(std::lround(oud * 10000))));
    return Antwoord(a, g);
  }
  int KiesPrijs(TconcrBewerkingList& a, TconcrBewerkingList& g, TMoney nieuw, TMoney oud) override {
    gevraagd.push_back(Format("prijs %d <- %d", int(nieuw), int(oud)));
    return Antwoord(a, g);
  }
  int KiesArtikel(TconcrBewerking& bewerking, TconcrBewerkingList& a, TconcrBewerkingList& g,
                  TArtikel* nieuw, TArtikel* oud) override {
    gevraagd.push_back("artikel " + bewerking.GetName() + ": " + nieuw->GetName() + " <- " +
                       (oud != nullptr ? oud->GetName() : "geen"));
    return Antwoord(a, g);
  }

 private:
  int Antwoord(TconcrBewerkingList& a, TconcrBewerkingList& g) {
    aangeboden.assign(a.begin(), a.end());
    if (afbreken) return mrCancel;
    for (int i = 0; i < a.Count(); ++i)
      if (kies == std::vector<int>{-1} || std::find(kies.begin(), kies.end(), i) != kies.end())
        g.Add(a.Get(i));
    return mrOk;
  }
};

// Three lines: two frames, each primed with white primer (the second also
// once without an article) and one lacquered; and a door primed white.
class AndereBewerkingen : public ::testing::Test {
 protected:
  TCatalogus cat;
  TTestMargeCalc calc;
  TTestRegel *kozijnA = nullptr, *kozijnB = nullptr, *deur = nullptr;
  TconcrBewerking *grondA, *lakA, *grondB, *grondBZonder, *grondDeur;
  TScriptKeuze keuze;

  void SetUp() override {
    cat.StandaardNormen();
    kozijnA = Regel(cat.kozijn);
    kozijnB = Regel(cat.kozijn);
    deur = Regel(cat.deur);
    grondA = Op(kozijnA, cat.grondverven, cat.wit);
    lakA = Op(kozijnA, cat.aflakken, cat.hoogglans);
    grondB = Op(kozijnB, cat.grondverven, cat.wit);
    grondBZonder = Op(kozijnB, cat.grondverven, nullptr);
    grondDeur = Op(deur, cat.grondverven, cat.wit);
  }
  TTestRegel* Regel(TBouwdeel* bouwdeel) {
    auto* regel = new TTestRegel(bouwdeel);
    calc.AddChild(0, regel, true);
    return regel;
  }
  TconcrBewerking* Op(TTestRegel* regel, TBewerking* bewerking, TArtikel* artikel) {
    TconcrBewerking* op = regel->AddBewerking(bewerking);
    op->GetCalculator()->Bereken();
    if (artikel != nullptr) {
      op->GetCalculator()->SetArtikel(artikel);
      op->SetConcrArtikel(new TConcrArtikel(artikel, op));
    }
    return op;
  }
  // The writes of calculation articles (an unsaved operation is saved first).
  std::vector<std::string> ArtikelOpslagen() const {
    std::vector<std::string> uit;
    for (const std::string& c : cat.data.calls)
      if (c.find("ConcrArtikel") != std::string::npos) uit.push_back(c);
    return uit;
  }
  template <class V>
  std::vector<TconcrBewerking*> Gevonden(V&& visitor) {
    calc.Accept(visitor);
    TconcrBewerkingList lijst;
    visitor.GetBewerkingen(lijst);
    EXPECT_EQ(visitor.Count(), lijst.Count());
    return {lijst.begin(), lijst.end()};
  }
};

using Ops = std::vector<TconcrBewerking*>;

}  // namespace

TEST_F(AndereBewerkingen, TheVisitorsFindTheirOperationsInCalculationOrder) {
  EXPECT_EQ(Gevonden(TartikelNormVisitor(cat.grondverven, cat.wit, cat.kozijn)),
            (Ops{grondA, grondB}));
  EXPECT_EQ(Gevonden(TartikelPrijsVisitor(cat.wit)), (Ops{grondA, grondB, grondDeur}));
  EXPECT_EQ(Gevonden(TartikelPrijsVisitor(cat.vuller)), Ops{});
  // Another article than the lacquer: the primed frames, not the one without article.
  EXPECT_EQ(Gevonden(TDifferentArtikelVisitor(cat.grondverven, cat.hoogglans, cat.kozijn)),
            (Ops{grondA, grondB}));
  EXPECT_EQ(Gevonden(TDifferentArtikelVisitor(cat.grondverven, cat.wit, cat.kozijn)), Ops{});
}

TEST_F(AndereBewerkingen, ANormConsumptionGoesOnlyToTheTickedLikeOperations) {
  const double voorB = grondB->GetConcrArtikel()->GetNormVerbruik();
  const double voorDeur = grondDeur->GetConcrArtikel()->GetNormVerbruik();
  // Unchanged: nothing asked.
  PasNormVerbruikToeOpAndere(*grondA->GetConcrArtikel(), 0.5, 0.5, keuze);
  EXPECT_TRUE(keuze.gevraagd.empty());

  struct Geval {
    std::vector<int> kies;
    bool afbreken;
    double verwachtB;
  };
  for (const Geval& g : {Geval{{0}, false, voorB}, Geval{{}, false, voorB},
                         Geval{{0, 1}, true, voorB}, Geval{{0, 1}, false, 0.25}}) {
    SCOPED_TRACE(g.kies.size() * 10 + g.afbreken);
    keuze.kies = g.kies;
    keuze.afbreken = g.afbreken;
    keuze.gevraagd.clear();
    grondA->GetConcrArtikel()->SetNormVerbruik(0.25);
    PasNormVerbruikToeOpAndere(*grondA->GetConcrArtikel(), 0.25, 0.1, keuze);
    EXPECT_EQ(keuze.gevraagd, std::vector<std::string>{"verbruik 2500 <- 1000"});
    EXPECT_EQ(keuze.aangeboden, (Ops{grondA, grondB}));
    EXPECT_DOUBLE_EQ(grondB->GetConcrArtikel()->GetNormVerbruik(), g.verwachtB);
  }
  EXPECT_DOUBLE_EQ(grondDeur->GetConcrArtikel()->GetNormVerbruik(), voorDeur);
  EXPECT_EQ(grondBZonder->GetConcrArtikel(), nullptr);

  // The only operation with its article on its building part: nothing asked.
  keuze.gevraagd.clear();
  PasNormVerbruikToeOpAndere(*lakA->GetConcrArtikel(), 0.3, 0.08, keuze);
  EXPECT_TRUE(keuze.gevraagd.empty());
}

TEST_F(AndereBewerkingen, APackagedPriceReachesTheOthersAsThePricePerUnit) {
  // Primer in cans of 2.5 litre: the grid shows and takes the price of a can.
  TConcrArtikel* art = grondA->GetConcrArtikel();
  TVerpakking verpakking(art);
  verpakking.SetGegevens(cat.blik, cat.liter, 2.5);
  art->SetVerpakking(&verpakking);
  const TMoney perEenheidVoor = art->GetPrijs(PrijsVerkoop);
  TMoney oud = 0, nieuw = 0;
  ZetPrijsPerToonEenheid(*art, Eur(50), oud, nieuw);
  EXPECT_EQ(oud, perEenheidVoor);
  EXPECT_EQ(nieuw, Eur(20));
  keuze.kies = {0, 2};  // the door, not the second frame
  PasPrijsToeOpAndere(*art, nieuw, oud, keuze);
  EXPECT_EQ(keuze.gevraagd,
            std::vector<std::string>{Format("prijs %d <- %d", int(Eur(20)), int(oud))});
  EXPECT_EQ(keuze.aangeboden, (Ops{grondA, grondB, grondDeur}));
  EXPECT_EQ(grondDeur->GetConcrArtikel()->GetPrijs(PrijsVerkoop), Eur(20));
  EXPECT_EQ(grondB->GetConcrArtikel()->GetPrijs(PrijsVerkoop), perEenheidVoor);
  EXPECT_EQ(art->GetPrijs(PrijsVerkoop), Eur(20));
  art->VerwijderVerpakking();

  // A price of an article nobody else uses asks nothing.
  keuze.gevraagd.clear();
  PasPrijsToeOpAndere(*lakA->GetConcrArtikel(), Eur(1), Eur(2), keuze);
  EXPECT_TRUE(keuze.gevraagd.empty());
}

TEST_F(AndereBewerkingen, AReplacedArticleIsOfferedToTheOtherLikeOperationsAndAlwaysStored) {
  TConcrArtikel* art = grondA->GetConcrArtikel();
  art->SetCatalogusArtikel(cat.hoogglans);
  art->SetNormVerbruik(0.33);
  grondA->SetNormTijd(70000);
  cat.data.calls.clear();
  PasArtikelToeOpAndere(cat.wit, *art, keuze);
  // Not the edited operation itself, not the one without article, not the door.
  EXPECT_EQ(keuze.gevraagd,
            std::vector<std::string>{"artikel Grondverven: Lak hoogglans <- Grondverf wit"});
  EXPECT_EQ(keuze.aangeboden, Ops{grondB});
  TConcrArtikel* b = grondB->GetConcrArtikel();
  EXPECT_EQ(b->GetArtikel(), cat.hoogglans);
  EXPECT_EQ(grondB->GetNormTijd(), 70000);
  EXPECT_DOUBLE_EQ(b->GetNormVerbruik(), 0.33);
  EXPECT_EQ(b->GetPrijs(PrijsVerkoop), cat.hoogglans->GetPrijs()->GetPrijs(PrijsVerkoop));
  EXPECT_EQ(grondDeur->GetConcrArtikel()->GetArtikel(), cat.wit);
  EXPECT_EQ(ArtikelOpslagen(), std::vector<std::string>{"SaveNewConcrArtikel Lak hoogglans"});

  // The same article again asks nothing; a cancelled offer changes nobody
  // else. The article is stored in both cases.
  keuze.gevraagd.clear();
  cat.data.calls.clear();
  PasArtikelToeOpAndere(cat.wit, *grondDeur->GetConcrArtikel(), keuze);
  EXPECT_TRUE(keuze.gevraagd.empty());
  EXPECT_EQ(ArtikelOpslagen().size(), 1u);

  keuze.afbreken = true;
  cat.data.calls.clear();
  b->SetCatalogusArtikel(cat.vuller);
  PasArtikelToeOpAndere(cat.hoogglans, *b, keuze);
  EXPECT_EQ(keuze.aangeboden, Ops{grondA});
  EXPECT_EQ(art->GetArtikel(), cat.hoogglans);
  EXPECT_EQ(ArtikelOpslagen().size(), 1u);
}
