// The glass forms' rules: regions, verdicts, pane checks, the chooser's list.
#include "UI/glass/core/glasRegelsU.h"

#include <algorithm>
#include <cmath>

#include "All/zylMoney.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "classes/Glas/glasGlobalsU.h"
#include "classes/Glas/ruitU.h"
#include "classes/glasCalculatorU.h"
#include "classes/producentU.h"

namespace {

constexpr uint32_t kRood = 0xFF0000;
constexpr uint32_t kGroen = 0x00FF00;
constexpr uint32_t kGeel = 0xFFFF00;

// Searching backwards from position 0 can match only the first character, so this is a plain
// "starts with" test on the trimmed text.
bool IsNegatiefGetal(const std::string& tekst) {
  return TrimText(tekst).rfind('-', 0) == 0;
}

// The syntax check comes first, as RuitMaatMM expects text that can be converted. "-5" yields the
// given message, while "-0" passes because its value is 0.
std::string CheckRuitMaat(const std::string& tekst, const char* negatief) {
  std::string melding = CheckFloatText(TrimText(tekst));
  if (melding.empty() && IsNegatiefGetal(tekst) && RuitMaatMM(tekst) != 0) melding = negatief;
  return melding;
}

}  // namespace

std::string GlasTweeDecimalen(double waarde) {
  // Rounds to the nearest whole TMoney step, halves away from zero, instead of cutting off the
  // remainder.
  return MoneyToStr2(static_cast<TMoney>(std::llround(waarde * MoneyScale)));
}

int RegioVanKleur(uint32_t rgb) {
  // The match is exact once alpha is masked off: 0xFFFF0000 gives region 1, but a slightly darker
  // 0xFE0000, as on a blended edge, gives 0.
  switch (rgb & 0xFFFFFF) {
    case kRood:
      return 1;
    case kGroen:
      return 2;
    case kGeel:
      return 3;
    default:
      return 0;
  }
}

uint32_t KleurVanRegio(int regio) {
  switch (regio) {
    case 1:
      return kRood;
    case 2:
      return kGroen;
    case 3:
      return kGeel;
    default:
      return 0xFFFFFF;
  }
}

std::vector<int> MaximaleHoogtes(const TGlasNenTable* tabel) {
  std::vector<int> hoogtes;
  if (tabel != nullptr) hoogtes = tabel->SleutelHoogtes();
  // Catches both a missing table and one without heights, so the result is never empty.
  if (hoogtes.empty())
    for (int m = 1; m <= 100; ++m)
      hoogtes.push_back(m);
  return hoogtes;
}

bool TGlasInfoStand::KlikKleur(uint32_t rgb) {
  const int regio = RegioVanKleur(rgb);
  if (regio == 0) return false;
  locatie.regio = regio;
  // Must follow the assignment of the region, which KuststrookMogelijk reads. With the strip
  // checked, a yellow click sets region 3 and clears it; a green click keeps it.
  if (!KuststrookMogelijk()) kuststrook = false;
  return true;
}

bool TGlasInfoStand::IsGeldig() const {
  return locatie.hoogte >= 1 && locatie.regio >= 1 && locatie.regio <= 3;
}

std::string NENOordeelTekst(int oordeel, bool teDik) {
  switch (oordeel) {
    case 1:
      return teDik ? "Ja (te dik)" : "Ja";
    case 2:
      return "Nee";
    default:
      return "Onbekend";
  }
}

TOordeelKleur NENOordeelKleur(int oordeel, bool teDik) {
  // teDik counts only with verdict 1; verdict 2 stays red whatever the flag says.
  if (oordeel == 1) return teDik ? TOordeelKleur::Paars : TOordeelKleur::Groen;
  return oordeel == 2 ? TOordeelKleur::Rood : TOordeelKleur::Zwart;
}

bool IsTeDik(const TGlasCalculator& calculator, const TRuit* ruit, float oppervlakte) {
  return calculator.NENOordeel(ruit, oppervlakte) == 1 && calculator.KanLichter(ruit, oppervlakte);
}

bool KrijgtVoorstel(float oppervlakte) {
  // The limit itself gets no proposal: 0.3 x 0.3 m is 0.09 and fails, 0.4 x 0.3 m is 0.12 and
  // passes.
  return oppervlakte > kMaxOppervlakZonderVoorstel;
}

std::string CheckRuitAantal(const std::string& tekst) {
  return CheckNonNegativeIntText(TrimText(tekst));
}

std::string CheckRuitBreedte(const std::string& tekst) {
  return CheckRuitMaat(tekst, "De Breedte moet groter dan 0 zijn");
}

std::string CheckRuitHoogte(const std::string& tekst) {
  return CheckRuitMaat(tekst, "De hoogte moet groter dan 0 zijn");
}

float RuitMaatMM(const std::string& tekst) {
  // The division is done in double, so fractions of a millimetre survive and rounding to float
  // happens once, at the end.
  return static_cast<float>(static_cast<double>(StrToMoney(TrimText(tekst))) / MoneyScale);
}

void KiesGlasLijst(const TGlasCalculator& calculator, const TKiesGlasFilter& filter,
                   TRuitList& list) {
  // One list is worked on in place: emptied, filled with the calculator's panes, then handed to
  // each filter in turn. Sorting comes last, so it orders just the panes that remain.
  list.Clear();
  calculator.CopyRuiten(list);
  // The flag is inverted: the filter record stores the wish for single glass, the call takes the
  // opposite.
  TGlasCalculator::FilterDubbelGlas(list, !filter.enkelglas);
  TGlasCalculator::FilterProducent(list, filter.opFabrikant, filter.fabrikant);
  TGlasCalculator::FilterGlasSoort(list, filter.glassoort);
  TGlasCalculator::FilterGelaagd(list, filter.gelaagd);
  TGlasCalculator::FilterGefigureerd(list, filter.gefigureerd);
  calculator.FilterNEN(list, filter.volgensNEN, filter.oppervlakte);
  if (filter.opDikte) list.SorteerOpDikte();
}

void KiesGlasProducenten(const TGlasCalculator& calculator, TNamedIDlist& list) {
  list.Clear();
  calculator.Producenten(list);
  list.SortByName();
}

std::string GlasSoortCode(uint8_t soort) {
  if (soort == GlasSoortFT) return "FT";
  return soort == GlasSoortHS ? "HS" : "";
}

int BegrensLaag(int mm) {
  // Out-of-range values move to the nearest bound: 0 becomes 1 and 25 becomes 19.
  return std::clamp(mm, kLaagMinMM, kLaagMaxMM);
}

int BegrensSpouw(int mm) {
  return std::clamp(mm, kSpouwMinMM, kSpouwMaxMM);
}
