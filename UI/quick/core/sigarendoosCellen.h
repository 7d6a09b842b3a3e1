// What the two quick calculation editors show and accept: the editor by
// hours (lines of hours and minutes) and the editor by price per unit (lines
// of a dimension, a unit and a price). Their nine fixed columns, the cell
// text per row kind and column, which cells may be edited, the checked edit
// itself, the unit list of the price editor, the check of price lines before
// the editor closes and the copy of quick parts. Texts are amounts at sale
// price.
// Thread-safety: GUI thread only (works on the model).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "classes/calcEditor/calcCellen.h"

class TBaseCalc;
class TCalcElt;
class TsdPrijsPerEenhRegel;

enum class TSdEditor { Uren, PrijsPerEenheid };

inline constexpr int SdKolomCount = 9;

struct TSdKolomDef {
  const char* Kop;  // a line break where the header breaks
  float Breedte;    // share of the grid's width
  TCalcUitlijning Uitlijning;
};
const std::array<TSdKolomDef, SdKolomCount>& SdKolomDefinities(TSdEditor editor);

// Column numbers of the two editors.
enum TSdUrenKolom : int {
  skuNaam = 0,
  skuOpmerking = 1,
  skuAantal = 2,
  skuUren = 3,
  skuMinuten = 4,
  skuBewerking = 5,
  skuLoonkosten = 6,
  skuToeslagen = 7,
  skuTotaal = 8,
};
enum TSdPrijsKolom : int {
  skpNaam = 0,
  skpOmschrijving = 1,
  skpAantal = 2,
  skpAfmeting = 3,
  skpEenheid = 4,
  skpPrijsPerEenheid = 5,
  skpBewerking = 6,
  skpToeslagen = 7,
  skpPrijs = 8,
};

// The text of the column for the row's element; empty for no element.
std::string SdCelTekst(TSdEditor editor, TCalcElt* element, int kolom);
// Whether the column of the row may be edited (the lock aside).
bool SdCelBewerkbaar(TSdEditor editor, TCalcElt* element, int kolom);
// Checks and applies an edit; a refused edit leaves the model unchanged.
TCalcCelEdit ValideerSdCel(TSdEditor editor, TCalcElt* element, int kolom, const std::string& nieuw,
                           const std::string& oud);
// The cell hint: the per-unit hint in column 8 of main parts and project
// parts, the total including VAT in column 8 of the calculation row, and
// what is missing in the unit cell of a price line without unit.
std::string SdCelHint(TCalcElt* element, int kolom);
// Whether the price editor shows the column of the row as a drop-down list.
bool SdIsEenheidCel(TSdEditor editor, TCalcElt* element, int kolom);
// What the unit cell of a price line shows while the line has no unit.
inline constexpr const char* SdKiesEenheidTekst = "kies eenheid";
// The message of a price line that has no unit yet ("Geen eenheid
// (m/m2/stuks) ingevuld"); empty for a line with a unit and for any other
// element.
std::string SdOntbrekendeEenheid(TCalcElt* element);

// The names of the units with ids 1, 2 and 4, in that order (a missing one
// is left out).
std::vector<std::string> SdEenheidNamen();

// ---- Closing the price editor ----

// The first price line that is not complete, in tree order, with its
// message; nullptr when every line is complete.
TsdPrijsPerEenhRegel* EersteOngeldigeRegel(TBaseCalc& calc, std::string& melding);
// The question "Fouten in regels" about that line: Ja closes and keeps it.
std::string FoutenInRegelsTekst(const std::string& regel, const std::string& melding);

// ---- Copying ----

// The quick copy: a line is appended to the chosen quick project part (or
// put at the chosen line's place); a project part is appended to the chosen
// main part and, without "ProjectdeelRegel", loses its lines; a main part
// gets a clone of every part with "Projectdeel" (each losing its lines
// without "ProjectdeelRegel") and is appended to the calculation. The
// surcharges follow when asked. Answers the copy; nullptr for an element it
// does not copy.
TCalcElt* KopieerSdElement(TBaseCalc& calc, TCalcElt* element, int opties, TCalcElt* doel);

// ---- The material percentage of the hours calculation ----

// The check of the typed percentage; empty when it may be taken.
std::string PercMatKostenMelding(const std::string& tekst);
