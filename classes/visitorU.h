// Walks over a project tree: one visit operation per node class, each empty in
// the base, so a concrete visitor overrides only what it needs.
#pragma once

#include "All/zylBase.h"

class TPrjComp;

class TVisitor : public TObject {
  ZYL_CLASS(TVisitor, TObject)
 public:
  // Every component at the end of its Accept, after its children.
  virtual void VisitComponent(TPrjComp* component) { (void)component; }
  // Empties what the visitor collected, before it is used again.
  virtual void Reset() {}
};
