// The customer dialog's change test.
#include "UI/project/core/klantVergelijkU.h"

#include <tuple>

// Compares two customers in two rounds of tuples: the general fields with the invoice flag, then
// the invoice name and address. A field added to the dialog must join one of the tuples, or
// editing it alone goes unnoticed.
bool KlantVeldenGelijk(const TKlant& a, const TKlant& b) {
  auto velden = [](const TKlant& k) {
    return std::make_tuple(k.GetVoorvoegsel(), k.GetName(), k.GetCode(), k.GetPostbus(),
                           k.GetPostcodePostbus(), k.GetStraat(), k.GetPostcode(), k.GetPlaats(),
                           k.GetLand(), k.GetTelefoon(), k.GetTelefoon2(), k.GetFax(),
                           k.GetMobiel(), k.GetEmail(), k.GetBtwNr(), k.GetFktAdresIsAdres());
  };
  if (velden(a) != velden(b)) return false;
  // The stored invoice address counts only while it is in use.
  if (a.GetFktAdresIsAdres()) return true;
  // The flag was in the first tuple, so here it is off for both customers.
  auto factuur = [](const TKlant& k) {
    const TAdres& f = k.GetFactuurAdres();
    return std::make_tuple(k.GetFktVoorvoegsel(), k.GetFktNaam(), f.straat, f.postbus,
                           f.postcodePostbus, f.postcode, f.plaats, f.land);
  };
  return factuur(a) == factuur(b);
}
