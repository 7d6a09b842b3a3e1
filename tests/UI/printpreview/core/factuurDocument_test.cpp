// The invoice documents' tables: the overview of a project's invoices in both
// kinds of handler (an older letter's invoice by its name and share), the time-and-material summary with discount and VAT
// (shifted, rounding up, a reason of its own), and the itemised bookings of
// one invoice per kind.
#include "UI/printpreview/core/factuurDocumentU.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "classes/oudeFacturenU.h"
#include "common/tempFolder.h"
#include "tabelRegels.h"
#include "verbruikStore.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct TSamenvattingGeval {
  const char* naam;
  TMoney korting;
  const char* reden;
  TMoney btw;
  std::vector<std::string> staart;  // the rows after "Totaal"
};

TEST(RegieSamenvatting, DiscountAndVatLines) {
  const std::vector<TSamenvattingGeval> gevallen = {
      {"21 % without discount",
       0,
       "",
       Eur(21),
       {"BTW (21 %) | _21,00_", "Totaal incl. BTW | 121,00"}},
      {"shifted VAT",
       0,
       "",
       0,
       {"Totaal (BTW verlegd)  | 100,00"}},
      {"a discount lowers the total, and the VAT is on what is left",
       Eur(10),
       "",
       Eur(21),
       {"Korting | _- 10,00_", "Totaal inclusief korting | 90,00", "BTW (21 %) | _18,90_",
        "Totaal incl. BTW | 108,90"}},
      {"a negative discount rounds up with a plus",
       -Eur(0.5),
       "",
       0,
       {"Afronding | _+ 0,50_", "Totaal inclusief korting | 100,50",
        "Totaal (BTW verlegd)  | 100,50"}},
      {"the project's reason names the discount",
       Eur(5),
       "Vaste klant",
       Eur(9),
       {"Vaste klant | _- 5,00_", "Totaal inclusief korting | 95,00", "BTW (9 %) | _8,55_",
        "Totaal incl. BTW | 103,55"}},
  };
  for (const TSamenvattingGeval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TRegieCijfers c;
    c.loon = Eur(60);
    c.materiaal = Eur(25);
    c.algemeen = Eur(15);
    c.korting = g.korting;
    c.kortingReden = g.reden;
    c.btwPercentage = g.btw;
    std::vector<std::string> verwacht = {"Loon | 60,00", "Materiaal | 25,00", "Algemeen | _15,00_",
                                         "Totaal | 100,00"};
    verwacht.insert(verwacht.end(), g.staart.begin(), g.staart.end());
    EXPECT_THAT(VerbruikRegels({BouwRegieSamenvatting(c)}), ElementsAreArray(verwacht));
  }
}

TEST(RegieSamenvatting, ThousandsOnlyInTheLastTotal) {
  TRegieCijfers c;
  c.loon = Eur(1000);
  c.btwPercentage = Eur(21);
  const std::vector<std::string> regels = VerbruikRegels({BouwRegieSamenvatting(c)});
  EXPECT_EQ(regels[3], "Totaal | 1000,00");
  EXPECT_EQ(regels.back(), "Totaal incl. BTW | 1.210,00");
}

// A time-and-material project whose invoice carries some of the bookings.
class RegieFactuurTabellen : public ::testing::Test {
 protected:
  TUitvoering u{"R1", true};
  TFactuurHandler* h = nullptr;
  TFactuur* f = nullptr;

  void SetUp() override {
    u.jan.SetSofinummer("123456782");
    u.Uren(&u.jan, 120, EncodeDate(2025, 3, 4));
    u.Uren(&u.jan, 30, EncodeDate(2025, 3, 4));  // the same day and work: one line
    u.Uren(&u.piet, 90, EncodeDate(2025, 3, 3), "gronden");
    u.Algemeen("Steiger", Eur(100), Eur(150), EncodeDate(2025, 3, 3));
    h = u.project->GetFactuurHandler();
    f = h->NieuweFactuur(TRegiewerkFactuur::StaticClass());
    ASSERT_NE(f, nullptr);
    h->HerberekenBedragen();
    // A booking after the invoice stays off it.
    u.Algemeen("Later", Eur(10), Eur(20), EncodeDate(2025, 4, 1));
  }

  // The invoice's bookings copied, as the preview collects them.
  std::unique_ptr<TVerbruikForFactuur> Boekingen() {
    auto b = std::make_unique<TVerbruikForFactuur>(-1, u.project.get());
    TBaseVerbruikList op;
    u.project->GetOrder()->GetVerbruikVanFactuur(f, &op);
    for (TBaseVerbruik* v : op)
      b->AddVerbruik(static_cast<TBaseVerbruik*>(v->Clone().release()), false);
    return b;
  }
};

TEST_F(RegieFactuurTabellen, StaffAndCostsOfTheInvoiceOnly) {
  std::unique_ptr<TVerbruikForFactuur> b = Boekingen();
  EXPECT_THAT(VerbruikRegels(BouwRegieDetails(*b, f, {true, true, true})),
              ElementsAre("[Datum | omschrijving | uren | uurloon | kosten]", "",
                          "Jan (sofi: 123456782)", "04-03-2025 | schilderen | 2:30 | 40,00 | 100,00",
                          "", "piet", "03-03-2025 | gronden | 1:30 | 35,00 | _52,50_",
                          "Totaal loonkosten: | 152,50", "", "[Omschrijving | kosten]",
                          "Steiger | _150,00_", "Totaal algemene kosten: | 150,00", ""));
  // Only the chosen kinds; none chosen: nothing but the summary follows.
  EXPECT_THAT(VerbruikRegels(BouwRegieDetails(*b, f, {false, false, true})),
              ElementsAre("[Omschrijving | kosten]", "Steiger | _150,00_",
                          "Totaal algemene kosten: | 150,00", ""));
  EXPECT_TRUE(BouwRegieDetails(*b, f, {}).empty());

  u.project->SetBtwPerc(Eur(21));
  const TRegieCijfers c = BerekenRegieCijfers(*b, *u.project);
  EXPECT_EQ(c.loon, Eur(152.5));
  EXPECT_EQ(c.materiaal, 0);
  EXPECT_EQ(c.algemeen, Eur(150));
  EXPECT_EQ(c.TotaalInclBtw(), Eur(366.03));
  // Without discount the summary's VAT is the invoice's.
  EXPECT_EQ(c.Btw(), RoundMoneyToCents(f->GetBtwBedrag(0)));
}

class FacturenOverzichtTabel : public ::testing::Test {
 protected:
  TUitvoering u;
  TFactuurHandler* h = nullptr;

  void SetUp() override {
    h = u.Op1000ZonderMeerwerk();
  }
};

TEST_F(FacturenOverzichtTabel, PercentageColumnOnlyForPercentageInvoices) {
  h->SetStandaardSoort(1, false);
  TFactuur* a = h->NieuweFactuur(TFactuur::StaticClass());
  a->SetPercentage(40, true);
  a->SetOmschrijving("Eerste termijn");
  a->SetVerstuurd(true);
  a->SetVerstuurdDatum(EncodeDate(2025, 2, 3));
  TFactuur* b = h->NieuweFactuur(TFactuur::StaticClass());
  b->SetSoort(2);  // the rest
  b->SetOmschrijving("Rest");
  h->HerberekenBedragen();
  const std::string bedragA = a->GetBedragTekst(0, 1), inclA = a->GetBedragTekst(0, 0);
  EXPECT_THAT(
      VerbruikRegels({BouwFacturenOverzicht(*h)}),
      ElementsAre("[Factuurnr. | omschrijving | verstuurd | perc. | bedrag | bedrag incl.]",
                  a->GetCode() + " | Eerste termijn | 03-02-2025 | 40,0% | " + bedragA + " | " + inclA,
                  b->GetCode() + " | Rest |  | 60,0% | _600,00_ | _726,00_", "",
                  " |  |  | Totaal: | " + u.project->ProjectPrijsAsString(true) + " | " +
                      u.project->ProjectPrijsAsString(false)));

  h->SetStandaardSoort(2, false);
  const TVerbruikTabel t = BouwFacturenOverzicht(*h);
  EXPECT_EQ(t.koppen.size(), 5u);
  // "Totaal:" stands under "verstuurd", right-aligned.
  EXPECT_EQ(t.rijen.back()[2].tekst, "Totaal:");
  EXPECT_EQ(t.rijen.back()[2].uitlijning, TCelUitlijning::Rechts);
}

// The customer reads what an older letter billed as that letter's name with
// its share of the price, and the share of what is not billed yet: no
// internal "(oude stijl)", no empty percentage.
TEST_F(FacturenOverzichtTabel, AnOlderLettersInvoiceAndWhatIsNotBilledYetWithTheirShare) {
  TTempFolder documenten;
  u.cat.session.documentenDir = documenten.Dir();
  h->SetStandaardSoort(1, false);
  auto oud = std::make_unique<TOudeFactuur>();
  oud->nummer = 7;
  oud->soort = "Deelfactuur volgens offerte";
  oud->bedrag = Eur(400);
  oud->btw = Eur(84);
  oud->datum = EncodeDate(2026, 3, 2);
  h->VoegOudeFactuurToe(std::move(oud));
  TFactuur* a = h->NieuweFactuur(TFactuur::StaticClass());
  a->SetPercentage(30, true);
  a->SetOmschrijving("Tweede termijn");
  EXPECT_THAT(VerbruikRegels({BouwFacturenOverzicht(*h)}),
              ElementsAre("[Factuurnr. | omschrijving | verstuurd | perc. | bedrag | bedrag incl.]",
                          "7 | Deelfactuur volgens offerte | 02-03-2026 | 40,0% | 400,00 | 484,00",
                          a->GetCode() + " | Tweede termijn |  | 30,0% | 300,00 | 363,00",
                          " | Nog te factureren |  | 30,0% | _300,00_ | _363,00_", "",
                          " |  |  | Totaal: | 1000,00 | 1210,00"));
}

}  // namespace
