// Surcharges: cost added to one element of a calculation.
#include "classes/toeslagU.h"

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

bool TToeslag::PastInFilter(TToeslagFilter filter) const {
  return ((filter & tfDoorberekend) && doorberekenen_) || ((filter & tfBedrag) && !doorberekenen_);
}

void TToeslagList::FilterOp(TToeslagFilter filter) {
  for (int i = Count() - 1; i >= 0; --i)
    if (!Get(i)->PastInFilter(filter)) Delete(i);
}
