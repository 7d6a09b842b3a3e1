// Consumption bookings: fields, costs, periods, copies, XML, storage; their
// lists; the typed display quantity.
#include "classes/verbruikU.h"

#include <cmath>

#include "All/assocArrayU.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "classes/artikelU.h"
#include "classes/btwU.h"
#include "classes/factuurU.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/ports/consumptionStore.h"
#include "classes/prijsU.h"
#include "classes/projectU.h"
#include "classes/verpakkingObjWrapper.h"
#include "classes/visitorU.h"
#include "classes/yearMonthWeek.h"

namespace {

// The kind is used directly as an index into arrays of two amounts: 0 is purchase, 1 is sales.
// Methods that index with it call this first.
void CheckKind(int kind) {
  ZYL_ASSERT(kind == 0 || kind == 1, "ongeldige prijssoort");
}

// A quantity of an XML entry (four decimals).
double AssocQuantity(const TAssocArr& arr, const char* key) {
  // The entry is read as money and scaled back: 1,5 is held as 15000 and becomes 1.5.
  return static_cast<double>(arr.GetMoney(key)) / MoneyScale;
}

// A quantity as money form (four decimals), for the amount texts.
TMoney QuantityAsMoney(double quantity) {
  // Rounds to the nearest ten-thousandth, so a quantity with more decimals loses the rest in its
  // text.
  return std::llround(quantity * MoneyScale);
}

// Stores the quantity when it differs.
bool SetQuantity(double value, double& field, TIDObject* owner) {
  // The comparison is exact, without a tolerance. The answer tells the caller whether anything
  // changed, which TVerbruikAlgemeen::SetAantal uses to decide on recomputing its totals.
  if (field == value) return false;
  field = value;
  owner->SetNeedsSaving(true);
  return true;
}

}  // namespace

// ---- TBaseVerbruik ----

TBaseVerbruik::TBaseVerbruik(int id, bool visible) : TPrjComp(id, visible) {}

std::string TBaseVerbruik::GetTotaleKostenTekst(int kind) const {
  return MoneyToStr(GetTotaleKosten(kind));
}

// Here the total is only a result, so the text is dropped and the user gets a message.
// TVerbruikAlgemeen, which keeps totals of its own, has a version that stores the text.
void TBaseVerbruik::SetTotaleKostenTekst(int, const std::string&) {
  ShowMessageBeep("totale kosten is readonly in " + ClassName());
}

bool TBaseVerbruik::IsMeerwerk() const {
  // There is no flag for extra work: a booking belongs to it when its direct owner is a TMeerWerk,
  // so moving a booking to another owner changes the answer.
  return Is<TMeerWerk>(GetOwner());
}

TMoney TBaseVerbruik::GetKostenPerEenheid(int kind) const {
  CheckKind(kind);
  return kostenPerEenheid_[kind];
}

void TBaseVerbruik::SetKostenPerEenheid(int kind, TMoney amount) {
  CheckKind(kind);
  SetIfChangedCurr(amount, kostenPerEenheid_[kind], this);
}

// Copies the fields without going through the setter, so this step does not mark the booking as
// changed. A caller that needs that must do it itself, as TVerbruikArtikel::Assign does.
void TBaseVerbruik::KopieerKostenPerEenheid(const TBaseVerbruik& src) {
  kostenPerEenheid_[0] = src.kostenPerEenheid_[0];
  kostenPerEenheid_[1] = src.kostenPerEenheid_[1];
}

std::string TBaseVerbruik::GetKostenPerEenheidTekst(int kind) const {
  return MoneyToStr(GetKostenPerEenheid(kind));
}

void TBaseVerbruik::SetKostenPerEenheidTekst(int kind, const std::string& text) {
  // The text is converted without a check or message here, so it should have passed the amount
  // rules before this call.
  SetKostenPerEenheid(kind, StrToMoney(TrimText(text)));
}

void TBaseVerbruik::SetFactuur(TFactuur* factuur) {
  SetIfChanged(factuur, factuur_, this);
}

int TBaseVerbruik::GetFactuurId() const {
  // -1 stands for no invoice. LoadFromAssoc follows the same convention and links an invoice only
  // for an id of 0 or higher.
  return factuur_ ? factuur_->GetID() : -1;
}

std::string TBaseVerbruik::GetFactuurCode() const {
  return factuur_ ? factuur_->GetCode() : "";
}

void TBaseVerbruik::SetDatum(TDateTime date) {
  SetIfChangedDate(date, datum_, this);
}

void TBaseVerbruik::SetOmschrijving(const std::string& text) {
  SetIfChangedStr(text, omschrijving_, this);
}

int TBaseVerbruik::GetWeek() const {
  int year;
  // A date that cannot be converted gives week 0 instead of an exception. The year that WeekNumber
  // also delivers is not needed here; GetWeekJaar returns it.
  try {
    return WeekNumber(datum_, year);
  } catch (const EConvertError&) {
    return 0;
  }
}

// The year the ISO week belongs to, which around New Year can differ from GetJaar: 1 January 2027
// falls in week 53 of 2026, so this gives 2026 where GetJaar gives 2027. Pair GetWeek with this
// year and GetMaand with GetJaar.
int TBaseVerbruik::GetWeekJaar() const {
  int year = 0;
  try {
    WeekNumber(datum_, year);
  } catch (const EConvertError&) {
    return 0;
  }
  return year;
}

int TBaseVerbruik::GetJaar() const {
  int y = 0, m = 0, d = 0;
  // A date that cannot be decoded gives 0, for the year here as for the month below.
  return TryDecodeDate(datum_, y, m, d) ? y : 0;
}

int TBaseVerbruik::GetMaand() const {
  int y = 0, m = 0, d = 0;
  return TryDecodeDate(datum_, y, m, d) ? m : 0;
}

bool TBaseVerbruik::InZelfdeWeek(const TBaseVerbruik* other) const {
  // The week year is compared too, otherwise week 1 of two different years would match. Two
  // bookings whose dates cannot be converted both answer 0 and 0 and so count as the same week.
  return other != nullptr && other->GetWeek() == GetWeek() && other->GetWeekJaar() == GetWeekJaar();
}

bool TBaseVerbruik::InZelfdeMaand(const TBaseVerbruik* other) const {
  return other != nullptr && other->GetMaand() == GetMaand() && other->GetJaar() == GetJaar();
}

// Climbs the chain of owners until it meets a handler, so it also works when the booking hangs
// deeper, for instance below extra work. An owner that is no TIDObject has no owner to ask, and
// the search ends there with null.
TBaseVerbruikHandler* TBaseVerbruik::GetHandler() const {
  for (TObject* o = GetOwner(); o != nullptr;) {
    if (auto* handler = dynamic_cast<TBaseVerbruikHandler*>(o)) return handler;
    auto* id = dynamic_cast<TIDObject*>(o);
    o = id ? id->GetOwner() : nullptr;
  }
  return nullptr;
}

int TBaseVerbruik::GetHandlerSoort() {
  TBaseVerbruikHandler* handler = GetHandler();
  // GetHandler may answer null, but the kind of handler has no neutral value, so calling this on a
  // booking outside a handler is an error of the caller.
  ZYL_ASSERT(handler != nullptr, "verbruik zonder verbruikhandler");
  return handler->GetSoort();
}

TMeerWerk* TBaseVerbruik::GetMeerWerk() {
  TProject* project = GetProject();
  return project ? project->GetMeerWerk() : nullptr;
}

void TBaseVerbruik::Assign(const TIDObject* other) {
  TPrjComp::Assign(other);
  // Only the invoice link is copied at this level. Costs, date and description are left to the
  // derived classes, which each choose what to take over.
  if (const auto* src = dynamic_cast<const TBaseVerbruik*>(other)) factuur_ = src->factuur_;
}

void TBaseVerbruik::LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) {
  // Passes no invoice list and so runs into the assertion of the three-argument form. Bookings
  // have to be loaded through that form, with the list in which their invoices can be found.
  LoadFromAssoc(arr, sessionData, nullptr);
}

void TBaseVerbruik::LoadFromAssoc(const TAssocArr& arr, TObject* sessionData,
                                  const TFactuurList* facturen) {
  ZYL_ASSERT(facturen != nullptr, "LoadFromAssoc van verbruik zonder facturen");
  TIDObject::LoadFromAssoc(arr, sessionData);
  SetKostenPerEenheid(0, arr.GetMoney("kosten_per_eenh_ink"));
  SetKostenPerEenheid(1, arr.GetMoney("kosten_per_eenh_verk"));
  // The date travels as a number of days with four decimals, read through the money format:
  // 46023,5 is stored as 460235000 and becomes 46023.5. GetXMLValues writes it the same way, so
  // the two must change together.
  SetDatum(static_cast<double>(arr.GetMoney("datum")) / MoneyScale);
  const int factuurId = arr.GetInt("factuur_id");
  if (factuurId >= 0) SetFactuur(static_cast<TFactuur*>(facturen->FindByID(factuurId)));
}

void TBaseVerbruik::GetXMLFields(std::vector<std::string>& names) {
  // Names and values are matched by position. GetXMLValues must deliver its texts in this order,
  // and the derived classes append to both lists after calling this one.
  names = {"id", "naam", "datum", "kosten_per_eenh_ink", "kosten_per_eenh_verk", "factuur_id"};
}

void TBaseVerbruik::GetXMLValues(std::vector<std::string>& values) {
  values = {IdAsString(),
            GetName(),
            MoneyToStr2(std::llround(datum_ * MoneyScale)),
            GetKostenPerEenheidTekst(0),
            GetKostenPerEenheidTekst(1),
            GetFactuurIdTekst()};
}

void TBaseVerbruik::SaveLinkedFactuur() {
  // An invoice with a negative id has not been stored yet. It is saved before the booking, so that
  // the booking can be stored with the invoice's real id.
  if (factuur_ != nullptr && factuur_->GetID() < 0) factuur_->update();
}

void TBaseVerbruik::savenew() {
  SaveLinkedFactuur();
  // A time-and-material invoice saves the bookings it links; this one may
  // have been inserted that way.
  if (GetID() != -1) return;
  ConsumptionStore().SaveNewVerbruik(*this);
  TPrjComp::savenew();
}

void TBaseVerbruik::update() {
  // An id of -1 marks a booking that was not stored before, and it takes the insert path whatever
  // its changed flag says.
  if (GetID() == -1) {
    savenew();
    return;
  }
  // An unchanged booking skips the store and leaves its invoice alone, but the base class update
  // below still runs.
  if (NeedsSaving()) {
    SaveLinkedFactuur();
    ConsumptionStore().UpdateVerbruik(*this);
  }
  TPrjComp::update();
}

void TBaseVerbruik::RemoveDB() {
  ConsumptionStore().DeleteVerbruik(*this);
  // With the flag cleared, a later update() does not send the deleted booking to UpdateVerbruik.
  SetNeedsSaving(false);
}

// ---- TVerbruikPersoneel ----

bool TVerbruikPersoneel::AcceptChildren(TVisitor& visitor) {
  // The visitor decides whether it wants this node; the answer tells the caller whether the
  // booking was visited.
  if (!visitor.AcceptsNode(this)) return false;
  visitor.VisitVerbruikPersoneel(this);
  return true;
}

bool TVerbruikPersoneel::IsEmpty() const {
  // Both parts must be missing: a person without time, or time without a person, is still a
  // booking worth keeping. A negative time counts as none.
  return personeel_ == nullptr && !(tijd_ > 0);
}

TMoney TVerbruikPersoneel::GetTotaleKosten(int kind) const {
  // The time is in minutes and the rate is per hour, hence the 60: 90 minutes at 40,00 cost 60,00.
  return ScaleMoney(60, tijd_, GetKostenPerEenheid(kind));
}

void TVerbruikPersoneel::SetTotaleKosten(int, TMoney) {
  ZYL_ASSERT(false, "de totale kosten van loon volgen uit uurloon en tijd");
}

void TVerbruikPersoneel::SetPersoneel(Tpersoneel* personeel) {
  // Choosing the same person again changes nothing, so rates adjusted on this booking survive.
  // Another person replaces both rates with that person's own, while clearing the person leaves
  // the last rates in place.
  if (personeel == personeel_) return;
  personeel_ = personeel;
  if (personeel != nullptr) {
    SetKostenPerEenheid(0, personeel->GetUurloonInkoop());
    SetKostenPerEenheid(1, personeel->GetUurloonVerkoop());
  }
  SetNeedsSaving(true);
}

void TVerbruikPersoneel::SetTijd(double minutes) {
  SetQuantity(minutes, tijd_, this);
}

std::string TVerbruikPersoneel::GetUrenTekst() const {
  int h, m;
  // The time is kept as one number of minutes and split on demand: 125 minutes give "02" here and
  // "05" in GetMinutenTekst.
  MinutesToHM(tijd_, h, m);
  return ZeroPad(h, 2);
}

std::string TVerbruikPersoneel::GetMinutenTekst() const {
  int h, m;
  MinutesToHM(tijd_, h, m);
  return ZeroPad(m, 2);
}

void TVerbruikPersoneel::SetUren(int hours) {
  int h, m;
  // Only the hours are replaced: 125 minutes set to 3 hours become 185.
  MinutesToHM(tijd_, h, m);
  if (hours == h) return;
  SetTijd(hours * 60.0 + m);
}

void TVerbruikPersoneel::SetUrenTekst(const std::string& text) {
  int h, m;
  MinutesToHM(tijd_, h, m);
  // The minutes already booked are passed along, so the check sees the complete time and not just
  // the typed part.
  SetUrenMinuten(StrToInt(TrimText(text)), m);
}

void TVerbruikPersoneel::SetMinutenTekst(const std::string& text) {
  int h, m;
  MinutesToHM(tijd_, h, m);
  SetUrenMinuten(h, StrToInt(TrimText(text)));
}

void TVerbruikPersoneel::SetUrenMinuten(int hours, int minutes) {
  // The hours and minutes check of typed times: no negative hours, minutes
  // 0..59.
  std::string message;
  // A combination that fails the check leaves the old time standing, and the message is not passed
  // on. Typing 75 as minutes therefore changes nothing.
  if (CheckHoursMinutes(hours, minutes, message)) SetTijd(hours * 60.0 + minutes);
}

void TVerbruikPersoneel::Assign(const TIDObject* other) {
  TBaseVerbruik::Assign(other);
  const auto* src = dynamic_cast<const TVerbruikPersoneel*>(other);
  // A source of another booking type contributes just what the base class copied.
  if (src == nullptr) return;
  // The field is set directly because SetPersoneel would replace the rates by the person's own;
  // the copy has to keep the rates of the source booking.
  personeel_ = src->personeel_;
  tijd_ = src->tijd_;
  KopieerKostenPerEenheid(*src);
  SetDatum(src->GetDatum());
  SetOmschrijving(src->GetOmschrijving());
}

void TVerbruikPersoneel::LoadFromAssoc(const TAssocArr& arr, TObject* sessionData,
                                       const TFactuurList* facturen) {
  TBaseVerbruik::LoadFromAssoc(arr, sessionData, facturen);
  // The time is exchanged as hours-and-minutes text and kept as minutes, the counterpart of
  // GetTijdTekst in GetXMLValues.
  SetTijd(HMTextToMinutes(arr.GetValue("tijd_uren_min")));
  SetKostenPerEenheid(0, arr.GetMoney("uurloon_ink"));
  SetKostenPerEenheid(1, arr.GetMoney("uurloon_verk"));
  SetPersoneel(SessionCatalogue().GetPersoneelById(arr.GetInt("personeel_id")));
}

void TVerbruikPersoneel::GetXMLFields(std::vector<std::string>& names) {
  TBaseVerbruik::GetXMLFields(names);
  names.insert(names.end(), {"personeel_id", "uurloon_ink", "uurloon_verk", "tijd_uren_min"});
}

void TVerbruikPersoneel::GetXMLValues(std::vector<std::string>& values) {
  TBaseVerbruik::GetXMLValues(values);
  values.push_back(std::to_string(IdOf(personeel_)));
  // These two are the person's own rates, 0 without a person. The rates of the booking itself are
  // already among the base class values as the costs per unit.
  values.push_back(MoneyToStr(personeel_ ? personeel_->GetUurloonInkoop() : 0));
  values.push_back(MoneyToStr(personeel_ ? personeel_->GetUurloonVerkoop() : 0));
  values.push_back(GetTijdTekst());
}

// ---- TVerbruikArtikel ----

TVerbruikArtikel::TVerbruikArtikel(int id, bool visible)
    : TBaseVerbruik(id, visible), TVerpakkingDrager(this) {}

bool TVerbruikArtikel::AcceptChildren(TVisitor& visitor) {
  if (!visitor.AcceptsNode(this)) return false;
  visitor.VisitVerbruikArtikel(this);
  return true;
}

bool TVerbruikArtikel::IsEmpty() const {
  // Judged by the totals alone: a booking with an article chosen but a quantity or price of 0
  // still counts as empty.
  return !(GetTotaleKosten(0) > 0) && !(GetTotaleKosten(1) > 0);
}

TMoney TVerbruikArtikel::GetTotaleKosten(int kind) const {
  // Worked out on each call from quantity and unit price, so no stored total can fall behind: 2.5
  // units at 4,00 give 10,00.
  return ScaleMoney(1, aantal_, GetKostenPerEenheid(kind));
}

void TVerbruikArtikel::SetTotaleKosten(int, TMoney) {
  ShowMessageBeep("Totale kosten inkoop is readonly voor " + ClassName());
}

void TVerbruikArtikel::SetArtikel(TArtikel* artikel) {
  // Returning here for the same article protects prices that were changed on this booking, since a
  // new article overwrites them below.
  if (artikel == artikel_) return;
  artikel_ = artikel;
  if (artikel != nullptr) {
    TArtikelPrijs* prijs = artikel->GetPrijs();
    // The prices are copied into the booking, so it keeps them independently of the article's
    // price object. An article without prices gives 0; removing the article leaves the old prices.
    SetKostenPerEenheid(0, prijs ? prijs->GetPrijs(PrijsInkoop) : 0);
    SetKostenPerEenheid(1, prijs ? prijs->GetPrijs(PrijsVerkoop) : 0);
  }
  // The packaging is replaced as well, because the one held so far belonged to the previous
  // article.
  AssignVerpakkingKopie(artikel ? artikel->GetVerpakking() : nullptr);
  SetNeedsSaving(true);
}

void TVerbruikArtikel::SetAantal(double quantity) {
  SetQuantity(quantity, aantal_, this);
}

std::string TVerbruikArtikel::GetAantalTekst() const {
  return MoneyToStr2(QuantityAsMoney(aantal_));
}

void TVerbruikArtikel::SetKleurNr(const std::string& text) {
  SetIfChangedStr(text, kleurNr_, this);
}

void TVerbruikArtikel::SetKostenPerEenheidFloat(int kind, double value) {
  // Rounds to the nearest stored unit of 0,0001, not to cents.
  SetKostenPerEenheid(kind, std::llround(value * MoneyScale));
}

TUnit* TVerbruikArtikel::GetEenheid() const {
  // Null without an article, so callers must test the result before using it.
  return artikel_ ? artikel_->GetEenheid() : nullptr;
}

void TVerbruikArtikel::Assign(const TIDObject* other) {
  TBaseVerbruik::Assign(other);
  const auto* src = dynamic_cast<const TVerbruikArtikel*>(other);
  if (src == nullptr) return;
  KopieerKostenPerEenheid(*src);
  kleurNr_ = src->kleurNr_;
  // Set directly and not through SetArtikel, which would put the article's present prices over
  // those just copied from the source booking.
  artikel_ = src->artikel_;
  aantal_ = src->aantal_;
  SetOmschrijving(src->GetOmschrijving());
  SetDatum(src->GetDatum());
  AssignVerpakkingKopie(src->GetVerpakking());
  // Several fields above were written without their setters, so the change is marked here
  // explicitly.
  SetNeedsSaving(true);
}

void TVerbruikArtikel::LoadFromAssoc(const TAssocArr& arr, TObject* sessionData,
                                     const TFactuurList* facturen) {
  TBaseVerbruik::LoadFromAssoc(arr, sessionData, facturen);
  const int artikelId = arr.GetInt("artikel_id");
  TArtikel* artikel = SessionCatalogue().GetArtikelById(artikelId);
  // An entry has to name an article the catalogue knows, because the prices and packaging set
  // below start from it.
  ZYL_ASSERT(artikel != nullptr, Format("onbekend artikel %d in verbruik", artikelId));
  // The article must be set before the prices: SetArtikel fills in the catalogue prices, and the
  // two lines after it put the prices from the entry over them. In the reverse order the booked
  // prices would be lost.
  SetArtikel(artikel);
  SetKostenPerEenheid(0, arr.GetMoney("artikel_prijs_ink"));
  SetKostenPerEenheid(1, arr.GetMoney("artikel_prijs_verk"));
  SetAantal(AssocQuantity(arr, "verbruik"));
}

void TVerbruikArtikel::GetXMLFields(std::vector<std::string>& names) {
  TBaseVerbruik::GetXMLFields(names);
  names.insert(names.end(), {"artikel_id", "artikel_prijs_ink", "artikel_prijs_verk", "verbruik"});
}

void TVerbruikArtikel::GetXMLValues(std::vector<std::string>& values) {
  TBaseVerbruik::GetXMLValues(values);
  values.push_back(std::to_string(IdOf(artikel_)));
  // These are the prices held by the booking, not those of the article, so LoadFromAssoc can
  // restore what was actually booked.
  values.push_back(GetKostenPerEenheidTekst(0));
  values.push_back(GetKostenPerEenheidTekst(1));
  values.push_back(GetAantalTekst());
}

// ---- TVerbruikAlgemeen ----

bool TVerbruikAlgemeen::AcceptChildren(TVisitor& visitor) {
  if (!visitor.AcceptsNode(this)) return false;
  visitor.VisitVerbruikAlgemeen(this);
  return true;
}

bool TVerbruikAlgemeen::IsEmpty() const {
  // A description alone is enough to make the booking count as filled, even when both totals are
  // 0.
  return IsBlank(GetOmschrijving()) && !(totaleKosten_[0] > 0) && !(totaleKosten_[1] > 0);
}

void TVerbruikAlgemeen::SetKostenPerEenheid(int kind, TMoney amount) {
  // An unchanged price must not reach BerekenTotalen, which would replace totals that were typed
  // by hand.
  if (amount == GetKostenPerEenheid(kind)) return;
  TBaseVerbruik::SetKostenPerEenheid(kind, amount);
  BerekenTotalen();
}

TMoney TVerbruikAlgemeen::GetTotaleKosten(int kind) const {
  CheckKind(kind);
  return totaleKosten_[kind];
}

void TVerbruikAlgemeen::SetTotaleKosten(int kind, TMoney amount) {
  CheckKind(kind);
  // Only the total changes; quantity and unit cost stay as they were. The total may thus differ
  // from their product until one of them is changed.
  SetIfChangedCurr(amount, totaleKosten_[kind], this);
}

void TVerbruikAlgemeen::SetTotaleKostenTekst(int kind, const std::string& text) {
  SetTotaleKosten(kind, StrToMoney(TrimText(text)));
}

void TVerbruikAlgemeen::SetAantal(double quantity) {
  // Recomputes only after a real change, for the same reason as in SetKostenPerEenheid: a typed
  // total survives setting the same quantity again.
  if (!SetQuantity(quantity, aantal_, this)) return;
  BerekenTotalen();
}

std::string TVerbruikAlgemeen::GetAantalTekst() const {
  // Shows one decimal, and a second where the quantity has it.
  return NumberText(QuantityAsMoney(aantal_), 1, 2);
}

// Overwrites both totals with quantity times unit cost, including a total that was typed.
void TVerbruikAlgemeen::BerekenTotalen() {
  for (int kind = 0; kind <= 1; ++kind)
    SetTotaleKosten(kind, ScaleMoney(1, aantal_, GetKostenPerEenheid(kind)));
}

void TVerbruikAlgemeen::LaadOpgeslagen(double quantity, TMoney totaalInkoop, TMoney totaalVerkoop) {
  // The fields are written directly because SetAantal would recompute the totals from unit costs
  // that are not known yet. The unit costs are then derived the other way round: a total of 100,00
  // for a quantity of 4 gives 25,00. A quantity of 0 gives 0, which avoids the division. The base
  // class setter is named explicitly to bypass this class's own, which would recompute the totals.
  aantal_ = quantity;
  totaleKosten_[0] = totaalInkoop;
  totaleKosten_[1] = totaalVerkoop;
  // The stored totals stay: no recomputing from the derived costs.
  for (int kind = 0; kind <= 1; ++kind)
    TBaseVerbruik::SetKostenPerEenheid(
        kind, quantity == 0 ? 0 : ScaleMoney(quantity, 1, totaleKosten_[kind]));
}

void TVerbruikAlgemeen::Assign(const TIDObject* other) {
  TBaseVerbruik::Assign(other);
  const auto* src = dynamic_cast<const TVerbruikAlgemeen*>(other);
  if (src == nullptr) return;
  SetOmschrijving(src->GetOmschrijving());
  // The totals are taken over as they stand, not worked out again, so typed totals arrive
  // unchanged in the copy.
  totaleKosten_[0] = src->totaleKosten_[0];
  totaleKosten_[1] = src->totaleKosten_[1];
  SetDatum(src->GetDatum());
}

void TVerbruikAlgemeen::LoadFromAssoc(const TAssocArr& arr, TObject* sessionData,
                                      const TFactuurList* facturen) {
  TBaseVerbruik::LoadFromAssoc(arr, sessionData, facturen);
  // Set after the base class part, so the totals of the entry are the ones that remain, whatever
  // the unit costs loaded there led to.
  SetTotaleKosten(0, arr.GetMoney("tot_kosten_ink"));
  SetTotaleKosten(1, arr.GetMoney("tot_kosten_verk"));
}

void TVerbruikAlgemeen::GetXMLFields(std::vector<std::string>& names) {
  TBaseVerbruik::GetXMLFields(names);
  names.insert(names.end(), {"aantal", "tot_kosten_ink", "tot_kosten_verk"});
}

void TVerbruikAlgemeen::GetXMLValues(std::vector<std::string>& values) {
  TBaseVerbruik::GetXMLValues(values);
  values.push_back(GetAantalTekst());
  values.push_back(GetTotaleKostenTekst(0));
  values.push_back(GetTotaleKostenTekst(1));
}

// ---- TBaseVerbruikList ----

TMoney TBaseVerbruikList::GetTotaal(int meerwerkModus, int kind, int btwModus) const {
  TMoney sum = 0;
  for (TBaseVerbruik* verbruik : *this) {
    // Mode 1 leaves out bookings of extra work; other values count everything in the list.
    if (meerwerkModus == 1 && verbruik->IsMeerwerk()) continue;
    // Each booking is rounded to cents before it is added, so the sum agrees with amounts rounded
    // per line: twice 1,004 gives 2,00, where rounding afterwards would give 2,01.
    sum += RoundMoneyToCents(verbruik->GetTotaleKosten(kind));
  }
  // VAT is added only for btwModus 0. The empty test also protects the First() call below.
  if (IsEmpty() || btwModus != 0) return sum;
  // The VAT percentage comes from the project of the first booking and is applied to the whole
  // sum, so the list should hold bookings of a single project. Without a project the sum stays
  // without VAT.
  TProject* project = First()->GetProject();
  return project ? InclBtw(sum, project->GetBtwPerc()) : sum;
}

bool TBaseVerbruikList::HeeftOngefactureerd() const {
  // One booking without an invoice settles the answer; an empty list gives false.
  for (TBaseVerbruik* verbruik : *this)
    if (!verbruik->IsGefactureerd()) return true;
  return false;
}

bool TBaseVerbruikList::BevatWeek(int week, int jaar) const {
  for (TBaseVerbruik* verbruik : *this)
    if (verbruik->GetWeek() == week && verbruik->GetWeekJaar() == jaar) return true;
  return false;
}

bool TBaseVerbruikList::BevatMaand(int maand, int jaar) const {
  // Months go with the calendar year, unlike the weeks above.
  for (TBaseVerbruik* verbruik : *this)
    if (verbruik->GetMaand() == maand && verbruik->GetJaar() == jaar) return true;
  return false;
}

void TBaseVerbruikList::VulJaarWeken(TYearWeekList& list) const {
  for (TBaseVerbruik* verbruik : *this)
    list.AddUnique(static_cast<uint16_t>(verbruik->GetWeekJaar()),
                   static_cast<uint16_t>(verbruik->GetWeek()));
}

void TBaseVerbruikList::VulJaarMaanden(TYearMonthList& list) const {
  for (TBaseVerbruik* verbruik : *this)
    list.AddUnique(static_cast<uint16_t>(verbruik->GetJaar()),
                   static_cast<uint16_t>(verbruik->GetMaand()));
}

void TBaseVerbruikList::SorteerOpDatum() {
  SortWith(
      [](void*, TIDObject* a, TIDObject* b) {
        return CompareDays(static_cast<TBaseVerbruik*>(a)->GetDatum(),
                           static_cast<TBaseVerbruik*>(b)->GetDatum());
      },
      nullptr);
}

// ---- TVerbruikArtikelList ----

void TVerbruikArtikelList::Sorteer() {
  SortWith(
      [](void*, TIDObject* a, TIDObject* b) {
        auto* x = static_cast<TVerbruikArtikel*>(a);
        auto* y = static_cast<TVerbruikArtikel*>(b);
        const int byName =
            CompareTextCallback(NameOrUndefined(x->GetArtikel()), NameOrUndefined(y->GetArtikel()));
        if (byName != 0) return byName;
        // The dates are passed in the opposite order from SorteerOpDatum, so bookings of one
        // article name run in the reverse direction of that sort.
        return CompareDays(y->GetDatum(), x->GetDatum());
      },
      nullptr);
}

namespace {

// The same article (object), colour number and price per unit of the kind.
bool ZelfdeArtikel(const TVerbruikArtikel* a, const TVerbruikArtikel* b, int kind) {
  // The article is compared by object, not by name or id. Only the price of the given kind counts,
  // so bookings that differ in the other price still match.
  return a->GetArtikel() == b->GetArtikel() && a->GetKleurNr() == b->GetKleurNr() &&
         a->GetKostenPerEenheid(kind) == b->GetKostenPerEenheid(kind);
}

}  // namespace

TVerbruikArtikel* TVerbruikArtikelList::FindZelfde(const TVerbruikArtikel* verbruik,
                                                   int kind) const {
  // Answers the first match in list order. A booking that is itself in the list can be found as
  // its own match.
  for (TVerbruikArtikel* entry : *this)
    if (ZelfdeArtikel(entry, verbruik, kind)) return entry;
  return nullptr;
}

TVerbruikArtikel* TVerbruikArtikelList::FindZelfdeMetOmschrijving(
    const TVerbruikArtikel* verbruik, int kind, const std::string& omschrijving) const {
  for (TVerbruikArtikel* entry : *this)
    if (ZelfdeArtikel(entry, verbruik, kind) && entry->GetOmschrijving() == omschrijving)
      return entry;
  return nullptr;
}

// ---- Typed quantity ----

void SetVerbruikTekst(TVerbruikArtikel& verbruik, const std::string& text) {
  // The text is checked here as well, so that callers without a check of their own get an
  // exception with the message and the booking stays untouched.
  const std::string message = CheckFloatText(text);
  if (!message.empty()) throw EZylException(message);
  const TMoney value = StrToMoney(TrimText(text));
  if (value < 0) throw EZylException("Verbruik mag niet negatief zijn");
  // The value leaves the money form again, 2,5 going from 25000 to 2.5. It is passed to the
  // packaging function and not to SetAantal, because the typed number is the quantity as
  // displayed.
  SetVerpakkingVerbruik(&verbruik, static_cast<double>(value) / MoneyScale);
}
