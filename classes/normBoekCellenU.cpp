// The norm book's cell rules.
#include "classes/normBoekCellenU.h"

#include <charconv>
#include <cmath>

#include "All/zylMoney.h"
#include "All/zylText.h"
#include "classes/normU.h"
#include "classes/eenheidU.h"

namespace {

constexpr TColor kPaars = 0x800080;
constexpr TColor kArtikelKleur = 0x80FFFF;

// value / 10000 with at most the given decimals, the program's decimal sign.
std::string Decimalen(int64_t waarde, int decimalen) {
  const double d = static_cast<double>(waarde) / 10000.0;
  const double schaal = std::pow(10.0, decimalen);
  const double afgerond = std::round(d * schaal) / schaal;
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, afgerond, std::chars_format::fixed,
                                 decimalen);
  std::string tekst(buffer, ec == std::errc() ? end : buffer);
  if (tekst.find('.') != std::string::npos) {
    while (!tekst.empty() && tekst.back() == '0')
      tekst.pop_back();
    if (!tekst.empty() && tekst.back() == '.') tekst.pop_back();
  }
  for (char& c : tekst)
    if (c == '.') c = DecimalSeparatorChar();
  return tekst;
}

const TNorm* AlsNorm(const TBaseNorm* norm) {
  return dynamic_cast<const TNorm*>(norm);
}

bool Verboden(const TBaseNorm* norm) {
  return dynamic_cast<const TForbiddenNorm*>(norm) != nullptr;
}

bool HeeftDimensie(const TNorm* n) {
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
      return Decimalen(n->GetTijd(), 1) + " min/" + n->EenheidTekst();
    case nwArtikel:
      if (Verboden(n) || n->GetArtikelSoort() == nullptr) return "";
      return n->GetArtikelSoort()->GetName();
    case nwVerbruik: {
      if (n->GetVerbruik() == NormNietGezet) return "geen";
      const std::string eenheid = n->GetVerbruikEenheid() != nullptr ? n->GetVerbruikEenheid()->GetName() : "";
      return Decimalen(n->GetVerbruik(), 6) + " " + eenheid + "/" + n->EenheidTekst();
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
  return weergave == nwVerbruik && n->GetVerbruik() >= 0;
}

bool NormHerstelbaar(const TBaseNorm* norm, int weergave) {
  if (!NormBewerkbaar(norm, weergave)) return false;
  const auto* user = dynamic_cast<const TUserNorm*>(norm);
  if (user == nullptr || user->GetProgNorm() == nullptr) return false;
  return weergave == nwNormtijd ? user->IsNormTijdGewijzigd() : user->IsVerbruikGewijzigd();
}

std::string NormWaardeTekst(const TBaseNorm* norm, int weergave) {
  const TNorm* n = AlsNorm(norm);
  if (n == nullptr) return "";
  return weergave == nwNormtijd ? Decimalen(n->GetTijd(), 1) : Decimalen(n->GetVerbruik(), 6);
}

std::string LeesNormWaarde(const std::string& tekst, double& waarde) {
  const std::string melding = CheckMoneyText(TrimText(tekst));
  if (!melding.empty()) return melding;
  std::string punt = TrimText(tekst);
  for (char& c : punt)
    if (c == ',') c = '.';
  double d = 0;
  const auto [end, ec] = std::from_chars(punt.data(), punt.data() + punt.size(), d);
  if (ec != std::errc() || end != punt.data() + punt.size()) return "Geen geldig getal";
  if (d < 0) return "De ingevulde moet groter dan 0 zijn";
  waarde = d;
  return "";
}
