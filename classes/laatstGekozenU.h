// The consumption article chooser's rules without a window: the list of the
// articles chosen most often (counted per use, kept to the 20 highest), the
// chooser's remembered state with that list as id and count pairs, and the
// filters on the articles it offers.
// Thread-safety: one thread (the GUI thread) at a time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "classes/artikelU.h"
#include "classes/memento/memento.h"

class THoofdArtikelGroep;
class Tproducent;

// How many articles the list keeps, and so the pairs remembered.
inline constexpr int LaatstGekozenMax = 20;

// One use of the chooser: each chosen article counts once (one more when it
// is listed, else appended with 1); then the list is sorted by count, highest
// first, and cut to LaatstGekozenMax. The list must own its entries.
void TelGekozenArtikelen(TartikelGekozenList& list, const TArtikelList& gekozen);

// Sorts the list by count and answers it as 2 × LaatstGekozenMax values:
// article id and count per entry, padded with -1.
std::vector<int32_t> LaatstGekozenParen(TartikelGekozenList& list);
// Adds the pairs to the list (an odd last value is dropped). A pair whose
// article the look-up does not find, or whose count is negative, is left out.
void LaatstGekozenUitParen(const TIntList& paren,
                           const std::function<TArtikel*(int id)>& zoekArtikel,
                           TartikelGekozenList& list);

// The chooser's remembered state: float list 0 its bounds; Boolean list 0
// the three sources and the two filters; integer list 0 the item indexes of
// the supplier and main-group lists; integer list 1 the pairs above.
struct TKiesArtikel3Stand {
  bool applyBounds = false;
  // "Alleen in offerte", "Allemaal", "Laatst gekozen", "filter op
  // fabrikant", "filter op artikelgroep".
  std::array<bool, 5> keuzes = {true, false, false, false, false};
  // -1: the list keeps its own item.
  int producentIndex = -1;
  int hoofdgroepIndex = -1;
};

// Reads the state; each part of another shape is written back with its
// defaults (the current bounds; true and four times false; indexes 0 and 0
// with an empty list). An index is taken only when it is below the number of
// items of its own list; the pairs go into the list as above.
TKiesArtikel3Stand KiesArtikel3Herstel(TMemento& memento, const TFloatList& bounds,
                                       int producentCount, int hoofdgroepCount,
                                       const std::function<TArtikel*(int id)>& zoekArtikel,
                                       TartikelGekozenList& laatstGekozen);
void KiesArtikel3Bewaar(TMemento& memento, const TFloatList& bounds,
                        const std::array<bool, 5>& keuzes, int producentIndex, int hoofdgroepIndex,
                        TartikelGekozenList& laatstGekozen);

// The filters of the offered articles, in this order: the search text
// (trimmed, without regard to case, part of the name), the supplier and the
// main article group; a filter without a value passes all.
struct TArtikelAanbodFilter {
  std::string zoek;
  const Tproducent* producent = nullptr;
  const THoofdArtikelGroep* hoofdgroep = nullptr;
};
void FilterArtikelAanbod(const TArtikelList& bron, const TArtikelAanbodFilter& filter,
                         TArtikelList& aanbod);
