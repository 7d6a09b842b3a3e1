// Project-part wrappers: what each level of a calculation answers through the
// one face, and the choice of wrapper by the element's class.
#include "classes/prjDeelWrapper.h"

#include <cmath>

#include "classes/calcU.h"
#include "classes/projectdeelU.h"
#include "classes/toeslagenHandlerU.h"

// ---- TPrjDeelWrapper ----

int TPrjDeelWrapper::GetAantal() {
  // The answers of this base class go through GetElement, which each wrapper class below defines
  // for its own element. A wrapper overrides only where its level answers differently.
  return GetElement()->GetAantal();
}

std::string TPrjDeelWrapper::GetNaam() {
  return GetElement()->GetName();
}

int TPrjDeelWrapper::GetIndex() {
  return GetElement()->IndexInParent();
}

TBaseCalc* TPrjDeelWrapper::GetCalc() {
  return GetElement()->GetCalc();
}

THoofdProjectdeel* TPrjDeelWrapper::GetHoofdProjectdeel() {
  return GetElement()->GetHoofdProjectdeel();
}

TBaseProjectDeel* TPrjDeelWrapper::GetProjectdeel() {
  return GetElement()->GetProjectdeel();
}

TBaseProjectdeelRegel* TPrjDeelWrapper::GetRegel() {
  return GetElement()->GetProjectdeelRegel();
}

TMoney TPrjDeelWrapper::GetArbeidsKosten(int kind, TToeslagFilter filter) {
  return GetElement()->GetArbeidsKosten(kind, filter);
}

TMoney TPrjDeelWrapper::GetArbeidsKostenTotaal(int kind, TToeslagFilter filter) {
  return GetElement()->GetArbeidsKostenTotaal(kind, filter);
}

TMoney TPrjDeelWrapper::GetMatKosten(int kind) {
  return GetElement()->GetMatKosten(kind);
}

TMoney TPrjDeelWrapper::GetMatKostenTotaal(int kind) {
  return GetElement()->GetMatKostenTotaal(kind);
}

// Takes the way through the main part instead of asking the element, so an element without a main
// part gives null here even when GetCalc would find a calculation.
TBaseCalc* TPrjDeelWrapper::GetCalcViaHoofdProjectdeel() {
  THoofdProjectdeel* hoofd = GetHoofdProjectdeel();
  return hoofd ? hoofd->GetCalc() : nullptr;
}

int64_t TPrjDeelWrapper::GetTijd(TToeslagFilter filter) {
  // Gives whole ten-thousandths. Rounding matters because a float 0.7 is really about 0.69999999:
  // times 10000 that is 6999.9999, which rounds to 7000 where cutting off would give 6999.
  return static_cast<int64_t>(std::nearbyint(double{GetElement()->GetTijd(filter)} * 10000));
}

void TPrjDeelWrapper::GetToeslagen(TToeslagList& list) {
  TBaseCalc* calc = GetCalc();
  // Without a calculation the list stays as the caller passed it, so the count and the amount per
  // piece below come out as 0.
  if (calc == nullptr) return;
  calc->GetToeslagenHandler()->GetToeslagenVoor(GetElement(), list);
}

int TPrjDeelWrapper::ToeslagCount() {
  TToeslagList list;
  GetToeslagen(list);
  return list.Count();
}

TMoney TPrjDeelWrapper::GetToeslagBedragPerStuk(int kind) {
  TToeslagList list;
  GetToeslagen(list);
  TMoney sum = 0;
  for (TToeslag* t : list)
    sum += t->GetBedragPerStuk(kind);
  return sum;
}

std::string TPrjDeelWrapper::ToeslagBedragPerStukAsString(int kind) {
  return MoneyToStr(GetToeslagBedragPerStuk(kind));
}

// An amount of 2.50 per piece with a total count of 4 gives 10.00. The surcharges are collected
// anew at each call.
TMoney TPrjDeelWrapper::GetToeslagBedragTotaal(int kind) {
  return GetToeslagBedragPerStuk(kind) * GetTotaalAantal();
}

std::unique_ptr<TPrjDeelWrapper> TPrjDeelWrapper::CreateProjectdeelWrapper() {
  // The element must have a project part, because createPrjDeelWrapper asserts on null.
  return createPrjDeelWrapper(GetProjectdeel());
}

// ---- TCalcWrapper ----

TMoney TCalcWrapper::GetArbeidsKostenTotaal(int kind, TToeslagFilter filter) {
  // No count is multiplied in at the level of the calculation, so the total equals the plain
  // amount.
  return GetArbeidsKosten(kind, filter);
}

TMoney TCalcWrapper::GetMatKostenTotaal(int kind) {
  return GetMatKosten(kind);
}

TCalcElt* TCalcWrapper::GetElement() {
  return calc_;
}

void TCalcWrapper::ForEachToeslag(const std::function<void(TToeslag*)>& callback) {
  TToeslagenHandler* handler = calc_->GetToeslagenHandler();
  // Reads the handler by index during the callbacks, so a callback should not add or remove
  // surcharges. The main part and part wrappers collect theirs in a list of their own first.
  for (int i = 0; i < handler->ToeslagCount(); ++i)
    callback(handler->GetToeslag(i));
}

int TCalcWrapper::GetInhoudBits() {
  return calc_->GetVoortgang();
}

bool TCalcWrapper::IsZelfde(TPrjDeelWrapper& other) {
  // Compares by the calculation the other wrapper belongs to, not by its element, so a wrapper of
  // something inside this calculation also counts as the same.
  return other.GetCalcViaHoofdProjectdeel() == calc_;
}

// ---- THoofdProjectdeelWrapper ----

TCalcElt* THoofdProjectdeelWrapper::GetElement() {
  return deel_;
}

void THoofdProjectdeelWrapper::ForEachToeslag(const std::function<void(TToeslag*)>& callback) {
  TToeslagList list;
  // Asks for the surcharges under the main part, where a project part takes those for its own
  // element. Without a calculation the list stays empty and nothing is called back.
  if (TBaseCalc* calc = GetCalc()) calc->GetToeslagenHandler()->GetToeslagenOnder(deel_, list);
  for (TToeslag* t : list)
    callback(t);
}

int THoofdProjectdeelWrapper::GetInhoudBits() {
  return deel_->GetVoortgang();
}

bool THoofdProjectdeelWrapper::IsZelfde(TPrjDeelWrapper& other) {
  return other.GetHoofdProjectdeel() == deel_;
}

// ---- TProjectdeelWrapper ----

TCalcElt* TProjectdeelWrapper::GetElement() {
  return deel_;
}

int TProjectdeelWrapper::GetTotaalAantal() {
  return deel_->GetTotaalAantal();
}

void TProjectdeelWrapper::ForEachToeslag(const std::function<void(TToeslag*)>& callback) {
  TToeslagList list;
  GetToeslagen(list);
  for (TToeslag* t : list)
    callback(t);
}

int TProjectdeelWrapper::GetInhoudBits() {
  return deel_->GetVoortgang();
}

bool TProjectdeelWrapper::IsZelfde(TPrjDeelWrapper& other) {
  // Stricter than the two levels above: only a wrapper of this very element matches, so the
  // outcome can depend on which of two wrappers is asked.
  return other.GetElement() == deel_;
}

// ---- TProjectdeelRegelWrapper ----

TMoney TProjectdeelRegelWrapper::GetArbeidsKosten(int kind, TToeslagFilter filter) {
  // Other kinds of line are refused for labour costs only; their material costs still go through
  // the base class.
  ZYL_ASSERT(Is<TProjectDeelRegel>(regel_),
             "arbeidskosten van een " + regel_->ClassName() + " via de wrapper");
  return regel_->GetArbeidsKosten(kind, filter);
}

TCalcElt* TProjectdeelRegelWrapper::GetElement() {
  return regel_;
}

int TProjectdeelRegelWrapper::GetTotaalAantal() {
  TBaseProjectDeel* deel = GetProjectdeel();
  // A line counts as often as its part does. Without a part the factor is 1, which leaves a total
  // equal to the amount per piece.
  return deel ? deel->GetTotaalAantal() : 1;
}

int TProjectdeelRegelWrapper::GetInhoudBits() {
  return regel_->GetVoortgang();
}

bool TProjectdeelRegelWrapper::IsZelfde(TPrjDeelWrapper& other) {
  return other.GetRegel() == regel_;
}

// ---- createPrjDeelWrapper ----

std::unique_ptr<TPrjDeelWrapper> createPrjDeelWrapper(TCalcElt* element) {
  ZYL_ASSERT(element != nullptr, "createPrjDeelWrapper prjdeel=nil");
  // The first class that fits decides, so a class that descends from another one in this row has
  // to be tested before it.
  if (auto* calc = dynamic_cast<TBaseCalc*>(element)) return std::make_unique<TCalcWrapper>(calc);
  if (auto* hoofd = dynamic_cast<THoofdProjectdeel*>(element))
    return std::make_unique<THoofdProjectdeelWrapper>(hoofd);
  if (auto* deel = dynamic_cast<TBaseProjectDeel*>(element))
    return std::make_unique<TProjectdeelWrapper>(deel);
  if (auto* regel = dynamic_cast<TBaseProjectdeelRegel*>(element))
    return std::make_unique<TProjectdeelRegelWrapper>(regel);
  ZYL_ASSERT(false, element->ClassName());
  return nullptr;
}
