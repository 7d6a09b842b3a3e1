#include "classes/verbruikRekenU.h"

#include <string>

namespace {

// num / den with halves away from zero (den > 0).
__int128 WinstDeelHalfAway(__int128 num, __int128 den) {
  const __int128 half = den / 2;
  return num >= 0 ? (num + half) / den : -((-num + half) / den);
}

}  // namespace

TMoney AddPercentage(TMoney percentage, TMoney inkoop) {
  // Cents are 100 stored units; the factor (100 + p) / 100 has 100 × 10000 as
  // its denominator in stored form.
  constexpr __int128 kCent = MoneyScale / 100;
  const __int128 num = static_cast<__int128>(inkoop) * (100 * MoneyScale + percentage);
  const __int128 cents = WinstDeelHalfAway(num, static_cast<__int128>(100) * MoneyScale * kCent);
  return static_cast<TMoney>(cents * kCent);
}

TMoney WinstPercentageVanTekst(std::string_view text) {
  if (!CheckMoneyText(text).empty()) return WinstPercentageStandaard;
  return StrToMoney(text);
}
