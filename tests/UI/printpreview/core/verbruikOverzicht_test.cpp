// The consumption prints as tables: the list, per ISO week and per month,
// over a work order with bookings around a year end and extra work; which
// handlers the choice includes; the underlined cells and the totals.
#include "UI/printpreview/core/verbruikOverzichtU.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "classes/verpakkingObjWrapper.h"
#include "tabelRegels.h"
#include "verbruikStore.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The model's bookings around a year end: the work order's hours, articles
// and scaffold from 30 December 2024 (ISO week 1 of 2025) to 30 December 2025
// (week 1 of 2026), and the extra work's hour and ladder.
class VerbruikPrints : public ::testing::Test {
 protected:
  TUitvoering u;

  void SetUp() override { u.BoekRondJaarwisseling(); }
  std::vector<TBaseVerbruikHandler*> Handlers(int keuze) {
    return VerbruikHandlers(*u.project, keuze);
  }
};

}  // namespace

TEST_F(VerbruikPrints, ChoiceNamesTheHandlersAndTheTitle) {
  EXPECT_THAT(Handlers(0), ElementsAre(u.project->GetOrder()));
  EXPECT_THAT(Handlers(1), ElementsAre(u.project->GetMeerWerk()));
  EXPECT_THAT(Handlers(2), ElementsAre(u.project->GetOrder(), u.project->GetMeerWerk()));
  EXPECT_EQ(VerbruikKeuzeTitel(0), "Verbruik voor de offerte (zonder meerwerk)");
  EXPECT_EQ(VerbruikKeuzeTitel(1), "Verbruik voor het meerwerk");
  EXPECT_EQ(VerbruikKeuzeTitel(2), "Verbruik voor calculatie en meerkwerk");
}

TEST_F(VerbruikPrints, WeeksAreKeyedByTheIsoWeekYear) {
  const std::string tekst = VerbruikTekst(BouwVerbruikPerWeek(Handlers(0), VerbruikKeuzeTitel(0)));
  SCOPED_TRACE(tekst);
  // 30 and 31 December 2024 lie in week 1 of 2025, with the scaffold; there
  // is no week of 2024.
  EXPECT_THAT(tekst, Not(HasSubstr("(2024)")));
  const std::vector<std::string> regels = VerbruikRegels(BouwVerbruikPerWeek(Handlers(0), "T"));
  EXPECT_THAT(regels,
              ElementsAre("*T*", "", "*Week 1 * | (2025)", "", "*Verbruik uren*", "",
                          "[Naam | uren | uurloon | kosten]", "Jan | 5:00 | 25,00 | 125,00",
                          "piet | _1:05_ | 20,00 | _21,67_", " | 6:05 | Totaal | 146,67",
                          "*Verbruik materiaal*", "",
                          "[Artikel | kleurnr. | verbruik | eenheid | kosten/eenh | kosten]",
                          "Grondverf wit | RAL9010 | 3,00 | blik | 25,00 | 75,00",
                          "Lak hoogglans | RAL9010 | 1,00 | liter | 20,00 | _20,00_",
                          " |  |  |  | Totaal | 95,00", "*Verbruik algemeen*", "",
                          "[Naam | kosten]", "Steiger | _100,00_", "Totaal | 100,00",
                          "*Week 1 * | (2026)", "", "*Verbruik uren*", "",
                          "[Naam | uren | uurloon | kosten]", "piet | _0:30_ | 20,00 | _10,00_",
                          " | 0:30 | Totaal | 10,00", "", "*Totalen*", "Uren (6:35 uur) | 156,67",
                          "Materiaal | 95,00", "Algemeen | _100,00_", "*Totaal:* | *351,67*"));
}

TEST_F(VerbruikPrints, ExtraWorkOnlyPrintsItsOwnBookings) {
  const std::string tekst = VerbruikTekst(BouwVerbruikPerWeek(Handlers(1), VerbruikKeuzeTitel(1)));
  SCOPED_TRACE(tekst);
  EXPECT_THAT(tekst, HasSubstr("*Verbruik voor het meerwerk*"));
  EXPECT_THAT(tekst, HasSubstr("Extra ladder | _15,00_"));
  EXPECT_THAT(tekst, Not(HasSubstr("Steiger")));
  EXPECT_THAT(tekst, Not(HasSubstr("piet")));
  EXPECT_THAT(tekst, HasSubstr("Uren (1:00 uur) | 25,00"));
}

TEST_F(VerbruikPrints, ListUnderlinesEachSectionsLastCostOnce) {
  const std::vector<std::string> regels = VerbruikRegels(BouwVerbruikLijst(Handlers(2), "T"));
  const std::string naamJan = u.jan.GetVolledigeNaam();
  const std::string naamPiet = u.piet.GetVolledigeNaam();
  EXPECT_THAT(regels,
              ElementsAre("*T*", "", "*Verbruik uren*", "", "[Datum | uren | uurloon | kosten]",
                          "*" + naamJan + "*", "30-12-2024 | 2:30 | 25,00 | 62,50",
                          "31-12-2024 | 1:30 | 25,00 | 37,50", "02-01-2025 | 2:00 | 25,00 | 50,00",
                          "", "*" + naamPiet + "*", "31-12-2024 | 1:05 | 20,00 | 21,67",
                          "30-12-2025 | 0:30 | 20,00 | _10,00_", "Uren: | 181,67", "",
                          "*Verbruik materiaal*", "",
                          "[Artikel | kleurnr. | verbruik | eenheid | kosten/eenh | kosten]",
                          "Grondverf wit | RAL9010 | 3,00 | blik | 25,00 | 75,00",
                          "Lak hoogglans | RAL9010 | 1,00 | liter | 20,00 | _20,00_",
                          "Materiaal: | 95,00", "", "*Verbruik algemeen*", "",
                          "[Omschrijving | kosten]", "Steiger | 100,00", "Extra ladder | _15,00_",
                          "Algemeen: | 115,00", "", "Totale kosten excl. BTW | _391,67_"));
}

TEST_F(VerbruikPrints, MonthsRepeatTheTitleAndPrintEmptyArticlesAndGeneralCosts) {
  const std::vector<std::string> regels = VerbruikRegels(BouwVerbruikPerMaand(Handlers(0), "T"));
  const std::string tekst = VerbruikTekst(BouwVerbruikPerMaand(Handlers(0), "T"));
  SCOPED_TRACE(tekst);
  // December 2024, January 2025 and December 2025, each under its title.
  for (const char* maand : {"*December 2024*", "*Januari 2025*", "*December 2025*"})
    EXPECT_THAT(regels, testing::Contains(maand));
  EXPECT_EQ(std::count(regels.begin(), regels.end(), "*T*"), 3);
  // January has no general costs but prints the table with a zero total.
  const auto januari = std::find(regels.begin(), regels.end(), "*Januari 2025*");
  const auto december = std::find(regels.begin(), regels.end(), "*December 2025*");
  const std::vector<std::string> jan(januari, december);
  EXPECT_THAT(jan, testing::Contains("[Omschrijving | kosten]"));
  EXPECT_THAT(jan, testing::Contains("Totaal: | 0,00"));
  EXPECT_THAT(jan, testing::Contains(" | 1:00 |  | 25,00"));
  // December 2025 has only hours: its articles still print, an empty table
  // with a zero total, between the hours and the general costs.
  const std::vector<std::string> dec(december, regels.end());
  EXPECT_THAT(dec, testing::IsSupersetOf({"*Verbruik materiaal*",
                                          "[Artikel | kleurnr | verbruik | eenheid | kosten/eenh | "
                                          "kosten]",
                                          " |  |  |  | Totaal: | 0,00"}));
  const auto materiaal = std::find(dec.begin(), dec.end(), "*Verbruik materiaal*");
  EXPECT_LT(std::find(dec.begin(), dec.end(), "*Verbruik uren*"), materiaal);
  EXPECT_LT(materiaal, std::find(dec.begin(), dec.end(), "*Verbruik algemeen*"));
}

// A line of a consumption print recomputes from what it prints: a price
// per package with the decimals it has, the quantity of packages with as
// many as make quantity times price give the amount.
TEST(VerbruikRegel, QuantityAndPriceArePrintedWithTheDecimalsTheAmountNeeds) {
  struct Geval {
    double hoeveelheid;
    TMoney prijs, bedrag;
    const char* tekst;
  } gevallen[] = {
      {2.5, 124000, 310000, "2,50"},         // whole cents
      {1.0 / 0.75, 93000, 124000, "1,333"},  // one litre in packages of 0,75: 12,3969
      {2.0, 108750, 217500, "2,00"},         // a price of 10,875: 21,75, not 2 x 10,88
      {0.5645, 134300, 75800, "0,5645"},     // 0,56 at 13,43 would give 7,52
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    EXPECT_EQ(HoeveelheidTekst(g.hoeveelheid, g.prijs, g.bedrag), g.tekst);
  }
  EXPECT_EQ(EenheidsPrijsTekst(108750), "10,875");
  EXPECT_EQ(EenheidsPrijsTekst(93000), "9,30");
}
