// Hours worked: rows read for a date range over a year end, grouped per staff
// member, project and ISO week or month; the day entry's costs and the
// texts of the week and month entries.
#include "classes/gewerktU.h"

#include <gtest/gtest.h>

#include "classes/yearMonthWeek.h"
#include "verbruikStore.h"

namespace {

TDateTime D(int y, int m, int d) {
  return EncodeDate(y, m, d);
}

TEST(Gewerkt, RowsOverAYearEndGroupedPerIsoWeekAndMonth) {
  TUitvoering u;
  std::unique_ptr<TProject> tweede = u.NieuwProject("P2", false);
  u.Uren(&u.jan, 60, D(2024, 12, 30));   // week 1 of 2025
  u.Uren(&u.jan, 120, D(2025, 1, 3));    // week 1 of 2025
  u.Uren(&u.jan, 30, D(2025, 12, 29));   // week 1 of 2026
  u.Uren(&u.jan, 45, D(2025, 1, 6));     // week 2 of 2025
  u.Uren(&u.piet, 90, D(2024, 12, 31));  // week 1 of 2025
  u.Uren(&u.jan, 15, D(2024, 12, 1));    // before the range
  auto* elders = new TVerbruikPersoneel();
  elders->SetPersoneel(&u.jan);
  elders->SetTijd(240);
  elders->SetDatum(D(2025, 1, 2));
  tweede->GetOrder()->AddVerbruik(elders, true);
  u.project->GetOrder()->update();
  tweede->GetOrder()->update();

  TIdList personeel;
  personeel.Add(&u.jan);
  personeel.Add(&u.piet);
  TGewerktListO rijen;
  u.store.LoadGewerkteUren(personeel, rijen, D(2024, 12, 28), D(2025, 12, 31));
  ASSERT_EQ(rijen.Count(), 6);
  EXPECT_EQ(UrenTekst(rijen.GetTotaalUren()), "9:45");
  rijen.Sorteer();
  EXPECT_EQ(rijen.Get(0)->GetPersoneel(), &u.jan);
  EXPECT_EQ(rijen.Get(5)->GetPersoneel(), &u.piet);

  TGroupByPersProjTijdVakO weken;
  weken.SetPeriode(1);
  for (TGewerkt* rij : rijen)
    weken.AddRij(rij);
  weken.Sorteer();
  std::vector<std::string> got;
  for (TGewerkt* w : weken)
    got.push_back(w->GetPersoneel()->GetName() + " " + w->GetProject()->GetCode() + " " +
                  std::to_string(w->GetWeekJaar()) + "/" + std::to_string(w->GetWeek()) + " " +
                  w->GetUrenTekst());
  // The latest first; 29 December 2025 is not merged with the week 1 of
  // January 2025, and 30 December 2024 stays with that week.
  EXPECT_EQ(got, (std::vector<std::string>{"Jan P1 2026/1 0:30", "Jan P1 2025/2 0:45",
                                           "Jan P2 2025/1 4:00", "piet P1 2025/1 1:30",
                                           "Jan P1 2025/1 3:00"}));
  EXPECT_THROW(weken.SetPeriode(2), EZylAssertion);

  TGroupByPersProjTijdVakO maanden;
  maanden.SetPeriode(2);
  for (TGewerkt* rij : rijen)
    maanden.AddRij(rij);
  EXPECT_EQ(maanden.Count(), 5);  // Jan P1 Dec 2024, Jan 2025, Dec 2025; Jan P2; Piet

  TGroupByPersProjTijdVakO geen;
  for (TGewerkt* rij : rijen)
    geen.AddRij(rij);
  EXPECT_EQ(geen.Count(), 6);
  TGroupByPersProjTijdVak nietEigen;
  nietEigen.SetPeriode(1);
  EXPECT_THROW(nietEigen.AddRij(rijen.Get(0)), EZylAssertion);
  TGewerkt zonderProject(&u.jan, nullptr, D(2025, 1, 1), 10000, 0);
  EXPECT_THROW(weken.AddRij(&zonderProject), EZylAssertion);
}

TEST(Gewerkt, EntriesAndTheirTexts) {
  TCatalogus cat;
  Tpersoneel jan(1, true);
  TGewerktDag dag(&jan, 15000, Eur(25), Eur(40), D(2024, 3, 4));
  EXPECT_EQ(dag.GetKosten(1), Eur(60));
  EXPECT_EQ(dag.GetKostenTekst(0), "37,50");
  EXPECT_EQ(dag.GetUrenTekst(), "1:30");
  EXPECT_EQ(dag.GetDatumTekst(), "04-03-2024");
  TGewerktMaand maart(&jan, 10000, 2024, 3, Eur(25));
  EXPECT_EQ(maart.GetMaandTekst(), "mrt");
  EXPECT_EQ(maart.GetJaarTekst(), "2024");
  TGewerktWeek week(&jan, 10000, 2025, 1, Eur(25));
  EXPECT_EQ(week.GetWeekTekst(), "01");

  TGewerktMaandListO maanden;
  maanden.Add(new TGewerktMaand(&jan, 10000, 2024, 3, 0));
  maanden.Add(new TGewerktMaand(&jan, 20000, 2024, 3, 0));
  maanden.Add(new TGewerktMaand(&jan, 10000, 2023, 12, 0));
  TYearMonthListO jaarMaanden;
  maanden.VulJaarMaanden(jaarMaanden);
  EXPECT_EQ(jaarMaanden.Count(), 2);
  maanden.Sorteer();
  EXPECT_EQ(maanden.Get(0)->GetJaar(), 2023);
  EXPECT_EQ(maanden.GetTotaalUrenTekst(), "4:00");
  EXPECT_EQ(maanden.Find(&jan, 2024, 3), maanden.Get(1));
}

}  // namespace
