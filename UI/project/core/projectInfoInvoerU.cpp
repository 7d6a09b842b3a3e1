// Input checks of the project information dialog.
#include "UI/project/core/projectInfoInvoerU.h"

#include "All/zylMoney.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "classes/veldRegels.h"

// Tests the wages and then the glass units and returns at the first message, so a later bad field
// is reported only once the earlier ones pass.
std::string ProjectInfoInvoerMelding(const TProjectInfoInvoer& invoer, int& veld) {
  veld = -1;
  if (!invoer.regiewerk) {
    const std::string* lonen[] = {&invoer.inkoopLoon, &invoer.verkoopLoon};
    for (int i = 0; i < 2; ++i) {
      const std::string melding = CheckUurloon(*lonen[i]);
      if (!melding.empty()) {
        veld = i;
        return melding;
      }
    }
  }
  const std::string* glas[] = {&invoer.minEnkelGlas, &invoer.minDubbelGlas};
  for (int i = 0; i < 2; ++i) {
    const std::string tekst = TrimText(*glas[i]);
    const std::string melding = CheckFloatText(tekst);
    if (!melding.empty()) {
      // Shifted past the two wage fields: i = 1, the double glass, gives field 3.
      veld = 2 + i;
      return melding + " is geen getal";
    }
  }
  return std::string();
}
