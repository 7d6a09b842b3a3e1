// The measurement statements of a full calculation as paragraphs with tab
// stops: the detailed statement (per main part, project part and line, a
// row per measured building part with its total and factor lines) and the
// summary (one row per catalogue building part).
// Thread-safety: GUI thread only (reads the calculation).
#pragma once

#include <functional>
#include <string>

#include "All/zylMoney.h"
#include "UI/printpreview/core/alineaModelU.h"

class TBaseCalc;
class TProjectDeelRegel;
class TconcrBouwdeel;

// Shortens a text to a width in twips in the marker's font.
using TPasTekst = std::function<std::string(const std::string& tekst, int breedteTwips)>;

// The detailed statement: nothing for a calculation without measured parts.
void BouwGedetailleerdeMeetstaat(TBaseCalc& calc, const TPasTekst& pas, TAlineaModel& model);
// The summary per catalogue building part.
void BouwMeetstaatOverzicht(TBaseCalc& calc, const TPasTekst& pas, TAlineaModel& model);

// The eleven texts of a building part's row: name, count, width, width
// count, height, height count, extra length, its count, developed size,
// perimeter, area; and whether its building part has a perimeter and an area
// formula.
struct TMeetstaatRij {
  std::vector<std::string> teksten;
  bool heeftOmtrek = false;
  bool heeftOppervlakte = false;
};
TMeetstaatRij MeetstaatRij(TconcrBouwdeel& deel, const TPasTekst& pas);
// The total's value: what the rows above it add up to, with their decimals;
// empty when it is not above 0 for one piece.
std::string MeetstaatTotaalTekst(TMoney waarde, int aantal);
