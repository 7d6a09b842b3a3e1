// The glass forms' rules on the small glass catalogue: map colours, the
// height choices, the NEN verdict with the too-thick rule, the proposal
// threshold, the pane checks, the chooser's list and the editor's bounds.
#include <gtest/gtest.h>

#include "UI/glass/core/glasRegelsU.h"
#include "UI/glass/core/vulGlasStandU.h"
#include "classes/Glas/glasGlobalsU.h"
#include "classes/glasCalculatorU.h"
#include "classes/glasFixture.h"

namespace {

// Fixture with the small catalogue and a calculator at a fixed location, so a verdict depends on
// the pane and its area alone. The order of the members matters: calc is given the address of
// project, so project must be made before it and destroyed after it. The calculator comes from
// calc and is not deleted here.
class GlasRegels : public ::testing::Test {
 protected:
  GlasRegels() : calc(-1, &project) {
    calculator = calc.GetGlasCalculator();
    // Region 1, open surroundings, 10 m: the table's first row.
    calculator->SetLocatie({10, 1, false});
  }
  TGlasCatalogus cat;
  TProject project;
  TCalc calc;
  TGlasCalculator* calculator = nullptr;
};

}  // namespace

TEST(GlasInfoRegels, MapColoursChooseARegionAndTheCoastalStripFollows) {
  struct Case {
    uint32_t rgb;
    int regio;
  };
  // The colour has to match exactly, as 0xFE0000 is already no region, but the top byte is
  // ignored: 0xFFFF0000 is region 1 just like 0xFF0000.
  for (const Case& c :
       {Case{0xFF0000, 1}, Case{0x00FF00, 2}, Case{0xFFFF00, 3}, Case{0xFFFF0000, 1},
        Case{0xFE0000, 0}, Case{0xFFFFFF, 0}, Case{0x808080, 0}, Case{0x0000FF, 0}}) {
    EXPECT_EQ(RegioVanKleur(c.rgb), c.regio) << std::hex << c.rgb;
    // The way back is tested for real regions only, since many colours share the answer 0.
    // KleurVanRegio gives no top byte, hence the mask.
    if (c.regio > 0) {
      EXPECT_EQ(KleurVanRegio(c.regio), c.rgb & 0xFFFFFF);
    }
  }

  TGlasInfoStand stand;
  EXPECT_FALSE(stand.IsGeldig());
  // A click outside the regions returns false and leaves the region at its starting -1; the 0 of
  // RegioVanKleur is not stored.
  EXPECT_FALSE(stand.KlikKleur(0xFFFFFF));
  EXPECT_EQ(stand.locatie.regio, -1);
  EXPECT_TRUE(stand.KlikKleur(0x00FF00));
  EXPECT_TRUE(stand.KuststrookMogelijk());
  stand.kuststrook = true;
  // A grey point changes nothing, the strip stays.
  EXPECT_FALSE(stand.KlikKleur(0x808080));
  EXPECT_EQ(stand.locatie.regio, 2);
  EXPECT_TRUE(stand.kuststrook);
  // Moving from region 2 to region 3, which has no coastal strip, also clears the tick, so a strip
  // chosen earlier cannot stay behind unseen.
  EXPECT_TRUE(stand.KlikKleur(0xFFFF00));
  EXPECT_FALSE(stand.kuststrook);
  EXPECT_FALSE(stand.KuststrookMogelijk());
  // With a region chosen the height decides: 0 is not valid and 1 is the first that is.
  stand.locatie.hoogte = 0;
  EXPECT_FALSE(stand.IsGeldig());
  stand.locatie.hoogte = 1;
  EXPECT_TRUE(stand.IsGeldig());
}

TEST_F(GlasRegels, TheHeightListIsTheTablesKeyHeightsOrWholeMetres) {
  EXPECT_EQ(MaximaleHoogtes(&cat.nen), (std::vector<int>{10, 20, 50}));
  TGlasNenTable leeg;
  // An empty table and a null pointer are treated alike: the list falls back to 1 up to 100
  // metres. The casts give both entries the one type that the braced list needs.
  for (const TGlasNenTable* tabel :
       {static_cast<const TGlasNenTable*>(&leeg), static_cast<const TGlasNenTable*>(nullptr)}) {
    const std::vector<int> hoogtes = MaximaleHoogtes(tabel);
    ASSERT_EQ(hoogtes.size(), 100u);
    EXPECT_EQ(hoogtes.front(), 1);
    EXPECT_EQ(hoogtes.back(), 100);
  }
}

TEST_F(GlasRegels, TheNENVerdictAndTheTooThickRule) {
  struct Case {
    TRuit* ruit;
    float oppervlakte;
    const char* tekst;
    TOordeelKleur kleur;
  };
  // 6-15-4 is allowed up to 3.5 m², the lighter 4-15-4 up to 2.5 m².
  for (const Case& c : {Case{cat.hrNeon, 2.40f, "Ja (te dik)", TOordeelKleur::Paars},
                        Case{cat.hrNeon, 2.49f, "Ja", TOordeelKleur::Groen},
                        Case{cat.hrNeon, 3.50f, "Ja", TOordeelKleur::Groen},
                        Case{cat.hrNeon, 3.60f, "Nee", TOordeelKleur::Rood},
                        Case{cat.float4, 1.00f, "Ja", TOordeelKleur::Groen},
                        Case{nullptr, 1.00f, "Onbekend", TOordeelKleur::Zwart}}) {
    const int oordeel = calculator->NENOordeel(c.ruit, c.oppervlakte);
    const bool teDik = IsTeDik(*calculator, c.ruit, c.oppervlakte);
    EXPECT_EQ(NENOordeelTekst(oordeel, teDik), c.tekst) << c.oppervlakte;
    EXPECT_EQ(NENOordeelKleur(oordeel, teDik), c.kleur) << c.oppervlakte;
  }
  // A "Nee" is never too thick, whatever lighter pane exists.
  EXPECT_FALSE(IsTeDik(*calculator, cat.hrNeon, 3.6f));
  // Without a location every verdict is unknown.
  calculator->SetLocatie({});
  EXPECT_EQ(NENOordeelTekst(calculator->NENOordeel(cat.float4, 1), false), "Onbekend");
}

TEST_F(GlasRegels, PaneCellsAreCheckedAndAnArticleIsProposedAboveTheThreshold) {
  Tprofiel werkprofiel(-1, true);
  TGlasProfiel& profiel = *werkprofiel.GetGlasProfiel();
  TconcrRuit voorbeeld;
  voorbeeld.SetRuit(cat.float4);
  // Gives the profile one line, float glass that is not laminated. That line is the source of the
  // article proposed further down.
  profiel.ZetKeuze(MaakGlasKeuze(calculator->GetLocatie(), false, false, GlasSoortGeen, 1),
                   voorbeeld);
  ASSERT_EQ(profiel.AantalRegels(), 1);
  TconcrRuitListO ruiten;
  TvulGlasStand stand(*calculator, ruiten, false, &profiel);
  ASSERT_EQ(stand.NieuweRuit(-1), 0);
  EXPECT_EQ(stand.CelTekst(0, vgAantal), "1");
  // A row without sizes counts as complete although it has no article; once it has sizes the
  // article is required, as the 300 x 300 row below shows.
  EXPECT_TRUE(stand.IsCompleet(0));  // 0 x 0

  struct Case {
    int kolom;
    const char* tekst;
    const char* melding;  // empty: accepted
  };
  // The cases work on one row and build on each other: the count goes from 1, past the refused -1,
  // to 0 and then 2, which is why the refused "twee" below still finds 2.
  for (const Case& c :
       {Case{vgAantal, "-1", "-1 mag niet negatief zijn "}, Case{vgAantal, "0", ""},
        Case{vgAantal, "2", ""}, Case{vgBreedte, "-5", "De Breedte moet groter dan 0 zijn"},
        Case{vgBreedte, "0", ""}, Case{vgHoogte, "-0,1", "De hoogte moet groter dan 0 zijn"},
        Case{vgHoogte, "0", ""}}) {
    // Kept because a refused entry must leave the cell as it was, while an accepted one shows the
    // typed text.
    const std::string voor = stand.CelTekst(0, c.kolom);
    const std::string melding = stand.ZetCel(0, c.kolom, c.tekst);
    EXPECT_EQ(melding, c.melding) << c.tekst;
    EXPECT_EQ(stand.CelTekst(0, c.kolom), *c.melding ? voor : std::string(c.tekst)) << c.tekst;
  }
  EXPECT_NE(stand.ZetCel(0, vgAantal, "twee"), "");
  EXPECT_EQ(stand.CelTekst(0, vgAantal), "2");

  // 300 x 300 mm is 0.09 m²: no proposal; 400 x 300 mm is 0.12 m².
  EXPECT_EQ(stand.ZetCel(0, vgBreedte, "300"), "");
  EXPECT_EQ(stand.ZetCel(0, vgHoogte, "300"), "");
  EXPECT_EQ(stand.CelTekst(0, vgOppervlakte), "0,09");
  EXPECT_EQ(stand.Ruit(0)->GetRuit(), nullptr);
  EXPECT_FALSE(stand.IsCompleet(0));
  // 400,5 x 300 mm is 0.12015 m², over the threshold, so changing the width alone is enough to
  // bring in the profile's article.
  EXPECT_EQ(stand.ZetCel(0, vgBreedte, "400,5"), "");
  EXPECT_EQ(stand.CelTekst(0, vgBreedte), "400,5");
  EXPECT_EQ(stand.Ruit(0)->GetRuit(), cat.float4);
  EXPECT_EQ(stand.CelTekst(0, vgSoort), "Float");
  EXPECT_EQ(stand.CelTekst(0, vgNEN), "Ja");
  // The threshold itself gets no proposal; the area has to be above 0.1 m².
  EXPECT_FALSE(KrijgtVoorstel(0.1f));
  EXPECT_TRUE(KrijgtVoorstel(0.1001f));

  // Checking "Gelaagd" drops the article: the profile has no laminated line.
  stand.KlikEigenschap(0, vgGelaagd, true);
  EXPECT_EQ(stand.Ruit(0)->GetRuit(), nullptr);
  EXPECT_TRUE(stand.Gelaagd(0));
  // A tick also becomes the default of the state, not just a property of this row; the same goes
  // for the kind of glass after "Gehard".
  EXPECT_TRUE(stand.DefGelaagd());
  stand.KlikEigenschap(0, vgGehard, true);
  EXPECT_EQ(stand.DefGlasSoort(), GlasSoortFT);
  EXPECT_TRUE(stand.Gehard(0));
}

TEST_F(GlasRegels, RowsAreAddedRemovedAndCheckedBeforeOk) {
  TconcrRuitListO ruiten;
  // No profile here: choosing an article and adding rows must work without one.
  TvulGlasStand stand(*calculator, ruiten, true, nullptr);
  stand.NieuweRuit(-1);
  stand.ZetCel(0, vgBreedte, "1000");
  stand.ZetCel(0, vgHoogte, "1200");
  // An incomplete row gets no follower.
  EXPECT_EQ(stand.NieuweRuit(0), -1);
  EXPECT_EQ(stand.Aantal(), 1);
  ASSERT_EQ(stand.EersteZonderArtikel(), 0);
  // The message gives metres while the cells hold millimetres: 1000 and 1200 become 1,00 and 1,20.
  EXPECT_EQ(stand.ZonderArtikelMelding(0),
            "U heeft nog geen soort ruit (merk, dikte...) gekozen voor de ruit met breedte 1,00 "
            "en hoogte 1,20.\r\nKlik in de kolom 'soort glas' en klik daarna op de drie puntjes "
            "om een soort ruit te kiezen");

  // Choosing stores in no profile without one, and the defaults follow.
  stand.KiesArtikel(0, cat.hr, true);
  EXPECT_EQ(stand.EersteZonderArtikel(), -1);
  EXPECT_EQ(stand.CelTekst(0, vgNEN), "Ja");
  // A row added after a complete one takes over its article and its height of 1200, so a series of
  // like panes needs little typing.
  ASSERT_EQ(stand.NieuweRuit(0), 1);
  EXPECT_EQ(stand.Ruit(1)->GetRuit(), cat.hr);
  EXPECT_EQ(stand.CelTekst(1, vgHoogte), "1200");
  // With -1 there is no row to copy from: the new row goes to the end, without an article, and is
  // the one EersteZonderArtikel finds.
  ASSERT_EQ(stand.NieuweRuit(-1), 2);
  EXPECT_EQ(stand.EersteZonderArtikel(), 2);
  // The result is the row to go on with: removing the last of three gives 1, the new last;
  // removing the first of two gives 0, the row that moved up. With no rows left it is -1.
  EXPECT_EQ(stand.VerwijderRuit(2), 1);
  EXPECT_EQ(stand.VerwijderRuit(0), 0);
  EXPECT_EQ(stand.Aantal(), 1);
  stand.VerwijderAlle();
  EXPECT_EQ(stand.Aantal(), 0);
  EXPECT_EQ(stand.VerwijderRuit(0), -1);
}

TEST_F(GlasRegels, AChoiceGoesIntoTheProfileOnlyWhenAskedAndTheTableKnowsThePane) {
  Tprofiel werkprofiel(-1, true);
  TGlasProfiel& profiel = *werkprofiel.GetGlasProfiel();
  TconcrRuitListO ruiten;
  TvulGlasStand stand(*calculator, ruiten, false, &profiel);
  stand.NieuweRuit(-1);
  stand.ZetCel(0, vgBreedte, "1000");
  stand.ZetCel(0, vgHoogte, "1000");
  // The last argument decides whether the choice is remembered; with false the row gets its
  // article and the profile stays empty.
  stand.KiesArtikel(0, cat.float4, false);
  EXPECT_EQ(profiel.AantalRegels(), 0);
  stand.KiesArtikel(0, cat.gelaagd, true);
  ASSERT_EQ(profiel.AantalRegels(), 1);
  EXPECT_EQ(profiel.GetRegel(0)->GetRuit(), cat.gelaagd);
  // The default follows the chosen article: laminated glass turns it on without a click on
  // "Gelaagd".
  EXPECT_TRUE(stand.DefGelaagd());
  // A pane outside the table is not remembered.
  TRuit vreemd;
  vreemd.SetCode("5");
  // Asked to remember, but the pane is not in the table, so the profile keeps its single line.
  stand.KiesArtikel(0, &vreemd, true);
  EXPECT_EQ(profiel.AantalRegels(), 1);
}

TEST_F(GlasRegels, TheChooserFiltersAndSortsThePanes) {
  auto namen = [](const TRuitList& lijst) {
    std::vector<std::string> n;
    for (TRuit* r : lijst)
      n.push_back(r->GetName());
    return n;
  };
  TRuitList lijst;
  TKiesGlasFilter filter;
  filter.oppervlakte = 1;
  // The list is filled anew on each call: lijst is reused throughout, and panes of an earlier
  // filter must not remain in it.
  KiesGlasLijst(*calculator, filter, lijst);
  EXPECT_EQ(namen(lijst), (std::vector<std::string>{"Float"}));
  filter.enkelglas = false;
  // At 3 m² just HR+++ passes the table. Without the NEN filter HR++ returns, and it is listed
  // before HR+++.
  filter.oppervlakte = 3;
  KiesGlasLijst(*calculator, filter, lijst);
  EXPECT_EQ(namen(lijst), (std::vector<std::string>{"HR+++"}));
  filter.volgensNEN = false;
  KiesGlasLijst(*calculator, filter, lijst);
  EXPECT_EQ(namen(lijst), (std::vector<std::string>{"HR++", "HR+++"}));
  // Without a location nothing is judged "Ja": "Volgens NEN" lists none.
  calculator->SetLocatie({});
  filter.volgensNEN = true;
  KiesGlasLijst(*calculator, filter, lijst);
  EXPECT_EQ(lijst.Count(), 0);
  // Back to the defaults, which also undoes enkelglas = false. The NEN filter must go off again,
  // since the location is still empty and nothing would be listed.
  filter = {};
  filter.gelaagd = true;
  filter.volgensNEN = false;
  KiesGlasLijst(*calculator, filter, lijst);
  EXPECT_EQ(namen(lijst), (std::vector<std::string>{"Gelaagd"}));

  TNamedIDlist producenten;
  // The producers are found without a location, unlike the panes under "Volgens NEN".
  KiesGlasProducenten(*calculator, producenten);
  EXPECT_EQ(producenten.Count(), 1);
  EXPECT_EQ(GlasSoortCode(GlasSoortFT), "FT");
  EXPECT_EQ(GlasSoortCode(GlasSoortHS), "HS");
  EXPECT_EQ(GlasSoortCode(GlasSoortGeen), "");
}

TEST(GlasOpbouwRegels, TheUpDownsStayWithinTheirBounds) {
  struct Case {
    int gevraagd, laag, spouw;
  };
  // Values out of range are moved to the nearest bound and not refused. A pane layer runs from 1
  // to 19 and a cavity from 1 to 39, so a request for 20 gives 19 for the layer but stays 20 for
  // the cavity.
  for (const Case& c : {Case{-3, 1, 1}, Case{0, 1, 1}, Case{1, 1, 1}, Case{19, 19, 19},
                        Case{20, 19, 20}, Case{39, 19, 39}, Case{40, 19, 39}}) {
    EXPECT_EQ(BegrensLaag(c.gevraagd), c.laag) << c.gevraagd;
    EXPECT_EQ(BegrensSpouw(c.gevraagd), c.spouw) << c.gevraagd;
  }
}
