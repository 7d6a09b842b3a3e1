// The glass forms' rules that need no window: the wind region of a map
// colour, the "Maximale hoogte" choices, the glass-information window's
// state, the NEN verdict as the grids show it, the pane chooser's list and
// the bounds of the build-up editor.
// Thread-safety: GUI thread only (the session's lists).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classes/Glas/glasNenTableU.h"

class TGlasCalculator;
class TNamedIDlist;
class TRuit;
class TRuitList;
class Tproducent;

// A measure with two decimals in the program's separator (areas, metres).
std::string GlasTweeDecimalen(double waarde);

// ---- Glass information ----

// The region of a map pixel (0xRRGGBB, alpha ignored): pure red 1, pure
// green 2, yellow 3; any other colour 0.
int RegioVanKleur(uint32_t rgb);
// The colour of a region for its swatch (0xRRGGBB); white for none.
uint32_t KleurVanRegio(int regio);
// The distinct key heights of the table, lowest first; with an empty (or no)
// table the whole metres 1 to 100.
std::vector<int> MaximaleHoogtes(const TGlasNenTable* tabel);

// What the glass-information window edits. "Kuststrook" has no column in
// the calculation row: it lives only while the window is open.
struct TGlasInfoStand {
  TGlasLocatie locatie;
  bool kuststrook = false;

  // A map click: a region colour chooses its region (answers true); the
  // coastal strip is cleared outside regions 1 and 2. Any other colour
  // changes nothing and answers false.
  bool KlikKleur(uint32_t rgb);
  // "Kuststrook" may be checked only in regions 1 and 2.
  bool KuststrookMogelijk() const { return locatie.regio == 1 || locatie.regio == 2; }
  // Height at least 1 and a region 1 to 3.
  bool IsGeldig() const;
};

// ---- NEN verdict ----

enum class TOordeelKleur { Zwart, Paars, Groen, Rood };

// 0 "Onbekend", 1 "Ja", 2 "Nee"; " (te dik)" after a too-thick "Ja".
std::string NENOordeelTekst(int oordeel, bool teDik);
// Purple for too thick, green "Ja", red "Nee", black otherwise.
TOordeelKleur NENOordeelKleur(int oordeel, bool teDik);
// Verdict "Ja" while a thinner standard pane of the same build would do.
bool IsTeDik(const TGlasCalculator& calculator, const TRuit* ruit, float oppervlakte);

// ---- Panes ----

// Panes of at most this area (m²) get no proposed article.
inline constexpr float kMaxOppervlakZonderVoorstel = 0.1f;
bool KrijgtVoorstel(float oppervlakte);
// The message for a typed pane count, width or height (in mm); empty when
// accepted. Negative is refused, 0 accepted.
std::string CheckRuitAantal(const std::string& tekst);
std::string CheckRuitBreedte(const std::string& tekst);
std::string CheckRuitHoogte(const std::string& tekst);
// The value of a checked size text in mm.
float RuitMaatMM(const std::string& tekst);

// ---- Pane chooser ----

struct TKiesGlasFilter {
  bool enkelglas = true;
  bool opFabrikant = false;
  const Tproducent* fabrikant = nullptr;
  uint8_t glassoort = 2;  // GlasSoortGeen
  bool gelaagd = false;
  bool gefigureerd = false;
  bool volgensNEN = true;
  float oppervlakte = 0;
  bool opDikte = true;
};
// The calculator's panes that pass the filter, in the order the chooser applies its
// filters; sorted by thickness when asked.
void KiesGlasLijst(const TGlasCalculator& calculator, const TKiesGlasFilter& filter,
                   TRuitList& list);
// The producers of the calculator's panes, each once, sorted by name.
void KiesGlasProducenten(const TGlasCalculator& calculator, TNamedIDlist& list);
// "FT", "HS" or empty.
std::string GlasSoortCode(uint8_t soort);

// ---- Build-up editor ----

inline constexpr int kLaagMinMM = 1;
inline constexpr int kLaagMaxMM = 19;
inline constexpr int kSpouwMinMM = 1;
inline constexpr int kSpouwMaxMM = 39;
// Clamps a wanted thickness into the up-down's bounds.
int BegrensLaag(int mm);
int BegrensSpouw(int mm);
