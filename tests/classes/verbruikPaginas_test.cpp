// The article and general-cost pages without a window: the rows of bookings
// in both layouts (packaged, unknown article), typed cells accepted or
// refused with their messages, and the automatic profit on a purchase total.
#include "classes/verbruikPaginasU.h"

#include <gtest/gtest.h>

#include "catalogusFixture.h"
#include "classes/verbruikU.h"
#include "classes/verpakkingObjWrapper.h"

namespace {

using Cellen = std::vector<std::string>;

class VerbruikPaginas : public ::testing::Test {
 protected:
  VerbruikPaginas() {
    blik.SetGegevens(cat.blik, cat.liter, 2.5);
    cat.wit->SetVerpakking(&blik);
    verpakt.SetArtikel(cat.wit);                 // 10.00 / 12.50 a litre, tins of 2.5 litre
    verpakt.SetDatum(EncodeDate(2026, 12, 31));  // ISO week 53
    SetVerbruikTekst(verpakt, "2");
    verpakt.SetKleurNr("RAL 9010");
    verpakt.SetOmschrijving("voordeur");
    los.SetArtikel(cat.vuller);  // 5.00 / 20.00 a kg
    los.SetDatum(EncodeDate(2027, 1, 4));
    los.SetAantal(1.5);
  }
  TCatalogus cat;
  TVerpakking blik{cat.wit};
  TVerbruikArtikel verpakt, los;
};

TEST_F(VerbruikPaginas, ArticleRowsInBothLayouts) {
  EXPECT_EQ(ArtikelRij(verpakt, true),
            (Cellen{"Grondverf wit", "voordeur", "RAL 9010", "31-12-2026", "53", "2,0", "blik",
                    "25,00", "31,25", "62,50"}));
  EXPECT_EQ(ArtikelRij(los, false),
            (Cellen{"Houtvuller", "", "04-01-2027", "01", "1,5", "kg", "5,00", "7,50"}));
  EXPECT_EQ(ArtikelVerpakkingHint(verpakt), "blik (2,5 liter)");
  EXPECT_EQ(ArtikelVerpakkingHint(los), "");

  // A booking whose article left the catalogue still shows and counts.
  TVerbruikArtikel zonder;
  zonder.SetAantal(2);
  zonder.SetKostenPerEenheid(0, Eur(3));
  const Cellen normaal = ArtikelRij(zonder, false);
  EXPECT_EQ(normaal[0], "Onbekend");
  EXPECT_EQ(normaal[5], "Onbekend");
  EXPECT_EQ(normaal[7], "6,00");
  EXPECT_EQ(ArtikelRij(zonder, true)[0], "");
}

TEST_F(VerbruikPaginas, LayoutsAndTheReadOnlyTotal) {
  const TVerbruikLayout& regie = ArtikelLayout(true);
  const TVerbruikLayout& normaal = ArtikelLayout(false);
  EXPECT_EQ(regie.tag, 38);
  EXPECT_EQ(normaal.tag, 31);
  std::vector<int> bewerkbaar;
  for (int col = 0; col < 10; ++col)
    if (regie.IsBewerkbaar(col)) bewerkbaar.push_back(col);
  EXPECT_EQ(bewerkbaar, (std::vector<int>{0, 1, 2, 3, 5, 7, 8}));
  EXPECT_FALSE(normaal.IsBewerkbaar(7));
  EXPECT_EQ(AlgemeenLayout(true).tag, 40);

  // Typing in the total stores nothing and is refused without a message.
  const TMoney voor = verpakt.GetTotaleKosten(1);
  const TCelInvoer invoer = ZetArtikelCel(verpakt, true, 9, "1000");
  EXPECT_FALSE(invoer.geldig);
  EXPECT_EQ(invoer.melding, "");
  EXPECT_EQ(verpakt.GetTotaleKosten(1), voor);
}

TEST_F(VerbruikPaginas, TypedArticleCells) {
  struct Geval {
    bool regie;
    int col;
    const char* tekst;
    bool geldig;
    const char* melding;  // nullptr: any non-empty message
    int toonKolom;        // the cell whose text the rule produced; -1 none
    const char* getoond;
  };
  const Geval gevallen[] = {
      {true, 5, "3", true, "", 5, "3,0"},  // tins
      {true, 5, "1,25", true, "", 5, "1,25"},
      {true, 5, "-1", false, "Verbruik mag niet negatief zijn", -1, nullptr},
      {true, 5, "drie", false, nullptr, -1, nullptr},
      {true, 7, "30", true, "", 7, "30,00"},  // per tin: 12.00 a litre
      {true, 8, "-2", false, "De prijs mag niet negatief zijn", -1, nullptr},
      {true, 8, "", false, nullptr, -1, nullptr},
      {true, 3, "01-01-2027", false, "", -1, nullptr},  // dates from the picker
      {true, 1, "achterdeur", true, "", 1, "achterdeur"},
      {false, 1, "S 1502", true, "", 1, "S 1502"},
      {false, 4, "4", true, "", 4, "4,0"},
      {false, 6, "-1", false, "De prijs mag niet negatief zijn", -1, nullptr},
      {false, 2, "x", false, "", -1, nullptr},
  };
  for (const Geval& g : gevallen) {
    TVerbruikArtikel v;
    v.Assign(&verpakt);
    const Cellen voor = ArtikelRij(v, g.regie);
    const TCelInvoer invoer = ZetArtikelCel(v, g.regie, g.col, g.tekst);
    SCOPED_TRACE(std::string(g.regie ? "regie " : "normaal ") + std::to_string(g.col) + " " +
                 g.tekst);
    EXPECT_EQ(invoer.geldig, g.geldig);
    if (g.melding != nullptr) {
      EXPECT_EQ(invoer.melding, g.melding);
    } else {
      EXPECT_NE(invoer.melding, "");
    }
    const Cellen na = ArtikelRij(v, g.regie);
    if (!g.geldig) {
      EXPECT_EQ(na, voor);
    }
    if (g.toonKolom >= 0) {
      EXPECT_EQ(na[g.toonKolom], g.getoond);
    }
  }
  // A purchase price per tin sets the price per litre; the quantity recomputes.
  TVerbruikArtikel v;
  v.Assign(&verpakt);
  EXPECT_TRUE(ZetArtikelCel(v, true, 7, "30").herbereken);
  EXPECT_EQ(v.GetKostenPerEenheid(0), Eur(12));
  EXPECT_FALSE(ZetArtikelCel(v, true, 2, "RAL 7016").herbereken);

  // A price and a quantity with three decimals show as they are used: the
  // row's quantity times its shown price is its total (2 x 11,965 is 23,93,
  // never 11,96 beside 23,93).
  TVerbruikArtikel d;
  d.Assign(&verpakt);
  ASSERT_TRUE(ZetArtikelCel(d, true, 8, "11,965").geldig);
  Cellen rij = ArtikelRij(d, true);
  EXPECT_EQ((Cellen{rij[5], rij[8], rij[9]}), (Cellen{"2,0", "11,965", "23,93"}));
  ASSERT_TRUE(ZetArtikelCel(d, true, 5, "1,125").geldig);
  rij = ArtikelRij(d, true);
  EXPECT_EQ((Cellen{rij[5], rij[8], rij[9]}), (Cellen{"1,125", "11,965", "13,46"}));
}

TEST_F(VerbruikPaginas, GeneralCostsWithTheAutomaticProfit) {
  TVerbruikAlgemeen steiger;
  steiger.SetDatum(EncodeDate(2027, 1, 1));  // ISO week 53 of 2026
  EXPECT_TRUE(ZetAlgemeenCel(steiger, true, 0, "Steiger", std::nullopt).geldig);

  // 100 with 20 %: 120.00; the sales cell shows it.
  TCelInvoer invoer = ZetAlgemeenCel(steiger, true, 3, "100", Eur(20));
  EXPECT_TRUE(invoer.geldig);
  EXPECT_TRUE(invoer.herbereken);
  EXPECT_EQ(AlgemeenRij(steiger, true),
            (Cellen{"Steiger", "01-01-2027", "53", "100,00", "120,00"}));
  // Without the automatic profit only the purchase total changes.
  ZetAlgemeenCel(steiger, true, 3, "50", std::nullopt);
  EXPECT_EQ(steiger.GetTotaleKosten(1), Eur(120));
  // A typed sales total stands; the normal layout has no sales and no profit.
  ZetAlgemeenCel(steiger, true, 4, "75,5", Eur(20));
  EXPECT_EQ(steiger.GetTotaleKosten(1), Eur(75.50));
  ZetAlgemeenCel(steiger, false, 3, "10", Eur(20));
  EXPECT_EQ(steiger.GetTotaleKosten(1), Eur(75.50));
  EXPECT_FALSE(ZetAlgemeenCel(steiger, false, 4, "1", Eur(20)).geldig);
  EXPECT_EQ(AlgemeenRij(steiger, false), (Cellen{"Steiger", "01-01-2027", "53", "10,00"}));

  invoer = ZetAlgemeenCel(steiger, true, 3, "tien", Eur(20));
  EXPECT_FALSE(invoer.geldig);
  EXPECT_NE(invoer.melding, "");
  EXPECT_EQ(steiger.GetTotaleKosten(0), Eur(10));
  EXPECT_FALSE(ZetAlgemeenCel(steiger, true, 1, "02-01-2027", std::nullopt).geldig);
}

TEST(AangenomenMeerwerk, AmountAtLeastTwoCentsAndAnInvoiceText) {
  struct Geval {
    const char* bedrag;
    const char* tekst;
    int veld;
    const char* melding;  // nullptr: the number check's own message
  };
  const char* teLaag = "Het bedrag voor aangenomen meerwerk moet groter dan 0 zijn";
  const Geval gevallen[] = {
      {"0,02", "Extra kozijn", 0, ""},      {"1250", "Extra kozijn", 0, ""},
      {"0,01", "Extra kozijn", 1, teLaag},  {"0", "", 1, teLaag},  // the amount is checked first
      {"-5", "Extra kozijn", 1, teLaag},    {"", "Extra kozijn", 1, nullptr},
      {"veel", "Extra kozijn", 1, nullptr}, {"0,02", "", 2, "De factuurtekst is nog leeg."},
  };
  for (const Geval& g : gevallen) {
    const TMeerwerkFout fout = ControleerAangenomenMeerwerk(g.bedrag, g.tekst);
    EXPECT_EQ(fout.veld, g.veld) << g.bedrag << " / " << g.tekst;
    if (g.melding != nullptr) {
      EXPECT_EQ(fout.melding, g.melding) << g.bedrag;
    } else {
      EXPECT_NE(fout.melding, "") << g.bedrag;
    }
  }
}

}  // namespace
