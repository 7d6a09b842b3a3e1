// VAT rates: the range check at creation and the texts of a rate.
#include "classes/btwU.h"

#include <cmath>

#include "All/zylFormat.h"

namespace {

TMoney PercentageAsMoney(double percentage) {
  return static_cast<TMoney>(std::llround(percentage * MoneyScale));
}

}  // namespace

TBTW::TBTW(int id, TMoney percentage) : TIDObject(id, true) {
  if (percentage < 0 || percentage > 100 * MoneyScale)
    throw EZylException(Format("Ongeldig BTW percentage: %s", MoneyToStr2(percentage)));
  percentage_ = percentage;
}

std::string TBTW::GetPercentageTekst() const {
  if (percentage_ == 0) return "verlegd";
  return FormatMoneyPadded(5, 1, false, percentage_);
}

void TBtwValues::Sort() {
  TTypedListOf<TBTW, TIdList>::Sort(
      [](TBTW* a, TBTW* b) { return Sign(a->GetPercentage() - b->GetPercentage()); });
}

std::string BtwPercentageToStr(double percentage) {
  if (percentage <= 0) return "Btw verlegd";
  return MoneyToStrDec(true, 2, PercentageAsMoney(percentage)) + "%";
}

std::string BtwInclToStr(double percentage) {
  if (percentage <= 0) return "Btw verlegd";
  return "Incl. " + BtwPercentageToStr(percentage) + " BTW";
}
