// The hours lists per day, ISO week and month over bookings around two year
// ends, with the extra work's hours counted in; and the overview of a list of
// invoices.
#include "UI/printpreview/core/projectPrintsU.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tabelRegels.h"
#include "verbruikStore.h"

namespace {

using ::testing::ElementsAre;

class UrenLijsten : public ::testing::Test {
 protected:
  TUitvoering u;
  void SetUp() override {
    u.jan.SetSofinummer("123456782");
    u.BoekRondJaarwisseling();
    // The expected hours include extra work, so without it the lists below would fail for a
    // confusing reason. A failed assertion here skips the test body.
    ASSERT_TRUE(u.project->HasMeerwerk());
  }
};

// The same bookings are grouped three ways, so the total must stay 7:35 each time: 2:30 + 1:30 +
// 1:05 + 2:00 + 0:30. Rows are ordered by period first and by person within a period.
TEST_F(UrenLijsten, PerDayWeekAndMonthAcrossYears) {
  // Jan's hour of extra work on 2 January 2025 joins his work-order hour.
  EXPECT_THAT(VerbruikRegels({BouwUrenExtern(*u.project, TUrenPeriode::Dag)}),
              ElementsAre("[Personeel | sofinummer | datum | uren]",
                          "Jan | 123456782 | 30-12-2024 | 2:30", "Jan | 123456782 | 31-12-2024 | 1:30",
                          "piet |  | 31-12-2024 | 1:05", "Jan | 123456782 | 02-01-2025 | 2:00",
                          "piet |  | 30-12-2025 | _0:30_", " |  |  | 7:35"));
  // 30 December 2024 lies in week 1 of 2025, 30 December 2025 in week 1 of
  // 2026: the earlier year first.
  EXPECT_THAT(VerbruikRegels({BouwUrenExtern(*u.project, TUrenPeriode::Week)}),
              ElementsAre("[Personeel | sofinummer | jaar-weeknr. | uren]",
                          "Jan | 123456782 | 2025-01 | 6:00", "piet |  | 2025-01 | 1:05",
                          "piet |  | 2026-01 | _0:30_", " |  |  | 7:35"));
  // Months do split at the year end. Jan's 6:00 of week 2025-01 falls apart into 4:00 for December
  // (2:30 + 1:30) and 2:00 for January.
  EXPECT_THAT(VerbruikRegels({BouwUrenExtern(*u.project, TUrenPeriode::Maand)}),
              ElementsAre("[Personeel | sofinummer | jaar-maand | uren]",
                          "Jan | 123456782 | 2024-dec | 4:00", "piet |  | 2024-dec | 1:05",
                          "Jan | 123456782 | 2025-jan | 2:00", "piet |  | 2025-dec | _0:30_",
                          " |  |  | 7:35"));
}

TEST(UrenLijstenLeeg, NoHoursNoRows) {
  TUitvoering u;
  const TVerbruikTabel t = BouwUrenExtern(*u.project, TUrenPeriode::Week);
  // Without bookings even the total row is left out, while the column settings are still filled
  // in; index 3, counted from zero, is the hours column.
  EXPECT_TRUE(t.rijen.empty());
  EXPECT_EQ(t.rechts, std::vector<int>{3});
}

TEST(FacturenLijst, ARowPerInvoiceInListOrder) {
  TUitvoering u;
  // A price of 1000 lets the percentages be read straight off the amounts: 30 % is 300,00 and 70 %
  // is 700,00.
  u.project->SetCalcBedrag(1, Eur(1000));
  u.project->SetOmschrijving("Kozijnen");
  u.project->SetStartDatum(EncodeDate(2025, 4, 1));
  TFactuurHandler* h = u.project->GetFactuurHandler();
  h->SetStandaardSoort(1, false);
  TFactuur* a = h->NieuweFactuur(TFactuur::StaticClass());
  a->SetPercentage(30, true);
  a->SetOmschrijving("Eerste");
  a->SetVerstuurd(true);
  TFactuur* b = h->NieuweFactuur(TFactuur::StaticClass());
  b->SetPercentage(70, true);
  b->SetOmschrijving("Tweede");
  TFactuurList lijst;
  // The second invoice goes in first, so sorting by number or by creation would show up as swapped
  // rows.
  lijst.Add(b);
  lijst.Add(a);
  const TVerbruikTabel t = BouwFacturenLijst(lijst);
  EXPECT_THAT(VerbruikRegels({t}),
              ElementsAre("[Factuurnr. | Verstuurd | Projectcode | Start project | Klant | "
                          "Projectomschrijving | Factuuromschrijving | Bedrag]",
                          b->GetCode() + " | Nee | P1 | 01-04-2025 |  | Kozijnen | Tweede | 700,00",
                          a->GetCode() + " | Ja | P1 | 01-04-2025 |  | Kozijnen | Eerste | 300,00"));
  // Counted from zero, 7 is the last column, "Bedrag"; adding a column before it moves this index.
  EXPECT_EQ(t.geldKolommen, std::vector<int>{7});
}

}  // namespace
