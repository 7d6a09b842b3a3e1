// The minimum chargeable areas of glass pricing, once in the session and once
// per project: one for simple glass (index 0) and one for other glass (1).
#pragma once

#include <string>

#include "classes/IDObject.h"

class TGlasPrijsCalculator : public TIDObject {
  ZYL_CLASS(TGlasPrijsCalculator, TIDObject)
 public:
  TGlasPrijsCalculator() = default;
  // The object whose setting it is (may be none); marked changed with it.
  explicit TGlasPrijsCalculator(TObject* eigenaar) : eigenaar_(eigenaar) {}

  float GetMinEenheid(int i) const;
  void SetMinEenheid(int i, float value);
  // Two decimals.
  std::string GetMinEenheidTekst(int i) const;
  // Raises the number check's message followed by " is geen getal".
  void SetMinEenheidTekst(int i, const std::string& text);
  void Assign(const TIDObject* other) override;

 private:
  TObject* eigenaar_ = nullptr;
  float minEenheid_[2] = {1.0f, 1.0f};
};
