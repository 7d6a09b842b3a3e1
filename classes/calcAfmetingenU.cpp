// The formula evaluation of a concrete building part's measurements.
#include "classes/calcAfmetingenU.h"

#include <cmath>

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/baseSessionUIu.h"
#include "classes/Parser.h"
#include "classes/bouwdeelU.h"
#include "classes/formuleU.h"

TCalcAfmetingByFormule::TCalcAfmetingByFormule(TconcrBouwdeel* bouwdeel, TFormule* formule)
    : bouwdeel_(bouwdeel), formule_(formule) {
  ZYL_ASSERT(bouwdeel != nullptr, "afmetingen berekenen zonder bouwdeel");
  ZYL_ASSERT(formule != nullptr, "afmetingen berekenen zonder formule");
}

bool TCalcAfmetingByFormule::Bereken(std::string& fout) {
  ZYL_ASSERT(!IsBlank(formule_->GetFormuleTekst()), "lege formule");
  const bool eigen = formule_->HasEigenAfmeting();
  TMathParser parser;
  parser.SetExpression(formule_->GetFormuleTekst());
  parser.OnGetVar = [&](TMathParser& p, const std::string& name, long double& value) {
    value = 0;
    if (eigen) return true;
    int64_t waarde = 0;
    bool found = false;
    bouwdeel_->GetVariabeleWaarde(name, waarde, found);
    if (!found) {
      ShowMessageFmtBeep(
          "Kan variabele %s niet vinden in formule %s voor berekening van de afmetingen van %s",
          name, p.GetExpression(), bouwdeel_->GetName());
      return true;
    }
    value = static_cast<long double>(waarde) / 10000;
    return true;
  };
  parser.Parse();
  if (parser.ParseError) {
    fout = Format("ParseError in formule: %s", parser.GetExpression());
    return false;
  }
  // Halves to even, as the rest of the sums round.
  waarde_ = static_cast<int64_t>(std::nearbyintl(parser.ParseValue * 10000));
  return true;
}
