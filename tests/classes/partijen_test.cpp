// Parties: addresses, customers (with the hook to the projects' copies),
// suppliers with their contact person and staff members, through fakes of
// the data layer and the session.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "All/assocArrayU.h"
#include "All/xmlCharConverterU.h"
#include "All/xmlU.h"
#include "catalogusFixture.h"
#include "classes/klantU.h"
#include "classes/personeelU.h"
#include "classes/producentU.h"
#include "classes/projectU.h"

namespace {

// Stores parties as the data layer would and records every call.
class TPartijData : public TCatalogusData, public TStubRelationStore {
 public:
  // SaveNewKlant and UpdateKlant fill this map and LoadKlant reads it, so a reload brings back the
  // name that was last saved, not one set on the object since.
  std::map<int, std::string> klantNamen;  // stored customer rows: id -> name
  // Ids of staff members that count as having booked hours. PersoneelHeeftUren answers from this
  // set, so a test blocks a deletion by inserting the id the member got when it was saved.
  std::set<int> personeelMetUren;

  // Restores the name alone; the other fields keep the values they had. An id that was never
  // stored gets an empty name, because the map's operator[] creates the missing entry.
  void LoadKlant(TKlant& k) override {
    calls.push_back(Format("LoadKlant %d", k.GetID()));
    k.SetName(klantNamen[k.GetID()]);
  }
  void SaveNewKlant(TKlant& k) override {
    // The id has to be assigned before the row is written, since the map is keyed by it. It also
    // makes the customer count as stored, so its next update() takes the UpdateKlant path.
    k.SetID(nextId++);
    klantNamen[k.GetID()] = k.GetName();
    calls.push_back("SaveNewKlant " + k.GetName());
  }
  void UpdateKlant(TKlant& k) override {
    klantNamen[k.GetID()] = k.GetName();
    calls.push_back("UpdateKlant " + k.GetName());
  }
  void DeleteKlant(TKlant& k) override { calls.push_back(Format("DeleteKlant %d", k.GetID())); }
  // Records the call and leaves the supplier as it is, so after p.load() a test can check that the
  // load was asked for but not that fields were restored.
  void LoadProducent(Tproducent& p) override {
    calls.push_back(Format("LoadProducent %d", p.GetID()));
  }
  void SaveNewProducent(Tproducent& p) override {
    p.SetID(nextId++);
    calls.push_back("SaveNewProducent " + p.GetName());
  }
  void UpdateProducent(Tproducent& p) override {
    calls.push_back("UpdateProducent " + p.GetName());
  }
  void SaveNewPersoneel(Tpersoneel& p) override {
    p.SetID(nextId++);
    calls.push_back("SaveNewPersoneel " + p.GetName());
  }
  void UpdatePersoneel(Tpersoneel& p) override {
    calls.push_back("UpdatePersoneel " + p.GetName());
  }
  bool PersoneelHeeftUren(const Tpersoneel& p) override {
    return personeelMetUren.count(p.GetID()) > 0;
  }
};

// The session's side: the customer observer brings the open projects' copies
// up to date; suppliers find their articles in the catalogue.
class TPartijSession : public TCatalogusSession {
 public:
  // Borrowed pointers to projects that live in the test itself; KlantChanged walks over them.
  std::vector<TProject*> projecten;
  std::vector<std::string> calls;
  // Has to be set before GetArtikelenVanProducent is called, because that dereferences it. The
  // fixture's constructor points it at the catalogue's articles.
  TArtikelList* artikelen = nullptr;
  // Hours times 10000: 375000 is 37.5 hours, which the staff test reads back as "37" hours and
  // "30" minutes.
  int64_t werktijd = 375000;

  // Matches on id and not on address, because a project holds a customer object of its own.
  // Projects whose customer has another id are left alone.
  void KlantChanged(TKlant& klant) override {
    calls.push_back("KlantChanged " + klant.GetName());
    for (TProject* project : projecten)
      if (project->GetKlant()->GetID() == klant.GetID()) project->AssignKlant(klant);
  }
  void DeleteKlant(TKlant& klant) override { calls.push_back("DeleteKlant " + klant.GetName()); }
  void RemoveProducent(Tproducent& p) override {
    calls.push_back("RemoveProducent " + p.GetName());
  }
  // Appends to the list without clearing it first, so the caller passes an empty one. The supplier
  // is compared by pointer: the articles must refer to the very object that is asked about.
  void GetArtikelenVanProducent(Tproducent* producent, bool alleenZichtbaar,
                                TArtikelList& list) override {
    for (TArtikel* artikel : *artikelen)
      if (artikel->GetProducent() == producent && (!alleenZichtbaar || artikel->IsVisible()))
        list.Add(artikel);
  }
  int64_t GetWerktijdPerWeek() override { return werktijd; }
};

class Partijen : public ::testing::Test {
 protected:
  // Puts this fixture's data layer and session in place of those of the catalogue, which is
  // already built by then. The session takes over the catalogue's units, groups and articles, so
  // that code asking the session finds the same objects the tests hold through cat.
  Partijen() {
    gDataStores = StoresOf(data);
    gSessionRoles = SessionRolesOf(session);
    session.unitHandler = &cat.units;
    session.groepen.Assign(cat.session.groepen);
    session.artikelen = &cat.artikelen;
  }
  // Points the globals back at the catalogue's own fakes. The members data and session are
  // destroyed right after this body, while cat goes last and may still reach the globals during
  // its own destruction.
  ~Partijen() override {
    gDataStores = StoresOf(cat.data);
    gSessionRoles = SessionRolesOf(cat.session);
  }

  // The object's XML entries read into a fresh object of its class.
  template <class T>
  static std::unique_ptr<T> ViaXml(T& bron) {
    // Names and values are two separate lists that belong together by position, so GetXMLFields
    // and GetXMLValues must emit their entries in the same order. An entry missing from one of
    // them would shift the rest, which is why the sizes are compared.
    std::vector<std::string> names, values;
    bron.GetXMLFields(names);
    bron.GetXMLValues(values);
    EXPECT_EQ(names.size(), values.size());
    TAssocArr arr;
    for (size_t i = 0; i < names.size(); ++i)
      arr.SetValue(names[i], values[i]);
    auto terug = std::make_unique<T>();
    terug->LoadFromAssoc(arr, nullptr);
    return terug;
  }

  // Declared first so that it is built before data and session and destroyed after them; both the
  // constructor and the destructor lean on this.
  TCatalogus cat;
  TPartijData data;
  TPartijSession session;
};

// Returns the rows CompareWith writes for the fields that differ and passes its verdict out
// through gelijk. The converter, stream and stack are declared before the writer, so they outlive
// it.
std::string Rapport(TIDObject& a, TIDObject& b, bool& gelijk) {
  TXmlCharConverter converter;
  TMemoryStream stream;
  TStringStack stack;
  TXmlWriter writer(converter, stream, stack);
  gelijk = a.CompareWith(&b, &writer);
  return writer.GetText();
}

}  // namespace

TEST(Adres, SearchTextEmptinessAndCopies) {
  TAdres adres;
  // The parts are trimmed and joined with a comma. No country was set, yet the text ends in
  // "Nederland".
  adres.postcode = "1234 AB";
  adres.straat = " Dorpsstraat 1 ";
  EXPECT_EQ(MaakAdresZoektekst(adres), "1234 AB, Dorpsstraat 1, Nederland");
  adres = TAdres();
  // Without postcode and street the place still gives a usable text, with no stray commas for the
  // missing parts.
  adres.plaats = "Utrecht";
  adres.land = "België";
  EXPECT_EQ(MaakAdresZoektekst(adres), "Utrecht, België");
  adres = TAdres();
  // A street without a postcode or place cannot be looked up, so the search text is empty and the
  // address is not searchable.
  adres.straat = "Dorpsstraat 1";
  EXPECT_EQ(MaakAdresZoektekst(adres), "");
  EXPECT_FALSE(IsAdresZoekbaar(adres));

  // A country and a PO box postcode on their own do not make an address count as filled in.
  TAdres leeg;
  leeg.land = "Nederland";
  leeg.postcodePostbus = "1000 AA";
  EXPECT_TRUE(IsAdresLeeg(leeg));
  TAdres doel = leeg;
  // The result tells the two cases apart: true where the target already held the same address,
  // false where the copy changed it. After the second call the target equals the source.
  EXPECT_TRUE(KopieerAdres(leeg, doel));
  EXPECT_FALSE(KopieerAdres(adres, doel));
  EXPECT_TRUE(AdressenGelijk(adres, doel));
  // Wiping gives the same state as a newly made address, including whatever country that starts
  // with.
  WisAdres(doel);
  EXPECT_TRUE(AdressenGelijk(doel, TAdres()));
}

TEST_F(Partijen, NamesAndThePostcodePlace) {
  TKlant klant;
  // The stored spaces around the name do not reach the full name, and the prefix is put before it
  // with a single space.
  klant.SetName(" Jansen ");
  EXPECT_EQ(klant.GetVolledigeNaam(), "Jansen");
  klant.SetVoorvoegsel("van");
  EXPECT_EQ(klant.GetVolledigeNaam(), "van Jansen");
  klant.SetPlaats("Utrecht");
  EXPECT_EQ(klant.GetPostcodePlaats(), "Utrecht");
  klant.SetPostcode("1234 AB");
  EXPECT_EQ(klant.GetPostcodePlaats(), "1234 AB Utrecht");
  // The flag is cleared first because the setters above have raised it. Assigning the address the
  // customer already has must then leave it down, or merely confirming a form would cause a write.
  klant.SetNeedsSaving(false);
  klant.SetAdres(klant.GetAdres());
  EXPECT_FALSE(klant.NeedsSaving());
}

TEST_F(Partijen, ACustomersInvoiceAddressAndItsChecks) {
  std::unique_ptr<TKlant> klant = TKlant::CreateNew();
  EXPECT_TRUE(klant->IsUserItem());
  std::string message;
  EXPECT_FALSE(klant->Controleer(message));
  EXPECT_EQ(message, "Naam van de klant mag niet leeg zijn");
  klant->SetName("Jansen");
  // A new customer's invoice address follows the home address, so the place just set is also the
  // invoice place and the check passes.
  klant->SetPlaats("Utrecht");
  EXPECT_EQ(klant->GetFktPlaats(), "Utrecht");
  EXPECT_TRUE(klant->Controleer(message));
  // From here the customer's own invoice address counts. Nothing was filled in there, so the place
  // reads as empty and the check refuses it.
  klant->SetFktAdresIsAdres(false);
  EXPECT_EQ(klant->GetFktPlaats(), "");
  EXPECT_FALSE(klant->Controleer(message));
  EXPECT_EQ(message, "Het factuuradres is leeg. Vul het in of maak het gelijk aan het huisadres.");
  // A PO box with a place is enough for an invoice address; a street is not required.
  TAdres fkt;
  fkt.postbus = "12";
  fkt.plaats = "Zeist";
  klant->SetFactuurAdres(fkt);
  EXPECT_EQ(klant->GetFktPostbus(), "12");
  EXPECT_TRUE(klant->Controleer(message));

  // The changed flag follows only the contact data.
  klant->ResetGewijzigd();
  // Two flags are followed separately: IsGewijzigd and NeedsSaving. Setting the e-mail to the
  // empty value it already has raises neither, the invoice name raises just NeedsSaving, and a new
  // e-mail address raises both.
  klant->SetNeedsSaving(false);
  klant->SetEmail("");
  EXPECT_FALSE(klant->IsGewijzigd());
  EXPECT_FALSE(klant->NeedsSaving());
  klant->SetFktNaam("Fa. Jansen");
  EXPECT_FALSE(klant->IsGewijzigd());
  EXPECT_TRUE(klant->NeedsSaving());
  klant->SetNeedsSaving(false);
  klant->AssignFactuurAdres(klant->GetFactuurAdres());
  EXPECT_FALSE(klant->NeedsSaving());
  klant->SetEmail("jansen@example.nl");
  EXPECT_TRUE(klant->IsGewijzigd());
  EXPECT_TRUE(klant->NeedsSaving());
}

TEST_F(Partijen, ACustomerIsSavedAndItsChangeReachesTheProjectsCopies) {
  TKlant klant;
  klant.SetName("Jansen");
  klant.SetCode("K1");
  klant.update();  // unstored: inserted
  EXPECT_EQ(data.calls.back(), "SaveNewKlant Jansen");
  EXPECT_FALSE(klant.IsGewijzigd());
  EXPECT_FALSE(klant.NeedsSaving());
  // The customer has an id since the insert above, and inserting it again would create a second
  // row. Later changes have to go through update().
  EXPECT_THROW(klant.savenew(), EZylAssertion);

  TProject project, ander;
  // The project takes a copy with the same id, while ander keeps a customer of its own. That id is
  // what lets KlantChanged reach the first project and skip the second.
  project.SetKlant(klant);
  session.projecten = {&project, &ander};
  // Clears the flag on the copy, so that the check further down proves it was raised by the change
  // coming in and not by SetKlant.
  project.GetKlant()->SetNeedsSaving(false);

  // Nothing changed: nothing told, nothing written.
  data.calls.clear();
  klant.update();
  EXPECT_TRUE(session.calls.empty());
  EXPECT_TRUE(data.calls.empty());

  // The street is contact data and raises the changed flag, so update() both tells the session and
  // writes the row. The invoice fields travel to the project's copy along with it.
  klant.SetStraat("Dorpsstraat 1");
  klant.SetFktAdresIsAdres(false);
  klant.SetFktPlaats("Zeist");
  klant.update();
  EXPECT_EQ(session.calls, std::vector<std::string>{"KlantChanged Jansen"});
  EXPECT_EQ(data.calls, std::vector<std::string>{"UpdateKlant Jansen"});
  EXPECT_FALSE(klant.IsGewijzigd());
  EXPECT_EQ(project.GetKlant()->GetStraat(), "Dorpsstraat 1");
  EXPECT_EQ(project.GetKlant()->GetFktPlaats(), "Zeist");
  EXPECT_TRUE(project.GetKlant()->NeedsSaving());  // the project writes its copy
  EXPECT_EQ(ander.GetKlant()->GetStraat(), "");

  // Loading clears the flag; removing goes through the session.
  klant.SetName("Pietersen");
  // "Pietersen" was never saved, so the load returns the name written by the last update().
  klant.load();
  EXPECT_EQ(klant.GetName(), "Jansen");
  EXPECT_FALSE(klant.IsGewijzigd());
  // RemoveDB goes straight to the data layer, while Remove goes to the session. The fake session
  // just records the call, so no second delete reaches the data layer here.
  klant.RemoveDB();
  EXPECT_EQ(data.calls.back(), Format("DeleteKlant %d", klant.GetID()));
  klant.Remove();
  EXPECT_EQ(session.calls.back(), "DeleteKlant Jansen");
}

TEST_F(Partijen, ACustomerComparesAndTravelsThroughXml) {
  TKlant a, b;
  a.SetName("Jansen");
  a.SetTelefoon2("030-1234567");
  a.SetFktAdresIsAdres(false);
  a.SetFktStraat("Postweg 2");
  a.SetBtwNr("NL001234567B01");
  a.SetPlaats("Utrecht");
  a.SetRekeningnummer("NL91ABNA0417164300");
  b.Assign(&a);
  bool gelijk = false;
  Rapport(a, b, gelijk);
  EXPECT_TRUE(gelijk);
  EXPECT_EQ(b.GetRekeningnummer(), "NL91ABNA0417164300");
  // With the flag on, b's invoice street follows its home street, which is empty, and no longer
  // equals "Postweg 2". One changed flag therefore gives two rows, and the e-mail address gives
  // the third.
  b.SetFktAdresIsAdres(true);
  b.SetEmail("b@example.nl");
  const std::string rapport = Rapport(a, b, gelijk);
  EXPECT_FALSE(gelijk);
  // The space after each tag name keeps a longer tag that starts with the same letters from
  // matching.
  for (const char* rij : {"<email ", "<fktStraat ", "<ftkArdresIsAdres "})
    EXPECT_NE(rapport.find(rij), std::string::npos) << rij << rapport;
  EXPECT_EQ(rapport.find("<naam "), std::string::npos);

  EXPECT_EQ(a.GetXMLTag(), "klant");
  std::unique_ptr<TKlant> terug = ViaXml(a);
  EXPECT_EQ(terug->GetTelefoon2(), "030-1234567");
  EXPECT_EQ(terug->GetPlaats(), "Utrecht");
  // The invoice flag is no XML entry: the address comes back stored.
  EXPECT_EQ(terug->GetFactuurAdres().straat, "Postweg 2");
  EXPECT_EQ(terug->GetBtwNr(), "NL001234567B01");
  EXPECT_EQ(terug->GetRekeningnummer(), "NL91ABNA0417164300");
}

TEST_F(Partijen, TheStandardSupplierAndSuppliersWhoseArticlesAreTheLastStay) {
  std::string message;
  EXPECT_FALSE(cat.standaard->KanVerwijderen(message));
  EXPECT_EQ(message, "De standaard producent mag niet gewist worden");
  // A supplier without articles can go. The message still held the refusal above, so this also
  // shows that a positive answer empties it.
  Tproducent nieuw;
  EXPECT_TRUE(nieuw.KanVerwijderen(message));
  EXPECT_EQ(message, "");
  // Verfmakers makes the only lacquer and filler.
  EXPECT_FALSE(cat.fabrikant->KanVerwijderen(message));
  EXPECT_EQ(
      message,
      "Artikelgroepen worden leeg waardoor bewerkingen op bouwdelen niet meer mogelijk zijn.");
  EXPECT_EQ(cat.fabrikant->NotInZyl1Text(), message);
  TArtikelList artikelen;
  cat.fabrikant->GetArtikelen(true, artikelen);
  EXPECT_EQ(artikelen.Count(), 2);
  // The articles stay in their groups and just change supplier. Removing the manufacturer then
  // leaves no group empty, so the refusal is gone.
  cat.hoogglans->SetProducent(cat.standaard);
  cat.vuller->SetProducent(cat.standaard);
  EXPECT_TRUE(cat.fabrikant->KanVerwijderen(message));
}

TEST_F(Partijen, ASupplierWithItsContactPerson) {
  Tproducent p;
  EXPECT_EQ(p.GetContactPersoon()->GetProducent(), &p);
  EXPECT_EQ(p.ClassID(), 4019);
  std::string message;
  EXPECT_FALSE(p.Validate(message));
  EXPECT_EQ(message, "De naam van de fabrikant mag niet leeg zijn");
  p.SetName("Glashandel");
  EXPECT_TRUE(p.Validate(message));
  // Loading needs an id, which the supplier gets when update() inserts it.
  EXPECT_THROW(p.load(), EZylAssertion);
  p.update();
  EXPECT_EQ(data.calls.back(), "SaveNewProducent Glashandel");
  EXPECT_FALSE(p.NeedsSaving());

  // A change in the contact person marks the supplier itself, because the contact is saved as part
  // of it. Without that, update() would skip the write.
  p.GetContactPersoon()->SetEmail("verkoop@example.nl");
  EXPECT_TRUE(p.NeedsSaving());
  p.update();
  EXPECT_EQ(data.calls.back(), "UpdateProducent Glashandel");
  EXPECT_FALSE(p.NeedsSaving());
  p.load();
  EXPECT_EQ(data.calls.back(), Format("LoadProducent %d", p.GetID()));

  // XML: the contact's street comes back from the last street entry.
  p.GetContactPersoon()->SetStraat("Havenweg 3");
  std::vector<std::string> names, values;
  p.GetXMLFields(names);
  p.GetXMLValues(values);
  TAssocArr arr;
  for (size_t i = 0; i < names.size(); ++i)
    arr.SetValue(names[i], values[i]);
  // Set last, this entry decides the street: "Kade 9" comes back and not the "Havenweg 3" that p
  // holds.
  arr.SetValue("const_straat", "Kade 9");
  Tproducent terug;
  terug.LoadFromAssoc(arr, nullptr);
  EXPECT_EQ(terug.GetContactPersoon()->GetStraat(), "Kade 9");
  EXPECT_EQ(terug.GetContactPersoon()->GetEmail(), "verkoop@example.nl");
  EXPECT_EQ(terug.OriginAsString(), p.OriginAsString());

  // A copy keeps its own contact person, which stays its own.
  auto kopie = p.Clone();
  // The copy's contact person must point back to the copy. A pointer still aimed at p would tie it
  // to the original and dangle once p is gone.
  auto* k = static_cast<Tproducent*>(kopie.get());
  EXPECT_EQ(k->GetContactPersoon()->GetEmail(), "verkoop@example.nl");
  EXPECT_EQ(k->GetContactPersoon()->GetProducent(), k);
  p.Remove();
  EXPECT_EQ(session.calls.back(), "RemoveProducent Glashandel");
}

TEST_F(Partijen, AStaffMembersServiceRatesAndChecks) {
  Tpersoneel p;
  // Has to be set before nieuw is constructed, because a new staff member takes the standard
  // purchase rate and the weekly hours from the session.
  session.standaardUurloon[0] = Eur(30);
  Tpersoneel nieuw;
  EXPECT_EQ(nieuw.GetUurloonInkoop(), Eur(30));
  EXPECT_EQ(nieuw.GetWerkurenPerWeek(), 375000);
  EXPECT_TRUE(nieuw.IsUserItem());
  EXPECT_EQ(nieuw.GetWerkurenPerWeekUrenTekst(), "37");
  EXPECT_EQ(nieuw.GetWerkurenPerWeekMinutenTekst(), "30");
  // 80000 is 8 hours exactly; hours and minutes are both shown with two digits, hence "08" and
  // "00".
  nieuw.SetWerkurenPerWeek(80000);
  EXPECT_EQ(nieuw.GetWerkurenPerWeekUrenTekst(), "08");
  EXPECT_EQ(nieuw.GetWerkurenPerWeekMinutenTekst(), "00");

  // Noon on 10 May: the whole part of a TDateTime counts days and the fraction is the time.
  // Leaving on 10 May still counts as in service at noon, so the last day is included in full.
  const TDateTime vandaag = EncodeDate(2024, 5, 10) + 0.5;
  EXPECT_TRUE(p.IsInDienst(vandaag));
  p.SetUitDienst(EncodeDate(2024, 5, 10));
  EXPECT_TRUE(p.IsInDienst(vandaag));
  p.SetUitDienst(EncodeDate(2024, 5, 9));
  EXPECT_FALSE(p.IsInDienst(vandaag));
  // The starting time of 18:00 is ignored: midnight on 6 January already counts as in service. In
  // the same way 21:36 on the last day, 9 May, still counts.
  p.SetInDienst(EncodeDate(2020, 1, 6) + 0.75);
  EXPECT_FALSE(p.IsInDienstOp(EncodeDate(2020, 1, 5)));
  EXPECT_TRUE(p.IsInDienstOp(EncodeDate(2020, 1, 6)));
  EXPECT_TRUE(p.IsInDienstOp(EncodeDate(2024, 5, 9) + 0.9));
  EXPECT_FALSE(p.IsInDienstOp(EncodeDate(2024, 5, 10)));

  // Both rates are saved when they change.
  p.SetNeedsSaving(false);
  p.SetUurloonInkoop(Eur(31));
  EXPECT_TRUE(p.NeedsSaving());
  p.SetNeedsSaving(false);
  p.SetUurloonVerkoopTekst("45,50");
  EXPECT_EQ(p.GetUurloonVerkoop(), Eur(45.5));
  EXPECT_TRUE(p.NeedsSaving());
  // Text that is no amount throws before anything is stored, so the rate stays at 31,00.
  EXPECT_THROW(p.SetUurloonInkoopTekst("veel"), Exception);
  EXPECT_EQ(p.GetUurloonInkoopTekst(), "31,00");

  std::string message;
  EXPECT_FALSE(p.Controleer(message));
  EXPECT_EQ(message, "Naam van het personeelslid mag niet leeg zijn");
  p.SetName("Bakker");
  // By the eleven-test for these numbers, with weights 9 down to 2 and then -1, 123456789 adds up
  // to 147, which is no multiple of 11, while 111222333 adds up to 66, which is.
  p.SetSofinummer("123456789");
  EXPECT_FALSE(p.Controleer(message));
  EXPECT_EQ(message.find("123456789"), std::string::npos);  // never in a message
  p.SetSofinummer("111222333");
  EXPECT_TRUE(p.Controleer(message)) << message;
}

TEST_F(Partijen, AStaffMemberCopiesComparesSavesAndIsDeletedOnlyWithoutHours) {
  Tpersoneel a, b;
  a.SetName("Bakker");
  a.SetSofinummer("111222333");
  a.SetInDienst(EncodeDate(2020, 1, 6));
  a.SetUurloonInkoop(Eur(31));
  b.Assign(&a);
  EXPECT_EQ(b.GetInDienst(), a.GetInDienst());
  EXPECT_EQ(b.GetSofinummer(), "111222333");
  EXPECT_EQ(a.GetName(), "Bakker");
  b.SetUurloonInkoop(Eur(31));
  bool gelijk = false;
  Rapport(a, b, gelijk);
  EXPECT_TRUE(gelijk);
  b.SetSofinummer("999999990");
  const std::string rapport = Rapport(a, b, gelijk);
  EXPECT_FALSE(gelijk);
  // One row: the number.
  EXPECT_EQ(rapport.find("value_self"), rapport.rfind("value_self")) << rapport;
  // Equal results of find and rfind would also hold if there were no row at all, so this check is
  // needed to show that the one row exists.
  EXPECT_NE(rapport.find("<sofinummer "), std::string::npos);

  std::unique_ptr<Tpersoneel> terug = ViaXml(a);
  EXPECT_EQ(terug->GetSofinummer(), "111222333");
  EXPECT_EQ(terug->GetInDienst(), EncodeDate(2020, 1, 6));
  // A date that was never filled in has to survive the trip as EmptyDate and not turn into a real
  // day.
  EXPECT_EQ(terug->GetUitDienst(), EmptyDate);
  EXPECT_EQ(terug->GetUurloonInkoop(), Eur(31));
  EXPECT_EQ(terug->GetWerkurenPerWeek(), 375000);

  std::string message;
  // Not stored yet, so no hours can refer to it. After saving, the answer depends on
  // PersoneelHeeftUren for the id it was given.
  EXPECT_TRUE(a.CanDelete(message));
  a.update();
  EXPECT_EQ(data.calls.back(), "SaveNewPersoneel Bakker");
  a.SetMobiel("06-12345678");
  a.update();
  EXPECT_EQ(data.calls.back(), "UpdatePersoneel Bakker");
  EXPECT_TRUE(a.CanDelete(message));
  data.personeelMetUren.insert(a.GetID());
  EXPECT_FALSE(a.CanDelete(message));
  EXPECT_EQ(message,
            "Er zijn nog projecten (wel of niet in het archief) die verwijzen naar dit "
            "personeelslid");
}
