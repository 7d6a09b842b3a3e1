// The norm book's cell rules.
#include "classes/normBoekCellenU.h"

#include <charconv>
#include <cmath>

#include "All/zylMoney.h"
#include "All/zylText.h"
#include "classes/eenheidU.h"
#include "classes/normU.h"

namespace {

constexpr TColor kPaars = 0x800080;
constexpr TColor kArtikelKleur = 0x80FFFF;

const TNorm* AlsNorm(const TBaseNorm* norm) {
  // Answers nullptr both for nullptr and for a norm that is no TNorm, so one check in the callers
  // covers both cases.
  return dynamic_cast<const TNorm*>(norm);
}

bool Verboden(const TBaseNorm* norm) {
  return dynamic_cast<const TForbiddenNorm*>(norm) != nullptr;
}

bool HeeftDimensie(const TNorm* n) {
  // A formula whose unit reads "onbekend" counts as no dimension; without this check the time cell
  // would show a text ending in "min/onbekend".
  return n->GetFormule() != nullptr && n->EenheidTekst() != "onbekend";
}

}  // namespace

std::string NormCelTekst(const TBaseNorm* norm, int weergave) {
  const TNorm* n = AlsNorm(norm);
  if (n == nullptr) return "";
  switch (weergave) {
    case nwNormtijd:
      if (Verboden(n) || dynamic_cast<const TUnknownNorm*>(n) != nullptr || !HeeftDimensie(n))
        return "";
      return NumberText(n->GetTijd(), 0, 1) + " min/" + n->EenheidTekst();
    case nwArtikel:
      if (Verboden(n) || n->GetArtikelSoort() == nullptr) return "";
      return n->GetArtikelSoort()->GetName();
    case nwVerbruik: {
      // NormNietGezet marks an absent consumption and has to be caught before the number is
      // formatted.
      if (n->GetVerbruik() == NormNietGezet) return "geen";
      const std::string eenheid =
          n->GetVerbruikEenheid() != nullptr ? n->GetVerbruikEenheid()->GetName() : "";
      return NumberText(n->GetVerbruik(), 0, 6) + " " + eenheid + "/" + n->EenheidTekst();
    }
    default:
      return "";
  }
}

TColor NormCelKleurVoorWeergave(const TBaseNorm* norm, int weergave) {
  if (norm == nullptr) return weergave == nwArtikel ? kArtikelKleur : kPaars;
  switch (weergave) {
    case nwNormtijd:
      return GetNormCelKleur(norm, 0);
    case nwVerbruik:
      return GetNormCelKleur(norm, 2);
    default:
      return kArtikelKleur;
  }
}

bool NormBewerkbaar(const TBaseNorm* norm, int weergave) {
  const TNorm* n = AlsNorm(norm);
  if (n == nullptr || Verboden(n)) return false;
  if (weergave == nwNormtijd) return true;
  // A consumption of 0 can still be edited, a negative one can't. The article view ends here with
  // false.
  return weergave == nwVerbruik && n->GetVerbruik() >= 0;
}

bool NormHerstelbaar(const TBaseNorm* norm, int weergave) {
  if (!NormBewerkbaar(norm, weergave)) return false;
  const auto* user = dynamic_cast<const TUserNorm*>(norm);
  if (user == nullptr || user->GetProgNorm() == nullptr) return false;
  // NormBewerkbaar let only the time and the consumption view through, so the second branch is
  // always the consumption.
  return weergave == nwNormtijd ? user->IsNormTijdGewijzigd() : user->IsVerbruikGewijzigd();
}

std::string NormWaardeTekst(const TBaseNorm* norm, int weergave) {
  const TNorm* n = AlsNorm(norm);
  if (n == nullptr) return "";
  return weergave == nwNormtijd ? NumberText(n->GetTijd(), 0, 1)
                                : NumberText(n->GetVerbruik(), 0, 6);
}

std::string LeesNormWaarde(const std::string& tekst, double& waarde) {
  const std::string melding = CheckMoneyText(TrimText(tekst));
  if (!melding.empty()) return melding;
  std::string punt = TrimText(tekst);
  // from_chars takes only a point as decimal sign, whatever the locale: "12,5" becomes "12.5" and
  // then 12.5.
  for (char& c : punt)
    if (c == ',') c = '.';
  double d = 0;
  const auto [end, ec] = std::from_chars(punt.data(), punt.data() + punt.size(), d);
  // The number has to fill the whole text: in "1.234.5" from_chars stops after 1.234, and the end
  // check turns the text down. On a failure waarde keeps its old value.
  if (ec != std::errc() || end != punt.data() + punt.size()) return "Geen geldig getal";
  if (d < 0) return "De ingevulde moet groter dan 0 zijn";
  waarde = d;
  return "";
}
