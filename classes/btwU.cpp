// VAT: the amounts in whole cents, the rates' range check at creation and the
// texts of a rate.
#include "classes/btwU.h"

#include <cmath>

#include "All/zylFormat.h"

namespace {

const char* const kOngeldigBtwPercentage = "Ongeldig btwpercentage: %f";

TMoney PercentageAsMoney(double percentage) {
  return static_cast<TMoney>(std::llround(percentage * MoneyScale));
}

void ControleerBtwPercentage(TMoney percentage) {
  ZYL_ASSERT(IsGeldigBtwPercentage(percentage),
             Format(kOngeldigBtwPercentage, static_cast<double>(percentage) / MoneyScale));
}

}  // namespace

// ---- The VAT rule ----

bool IsGeldigBtwPercentage(TMoney percentage) {
  return percentage >= 0 && percentage <= 100 * MoneyScale;
}

TMoney BtwBedrag(TMoney exclBtw, TMoney percentage) {
  ControleerBtwPercentage(percentage);
  // The rate of the amount in cents, in cents.
  return MoneyPercentage(RoundMoneyToCents(exclBtw), percentage);
}

TMoney InclBtw(TMoney exclBtw, TMoney percentage) {
  return RoundMoneyToCents(exclBtw) + BtwBedrag(exclBtw, percentage);
}

TMoney ExclBtw(TMoney inclBtw, TMoney percentage) {
  ControleerBtwPercentage(percentage);
  const TMoney totaal = RoundMoneyToCents(inclBtw);
  // totaal × 100 / (100 + rate), then the cents around it that give the
  // total back: InclBtw rises with the amount, one cent at most a rate's step.
  const TMoney schatting = MulDivToCents(totaal, 100 * MoneyScale, 100 * MoneyScale + percentage);
  TMoney beste = schatting;
  for (TMoney stap = -200; stap <= 200; stap += 100) {
    const TMoney kandidaat = schatting + stap;
    const TMoney incl = InclBtw(kandidaat, percentage);
    if (incl == totaal) return kandidaat;
    if (incl < totaal) beste = kandidaat;
  }
  return beste;
}

// ---- Rates ----

TBTW::TBTW(int id, TMoney percentage) : TIDObject(id, true) {
  if (!IsGeldigBtwPercentage(percentage))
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
