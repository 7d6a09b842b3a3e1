// The calculation: the project part that holds a quotation.
#include "classes/calcU.h"

TBaseCalc::TBaseCalc() : toeslagenHandler_(std::make_unique<TToeslagenHandler>()) {
  toeslagenHandler_->SetOwner(this);
}

TBaseCalc::~TBaseCalc() = default;
