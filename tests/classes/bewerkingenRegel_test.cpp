// The operations window's rules without the window: the norm cell's colour,
// the own-dimension panel's height, a price typed per display unit.
#include "classes/calcEditor/bewerkingenRegel.h"

#include <gtest/gtest.h>

#include "classes/calcBewOpBouwdeel.h"
#include "catalogusFixture.h"

namespace {

constexpr TColor RegelAlleenLezen = 0xB0FFFF;

class BewerkingenRegel : public ::testing::Test {
 protected:
  TCatalogus cat;
  TTestMargeCalc calc;
  TTestRegel* regel = nullptr;

  void SetUp() override {
    cat.StandaardNormen();
    regel = new TTestRegel(cat.kozijn);
    calc.AddChild(0, regel, false);
  }
  TconcrBewerking* Op(TBewerking* bewerking, TArtikel* artikel) {
    TconcrBewerking* op = regel->AddBewerking(bewerking);
    op->GetCalculator()->Bereken();
    if (artikel != nullptr) {
      op->GetCalculator()->SetArtikel(artikel);
      op->SetConcrArtikel(new TConcrArtikel(artikel, op));
    }
    return op;
  }
};

}  // namespace

TEST_F(BewerkingenRegel, TheNormCellShowsWhereTheNormComesFrom) {
  // A program norm: the colour of its kind.
  TconcrBewerking* programma = Op(cat.aflakken, cat.hoogglans);
  EXPECT_EQ(NormKleur(*programma, RegelAlleenLezen), GetNormKleur(TNormboekNorm::StaticClass()));

  // A user norm: its own colour only while its time differs from the program's.
  struct Geval {
    double tijd;
    TColor kleur;
  };
  for (const Geval& g : {Geval{9, GetNormKleur(TUserNorm::StaticClass())},
                         Geval{8, GetNormKleur(TNormboekNorm::StaticClass())}}) {
    SCOPED_TRACE(g.tijd);
    TCatalogus eigen;
    eigen.StandaardNormen();
    eigen.data.userNormRijen.push_back({77, eigen.aflakken, eigen.kozijn, eigen.lak, g.tijd, -1});
    TTestMargeCalc c;
    auto* r = new TTestRegel(eigen.kozijn);
    c.AddChild(0, r, false);
    TconcrBewerking* op = r->AddBewerking(eigen.aflakken);
    op->GetCalculator()->Bereken();
    op->GetCalculator()->SetArtikel(eigen.hoogglans);
    op->SetConcrArtikel(new TConcrArtikel(eigen.hoogglans, op));
    op->SetNormSoort(TUserNorm::StaticClass());
    EXPECT_EQ(NormKleur(*op, RegelAlleenLezen), g.kleur);
  }
}

TEST_F(BewerkingenRegel, AUserNormWithoutAnyNormForItsArticleGetsTheReadOnlyColour) {
  TconcrBewerking* op = Op(cat.aflakken, cat.hoogglans);
  op->GetConcrArtikel()->SetArtikelGroep(cat.plamuur);  // no norm for it nor its main group
  op->SetNormSoort(TUserNorm::StaticClass());
  EXPECT_EQ(NormKleur(*op, RegelAlleenLezen), RegelAlleenLezen);
  // Without an article the kind decides.
  TconcrBewerking* zonder = Op(cat.schuren, nullptr);
  zonder->SetNormSoort(TUserNorm::StaticClass());
  EXPECT_EQ(NormKleur(*zonder, RegelAlleenLezen), GetNormKleur(TUserNorm::StaticClass()));
}

TEST_F(BewerkingenRegel, TheOwnDimensionPanelGrowsWithItsRowsUpToSix) {
  struct Geval {
    int aantal, hoogte;
  };
  for (const Geval& g : {Geval{0, 100}, Geval{1, 100}, Geval{2, 100}, Geval{3, 120},
                         Geval{7, 200}, Geval{30, 200}}) {
    SCOPED_TRACE(g.aantal);
    EXPECT_EQ(EigenAfmetingPanelHoogte(g.aantal, 20), g.hoogte);
  }
}

TEST_F(BewerkingenRegel, APriceTypedPerPackageIsOfferedPerUnit) {
  TconcrBewerking* op = Op(cat.aflakken, cat.hoogglans);
  TConcrArtikel* art = op->GetConcrArtikel();
  TVerpakking verpakking(art);
  verpakking.SetGegevens(cat.blik, cat.liter, 2.5);
  art->SetVerpakking(&verpakking);
  const TMoney voor = art->GetPrijs(PrijsVerkoop);
  TMoney oud = 0, nieuw = 0;
  ZetPrijsPerToonEenheid(*art, Eur(60), oud, nieuw);  // 60.00 a tin of 2.5 litre
  EXPECT_EQ(oud, voor);
  EXPECT_EQ(nieuw, Eur(24));
  EXPECT_EQ(art->GetVerpakkingPrijs(PrijsVerkoop), Eur(60));

  // Without packaging the display unit is the unit itself.
  art->VerwijderVerpakking();
  ZetPrijsPerToonEenheid(*art, Eur(30), oud, nieuw);
  EXPECT_EQ(oud, Eur(24));
  EXPECT_EQ(nieuw, Eur(30));
}
