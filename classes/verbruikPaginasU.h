// What the article and general-cost pages of the consumption form show and
// accept, without a window: each layout's columns (header, default width,
// editable, alignment, sort style), the texts of a booking's row, and a typed
// cell checked, stored in the booking and answered with its message.
// Thread-safety: one thread (the GUI thread) at a time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "All/zylMoney.h"
#include "classes/sortGridData.h"

class TVerbruikAlgemeen;
class TVerbruikArtikel;

enum class TVerbruikUitlijning { Links, Rechts, Midden };

struct TVerbruikKolom {
  const char* kop;
  bool bewerkbaar;
  TVerbruikUitlijning uitlijning;
  TSortStyle sortering;
};

struct TVerbruikLayout {
  int tag;  // names the remembered columns
  std::vector<TVerbruikKolom> kolommen;
  int datumKolom;
  int eenheidKolom;  // -1 without one
  bool IsBewerkbaar(int col) const;
  // The column's sort style; ssNormal outside the layout.
  TSortStyle Sortering(int col) const;
};

// The time-and-material layout (the handler's switch) or the normal one. The
// article page's total column is read-only: nothing would store what is typed.
const TVerbruikLayout& ArtikelLayout(bool regie);
const TVerbruikLayout& AlgemeenLayout(bool regie);

// The cells of a booking's row, in column order.
std::vector<std::string> ArtikelRij(TVerbruikArtikel& verbruik, bool regie);
std::vector<std::string> AlgemeenRij(const TVerbruikAlgemeen& verbruik, bool regie);
// The description of the booking's own packaging; empty without one.
std::string ArtikelVerpakkingHint(const TVerbruikArtikel& verbruik);

// A typed cell: refused with the message to show (empty for a silent
// refusal, such as typing in a date cell), or stored; then the form
// recomputes when herbereken is set.
struct TCelInvoer {
  bool geldig = false;
  std::string melding;
  bool herbereken = false;
};
TCelInvoer ZetArtikelCel(TVerbruikArtikel& verbruik, bool regie, int col, const std::string& text);
// winstPercentage: set when the sales total follows the purchase total (the
// time-and-material layout with the automatic profit on).
TCelInvoer ZetAlgemeenCel(TVerbruikAlgemeen& verbruik, bool regie, int col, const std::string& text,
                          std::optional<TMoney> winstPercentage);

// The least amount extra work can be accepted for.
inline constexpr TMoney MinimumAangenomenMeerwerk = 200;  // 0.02

// The fields of extra work accepted for a fixed amount, checked on closing:
// the first at fault (1 the amount, 2 the invoice text) with its message;
// veld 0 when both pass.
struct TMeerwerkFout {
  int veld = 0;
  std::string melding;
};
TMeerwerkFout ControleerAangenomenMeerwerk(const std::string& bedrag, const std::string& tekst);
