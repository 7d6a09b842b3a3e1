// The rules of the measurement-lines window that need no display: the check
// before a row is added, whether the last row is still as it was made, the
// default length unit in the cells, and stepping to the next or previous line
// of the calculation.
#pragma once

#include <string>
#include <vector>

#include "All/zylMoney.h"
#include "classes/IDObject.h"

class TBaseCalc;
class TCalcElt;
class TconcrBouwdeel;
class TProjectDeelRegel;
class TUnit;

// The lines "De %s is nog niet ingevuld" for every height, width or developed
// size that is not above 0; the class of the last one missing (nullptr when
// none) tells the window which column to go to.
std::vector<std::string> NietIngevuldeMaten(const TconcrBouwdeel& deel, TClass& laatste);
// Asks whether to go on when a size is missing (Nee by default); true when
// nothing is missing or the user answered Ja.
bool CheckValues(const TconcrBouwdeel& deel, TClass& laatste);
// Blank name, count 1, no width, height or extra length, and the counts of a
// new row.
bool LastRowUntouched(const TconcrBouwdeel& deel);

// A stored length in the unit the user works in, with the decimals it is
// kept with (a ten-thousandth of a metre: 60,33 cm, 0,6033 m), two at least
// where the unit has them; and a typed text back to the stored length,
// rounded once with halves away from zero (StrToMoney's message for a
// refused text), `afgerond` telling whether the text had more decimals than
// a length keeps; and the message that says so.
std::string LengteAlsTekst(TMoney opgeslagen, const TUnit& eenheid);
TMoney LengteUitTekst(const std::string& tekst, const TUnit& eenheid, bool* afgerond = nullptr);
std::string LengteAfgerondMelding(const std::string& getypt, TMoney opgeslagen,
                                  const TUnit& eenheid);

// A measurement line left empty: every value dimension (counts aside) is
// empty. A line of a building part measured by count alone has no value
// dimension: it is empty only while it is as a new row (no name, every count
// 1), so that counted pieces are never taken for an empty row.
bool IsLegeMeetregel(const TconcrBouwdeel& deel);
// Removes the measurement lines that are empty (IsLegeMeetregel).
void RemoveEmptyConcrBouwdelen(TProjectDeelRegel& regel);
// The line after (or before) the current one in the whole calculation,
// wrapping around; nullptr when the calculation has fewer than two lines. The
// current line loses its empty measurement lines and is stored; going forward
// appends the new line to the visited ones.
TProjectDeelRegel* StapNaarRegel(TProjectDeelRegel& regel, bool vooruit, TIdList& bezocht);
