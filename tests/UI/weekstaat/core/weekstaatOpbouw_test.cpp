// The time sheets' tables: hours grouped per staff member, project and
// period; a week across New Year is one period titled with its own dates and
// equal week numbers of different years stay apart; a member with more than
// one entry gets a subtotal; the grand total; the ungrouped and month
// reports; keeping the chosen staff.
#include <gtest/gtest.h>

#include <memory>

#include "All/dateRangeU.h"
#include "UI/weekstaat/core/weekstaatOpbouwU.h"
#include "classes/gewerktU.h"
#include "classes/klantU.h"
#include "classes/personeelU.h"
#include "classes/projectU.h"

namespace {

// Each table as rows of cells joined by "|".
std::vector<std::vector<std::string>> WeekstaatTeksten(const TVerbruikTabellen& tabellen) {
  std::vector<std::vector<std::string>> uit;
  for (const TVerbruikTabel& t : tabellen) {
    std::vector<std::string> rijen;
    // Only tables with column heads get a bracketed first line, which puts the text rows of such a
    // table one index further than its rijen.
    if (!t.koppen.empty()) {
      std::string kop;
      for (const std::string& k : t.koppen)
        kop += (kop.empty() ? "" : "|") + k;
      rijen.push_back("[" + kop + "]");
    }
    for (const TVerbruikRij& r : t.rijen) {
      std::string rij;
      // The bar depends on the position, not on whether rij is still empty, so empty cells stay
      // countable: four empty cells and "2:00" give "||||2:00".
      for (size_t c = 0; c < r.size(); ++c)
        rij += (c == 0 ? "" : "|") + r[c].tekst;
      rijen.push_back(rij);
    }
    uit.push_back(rijen);
  }
  return uit;
}

// Holds two members, two projects of one client, and the path every report takes: Uren books
// entries into rijen, Bouw groups them into groep and turns that into tables.
class WeekstaatOpbouw : public testing::Test {
 protected:
  WeekstaatOpbouw() {
    jan.SetName("Jansen");
    jan.SetSofinummer("123456782");
    // He gets no sofinummer, so his rows read "de Wit" without the bracketed number that follows
    // "Jansen".
    piet.SetVoorvoegsel("de");
    piet.SetName("Wit");
    TKlant klant(-1, true);
    klant.SetVoorvoegsel("van");
    klant.SetName("Dam");
    for (auto [p, code] : {std::pair{&p1, "P1"}, std::pair{&p2, "P2"}}) {
      p->SetCode(code);
      p->SetOmschrijving("werk " + std::string(code));
      p->SetKlant(klant);
    }
  }
  // Takes decimal hours, so 0.75 is later shown as 0:45. Quarters are exact in a double, which
  // keeps the cast from cutting off a unit.
  void Uren(Tpersoneel& lid, TProject& p, TDateTime datum, double uren) {
    rijen_.push_back(
        std::make_unique<TGewerkt>(&lid, &p, datum, static_cast<TUren>(uren * UrenScale), 0));
    rijen.Add(rijen_.back().get());
  }
  // Tests call this repeatedly on the same groep, so GroepeerUren has to replace the earlier
  // grouping; adding to it would double the totals.
  TVerbruikTabellen Bouw(int soort) {
    GroepeerUren(rijen, soort, groep);
    return BouwWeekstaat(groep, soort, periode, {"Arial", 10});
  }

  Tpersoneel jan{901, true};
  Tpersoneel piet{902, true};
  TProject p1, p2;
  // Owns the entries, while rijen only lists their raw pointers. Declared after the members and
  // projects and before rijen, it is destroyed after the list but before the objects its entries
  // point to.
  std::vector<std::unique_ptr<TGewerkt>> rijen_;
  TGewerktList rijen;
  TGroupByPersProjTijdVakO groep;
  // Runs from a Monday to a Sunday and touches the week years 2025, 2026 and 2027, so week 1
  // occurs twice.
  TDateRange periode{EncodeDate(2025, 12, 22), EncodeDate(2027, 1, 10)};
};

TEST_F(WeekstaatOpbouw, WeeksAroundNewYearWithSubtotalsAndTheGrandTotal) {
  // Jansen's P2 hours of week 1 are booked before his P1 hours, yet P1 is expected first: the
  // order comes from the grouping, not from the booking.
  Uren(jan, p1, EncodeDate(2025, 12, 22), 2);    // week 52 of 2025
  Uren(jan, p2, EncodeDate(2026, 1, 2), 0.5);    // week 1 of 2026
  Uren(jan, p1, EncodeDate(2025, 12, 29), 1.5);  // week 1 of 2026
  Uren(piet, p1, EncodeDate(2025, 12, 30), 1);   // week 1 of 2026
  Uren(piet, p1, EncodeDate(2026, 1, 1), 1);     // merged with the 30th
  Uren(jan, p1, EncodeDate(2027, 1, 5), 0.25);   // week 1 of 2027
  const auto tabellen = WeekstaatTeksten(Bouw(wsWeek));
  const std::string kop = "[naam|prj-code|prj-omschrijving|klant|uren]";
  // Tables alternate after the title: a period's heading, then its rows, and the total last.
  // Jansen's two projects in week 1 make 1:30 + 0:30 = 2:00 as subtotal; de Wit's two days merge
  // into one row and need none. Everything together is 6.25 hours, shown as 6:15.
  const std::vector<std::vector<std::string>> verwacht = {
      {"Gewerkt per week " + DateRangeWeekCaption(periode), ""},
      {"Week 52|(22-12-2025 - 28-12-2025)"},
      {kop, "Jansen (123456782)|P1|werk P1|van Dam|2:00", ""},
      {"Week 1|(29-12-2025 - 04-01-2026)"},
      {kop, "", "Jansen (123456782)|P1|werk P1|van Dam|1:30",
       "Jansen (123456782)|P2|werk P2|van Dam|0:30", "||||2:00", "",
       "de Wit|P1|werk P1|van Dam|2:00", ""},
      {"Week 1|(04-01-2027 - 10-01-2027)"},
      {kop, "Jansen (123456782)|P1|werk P1|van Dam|0:15", ""},
      {"|||Totaal|6:15"},
  };
  EXPECT_EQ(tabellen, verwacht);
  // The subtotal's last entry underlined; the week number larger and bold.
  const TVerbruikTabellen t = Bouw(wsWeek);
  // Table 4 holds week 1 of 2026. Its heads are not in rijen, so row 0 is the blank line, row 2
  // Jansen's P2 entry just above the subtotal, and row 5 de Wit's single entry.
  EXPECT_TRUE(t[4].rijen[2].back().onderstreept);
  EXPECT_FALSE(t[4].rijen[5].back().onderstreept);
  EXPECT_TRUE(t[3].rijen[0][0].vet);
  EXPECT_EQ(t[3].rijen[0][0].grootteExtra, 4);
  EXPECT_TRUE(t.back().rijen[0].back().vet);
}

TEST_F(WeekstaatOpbouw, MonthsAndTheUngroupedListKeepTheirYearsApart) {
  Uren(jan, p1, EncodeDate(2025, 12, 30), 1);
  Uren(jan, p1, EncodeDate(2026, 1, 2), 1);
  Uren(jan, p1, EncodeDate(2026, 1, 20), 1);  // merged into January 2026
  Uren(piet, p2, EncodeDate(2027, 1, 4), 0.75);
  struct TGeval {
    int soort;
    std::vector<std::vector<std::string>> verwacht;
  };
  const std::string maandKop = "[naam|prj-code|prj-omschrijving|klant|uren]";
  // The extra date column moves the hours one place, hence one more bar before the subtotal and
  // the total than in the month report.
  const std::string lijstKop = "[naam|prj-code|prj-omschrijving|klant|datum|uren]";
  // By month, January 2 and 20 of 2026 become one row of 2:00, and nobody has two rows in a month,
  // so no subtotal appears. Ungrouped, the same three entries stay separate in one table and bring
  // Jansen a subtotal of 3:00. Both reports end at 3:45.
  const TGeval gevallen[] = {
      {wsMaand,
       {{"Gewerkt per maand " + DateRangeWeekCaption(periode), ""},
        {"Dec 2025"},
        {maandKop, "Jansen (123456782)|P1|werk P1|van Dam|1:00", ""},
        {"Jan 2026"},
        {maandKop, "Jansen (123456782)|P1|werk P1|van Dam|2:00", ""},
        {"Jan 2027"},
        {maandKop, "de Wit|P2|werk P2|van Dam|0:45", ""},
        {"|||Totaal|3:45"}}},
      {wsGeen,
       {{"Gewerkte uren " + DateRangeWeekCaption(periode), ""},
        {lijstKop, "", "Jansen (123456782)|P1|werk P1|van Dam|30-12-2025|1:00",
         "Jansen (123456782)|P1|werk P1|van Dam|02-01-2026|1:00",
         "Jansen (123456782)|P1|werk P1|van Dam|20-01-2026|1:00", "|||||3:00", "",
         "de Wit|P2|werk P2|van Dam|04-01-2027|0:45", ""},
        {"||||Totaal|3:45"}}},
  };
  for (const TGeval& g : gevallen) {
    SCOPED_TRACE(g.soort);
    EXPECT_EQ(WeekstaatTeksten(Bouw(g.soort)), g.verwacht);
  }
}

TEST_F(WeekstaatOpbouw, OnlyTheChosenStaffsHoursStay) {
  Uren(jan, p1, EncodeDate(2026, 3, 2), 1);
  Uren(piet, p1, EncodeDate(2026, 3, 3), 1);
  Uren(jan, p2, EncodeDate(2026, 3, 4), 1);
  // The list is filtered in place; the entries dropped from it stay alive in rijen_.
  HoudGekozenPersoneelUren(rijen, {&piet});
  ASSERT_EQ(rijen.Count(), 1);
  EXPECT_EQ(rijen.Get(0)->GetPersoneel(), &piet);
  // An empty choice means nobody, not everybody: it removes the one entry the first call left.
  HoudGekozenPersoneelUren(rijen, {});
  EXPECT_TRUE(rijen.IsEmpty());
}

}  // namespace
