// Surcharges: what one surcharge of each kind contributes to its target, with
// the rounding of each step (amounts per piece to cents, halves away from
// zero; everything else to the money unit, halves to even).
#include "classes/toeslagU.h"

#include <cmath>
#include <memory>

#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/calcU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/ports/surchargeStore.h"
#include "classes/prjDeelWrapper.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "classes/toeslagenHandlerU.h"
#include "classes/visitorU.h"

namespace {

// Computes surcharges on a target element. Each percentage kind supplies a base per piece, from
// which TToeslag derives the amount per piece, then the amount for the target's pieces, and
// finally the amount for its total count. A surcharge that is passed on (doorberekenen_) yields no
// separate amount in that chain; the labour kind turns it into extra hours and labour costs
// instead. The owning handler decides whether a surcharge is saved with a project or with a user.
// The lists at the end filter and add up surcharges, and the last functions answer questions about
// a kind from its class alone.
const char* const kHeleCalculatie = "Hele calculatie";
const char* const kTab = "\t";

}  // namespace

// ---- TToeslag ----

std::string TToeslag::Soortnaam() const {
  // Reached only for a kind that does not override it; it then reports the class and answers an
  // empty name.
  ShowMessageFmtBeep("Soortnaam is niet geimplementeerd in %s", ClassName());
  return "";
}

// Rounded before comparing, so a difference that disappears in the rounding is no change. This
// holds for percentages and fixed amounts alike.
void TToeslag::SetWaarde(TMoney value) {
  SetIfChangedCurr(RoundMoneyToCents(value), waarde_, this);
}

// Without a target the count is 0, which callers test before dividing by it.
int TToeslag::DoelAantal() const {
  return doel_ ? doel_->GetAantal() : 0;
}

// Answers 1 without a target, unlike DoelAantal, so as a divisor it stays usable.
int TToeslag::DoelTotaalAantal() const {
  return doel_ ? doel_->GetTotaalAantal() : 1;
}

// A base of 40.00 per piece at 5 percent gives 2.00.
TMoney TToeslag::PercentagePerStuk(int kind) {
  if (DoelAantal() == 0) return 0;
  return MoneyPercentage(GetBasisPerStuk(kind), waarde_);
}

TMoney TToeslag::GetBedragPerStuk(int kind) {
  return PercentagePerStuk(kind);
}

// Multiplies the amount per piece after its rounding, so pieces times price adds up exactly. A
// base of 3.33 at 10 percent gives 0.33 per piece and 0.99 for 3 pieces, where GetBedragOnafgerond
// gives 0.999. A passed-on surcharge answers 0 here.
TMoney TToeslag::GetBedrag(int kind) {
  if (doel_ == nullptr || doorberekenen_) return 0;
  return GetBedragPerStuk(kind) * DoelAantal();
}

// Derived from GetBedrag, so it is 0 for a passed-on surcharge, while GetBedragPerStuk still gives
// that surcharge's amount.
TMoney TToeslag::GetBedragPerStukVanDoel(int kind) {
  const int n = DoelAantal();
  if (n == 0) return 0;
  return ScaleMoney(n, 1, GetBedrag(kind));
}

// Multiplies percentage and count before the single division, so no rounding to cents per piece
// takes place. The passed-on flag plays no part here.
TMoney TToeslag::GetBedragOnafgerond(int kind) {
  if (doel_ == nullptr) return 0;
  const double factor = static_cast<double>(waarde_) * DoelAantal();
  // The value carries MoneyScale units per percent, hence the division by 100 times MoneyScale.
  return ScaleMoney(100.0 * MoneyScale, factor, GetBasisPerStuk(kind));
}

// Scales from the target's own count to its total count: 6.00 for 2 pieces becomes 24.00 when the
// total is 8.
TMoney TToeslag::GetBedragOnafgerondTotaal(int kind) {
  const int n = DoelAantal();
  if (n == 0) return 0;
  return ScaleMoney(n, DoelTotaalAantal(), GetBedragOnafgerond(kind));
}

TMoney TToeslag::GetBedragTotaal(int kind) {
  const int n = DoelAantal();
  if (doel_ == nullptr || n == 0 || doorberekenen_) return 0;
  return ScaleMoney(n, DoelTotaalAantal(), GetBedrag(kind));
}

// The share of the target's own pieces in the total minutes: 100 minutes over 3 pieces gives 33
// for one piece. A total count of 0 answers 0 rather than dividing.
float TToeslag::GetDoorberekendeMinuten() {
  const int total = DoelTotaalAantal();
  if (total == 0) return 0;
  // Whole minutes, as every time of the calculation: the quote prints them
  // with the labour they are priced at.
  return std::round(GetDoorberekendeMinutenTotaal() * static_cast<float>(DoelAantal()) /
                    static_cast<float>(total));
}

// Scaled up from the costs of the target's own pieces, which for the labour kind rest on whole
// minutes. With 33 minutes for 1 of 3 pieces, the total is the price of 99 minutes, not of 100.
TMoney TToeslag::GetDoorberekendeArbeidsKostenTotaal(int kind) {
  const int n = DoelAantal();
  if (n == 0) return 0;
  return ScaleMoney(n, DoelTotaalAantal(), GetDoorberekendeArbeidsKosten(kind));
}

std::string TToeslag::DoorberekendeArbeidsKostenTotaalAsString(int kind) {
  return MoneyToStr(GetDoorberekendeArbeidsKostenTotaal(kind));
}

void TToeslag::GetXMLFields(std::vector<std::string>& names) {
  names = {"id", "naam", "waarde", "doel_class_id", "doel_id", "doorberekenen"};
}

void TToeslag::GetXMLValues(std::vector<std::string>& values) {
  // The class id and id of the target are part of the values, so a surcharge without a target
  // cannot be written.
  ZYL_ASSERT(doel_ != nullptr, "XML-waarden van een toeslag zonder doel");
  values = {IdAsString(),        GetName(),
            MoneyToStr(waarde_), std::to_string(doel_->ClassID()),
            doel_->IdAsString(), BoolToYesFalseText(doorberekenen_)};
}

// Clearing the owner is allowed. Otherwise it must be a handler, because IsProjectToeslag, and
// with it the choice of store, reads the owner's class.
void TToeslag::SetOwner(TObject* owner) {
  ZYL_ASSERT(owner == nullptr || Is<TToeslagenHandler>(owner),
             "eigenaar van een toeslag moet een toeslagenhandler zijn, geen " + owner->ClassName());
  TCalcElt::SetOwner(owner);
}

// Judged by the amount of kind 1 alone. Since GetBedrag answers 0 for a passed-on percentage
// surcharge, that one counts as empty.
bool TToeslag::IsEmpty() const {
  return !(const_cast<TToeslag*>(this)->GetBedrag(1) != 0 && doel_ != nullptr);
}

// Leaves owner and target as they are; AssignDynamic takes those over as well.
void TToeslag::Assign(const TIDObject* other) {
  TCalcElt::Assign(other);  // name, visible flag, needs-saving
  if (const auto* t = dynamic_cast<const TToeslag*>(other)) {
    doorberekenen_ = t->doorberekenen_;
    SetWaarde(t->waarde_);
  }
}

void TToeslag::AssignDynamic(const TIDObject* other) {
  const auto* t = dynamic_cast<const TToeslag*>(other);
  ZYL_ASSERT(t != nullptr, "toeslag toewijzen van een " + other->ClassName());
  SetWaarde(t->waarde_);
  SetName(t->GetName());
  SetOwner(t->GetOwner());
  SetDoel(t->doel_);
  SetDoorberekenen(t->doorberekenen_);
}

bool TToeslag::AcceptChildren(TVisitor& visitor) {
  visitor.VisitToeslag(this);
  return true;
}

void TToeslag::RemoveDB() {
  // Never stored, so there is nothing to delete.
  if (GetID() == -1) return;
  if (GetProjectOf() != nullptr)
    SurchargeStore().DeleteOfferteToeslag(*this);
  else
    SurchargeStore().DeleteGebruikerToeslag(*this);
}

// The filter is ignored: the costs of a surcharge are its own amount.
TMoney TToeslag::GetTotaalKosten(int kind, TToeslagFilter) {
  return GetBedrag(kind);
}

// Answers nullptr when there is no target or when it is something other than a project part, such
// as the whole calculation.
TBaseProjectDeel* TToeslag::GetProjectdeel() {
  return dynamic_cast<TBaseProjectDeel*>(doel_);
}

bool TToeslag::IsProjectToeslag() const {
  ZYL_ASSERT(Is<TToeslagenHandler>(GetOwner()), "toeslag " + GetName() + " zonder handler");
  return Is<TprojectToeslagenHandler>(GetOwner());
}

void TToeslag::savenew() {
  TCalcElt::savenew();
  // The base class runs first and must leave the id at -1; the store hands it out below.
  ZYL_ASSERT(GetID() == -1, "savenew van een opgeslagen toeslag");
  ZYL_ASSERT(GetOwner() != nullptr, "savenew van een toeslag zonder handler");
  if (IsProjectToeslag()) {
    SurchargeStore().SaveNewOfferteToeslag(*this);
    // Without an id the next update() would store the same surcharge as new once more.
    ZYL_ASSERT(GetID() != -1, "projecttoeslag heeft geen id na het opslaan");
  } else {
    SurchargeStore().SaveNewGebruikerToeslag(*this);
  }
}

void TToeslag::update() {
  ZYL_ASSERT(GetOwner() != nullptr, "update van een toeslag zonder handler");
  if (GetID() == -1) {
    savenew();
    return;
  }
  if (NeedsSaving()) {
    if (IsProjectToeslag())
      SurchargeStore().UpdateOfferteToeslag(*this);
    else
      SurchargeStore().UpdateGebruikerToeslag(*this);
  }
  TCalcElt::update();
}

void TToeslag::SetDoel(TCalcElt* doel) {
  if (doel_ == doel) return;
  doel_ = doel;
  SetNeedsSaving(true);
}

void TToeslag::SetDoorberekenen(bool flag) {
  if (doorberekenen_ == flag) return;
  doorberekenen_ = flag;
  SetNeedsSaving(true);
}

// The filter is a set of bits: both together let every surcharge through, none lets nothing
// through.
bool TToeslag::PastInFilter(TToeslagFilter filter) const {
  return ((filter & tfDoorberekend) && doorberekenen_) || ((filter & tfBedrag) && !doorberekenen_);
}

std::string TToeslag::DoelAsString() const {
  if (doel_ == nullptr) return "Geen";
  if (Is<TBaseCalc>(doel_)) return kHeleCalculatie;
  return doel_->GetName();
}

std::string TToeslag::DoorberekendAsString() {
  return Format("Doorberekend %s uren", HoursToHMText(GetDoorberekendeUren()));
}

std::string TToeslag::DoorberekendeUrenAsString() {
  return HoursToHMText(GetDoorberekendeUren());
}

std::string TToeslag::DoorberekendeUrenDoelAsString() {
  return HoursToHMText(GetDoorberekendeUrenDoel());
}

std::string TToeslag::PercentageAsText() const {
  return MoneyToStrDec(true, 2, waarde_);
}

// Builds, for example, percentage, text, base, tab and amount. The base passed in is only printed;
// the amount comes from GetBedragPerStuk, which works out its own base.
std::string TToeslag::PercentageRegel(const std::string& percentage, const char* text, TMoney base,
                                      int kind) {
  return percentage + text + MoneyToStr(base) + kTab + MoneyToStr(GetBedragPerStuk(kind));
}

// ---- The five kinds ----

TToeslagArbKosten::TToeslagArbKosten(int id, bool visible) : TToeslag(id, visible) {
  // This kind is passed on from the start. The setter marks the object as changed, so the mark is
  // cleared again: a freshly made surcharge has no edit to save.
  SetDoorberekenen(true);
  SetNeedsSaving(false);
}

TMoney TToeslagArbKosten::GetBasisPerStuk(int kind) {
  const int n = DoelAantal();
  if (n == 0) return 0;
  // The labour costs are asked without surcharges; otherwise this surcharge could count in its own
  // base.
  return ScaleMoney(n, 1, GetDoel()->GetArbeidsKosten(kind, GeenToeslagen));
}

// The target's time is in minutes with MoneyScale units each. 600 minutes at 5 percent give 30
// minutes, answered as 0.5 hour.
float TToeslagArbKosten::GetDoorberekendeUren() {
  if (!GetDoorberekenen() || GetDoel() == nullptr) return 0;
  const double minutes = static_cast<double>(GetDoel()->GetTotaalTijd(GeenToeslagen)) / MoneyScale;
  const double percentage = static_cast<double>(GetWaarde()) / MoneyScale;
  return static_cast<float>(percentage / 100 * minutes / 60);
}

TMoney TToeslagArbKosten::GetDoorberekendeArbeidsKosten(int kind) {
  TProject* project = GetProjectOf();
  if (project == nullptr) return 0;
  // Hourly wage times minutes over 60, to cents: 45.00 an hour for 20 minutes gives 15.00. The
  // minutes are already whole, so the cast drops no fraction.
  return MulDivToCents(project->GetUurloon(kind), static_cast<int64_t>(GetDoorberekendeMinuten()),
                       60);
}

std::string TToeslagArbKosten::OfferteRegel(TPrjDeelWrapper& wrapper, int kind) {
  return PercentageRegel(PercentageAsText(), "% van de lookosten a ",
                         wrapper.GetArbeidsKosten(kind, DoorberekendeToeslagen), kind);
}

TMoney TToeslagMatKosten::GetBasisPerStuk(int kind) {
  const int n = DoelAantal();
  if (n == 0) return 0;
  return ScaleMoney(n, 1, GetDoel()->GetMatKosten(kind));
}

std::string TToeslagMatKosten::OfferteRegel(TPrjDeelWrapper& wrapper, int kind) {
  return PercentageRegel(MoneyToStr2(GetWaarde()), "% van de materiaalkosten a ",
                         wrapper.GetMatKosten(kind), kind);
}

TMoney TToeslagArbMatkosten::GetBasisPerStuk(int kind) {
  const int n = DoelAantal();
  if (n == 0) return 0;
  TCalcElt* doel = GetDoel();
  TBaseCalc* calc = doel->GetCalcOf();
  // In a calculation of kind 2 the base is the target's total costs; in others, or without a
  // calculation, it is labour plus material.
  if (calc != nullptr && calc->GetCalcSoort() == 2)
    return ScaleMoney(n, 1, doel->GetTotaalKosten(kind, GeenToeslagen));
  // Labour and material are added before dividing by the count, so only one rounding occurs.
  return ScaleMoney(n, 1, doel->GetArbeidsKosten(kind, GeenToeslagen) + doel->GetMatKosten(kind));
}

std::string TToeslagArbMatkosten::OfferteRegel(TPrjDeelWrapper& wrapper, int kind) {
  return PercentageRegel(PercentageAsText(), "% van de materiaal- en loonkosten a ",
                         wrapper.GetElement()->GetTotaalKosten(kind, BedragToeslagen), kind);
}

// The value is itself the amount per piece, so no base or percentage is involved and the kind
// makes no difference.
TMoney TToeslagVastBedrag::GetBedragPerStuk(int) {
  return GetDoel() ? GetWaarde() : 0;
}

// A value of 12.50 on a target of 4 pieces gives 50.00.
TMoney TToeslagVastBedrag::GetBedrag(int) {
  return GetDoel() ? GetWaarde() * DoelAantal() : 0;
}

std::string TToeslagVastBedrag::OfferteRegel(TPrjDeelWrapper&, int kind) {
  // For this kind PercentageAsText merely formats the fixed amount with two decimals.
  return PercentageAsText() + kTab + MoneyToStr(GetBedragPerStuk(kind));
}

// Labour plus material whatever the kind of calculation, unlike TToeslagArbMatkosten.
TMoney TToeslagAllekosten::GetBasisPerStuk(int kind) {
  const int n = DoelAantal();
  if (n == 0) return 0;
  TCalcElt* doel = GetDoel();
  return ScaleMoney(n, 1, doel->GetArbeidsKosten(kind, GeenToeslagen) + doel->GetMatKosten(kind));
}

std::string TToeslagAllekosten::OfferteRegel(TPrjDeelWrapper& wrapper, int kind) {
  return PercentageRegel(PercentageAsText(), "% van de alle kosten a ",
                         wrapper.GetElement()->GetTotaalKosten(kind, BedragToeslagen), kind);
}

// ---- TToeslagList ----

std::unique_ptr<TToeslagList> TToeslagList::SelectByFilter(TToeslagFilter filter) const {
  // The new list refers to the same surcharge objects; none is copied.
  auto list = std::make_unique<TToeslagList>();
  for (TToeslag* t : *this)
    if (t->PastInFilter(filter)) list->Add(t);
  return list;
}

void TToeslagList::FilterOp(TToeslagFilter filter) {
  // Walks from the back, because deleting an entry moves the later ones forward.
  for (int i = Count() - 1; i >= 0; --i)
    if (!Get(i)->PastInFilter(filter)) Delete(i);
}

// Adds amounts that each surcharge has already rounded per piece; the sum is not rounded again.
TMoney TToeslagList::GetTotaalBedrag(int kind) const {
  TMoney sum = 0;
  for (TToeslag* t : *this)
    sum += t->GetBedrag(kind);
  return sum;
}

bool TToeslagList::HasDoorberekend() const {
  for (TToeslag* t : *this)
    if (t->GetDoorberekenen()) return true;
  return false;
}

// Looks at the passed-on flag only, so a surcharge whose amount is 0 counts as well.
bool TToeslagList::HasBedrag() const {
  for (TToeslag* t : *this)
    if (!t->GetDoorberekenen()) return true;
  return false;
}

void TToeslagList::RemoveNulBedragen() {
  for (int i = Count() - 1; i >= 0; --i)
    if (Get(i)->IsNulPerStuk()) Delete(i);
}

// ---- Kinds ----

void CreateToeslagPrototypes(TToeslagListO& list) {
  // One object for each kind. A new kind needs an entry here and a text in
  // ToeslagSoortOmschrijving, which asserts on a class it does not know.
  list.Add(new TToeslagArbKosten);
  list.Add(new TToeslagMatKosten);
  list.Add(new TToeslagArbMatkosten);
  list.Add(new TToeslagAllekosten);
  list.Add(new TToeslagVastBedrag);
}

namespace {

std::unique_ptr<TToeslag> NewToeslagOfKind(TClass kind) {
  // Checked before the object is made, since the static_cast below relies on the class being a
  // surcharge.
  ZYL_ASSERT(kind != nullptr && kind->InheritsFrom(TToeslag::StaticClass()),
             std::string("geen soort toeslag: ") + (kind ? kind->name : "nil"));
  return std::unique_ptr<TToeslag>(static_cast<TToeslag*>(NewIdObject(kind, -1, true)));
}

}  // namespace

bool KanDoorberekenenVoorSoort(TClass kind) {
  // The answer is a method of the object, so a temporary surcharge is made and freed again within
  // this statement.
  return NewToeslagOfKind(kind)->KanDoorberekenen();
}

bool IsPercentageSoort(TClass kind) {
  return NewToeslagOfKind(kind)->IsPercentage();
}

std::string ToeslagSoortOmschrijving(TClass kind) {
  // Compares the exact class: a class derived from one of these kinds is not recognised and ends
  // in the assertion.
  if (kind == TToeslagArbKosten::StaticClass()) return "Percentage van de arbeidkosten";
  if (kind == TToeslagMatKosten::StaticClass()) return "Percentage van de materiaalkosten";
  if (kind == TToeslagArbMatkosten::StaticClass())
    return "Percentage op de arbeid- en materiaalkosten";
  if (kind == TToeslagVastBedrag::StaticClass()) return "Vast bedrag";
  if (kind == TToeslagAllekosten::StaticClass()) return "Percentage van alle kosten";
  ZYL_ASSERT(false, std::string("ToeslagSoortOmschrijving: geen soort toeslag: ") +
                        (kind ? kind->name : "nil"));
  return "";
}
