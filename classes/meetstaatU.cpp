// Measurement statements: the dimension look-ups and setters with their
// messages for a dimension the statement does not have.
#include "classes/meetstaatU.h"

#include <cmath>

#include "classes/bouwdeelU.h"

// ---- TMeetstaat ----

void TMeetstaat::SetNeedsSaving(bool flag) {
  // The flag, true or false, goes down to each dimension as well. Code that wants to mark the
  // statement alone must call TPrjComp::SetNeedsSaving directly, as the setters further down do.
  for (int i = 0; i < AfmetingCount(); ++i)
    GetAfmeting(i)->SetNeedsSaving(flag);
  TPrjComp::SetNeedsSaving(flag);
}

// Answered from the dimensions: one that needs saving is enough, and a statement without
// dimensions answers false.
bool TMeetstaat::NeedsSaving() const {
  for (int i = 0; i < AfmetingCount(); ++i)
    if (GetAfmeting(i)->NeedsSaving()) return true;
  return false;
}

void TMeetstaat::SetNeedsSavingDeep() {
  TPrjComp::SetNeedsSaving(true);
  for (int i = 0; i < AfmetingCount(); ++i)
    GetAfmeting(i)->SetNeedsSavingDeep();
}

void TMeetstaat::AfmetingGewijzigd(TAfmeting&) {
  // Which dimension changed makes no difference; the building part is told that the statement as a
  // whole changed.
  MeetstaatGewijzigd();
}

void TMeetstaat::MeetstaatGewijzigd() {
  // Without an owner, or with one of another class, the cast gives nullptr and the message ends
  // here, so a statement can be filled before it belongs to a building part.
  if (auto* bouwdeel = dynamic_cast<TconcrBouwdeel*>(GetOwner())) bouwdeel->MeetstaatGewijzigd();
}

// ---- TConcrMeetStaat ----

void TConcrMeetStaat::ClearAfmetingen() {
  afmetingen_.Clear();
  MeetstaatGewijzigd();
}

void TConcrMeetStaat::AddAfmeting(TAfmeting* afmeting) {
  // The owner is set before the dimension joins the list, and the building part is told last, when
  // it can already find the new dimension.
  afmeting->SetOwner(this);
  afmetingen_.Add(afmeting);
  MeetstaatGewijzigd();
}

TAfmeting* TConcrMeetStaat::FindAfmeting(TClass cls) const {
  for (TAfmeting* afmeting : afmetingen_)
    if (afmeting->InheritsFrom(cls)) return afmeting;
  return nullptr;
}

int64_t TConcrMeetStaat::DecimaleWaarde(TClass cls) const {
  TAfmeting* afmeting = FindAfmeting(cls);
  // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3. A
  // missing dimension also gives 0; HasAfmeting tells the two apart.
  return afmeting ? std::llround(afmeting->GetWaarde()) : 0;
}

int TConcrMeetStaat::GeheleWaarde(TClass cls, int zonder) const {
  TAfmeting* afmeting = FindAfmeting(cls);
  // zonder is the answer for a missing dimension; a dimension that is present with value 0 still
  // answers 0.
  return afmeting ? afmeting->GetIntWaarde() : zonder;
}

void TConcrMeetStaat::SetDecimaal(TClass cls, int64_t value, const char* missing) {
  TAfmeting* afmeting = FindAfmeting(cls);
  if (afmeting == nullptr) throw EZylException(missing);
  // Compared after rounding, as the getters show it: with 2.4 stored, setting 2 changes nothing
  // and the 2.4 stays.
  if (std::llround(afmeting->GetWaarde()) == value) return;
  // The qualified call marks this statement only; the override would mark all its dimensions,
  // including those that did not change.
  TPrjComp::SetNeedsSaving(true);
  afmeting->SetWaarde(value);
}

void TConcrMeetStaat::SetGeheel(TClass cls, int n, const char* missing) {
  TAfmeting* afmeting = FindAfmeting(cls);
  // Checked before anything is marked or stored, so a failed call leaves the statement as it was.
  if (afmeting == nullptr) throw EZylException(missing);
  if (afmeting->GetIntWaarde() == n) return;
  TPrjComp::SetNeedsSaving(true);
  afmeting->SetIntWaarde(n);
}

int64_t TConcrMeetStaat::GetLengte() const {
  ZYL_ASSERT(false, "FoutNr: 200");
  return 0;
}

int64_t TConcrMeetStaat::GetBreedte() const {
  return DecimaleWaarde(TBreedte::StaticClass());
}

void TConcrMeetStaat::SetHoogte(int64_t value) {
  SetDecimaal(THoogte::StaticClass(), value, "Er is geen Hoogte bekend bij deze meetstaat");
}

int64_t TConcrMeetStaat::GetHoogte() const {
  return DecimaleWaarde(THoogte::StaticClass());
}

void TConcrMeetStaat::SetBreedte(int64_t value) {
  SetDecimaal(TBreedte::StaticClass(), value, "Er is geen breedte bekend bij deze meetstaat");
}

int TConcrMeetStaat::GetHoogteAantal() const {
  return GeheleWaarde(THoogteAantal::StaticClass(), 0);
}

void TConcrMeetStaat::SetHoogteAantal(int n) {
  SetGeheel(THoogteAantal::StaticClass(), n,
            "Er is geen extraHoogteAantal bekend bij deze meetstaat");
}

int TConcrMeetStaat::GetBreedteAantal() const {
  return GeheleWaarde(TBreedteAantal::StaticClass(), 0);
}

void TConcrMeetStaat::SetExtraLengte(int64_t value) {
  SetDecimaal(TExtraLengte::StaticClass(), value, "Er is zijn geen extra meters in deze meetstaat");
}

void TConcrMeetStaat::SetBreedteAantal(int n) {
  SetGeheel(TBreedteAantal::StaticClass(), n,
            "Er is geen extrabreedteAantal bekend bij deze meetstaat");
}

int64_t TConcrMeetStaat::GetExtraLengte() const {
  return DecimaleWaarde(TExtraLengte::StaticClass());
}

int64_t TConcrMeetStaat::GetOntwikkeldeMaat() const {
  return DecimaleWaarde(TOntwikkeldeMaat::StaticClass());
}

void TConcrMeetStaat::SetOntwikkeldeMaat(int64_t value) {
  SetDecimaal(TOntwikkeldeMaat::StaticClass(), value,
              "Er is geen ontwikkelde maat bekend bij deze meetstaat");
}

int TConcrMeetStaat::GetAantal() const {
  // The count is 1 when the statement has no such dimension, while the height and width counts
  // fall back to 0.
  return GeheleWaarde(TAantalAfmeting::StaticClass(), 1);
}

void TConcrMeetStaat::SetAantal(int n) {
  TAfmeting* afmeting = FindAfmeting(TAantalAfmeting::StaticClass());
  if (afmeting == nullptr) throw EZylException("Geen aantal gevonden in meetstaat");
  // Passed on even when n equals the present value, and without marking the statement here, unlike
  // SetGeheel.
  afmeting->SetIntWaarde(n);
}

int TConcrMeetStaat::GetExtraLengteAantal() const {
  return GeheleWaarde(TExtraLengteAantal::StaticClass(), 1);
}

std::string TConcrMeetStaat::ExtraLengteAantalAsString() const {
  return std::to_string(GetExtraLengteAantal());
}

void TConcrMeetStaat::SetExtraLengteAantal(int n) {
  // A statement without this dimension ignores the call instead of throwing; GetExtraLengteAantal
  // then keeps answering 1.
  if (TAfmeting* afmeting = FindAfmeting(TExtraLengteAantal::StaticClass()))
    afmeting->SetIntWaarde(n);
}

void TConcrMeetStaat::Assign(const TIDObject* other) {
  // Checks the class of the source and copies nothing; the dimensions are taken over by
  // AssignDynamic.
  ZYL_ASSERT(Is<TConcrMeetStaat>(other), "TConcrMeetStaat.Assign van een " + other->ClassName());
}

void TConcrMeetStaat::AssignDynamic(const TIDObject* other) {
  const auto* meetstaat = dynamic_cast<const TConcrMeetStaat*>(other);
  ZYL_ASSERT(meetstaat != nullptr, "TConcrMeetStaat.AssignDynamic van een " + other->ClassName());
  // The present dimensions go before the source is read, so the source must be another statement
  // than this one.
  afmetingen_.Clear();
  for (TAfmeting* afmeting : meetstaat->afmetingen_) {
    std::unique_ptr<TIDObject> clone = afmeting->Clone();
    // The copies are marked for saving whatever the state of their originals, because they are new
    // to this statement.
    clone->SetNeedsSaving(true);
    clone->SetOwner(this);
    // release() hands the clone over to the list; the cast holds because a clone has the class of
    // its original, here a TAfmeting. Adding directly instead of through AddAfmeting keeps it to
    // one message to the building part, after the loop.
    afmetingen_.Add(static_cast<TAfmeting*>(clone.release()));
  }
  MeetstaatGewijzigd();
}

// ---- Free routines ----

std::unique_ptr<TConcrMeetStaat> CreateMeetstaat(TconcrBouwdeel* bouwdeel) {
  ZYL_ASSERT(Is<TconcrBouwdeel>(bouwdeel), "een meetstaat hoort bij een concreet bouwdeel");
  auto meetstaat = std::make_unique<TConcrMeetStaat>();
  // Only the link from statement to building part is made here; the caller owns the result and has
  // to hand it to the building part itself.
  meetstaat->SetOwner(bouwdeel);
  return meetstaat;
}

bool HasAfmeting(const TMeetstaat& meetstaat, TClass cls) {
  // The statement must already belong to a concrete building part; FindAfmeting itself makes no
  // such demand.
  ZYL_ASSERT(Is<TconcrBouwdeel>(meetstaat.GetOwner()),
             "een meetstaat hoort bij een concreet bouwdeel");
  return meetstaat.FindAfmeting(cls) != nullptr;
}

namespace {

std::string CountText(const TMeetstaat& meetstaat, TClass cls) {
  TAfmeting* afmeting = meetstaat.FindAfmeting(cls);
  // A missing dimension gives an empty text and a count of zero gives "0". AantalAsString is thus
  // empty where GetAantal would answer 1.
  return afmeting ? std::to_string(afmeting->GetIntWaarde()) : "";
}

}  // namespace

std::string AantalAsString(const TMeetstaat& meetstaat) {
  return CountText(meetstaat, TAantalAfmeting::StaticClass());
}

std::string BreedteAantalAsString(const TMeetstaat& meetstaat) {
  return CountText(meetstaat, TBreedteAantal::StaticClass());
}

std::string HoogteAantalAsString(const TMeetstaat& meetstaat) {
  return CountText(meetstaat, THoogteAantal::StaticClass());
}
