// Suppliers and their contact persons.
#include "classes/producentU.h"

#include "All/assocArrayU.h"
#include "All/zylText.h"
#include "classes/ports/catalogueStore.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/artikelU.h"
#include "classes/artikelenCheckerU.h"
#include "classes/classIdU.h"

// ---- TContactPersoon ----

void TContactPersoon::Assign(const TIDObject* other) {
  TNawObject::Assign(other);
}

// ---- Tproducent ----

Tproducent::Tproducent(int id, bool visible)
    : TNawObject(id, visible), contactpersoon_(std::make_unique<TContactPersoon>()) {
  // contactpersoon_ is made in the initializer list, so it is set from the start and the other
  // methods use it without a null check.
  contactpersoon_->SetProducent(this);
}

Tproducent::~Tproducent() = default;

bool Tproducent::IsStandaardProducent() const {
  return GetID() == StandaardProducentId;
}

int Tproducent::ClassID() {
  return ProducentClassID;
}

void Tproducent::GetArtikelen(bool alleenZichtbaar, TArtikelList& list) {
  SessionCatalogue().GetArtikelenVanProducent(this, alleenZichtbaar, list);
}

// Gives true with an empty message, or false with the reason in it. The cheap checks come first:
// the standard supplier is refused on its id alone, and one with id -1 passes before its articles
// are looked up.
bool Tproducent::KanVerwijderen(std::string& message, const TArtikelList* ookWeg) {
  message.clear();
  if (IsStandaardProducent()) {
    message = "De standaard producent mag niet gewist worden";
    return false;
  }
  if (GetID() == -1) return true;
  TArtikelList artikelen;
  GetArtikelen(true, artikelen);
  if (TArtikelenChecker().WordenGroepenLeeg(artikelen, ookWeg)) {
    message =
        "Artikelgroepen worden leeg waardoor bewerkingen op bouwdelen niet meer mogelijk zijn.";
    return false;
  }
  return true;
}

bool Tproducent::NeedsSaving() const {
  return TNawObject::NeedsSaving() || contactpersoon_->NeedsSaving();
}

std::string Tproducent::NotInZyl1Text() {
  std::string text = TNawObject::NotInZyl1Text();
  // The result can be ignored here, because KanVerwijderen leaves the text empty exactly when
  // deletion is allowed.
  if (text.empty()) KanVerwijderen(text);
  return text;
}

void Tproducent::Assign(const TIDObject* other) {
  TNawObject::Assign(other);
  // Copies into the existing contact person, so a pointer from GetContactPersoon stays valid. A
  // source that is not a supplier has none to copy.
  if (const auto* producent = dynamic_cast<const Tproducent*>(other))
    contactpersoon_->Assign(producent->contactpersoon_.get());
}

void Tproducent::AssignDynamic(const TIDObject* other) {
  if (const auto* producent = dynamic_cast<const Tproducent*>(other))
    contactpersoon_->Assign(producent->contactpersoon_.get());
  Assign(other);
}

bool Tproducent::Validate(std::string& message) {
  const bool ok = TNawObject::Validate(message);
  // A blank name overrides the answer and message of the base check; otherwise the base's verdict
  // stands.
  if (IsBlank(GetName())) {
    message = "De naam van de fabrikant mag niet leeg zijn";
    return false;
  }
  return ok;
}

void Tproducent::GetXMLFields(std::vector<std::string>& names) {
  TNawObject::GetXMLFields(names);
  // Names and values pair up by position: these sixteen names must keep the order and number of
  // the sixteen values GetXMLValues appends, after the base's own in both. A name added here alone
  // would shift the values that follow onto the wrong fields.
  names.insert(names.end(),
               {"progid", "userid", "datakind", "telefoon2", "cont_voorvoegsel", "cont_naam",
                "cont_postbus", "cont_mobiel", "cont_email", "cont_straat", "cont_telefoon",
                "cont_telefoon2", "cont_postcode", "const_straat", "cont_plaats", "cont_fax"});
}

void Tproducent::GetXMLValues(std::vector<std::string>& values) {
  TNawObject::GetXMLValues(values);
  const TContactPersoon& c = *contactpersoon_;
  values.insert(values.end(), {ProgIdAsString(), UserIdAsString(), OriginAsString(), GetTelefoon2(),
                               c.GetVoorvoegsel(), c.GetName(), c.GetPostbus(), c.GetMobiel(),
                               c.GetEmail(), c.GetStraat(), c.GetTelefoon(), c.GetTelefoon2(),
                               c.GetPostcode(), c.GetStraat(), c.GetPlaats(), c.GetFax()});
}

void Tproducent::LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) {
  TNawObject::LoadFromAssoc(arr, sessionData);
  SetUserId(arr.GetInt("userid"));
  SetOrigId(arr.GetInt("progid"));
  SetOriginFromString(arr.GetValue("datakind"));
  SetTelefoon2(arr.GetValue("telefoon2"));
  TContactPersoon& c = *contactpersoon_;
  c.SetVoorvoegsel(arr.GetValue("cont_voorvoegsel"));
  c.SetName(arr.GetValue("cont_naam"));
  c.SetPostbus(arr.GetValue("cont_postbus"));
  c.SetMobiel(arr.GetValue("cont_mobiel"));
  c.SetEmail(arr.GetValue("cont_email"));
  c.SetStraat(arr.GetValue("cont_straat"));
  c.SetTelefoon(arr.GetValue("cont_telefoon"));
  c.SetTelefoon2(arr.GetValue("cont_telefoon2"));
  c.SetPostcode(arr.GetValue("cont_postcode"));
  c.SetStraat(arr.GetValue("const_straat"));
  c.SetPlaats(arr.GetValue("cont_plaats"));
  c.SetFax(arr.GetValue("cont_fax"));
}

void Tproducent::load() {
  ZYL_ASSERT(GetID() != -1, "TProducent.load van een niet opgeslagen fabrikant");
  // A supplier already opened is not read again, so the stored row does not replace changes made
  // in memory.
  if (!IsOpened()) CatalogueStore().LoadProducent(*this);
  TNawObject::load();
}

void Tproducent::savenew() {
  ZYL_ASSERT(GetID() == -1, "TProducent.savenew van een opgeslagen fabrikant");
  CatalogueStore().SaveNewProducent(*this);
  SaveMemo();
  TNawObject::savenew();
  // The contact person has its own flag, which NeedsSaving also looks at: left set, the supplier
  // would go on reporting a change after it was stored. Cleared last, so a store call that throws
  // leaves it set.
  contactpersoon_->SetNeedsSaving(false);
}

void Tproducent::update() {
  if (GetID() == -1) {
    savenew();
    return;
  }
  // Includes the contact person, so a change to only its telephone number also writes the
  // supplier.
  if (NeedsSaving()) {
    CatalogueStore().UpdateProducent(*this);
    SaveMemo();
  }
  TNawObject::update();
  contactpersoon_->SetNeedsSaving(false);
}

void Tproducent::Remove() {
  // The session owns the supplier and may free it: nothing may follow.
  SessionCatalogue().RemoveProducent(*this);
}
