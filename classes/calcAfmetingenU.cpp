// The formula evaluation of a concrete building part's measurements.
#include "classes/calcAfmetingenU.h"

#include <cmath>

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/Parser.h"
#include "classes/bouwdeelU.h"
#include "classes/formuleU.h"

namespace {

// Evaluates the formula text on the building part's measurements (every
// variable 0 when asked); the value × 10000 rounded once, halves away from
// zero as a reader of the printed sizes rounds their product. The value is
// first taken to eight decimals, so that a product of sizes that ends in a
// five (0,5 x 0,0001) rounds as the tie it is, not as the binary fraction a
// hair either side of it.
bool Evalueer(const TconcrBouwdeel& bouwdeel, const std::string& tekst, bool alleNul,
              int64_t& waarde, std::string& fout) {
  TMathParser parser;
  parser.SetExpression(tekst);
  parser.OnGetVar = [&](TMathParser& p, const std::string& name, long double& value) {
    value = 0;
    if (alleNul) return true;
    int64_t gemeten = 0;
    bool found = false;
    bouwdeel.GetVariabeleWaarde(name, gemeten, found);
    if (!found) {
      ShowMessageFmtBeep(
          "Kan variabele %s niet vinden in formule %s voor berekening van de afmetingen van %s",
          name, p.GetExpression(), bouwdeel.GetName());
      return true;
    }
    value = static_cast<long double>(gemeten) / 10000;
    return true;
  };
  parser.Parse();
  if (parser.ParseError) {
    fout = Format("ParseError in formule: %s", parser.GetExpression());
    return false;
  }
  const long long fijn = std::llroundl(parser.ParseValue * 100000000.0L);
  waarde = fijn >= 0 ? (fijn + 5000) / 10000 : -((-fijn + 5000) / 10000);
  return true;
}

}  // namespace

// ---- TCalcAfmetingen ----

TCalcAfmetingen::TCalcAfmetingen(TconcrBouwdeel* bouwdeel, TClass soort)
    : bouwdeel_(bouwdeel), soort_(soort) {
  ZYL_ASSERT(bouwdeel != nullptr && bouwdeel->GetBouwdeel() != nullptr,
             "afmetingen berekenen zonder bouwdeel");
}

TCalcAfmetingen::~TCalcAfmetingen() = default;

bool TCalcAfmetingen::Bereken() {
  TFormule* formule = bouwdeel_->GetBouwdeel()->FindFormule(soort_, false);
  if (formule == nullptr) {
    auto* regel = dynamic_cast<TIDObject*>(bouwdeel_->GetOwner());
    WarningDlg("Probleem gewijzigde bewerking",
               JoinLines({"Er is een fout opgetreden bij het laden van dit project.",
                          Format("Probleem met bouwdeel met Id: %d (%d).", bouwdeel_->GetID(),
                                 IdOf(regel)),
                          "Soort bouwdeel: " + bouwdeel_->GetBouwdeel()->GetName(), "",
                          "Neem contact op met ZylSoftware."}));
    ZYL_ASSERT(false, "geen formule voor de afmeting van " + bouwdeel_->GetBouwdeel()->GetName());
  }
  ZYL_ASSERT(!IsBlank(formule->GetFormuleTekst()), "lege formule");
  if (formule->HasEigenAfmeting()) return true;
  int64_t waarde = 0;
  if (!Evalueer(*bouwdeel_, formule->GetFormuleTekst(), false, waarde, fout_)) return false;
  resultaat_ = createResultAfm(soort_);
  ZYL_ASSERT(resultaat_ != nullptr, "geen afmeting van deze soort");
  resultaat_->SetWaarde(waarde);
  return true;
}

// ---- TCalcAfmetingByFormule ----

TCalcAfmetingByFormule::TCalcAfmetingByFormule(TconcrBouwdeel* bouwdeel, TFormule* formule)
    : bouwdeel_(bouwdeel), formule_(formule) {
  ZYL_ASSERT(bouwdeel != nullptr, "afmetingen berekenen zonder bouwdeel");
  ZYL_ASSERT(formule != nullptr, "afmetingen berekenen zonder formule");
}

bool TCalcAfmetingByFormule::Bereken(std::string& fout) {
  ZYL_ASSERT(!IsBlank(formule_->GetFormuleTekst()), "lege formule");
  return Evalueer(*bouwdeel_, formule_->GetFormuleTekst(), formule_->HasEigenAfmeting(), waarde_,
                  fout);
}
