// The minimum chargeable areas of glass pricing.
#include "classes/Glas/glasPrijsCalculatorU.h"

#include <cmath>

#include "All/zylMoney.h"
#include "All/zylValidate.h"

namespace {

// Keeps two minimum areas, read and written by index as a number or as text. The text setter
// checks and parses its input and hands over to the numeric setter, which compares, stores and
// marks the owner as changed; Assign goes through that setter as well. CheckIndex stops a wrong
// index before it reaches the array.
void CheckIndex(int i) {
  ZYL_ASSERT(i == 0 || i == 1, "ongeldige index van een minimale glaseenheid");
}

}  // namespace

float TGlasPrijsCalculator::GetMinEenheid(int i) const {
  CheckIndex(i);
  return minEenheid_[i];
}

void TGlasPrijsCalculator::SetMinEenheid(int i, float value) {
  CheckIndex(i);
  if (minEenheid_[i] == value) return;
  minEenheid_[i] = value;
  // With no owner, or one that is not an id object, the cast gives null and only the value
  // changes.
  if (auto* owner = dynamic_cast<TIDObject*>(eigenaar_)) owner->SetNeedsSaving(true);
}

std::string TGlasPrijsCalculator::GetMinEenheidTekst(int i) const {
  const double value = GetMinEenheid(i);
  if (!std::isfinite(value)) return "";
  return MoneyToStr2(static_cast<TMoney>(std::llround(value * MoneyScale)));
}

void TGlasPrijsCalculator::SetMinEenheidTekst(int i, const std::string& text) {
  const std::string message = CheckFloatText(text);
  if (!message.empty()) throw EZylException(message + " is geen getal");
  SetMinEenheid(i, static_cast<float>(static_cast<double>(StrToMoney(text)) / MoneyScale));
}

void TGlasPrijsCalculator::Assign(const TIDObject* other) {
  const auto* calc = dynamic_cast<const TGlasPrijsCalculator*>(other);
  ZYL_ASSERT(calc != nullptr, "TGlasPrijsCalculator.Assign met een " + other->ClassName());
  SetMinEenheid(0, calc->minEenheid_[0]);
  SetMinEenheid(1, calc->minEenheid_[1]);
}
