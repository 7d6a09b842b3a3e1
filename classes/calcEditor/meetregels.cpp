/*
 * Judges and tidies the measurement lines of a calculation line and converts lengths between
 * stored metres and the user's unit. NietIngevuldeMaten collects the missing sizes and CheckValues
 * turns them into a question. Stepping to another line runs RemoveEmptyConcrBouwdelen, which
 * relies on IsLegeMeetregel to decide what goes. The functions keep no state of their own; results
 * and changes pass through the arguments.
 */
#include "classes/calcEditor/meetregels.h"

#include <algorithm>
#include <cmath>

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "classes/eenheidU.h"
#include "classes/meetstaatU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/projectdeelU.h"

// A part without a measurement sheet yields no lines, so CheckValues lets it pass without asking.
std::vector<std::string> NietIngevuldeMaten(const TconcrBouwdeel& deel, TClass& laatste) {
  std::vector<std::string> regels;
  laatste = nullptr;
  const TMeetstaat* meetstaat = deel.GetMeetstaat();
  if (meetstaat == nullptr) return regels;
  for (int i = 0; i < meetstaat->AfmetingCount(); ++i) {
    TAfmeting* afmeting = meetstaat->GetAfmeting(i);
    const char* naam = Is<THoogte>(afmeting)            ? "hoogte"
                       : Is<TBreedte>(afmeting)         ? "breedte"
                       : Is<TOntwikkeldeMaat>(afmeting) ? "ontwikkelde maat"
                                                        : nullptr;
    // Other dimensions, such as counts, have no name here and are skipped. A negative size is
    // reported just like zero.
    if (naam == nullptr || afmeting->GetWaarde() > 0) continue;
    regels.push_back(Format("De %s is nog niet ingevuld", naam));
    laatste = afmeting->ClassType();
  }
  return regels;
}

// When the user chooses to go on, the answer is true but laatste still holds the class of the last
// missing size.
bool CheckValues(const TconcrBouwdeel& deel, TClass& laatste) {
  std::vector<std::string> regels = NietIngevuldeMaten(deel, laatste);
  if (regels.empty()) return true;
  regels.push_back("Wilt u doorgaan J/N");
  return IsOkOrYes(AskYesNoLines("Waardes misschien nog niet goed ingevuld", regels, mrNo));
}

bool LastRowUntouched(const TconcrBouwdeel& deel) {
  const TMeetstaat* m = deel.GetMeetstaat();
  if (m == nullptr) return false;
  // A count may be 0 or its usual value: 2 for height and width, 1 for extra length. A height
  // count of 1 therefore marks the row as touched.
  auto nulOf = [](int n, int ander) { return n == 0 || n == ander; };
  return TrimText(deel.GetName()).empty() && m->GetAantal() == 1 && m->GetBreedte() == 0 &&
         m->GetHoogte() == 0 && nulOf(m->GetHoogteAantal(), 2) && nulOf(m->GetBreedteAantal(), 2) &&
         m->GetExtraLengte() == 0 && nulOf(m->GetExtraLengteAantal(), 1);
}

namespace {

// The unit's factor as a ratio of whole numbers (1 / 100 for cm).
constexpr int64_t kFactorNoemer = 1000000;

int64_t FactorTeller(const TUnit& eenheid) {
  // Rounded because a factor such as 0.01 has no exact binary form; it becomes 10000 over 1000000.
  return std::llround(eenheid.GetOmrekenFactor() * kFactorNoemer);
}

// The decimals a length is kept with in the unit: a ten-thousandth of a
// metre is two decimals of a centimetre, one of a millimetre.
int LengteDecimalen(const TUnit& eenheid) {
  int decimalen = 4;
  // For cm the factor goes 0.01, 0.1, 1 and leaves 2 decimals; for mm one more step leaves 1. The
  // limit of 0.99 stops a product that lands just under 1 from costing another decimal.
  for (double factor = eenheid.GetOmrekenFactor(); factor > 0 && factor < 0.99 && decimalen > 0;
       factor *= 10)
    --decimalen;
  return decimalen;
}

}  // namespace

std::string LengteAlsTekst(TMoney opgeslagen, const TUnit& eenheid) {
  const double factor = eenheid.GetOmrekenFactor();
  const auto getoond =
      factor > 0 ? static_cast<TMoney>(std::llround(static_cast<double>(opgeslagen) / factor))
                 : opgeslagen;
  const int decimalen = LengteDecimalen(eenheid);
  // The minimum is capped by the unit's own decimals, so mm asks for 1 and not 2.
  return NumberText(getoond, std::min(2, decimalen), decimalen);
}

TMoney LengteUitTekst(const std::string& tekst, const TUnit& eenheid, bool* afgerond) {
  bool weg = false;
  const int64_t teller = FactorTeller(eenheid);
  // A factor that rounds to 0 or less means the text is taken unconverted, and afgerond then
  // reports false.
  const TMoney waarde =
      teller > 0 ? StrToMoneyAfgerond(tekst, teller, kFactorNoemer, weg) : StrToMoney(tekst);
  if (afgerond != nullptr) *afgerond = weg;
  return waarde;
}

std::string LengteAfgerondMelding(const std::string& getypt, TMoney opgeslagen,
                                  const TUnit& eenheid) {
  // Shows the stored value converted back: 60,337 cm is kept as 0,6034 m and reported as 60,34 cm.
  return Format("De maat %s %s is afgerond op %s %s: maten worden tot op een tiende millimeter "
                "bewaard.",
                TrimText(getypt), eenheid.GetName(), LengteAlsTekst(opgeslagen, eenheid),
                eenheid.GetName());
}

bool IsLegeMeetregel(const TconcrBouwdeel& deel) {
  const TMeetstaat* m = deel.GetMeetstaat();
  if (m == nullptr) return false;
  bool waarden = false, nieuw = TrimText(deel.GetName()).empty();
  for (int j = 0; j < m->AfmetingCount(); ++j) {
    TAfmeting* afmeting = m->GetAfmeting(j);
    if (afmeting->IsGeheel() || Is<TAantalAfmeting>(afmeting)) {
      nieuw = nieuw && afmeting->GetIntWaarde() == 1;
      continue;
    }
    waarden = true;
    if (!afmeting->isEmtpy()) return false;
  }
  // Once there is a value dimension, name and counts no longer matter: a named line with all its
  // sizes empty is still empty. With counts alone, a count of 3 keeps the line.
  return waarden || nieuw;
}

void RemoveEmptyConcrBouwdelen(TProjectDeelRegel& regel) {
  // Runs backwards, so a removal does not shift the indexes still to be visited.
  for (int i = regel.ConcrBouwdeelCount() - 1; i >= 0; --i) {
    TconcrBouwdeel* deel = regel.GetConcrBouwdeel(i);
    if (IsLegeMeetregel(*deel)) regel.RemoveConcrBouwdeel(deel, true);
  }
}

TProjectDeelRegel* StapNaarRegel(TProjectDeelRegel& regel, bool vooruit, TIdList& bezocht) {
  TBaseCalc* calc = regel.GetCalc();
  if (calc == nullptr) return nullptr;
  auto* ander =
      dynamic_cast<TProjectDeelRegel*>(vooruit ? calc->NextRegel(&regel) : calc->PrevRegel(&regel));
  // Leaves before the clean-up: without another line to go to, the current one is neither tidied
  // nor stored.
  if (ander == nullptr || ander == &regel) return nullptr;
  if (vooruit) bezocht.Add(ander);
  RemoveEmptyConcrBouwdelen(regel);
  regel.update();
  return ander;
}
