// Calculation elements: time, labour, material and surcharge sums over the
// children and by quantity. Every intermediate amount is rounded to the money
// unit before it is added; products and quotients are taken in extended
// precision and rounded to the nearest unit, halves to even.
#include "classes/calcElt.h"

#include <cmath>

#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "classes/toeslagenHandlerU.h"
#include "classes/veldRegels.h"

namespace {

// The surcharges of the element's calculation that target it and fit the filter.
void CollectToeslagen(TCalcElt& elt, TToeslagFilter filter, TToeslagList& list) {
  // Without a handler the list stays as it was passed in, which for the callers here means empty.
  TToeslagenHandler* handler = elt.GetToeslagenHandler();
  if (handler == nullptr) return;
  handler->GetToeslagenVoor(&elt, list);
  list.FilterOp(filter);
}

}  // namespace

void TCalcElt::SetBeschrijving(const std::string& text) {
  SetIfChangedStr(text, beschrijving_, this);
}

void TCalcElt::SetAantal(int aantal) {
  SetIfChangedInt(aantal, aantal_, this);
}

int TCalcElt::GetTotaalAantal() const {
  int total = GetAantal();
  // Climbs the owners and multiplies by each calculation element met; other TIDObject owners are
  // passed over without ending the climb. Example: quantity 2 inside 3 inside 4 gives 24. A single
  // 0 on the way makes the total 0.
  for (const TObject* o = GetOwner(); o != nullptr;) {
    const auto* idObj = dynamic_cast<const TIDObject*>(o);
    if (idObj == nullptr) break;
    if (const auto* elt = dynamic_cast<const TCalcElt*>(idObj)) total *= elt->GetAantal();
    o = idObj->GetOwner();
  }
  return total;
}

TCalcElt* TCalcElt::CalcChild(int i) const {
  TPrjComp* child = GetChild(0, i);
  // The sums below rely on this check, because the cast after it tests nothing.
  ZYL_ASSERT(Is<TCalcElt>(child), "kind van " + ClassName() + " is geen calculatie-element");
  return static_cast<TCalcElt*>(child);
}

TMoney TCalcElt::PerStuk(TMoney value) const {
  if (GetAantal() == 0) return 0;
  // The divisor comes first in ScaleMoney: 10.00 over 3 pieces is 100000 / 3 = 33333 units, or
  // 3.3333.
  return ScaleMoney(GetAantal(), 1, value);
}

TMoney TCalcElt::ScaleToTotaalAantal(TMoney amount) const {
  if (GetAantal() == 0) return 0;
  // The amount already covers the element's own quantity, so that is divided out before the total
  // is applied. Example: quantity 2 under a parent of 3 has total 6, so 100.00 becomes 300.00. The
  // test above prevents a division by zero.
  return ScaleMoney(GetAantal(), GetTotaalAantal(), amount);
}

float TCalcElt::GetTijd(TToeslagFilter filter) {
  // An element read on demand must have its children before they are summed.
  EnsureLoaded();
  if (GetAantal() == 0) return 0;
  float own = 0;
  if (filter & tfDoorberekend) {
    TToeslagList toeslagen;
    CollectToeslagen(*this, filter, toeslagen);
    for (TToeslag* t : toeslagen)
      own += t->GetDoorberekendeMinuten();
  }
  // Children always count the hours passed on to them.
  float children = 0;
  for (int i = 0; i < ChildCount(0); ++i)
    children += CalcChild(i)->GetTijd(filter | tfDoorberekend);
  // Surcharge minutes are added as they are, while the children's time holds for one piece and is
  // multiplied. Example: 6 own minutes, children 20 minutes, quantity 3: 6 + 20 * 3 = 66.
  return own + children * static_cast<float>(GetAantal());
}

TMoney TCalcElt::GetArbeidsKosten(int kind, TToeslagFilter filter) {
  const int aantal = GetAantal();
  // Also guards the division by aantal further on.
  if (aantal == 0) return 0;
  TProject* project = GetProject();
  // Outside a project there is no hourly wage to price the time with.
  const TMoney uurloon = project ? project->GetUurloon(kind) : 0;
  // One piece's time (whole minutes) priced in cents, times the quantity:
  // a quote prints the time and labour per piece and the total times its
  // factor, and each recomputes to the cent. The hours passed on to the
  // element itself are each priced as the line the quote prints for them.
  const float zonderEigen = GetTijd(filter & ~tfDoorberekend);
  // Rounding to whole minutes happens per piece, before the multiplication. Example: 100 minutes
  // for 3 pieces is 33 minutes each; at 45.00 an hour that is 24.75, times 3 makes 74.25 and not
  // 75.00.
  TMoney loon = MulDivToCents(uurloon, std::llround(zonderEigen / aantal), 60) * aantal;
  if (filter & tfDoorberekend) {
    TToeslagList toeslagen;
    CollectToeslagen(*this, filter, toeslagen);
    for (TToeslag* t : toeslagen)
      loon += MulDivToCents(uurloon, std::llround(t->GetDoorberekendeMinuten()), 60);
  }
  return loon;
}

TMoney TCalcElt::GetMatKosten(int kind) {
  // An element read on demand reads its children first, as for the time.
  EnsureLoaded();
  if (GetAantal() == 0) return 0;
  TMoney sum = 0;
  for (int i = 0; i < ChildCount(0); ++i)
    sum += CalcChild(i)->GetMatKosten(kind);
  // Each child's sum already includes the child's own quantity, so just this element's quantity is
  // applied. Example: children of 12.50 and 7.50 with quantity 4 give 80.00.
  return sum * GetAantal();
}

TMoney TCalcElt::GetToeslagBedragPerStuk(int kind) {
  TToeslagenHandler* handler = GetToeslagenHandler();
  TMoney sum = handler ? handler->BedragPerStukVoor(this, BedragToeslagen, kind) : 0;
  if (GetAantal() < 1) return 0;
  for (int i = 0; i < ChildCount(0); ++i) {
    TCalcElt* child = CalcChild(i);
    // This function answers an amount for one piece, so the child's quantity has to be applied
    // here, unlike in GetMatKosten. Example: 10.00 of its own plus a child with 2.50 and quantity
    // 4 gives 20.00.
    sum += child->GetToeslagBedragPerStuk(kind) * child->GetAantal();
  }
  return sum;
}

TMoney TCalcElt::ToeslagBedrag(int kind) {
  // Covers the element's own quantity; GetToeslagBedragTotaal uses the quantity over all levels.
  // With 20.00 per piece, quantity 2 and a parent of 3 they give 40.00 and 120.00.
  return GetToeslagBedragPerStuk(kind) * GetAantal();
}

TMoney TCalcElt::GetToeslagBedragTotaal(int kind) {
  return GetToeslagBedragPerStuk(kind) * GetTotaalAantal();
}

TMoney TCalcElt::GetTotaalKosten(int kind, TToeslagFilter filter) {
  // The filter reaches the labour part; material is the same for every filter.
  TMoney total = GetArbeidsKosten(kind, filter) + GetMatKosten(kind);
  if (filter != GeenToeslagen) total += ToeslagBedrag(kind);
  return total;
}

TMoney TCalcElt::GetMatKostenPerStuk(int kind) {
  return PerStuk(GetMatKosten(kind));
}

TMoney TCalcElt::GetArbeidsKostenPerStuk(int kind, TToeslagFilter filter) {
  return PerStuk(GetArbeidsKosten(kind, filter));
}

TMoney TCalcElt::GetTotaalKostenPerStuk(int kind, TToeslagFilter filter) {
  // Divides the finished total, so multiplying back can miss a unit: 100.00 over 3 pieces is
  // 33.3333, and three times that is 99.9999.
  return PerStuk(GetTotaalKosten(kind, filter));
}

TMoney TCalcElt::GetTotaalKostenTotaal(int kind, TToeslagFilter filter) {
  return ScaleToTotaalAantal(GetTotaalKosten(kind, filter));
}

TMoney TCalcElt::GetArbeidsKostenTotaal(int kind, TToeslagFilter filter) {
  return ScaleToTotaalAantal(GetArbeidsKosten(kind, filter));
}

TMoney TCalcElt::GetMatKostenTotaal(int kind) {
  return ScaleToTotaalAantal(GetMatKosten(kind));
}

int64_t TCalcElt::GetTotaalTijd(TToeslagFilter filter) {
  const long double minutes = GetTijd(filter);
  // Minutes become an integer with four decimals, so that the scaling for money can be used on
  // them. Example: 90.5 minutes is 905000, and under a parent of 2 it becomes 1810000.
  return ScaleToTotaalAantal(static_cast<int64_t>(std::nearbyint(minutes * 10000)));
}

std::string TCalcElt::TotaalTijdAsString(TToeslagFilter filter) {
  return MinutesToHMText(static_cast<double>(GetTotaalTijd(filter)) / 10000);
}

std::string TCalcElt::ArbeidsKostenAsString(int kind, TToeslagFilter filter) {
  return MoneyToStr(GetArbeidsKosten(kind, filter));
}

std::string TCalcElt::ArbeidsKostenPerStukAsString(int kind, TToeslagFilter filter) {
  return MoneyToStr(GetArbeidsKostenPerStuk(kind, filter));
}

std::string TCalcElt::TotaalKostenPerStukAsString(int kind, TToeslagFilter filter) {
  return MoneyToStr(GetTotaalKostenPerStuk(kind, filter));
}

THoofdProjectdeel* TCalcElt::GetHoofdProjectdeel() {
  return static_cast<THoofdProjectdeel*>(FindAncestor(THoofdProjectdeel::StaticClass()));
}

TBaseProjectDeel* TCalcElt::GetProjectdeel() {
  return static_cast<TBaseProjectDeel*>(FindAncestor(TBaseProjectDeel::StaticClass()));
}

TBaseProjectdeelRegel* TCalcElt::GetProjectdeelRegel() {
  return static_cast<TBaseProjectdeelRegel*>(FindAncestor(TBaseProjectdeelRegel::StaticClass()));
}

void TCalcElt::SetAantalAsString(const std::string& text) {
  // The check runs first, so StrToInt does not see text that was refused.
  if (const std::string message = CheckAantal(text); !message.empty()) throw EZylException(message);
  const int aantal = StrToInt(TrimText(text));
  SetAantal(aantal);
  // SetAantal is virtual; this catches an override that does not take over the value.
  ZYL_ASSERT(GetAantal() == aantal, "SetAantalAsString: aantal niet overgenomen");
}

TMoney TCalcElt::GetUren(TToeslagFilter filter) {
  const long double minutes = GetTijd(filter);
  // Example: 90 minutes gives 900000 / 60 = 15000, which is 1.5 hours in money units.
  return static_cast<TMoney>(std::nearbyint(minutes * 10000 / 60));
}

float TCalcElt::GetTijdPerStuk(TToeslagFilter filter) {
  if (GetAantal() == 0) return 0;
  return GetTijd(filter) / static_cast<float>(GetAantal());
}

std::string TCalcElt::TijdPerStukAsString(TToeslagFilter filter) {
  return MinutesToHMText(GetTijdPerStuk(filter));
}

std::string TCalcElt::TijdAsString(TToeslagFilter filter) {
  return MinutesToHMText(GetTijd(filter));
}

bool TCalcElt::HasToeslagen() {
  TToeslagenHandler* handler = GetToeslagenHandler();
  if (handler == nullptr) return false;
  // Looks for surcharges aimed directly at this element; those on its children do not count.
  for (int i = 0; i < handler->ToeslagCount(); ++i)
    if (handler->GetToeslag(i)->IsDoel(this)) return true;
  return false;
}

std::string TCalcElt::MateriaalKostenAsString(int kind) {
  return MoneyToStr(GetMatKosten(kind));
}

std::string TCalcElt::MateriaalKostenPerStukAsString(int kind) {
  return MoneyToStr(GetMatKostenPerStuk(kind));
}

std::string TCalcElt::MatKostenTotaalAsString(int kind) {
  return MoneyToStr(GetMatKostenTotaal(kind));
}

std::string TCalcElt::TotaalKostenAsString(int kind, TToeslagFilter filter) {
  return MoneyToStr(GetTotaalKosten(kind, filter));
}

std::string TCalcElt::ArbeidsKostenTotaalAsString(int kind, TToeslagFilter filter) {
  return MoneyToStr(GetArbeidsKostenTotaal(kind, filter));
}

std::string TCalcElt::TotaalKostenTotaalAsString(int kind, TToeslagFilter filter) {
  return MoneyToStr(GetTotaalKostenTotaal(kind, filter));
}

std::string TCalcElt::ToeslagBedragTotaalAsString(int kind) {
  return MoneyToStr(GetToeslagBedragTotaal(kind));
}

// ---- Free routines ----

void MovePrjComp(TCalcElt* elt, TCalcElt* target) {
  if (elt == target) return;
  auto* oldParent = dynamic_cast<TPrjComp*>(elt->GetOwner());
  ZYL_ASSERT(oldParent != nullptr, "MovePrjComp: " + elt->ClassName() + " zonder ouder");
  // The element belongs to the local pointer from here until release passes it on to its new
  // parent.
  std::unique_ptr<TPrjComp> moved = oldParent->ExtractChild(0, elt);
  ZYL_ASSERT(moved != nullptr, "MovePrjComp: element niet gevonden bij zijn ouder");
  elt->ClearOwner();
  // The old parent's class decides between the two kinds of drop: a line dropped on another part
  // is appended to it, a line dropped on another line is placed before that line.
  if (oldParent->ClassType() == target->ClassType()) {
    target->AddChild(0, moved.release(), true);
  } else {
    auto* newParent = dynamic_cast<TPrjComp*>(target->GetOwner());
    ZYL_ASSERT(newParent != nullptr, "MovePrjComp: doel zonder ouder");
    // Looked up after the element was taken out, so it is right within one parent too. Example: in
    // A, B, C, dropping A on C finds C at 1 and gives B, A, C.
    const int index = newParent->IndexOfChild(0, target);
    if (index < 0) {
      // Put it back where it came from before reporting the fault.
      oldParent->AddChild(0, moved.release(), true);
      ZYL_ASSERT(false, "MovePrjComp: doel niet gevonden bij zijn ouder");
    }
    newParent->InsertChild(0, moved.release(), index, true);
  }
  elt->SetNeedsSaving(true);
  target->SetNeedsSaving(true);
}

std::string GetNaamOfZonderOmschrijving(const TNamedIdObject* comp, bool inQuotes) {
  const std::string name = comp ? comp->GetName() : "";
  // A missing component and an empty name get the same text, without quotes even when these were
  // asked for.
  if (name.empty()) return "zonder omschrijving";
  return inQuotes ? "'" + name + "'" : name;
}

int FindLastChildMetAantal(const TPrjComp* comp, int group) {
  if (comp == nullptr || group < 0 || group >= comp->ChildGroupCount()) return -1;
  const int count = comp->ChildCount(group);
  // The first child stands for the whole group: if it is no calculation element, the group is not
  // searched.
  if (count == 0 || !Is<TCalcElt>(comp->GetChild(group, 0))) return -1;
  // Example: quantities 2, 0, 3, 0 give index 2.
  for (int i = count - 1; i >= 0; --i) {
    const auto* elt = dynamic_cast<const TCalcElt*>(comp->GetChild(group, i));
    if (elt != nullptr && elt->GetAantal() != 0) return i;
  }
  return -1;
}

TMoney GetArbeidsPlusMateriaal(TCalcElt& operation, int kind, TToeslagFilter filter) {
  return operation.GetArbeidsKosten(kind, filter) + operation.GetMatKosten(kind);
}

std::string ArbeidsPlusMateriaalAsString(TCalcElt& operation, int kind, TToeslagFilter filter) {
  return MoneyToStr(GetArbeidsPlusMateriaal(operation, kind, filter));
}
