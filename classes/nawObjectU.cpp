// Addresses and name-address objects.
#include "classes/nawObjectU.h"

#include "All/assocArrayU.h"
#include "All/zylText.h"

// ---- Addresses ----

void WisAdres(TAdres& adres) {
  adres = TAdres();
}

bool AdressenGelijk(const TAdres& a, const TAdres& b) {
  return a.straat == b.straat && a.postbus == b.postbus && a.postcodePostbus == b.postcodePostbus &&
         a.postcode == b.postcode && a.plaats == b.plaats && a.land == b.land;
}

bool KopieerAdres(const TAdres& bron, TAdres& doel) {
  // True means the two were already equal, so a caller that looks for a change has to negate the
  // answer, as SetAdres does.
  if (AdressenGelijk(bron, doel)) return true;
  doel = bron;
  return false;
}

bool IsAdresLeeg(const TAdres& adres) {
  // The country and the postcode of the PO box don't count: an address with only "Nederland" as
  // its country is still empty, and TNawObject::IsEmpty follows that.
  return IsBlank(adres.straat) && IsBlank(adres.postcode) && IsBlank(adres.plaats) &&
         IsBlank(adres.postbus);
}

// The place is used only when the postcode is blank. Postcode "1234 AB", street "Dorpsstraat 1"
// and a blank country give "1234 AB, Dorpsstraat 1, Nederland", whatever the place is.
std::string MaakAdresZoektekst(const TAdres& adres) {
  std::string tekst;
  if (!IsBlank(adres.postcode))
    tekst = ConcatTrimmed(adres.postcode, adres.straat, ", ");
  else if (!IsBlank(adres.plaats))
    tekst = ConcatTrimmed(adres.plaats, adres.straat, ", ");
  // Stops before the country is added; otherwise an address without postcode and place would give
  // a search text of just "Nederland" and pass IsAdresZoekbaar.
  if (tekst.empty()) return tekst;
  return ConcatTrimmed(tekst, IsBlank(adres.land) ? std::string("Nederland") : adres.land, ", ");
}

bool IsAdresZoekbaar(const TAdres& adres) {
  return !IsBlank(MaakAdresZoektekst(adres));
}

// ---- TNawObject ----

bool TNawObject::HeeftPostbus() const {
  return !IsBlank(GetPostbus());
}

bool TNawObject::Zet(std::string& field, const std::string& text) {
  // The comparison is exact, so a difference in case or in a trailing blank is a change. An equal
  // text leaves the needs-saving flag as it was.
  if (field == text) return false;
  field = text;
  SetNeedsSaving(true);
  return true;
}

std::string TNawObject::GetPostcodePlaats() const {
  return ConcatWithSpace(adres_.postcode, adres_.plaats);
}

void TNawObject::SetEmail(const std::string& text) {
  Zet(email_, text);
}
void TNawObject::SetVoorvoegsel(const std::string& text) {
  Zet(voorvoegsel_, text);
}
void TNawObject::SetFax(const std::string& text) {
  Zet(fax_, text);
}
void TNawObject::SetLand(const std::string& text) {
  Zet(adres_.land, text);
}
void TNawObject::SetPlaats(const std::string& text) {
  Zet(adres_.plaats, text);
}
void TNawObject::SetPostcode(const std::string& text) {
  Zet(adres_.postcode, text);
}
void TNawObject::SetStraat(const std::string& text) {
  Zet(adres_.straat, text);
}
void TNawObject::SetTelefoon(const std::string& text) {
  Zet(telefoon_, text);
}
void TNawObject::SetTelefoon2(const std::string& text) {
  Zet(telefoon2_, text);
}
void TNawObject::SetMobiel(const std::string& text) {
  Zet(mobiel_, text);
}
void TNawObject::SetPostbus(const std::string& text) {
  // Compares with the virtual GetPostbus, not with the field, so in a descendant that overrides
  // it, its answer decides whether there is a change.
  if (text == GetPostbus()) return;
  adres_.postbus = text;
  SetNeedsSaving(true);
}
void TNawObject::SetPostcodePostbus(const std::string& text) {
  Zet(adres_.postcodePostbus, text);
}
void TNawObject::SetRekeningnummer(const std::string& text) {
  Zet(rekeningnummer_, text);
}

// Prefix " de " and name "Groot " give "de Groot".
std::string TNawObject::GetVolledigeNaam() const {
  const std::string naam = TrimText(GetName());
  if (IsBlank(voorvoegsel_)) return naam;
  return TrimText(voorvoegsel_) + " " + naam;
}

void TNawObject::SetAdres(const TAdres& adres) {
  // The copy goes straight into adres_, so the virtual setters for street, place and the rest
  // don't run here and a descendant's override of them gets no call.
  if (!KopieerAdres(adres, adres_)) SetNeedsSaving(true);
}

bool TNawObject::IsEmpty() const {
  return IsBlank(GetName()) && IsBlank(email_) && IsBlank(voorvoegsel_) && IsBlank(fax_) &&
         IsBlank(telefoon_) && IsBlank(telefoon2_) && IsBlank(mobiel_) &&
         IsBlank(rekeningnummer_) && IsAdresLeeg(adres_);
}

void TNawObject::Assign(const TIDObject* other) {
  ZYL_ASSERT(other != nullptr, "TNawObject.Assign zonder object");
  TIDObject::Assign(other);
  const auto* naw = dynamic_cast<const TNawObject*>(other);
  // An object of another kind passes on only what TIDObject::Assign copies; the fields below stay
  // as they were.
  if (naw == nullptr) return;
  SetName(naw->GetName());
  voorvoegsel_ = naw->voorvoegsel_;
  SetStraat(naw->GetStraat());
  // GetPostbus and GetPostcodePostbus are virtual, so the copy takes what the source answers for
  // them, which in a descendant can differ from its stored field.
  SetPostbus(naw->GetPostbus());
  SetPostcodePostbus(naw->GetPostcodePostbus());
  SetPostcode(naw->GetPostcode());
  SetPlaats(naw->GetPlaats());
  SetTelefoon(naw->telefoon_);
  SetTelefoon2(naw->telefoon2_);
  SetMobiel(naw->mobiel_);
  SetFax(naw->fax_);
  SetEmail(naw->email_);
  SetLand(naw->GetLand());
  // Copies (user copies, edited copies) keep the bank account too.
  SetRekeningnummer(naw->rekeningnummer_);
}

bool TNawObject::CompareFields(TIDObject* other, TFieldComparer& compare) {
  bool same = TPrjComp::CompareFields(other, compare);
  const auto* naw = dynamic_cast<const TNawObject*>(other);
  ZYL_ASSERT(naw != nullptr, "TNawObject.CompareWith van een " + other->ClassName());
  // The call stands before "&& same" so that each comparison below runs, also after a difference
  // was found. With the operands swapped, compare would hear of nothing after the first
  // difference.
  same = compare.Text("email", email_, naw->email_) && same;
  same = compare.Text("land", GetLand(), naw->GetLand()) && same;
  same = compare.Text("postcode", GetPostcode(), naw->GetPostcode()) && same;
  same = compare.Text("plaats", GetPlaats(), naw->GetPlaats()) && same;
  same = compare.Text("straat", GetStraat(), naw->GetStraat()) && same;
  same = compare.Text("mobiel", mobiel_, naw->mobiel_) && same;
  same = compare.Text("telefoon", telefoon_, naw->telefoon_) && same;
  same = compare.Text("telefoon2", telefoon2_, naw->telefoon2_) && same;
  same = compare.Text("fax", fax_, naw->fax_) && same;
  same = compare.Text("postbus", GetPostbus(), naw->GetPostbus()) && same;
  same = compare.Text("postcodePostbus", GetPostcodePostbus(), naw->GetPostcodePostbus()) && same;
  same = compare.Text("rekeningnummer", rekeningnummer_, naw->rekeningnummer_) && same;
  return same;
}

void TNawObject::GetXMLFields(std::vector<std::string>& names) {
  // Names and values are matched by position: the twelve names here and the twelve values in
  // GetXMLValues must keep the same order, so a new field goes into both at the same place.
  names = {"id",   "naam",   "telefoon", "mobiel", "voorvoegsel", "email",
           "land", "plaats", "straat",   "fax",    "postbus",     "rekeningnummer"};
}

void TNawObject::GetXMLValues(std::vector<std::string>& values) {
  values = {IdAsString(), GetName(),   telefoon_,   mobiel_, voorvoegsel_, email_,
            GetLand(),    GetPlaats(), GetStraat(), fax_,    GetPostbus(), rekeningnummer_};
}

void TNawObject::LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) {
  TPrjComp::LoadFromAssoc(arr, sessionData);
  SetTelefoon(arr.GetValue("telefoon"));
  SetMobiel(arr.GetValue("mobiel"));
  SetVoorvoegsel(arr.GetValue("voorvoegsel"));
  SetEmail(arr.GetValue("email"));
  SetLand(arr.GetValue("land"));
  // The place is written with the object; it comes back with it.
  SetPlaats(arr.GetValue("plaats"));
  SetStraat(arr.GetValue("straat"));
  SetFax(arr.GetValue("fax"));
  SetPostbus(arr.GetValue("postbus"));
  SetRekeningnummer(arr.GetValue("rekeningnummer"));
}

// ---- TNawList ----

int TNawList::Compare(TIDObject* a, TIDObject* b) {
  return CompareTextCallback(static_cast<TNawObject*>(a)->GetName(),
                             static_cast<TNawObject*>(b)->GetName());
}

void TNawList::Sort() {
  // Objects whose names compare as equal keep their mutual order.
  StableSort(&TNawList::Compare);
}
