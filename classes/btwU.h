// VAT rates with their texts. A rate of 0 % means the VAT is shifted to the
// customer ("verlegd").
#pragma once

#include <string>

#include "All/zylMoney.h"
#include "classes/IDObject.h"

class TBTW : public TIDObject {
  ZYL_CLASS(TBTW, TIDObject)
 public:
  TBTW() = default;
  // A percentage outside 0..100 % raises "Ongeldig BTW percentage: %s".
  TBTW(int id, TMoney percentage);

  TMoney GetPercentage() const { return percentage_; }
  // One decimal, right-aligned in five characters; "verlegd" for 0 %.
  std::string GetPercentageTekst() const;

 private:
  TMoney percentage_ = 0;
};

class TBtwValues : public TTypedListOf<TBTW, TIdList> {
  ZYL_CLASS(TBtwValues, TIdList)
 public:
  // By percentage, lowest first.
  void Sort();
};
class TBtwValuesO : public TBtwValues {
  ZYL_CLASS(TBtwValuesO, TBtwValues)
 public:
  TBtwValuesO() { SetOwnsItem(true); }
};

// 21 gives "21%", 17.5 "17,5%"; 0 or less "Btw verlegd".
std::string BtwPercentageToStr(double percentage);
// "Incl. 21% BTW"; 0 or less "Btw verlegd".
std::string BtwInclToStr(double percentage);
