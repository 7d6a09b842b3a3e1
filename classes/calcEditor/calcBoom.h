// The calculation editor's changes to the shape of the tree, without a
// window: the rows in grid order, what may be copied and how a copy is
// completed, which drops are accepted and what a drop does, new parts and
// the standard house.
// Thread-safety: GUI thread only (works on the model).
#pragma once

#include <string>
#include <vector>

class TBaseCalc;
class TCalcElt;
class THoofdProjectdeel;
class TBaseProjectDeel;

// The grid's rows below the header: the calculation and its surcharges, then
// every main part, project part and line, each followed by the surcharges
// aimed at it.
std::vector<TCalcElt*> CalcRijen(TBaseCalc& calc);

// ---- Copying ----

// The options of "Wat kopiëren?", set members 0-5.
enum TKopieOptie : int {
  koHoofdprojectdeel = 1,
  koProjectdeel = 2,
  koProjectdeelRegel = 4,
  koMeetstaat = 8,
  koBewerkingen = 16,
  koToeslagen = 32,
};
inline constexpr int KopieOptieCount = 6;
// "Hoofdprojectdeel", "Projectdeel", ... for member i.
const char* KopieOptieNaam(int i);
// What the element has to copy (its wrapper's content flags).
int KopieOpties(TCalcElt* element);
// The elements the copy may go into: every element of the class of the
// copied element's owner.
std::vector<TCalcElt*> KopieDoelen(TBaseCalc& calc, TCalcElt* element);
// Clones the element, completes the clone by the chosen options and puts it
// into the target (a line into the target part, or at the target line's
// place; a project part at the end of the target main part; a main part at
// the end of the calculation), then copies the surcharges when asked.
// Answers the copy. The parts are saved as the editor saves them.
TCalcElt* KopieerElement(TBaseCalc& calc, TCalcElt* element, int opties, TCalcElt* doel);

// ---- Drag and drop ----

// The element a row stands for while dragging: a surcharge row its target.
TCalcElt* SleepDoel(TCalcElt* rijElement);
bool AccepteerDrop(TCalcElt* gesleept, TCalcElt* rijElement);
// Carries out an accepted drop on the row of rijElement; false when refused
// (also for a drop on the element's own row).
bool VoerDropUit(TBaseCalc& calc, TCalcElt* gesleept, TCalcElt* rijElement);

// ---- New elements ----

// A main part "Hoofdprojectdeel?" right after the current row's main part,
// or at the end without one.
THoofdProjectdeel* NieuwHoofdprojectdeel(TBaseCalc& calc, TCalcElt* huidig);
// A project part "Projectdeel?" after the current project part of the
// current main part, or first; nullptr without a main part.
TBaseProjectDeel* NieuwProjectdeel(TBaseCalc& calc, TCalcElt* huidig);
// The standard house: a new unnamed main part with "Voorgevel",
// "Achtergevel", "Linker zijgevel", "Rechter zijgevel" and "Berging", each
// with one line per building part of the table.
THoofdProjectdeel* VulStandaardHuis(TBaseCalc& calc);
// New lines for the building parts (by id), in the given order, right after
// the current line (or first in the part when the current row is the part);
// answers the first new line.
TCalcElt* VoegRegelsToe(TBaseCalc& calc, TCalcElt* huidig, const std::vector<int>& bouwdeelIds);

// ---- Deleting ----

// The delete question's text for the element, empty when none is asked.
std::string VerwijderVraag(TCalcElt* element);
// Removes the element (kept for deletion at the next save).
void VerwijderElement(TBaseCalc& calc, TCalcElt* element);
