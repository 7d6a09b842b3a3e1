// Packaging: its size in other units and its texts.
#include "classes/verpakkingU.h"

#include <cmath>

#include "All/xmlU.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/verpakkingObjWrapper.h"

// Keeps one package size, in a unit, for an owning object and converts it to other units. The
// setters act only on a real change and mark through SetNeedsSaving, which passes the mark on to
// the owner. Assign writes kind, unit and size directly, so marking after it is the caller's task.
// TVerpakkingDrager holds at most one packaging and marks its object when SetVerpakking copies
// into it or VerwijderVerpakking frees it.
TVerpakking::TVerpakking(TObject* eigenaar) : TUnit(-1, 1.0f, "", true), eigenaar_(eigenaar) {
  ZYL_ASSERT(eigenaar != nullptr, "TVerpakking zonder eigenaar");
  std::unique_ptr<TVerpakkingObjWrapper> view = createVerpakkingObjWrapper(eigenaar);
  // Read once: when the article's unit changes later, eenheid_ stays as it is until SetEenheid or
  // Assign replaces it.
  eenheid_ = view->GetEenheid();
  TUnit::SetNeedsSaving(false);
}

void TVerpakking::SetSoort(TVerpakkingSoort* soort) {
  if (soort == soort_) return;
  soort_ = soort;
  SetName(soort ? soort->GetName() : "");
  SetNeedsSaving(true);
}

void TVerpakking::SetEenheid(TUnit* unit) {
  if (unit == eenheid_) return;
  eenheid_ = unit;
  SetNeedsSaving(true);
}

void TVerpakking::SetGrootte(double size) {
  if (size == grootte_) return;
  grootte_ = size;
  SetNeedsSaving(true);
}

void TVerpakking::SetGegevens(TVerpakkingSoort* soort, TUnit* unit, double size) {
  SetSoort(soort);
  SetEenheid(unit);
  SetGrootte(size);
}

void TVerpakking::GetGegevens(int& soortId, int& eenheidId, double& size) const {
  soortId = IdOf(soort_);
  eenheidId = IdOf(eenheid_);
  size = grootte_;
}

double TVerpakking::GetGrootteIn(const TUnit* unit) const {
  if (unit == nullptr) return 1;
  // A packaging whose unit was never set is taken to be in the asked unit.
  if (eenheid_ == nullptr) return grootte_;
  float factor = 1;
  TUnitHandler* handler = SessionCatalogue().GetUnitHandler();
  ZYL_ASSERT(handler != nullptr, "geen eenhedenbeheer in de sessie");
  if (!handler->GetConversionFactor(eenheid_, unit, factor))
    throw TConvertException(*eenheid_, *unit);
  // The factor counts own units per asked unit, hence the division: size 500 with factor 1000
  // gives 0.5.
  return grootte_ / factor;
}

// The inverse of GetGrootteIn: a package of 2.5 litres gives 0.4 package per litre. A failed
// conversion leaves as that method's exception.
double TVerpakking::GetAantalPerEenheid(const TUnit* unit) const {
  const double size = GetGrootteIn(unit);
  // A package without size holds nothing; there is no count per unit.
  return size == 0 ? 0 : 1 / size;
}

std::string TVerpakking::GetOmschrijving(bool volledig) const {
  const TMoney size = static_cast<TMoney>(std::llround(grootte_ * MoneyScale));
  return (soort_ ? soort_->GetName() : "") + " " + "(" + NumberText(size, 1, 2) + " " +
         (eenheid_ ? eenheid_->GetWeergaveNaam(volledig) : "") + ")";
}

std::string TVerpakking::GetWeergaveNaam(bool) const {
  return soort_ ? soort_->GetName() : GetName();
}

void TVerpakking::SetNeedsSaving(bool flag) {
  TUnit::SetNeedsSaving(flag);
  // Only true goes up: clearing the mark here must not clear the owner's, which may stand for
  // other changes. A null owner, or one that is no TIDObject, is skipped.
  if (flag)
    if (auto* owner = dynamic_cast<TIDObject*>(eigenaar_)) owner->SetNeedsSaving(true);
}

// Leaves eigenaar_ alone, so the target keeps its own owner. Kind and unit are not cloned; both
// packagings point at the same objects.
void TVerpakking::Assign(const TIDObject* other) {
  const auto* verpakking = dynamic_cast<const TVerpakking*>(other);
  ZYL_ASSERT(verpakking != nullptr, "TVerpakking.Assign van een " + other->ClassName());
  TUnit::Assign(other);
  eenheid_ = verpakking->eenheid_;
  grootte_ = verpakking->grootte_;
  soort_ = verpakking->soort_;
}

bool TVerpakking::CompareFields(TIDObject* other, TFieldComparer& compare) {
  auto* verpakking = dynamic_cast<TVerpakking*>(other);
  ZYL_ASSERT(verpakking != nullptr, "TVerpakking.CompareWith van een " + other->ClassName());
  bool same = TUnit::CompareFields(other, compare);
  // The comparison stands before && so that it runs even after an earlier difference; turned
  // round, later differences would go unreported.
  same = compare.Ref("verpakkingsoort", soort_, verpakking->soort_) && same;
  same = compare.Ref("verpakkingeenheid", eenheid_, verpakking->eenheid_) && same;
  // Sizes are compared at four decimals, so 2.50001 equals 2.5.
  const auto asMoney = [](double v) { return static_cast<TMoney>(std::llround(v * MoneyScale)); };
  same =
      compare.Money("verpakkinggrootte", asMoney(grootte_), asMoney(verpakking->grootte_)) && same;
  return same;
}

std::string VerpakkingToStr(const TVerpakking* verpakking) {
  return std::string(verpakking ? "wel een" : "geen") + " verpakking";
}

bool CompareVerpakkingen(const std::string& key, TVerpakking* a, TVerpakking* b,
                         TXmlWriter* writer) {
  if (a != nullptr && b != nullptr) return a->CompareWith(b, writer);
  if (a == nullptr && b == nullptr) return true;
  TFieldComparer compare(writer);
  return compare.Text(key, VerpakkingToStr(a), VerpakkingToStr(b));
}

// ---- TVerpakkingDrager ----

void TVerpakkingDrager::SetVerpakking(const TVerpakking* verpakking) {
  if (verpakking == nullptr) {
    VerwijderVerpakking();
    return;
  }
  if (verpakking == verpakking_.get()) return;
  if (!verpakking_) verpakking_ = std::make_unique<TVerpakking>(eigenaar_);
  verpakking_->Assign(verpakking);
  // Needed because Assign bypasses the setters that would otherwise mark the owner.
  eigenaar_->SetNeedsSaving(true);
}

void TVerpakkingDrager::AssignVerpakkingKopie(const TVerpakking* verpakking) {
  // The copy is finished before AssignVerpakking drops the old packaging, so the argument may be
  // the object's own packaging.
  std::unique_ptr<TVerpakking> copy;
  if (verpakking != nullptr) {
    copy = std::make_unique<TVerpakking>(eigenaar_);
    copy->Assign(verpakking);
  }
  AssignVerpakking(std::move(copy));
}

void TVerpakkingDrager::VerwijderVerpakking() {
  if (!verpakking_) return;
  verpakking_.reset();
  eigenaar_->SetNeedsSaving(true);
}

void TVerpakkingDrager::GetVerpakkingGegevens(int& soortId, int& eenheidId, double& size) const {
  if (!verpakking_) {
    soortId = eenheidId = -1;
    size = -1;
    return;
  }
  verpakking_->GetGegevens(soortId, eenheidId, size);
}
