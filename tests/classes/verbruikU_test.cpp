// Consumption bookings: the costs of each kind, hours and minutes as typed,
// prices and packaging taken from the article, general costs read back with
// any quantity, the lists' totals, periods and look-ups, typed quantities and
// prices, and the XML round trip.
#include "classes/verbruikU.h"

#include <gtest/gtest.h>

#include "All/assocArrayU.h"
#include "catalogusFixture.h"
#include "classes/factuurU.h"
#include "classes/personeelU.h"
#include "classes/verpakkingObjWrapper.h"
#include "classes/yearMonthWeek.h"

namespace {

// Builds a staff booking on the heap and hands it over as a raw pointer, so the caller has to take
// ownership; the tests below put it in a unique_ptr straight away. Time is given in minutes, so 90
// stands for 1:30.
TVerbruikPersoneel* Uren(Tpersoneel* lid, double minuten, TDateTime datum) {
  auto* v = new TVerbruikPersoneel();
  v->SetPersoneel(lid);
  v->SetTijd(minuten);
  v->SetDatum(datum);
  return v;
}

TEST(Verbruik, StaffHoursCostAndTypedTime) {
  TCatalogus cat;
  Tpersoneel jan(1, true);
  jan.SetUurloonInkoop(Eur(25));
  jan.SetUurloonVerkoop(Eur(40));
  std::unique_ptr<TVerbruikPersoneel> v(Uren(&jan, 90, EncodeDate(2024, 5, 3)));
  EXPECT_EQ(v->GetKostenPerEenheid(0), Eur(25));
  // Kind 0 uses the purchase rate and kind 1 the sales rate. 90 minutes is 1.5 hours, so the
  // totals are 1.5 x 40 = 60 and 1.5 x 25 = 37.50.
  EXPECT_EQ(v->GetTotaleKosten(1), Eur(60));
  EXPECT_EQ(v->GetTotaleKosten(0), Eur(37.50));
  EXPECT_EQ(v->GetUrenTekst(), "01");
  EXPECT_EQ(v->GetMinutenTekst(), "30");
  EXPECT_EQ(v->GetTijdTekst(), "1:30");
  // Typing hours replaces only the hours and keeps the 30 minutes: 2 x 60 + 30 = 150.
  v->SetUrenTekst("2");
  EXPECT_EQ(v->GetTijd(), 150);
  v->SetMinutenTekst("75");  // no minutes part
  EXPECT_EQ(v->GetTijd(), 150);
  // Likewise the two hours stay when the minutes are typed: 2 x 60 + 5 = 125. The refused 75
  // before it left 150 without throwing.
  v->SetMinutenTekst("5");
  EXPECT_EQ(v->GetTijd(), 125);
  EXPECT_THROW(v->SetUrenTekst("twee"), EConvertError);
  // Text that is no number throws, but a negative number is dropped silently, so the time is still
  // 125 after both calls.
  v->SetUrenTekst("-1");
  v->SetMinutenTekst("-5");
  EXPECT_EQ(v->GetTijd(), 125);
  // A leading space is accepted: 3 x 60 + 5 = 185.
  v->SetUrenTekst(" 3");
  EXPECT_EQ(v->GetTijd(), 185);
  // Staff costs follow from time and rate, so the total cannot be set. The setter in code asserts,
  // while the one for typed text reports through the user interface, whose messages the fixture
  // collects.
  EXPECT_THROW(v->SetTotaleKosten(1, Eur(1)), EZylAssertion);
  v->SetTotaleKostenTekst(1, "1,00");
  EXPECT_EQ(cat.ui.messages.back(), "totale kosten is readonly in TVerbruikPersoneel");
  EXPECT_FALSE(v->IsEmpty());
  TVerbruikPersoneel leeg;
  EXPECT_TRUE(leeg.IsEmpty());
}

TEST(Verbruik, ArticleTakesPricesAndPackagingWhenChosen) {
  TCatalogus cat;
  TVerpakking blik(cat.wit);
  blik.SetGegevens(cat.blik, cat.liter, 2.5);
  cat.wit->SetVerpakking(&blik);
  TVerbruikArtikel v;
  v.SetArtikel(cat.wit);
  EXPECT_EQ(v.GetKostenPerEenheid(0), Eur(10));
  EXPECT_EQ(v.GetKostenPerEenheid(1), Eur(12.50));
  ASSERT_TRUE(v.HeeftVerpakking());
  // The booking holds a packaging object of its own, not the article's, with the same size in it.
  EXPECT_NE(v.GetVerpakking(), cat.wit->GetVerpakking());
  EXPECT_EQ(v.GetVerpakking()->GetGrootte(), 2.5);
  // Later price changes do not reach the booking.
  cat.wit->GetPrijs()->SetPrijs(PrijsInkoop, Eur(11));
  EXPECT_EQ(v.GetKostenPerEenheid(0), Eur(10));

  // Quantities and prices through the display unit (tins of 2.5 litre).
  SetVerbruikTekst(v, "2");
  // Two tins of 2.5 litre are stored as 5 litre; the booking keeps its quantity in the article's
  // unit and converts only for display.
  EXPECT_DOUBLE_EQ(v.GetAantal(), 5);
  EXPECT_EQ(GetVerpakkingVerbruikTekst(&v), "2,0");
  // A price per tin is the unit price times the tin size: 12.50 x 2.5 = 31.25.
  EXPECT_EQ(GetVerpakkingPrijs(&v, 1), Eur(31.25));
  EXPECT_THROW(SetVerbruikTekst(v, "twee"), EZylException);
  try {
    // A negative quantity is refused before anything is stored, which the check on 5 after the
    // catch confirms. FAIL makes sure the test does not pass when nothing is thrown.
    SetVerbruikTekst(v, "-1");
    FAIL();
  } catch (const EZylException& e) {
    EXPECT_STREQ(e.what(), "Verbruik mag niet negatief zijn");
  }
  EXPECT_DOUBLE_EQ(v.GetAantal(), 5);
  SetVerpakkingPrijsTekst(&v, 1, "-5");
  EXPECT_EQ(cat.ui.messages.back(), "De prijs mag niet negatief zijn");
  // Typing a price per tin divides it back to the litre: 50.00 / 2.5 = 20.
  SetVerpakkingPrijsTekst(&v, 1, "50,00");
  EXPECT_EQ(v.GetKostenPerEenheid(1), Eur(20));

  // Not rounded per booking; a list rounds each booking to cents.
  TVerbruikArtikel drie;
  drie.SetAantal(3);
  // TMoney counts ten-thousandths, so 33333 is 3.3333. Three of them make 99999, or 9.9999, which
  // the booking reports as it is and the list rounds to 10.00.
  drie.SetKostenPerEenheid(1, 33333);
  EXPECT_EQ(drie.GetTotaleKosten(1), 99999);
  TBaseVerbruikList list;
  // The bookings added here live on the stack, so this kind of list must not delete its items.
  list.Add(&drie);
  EXPECT_EQ(list.GetTotaal(0, 1, 1), Eur(10));
  EXPECT_EQ(list.GetTotaal(0, 1, 0), Eur(10));  // no project: no VAT to add
  drie.SetTotaleKosten(1, Eur(1));
  EXPECT_EQ(cat.ui.messages.back(), "Totale kosten inkoop is readonly voor TVerbruikArtikel");
  EXPECT_EQ(drie.GetTotaleKosten(1), 99999);
}

TEST(Verbruik, MaterialLinesAreReadThroughTheirView) {
  TCatalogus cat;
  // The quantity of a material line is passed as a TMoney, so it carries four decimals; the view
  // gives it back as the plain number 2.5.
  TMatVerbruik lijn(cat.hoogglans, Eur(2.5));
  std::unique_ptr<TVerpakkingObjWrapper> view = createVerpakkingObjWrapper(&lijn);
  EXPECT_EQ(view->GetArtikel(), cat.hoogglans);
  EXPECT_EQ(view->GetPrijs(1), Eur(26));
  EXPECT_DOUBLE_EQ(view->GetVerbruik(), 2.5);
  EXPECT_EQ(view->GetEenheid(), cat.liter);
  EXPECT_FALSE(view->HeeftVerpakking());
  // The view of a material line is for reading only: setting a price or a quantity asserts.
  EXPECT_THROW(view->SetPrijs(1, Eur(1)), EZylAssertion);
  EXPECT_THROW(view->SetVerbruik(1), EZylAssertion);
  EXPECT_EQ(lijn.GetSoortTekst(), "materiaal");
}

TEST(Verbruik, GeneralCostsFollowQuantityAndKeepStoredTotals) {
  TCatalogus cat;
  TVerbruikAlgemeen v;
  EXPECT_EQ(v.GetAantal(), 1);
  v.SetKostenPerEenheid(1, Eur(12.50));
  EXPECT_EQ(v.GetTotaleKosten(1), Eur(12.50));
  // A total set by hand stands beside the unit price and quantity without changing either. It
  // lasts until the quantity is set, which recalculates it: 2 x 12.50 = 25, not 2 x 20.
  v.SetTotaleKosten(1, Eur(20));
  EXPECT_EQ(v.GetKostenPerEenheid(1), Eur(12.50));
  EXPECT_EQ(v.GetAantal(), 1);
  v.SetAantal(2);
  EXPECT_EQ(v.GetTotaleKosten(1), Eur(25));
  v.SetTotaleKostenTekst(0, "7,25");
  EXPECT_EQ(v.GetTotaleKosten(0), Eur(7.25));

  // Rows as stored: the totals stay; quantity 0 costs 0 per unit.
  struct Case {
    double aantal;
    TMoney totaal, perEenheid;
  } cases[] = {{3, Eur(10), 33333}, {0, Eur(5), 0}, {2, Eur(7.50), Eur(3.75)}};
  for (const Case& c : cases) {
    TVerbruikAlgemeen rij;
    rij.LaadOpgeslagen(c.aantal, c.totaal, c.totaal);
    EXPECT_EQ(rij.GetTotaleKosten(1), c.totaal) << c.aantal;
    EXPECT_EQ(rij.GetKostenPerEenheid(1), c.perEenheid) << c.aantal;
  }
  TVerbruikAlgemeen leeg;
  // The default quantity of 1 does not count as content, but a description alone does.
  EXPECT_TRUE(leeg.IsEmpty());
  leeg.SetOmschrijving("Container");
  EXPECT_FALSE(leeg.IsEmpty());
}

TEST(Verbruik, WeeksAreIsoWeeksWithTheirYear) {
  TCatalogus cat;
  Tpersoneel jan(1, true);
  // 30 December 2024 lies in week 1 of 2025; 29 December 2025 in week 1 of
  // 2026; 1 January 2025 in week 1 of 2025.
  std::unique_ptr<TVerbruikPersoneel> dec24(Uren(&jan, 60, EncodeDate(2024, 12, 30)));
  std::unique_ptr<TVerbruikPersoneel> jan25(Uren(&jan, 60, EncodeDate(2025, 1, 1)));
  std::unique_ptr<TVerbruikPersoneel> dec25(Uren(&jan, 60, EncodeDate(2025, 12, 29)));
  EXPECT_EQ(dec24->GetWeek(), 1);
  // The year that belongs to the week can differ from the calendar year of the date, so the two
  // have separate getters.
  EXPECT_EQ(dec24->GetWeekJaar(), 2025);
  EXPECT_EQ(dec24->GetJaar(), 2024);
  EXPECT_TRUE(dec24->InZelfdeWeek(jan25.get()));
  // Both dates lie in a week 1, so comparing week numbers alone would wrongly call them the same
  // week.
  EXPECT_FALSE(jan25->InZelfdeWeek(dec25.get()));
  EXPECT_FALSE(dec24->InZelfdeMaand(jan25.get()));
  EXPECT_FALSE(jan25->InZelfdeWeek(nullptr));
  EXPECT_EQ(dec25->GetWeekTekst(), "01");

  TBaseVerbruikList list;
  list.Add(dec25.get());
  list.Add(dec24.get());
  list.Add(jan25.get());
  // The year asked for is the year of the week: 29 December 2025 is found under 2026.
  EXPECT_TRUE(list.BevatWeek(1, 2026));
  EXPECT_FALSE(list.BevatWeek(52, 2024));
  EXPECT_TRUE(list.BevatMaand(12, 2024));
  TYearWeekListO weken;
  list.VulJaarWeken(weken);
  // Three bookings give two weeks, because 30 December 2024 and 1 January 2025 share week 1 of
  // 2025. They do fall in three different months.
  ASSERT_EQ(weken.Count(), 2);
  EXPECT_EQ(weken.Get(0)->Year(), 2026);
  EXPECT_EQ(weken.Get(1)->Year(), 2025);
  TYearMonthListO maanden;
  list.VulJaarMaanden(maanden);
  EXPECT_EQ(maanden.Count(), 3);
  list.SorteerOpDatum();
  EXPECT_EQ(list.Get(0), dec24.get());
  EXPECT_EQ(list.Get(2), dec25.get());

  // A date without a week counts as week 0.
  TVerbruikAlgemeen zonder;
  // A billion days lies far beyond the calendar's last year, so no week can be worked out; the
  // getter answers 0 and does not throw.
  zonder.SetDatum(1e9);
  EXPECT_EQ(zonder.GetWeek(), 0);
}

TEST(Verbruik, ArticleListFindsTheSameArticleColourAndPrice) {
  TCatalogus cat;
  auto boeking = [&](TArtikel* artikel, const char* kleur, TMoney verkoop, const char* oms,
                     int dag) {
    auto* v = new TVerbruikArtikel();
    v->SetArtikel(artikel);
    v->SetKleurNr(kleur);
    // The price has to be set after the article, since choosing an article overwrites the
    // booking's prices with its own.
    v->SetKostenPerEenheid(1, verkoop);
    v->SetOmschrijving(oms);
    v->SetDatum(EncodeDate(2024, 5, dag));
    return v;
  };
  TVerbruikArtikelListO list;
  // The list takes over the new bookings; a, b and c are only kept for comparing.
  TVerbruikArtikel* a = list.Add(boeking(cat.wit, "RAL9010", Eur(12.50), "deur", 1));
  TVerbruikArtikel* b = list.Add(boeking(cat.hoogglans, "RAL9010", Eur(20), "kozijn", 2));
  TVerbruikArtikel* c = list.Add(boeking(cat.wit, "RAL9010", Eur(12.50), "kozijn", 3));
  std::unique_ptr<TVerbruikArtikel> vraag(boeking(cat.wit, "RAL9010", Eur(12.50), "kozijn", 9));
  // Both a and c match on article, colour and price, and the first in the list wins. Description
  // and date play no part, as the request has other values for them than a.
  EXPECT_EQ(list.FindZelfde(vraag.get(), 1), a);
  EXPECT_EQ(list.FindZelfdeMetOmschrijving(vraag.get(), 1, "kozijn"), c);
  vraag->SetKleurNr("RAL9001");
  EXPECT_EQ(list.FindZelfde(vraag.get(), 1), nullptr);
  vraag->SetKleurNr("RAL9010");
  vraag->SetKostenPerEenheid(1, Eur(13));
  EXPECT_EQ(list.FindZelfde(vraag.get(), 1), nullptr);
  // Only the price of the kind asked for is compared: the sales price now differs, but the
  // purchase price taken from the article is still equal.
  EXPECT_EQ(list.FindZelfde(vraag.get(), 0), a);
  list.Sorteer();  // by article name, then the latest date first
  EXPECT_EQ(list.Get(0), c);
  EXPECT_EQ(list.Get(1), a);
  EXPECT_EQ(list.Get(2), b);
}

TEST(Verbruik, XmlValuesReadBack) {
  TCatalogus cat;
  Tpersoneel jan(7, true);
  jan.SetUurloonInkoop(Eur(25));
  jan.SetUurloonVerkoop(Eur(40));
  // The XML holds ids for staff and articles, so both must be registered in the session before
  // loading can turn them back into pointers.
  cat.session.personeel[7] = &jan;
  cat.session.artikelenById[cat.wit->GetID()] = cat.wit;
  TFactuurListO facturen;
  TFactuur* factuur = facturen.Add(new TRegiewerkFactuur(55, true));

  auto roundTrip = [&](TBaseVerbruik& from, TBaseVerbruik& to) {
    std::vector<std::string> names, values;
    from.GetXMLFields(names);
    from.GetXMLValues(values);
    // A failed ASSERT inside a lambda leaves only the lambda, so the checks after the call would
    // still run.
    ASSERT_EQ(names.size(), values.size());
    TAssocArr arr;
    for (size_t i = 0; i < names.size(); ++i)
      arr.SetValue(names[i], values[i]);
    to.LoadFromAssoc(arr, &cat.session, &facturen);
    // An invoice list is required when loading, even for a booking without an invoice. The checks
    // after each round trip also show that this refused call leaves the loaded values in place.
    EXPECT_THROW(to.LoadFromAssoc(arr, &cat.session), EZylAssertion);
  };

  std::unique_ptr<TVerbruikPersoneel> uren(Uren(&jan, 95, EncodeDate(2024, 5, 3)));
  uren->SetID(3);
  uren->SetFactuur(factuur);
  TVerbruikPersoneel urenTerug;
  roundTrip(*uren, urenTerug);
  EXPECT_EQ(urenTerug.GetID(), 3);
  EXPECT_EQ(urenTerug.GetTijd(), 95);
  EXPECT_EQ(urenTerug.GetPersoneel(), &jan);
  EXPECT_EQ(urenTerug.GetFactuur(), factuur);
  // Only the day is compared, not the time within it.
  EXPECT_TRUE(SameDay(urenTerug.GetDatum(), uren->GetDatum()));

  TVerbruikArtikel artikel(4, true);
  artikel.SetArtikel(cat.wit);
  artikel.SetAantal(2.25);
  // This differs from the article's own 12.50, so the check after loading proves that the booked
  // price is restored and not taken from the article again.
  artikel.SetKostenPerEenheid(1, Eur(13.10));
  TVerbruikArtikel artikelTerug;
  roundTrip(artikel, artikelTerug);
  EXPECT_EQ(artikelTerug.GetArtikel(), cat.wit);
  EXPECT_DOUBLE_EQ(artikelTerug.GetAantal(), 2.25);
  EXPECT_EQ(artikelTerug.GetKostenPerEenheid(1), Eur(13.10));
  EXPECT_EQ(artikelTerug.GetFactuur(), nullptr);

  TVerbruikAlgemeen algemeen(5, true);
  algemeen.SetTotaleKosten(0, Eur(80));
  algemeen.SetTotaleKosten(1, Eur(100));
  TVerbruikAlgemeen algemeenTerug;
  roundTrip(algemeen, algemeenTerug);
  EXPECT_EQ(algemeenTerug.GetTotaleKosten(1), Eur(100));
  EXPECT_EQ(algemeenTerug.GetTotaleKosten(0), Eur(80));
}

}  // namespace
