// Surcharges: cost added to one element of a calculation, as an amount or as
// minutes passed on through the hourly wage.
#pragma once

#include "classes/calcElt.h"

class TToeslag : public TCalcElt {
  ZYL_CLASS(TToeslag, TCalcElt)
 public:
  TCalcElt* GetDoel() const { return doel_; }
  // The target element (not owned); needs-saving when it changes.
  void SetDoel(TCalcElt* doel);
  bool IsDoel(const TCalcElt* element) const { return doel_ == element; }
  bool GetDoorberekenen() const { return doorberekenen_; }
  void SetDoorberekenen(bool flag);
  // Passed on and the filter holds tfDoorberekend, or charged as an amount and
  // the filter holds tfBedrag.
  bool PastInFilter(TToeslagFilter filter) const;

  // The passed-on minutes for the target's own quantity.
  virtual float GetDoorberekendeMinuten() = 0;
  // The amount per piece of the target as the target sums it.
  virtual TMoney GetBedragPerStukVanDoel(int kind) = 0;

 private:
  TCalcElt* doel_ = nullptr;
  bool doorberekenen_ = false;
};

class TToeslagList : public TTypedListOf<TToeslag, TPrjCompList> {
  ZYL_CLASS(TToeslagList, TPrjCompList)
 public:
  TToeslag* GetToeslag(int i) const { return Get(i); }
  // Deletes, from the last to the first, every surcharge that does not fit.
  void FilterOp(TToeslagFilter filter);
};

ZYL_DECLARE_LISTO(TToeslag)
