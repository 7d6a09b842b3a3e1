#include "classes/calcEditor/kortingRekenen.h"

#include <cmath>
#include <cstdlib>

#include "All/zylFormat.h"
#include "All/zylText.h"

namespace {

double AlsGetal(TMoney bedrag) {
  return static_cast<double>(bedrag) / MoneyScale;
}

TMoney BtwVan(TMoney bedrag, double btwPerc) {
  return RoundToCents(AlsGetal(bedrag) * btwPerc / 100.0);
}

}  // namespace

TKortingStand KortingVanBedrag(TMoney basis, double btwPerc, bool metBtw, bool isKorting,
                               TMoney bedrag) {
  TKortingStand stand;
  const TMoney c = isKorting ? -bedrag : bedrag;
  stand.IsKorting = isKorting;
  stand.Bedrag = std::llabs(c);
  stand.TotaalMetKorting = basis + c;
  stand.Btw = BtwVan(stand.TotaalMetKorting, btwPerc);
  stand.Totaal = metBtw ? RoundToCents(AlsGetal(stand.TotaalMetKorting) * (btwPerc + 100.0) / 100.0)
                        : stand.TotaalMetKorting;
  return stand;
}

TKortingStand KortingVanKorting(TMoney basis, double btwPerc, bool metBtw, TMoney korting) {
  return KortingVanBedrag(basis, btwPerc, metBtw, korting >= 0, std::llabs(korting));
}

TKortingStand KortingVanTotaal(TMoney basis, double btwPerc, bool metBtw, TMoney totaal) {
  TKortingStand stand;
  TMoney delta;
  if (metBtw) {
    const TMoney excl = RoundToCents(AlsGetal(totaal) * 100.0 / (btwPerc + 100.0));
    stand.Btw = totaal - excl;
    delta = excl - basis;
  } else {
    delta = totaal - basis;
    stand.Btw = BtwVan(totaal, btwPerc);
  }
  stand.IsKorting = delta < 0;
  stand.Bedrag = std::llabs(delta);
  stand.TotaalMetKorting = basis + delta;
  stand.Totaal = totaal;
  return stand;
}

std::string KortingBtwLabel(double btwPerc) {
  std::string perc =
      MoneyToStrDec(true, 1, static_cast<TMoney>(std::llround(btwPerc * MoneyScale)));
  return "BTW (" + perc + "%)";
}

std::string KortingTotaalLabel(bool isKorting, bool metBtw) {
  std::string tekst = std::string("Totaal incl. ") + (isKorting ? "korting" : "afronding") +
                      (metBtw ? " en BTW" : "");
  return TrimText(tekst) + ".";
}

std::string RedenKortingHint(bool isKorting, const std::string& reden) {
  if (reden.empty())
    return Format("Vul de reden van de %s in.", isKorting ? "korting" : "afronding");
  return Format("%s: %s", isKorting ? "Korting" : "Afronding", reden);
}

std::string BouwplaatsTotaalTekst(int som) {
  std::string getal = std::to_string(som);
  if (getal.size() < 4) getal.insert(0, 4 - getal.size(), ' ');
  return getal + "%";
}
