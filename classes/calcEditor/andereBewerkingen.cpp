/*
 * Carries a change on one concrete operation over to similar operations in the same calculation.
 * Each Pas...ToeOpAndere function builds a visitor with its own matching rule, walks the
 * calculation, hands the matches to the chooser and writes the new value to the operations that
 * come back in gekozen. The edited article must already hold its new value when these functions
 * are called, since they read the catalogue article and, for a replaced article, the consumption
 * from it.
 */
#include "classes/calcEditor/andereBewerkingen.h"

#include <cmath>

#include "classes/artikelU.h"
#include "classes/calcU.h"
#include "classes/concrArtikelU.h"
#include "classes/prijsU.h"

namespace {

// The whole calculation the operation belongs to, in visiting order.
void LoopCalculatieAf(TconcrBewerking& op, TVisitor& visitor) {
  // An operation without a calculation visits nothing, so the visitor stays empty and no offer
  // follows.
  if (TBaseCalc* calc = op.GetCalc()) calc->Accept(visitor);
}

}  // namespace

void TBewerkingenVerzamelaar::GetBewerkingen(TconcrBewerkingList& lijst) const {
  for (TconcrBewerking* op : gevonden_)
    lijst.Add(op);
}

bool TBewerkingenVerzamelaar::ZelfdeBewerkingOpBouwdeel(TconcrBewerking& op) const {
  return op.GetBewerking() == bewerking_ && op.GetBouwdeel() == bouwdeel_;
}

TArtikel* TBewerkingenVerzamelaar::CatalogusArtikel(TconcrBewerking& op) {
  TConcrArtikel* a = op.GetConcrArtikel();
  return a != nullptr ? a->GetArtikel() : nullptr;
}

bool TartikelNormVisitor::Past(TconcrBewerking& op) const {
  TArtikel* artikel = CatalogusArtikel(op);
  // The null test keeps an operation without a catalogue article from matching a visitor that was
  // itself given null.
  return ZelfdeBewerkingOpBouwdeel(op) && artikel != nullptr && artikel == artikel_;
}

bool TartikelPrijsVisitor::Past(TconcrBewerking& op) const {
  TArtikel* artikel = CatalogusArtikel(op);
  return artikel != nullptr && artikel == artikel_;
}

bool TDifferentArtikelVisitor::Past(TconcrBewerking& op) const {
  // A concrete article without a catalogue article also counts as different, as its null differs
  // from the article sought.
  return ZelfdeBewerkingOpBouwdeel(op) && op.GetConcrArtikel() != nullptr &&
         CatalogusArtikel(op) != artikel_;
}

void ZetNormVerbruikPerToonEenheid(TConcrArtikel& artikel, double perToonEenheid, double& oud,
                                   double& nieuw) {
  // The old value has to be read before the setter replaces it. Both values are read back per
  // unit, not taken from the typed figure.
  oud = artikel.GetNormVerbruik();
  artikel.SetNormVerbruikPerToonEenheid(perToonEenheid);
  nieuw = artikel.GetNormVerbruik();
}

void PasNormVerbruikToeOpAndere(TConcrArtikel& artikel, double nieuw, double oud,
                                TAndereBewerkingenKeuze& keuze) {
  TconcrBewerking* op = artikel.GetConcrBewerking();
  if (nieuw == oud || op == nullptr) return;
  TartikelNormVisitor visitor(op->GetBewerking(), artikel.GetArtikel(), op->GetBouwdeel());
  LoopCalculatieAf(*op, visitor);
  // The edited operation is among them: only more than one is an offer.
  if (visitor.Count() <= 1) return;
  TconcrBewerkingList aangeboden, gekozen;
  visitor.GetBewerkingen(aangeboden);
  keuze.KiesNormVerbruik(aangeboden, gekozen, nieuw, oud);
  // The consumption is stored with four implied decimals: 1.25 becomes 12500.
  for (TconcrBewerking* b : gekozen)
    b->SetVerbruik(static_cast<int64_t>(std::llround(nieuw * 10000)));
}

void PasPrijsToeOpAndere(TConcrArtikel& artikel, TMoney nieuw, TMoney oud,
                         TAndereBewerkingenKeuze& keuze) {
  TconcrBewerking* op = artikel.GetConcrBewerking();
  if (nieuw == oud || op == nullptr) return;
  // A price follows the catalogue article alone, so operations of other kinds and on other
  // building parts are offered it too.
  TartikelPrijsVisitor visitor(artikel.GetArtikel());
  LoopCalculatieAf(*op, visitor);
  if (visitor.Count() < 2) return;
  TconcrBewerkingList aangeboden, gekozen;
  visitor.GetBewerkingen(aangeboden);
  keuze.KiesPrijs(aangeboden, gekozen, nieuw, oud);
  for (TconcrBewerking* b : gekozen)
    if (TConcrArtikel* a = b->GetConcrArtikel()) a->SetPrijs(PrijsVerkoop, nieuw);
}

void PasArtikelToeOpAndere(TArtikel* oudArtikel, TConcrArtikel& artikel,
                           TAndereBewerkingenKeuze& keuze) {
  TconcrBewerking* op = artikel.GetConcrBewerking();
  TArtikel* nieuw = artikel.GetArtikel();
  if (nieuw != oudArtikel && op != nullptr && nieuw != nullptr) {
    TDifferentArtikelVisitor visitor(op->GetBewerking(), nieuw, op->GetBouwdeel());
    LoopCalculatieAf(*op, visitor);
    TconcrBewerkingList aangeboden, gekozen;
    visitor.GetBewerkingen(aangeboden);
    // The edited operation is never offered its own article, so here a single remaining operation
    // is enough for an offer.
    aangeboden.ExtractItem(op);
    if (aangeboden.Count() > 0) {
      keuze.KiesArtikel(*op, aangeboden, gekozen, nieuw, oudArtikel);
      for (TconcrBewerking* b : gekozen) {
        TConcrArtikel* a = b->GetConcrArtikel();
        if (a == nullptr) continue;
        a->SetCatalogusArtikel(nieuw);
        // The norm time and consumption come from the edited operation, while the price and
        // packaging come from the new catalogue article. Without a catalogue price the old sales
        // price stays.
        b->SetNormTijd(op->GetNormTijd());
        a->SetNormVerbruik(artikel.GetNormVerbruik());
        if (TArtikelPrijs* prijs = nieuw->GetPrijs())
          a->SetPrijs(PrijsVerkoop, prijs->GetPrijs(PrijsVerkoop));
        a->SetVerpakking(nieuw->GetVerpakking());
      }
    }
  }
  artikel.update();
}
