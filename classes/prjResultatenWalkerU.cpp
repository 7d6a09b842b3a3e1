// The results walker, its records and totals.
#include "classes/prjResultatenWalkerU.h"

#include <cmath>
#include <vector>

#include "classes/ports/objectStore.h"
#include "classes/ports/surchargeStore.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/calcU.h"
#include "classes/klantU.h"
#include "classes/orders.h"
#include "classes/toeslagenHandlerU.h"

namespace {

constexpr const char* kResultOnbekend = "?";
constexpr const char* kResultNogGeenVerbruik =
    "Het verbruik is nog niet ingevuld. De resultaten zijn nog niet bekend.";
constexpr const char* kResultNogBezig =
    "U werkt misschien nog aan dit project. De resultaten zijn nog niet bekend";
constexpr const char* kResultHoogPerc = "Onwaarschijnlijk hoog winstpercentage";
constexpr const char* kResultLaagPerc = "Onwaarschijnlijk laag winstpercentage";
constexpr const char* kResultOnberekenbaar = "Onberekenbaar percentage";

std::string ResultWinstPercText(TMoney inkomsten, TMoney kostprijs) {
  double perc = 0;
  if (!PercentageDifference(perc, kostprijs, inkomsten)) return kResultOnbekend;
  return PercentageText(true, static_cast<TMoney>(std::llround(perc * MoneyScale)));
}

// A stored amount the project has not computed yet (-1000.00, within the
// money tolerance).
bool ResultNietBerekend(TMoney amount) {
  return MoneyEqual(amount, NietBerekend);
}

// A project whose income comes from its calculation and extra work
// computed now, its stored totals missing.
bool ResultBerekenUitCalc(const TProject& project) {
  return !project.IsRegiewerk() && (ResultNietBerekend(project.GetCalcBedragMoney(1)) ||
                                    ResultNietBerekend(project.GetOpgeslagenMeerwerkBedrag(1)));
}

// A project's income: its calculation and its extra work, the latter at the
// amount it was accepted for when it was; the same whether its totals are
// worked out now or read as stored (the first walk after a change left the
// accepted amount out, the next one counted it).
TMoney ResultInkomsten(const TProject& project, TMoney calculatie, TMoney meerwerk) {
  return calculatie + (project.GetMwAangenomen() ? project.GetMwAangenomenBedrag() : meerwerk);
}

TBaseVerbruikHandler& ResultOrderOf(TProject& project) {
  if (project.GetOrder() == nullptr) project.CreateOrder();
  return *project.GetOrder();
}

}  // namespace

std::string TPrjResultOverzicht::WinstPercText() const {
  return ResultWinstPercText(Inkomsten, Kostprijs);
}

void TResultPerKlantOverzicht::Add(const TPrjResultOverzicht& record) {
  projecten_.Add(record.GetProject());
  Kostprijs += record.Kostprijs;
  Inkomsten += record.Inkomsten;
}

std::string TResultPerKlantOverzicht::WinstPercText() const {
  return ResultWinstPercText(Inkomsten, Kostprijs);
}

TResultPerKlantOverzicht* TresultPerKlantOverzichtList::FindKlant(const TKlant* klant) const {
  if (klant == nullptr) return nullptr;
  for (TResultPerKlantOverzicht* record : *this)
    if (record->GetKlant() != nullptr && record->GetKlant()->GetID() == klant->GetID())
      return record;
  return nullptr;
}

TResultPerKlantOverzicht* TresultPerKlantOverzichtList::AddResult(const TPrjResultOverzicht& record,
                                                                  bool& isNew) {
  TKlant* klant = record.GetProject()->GetKlant();
  ZYL_ASSERT(klant != nullptr, "resultaat van een project zonder klant");
  TResultPerKlantOverzicht* perKlant = FindKlant(klant);
  isNew = perKlant == nullptr;
  if (isNew) perKlant = Add(new TResultPerKlantOverzicht(klant));
  perKlant->Add(record);
  return perKlant;
}

void TTotResultaten::Add(int index, TMoney amount) {
  ZYL_ASSERT(index == 0 || index == 1, "totaal buiten 0..1");
  bedrag_[index] += amount;
}

TMoney TTotResultaten::Get(int index) const {
  ZYL_ASSERT(index == 0 || index == 1, "totaal buiten 0..1");
  return bedrag_[index];
}

bool TTotResultaten::ProfitPercentText(TMoney& percentage, std::string& warning) const {
  percentage = 0;
  warning.clear();
  if (bedrag_[0] <= 0) {
    warning = kResultOnberekenbaar;
    return false;
  }
  percentage = static_cast<TMoney>(
      DivHalfEven(static_cast<__int128>(Winst()) * 100 * MoneyScale, bedrag_[0]));
  if (percentage > 200 * MoneyScale)
    warning = kResultHoogPerc;
  else if (percentage < -200 * MoneyScale)
    warning = kResultLaagPerc;
  return true;
}

std::string TTotResultaten::PercentText() const {
  TMoney percentage = 0;
  std::string warning;
  ProfitPercentText(percentage, warning);
  if (!warning.empty()) return kResultOnbekend;
  return MoneyToStr2(percentage) + "%";
}

void TPrjResultatenWalker::CollectProjects() {
  TAllProjectWalker::CollectProjects();
  FilterOpPeriode();
}

void TPrjResultatenWalker::LeesVooruit() {
  std::vector<int> calcIds;
  for (TBaseProjectOverzicht* record : Overzichten()) {
    TProject& project = *record->GetProject();
    if (!ResultBerekenUitCalc(project)) continue;
    TBaseCalc* calc = project.GetCalcOf();
    if (calc == nullptr || calc->GetID() < 0) continue;
    TToeslagenHandler* toeslagen = calc->GetToeslagenHandler();
    if (toeslagen != nullptr && !toeslagen->IsGeladen()) calcIds.push_back(calc->GetID());
  }
  try {
    SurchargeStore().LeesProjectToeslagenVooruit(calcIds);
  } catch (const Exception&) {
    // Only a shortcut: each calculation then reads its own rows, and a
    // failure there is reported with its project.
    SurchargeStore().VergeetVooruitGelezenToeslagen();
  }
}

void TPrjResultatenWalker::WalkProjects() {
  // The totals computed on the way are written together when the walk ends,
  // through one open table, instead of one statement and flush per project.
  TUpdateBatch batch(ObjectStore());
  LeesVooruit();
  struct TVergeet {
    ~TVergeet() { SurchargeStore().VergeetVooruitGelezenToeslagen(); }
  } vergeet;
  TAllProjectWalker::WalkProjects();
  try {
    batch.Schrijf();
  } catch (const Exception& e) {
    // Only stored totals are lost: the next walk computes them again.
    ShowPlainMessage(e.Message());
  }
}

void TPrjResultatenWalker::ForgetResults() {
  // The customer records point into the projects the abort frees, and the
  // totals would no longer match any row.
  laatsteKlant_ = nullptr;
  perKlant_.Clear();
  totalen_.Clear();
}

void TPrjResultatenWalker::FilterOpPeriode() {
  // Both days belong to the period, as everywhere a period is chosen.
  TBaseProjectOverzichtListO& list = OverzichtList();
  for (int i = list.Count() - 1; i >= 0; --i)
    if (!periode_.Contains(list.Get(i)->GetProject()->GetStartDatum())) list.Delete(i);
}

bool TPrjResultatenWalker::AcceptProject(TProject& project) {
  ClearReason();
  if (project.GetProjectState() == 0) {
    SetReason(kResultNogGeenVerbruik);
    return false;
  }
  if (project.GetProjectState() == 1 && !project.IsInArchief()) {
    SetReason(kResultNogBezig);
    return false;
  }
  return true;
}

void TPrjResultatenWalker::ComputeProject(TProject& project) {
  auto* record = static_cast<TPrjResultOverzicht*>(OverviewOf(&project));
  ZYL_ASSERT(record != nullptr, "resultatenoverzicht zonder record voor het project");
  TMoney inkomsten = 0;
  TMoney kostprijs = 0;
  if (project.IsRegiewerk()) {
    if (ResultNietBerekend(project.GetVerbruikBedragMoney(1)) ||
        ResultNietBerekend(project.GetVerbruikBedragMoney(0))) {
      TBaseVerbruikHandler& order = ResultOrderOf(project);
      inkomsten = order.GetTotaalNaKorting(1);
      kostprijs = order.GetTotaalNaKorting(0);
      // Stored with the project, so the next walk reads them back instead of
      // computing them again.
      order.StoreTotalsInProject();
      project.update();
    } else {
      inkomsten = project.GetVerbruikBedragMoney(1);
      kostprijs = project.GetVerbruikBedragMoney(0);
    }
  } else if (ResultBerekenUitCalc(project)) {
    TBaseCalc* calc = project.GetCalcOf();
    TBaseVerbruikHandler* meerwerk = project.GetMeerWerk();
    inkomsten = ResultInkomsten(project, calc == nullptr ? 0 : calc->GetTotaalExclBtw(1),
                                meerwerk->GetTotaalNaKorting(1));
    if (calc != nullptr) calc->StoreTotalsInProject();
    meerwerk->StoreTotalsInProject();
    kostprijs = ResultOrderOf(project).GetTotaalNaKorting(0) + meerwerk->GetTotaalNaKorting(0);
    project.update();
  } else {
    inkomsten = ResultInkomsten(project, project.GetCalcBedragMoney(1),
                                project.GetOpgeslagenMeerwerkBedrag(1));
    kostprijs = ResultNietBerekend(project.GetVerbruikBedragMoney(0))
                    ? ResultOrderOf(project).GetTotaalNaKorting(0)
                    : project.GetVerbruikBedragMoney(0);
  }
  record->Inkomsten = RoundMoneyToCents(inkomsten);
  record->Kostprijs = RoundMoneyToCents(kostprijs);
  totalen_.Add(0, record->Kostprijs);
  totalen_.Add(1, record->Inkomsten);
  bool isNew = false;
  laatsteKlant_ = perKlant_.AddResult(*record, isNew);
  if (isNew && OnNieuweKlant) OnNieuweKlant(*this);
  if (OnProjectComputed) OnProjectComputed(*this);
}
