// Consumption bookings per handler kind, and the staff-hour queries.
#include <gtest/gtest.h>

#include <set>

#include "DataAccess/catalogusLoaderU.h"
#include "businessRecordsFixture.h"
#include "classes/artikelU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/gewerktU.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/verbruikU.h"
#include "classes/verpakkingU.h"

namespace {

// Shared set-up for the booking tests. A test books through a project's handlers, saves the
// bookings itself, and then reads them back through a second project object that knows only the id
// and code.
class VerbruikTest : public TBusinessRecordsTest {
 protected:
  // The catalogue lists, one article and two stored staff members.
  TKluisData& OpenMetCatalogus() {
    // The database has to be open before the catalogue lists can be loaded from it. The tests take
    // packaging kinds and units from those lists by id.
    TKluisData& d = Open();
    catalogus.SetStandaardLengteEenheidId(2);
    LoadCatalogusLijsten(d, catalogus);
    // The article is put in the catalogue only and is not saved here. Bookings that refer to it
    // are resolved against the catalogue when they are read.
    artikel = new TArtikel(3999, true);
    artikel->SetName("Afplaktape");
    catalogus.AddArtikel(artikel, nullptr, true);
    for (const char* naam : {"Bas", "Eva"}) {
      auto* p = new Tpersoneel();
      p->SetName(naam);
      // Saved before it enters the catalogue, so the member already has its stored id when
      // bookings refer to it.
      d.SaveNewPersoneel(*p);
      catalogus.AddPersoneel(p);
      personeel.push_back(p);
    }
    return d;
  }

  // A fresh light project object for a stored project: its handlers read
  // their bookings on first use.
  std::unique_ptr<TProject> Kopie(const TProject& p) {
    // Only the id and code are copied. Whatever its handlers report must therefore come from the
    // tables and not from the bookings still held by the original project.
    auto k = std::make_unique<TEmptyProject>();
    k->SetID(p.GetID());
    k->SetCode(p.GetCode());
    return k;
  }

  // Creates a booking with id -1, hangs it in the handler and returns it for the caller to
  // complete. Nothing is stored yet: the caller sets the remaining fields first and then calls
  // SaveNewVerbruik.
  template <class T>
  T& Boek(TBaseVerbruikHandler& h, const std::string& omschrijving, TDateTime datum) {
    auto* v = new T(-1, true);
    v->SetOmschrijving(omschrijving);
    v->SetDatum(datum);
    h.AddVerbruik(v, false);
    return *v;
  }

  TArtikel* artikel = nullptr;
  // In the order of OpenMetCatalogus: index 0 is Bas, index 1 is Eva.
  std::vector<Tpersoneel*> personeel;
};

// Both handlers of one project get the same five bookings, which differ only in the V or M at the
// end of their text. A load that ignored the kind would return twice the expected number.
TEST_F(VerbruikTest, EachHandlerLoadsOnlyItsOwnKindOfEveryBookingClass) {
  TKluisData& d = OpenMetCatalogus();
  TProject& p = StoredProject("P1");
  TFactuur* factuur = new TFactuur();
  factuur->SetCodeInt(1);
  p.GetFactuurHandler()->AddFactuur(factuur, false);
  // Stored before the bookings are, so that the invoice has its id when a booking row refers to
  // it.
  d.SaveNewFactuur(*factuur);

  const TDateTime dag = EncodeDate(2024, 3, 4);
  // The two handlers have different types, and the casts give the list one common element type.
  for (TBaseVerbruikHandler* h : {static_cast<TBaseVerbruikHandler*>(p.GetOrder()),
                                  static_cast<TBaseVerbruikHandler*>(p.GetMeerWerk())}) {
    const std::string kind = h->GetSoort() == 1 ? "V" : "M";
    auto& uren = Boek<TVerbruikPersoneel>(*h, "uren " + kind, dag);
    uren.SetPersoneel(personeel[0]);
    // Time is in minutes, so this is an hour and a half.
    uren.SetTijd(90);
    uren.SetKostenPerEenheid(0, 30 * MoneyScale);
    uren.SetKostenPerEenheid(1, 45 * MoneyScale + 5);
    uren.SetFactuur(factuur);
    auto& verf = Boek<TVerbruikArtikel>(*h, "verf " + kind, dag);
    verf.SetArtikel(artikel);
    verf.SetAantal(2.5);
    verf.SetKleurNr("RAL 9010");
    verf.SetKostenPerEenheid(0, 12 * MoneyScale);
    verf.SetKostenPerEenheid(1, 18 * MoneyScale);
    // The packaging is built for this booking and then moved into it, so the local pointer may not
    // be used after AssignVerpakking.
    auto verpakking = std::make_unique<TVerpakking>(&verf);
    verpakking->SetGegevens(catalogus.GetVerpakkingSoortById(1), catalogus.GetEenheidById(6), 0.75);
    verf.AssignVerpakking(std::move(verpakking));
    // An article booking without packaging or amount, the counterpart of the one above it.
    auto& kale = Boek<TVerbruikArtikel>(*h, "kaal " + kind, dag);
    kale.SetArtikel(artikel);
    auto& steiger = Boek<TVerbruikAlgemeen>(*h, "steiger " + kind, dag);
    steiger.SetAantal(2);
    // The totals are set after the amount: 10 over 2 units gives 5 per unit, and 15 over 2 gives
    // 7.5, which is 75000 in money units.
    steiger.SetTotaleKosten(0, 10 * MoneyScale);
    steiger.SetTotaleKosten(1, 15 * MoneyScale);
    // With an amount of zero there is no cost per unit to derive, so the total of 7 has to survive
    // the round trip by itself.
    auto& nul = Boek<TVerbruikAlgemeen>(*h, "nul " + kind, dag);
    nul.SetAantal(0);
    nul.SetTotaleKosten(0, 7 * MoneyScale);
    for (TBaseVerbruik* v :
         std::initializer_list<TBaseVerbruik*>{&uren, &verf, &kale, &steiger, &nul})
      d.SaveNewVerbruik(*v);
  }
  // Packaging absent: written as -1, -1, -1.
  for (const auto& row : Rows(zyl2, "verbruikArtikel",
                              {"omschrijving", "verpSoort", "verpEenh", "verpSize", "soort"}))
    if (row.at("omschrijving").rfind("kaal", 0) == 0) {
      EXPECT_EQ(row.at("verpSoort"), "-1");
      EXPECT_EQ(row.at("verpEenh"), "-1");
      EXPECT_EQ(row.at("verpSize"), "-1");
    }

  // A fresh copy is needed because the handlers of p already hold the bookings made above.
  auto k = Kopie(p);
  for (TBaseVerbruikHandler* h : {static_cast<TBaseVerbruikHandler*>(k->GetOrder()),
                                  static_cast<TBaseVerbruikHandler*>(k->GetMeerWerk())}) {
    const std::string kind = h->GetSoort() == 1 ? "V" : "M";
    // Asking for the count makes the handler read its rows. Each table now holds the rows of both
    // handlers, for instance four article bookings, of which each handler may see two.
    ASSERT_EQ(h->AantalVerbruikPersoneel(), 1) << kind;
    ASSERT_EQ(h->AantalVerbruikArtikel(), 2) << kind;
    ASSERT_EQ(h->AantalVerbruikAlgemeen(), 2) << kind;
    TVerbruikPersoneel* uren = h->GetVerbruikPersoneel(0);
    EXPECT_EQ(uren->GetOmschrijving(), "uren " + kind);
    EXPECT_EQ(uren->GetPersoneel(), personeel[0]);
    EXPECT_EQ(uren->GetTijd(), 90);
    EXPECT_EQ(uren->GetKostenPerEenheid(1), 45 * MoneyScale + 5);
    EXPECT_EQ(uren->GetDatum(), EncodeDate(2024, 3, 4));
    // The invoice is checked by id only, as the copy was given no invoice object.
    EXPECT_EQ(uren->GetFactuurId(), factuur->GetID());
    EXPECT_FALSE(uren->NeedsSaving());
    for (int i = 0; i < 2; ++i) {
      TVerbruikArtikel* a = h->GetVerbruikArtikel(i);
      EXPECT_EQ(a->GetArtikel(), artikel);
      // The two article bookings are told apart by their text, so their order does not matter.
      if (a->GetOmschrijving() == "verf " + kind) {
        EXPECT_EQ(a->GetAantal(), 2.5);
        EXPECT_EQ(a->GetKleurNr(), "RAL 9010");
        EXPECT_EQ(a->GetKostenPerEenheid(0), 12 * MoneyScale);
        ASSERT_NE(a->GetVerpakking(), nullptr);
        // The packaging kind must be the catalogue's own object, not an equal copy.
        EXPECT_EQ(a->GetVerpakking()->GetSoort(), catalogus.GetVerpakkingSoortById(1));
        EXPECT_EQ(a->GetVerpakking()->GetGrootte(), 0.75);
      } else {
        EXPECT_EQ(a->GetVerpakking(), nullptr);
      }
    }
    for (int i = 0; i < 2; ++i) {
      TVerbruikAlgemeen* g = h->GetVerbruikAlgemeen(i);
      // The amount tells the two general bookings apart: 2 is the scaffold, 0 the one without
      // units.
      if (g->GetAantal() == 2) {
        EXPECT_EQ(g->GetKostenPerEenheid(0), 5 * MoneyScale);
        EXPECT_EQ(g->GetKostenPerEenheid(1), 75000);
        EXPECT_EQ(g->GetTotaleKosten(0), 10 * MoneyScale);
      } else {
        // Quantity 0: no division, no cost per unit, the totals as stored.
        EXPECT_EQ(g->GetKostenPerEenheid(0), 0);
        EXPECT_EQ(g->GetTotaleKosten(0), 7 * MoneyScale);
      }
    }
  }
  // With every reference resolvable, loading must not show the user a message.
  EXPECT_EQ(ui.CallsOf("ShowMessage"), std::vector<std::string>{});
}

// A missing member does not cost the booking: it still counts, its member is null, and the user is
// told which id was not found, in which kind of work and in which project.
TEST_F(VerbruikTest, AStaffBookingWhoseMemberWentLoadsWithoutOneAfterAMessage) {
  TKluisData& d = OpenMetCatalogus();
  TProject& p = StoredProject("P7");
  for (TBaseVerbruikHandler* h : {static_cast<TBaseVerbruikHandler*>(p.GetOrder()),
                                  static_cast<TBaseVerbruikHandler*>(p.GetMeerWerk())}) {
    auto& uren = Boek<TVerbruikPersoneel>(*h, "uren", EncodeDate(2024, 1, 2));
    uren.SetPersoneel(personeel[1]);
    d.SaveNewVerbruik(uren);
  }
  // Read before DeletePersoneel, because the member is not to be touched after that call and the
  // message needs the id.
  const int id = personeel[1]->GetID();
  catalogus.DeletePersoneel(personeel[1]);

  auto k = Kopie(p);
  struct Case {
    TBaseVerbruikHandler* handler;
    std::string woord;
  } cases[] = {{k->GetOrder(), "verbruik"}, {k->GetMeerWerk(), "meerwerk"}};
  for (const Case& c : cases) {
    // Cleared for each handler, so the list compared below holds only the message of this load.
    ui.calls.clear();
    // This call triggers the load and with it the message. The P7 in the message comes from the
    // code that Kopie passed on.
    ASSERT_EQ(c.handler->AantalVerbruikPersoneel(), 1);
    EXPECT_EQ(c.handler->GetVerbruikPersoneel(0)->GetPersoneel(), nullptr);
    EXPECT_EQ(ui.CallsOf("ShowMessage"),
              std::vector<std::string>{Format(
                  "Kan personeelslid (id=%d) in het %s bij project P7 niet vinden", id, c.woord)});
  }
}

// Two unreadable values are tried: a text with month 13 and day 99, and an empty one. Loading the
// booking and asking for the period must fail on both, while the hour query fails only on the
// first.
TEST_F(VerbruikTest, ABookingDateThatCannotBeReadIsNamedAndNeverTakenForToday) {
  TKluisData& d = OpenMetCatalogus();
  TProject& p = StoredProject("P8");
  auto& uren = Boek<TVerbruikPersoneel>(*p.GetOrder(), "uren", EncodeDate(2024, 1, 2));
  uren.SetPersoneel(personeel[0]);
  d.SaveNewVerbruik(uren);
  const int id = uren.GetID();
  // Only the start of the message is fixed here. The comparisons below look at that prefix and
  // leave the rest open.
  const std::string waarom =
      Format("Kan het veld datum van boeking met id %d in verbruikPersoneel niet lezen: ", id);
  for (const char* opgeslagen : {"20241399", ""}) {
    SCOPED_TRACE(opgeslagen);
    // Writes the text straight into the column, since a booking object takes a date and could not
    // hold these values.
    d.UpdateRecord(kZyl2, "verbruikPersoneel", id, {"datum"}, {std::string(opgeslagen)});
    // A new copy in every round, because a handler reads its bookings on first use and would not
    // see the changed row.
    auto k = Kopie(p);
    EXPECT_EQ(ErrorOf([&] { k->GetOrder()->AantalVerbruikPersoneel(); }).rfind(waarom, 0), 0u);
    TDateTime begin, eind;
    EXPECT_EQ(ErrorOf([&] {
                d.GetVerbruikPersoneelPeriode(begin, eind);
              }).rfind("Kan het veld datum van een boeking in verbruikPersoneel niet lezen: ", 0),
              0u);
    // The hours of a period (an empty date is in none).
    TIdList wie;
    wie.Add(personeel[0]);
    TGewerktListO gewerkt;
    const std::string fout = ErrorOf(
        [&] { d.LoadGewerkteUren(wie, gewerkt, EncodeDate(2000, 1, 1), EncodeDate(2100, 1, 1)); });
    // For the bad date the error is cut to the length of the expected prefix before comparing. For
    // the empty date both sides are empty: no error, as the row falls outside the period.
    EXPECT_EQ(fout.empty() ? std::string() : fout.substr(0, waarom.size()),
              *opgeslagen != 0 ? waarom : std::string());
    // The stored text stays as it was.
    EXPECT_EQ(Rows(zyl2, "verbruikPersoneel", {"datum"}).at(0).at("datum"), opgeslagen);
  }
}

// Two projects with two handlers each give four rows per table. First one handler of P1 is
// cleared, then the whole of P1, and P2 must keep its rows throughout.
TEST_F(VerbruikTest, RemovingAHandlersBookingsLeavesTheOtherHandlersRows) {
  TKluisData& d = OpenMetCatalogus();
  TProject& p = StoredProject("P1");
  TProject& ander = StoredProject("P2");
  for (TProject* project : {&p, &ander})
    for (TBaseVerbruikHandler* h : {static_cast<TBaseVerbruikHandler*>(project->GetOrder()),
                                    static_cast<TBaseVerbruikHandler*>(project->GetMeerWerk())}) {
      auto& uren = Boek<TVerbruikPersoneel>(*h, "uren", EncodeDate(2024, 1, 2));
      uren.SetPersoneel(personeel[0]);
      d.SaveNewVerbruik(uren);
      auto& verf = Boek<TVerbruikArtikel>(*h, "verf", EncodeDate(2024, 1, 2));
      verf.SetArtikel(artikel);
      d.SaveNewVerbruik(verf);
      auto& steiger = Boek<TVerbruikAlgemeen>(*h, "steiger", EncodeDate(2024, 1, 2));
      d.SaveNewVerbruik(steiger);
    }
  // Sums up a table as one string: p or a for the project, followed by the kind, for each row.
  // Sorting the characters makes the row order irrelevant and puts capitals first, so the four
  // starting rows would read MMVVaapp.
  auto soorten = [&](const char* tabel) {
    std::string s;
    for (const auto& row : Rows(zyl2, tabel, {"projectID", "soort"}))
      s += (row.at("projectID") == std::to_string(p.GetID()) ? "p" : "a") + row.at("soort");
    std::sort(s.begin(), s.end());
    return s;
  };
  // Kind 2 is M. P1 keeps its V row and P2 keeps both, which leaves pV, aV and aM, sorted to
  // MVVaap.
  d.DeleteVerbruikVanHandler(p, 2);
  for (const char* tabel : {"verbruikPersoneel", "verbruikArtikel", "verbruikAlgemeen"})
    EXPECT_EQ(soorten(tabel), "MVVaap") << tabel;
  // Now P1's V row goes too, leaving aV and aM of P2, sorted to MVaa.
  d.DeleteVerbruikVanProject(p);
  for (const char* tabel : {"verbruikPersoneel", "verbruikArtikel", "verbruikAlgemeen"})
    EXPECT_EQ(soorten(tabel), "MVaa") << tabel;
}

// The queries are asked on empty tables first and then after bookings are added, so both the
// negative and the positive answers are covered.
TEST_F(VerbruikTest, TheHourQueriesAnswerFromTheStaffBookings) {
  TKluisData& d = OpenMetCatalogus();
  TDateTime begin = 0, eind = 0;
  // Without bookings the answer is false and both dates are set to EmptyDate. The later call
  // reuses the same variables and must overwrite them.
  EXPECT_FALSE(d.GetVerbruikPersoneelPeriode(begin, eind));
  EXPECT_EQ(begin, EmptyDate);
  EXPECT_EQ(eind, EmptyDate);
  EXPECT_EQ(d.CountVerbruikPersoneel(), 0);
  EXPECT_FALSE(d.PersoneelHeeftUren(*personeel[0]));
  EXPECT_FALSE(d.CountVerbruikVanArtikel(*artikel));

  TProject& p = StoredProject("P1");
  // The dates run from 1 February to 1 March and are not in ascending order, so the period must
  // come from comparing dates, not from the first and last row alone.
  struct Rij {
    Tpersoneel* lid;
    TDateTime datum;
    double minuten;
  } rijen[] = {{personeel[0], EncodeDate(2024, 2, 1), 90},
               {personeel[0], EncodeDate(2024, 2, 10), 30},
               {personeel[1], EncodeDate(2024, 2, 5), 60},
               {personeel[0], EncodeDate(2024, 3, 1), 120}};
  for (const Rij& r : rijen) {
    auto& uren = Boek<TVerbruikPersoneel>(*p.GetOrder(), "uren", r.datum);
    uren.SetPersoneel(r.lid);
    uren.SetTijd(r.minuten);
    uren.SetKostenPerEenheid(1, 50 * MoneyScale);
    d.SaveNewVerbruik(uren);
  }
  // An article booking on a date already in use. It makes the article count as used but must not
  // raise the number of staff bookings above 4.
  auto& verf = Boek<TVerbruikArtikel>(*p.GetOrder(), "verf", EncodeDate(2024, 2, 1));
  verf.SetArtikel(artikel);
  d.SaveNewVerbruik(verf);

  EXPECT_TRUE(d.GetVerbruikPersoneelPeriode(begin, eind));
  EXPECT_EQ(begin, EncodeDate(2024, 2, 1));
  EXPECT_EQ(eind, EncodeDate(2024, 3, 1));
  EXPECT_EQ(d.CountVerbruikPersoneel(), 4);
  EXPECT_TRUE(d.PersoneelHeeftUren(*personeel[1]));
  EXPECT_TRUE(d.CountVerbruikVanArtikel(*artikel));
  // An article that was never stored or booked must give false even though the table now has a
  // row.
  TArtikel nieuw;
  EXPECT_FALSE(d.CountVerbruikVanArtikel(nieuw));

  // Hours on an archived project count as well.
  TProject& oud = StoredProject("P0");
  d.UpdateRecord(kZyl2, "project", oud.GetID(), {"archief"}, {true});
  // Falls inside the February period queried below, so leaving out archived projects would make
  // that result one row short.
  auto& oudeUren = Boek<TVerbruikPersoneel>(*oud.GetOrder(), "uren", EncodeDate(2024, 2, 3));
  oudeUren.SetPersoneel(personeel[0]);
  oudeUren.SetTijd(60);
  d.SaveNewVerbruik(oudeUren);

  // The hours of one member in February, both ends included, each with the
  // project read from its row.
  TIdList alleenBas;
  alleenBas.Add(personeel[0]);
  TGewerktListO gewerkt;
  // Expected are Bas's 90 and 30 minutes on P1 and 60 on P0, together 180 minutes or 3 hours.
  // Eva's booking of 5 February drops out by member and Bas's of 1 March by date.
  d.LoadGewerkteUren(alleenBas, gewerkt, EncodeDate(2024, 2, 1), EncodeDate(2024, 2, 10));
  ASSERT_EQ(gewerkt.Count(), 3);
  TUren totaal = 0;
  // A multiset, because P1 occurs twice and the order of the rows is left open.
  std::multiset<std::string> codes;
  for (int i = 0; i < gewerkt.Count(); ++i) {
    EXPECT_EQ(gewerkt.Get(i)->GetPersoneel(), personeel[0]);
    codes.insert(gewerkt.Get(i)->GetProject()->GetCode());
    totaal += gewerkt.Get(i)->GetUren();
  }
  EXPECT_EQ(codes, (std::multiset<std::string>{"P0", "P1", "P1"}));
  EXPECT_EQ(totaal, 3 * UrenScale);
}

}  // namespace
