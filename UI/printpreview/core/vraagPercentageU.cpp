/*
 * Shows a remembered percentage as text and reads a typed one back as a number. Amounts go through
 * TMoney in both directions, and a bad value ends up as 0 instead of an error.
 */
#include "UI/printpreview/core/vraagPercentageU.h"

#include <algorithm>
#include <cmath>

#include "All/zylMoney.h"
#include "All/zylValidate.h"

std::string VraagPercentageTekst(double onthouden) {
  // std::clamp lets NaN through, and llround has no defined result for it.
  if (std::isnan(onthouden)) onthouden = 0;
  const double waarde = std::clamp(onthouden, kVraagPercentageMin, kVraagPercentageMax);
  return MoneyToStrDec(true, 2, static_cast<TMoney>(std::llround(waarde * MoneyScale)));
}

std::string UrenVraagStartTekst(double onthouden) {
  const std::string tekst = VraagPercentageTekst(onthouden);
  return tekst == "0" ? "100" : tekst;
}

std::string CheckVraagPercentage(std::string_view tekst) {
  const std::string fout = CheckFloatText(tekst);
  return fout.empty() ? fout : "Het percentage is niet geldig: " + fout;
}

double VraagPercentageWaarde(std::string_view tekst) {
  if (!CheckMoneyText(tekst).empty()) return 0;
  return static_cast<double>(StrToMoney(tekst)) / MoneyScale;
}
