// Customers: contact changes, the invoice address, checks, XML and storage.
#include "classes/klantU.h"

#include "All/assocArrayU.h"
#include "All/zylText.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/relationStore.h"

std::unique_ptr<TKlant> TKlant::CreateNew() {
  auto klant = std::make_unique<TKlant>();
  // Set directly in the member, so this step raises neither the needs-saving nor the changed flag.
  // The default constructor has already given the id -1 that update() and savenew() take as
  // unstored.
  klant->fktAdresIsAdres_ = true;
  klant->SetOrigin(OriginGebruiker);
  return klant;
}

// ---- Contact changes ----

#define ZYL_KLANT_CONTACT(Setter, Getter)        \
  void TKlant::Setter(const std::string& text) { \
    if (text != Getter()) gewijzigd_ = true;     \
    TNawObject::Setter(text);                    \
  }

// Each generated setter compares before it calls the base, since afterwards the getter would
// already answer the new text. The base setter is called for an equal text too; only the changed
// flag depends on the comparison.
ZYL_KLANT_CONTACT(SetEmail, GetEmail)
ZYL_KLANT_CONTACT(SetVoorvoegsel, GetVoorvoegsel)
ZYL_KLANT_CONTACT(SetFax, GetFax)
ZYL_KLANT_CONTACT(SetLand, GetLand)
ZYL_KLANT_CONTACT(SetPlaats, GetPlaats)
ZYL_KLANT_CONTACT(SetPostcode, GetPostcode)
ZYL_KLANT_CONTACT(SetStraat, GetStraat)
ZYL_KLANT_CONTACT(SetTelefoon, GetTelefoon)
ZYL_KLANT_CONTACT(SetTelefoon2, GetTelefoon2)
ZYL_KLANT_CONTACT(SetMobiel, GetMobiel)
ZYL_KLANT_CONTACT(SetPostbus, GetPostbus)

#undef ZYL_KLANT_CONTACT

void TKlant::SetName(const std::string& name) {
  if (name != GetName()) gewijzigd_ = true;
  TNawObject::SetName(name);
}

void TKlant::SetCode(const std::string& code) {
  if (code != GetCode()) gewijzigd_ = true;
  TNawObject::SetCode(code);
}

// ---- Invoice address ----

void TKlant::ZetFkt(std::string& field, const std::string& text, bool contact) {
  // An equal text leaves both flags alone, so filling a form with the values already stored causes
  // no save and no message to the projects' copies.
  if (field == text) return;
  field = text;
  SetNeedsSaving(true);
  if (contact) gewijzigd_ = true;
}

void TKlant::SetFktStraat(const std::string& text) {
  ZetFkt(factuurAdres_.straat, text, true);
}
void TKlant::SetFktPostcode(const std::string& text) {
  ZetFkt(factuurAdres_.postcode, text, true);
}
void TKlant::SetFktPlaats(const std::string& text) {
  ZetFkt(factuurAdres_.plaats, text, true);
}
void TKlant::SetFktLand(const std::string& text) {
  ZetFkt(factuurAdres_.land, text, true);
}
void TKlant::SetBtwNr(const std::string& text) {
  ZetFkt(btwNr_, text, true);
}
void TKlant::SetFktNaam(const std::string& text) {
  ZetFkt(fktNaam_, text, false);
}
void TKlant::SetFktVoorvoegsel(const std::string& text) {
  ZetFkt(fktVoorvoegsel_, text, false);
}
void TKlant::SetFktPostcodePostbus(const std::string& text) {
  ZetFkt(factuurAdres_.postcodePostbus, text, false);
}

void TKlant::SetFktPostbus(const std::string& text) {
  if (text == GetFktPostbus()) return;
  factuurAdres_.postbus = text;
  SetNeedsSaving(true);
  gewijzigd_ = true;
}

// Switching the flag leaves the stored invoice address as it is: it is hidden while the flag is
// true and comes back through the getters when it turns false.
void TKlant::SetFktAdresIsAdres(bool flag) {
  if (flag == fktAdresIsAdres_) return;
  fktAdresIsAdres_ = flag;
  SetNeedsSaving(true);
  gewijzigd_ = true;
}

// Going through the setters means that a different street, for instance, raises the changed flag
// as well, which AssignFactuurAdres does not do.
void TKlant::SetFactuurAdres(const TAdres& adres) {
  SetFktStraat(adres.straat);
  SetFktPostcode(adres.postcode);
  SetFktPlaats(adres.plaats);
  SetFktLand(adres.land);
  SetFktPostbus(adres.postbus);
  SetFktPostcodePostbus(adres.postcodePostbus);
}

void TKlant::AssignFactuurAdres(const TAdres& adres) {
  // KopieerAdres answers false when the target differed from the source, and only then is there
  // something to save. The changed flag stays as it was.
  if (!KopieerAdres(adres, factuurAdres_)) SetNeedsSaving(true);
}

std::string TKlant::GetFktStraat() const {
  return fktAdresIsAdres_ ? GetStraat() : factuurAdres_.straat;
}
std::string TKlant::GetFktPostcode() const {
  return fktAdresIsAdres_ ? GetPostcode() : factuurAdres_.postcode;
}
std::string TKlant::GetFktPlaats() const {
  return fktAdresIsAdres_ ? GetPlaats() : factuurAdres_.plaats;
}
std::string TKlant::GetFktLand() const {
  return fktAdresIsAdres_ ? GetLand() : factuurAdres_.land;
}
std::string TKlant::GetFktPostbus() const {
  return fktAdresIsAdres_ ? GetPostbus() : factuurAdres_.postbus;
}

// ---- Checks, copies, XML ----

bool TKlant::Controleer(std::string& message) const {
  // Clearing first makes the empty message mean success, whatever the caller passed in. One
  // problem is reported at a time: with a blank name and an empty separate invoice address only
  // the name is mentioned.
  message.clear();
  if (IsBlank(GetName()))
    message = "Naam van de klant mag niet leeg zijn";
  else if (!fktAdresIsAdres_ && IsAdresLeeg(factuurAdres_))
    message = "Het factuuradres is leeg. Vul het in of maak het gelijk aan het huisadres.";
  return message.empty();
}

// Looks at the stored invoice address, not the effective one, so an address hidden behind the home
// address still makes the customer non-empty.
bool TKlant::IsEmpty() const {
  return TNawObject::IsEmpty() && IsAdresLeeg(factuurAdres_) && IsBlank(fktNaam_) &&
         IsBlank(fktVoorvoegsel_);
}

void TKlant::Assign(const TIDObject* other) {
  // A source that is not a TKlant gives a null pointer here; then only the base part is copied and
  // the invoice data stay.
  const auto* klant = dynamic_cast<const TKlant*>(other);
  if (klant != nullptr) {
    SetCode(klant->GetCode());
    SetBtwNr(klant->btwNr_);
    AssignFactuurAdres(klant->factuurAdres_);
    SetFktVoorvoegsel(klant->fktVoorvoegsel_);
    SetFktNaam(klant->fktNaam_);
    SetFktAdresIsAdres(klant->fktAdresIsAdres_);
  }
  // The base takes over the source's needs-saving flag: a change of the
  // invoice data made above must survive it.
  const bool changed = NeedsSaving();
  TNawObject::Assign(other);
  if (changed) SetNeedsSaving(true);
  // Comes last because the setters above may have raised the flag on this customer; with a TKlant
  // as source the flag ends equal to the source's.
  if (klant != nullptr) gewijzigd_ = klant->gewijzigd_;
}

bool TKlant::CompareFields(TIDObject* other, TFieldComparer& compare) {
  bool same = TNawObject::CompareFields(other, compare);
  const auto* klant = dynamic_cast<const TKlant*>(other);
  ZYL_ASSERT(klant != nullptr, "TKlant.CompareWith van een " + other->ClassName());
  // The comparison stands before "&& same" so that it runs even after an earlier difference; the
  // other way round, the first difference would keep the comparer from seeing the later fields.
  // Address parts with a home-address variant are compared by their effective value.
  same = compare.Text("fktLand", GetFktLand(), klant->GetFktLand()) && same;
  same = compare.Text("fktPostcode", GetFktPostcode(), klant->GetFktPostcode()) && same;
  same = compare.Text("fktPlaats", GetFktPlaats(), klant->GetFktPlaats()) && same;
  same = compare.Text("fktStraat", GetFktStraat(), klant->GetFktStraat()) && same;
  same = compare.Text("fktVoorvoegsel", fktVoorvoegsel_, klant->fktVoorvoegsel_) && same;
  same = compare.Text("fktPostbus", GetFktPostbus(), klant->GetFktPostbus()) && same;
  same =
      compare.Text("fktPostcodePostbus", GetFktPostcodePostbus(), klant->GetFktPostcodePostbus()) &&
      same;
  same = compare.Text("fktNaam", fktNaam_, klant->fktNaam_) && same;
  same = compare.Bool("ftkArdresIsAdres", fktAdresIsAdres_, klant->fktAdresIsAdres_) && same;
  return same;
}

void TKlant::GetXMLFields(std::vector<std::string>& names) {
  TNawObject::GetXMLFields(names);
  // Names and values are matched by position: GetXMLValues must append its seven values in this
  // same order, after those of the base.
  names.insert(names.end(), {"telefoon2", "fkt_naam", "fkt_voorvoegsel", "fkt_postbus",
                             "fkt_straat", "fkt_land", "btw_nr"});
}

void TKlant::GetXMLValues(std::vector<std::string>& values) {
  TNawObject::GetXMLValues(values);
  values.insert(values.end(), {GetTelefoon2(), fktNaam_, fktVoorvoegsel_, GetFktPostbus(),
                               GetFktStraat(), GetFktLand(), btwNr_});
}

void TKlant::LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) {
  TNawObject::LoadFromAssoc(arr, sessionData);
  // Loading goes through the ordinary setters, so texts that differ from the present ones raise
  // the flags just as a user's change would.
  SetTelefoon2(arr.GetValue("telefoon2"));
  SetFktNaam(arr.GetValue("fkt_naam"));
  SetFktVoorvoegsel(arr.GetValue("fkt_voorvoegsel"));
  SetFktPostbus(arr.GetValue("fkt_postbus"));
  SetFktStraat(arr.GetValue("fkt_straat"));
  SetFktLand(arr.GetValue("fkt_land"));
  SetBtwNr(arr.GetValue("btw_nr"));
}

// ---- Persistence ----

void TKlant::load() {
  RelationStore().LoadKlant(*this);
  TNawObject::load();
  // Reset last: setters used while loading may have raised the flag, and a customer just read
  // counts as unchanged.
  ResetGewijzigd();
}

void TKlant::savenew() {
  // Saving as new is only for id -1; a customer that already has an id goes through update().
  ZYL_ASSERT(GetID() == -1, "TKlant.savenew van een opgeslagen klant");
  RelationStore().SaveNewKlant(*this);
  TNawObject::savenew();
  ResetGewijzigd();
}

void TKlant::update() {
  // A new customer takes this way out without a KlantChanged message; savenew() also resets the
  // changed flag.
  if (GetID() == -1) {
    savenew();
    return;
  }
  // Stored first: a store refused because another workstation stored the
  // customer meanwhile tells nobody of a change it did not make.
  const bool gewijzigd = gewijzigd_;
  if (NeedsSaving()) {
    RelationStore().UpdateKlant(*this);
    SaveMemo();
  }
  // Goes by the flag as it stood on entry, independent of the needs-saving test. If the store
  // above throws, this is not reached and the changed flag stays set, so a later successful update
  // still passes the change on.
  if (gewijzigd) {
    CatalogueChanges().KlantChanged(*this);
    ResetGewijzigd();
  }
  TNawObject::update();
}

void TKlant::RemoveDB() {
  // An unstored customer has no row to delete, so the call then does nothing.
  if (GetID() != -1) RelationStore().DeleteKlant(*this);
}

void TKlant::Remove() {
  // The session owns the customer and may free it: nothing may follow.
  CatalogueChanges().DeleteKlant(*this);
}
