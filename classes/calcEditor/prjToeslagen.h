// The project's surcharges as one grid ("Huidige toeslagen bij project") and
// the choice of a surcharge's target, without controls: the rows, the cell
// texts, which cells may be edited, the checked edits, a new project
// surcharge made from a default one, and the target chooser's rows and
// single check.
// Thread-safety: GUI thread only (works on the model).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "classes/IDObject.h"

class TBaseCalc;
class TCalcElt;
class TToeslag;

// The columns of the project grid.
enum TPrjToeslagKolom : int {
  ptkOmschrijving,
  ptkDoel,
  ptkSoort,
  ptkWaarde,
  ptkBedrag,
  ptkDoorberekenen,
  ptkUren,
};
inline constexpr int PrjToeslagKolomCount = 7;
// The header of a column (lines separated by "\n").
const char* PrjToeslagKop(int kolom);

// The surcharges aimed at the calculation or anything below it.
std::vector<TToeslag*> PrjToeslagRijen(TBaseCalc& calc);
std::string PrjToeslagCelTekst(TToeslag& toeslag, int kolom);
// Name, target and value, unless read-only; "Doorberekenen in uren" only
// for a kind that can be passed on as hours.
bool PrjToeslagBewerkbaar(const TToeslag& toeslag, int kolom, bool readOnly);

struct TPrjToeslagEdit {
  bool Geldig = true;
  std::string Melding;  // to show with a beep when not empty
};
// Leaving the name or value cell with the text: a blank name and a value
// that is no amount are refused and change nothing.
TPrjToeslagEdit ValideerPrjToeslagCel(TToeslag& toeslag, int kolom, const std::string& tekst);

// "Nieuw" in the project grid: a surcharge of the default's kind with its
// name, visibility, flag and value, not stored yet (id -1), without target.
std::unique_ptr<TToeslag> ProjectToeslagVanStandaard(const TToeslag& standaard);

// The elements of the calculation a surcharge may aim at (of one of the
// classes), in tree order from the calculation down.
std::vector<TCalcElt*> ToeslagDoelKandidaten(TBaseCalc& calc, const std::vector<TClass>& klassen);

// The target chooser: one row per candidate, at most one checked.
class TToeslagDoelKeuze {
 public:
  TToeslagDoelKeuze(TBaseCalc& calc, const std::vector<TClass>& klassen, TCalcElt* huidig);
  const std::vector<TCalcElt*>& Rijen() const { return rijen_; }
  TCalcElt* Gekozen() const { return gekozen_; }
  // "Hele calculatie" for the calculation, else the element's name.
  static std::string RijTekst(TCalcElt* element);
  // Checking a row makes it the only choice, unchecking clears it; refused
  // when read-only ("Alleen lezen!", answered).
  std::string Vink(int rij, bool aan, bool readOnly);
  // The check of "Ok"; empty when a row is checked.
  std::string OkControle() const;

 private:
  std::vector<TCalcElt*> rijen_;
  TCalcElt* gekozen_ = nullptr;
};
