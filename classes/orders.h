// The consumption handlers of a project: the work order and the extra work.
#pragma once

#include "classes/projectU.h"

class TBaseVerbruikHandler : public TProjectPart {
  ZYL_CLASS(TBaseVerbruikHandler, TProjectPart)
};

class TOrder : public TBaseVerbruikHandler {
  ZYL_CLASS(TOrder, TBaseVerbruikHandler)
};

class TMeerWerk : public TBaseVerbruikHandler {
  ZYL_CLASS(TMeerWerk, TBaseVerbruikHandler)
};
