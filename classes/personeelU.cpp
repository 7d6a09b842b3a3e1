// Staff members: service dates, rates, checks, XML and storage.
#include "classes/personeelU.h"

#include <cmath>

#include "All/assocArrayU.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/consumptionStore.h"
#include "classes/ports/relationStore.h"
#include "classes/veldRegels.h"

// Holds a staff member's service dates, social-security number, hourly rates and weekly working
// time on top of the name-address fields of TNawObject. Setters, copying and loading from an
// associative array all pass through the SetIfChanged helpers, while this constructor writes the
// session's default rates and hours straight into the fields. Without a settings role those fields
// keep the zeros from the class declaration. Storage goes through the relation store, and the
// consumption store decides whether a stored member may be deleted. An id of -1 marks a member not
// stored yet, which update and IsDeletable both rely on.
Tpersoneel::Tpersoneel(int id, bool visible) : TNawObject(id, visible) {
  SetOrigin(OriginGebruiker);
  if (gSessionRoles.settings != nullptr) {
    uurloonInkoop_ = gSessionRoles.settings->GetStandaardUurloon(0);
    uurloonVerkoop_ = gSessionRoles.settings->GetStandaardUurloon(1);
    werkurenPerWeek_ = gSessionRoles.settings->GetWerktijdPerWeek();
  }
}

void Tpersoneel::SetInDienst(TDateTime date) {
  SetIfChanged(date, inDienst_, this);
}

void Tpersoneel::SetUitDienst(TDateTime date) {
  SetIfChanged(date, uitDienst_, this);
}

void Tpersoneel::SetSofinummer(const std::string& text) {
  SetIfChangedStr(text, sofinummer_, this);
}

void Tpersoneel::SetUurloonInkoop(TMoney amount) {
  // A changed purchase rate is saved like every other field.
  SetIfChangedCurr(amount, uurloonInkoop_, this);
}

void Tpersoneel::SetUurloonInkoopTekst(const std::string& text) {
  // The check runs before the conversion and the setter, so a refused text leaves the old rate in
  // place.
  if (const std::string message = CheckUurloon(text); !message.empty())
    throw EZylException(message);
  SetUurloonInkoop(StrToMoney(TrimText(text)));
}

void Tpersoneel::SetUurloonVerkoop(TMoney amount) {
  SetIfChangedCurr(amount, uurloonVerkoop_, this);
}

void Tpersoneel::SetUurloonVerkoopTekst(const std::string& text) {
  if (const std::string message = CheckUurloon(text); !message.empty())
    throw EZylException(message);
  SetUurloonVerkoop(StrToMoney(TrimText(text)));
}

void Tpersoneel::SetWerkurenPerWeek(int64_t hours) {
  SetIfChangedCurr(hours, werkurenPerWeek_, this);
}

// Rounds to whole minutes before splitting, so the minutes can't come out as 60: 7.9999 hours is
// stored as 79999, becomes 480 minutes and gives 8 and 0. Half a minute is added away from zero
// because integer division truncates towards it; a negative total gives parts that are negative or
// zero.
void Tpersoneel::WerkurenHM(int& uren, int& minuten) const {
  // Whole minutes, rounded; the hours are exact in the stored form.
  const int64_t totaal = (werkurenPerWeek_ * 60 + (werkurenPerWeek_ >= 0 ? 5000 : -5000)) / 10000;
  uren = static_cast<int>(totaal / 60);
  minuten = static_cast<int>(totaal % 60);
}

std::string Tpersoneel::GetWerkurenPerWeekUrenTekst() const {
  int uren = 0, minuten = 0;
  WerkurenHM(uren, minuten);
  return ZeroPad(uren, 2);
}

std::string Tpersoneel::GetWerkurenPerWeekMinutenTekst() const {
  int uren = 0, minuten = 0;
  WerkurenHM(uren, minuten);
  return ZeroPad(minuten, 2);
}

// Looks at the end date alone, whereas IsInDienstOp tests the start date too. An EmptyDate end
// means open-ended service, and the last day itself still counts.
bool Tpersoneel::IsInDienst(TDateTime today) const {
  return uitDienst_ == EmptyDate || CompareDays(today, uitDienst_) <= 0;
}

bool Tpersoneel::IsInDienstOp(TDateTime date) const {
  // The first day of service counts, since only an earlier day is rejected.
  if (CompareDays(date, inDienst_) < 0) return false;
  return uitDienst_ == EmptyDate || CompareDays(date, uitDienst_) <= 0;
}

bool Tpersoneel::Controleer(std::string& message) const {
  message.clear();
  if (IsBlank(GetVolledigeNaam())) message = "Naam van het personeelslid mag niet leeg zijn";
  // A blank number is accepted without a check. The line is added to the message rather than
  // assigned, so a missing name and a bad number are reported together.
  if (!IsBlank(sofinummer_)) AddLineIfNotBlank(message, CheckSofiNummer(sofinummer_));
  return message.empty();
}

bool Tpersoneel::IsEmpty() const {
  return IsBlank(GetVolledigeNaam());
}

void Tpersoneel::Assign(const TIDObject* other) {
  TNawObject::Assign(other);
  // An object of another class leaves the staff fields as they are.
  if (const auto* p = dynamic_cast<const Tpersoneel*>(other)) {
    // An edited copy brought back keeps the social-security number.
    SetSofinummer(p->sofinummer_);
    SetInDienst(p->inDienst_);
    SetUitDienst(p->uitDienst_);
  }
}

void Tpersoneel::AssignDynamic(const TIDObject* other) {
  // Assign is virtual, so an override in a derived class runs here as well.
  Assign(other);
  if (const auto* p = dynamic_cast<const Tpersoneel*>(other)) {
    SetUurloonInkoop(p->uurloonInkoop_);
    SetUurloonVerkoop(p->uurloonVerkoop_);
    SetWerkurenPerWeek(p->werkurenPerWeek_);
  }
}

bool Tpersoneel::CompareFields(TIDObject* other, TFieldComparer& compare) {
  bool same = TNawObject::CompareFields(other, compare);
  const auto* p = dynamic_cast<const Tpersoneel*>(other);
  // Must precede the comparisons below, which dereference p.
  ZYL_ASSERT(p != nullptr, "Tpersoneel.CompareWith van een " + other->ClassName());
  // The comparison stands left of && so that it runs even after an earlier difference; swapped,
  // the comparer would miss every field after the first that differs.
  same = compare.Text("sofinummer", sofinummer_, p->sofinummer_) && same;
  same = compare.Money("werktijd per week", werkurenPerWeek_, p->werkurenPerWeek_) && same;
  same = compare.Date("in dienst", inDienst_, p->inDienst_) && same;
  same = compare.Date("uit dienst", uitDienst_, p->uitDienst_) && same;
  same = compare.Money("uurloon inkoop", uurloonInkoop_, p->uurloonInkoop_) && same;
  same = compare.Money("uurloon verkoop", uurloonVerkoop_, p->uurloonVerkoop_) && same;
  return same;
}

void Tpersoneel::GetXMLFields(std::vector<std::string>& names) {
  TNawObject::GetXMLFields(names);
  // These names pair by position with the values GetXMLValues appends, so a new field needs the
  // same place in both lists, and its key in LoadFromAssoc to be read back.
  names.insert(names.end(),
               {"sofinummer", "werktijd_per_week", "in_dienst", "uit_dienst", "inkoop", "verkoop"});
}

void Tpersoneel::GetXMLValues(std::vector<std::string>& values) {
  TNawObject::GetXMLValues(values);
  values.insert(values.end(), {sofinummer_, MoneyToStr2(werkurenPerWeek_), DateToYMDText(inDienst_),
                               DateToYMDText(uitDienst_), MoneyToStr(uurloonInkoop_),
                               MoneyToStr(uurloonVerkoop_)});
}

// A conversion error part-way passes on and leaves the fields set before it already changed.
void Tpersoneel::LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) {
  TNawObject::LoadFromAssoc(arr, sessionData);
  SetSofinummer(arr.GetValue("sofinummer"));
  SetRekeningnummer(arr.GetValue("rekeningnummer"));
  SetWerkurenPerWeek(StrToMoney(arr.GetValue("werktijd_per_week")));
  SetInDienst(YMDTextToDate(arr.GetValue("in_dienst")));
  SetUitDienst(YMDTextToDate(arr.GetValue("uit_dienst")));
  SetUurloonInkoop(StrToMoney(arr.GetValue("inkoop")));
  SetUurloonVerkoop(StrToMoney(arr.GetValue("verkoop")));
}

void Tpersoneel::savenew() {
  RelationStore().SaveNewPersoneel(*this);
  SaveMemo();
  TNawObject::savenew();
}

void Tpersoneel::update() {
  // A member without an id is inserted instead, and the return keeps the base update from running
  // after savenew.
  if (GetID() == -1) {
    savenew();
    return;
  }
  if (NeedsSaving()) {
    RelationStore().UpdatePersoneel(*this);
    SaveMemo();
  }
  // Runs even when nothing needed saving.
  TNawObject::update();
}

bool Tpersoneel::IsDeletable() const {
  // An unstored member is answered without asking the store.
  if (GetID() == -1) return true;
  return !ConsumptionStore().PersoneelHeeftUren(*this);
}

bool Tpersoneel::CanDelete(std::string& message) const {
  const bool ok = IsDeletable();
  // The caller's text is overwritten either way, so an old message doesn't survive a positive
  // answer.
  message = ok ? ""
               : "Er zijn nog projecten (wel of niet in het archief) die verwijzen naar dit "
                 "personeelslid";
  return ok;
}
