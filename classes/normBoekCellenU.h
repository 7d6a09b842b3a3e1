// What the norm-book window shows of a norm in each of its three views:
// labour time, article, consumption. Texts, colours and whether a norm may
// be edited or put back, without a window.
#pragma once

#include <string>

#include "classes/IDObject.h"

class TBaseNorm;

enum TNormWeergave : int { nwNormtijd = 0, nwArtikel = 1, nwVerbruik = 2, nwGeen = 3 };

// The cell text of the norm in the view; a norm is never nullptr here.
std::string NormCelTekst(const TBaseNorm* norm, int weergave);
// The cell colour; purple without a norm.
TColor NormCelKleurVoorWeergave(const TBaseNorm* norm, int weergave);
// "Bewerk" is allowed: a norm that is not forbidden, in the time or the
// consumption view, and in the consumption view with a consumption.
bool NormBewerkbaar(const TBaseNorm* norm, int weergave);
// "Herstel" is allowed: editable, and a user norm that differs from its
// program norm in the view's value.
bool NormHerstelbaar(const TBaseNorm* norm, int weergave);
// The value the edit dialog shows: minutes with at most one decimal, or the
// consumption with at most six.
std::string NormWaardeTekst(const TBaseNorm* norm, int weergave);
// The typed value of the edit dialog: the message when it is no amount or
// below 0, else empty and the value.
std::string LeesNormWaarde(const std::string& tekst, double& waarde);
