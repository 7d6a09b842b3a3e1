// The copy dialogs' rules.
#include "UI/wizard/core/kopieKeuzeU.h"

#include <cstddef>

namespace {

constexpr uint8_t KopieBit(int item) {
  return static_cast<uint8_t>(1u << item);
}

// The levels the item lies in (ticked with it) and the levels that lie in it
// (unticked with it); the measurements and operations are both part of a
// line, so neither carries the other.
struct TKopieNiveau {
  uint8_t boven;
  uint8_t onder;
};

constexpr TKopieNiveau kNiveaus[WatKopierenItemCount] = {
    {0, KopieBit(1) | KopieBit(2) | KopieBit(3) | KopieBit(4)},
    {KopieBit(0), KopieBit(2) | KopieBit(3) | KopieBit(4)},
    {KopieBit(0) | KopieBit(1), KopieBit(3) | KopieBit(4)},
    {KopieBit(0) | KopieBit(1) | KopieBit(2), 0},
    {KopieBit(0) | KopieBit(1) | KopieBit(2), 0},
    {0, 0},
};

}  // namespace

const char* WatKopierenItemTekst(int item) {
  static const char* const teksten[WatKopierenItemCount] = {
      "Hoofdprojectdeel", "Projectdeel", "ProjectdeelRegel",
      "Meetstaat",        "Bewerkingen", "Toeslagen op project(delen)"};
  return item >= 0 && item < WatKopierenItemCount ? teksten[item] : "Error";
}

uint8_t PasWatKopierenAan(uint8_t items, int item, bool aan) {
  if (item < 0 || item >= WatKopierenItemCount) return items;
  const TKopieNiveau& niveau = kNiveaus[item];
  if (aan) return static_cast<uint8_t>(items | KopieBit(item) | niveau.boven);
  return static_cast<uint8_t>(items & ~(KopieBit(item) | niveau.onder));
}

int VolgendKopieDoel(const std::vector<bool>& geldig, int huidig, int richting) {
  const int n = static_cast<int>(geldig.size());
  for (int i = huidig + richting; i >= 0 && i < n; i += richting)
    if (geldig[static_cast<size_t>(i)]) return i;
  return huidig;
}

int KopieDoelNaKlik(const std::vector<bool>& geldig, int geklikt) {
  const int n = static_cast<int>(geldig.size());
  if (geklikt >= 0 && geklikt < n && geldig[static_cast<size_t>(geklikt)]) return geklikt;
  for (int i = geklikt + 1; i < n; ++i)
    if (geldig[static_cast<size_t>(i)]) return i;
  for (int i = geklikt - 1; i >= 0; --i)
    if (i < n && geldig[static_cast<size_t>(i)]) return i;
  return -1;
}
