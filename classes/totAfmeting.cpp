// The value records the calculation sums: per formula and per result class.
#include "classes/totAfmeting.h"

#include <cmath>
#include <cstdlib>

#include "classes/formuleU.h"

TClass TFormuleAfmeting::GetResultAfmetingClass() const {
  ZYL_ASSERT(formule_ != nullptr, "TFormuleAfmeting zonder formule");
  return formule_->GetResultClass();
}

TFormuleAfmeting* TFormuleAfmetingList::FindByFormule(const TFormule* formule) const {
  ZYL_ASSERT(formule != nullptr, "FindByFormule zonder formule");
  // Compares formula pointers, so a copy of a formula with the same content is not a match.
  for (TFormuleAfmeting* fa : *this)
    if (fa->GetFormule() == formule) return fa;
  return nullptr;
}

void TFormuleAfmetingList::Scale(double a, double b) {
  if (a == 1) return;
  for (TFormuleAfmeting* fa : *this) {
    // Equal quantities need no change, and a zero b leaves the values as they are instead of
    // dividing by zero.
    if (a == b || b == 0) continue;
    const long double v = static_cast<long double>(fa->GetWaarde());
    long double scaled;
    if (a < 0 && b < 0)
      scaled =
          -(std::fabs(static_cast<long double>(a)) / std::fabs(static_cast<long double>(b))) * v;
    else
      scaled = static_cast<long double>(a) * v / static_cast<long double>(b);
    // Rounds to a whole stored unit; in the default rounding mode halves go to the even neighbour.
    // With a = 3 and b = 2, a value of 1 becomes 1.5 and then 2, and 3 becomes 4.5 and then 4.
    fa->SetWaarde(static_cast<int64_t>(std::nearbyint(scaled)));
  }
}

void AddInto(TFormuleAfmetingList& target, const TFormuleAfmetingList& source) {
  for (TFormuleAfmeting* fa : source) {
    // Several source entries of one formula all add up in the first matching target entry.
    TFormuleAfmeting* into = target.FindByFormule(fa->GetFormule());
    ZYL_ASSERT(into != nullptr, "AddInto: de formule ontbreekt in het doel");
    into->SetWaarde(into->GetWaarde() + fa->GetWaarde());
  }
}

void TTotAfmeting::Assign(const TIDObject* other) {
  const auto* tot = dynamic_cast<const TTotAfmeting*>(other);
  ZYL_ASSERT(tot != nullptr, "TTotAfmeting.Assign met een " + other->ClassName());
  waarde_ = tot->waarde_;
  resultClass_ = tot->resultClass_;
  TIDObject::Assign(other);
}

bool TTotAfmetinglist::AllSameClass() const {
  // First() is reached only inside the loop, so an empty list does not ask for it.
  for (TTotAfmeting* t : *this)
    if (t->GetResultClass() != First()->GetResultClass()) return false;
  return true;
}

TTotAfmeting* TTotAfmetinglist::FindByClass(TClass cls) const {
  for (TTotAfmeting* t : *this)
    if (t->GetResultClass() == cls) return t;
  return nullptr;
}

// Adds up repeated entries of the class, where FindByClass stops at the first: 10000 and 2500 give
// 12500. A class that is absent gives 0.
int64_t TTotAfmetinglist::SumOfClass(TClass cls) const {
  int64_t sum = 0;
  for (TTotAfmeting* t : *this)
    if (t->GetResultClass() == cls) sum += t->GetWaarde();
  return sum;
}

void TTotAfmetinglistO::AssignFrom(const TTotAfmetinglist& other) {
  // Clearing comes first, so the other list must not be this one.
  Clear();
  for (TTotAfmeting* t : other) {
    std::unique_ptr<TIDObject> copy = t->Clone();
    // The released copy belongs to this list, which owns its entries.
    Add(static_cast<TTotAfmeting*>(copy.release()));
  }
}
