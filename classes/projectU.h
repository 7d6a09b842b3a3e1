// The project, root of a job, and the base of its direct parts.
#pragma once

#include "All/zylMoney.h"
#include "classes/calcElt.h"

class TProject;

// A direct part of a project (calculation, work order, extra work).
class TProjectPart : public TCalcElt {
  ZYL_CLASS(TProjectPart, TCalcElt)
 public:
  TProjectPart() = default;
  TProjectPart(int id, bool visible) : TCalcElt(id, visible) {}
  // Writes the part's totals into the project; nothing in the base.
  virtual void StoreTotalsInProject() {}
};

class TProject : public TProjectPart {
  ZYL_CLASS(TProject, TProjectPart)
 public:
  TProject() = default;

  // The hourly wage of a price kind (0 purchase, 1 sale).
  TMoney GetUurloon(int kind) const;
  void SetUurloon(int kind, TMoney amount);

 private:
  TMoney uurloon_[2] = {0, 0};
};
