// The fourteen column entries of the full calculation and the one mapping
// between entries and grid columns: a hidden entry shifts the grid columns
// after it, never the entries, so every cell text, edit and format is asked
// by entry. Also the shapes of the editor's layout memento.
// Thread-safety: GUI thread only (plain data).
#pragma once

#include <array>
#include <string>
#include <vector>

class TMemento;

inline constexpr int CalcKolomCount = 14;

// Entries by meaning.
enum TCalcKolom : int {
  ckNaam = 0,
  ckOpmerking = 1,
  ckFactor = 2,
  ckAfmetingen = 3,
  ckSysteem = 4,
  ckArbeidTijd = 5,
  ckArbeidPerEenheid = 6,
  ckArbeidKosten = 7,
  ckArbeidKostenPerEenheid = 8,
  ckMateriaalKosten = 9,
  ckMateriaalPerEenheid = 10,
  ckKostenPerEenheid = 11,
  ckToeslagKosten = 12,
  ckTotaleKosten = 13,
};

enum class TCalcUitlijning { Links, Midden, Rechts };

struct TCalcKolomDef {
  std::string Kop;  // header lines separated by '\n'
  float Breedte;    // default width as a fraction of the grid width
  bool Zichtbaar;   // shown by default
  TCalcUitlijning Uitlijning;
};

const std::array<TCalcKolomDef, CalcKolomCount>& CalcKolomDefinities();
// The header's lines, each trimmed and stripped of trailing '-', joined
// without separator ("arbeid\ntijd" gives "arbeidtijd").
std::string KolomMenuTekst(const std::string& kop);

class TCalcKolommen {
 public:
  // The defaults for a grid of that width.
  explicit TCalcKolommen(int gridBreedte = 1000) { ZetStandaard(gridBreedte, 0); }

  // Default shown states and widths; with a vertical scroll bar every width
  // is scaled by (grid width - bar width) / grid width.
  void ZetStandaard(int gridBreedte, int scrollBalkBreedte);
  bool Zichtbaar(int kolom) const { return zichtbaar_[kolom]; }
  void ZetZichtbaar(int kolom, bool aan) { zichtbaar_[kolom] = aan; }
  int Breedte(int kolom) const { return breedte_[kolom]; }
  void ZetBreedte(int kolom, int breedte) { breedte_[kolom] = breedte; }
  int ZichtbaarCount() const;
  // The grid column of an entry (-1 when hidden) and the entry behind a grid
  // column (-1 when none).
  int GridKolom(int kolom) const;
  int KolomVanGrid(int gridKolom) const;
  // The shown entries in grid order.
  std::vector<int> ZichtbareKolommen() const;

 private:
  std::array<bool, CalcKolomCount> zichtbaar_{};
  std::array<int, CalcKolomCount> breedte_{};
};

// The editor's memento (class id 1026, id -1): float list 0 the bounds (4),
// float list 1 each entry's width as a fraction of the grid width (14),
// Boolean list 0 each entry's shown state (14), integer list 0 [sort column,
// sort direction, top row].
//
// Reads the column layout into the columns when the memento has exactly that
// shape and answers true; any other shape leaves the defaults (never half a
// layout) and answers false. A fraction that is not a number or not above 0
// counts as a shape that does not fit.
bool LeesCalcLayout(const TMemento& memento, int gridBreedte, TCalcKolommen& kolommen);
// Writes the shown states and, for shown entries, width / grid width (hidden
// entries keep their stored fraction, or their default when none is stored);
// integer list 0 := [sort column, sort direction, top row]. The bounds (float
// list 0) are the form's; a memento without them gets [0, 0, 0, 0] so the
// shape holds.
void SchrijfCalcLayout(TMemento& memento, const TCalcKolommen& kolommen, int gridBreedte,
                       int sorteerKolom, int sorteerRichting, int bovensteRij);
