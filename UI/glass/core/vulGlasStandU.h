// The glass wizard's panes as the fill-in window edits them: the cells of a
// pane row, the checks of a typed cell, the article proposed from the
// project's glass profile, the window's default glass properties, new and
// removed panes, and the check before "Ok".
// Thread-safety: GUI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "UI/glass/core/glasRegelsU.h"

class TconcrRuit;
class TconcrRuitList;
class TGlasProfiel;

// The columns of the fill-in grid.
enum TVulGlasKolom : int {
  vgAantal,
  vgBreedte,
  vgHoogte,
  vgOppervlakte,
  vgGelaagd,
  vgGehard,
  vgGefigureerd,
  vgSoort,
  vgNEN,
  vgKolommen
};

class TvulGlasStand {
 public:
  // The panes list is filled by this state (it owns what it adds when the
  // list owns its items). The profile may be none: then nothing is proposed
  // or stored.
  TvulGlasStand(TGlasCalculator& calculator, TconcrRuitList& ruiten, bool isolerend,
                TGlasProfiel* profiel);

  int Aantal() const;
  TconcrRuit* Ruit(int i) const;
  bool IsIsolerend() const { return isolerend_; }
  TGlasCalculator& Calculator() const { return calculator_; }

  // ---- Cells ----

  std::string CelTekst(int i, int kolom) const;
  int Oordeel(int i) const;
  bool TeDik(int i) const;
  // Without an article the window's default, else the article's property.
  bool Gelaagd(int i) const;
  bool Gehard(int i) const;
  bool Gefigureerd(int i) const;

  // A typed count, width or height: the message when refused (nothing
  // changes), else empty; the value is stored and an article proposed.
  std::string ZetCel(int i, int kolom, const std::string& tekst);
  // A click on a property box: the row loses its article, the window's
  // default takes the value, and an article is proposed again.
  void KlikEigenschap(int i, int kolom, bool aan);
  // The profile's article for the row, or none (none for small panes).
  void StelVoor(int i);
  // The chooser's answer: the article (possibly none) becomes the row's, the
  // defaults take its properties, and with `opslaan` a chosen article goes
  // into the glass profile when the NEN table has a limit for it.
  void KiesArtikel(int i, TRuit* ruit, bool opslaan);

  bool DefGelaagd() const { return defGelaagd_; }
  uint8_t DefGlasSoort() const { return defGlasSoort_; }
  bool DefGefigureerd() const { return defGefigureerd_; }

  // ---- Rows ----

  // Complete: an article, or an empty pane (0 x 0).
  bool IsCompleet(int i) const;
  // A new pane after a complete selected row: a copy of it, or count 1 and
  // 0 x 0 without a selection (-1). Answers the new row, or -1 when the
  // selected row is incomplete.
  int NieuweRuit(int geselecteerd);
  // Answers the row to select afterwards (-1 when none is left).
  int VerwijderRuit(int i);
  void VerwijderAlle();
  // The first row without an article, -1 when every row has one.
  int EersteZonderArtikel() const;
  // The "Ok" message for that row.
  std::string ZonderArtikelMelding(int i) const;

 private:
  TGlasKeuze Keuze(const TconcrRuit& ruit) const;

  TGlasCalculator& calculator_;
  TconcrRuitList& ruiten_;
  bool isolerend_;
  TGlasProfiel* profiel_;
  bool defGelaagd_ = false;
  uint8_t defGlasSoort_;
  bool defGefigureerd_ = false;
};
