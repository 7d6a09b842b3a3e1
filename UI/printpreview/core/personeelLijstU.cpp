/*
 * Writes a header and then one paragraph per staff member into the model, all opened with the same
 * layout so that the six tab stops align the seven columns.
 */
#include "UI/printpreview/core/personeelLijstU.h"

#include "classes/personeelU.h"

void BouwPersoneelLijst(const std::vector<Tpersoneel*>& personeel, const TPasTekst& pas,
                        TAlineaModel& model) {
  using enum TAlineaTabSoort;
  TAlinea opzet;
  opzet.markerLettertype = true;
  opzet.tabs = {{3000, Links}, {5300, Links}, {6400, Links},
                {7700, Links}, {9100, Links}, {10500, Links}};
  model.Nieuw(opzet);
  model.Schrijf(
      MetTabs({"Naam", "Straat", "Postcode", "Plaats", "Telefoon", "Mobiel", "Sofi-nummer"}));
  for (const Tpersoneel* p : personeel) {
    model.Nieuw(opzet);
    // Shortening widths equal the gap between tab stops: for the street 5300 - 3000 = 2300.
    model.Schrijf(MetTabs({pas(p->GetVolledigeNaam(), 3000), pas(p->GetStraat(), 2300),
                           p->GetPostcode(), pas(p->GetPlaats(), 1300), pas(p->GetTelefoon(), 1400),
                           pas(p->GetMobiel(), 1400), p->GetSofinummer()}));
  }
}
