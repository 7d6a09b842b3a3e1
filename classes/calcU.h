// The calculation: the project part that holds a quotation, its surcharges
// and its totals.
#pragma once

#include <memory>

#include "classes/projectU.h"
#include "classes/toeslagenHandlerU.h"

class TBaseCalc : public TProjectPart {
  ZYL_CLASS(TBaseCalc, TProjectPart)
 public:
  TBaseCalc();
  ~TBaseCalc() override;

  // The calculation's own surcharge handler.
  TToeslagenHandler* GetToeslagenHandler() override { return toeslagenHandler_.get(); }

 private:
  std::unique_ptr<TToeslagenHandler> toeslagenHandler_;
};
