// Main project parts, project parts and lines of a calculation.
#pragma once

#include "classes/calcElt.h"

class THoofdProjectdeel : public TCalcElt {
  ZYL_CLASS(THoofdProjectdeel, TCalcElt)
};

class TBaseProjectDeel : public TCalcElt {
  ZYL_CLASS(TBaseProjectDeel, TCalcElt)
};

class TBaseProjectdeelRegel : public TCalcElt {
  ZYL_CLASS(TBaseProjectdeelRegel, TCalcElt)
};
