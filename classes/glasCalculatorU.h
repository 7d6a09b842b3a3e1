// The glass calculator of a full calculation: offers and checks the glass
// panes of the project. For now it only knows its calculation; the choosing
// and checking of panes come with the glass tables.
#pragma once

#include "All/zylBase.h"

class TCalc;

class TGlasCalculator : public TObject {
  ZYL_CLASS(TGlasCalculator, TObject)
 public:
  TGlasCalculator() = default;
  TCalc* GetCalc() const { return calc_; }
  void SetCalc(TCalc* calc) { calc_ = calc; }

 private:
  TCalc* calc_ = nullptr;
};
