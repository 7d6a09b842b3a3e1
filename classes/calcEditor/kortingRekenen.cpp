#include "classes/calcEditor/kortingRekenen.h"

#include <cmath>
#include <cstdlib>

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/btwU.h"

namespace {

// The dialog is given the rate as a number; the VAT rule takes it in the
// stored form.
TMoney Percentage(double btwPerc) {
  return static_cast<TMoney>(std::llround(btwPerc * MoneyScale));
}

}  // namespace

TKortingStand KortingVanBedrag(TMoney basis, double btwPerc, bool metBtw, bool isKorting,
                               TMoney bedrag) {
  TKortingStand stand;
  const TMoney c = isKorting ? -bedrag : bedrag;
  stand.IsKorting = isKorting;
  stand.Bedrag = std::llabs(c);
  stand.TotaalMetKorting = basis + c;
  stand.Btw = BtwBedrag(stand.TotaalMetKorting, Percentage(btwPerc));
  stand.Totaal =
      metBtw ? InclBtw(stand.TotaalMetKorting, Percentage(btwPerc)) : stand.TotaalMetKorting;
  return stand;
}

TKortingStand KortingVanKorting(TMoney basis, double btwPerc, bool metBtw, TMoney korting) {
  return KortingVanBedrag(basis, btwPerc, metBtw, korting >= 0, std::llabs(korting));
}

TKortingStand KortingVanTotaal(TMoney basis, double btwPerc, bool metBtw, TMoney totaal) {
  TKortingStand stand;
  TMoney delta;
  if (metBtw) {
    // The amount whose total with VAT is the typed one; a total no amount
    // reaches (a rate's steps skip cents) becomes the nearest below it, as
    // the quotation will print it.
    const TMoney excl = ExclBtw(totaal, Percentage(btwPerc));
    stand.Btw = BtwBedrag(excl, Percentage(btwPerc));
    stand.Totaal = InclBtw(excl, Percentage(btwPerc));
    delta = excl - basis;
  } else {
    delta = totaal - basis;
    stand.Btw = BtwBedrag(totaal, Percentage(btwPerc));
  }
  stand.IsKorting = delta < 0;
  stand.Bedrag = std::llabs(delta);
  stand.TotaalMetKorting = basis + delta;
  if (!metBtw) stand.Totaal = totaal;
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
