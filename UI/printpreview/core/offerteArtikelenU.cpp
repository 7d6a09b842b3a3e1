/*
 * Turns the articles of a calculation into a printed table of quantities, prices and amounts. The
 * first function merges the collected articles into lines, and the second writes those lines to
 * the model under a header. Quantities are plain doubles while merging and become scaled integers
 * again for printing.
 */
#include "UI/printpreview/core/offerteArtikelenU.h"

#include <cmath>

#include "UI/printpreview/core/verbruikOverzichtU.h"
#include "classes/artikelU.h"
#include "classes/calcU.h"
#include "classes/concrArtikelU.h"
#include "classes/verbruikU.h"
#include "classes/verpakkingObjWrapper.h"

namespace {

constexpr int kVerkoop = 1;

// An invalid usage counts as 0, so its article still gets a line.
double Verbruik(const TConcrArtikel& artikel) {
  return artikel.IsVerbruikGeldig() ? static_cast<double>(artikel.GetVerbruik()) / MoneyScale : 0;
}

}  // namespace

// Appends to the list without clearing it. Only neighbours merge, so the order left by
// ControleerEnSorteer decides which entries come together.
void MaakVerbruikArtikelen(TCalc& calc, TVerbruikArtikelListO& lijst) {
  TConcrArtikelList artikelen;
  calc.CollectConcrArtikelen(artikelen);
  artikelen.ControleerEnSorteer();
  const TArtikel* vorige = nullptr;
  TMoney vorigePrijs = -1 * MoneyScale;
  TVerbruikArtikel* huidig = nullptr;
  for (TConcrArtikel* artikel : artikelen) {
    TArtikel* catalogus = artikel->GetArtikel();
    if (catalogus == nullptr) continue;
    // The price must match too: 2,5 and 1,5 at one price become one line of 4, while a different
    // price starts a new line.
    if (huidig != nullptr && catalogus == vorige && artikel->GetPrijs(kVerkoop) == vorigePrijs) {
      huidig->SetAantal(huidig->GetAantal() + Verbruik(*artikel));
      continue;
    }
    huidig = new TVerbruikArtikel();
    huidig->SetArtikel(catalogus);
    huidig->SetAantal(Verbruik(*artikel));
    huidig->SetKostenPerEenheid(kVerkoop, artikel->GetPrijs(kVerkoop));
    // The pointer stays in use after the add, since later equal articles raise the quantity
    // through it.
    lijst.Add(huidig);
    vorige = catalogus;
    vorigePrijs = artikel->GetPrijs(kVerkoop);
  }
}

void BouwOfferteArtikelen(TCalc& calc, TAlineaModel& model) {
  TVerbruikArtikelListO lijst;
  MaakVerbruikArtikelen(calc, lijst);
  // Leaving here keeps a lone header from being printed.
  if (lijst.IsEmpty()) return;
  using enum TAlineaTabSoort;
  TAlinea kop;
  kop.markerLettertype = true;
  kop.rand = true;
  kop.tabs = {{4000, Links}, {5000, Links}, {6000, Links}, {7300, Links}};
  model.Nieuw(kop);
  model.Schrijf(MetTabs({"Artikel", "verbruik", "eenheid", "prijs(verk)/eenh", "bedrag"}), true);
  for (TVerbruikArtikel* v : lijst) {
    TAlinea regel;
    regel.markerLettertype = true;
    // The rows have their own stops, since their figures align on the decimal comma while the
    // header texts start at left stops.
    regel.tabs = {{4300, Decimaal}, {5200, Links}, {6600, Decimaal}, {7950, Decimaal}};
    model.Nieuw(regel);
    const std::string eenheid = GetToonEenheidNaam(v, false);
    const TMoney prijs = GetVerpakkingPrijs(v, kVerkoop);
    // The amount of the quantity and price as printed (four decimals each):
    // a list of what the quotation needs, recomputed by whoever orders it.
    const int64_t verbruik = std::llround(GetVerpakkingVerbruik(v) * MoneyScale);
    // Price and quantity both carry MoneyScale, so one factor is divided out: 2,5 units at 4,00
    // give 10,00.
    const TMoney bedrag = MulDivToCents(prijs, verbruik, MoneyScale);
    model.Schrijf(MetTabs({v->GetArtikel()->GetName(), NumberText(verbruik, 2, 4), eenheid,
                           EenheidsPrijsTekst(prijs) + "/" + eenheid, MoneyToStr(bedrag)}));
  }
}
