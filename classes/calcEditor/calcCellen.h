// What the full calculation's grid shows and accepts per row kind (the
// calculation, a main part, a project part, a line, a surcharge) and column
// entry: the cell text, its look, whether it may be edited, and the checked
// edit itself. Texts are amounts at sale price.
// Thread-safety: GUI thread only (works on the model).
#pragma once

#include <string>

#include "classes/IDObject.h"
#include "classes/calcEditor/calcKolommen.h"

class TCalcElt;

inline constexpr int VerkoopPrijs = 1;
inline constexpr TColor CalcReadOnlyKleur = 0xB0FFFF;

// The editor's fixed row colours ($BBGGRR): calculation $D0D0D0, main part
// $95904A, project part $D2D200, line $FFFFFF, surcharge $20B0F0; white
// without element.
TColor CalcRijKleur(TObject* element);

// The text of the entry for the row's element; empty for an entry the kind
// leaves empty and for no element.
std::string CalcCelTekst(TCalcElt* element, int kolom);

struct TCalcCelOpmaak {
  TColor Achtergrond = 0xFFFFFF;  // $BBGGRR
  TColor Tekst = 0;
  bool Vet = false;
  TCalcUitlijning Uitlijning = TCalcUitlijning::Links;
};
// The look of a data cell: the row colour, bold names for the calculation,
// main parts and project parts; `systeemPast` paints a line's system cell
// yellow (an open system chooser whose system fits the line).
TCalcCelOpmaak CalcCelOpmaak(TObject* element, int kolom, bool systeemPast);

// Main parts, project parts and lines: name, remark and quantity; the
// calculation and surcharges: the remark; nothing when locked.
bool CalcCelBewerkbaar(TCalcElt* element, int kolom, bool locked);

struct TCalcCelEdit {
  bool Geldig = true;          // false: the edit is refused, the cell shows OudeTekst
  std::string Melding;         // to show (with a beep) when not empty
  std::string CelTekst;        // what the cell holds afterwards
  bool Opslaan = false;        // the element is to be saved (a renamed line)
  std::string HernoemMelding;  // the rename notice of a line, when due
};
// Checks and applies an edit of the entry; a refused edit leaves the model
// unchanged.
TCalcCelEdit ValideerCalcCel(TCalcElt* element, int kolom, const std::string& nieuw,
                             const std::string& oud);

// A remark of at most 50 characters (UTF-8 characters count once): longer
// ones are cut, with the message "Het veld 'opmerking' is %d letters te lang
// en wordt daarom ingekort".
std::string GecontroleerdeOpmerking(const std::string& tekst, std::string& melding);
// The notice after renaming a line of the building part.
std::string BouwdeelNaamGewijzigdTekst(const std::string& bouwdeel, const std::string& nieuw);
// Entry 13's hint on the calculation row: "Totaal inclusief BTW (21%): ...".
std::string CalcTotaalHint(TCalcElt* calc);
// The per-unit hint of entry 13 on a main part or project part whose quantity
// differs from its total quantity or is 2 or more; empty otherwise.
std::string PerStukHint(TCalcElt* element, int kolom);
// The cell hint of the entry: the per-unit hint, or on the calculation row's
// entry 13 the total including VAT.
std::string CalcCelHint(TCalcElt* element, int kolom);

// While a system is chosen: over a line's system entry "Klik hier om het
// systeem <code> toe te passen op het projectdeel <building part>" (opRegel
// true), over any other row with an element the code alone; empty without
// element or chosen system.
std::string SysteemHint(TCalcElt* element, int kolom, const std::string& systeemCode,
                        bool& opRegel);

// The project-part name limit while typing: the name keeps at most 50
// characters (UTF-8 characters count once). When the trimmed cell text is
// longer, the cell gets the first 50 characters of the trimmed text stored
// before the key and the answer is true.
inline constexpr size_t kMaxProjectdeelNaam = 50;
bool BeperkProjectdeelNaam(const std::string& voorToets, std::string& celTekst);
