// Customers: the copy a project keeps.
#include "classes/klantU.h"

void TKlant::Assign(const TIDObject* other) {
  TNamedIdObject::Assign(other);
  const auto* klant = dynamic_cast<const TKlant*>(other);
  if (klant == nullptr) return;
  SetCode(klant->GetCode());
  voorvoegsel = klant->voorvoegsel;
  straat = klant->straat;
  postcode = klant->postcode;
  plaats = klant->plaats;
  land = klant->land;
  telefoon = klant->telefoon;
  telefoon2 = klant->telefoon2;
  mobiel = klant->mobiel;
  fax = klant->fax;
  fktStraat = klant->fktStraat;
  fktPostcode = klant->fktPostcode;
  fktPlaats = klant->fktPlaats;
  fktLand = klant->fktLand;
}
