// VAT: the rule every VAT figure comes from (the amount of VAT on an amount,
// the amount including and excluding VAT) and the VAT rates with their
// texts. A rate of 0 % means the VAT is shifted to the customer ("verlegd").
#pragma once

#include <string>

#include "All/zylMoney.h"
#include "classes/IDObject.h"

// ---- The VAT rule ----
// Every VAT amount a window shows, a letter prints or an invoice stores is
// worked out here, in whole cents: the VAT is the rate of the amount as it
// is shown (rounded to cents), rounded to cents with halves away from zero
// (the percentage rule, MoneyPercentage in All/zylMoney),
// and the amount including VAT is the two added. So a printed VAT is always
// the rate of the printed amount and the printed lines add up to the cent.
// A rate outside 0..100 % is a programming error (rates come from the VAT
// table, whose rates are checked when they are made).

// Whether the rate (four implied decimals) lies within 0..100 %.
bool IsGeldigBtwPercentage(TMoney percentage);
// The VAT on an amount excluding VAT.
TMoney BtwBedrag(TMoney exclBtw, TMoney percentage);
// The amount excluding VAT rounded to cents plus its VAT.
TMoney InclBtw(TMoney exclBtw, TMoney percentage);
// The amount excluding VAT, in cents, whose amount including VAT is the
// given one (rounded to cents); when no amount gives that total exactly (a
// rate makes steps of more than a cent), the one whose total lies nearest
// below it.
TMoney ExclBtw(TMoney inclBtw, TMoney percentage);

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
