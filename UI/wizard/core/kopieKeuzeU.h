// The rules of the two copy dialogs: which levels "Wat kopiëren?" ticks or
// unticks along with the one the user clicked, and how the copy-target list
// moves over the valid targets only.
// Thread-safety: none needed (pure functions).
#pragma once

#include <cstdint>
#include <vector>

// The levels of a copy, bit n of a set for item n.
inline constexpr int WatKopierenItemCount = 6;

// "Hoofdprojectdeel", "Projectdeel", "ProjectdeelRegel", "Meetstaat",
// "Bewerkingen", "Toeslagen op project(delen)"; "Error" for another number.
const char* WatKopierenItemTekst(int item);

// The set after the user ticked (aan) or unticked the item: a level comes
// with the levels it lies in, and goes with the levels that lie in it.
// Surcharges depend on nothing.
uint8_t PasWatKopierenAan(uint8_t items, int item, bool aan);

// The first valid target from huidig in the direction (+1 down, -1 up),
// huidig excluded; huidig itself when there is none that way.
int VolgendKopieDoel(const std::vector<bool>& geldig, int huidig, int richting);

// Where a click on an item ends: the item when valid, else the next valid
// one below it, else the nearest above; -1 when no item is valid.
int KopieDoelNaKlik(const std::vector<bool>& geldig, int geklikt);
