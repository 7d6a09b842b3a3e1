/*
 * Builds a TCalc for callers that handle it only as a TCalcElt.
 */
#include "toetsCalculatie.h"

#include "classes/calcU.h"

std::unique_ptr<TCalcElt> MaakToetsCalculatie(int id) {
  auto calc = std::make_unique<TCalc>(id, nullptr);
  calc->ProjectToeslagenHandler().SetGeladen(true);
  return calc;
}

TprojectToeslagenHandler& ToeslagenVanCalculatie(TCalcElt& calculatie) {
  // The cast is unchecked, so the argument must really be a TCalc.
  return static_cast<TCalc&>(calculatie).ProjectToeslagenHandler();
}
