// The glass calculator: panes, filters and the NEN judgement.
#include "classes/glasCalculatorU.h"

#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/calcU.h"
#include "classes/producentU.h"

namespace {

template <class Keep>
void Filter(TRuitList& list, Keep keep) {
  // Backwards, because Delete moves the later panes down one place: going forwards would skip the
  // pane after each one removed.
  for (int i = list.Count() - 1; i >= 0; --i)
    if (!keep(list.Get(i))) list.Delete(i);
}

}  // namespace

void TGlasCalculator::Bind(TCalc* calc) {
  // A second call does nothing, even with another calculation; the first binding stays.
  if (calc_ != nullptr) return;
  ZYL_ASSERT(calc != nullptr, "glascalculator zonder calculatie");
  calc_ = calc;
  LoadRuiten();
}

void TGlasCalculator::LoadRuiten() {
  // Cleared first, so that calling this again reads the panes anew instead of adding them twice.
  ruiten_.Clear();
  SessionGlass().GetGlasRuiten(ruiten_);
}

// Appends the same pane objects, not copies, and leaves what the list already holds. Filtering the
// caller's list keeps ruiten_ complete.
void TGlasCalculator::CopyRuiten(TRuitList& list) const {
  for (TRuit* ruit : ruiten_)
    list.Add(ruit);
}

std::string TGlasCalculator::WindGebiedNaam(int regio) {
  switch (regio) {
    case 1:
      return "Noordkant NH en waddeneilanden";
    case 2:
      return "Zuidkant NH, Gr,Fr,FLevo,ZH en Zeeland";
    case 3:
      return "ZO-Nederland";
    default:
      return "Onbekend";
  }
}

// The starting values of -1 fail both tests, so a location that was never set is incomplete.
bool TGlasCalculator::IsCompleet() const {
  return locatie_.hoogte >= 1 && locatie_.regio >= 1 && locatie_.regio <= 3;
}

int TGlasCalculator::ControleerGegevens() {
  if (IsCompleet()) return mrOk;
  // The calculation and the user interface are needed only for the dialog; with a complete
  // location this works without them.
  ZYL_ASSERT(calc_ != nullptr && gSessionUI != nullptr, "glasgegevens zonder calculatie");
  return gSessionUI->ShowGlasInfo(*calc_);
}

void TGlasCalculator::FilterGlasSoort(TRuitList& list, uint8_t soort) {
  Filter(list, [soort](TRuit* r) { return r->GetGlasSoort() == soort; });
}

void TGlasCalculator::FilterGelaagd(TRuitList& list, bool gelaagd) {
  Filter(list, [gelaagd](TRuit* r) { return r->IsGelaagd() == gelaagd; });
}

void TGlasCalculator::FilterDubbelGlas(TRuitList& list, bool dubbelglas) {
  Filter(list, [dubbelglas](TRuit* r) { return r->IsDubbelGlas() == dubbelglas; });
}

void TGlasCalculator::FilterGefigureerd(TRuitList& list, bool gefigureerd) {
  Filter(list, [gefigureerd](TRuit* r) { return r->IsFiguratief() == gefigureerd; });
}

void TGlasCalculator::FilterProducent(TRuitList& list, bool actief,
                                      const TNamedIdObject* producent) {
  if (!actief) return;
  // Compared by pointer. An active filter with a null producent keeps just the panes that have no
  // supplier.
  Filter(list, [producent](TRuit* r) { return r->GetProducent() == producent; });
}

void TGlasCalculator::FilterNEN(TRuitList& list, bool actief, float oppervlakte) const {
  if (!actief) return;
  // Judgement 0 is dropped as well as 2: a pane that can't be judged doesn't pass the filter.
  Filter(list, [&](TRuit* r) { return NENOordeel(r, oppervlakte) == 1; });
}

void TGlasCalculator::Producenten(TNamedIDlist& list) const {
  for (TRuit* ruit : ruiten_) {
    Tproducent* producent = ruit->GetProducent();
    // The look-up also covers suppliers that were in the list before the call.
    if (producent != nullptr && list.IndexOf(producent) < 0) list.Add(producent);
  }
}

// Asked from the session on each call and may be null, which the judging methods test before use.
TGlasNenTable* TGlasCalculator::Tabel() const {
  return SessionGlass().GetGlasNenTable();
}

// The pane selects the column and the stored location the row; their cell is the largest area
// allowed.
int TGlasCalculator::NENOordeel(const TRuit* ruit, float oppervlakte) const {
  if (ruit == nullptr || Tabel() == nullptr) return 0;
  const int kolom = Tabel()->ZoekKolom(ruit);
  if (kolom < 0) return 0;
  TGlasNenRow* rij = Tabel()->FindRijVoor(locatie_);
  if (rij == nullptr) return 0;
  // The limit itself is still allowed: with a maximum of 2.5, an area of 2.5 gives 1 and 2.75
  // gives 2.
  return rij->GetMaxOppervlak(kolom) >= oppervlakte ? 1 : 2;
}

TNENRuit* TGlasCalculator::NENRuit(const TRuit* ruit) const {
  ZYL_ASSERT(ruit != nullptr, "NENRuit zonder ruit");
  return Tabel() ? Tabel()->ZoekNENRuit(ruit) : nullptr;
}

bool TGlasCalculator::MaxOppervlak(const TRuit* ruit, TGlasKeuze& keuze) const {
  if (ruit == nullptr || Tabel() == nullptr) return false;
  const int kolom = Tabel()->ZoekKolom(ruit);
  if (kolom < 0) return false;
  // The row follows from the location in keuze, not from locatie_, so a selection can be tried
  // without changing the calculator. Its area is written only on success.
  TGlasNenRow* rij = Tabel()->FindRijVoor(keuze);
  if (rij == nullptr) return false;
  keuze.oppervlakte = rij->GetMaxOppervlak(kolom);
  return true;
}

bool TGlasCalculator::KanLichter(const TRuit* ruit, float oppervlakte) const {
  if (ruit == nullptr || Tabel() == nullptr) return false;
  TIntList kolommen;
  Tabel()->GetKolommen(ruit->IsDubbelGlas(), ruit->IsGelaagd(), kolommen);
  TGlasNenRow* rij = Tabel()->FindRijVoor(locatie_);
  if (kolommen.Count() == 0 || rij == nullptr) return false;
  const int kolom = Tabel()->ZoekKolom(ruit);
  const int plaats = kolommen.IndexOf(kolom);
  ZYL_ASSERT(plaats >= 0, "de ruit past op geen kolom van zijn opbouw");
  // Looks at the column just before the pane's own among those of the same build; the first has
  // none before it. The margin of 0.01 demands some room: with a limit of 2.00 there, an area of
  // 1.98 passes and 1.995 does not.
  return plaats > 0 && rij->GetMaxOppervlak(kolommen.Get(plaats - 1)) - 0.01 > oppervlakte;
}
