// Surcharge handlers: the set of surcharges of a calculation (or the user's
// templates) and the question which of them concern an element.
#pragma once

#include "classes/toeslagU.h"

class TToeslagenHandler : public TPrjComp {
  ZYL_CLASS(TToeslagenHandler, TPrjComp)
 public:
  TToeslagenHandler() = default;

  // Group 0 holds the surcharges.
  TClass ChildListClass(int group, bool owning) const override;

  // Every operation that reads the surcharges loads the handler first.
  int ToeslagCount();
  TToeslag* GetToeslag(int i);
  bool HasToeslagen() { return ToeslagCount() > 0; }
  // Appends to group 0 (queued for insertion when asked) and marks the handler
  // changed; the handler owns the surcharge.
  void AddToeslag(TToeslag* toeslag, bool queue);
  // Appends, in handler order, every surcharge whose target is the element.
  void GetToeslagenVoor(const TCalcElt* element, TToeslagList& list);
};
