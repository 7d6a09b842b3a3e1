// Rules of the operations-and-systems window of a line that need no display:
// the colour of an operation's norm cell, the height of the own-dimension
// panel, and an article price typed per display unit.
#pragma once

#include "All/zylMoney.h"
#include "classes/IDObject.h"

class TconcrBewerking;
class TConcrArtikel;

// The colour of the "norm (min)" cell: a user norm shows whether it still
// equals the program norm it overrides; a user norm whose article group has
// no norm at all gets the read-only colour.
TColor NormKleur(TconcrBewerking& bewerking, TColor alleenLezen);

// The own-dimension panel's height for n operations with own dimensions, at
// the grid's row height; the design's pixels beside the rows (the label's
// line, the least height) grow with the form's scale.
int EigenAfmetingPanelHoogte(int aantal, int rijHoogte, double schaal = 1);

// The article's sales price typed per display unit (per package for a
// packaged article). The other operations keep their prices per unit, so the
// old and the new price are answered per unit, as they are offered to them.
void ZetPrijsPerToonEenheid(TConcrArtikel& artikel, TMoney perToonEenheid, TMoney& oudPerEenheid,
                            TMoney& nieuwPerEenheid);
