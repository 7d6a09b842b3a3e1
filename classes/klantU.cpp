// Customers: the copy a project keeps.
#include "classes/klantU.h"

void TKlant::Assign(const TIDObject* other) {
  TNamedIdObject::Assign(other);
  const auto* klant = dynamic_cast<const TKlant*>(other);
  if (klant == nullptr) return;
  SetCode(klant->GetCode());
  static_cast<TKlantTeksten&>(*this) = *klant;
}
