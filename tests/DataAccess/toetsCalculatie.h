// A stored calculation for the data-layer tests of its surcharges. Made in a
// unit of its own: the calculation's headers and the engine's session header
// both declare a TNotifyEvent.
#pragma once

#include <memory>

#include "classes/toeslagenHandlerU.h"

// A calculation with the id, without project; its surcharges count as read.
std::unique_ptr<TCalcElt> MaakToetsCalculatie(int id);
TprojectToeslagenHandler& ToeslagenVanCalculatie(TCalcElt& calculatie);
