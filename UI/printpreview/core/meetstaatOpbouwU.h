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
// The width of a text in twips in the marker's font.
using TTekstBreedte = std::function<int(const std::string& tekst)>;

// What the detailed statement lays its columns out by: its texts shortened
// and measured in the marker's font, and the width of the text area they
// stand in (twips).
struct TMeetstaatOpmaak {
  TPasTekst pas;
  TTekstBreedte breedte;
  int regelBreedte = 0;
};

// The detailed statement: nothing for a calculation without measured parts.
// Each figure's column is as wide as its widest value or header, and each
// header ends where its values end (sizes with four decimals, totals times
// a factor: "0,6033", "3221,9736"); the last column ends at the text area's
// right edge and the descriptions take what the figures leave. A main part
// or project part without a name gets no heading and no "Aantal per" text.
void BouwGedetailleerdeMeetstaat(TBaseCalc& calc, const TMeetstaatOpmaak& opmaak,
                                 TAlineaModel& model);
// The summary per catalogue building part.
void BouwMeetstaatOverzicht(TBaseCalc& calc, const TPasTekst& pas, TAlineaModel& model);

// The eleven texts of a building part's row: name, count, width, width
// count, height, height count, extra length, its count, developed size,
// perimeter, area, each size with the decimals it is worked out with; and
// whether its building part has a perimeter and an area formula.
struct TMeetstaatRij {
  std::vector<std::string> teksten;
  bool heeftOmtrek = false;
  bool heeftOppervlakte = false;
};
TMeetstaatRij MeetstaatRij(TconcrBouwdeel& deel, const TPasTekst& pas);
// The total's value: what the rows above it add up to, with their decimals;
// empty when it is not above 0 for one piece.
std::string MeetstaatTotaalTekst(TMoney waarde, int aantal);
