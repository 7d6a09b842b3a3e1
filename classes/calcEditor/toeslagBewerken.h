// The surcharge dialogs' logic without controls: the kinds a target's
// calculation permits with their labels, the edited surcharge rebuilt from
// the dialog's values, the explanation and passed-on hours, the close check,
// the remembered last amount and percentage, the project list's "Lege
// toeslag" rule and the info panel's replace-on-kind-change.
// Thread-safety: GUI thread only (works on the model).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "All/zylMoney.h"
#include "classes/IDObject.h"

class TToeslag;
class TCalcElt;
class TBaseCalc;

// The dialog label of a kind ("Percentage van de arbeidkosten", ...).
std::string ToeslagSoortLabel(TClass soort);
// The new-default dialog's radio caption; empty for the all-costs kind.
std::string NieuweToeslagSoortLabel(TClass soort);
// The kinds the calculation of the target permits, in its order.
std::vector<TClass> ToeslagSoortenVoor(TCalcElt* doel);
// "Doorberekenen in uren" of the project grid may change only for a kind
// that can be passed on as hours.
bool DoorberekenenBewerkbaar(const TToeslag& toeslag);
// The project grid's click on that cell: the flag flips; false when refused.
bool WisselDoorberekenen(TToeslag& toeslag);

// One surcharge in detail (the new and edit dialogs).
class TToeslagBewerking {
 public:
  // Works on a copy of the surcharge, which must have a target; `nieuw`
  // starts the copy at 0, otherwise its value becomes the remembered value
  // of its kind.
  TToeslagBewerking(const TToeslag& toeslag, bool nieuw, TMoney laatsteBedrag,
                    TMoney laatstePercentage);

  const std::vector<TClass>& Soorten() const { return soorten_; }
  int GekozenSoort() const { return gekozen_; }
  TToeslag& Toeslag() { return *toeslag_; }
  std::unique_ptr<TToeslag> GetToeslag() const;  // a new copy
  TMoney LaatsteBedrag() const { return laatsteBedrag_; }
  TMoney LaatstePercentage() const { return laatstePercentage_; }
  const std::string& WaardeTekst() const { return waardeTekst_; }
  bool Doorberekenen() const { return doorberekenen_; }
  const std::string& Naam() const { return naam_; }

  // Choosing a kind: the value typed for the old kind is remembered when
  // above 0, the field of the new one gets its kind's remembered value (one
  // decimal, trailing zeros stripped) and the surcharge is rebuilt.
  void KiesSoort(int index);
  // Arrow down / up in a value field: the next or previous kind, wrapping.
  void VolgendeSoort(bool terug);
  // Typing in the value field: the surcharge takes the value at once, so
  // the explanation and the passed-on hours follow every key.
  void ZetWaardeTekst(const std::string& tekst);
  // Leaving the value field: a valid value of 0 or more is remembered.
  void VerlaatWaarde();
  void ZetDoorberekenen(bool aan);
  void ZetNaam(const std::string& naam);
  // The surcharge anew from the values: the chosen kind, the value, the
  // target, the flag (when the kind allows it) and the name.
  void MaakToeslag();

  bool IsPercentage() const;
  bool KanDoorberekenen() const;
  // "% van 1200.00 = 60.00" for a percentage kind; empty for an amount.
  std::string Uitleg();
  // "Doorberekende uren: 1:30", empty when the flag is off.
  std::string DoorberekendeUrenTekst();
  // The close check (not after "Afbreken"); empty when the dialog may close.
  std::string SluitControle() const;

 private:
  TMoney WaardeVanTekst() const;
  TMoney OnthoudenVoor(TClass soort) const;

  std::vector<TClass> soorten_;
  int gekozen_ = -1;
  std::unique_ptr<TToeslag> toeslag_;
  TCalcElt* doel_;
  std::string naam_;
  std::string waardeTekst_;
  bool doorberekenen_ = false;
  TMoney laatsteBedrag_;
  TMoney laatstePercentage_;
};

// The kinds a new default surcharge can have, in the dialog's order.
std::vector<TClass> NieuweToeslagSoorten();
// The close check of the new-default dialog; empty when it may close.
std::string NieuweToeslagControle(const std::string& naam, TClass soort);
// A new default surcharge of the kind (value 0), passed on as hours when
// the kind allows it and that was ticked.
std::unique_ptr<TToeslag> MaakStandaardToeslag(TClass soort, const std::string& naam,
                                               bool doorberekenen);

// The first surcharge of the calculation with value 0, and the question
// "Lege toeslag" asked for it.
TToeslag* EersteLegeToeslag(TBaseCalc& calc);
std::string LegeToeslagVraag(const TToeslag& toeslag);
// Removes every surcharge with value 0 (stored ones queued for deletion).
int VerwijderLegeToeslagen(TBaseCalc& calc);

// The info panel's "Bewerk" result: the same kind assigns the values to the
// surcharge; another kind replaces it in the calculation's handler by a
// clone of the result (same target). Answers the surcharge that now stands
// in the grid.
TToeslag* NeemBewerkteToeslagOver(TBaseCalc& calc, TToeslag* oud, const TToeslag& resultaat);
// "Nieuw": a clone of the chosen default aimed at the element (a surcharge
// element: at its target); nullptr without a target.
std::unique_ptr<TToeslag> NieuweToeslagVoor(const TToeslag& standaard, TCalcElt* element);
