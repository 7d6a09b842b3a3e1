// The consumption handlers: a project in execution with a work order and
// extra work, hours of two staff members on days around a year end, articles
// with packaging and general costs, totalled after discount with VAT to the
// cent, grouped per day, ISO week, month and article, saved and read back;
// bookings of a quotation kept; one handler's rows removed alone; update
// brackets; the invoice preview's lines.
#include "classes/orders.h"

#include <gtest/gtest.h>

#include "classes/gewerktU.h"
#include "classes/verpakkingObjWrapper.h"
#include "classes/yearMonthWeek.h"
#include "verbruikStore.h"

namespace {

TDateTime Datum(int y, int m, int d) {
  return EncodeDate(y, m, d);
}

// The bookings around a year end of the fixture (BoekRondJaarwisseling).
class WerkbonTest : public ::testing::Test {
 protected:
  TUitvoering u;

  // Runs before each test on a fresh project, so a test may change or remove bookings without
  // affecting the next one.
  void SetUp() override { u.BoekRondJaarwisseling(); }
  // Asks the project at each call instead of keeping a pointer, so that a test gets the order the
  // project has at that moment.
  TOrder* Order() { return u.project->GetOrder(); }
  TMeerWerk* MeerWerk() { return u.project->GetMeerWerk(); }
};

// Runs on the bookings as made and again after they were saved and read back, so both must give
// the same figures. Index 0 totals the first price of a booking and index 1 the second.
void ExpectTotalen(TProject& project) {
  TOrder* order = project.GetOrder();
  // Each booking is rounded to cents: Piet's 65 minutes at 35.00 are 37.9167.
  EXPECT_EQ(order->GetTotaalPersoneel(1), Eur(255.42));
  EXPECT_EQ(order->GetTotaalPersoneel(0), Eur(156.67));
  EXPECT_EQ(order->GetTotaalArtikel(1), Eur(119.75));
  EXPECT_EQ(order->GetTotaalArtikel(0), Eur(95));
  EXPECT_EQ(order->GetTotaalAlgemeen(1), Eur(150));
  // Staff 255.42, articles 119.75 and general costs 150.00. The extra work is left out here and
  // has its own total of 65.00 below.
  EXPECT_EQ(order->GetTotaalKosten(1), Eur(525.17));
  EXPECT_EQ(order->GetTotaalNaKorting(1), Eur(525.17));  // no discount: not time and material
  EXPECT_EQ(order->GetTotaalNaKorting(0), Eur(351.67));
  // This is 21 percent of 525.17.
  EXPECT_EQ(order->GetBtwBedrag(1), Eur(110.29));  // 110.2857 in whole cents
  EXPECT_EQ(order->GetTotaalUrenTekst(), "6:35");
  EXPECT_EQ(order->GetTotaalKostenTekst(), "525,17");
  EXPECT_EQ(project.GetVerbruikBedragMoney(1), Eur(525.17));
  TMeerWerk* meerwerk = project.GetMeerWerk();
  EXPECT_EQ(meerwerk->GetTotaalKosten(1), Eur(65));
  EXPECT_EQ(meerwerk->GetTotaalKosten(0), Eur(40));
  EXPECT_EQ(project.GetMeerwerkBedrag(1), Eur(65));
}

TEST_F(WerkbonTest, TotalsAfterDiscountWithVat) {
  ExpectTotalen(*u.project);
  EXPECT_FALSE(Order()->IsRegiewerk());
  EXPECT_TRUE(MeerWerk()->IsRegiewerk());
  // Extra work counts as time and material until it is accepted at a fixed price, independently of
  // the order, which is not time and material here.
  u.project->SetMwAangenomen(true);
  EXPECT_FALSE(MeerWerk()->IsRegiewerk());
}

TEST_F(WerkbonTest, HoursPerDayWeekAndMonth) {
  TGewerktDagListO dagen;
  Order()->VulGewerktPerDag(dagen);
  dagen.Sorteer();
  std::vector<std::string> got;
  for (TGewerktDag* dag : dagen)
    got.push_back(dag->GetPersoneel()->GetName() + " " + dag->GetDatumTekst() + " " +
                  dag->GetUrenTekst() + " " + dag->GetKostenTekst(1));
  // Six bookings give five lines, because Jan's two on 30 December are added up to 2:30. The lines
  // go by person first and then by date.
  EXPECT_EQ(got,
            (std::vector<std::string>{"Jan 30-12-2024 2:30 100,00", "Jan 31-12-2024 1:30 60,00",
                                      "Jan 02-01-2025 1:00 40,00", "piet 31-12-2024 1:05 37,92",
                                      "piet 30-12-2025 0:30 17,50"}));

  // ISO weeks: Jan's three days are week 1 of 2025; Piet's two days are
  // week 1 of 2025 and week 1 of 2026.
  TGewerktWeekListO weken;
  Order()->VulGewerktPerWeek(weken);
  weken.Sorteer();
  got.clear();
  for (TGewerktWeek* week : weken)
    got.push_back(week->GetPersoneel()->GetName() + " " + week->GetJaarTekst() + "-" +
                  week->GetWeekTekst() + " " + week->GetUrenTekst());
  // The year is that of the ISO week, not of the date: 30-12-2024 is a Monday and opens week 1 of
  // 2025. Jan's 2:30, 1:30 and 1:00 thus end up together as 5:00.
  EXPECT_EQ(got, (std::vector<std::string>{"Jan 2025-01 5:00", "piet 2025-01 1:05",
                                           "piet 2026-01 0:30"}));
  EXPECT_EQ(weken.GetTotaalUrenTekst(), "6:35");

  TGewerktMaandListO maanden;
  Order()->VulGewerktPerMaand(maanden);
  maanden.Sorteer();
  got.clear();
  for (TGewerktMaand* maand : maanden)
    got.push_back(maand->GetPersoneel()->GetName() + " " + maand->GetMaandTekst() + " " +
                  maand->GetJaarTekst() + " " + maand->GetUrenTekst());
  // Months follow the calendar date, so the same hours of Jan now split into 4:00 in December and
  // 1:00 in January. Here the month comes before the person in the order of the lines.
  EXPECT_EQ(got, (std::vector<std::string>{"Jan dec 2024 4:00", "piet dec 2024 1:05",
                                           "Jan jan 2025 1:00", "piet dec 2025 0:30"}));
}

TEST_F(WerkbonTest, ArticlesPerTotalWeekAndMonth) {
  TVerbruikArtikelListO totalen;
  Order()->VulArtikelVerbruikTotalen(totalen);
  ASSERT_EQ(totalen.Count(), 2);
  EXPECT_DOUBLE_EQ(totalen.Get(0)->GetAantal(), 7.5);
  // 7.5 in tins of 2.5 makes 3.
  EXPECT_EQ(GetVerpakkingVerbruikTekst(totalen.Get(0)), "3,0");  // tins
  // 7.5 at 12.50 each.
  EXPECT_EQ(totalen.Get(0)->GetTotaleKosten(1), Eur(93.75));
  // A price change of the same article gives a line of its own.
  Order()->GetVerbruikArtikel(1)->SetKostenPerEenheid(1, Eur(13));
  TVerbruikArtikelListO andersGeprijsd;
  Order()->VulArtikelVerbruikTotalen(andersGeprijsd);
  EXPECT_EQ(andersGeprijsd.Count(), 3);
  // The old price is put back so that the week and month lists below merge on article and period
  // again.
  Order()->GetVerbruikArtikel(1)->SetKostenPerEenheid(1, Eur(12.50));

  TVerbruikArtikelListO weken;
  Order()->VulArtikelVerbruikPerWeek(1, weken);
  ASSERT_EQ(weken.Count(), 2);  // both white bookings lie in week 1 of 2025
  EXPECT_DOUBLE_EQ(weken.Get(0)->GetAantal(), 7.5);
  TVerbruikArtikelListO maanden;
  Order()->VulArtikelVerbruikPerMaand(1, maanden);
  // Week 1 of 2025 runs from 30 December to 5 January. The two white bookings share that week but
  // not the month, so there is one line more than per week.
  EXPECT_EQ(maanden.Count(), 3);
}

TEST_F(WerkbonTest, SavedAndReadBack) {
  Order()->update();
  u.project->update();  // in execution: the extra work is saved with it
  // Ten rows of the order (six staff, three articles, one general) and two of the extra work,
  // which are marked 'M'.
  EXPECT_EQ(u.store.verbruik.size(), 12u);
  EXPECT_EQ(std::count_if(u.store.verbruik.begin(), u.store.verbruik.end(),
                          [](const auto& row) { return row.second.soort == 'M'; }),
            2);
  // Closing empties the order, as the next check shows, so the figures after it can only come from
  // what was saved.
  u.project->CloseProject(false);
  EXPECT_EQ(u.project->GetOrder()->ChildCount(0), 0);
  ExpectTotalen(*u.project);
  TVerbruikArtikel* wit = u.project->GetOrder()->GetVerbruikArtikel(0);
  ASSERT_TRUE(wit->HeeftVerpakking());
  EXPECT_EQ(wit->GetVerpakking()->GetGrootte(), 2.5);
  EXPECT_EQ(wit->GetKleurNr(), "RAL9010");
  // The booking must point to the staff member that is already there, not to a copy with the same
  // data.
  EXPECT_EQ(u.project->GetOrder()->GetVerbruikPersoneel(0)->GetPersoneel(), &u.jan);
  // Reading back must not mark anything as changed, or the next update would write rows for
  // nothing.
  EXPECT_FALSE(u.project->GetOrder()->NeedsSaving());

  // A changed booking is written; a removed one deleted.
  TVerbruikAlgemeen* steiger = u.project->GetOrder()->GetVerbruikAlgemeen(0);
  steiger->SetAantal(2);
  // Removes the last of the six staff bookings. Its row leaves the store with the update that
  // follows, which brings the twelve rows to eleven.
  u.project->GetOrder()->VerwijderVerbruik(u.project->GetOrder()->GetVerbruikPersoneel(5), true);
  u.project->GetOrder()->update();
  EXPECT_EQ(u.store.verbruik.size(), 11u);
  // The row holds the total, not the price per unit: 2 at 150.00.
  EXPECT_EQ(u.store.verbruik.at(steiger->GetID()).kosten[1], Eur(300));
}

TEST_F(WerkbonTest, RemovingOneHandlerKeepsTheOthersRows) {
  Order()->update();
  u.project->update();
  MeerWerk()->Remove();
  // Both handlers keep their rows in the same store, so removing the extra work must select on its
  // own kind: 12 - 2 = 10, and the rest is marked 'V'.
  EXPECT_EQ(u.store.verbruik.size(), 10u);
  for (const auto& [id, row] : u.store.verbruik)
    EXPECT_EQ(row.soort, 'V');
  EXPECT_EQ(MeerWerk()->ChildCount(2), 0);
  Order()->Remove();
  EXPECT_TRUE(u.store.verbruik.empty());
}

TEST(Werkbon, BookingsOfAQuotationAreKept) {
  TUitvoering u;
  // State 0 makes the project a quotation. Its bookings must be stored just like those of a
  // project in execution.
  u.project->SetProjectState(0);
  u.Algemeen("Voorschot steiger", Eur(50), Eur(80), Datum(2024, 3, 1));
  u.project->GetOrder()->update();
  ASSERT_EQ(u.store.verbruik.size(), 1u);
  EXPECT_EQ(u.store.verbruik.begin()->second.omschrijving, "Voorschot steiger");

  // A project that is not stored yet is stored first.
  std::unique_ptr<TProject> nieuw = std::make_unique<TProject>();
  nieuw->SetCode("P2");
  nieuw->SetCalcSoort(0);
  auto* v = new TVerbruikAlgemeen();
  v->SetOmschrijving("Huur");
  nieuw->GetOrder()->AddVerbruik(v, true);
  // A booking row needs the id of its project. Updating the order therefore stores the new project
  // first, after which its id is no longer -1.
  nieuw->GetOrder()->update();
  EXPECT_NE(nieuw->GetID(), -1);
  EXPECT_EQ(u.store.verbruik.size(), 2u);
}

TEST(Werkbon, DiscountOnlyForTimeAndMaterial) {
  TUitvoering u("R1", true);
  u.Algemeen("Werk", Eur(700), Eur(1000), Datum(2024, 3, 1));
  u.project->SetKorting(Eur(50));
  TOrder* order = u.project->GetOrder();
  // The discount comes off the total of index 1, 1000 - 50; the total of index 0 stays at 700.
  EXPECT_EQ(order->GetTotaalNaKorting(1), Eur(950));
  EXPECT_EQ(order->GetTotaalNaKorting(0), Eur(700));
  EXPECT_TRUE(order->IsRegiewerk());
  // The order passes the reason on to the project, where the discount itself is kept as well.
  order->SetRedenKorting("vaste klant");
  EXPECT_EQ(u.project->GetRedenKorting(), "vaste klant");

  TUitvoering c("C1", false);
  c.Algemeen("Werk", Eur(700), Eur(100.01), Datum(2024, 3, 1));
  // The discount is set but has no effect, because this project is not time and material.
  c.project->SetKorting(Eur(50));
  EXPECT_EQ(c.project->GetOrder()->GetTotaalNaKorting(1), Eur(100.01));
  EXPECT_EQ(c.project->GetOrder()->GetBtwBedrag(1), Eur(21));  // 21.0021 in whole cents

  // An order without a project cannot answer this question and asserts.
  TOrder zonder;
  EXPECT_THROW(zonder.IsProjectRegiewerk(), EZylAssertion);
}

// A work order that counts how often it stores its totals.
class TTelOrder : public TOrder {
  ZYL_CLASS(TTelOrder, TOrder)
 public:
  using TOrder::TOrder;
  int opgeslagen = 0;
  // Counts first and then calls the base class, so the totals are still stored as usual.
  void StoreTotalsInProject() override {
    ++opgeslagen;
    TOrder::StoreTotalsInProject();
  }
};

TEST(Werkbon, UpdateBracketsStoreTotalsAtTheOutermostEnd) {
  TUitvoering u;
  TTelOrder order(-1, u.project.get());
  order.load();
  // Loading may store totals too, so the counter starts from zero here.
  order.opgeslagen = 0;
  order.BeginUpdate();
  order.BeginUpdate();
  order.AddVerbruik(new TVerbruikAlgemeen(), false);
  // One store has taken place by now. The inner EndUpdate adds none; the outer one, which closes
  // the last open bracket, makes it two.
  EXPECT_EQ(order.opgeslagen, 1);
  order.EndUpdate();
  EXPECT_EQ(order.opgeslagen, 1);
  order.EndUpdate();
  EXPECT_EQ(order.opgeslagen, 2);

  // The bookings belong to the order. A list that owns its items would delete them a second time,
  // so the order refuses to fill one.
  TBaseVerbruikListO owning;
  TRegiewerkFactuur factuur;
  EXPECT_THROW(order.GetVerbruikVanFactuur(&factuur, &owning), EZylAssertion);
  EXPECT_THROW(order.AddVerbruik(nullptr, false), EZylAssertion);
  EXPECT_EQ(TBaseVerbruikHandler::GetVerbruikGroep(order.GetVerbruikAlgemeen(0)), 2);
}

TEST(Werkbon, BookingListsByInvoice) {
  TUitvoering u("R1", true);
  TVerbruikAlgemeen* a = u.Algemeen("Werk", Eur(70), Eur(100), Datum(2024, 12, 30));
  TVerbruikArtikel* b = u.Artikel(u.cat.wit, 1, Datum(2025, 12, 29));
  TVerbruikPersoneel* c = u.Uren(&u.jan, 60, Datum(2025, 1, 6));
  TOrder* order = u.project->GetOrder();
  EXPECT_EQ(a->GetHandlerSoort(), 1);
  EXPECT_FALSE(a->IsMeerwerk());
  TVerbruikAlgemeen* extra = u.Algemeen("Extra", 0, Eur(5), Datum(2025, 1, 6), true);
  EXPECT_EQ(extra->GetHandlerSoort(), 2);
  EXPECT_TRUE(extra->IsMeerwerk());
  // A booking that was not added to a handler has no kind to report.
  TVerbruikAlgemeen los;
  EXPECT_THROW(los.GetHandlerSoort(), EZylAssertion);

  TRegiewerkFactuur factuur;
  // Invoicing the article leaves the general booking and the staff hours open, so two remain.
  b->SetFactuur(&factuur);
  EXPECT_TRUE(order->HeeftOngefactureerd());
  TBaseVerbruikList ongefactureerd, vanFactuur;
  order->GetOngefactureerd(ongefactureerd);
  EXPECT_EQ(ongefactureerd.Count(), 2);
  EXPECT_EQ(ongefactureerd.Get(0), a);  // general, then articles, then staff
  EXPECT_EQ(ongefactureerd.Get(1), c);
  order->GetVerbruikVanFactuur(&factuur, &vanFactuur);
  ASSERT_EQ(vanFactuur.Count(), 1);
  EXPECT_EQ(vanFactuur.Get(0), b);
  EXPECT_THROW(order->GetVerbruikVanFactuur(nullptr, &vanFactuur), EZylAssertion);
  a->SetFactuur(&factuur);
  c->SetFactuur(&factuur);
  EXPECT_FALSE(order->HeeftOngefactureerd());

  TYearWeekListO weken;
  order->VulJaarWeken(weken);
  // The weeks are collected in the order of the bookings, not by date, so they are sorted before
  // the checks.
  weken.SortByDate();
  // 30-12-2024 lies in week 1 of 2025, 6-1-2025 in week 2 and 29-12-2025 in week 1 of 2026. The
  // extra work of 6 January is not among the order's bookings.
  ASSERT_EQ(weken.Count(), 3);
  EXPECT_EQ(weken.Get(0)->Year(), 2025);
  EXPECT_EQ(weken.Get(0)->Week(), 1);
  EXPECT_EQ(weken.Get(1)->Week(), 2);
  EXPECT_EQ(weken.Get(2)->Year(), 2026);
  // The invoice is a local declared after the project and is destroyed before it. Clearing the
  // references keeps the bookings from pointing to an invoice that is gone.
  for (TBaseVerbruik* v : {static_cast<TBaseVerbruik*>(a), static_cast<TBaseVerbruik*>(b),
                           static_cast<TBaseVerbruik*>(c)})
    v->SetFactuur(nullptr);
}

TEST_F(WerkbonTest, InvoicePreviewLines) {
  TVerbruikForFactuur preview;
  // The preview gets clones and takes them over through release, so the order keeps its own
  // bookings and the two can be cleaned up separately.
  for (int i = 0; i < Order()->AantalVerbruikPersoneel(); ++i)
    preview.AddVerbruik(
        static_cast<TBaseVerbruik*>(Order()->GetVerbruikPersoneel(i)->Clone().release()), false);
  for (int i = 0; i < Order()->AantalVerbruikArtikel(); ++i)
    preview.AddVerbruik(
        static_cast<TBaseVerbruik*>(Order()->GetVerbruikArtikel(i)->Clone().release()), false);
  TGewerktDagOmsListO dagen;
  // A null filter lets everything through.
  preview.VulGewerktPerDagOms(dagen, nullptr);
  // Jan's two bookings of 30 December differ in description.
  EXPECT_EQ(dagen.Count(), 6);
  TGewerktDagOmsListO alleenJan;
  // The cast holds for staff bookings alone, which are the ones that make up a list of hours.
  preview.VulGewerktPerDagOms(alleenJan, [&](TBaseVerbruik* v) {
    return static_cast<TVerbruikPersoneel*>(v)->GetPersoneel() == &u.jan;
  });
  // Two lines on 30 December, one on 31 December and one on 2 January, together the same 5:00 as
  // in the week list.
  EXPECT_EQ(alleenJan.Count(), 4);
  EXPECT_EQ(alleenJan.GetTotaalUrenTekst(), "5:00");
  TVerbruikArtikelListO artikelen;
  preview.VulArtikelVerbruik(artikelen, nullptr);
  // The two white bookings have the same price and merge into one line, next to the other article.
  EXPECT_EQ(artikelen.Count(), 2);
  EXPECT_EQ(u.project->GetVerbruikBedragMoney(1), Eur(525.17));  // the preview stores nothing
}

}  // namespace
