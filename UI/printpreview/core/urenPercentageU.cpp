/*
 * Treats percentages as money amounts for checking and printing: a typed text is parsed, compared
 * with the bounds and turned back into a float. The time functions apply the percentage to minutes
 * and format the outcome.
 */
#include "UI/printpreview/core/urenPercentageU.h"

#include <algorithm>
#include <cmath>

#include "All/zylDates.h"

namespace {

TMoney UrenPercAlsBedrag(float percentage) {
  return static_cast<TMoney>(std::llround(static_cast<double>(percentage) * MoneyScale));
}

}  // namespace

std::string CheckUrenPercentage(std::string_view text, float& value) {
  const std::string fout = CheckMoneyText(text);
  if (!fout.empty()) return fout;
  const TMoney bedrag = StrToMoney(text);
  // The bounds are compared as amounts: 150,1 is above 150, 150 is not.
  if (bedrag > UrenPercAlsBedrag(kUrenPercentageMax))
    return "Het percentage mag maximaal " + UrenPercentageText(kUrenPercentageMax) + " zijn";
  if (bedrag < UrenPercAlsBedrag(kUrenPercentageMin))
    return "Het percentage moet miniaal " + UrenPercentageText(kUrenPercentageMin) + " zijn";
  // Written only after both bounds hold; a rejected text leaves value as it was.
  value = static_cast<float>(static_cast<double>(bedrag) / MoneyScale);
  return "";
}

float ClampUrenPercentage(float percentage) {
  // Caught first, because std::clamp compares and would hand NaN back unchanged.
  if (std::isnan(percentage)) return kUrenPercentageStandaard;
  return std::clamp(percentage, kUrenPercentageMin, kUrenPercentageMax);
}

std::string UrenPercentageText(float percentage) {
  return MoneyToStrDec(true, 1, UrenPercAlsBedrag(percentage));
}

double CorrectedMinutes(double minutes, float percentage) {
  return static_cast<double>(percentage) * minutes / 100.0;
}

std::string RoundedCorrectedTime(double minutes, float percentage) {
  // 50 minutes at 112,5 percent is 56,25, printed as 56 minutes.
  return MinutesToHMText(std::round(CorrectedMinutes(minutes, percentage)));
}
