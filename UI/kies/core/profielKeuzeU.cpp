/*
 * Makes and checks profile names against the names the handler already knows, and prepares the
 * building parts to choose from with their texts. Nothing is stored here; callers apply the
 * results.
 */
#include "UI/kies/core/profielKeuzeU.h"

#include "All/zylText.h"
#include "classes/bouwdeelU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/profielU.h"

std::string NieuweProfielNaam(const TprofielHandler& handler) {
  // With Profiel_2 and Profiel_3 taken, the result is Profiel_4.
  for (int n = 2;; ++n) {
    std::string naam = "Profiel_" + std::to_string(n);
    if (handler.FindByName(naam) == nullptr) return naam;
  }
}

std::string KopieProfielNaam(const TprofielHandler& handler, const std::string& naam) {
  // The number is attached without a separator, so a copy of "Keuken1" first tries "Keuken11".
  for (int n = 1;; ++n) {
    std::string kopie = naam + std::to_string(n);
    if (handler.FindByName(kopie) == nullptr) return kopie;
  }
}

std::string ProfielNaamFout(const TprofielHandler& handler, const Tprofiel* profiel,
                            const std::string& naam) {
  const std::string getrimd = TrimText(naam);
  if (getrimd.empty()) return "De profielnaam mag niet leeg zijn";
  const Tprofiel* ander = handler.FindByName(getrimd);
  // Finding the profile itself is no clash, so its name may be kept unchanged.
  if (ander != nullptr && ander != profiel) return "Deze profielnaam wordt al gebruikt";
  return {};
}

std::vector<TBouwdeelKeuzeItem> BouwdelenVoorOndergronden(
    const std::vector<TBouwdeel*>& bouwdelen, const std::vector<Tondergrond*>& ondergronden) {
  std::vector<TBouwdeelKeuzeItem> items;
  // Substrates are compared by ID, and building parts without one are left out. No substrate at
  // all counts as the general case below.
  if (ondergronden.size() == 1) {
    for (TBouwdeel* b : bouwdelen)
      if (b->GetOndergrond() != nullptr &&
          b->GetOndergrond()->GetID() == ondergronden.front()->GetID())
        items.push_back({b, b->GetName()});
    return items;
  }
  for (TBouwdeel* b : bouwdelen)
    items.push_back({b, b->GetName() + " (" +
                            (b->GetOndergrond() != nullptr ? b->GetOndergrond()->GetName() : "") +
                            ")"});
  return items;
}
