// The year overview of the invoices.
#include "classes/factuurOverzichtU.h"

#include "All/zylText.h"
#include "classes/factuurHandlerU.h"

namespace {
// Reduces a difference of any size to its sign: 7 gives 1 - 0 = 1, -3 gives 0 - 1 = -1, 0 stays 0.
int FactuurCodeTeken(int verschil) {
  return (verschil > 0) - (verschil < 0);
}
}  // namespace

int VergelijkFactuurCodes(std::string_view a, std::string_view b) {
  std::string prefixA, prefixB;
  int jaarA = 0, nummerA = 0, jaarB = 0, nummerB = 0;
  // One unreadable code is enough to compare both as text. The prefixes are read but take no part
  // in the order, so equal years and numbers under two prefixes give 0.
  if (!LeesFactuurCode(a, prefixA, jaarA, nummerA) || !LeesFactuurCode(b, prefixB, jaarB, nummerB))
    return FactuurCodeTeken(CompareTextCallback(a, b));
  if (jaarA != jaarB) return FactuurCodeTeken(jaarA - jaarB);
  return FactuurCodeTeken(nummerA - nummerB);
}

// A kind outside 1 to 3 lets no invoice through.
bool FactuurPastInFilter(int soort, const TFactuur& factuur) {
  if (soort == 1) return !factuur.IsVerstuurd();
  if (soort == 2) return factuur.IsVerstuurd();
  return soort == 3;
}

std::string FactuurOverzichtTitel(int soort) {
  const char* titel = soort == 1   ? "Overzicht niet verzonden facturen"
                      : soort == 2 ? "Overzicht verzonden facturen"
                      : soort == 3 ? "Overzicht van alle facturen"
                                   : "Onbekende facturen";
  return std::string(titel) + " (van dit jaar)";
}

std::string MeestGebruiktePrefix(const std::vector<std::pair<std::string, int>>& tellingen) {
  const std::pair<std::string, int>* beste = nullptr;
  // The strict comparison keeps the first of equal counts: with 4, 7, 7 the second entry wins.
  for (const auto& telling : tellingen)
    if (beste == nullptr || telling.second > beste->second) beste = &telling;
  return beste != nullptr ? beste->first : std::string();
}

std::vector<std::string> VrijeNummerTeksten(const TFactuurList& facturen,
                                            const std::string& prefix) {
  TFactuurList metPrefix;
  facturen.GetFacturenMetPrefix(prefix, metPrefix);
  std::vector<std::string> teksten;
  const std::unique_ptr<TFactuurIntervalListO> gaten = metPrefix.GetVrijeNummers();
  for (TFactuurInterval* gat : *gaten)
    teksten.push_back(gat->GetTekst());
  return teksten;
}

void TFactuurJaarOverzicht::Laad(int jaar, TFactuurHandler* huidig) {
  jaar_ = jaar;
  huidig_ = huidig;
  // The invoice lists hold plain pointers into the projects of the previous load, so they are
  // emptied before those projects are.
  alle_.Clear();
  gefilterd_.Clear();
  projecten_.Clear();
  lader_(jaar, projecten_);
  TProject* project = huidig != nullptr ? huidig->GetProject() : nullptr;
  // -1 stands for no open project; the ID comparisons below are then skipped and no loaded project
  // is left out.
  const int huidigId = project != nullptr ? project->GetID() : -1;
  for (TProject* p : projecten_) {
    // The open project's stored invoices may be edited: its own handler
    // answers for them below.
    if (huidigId != -1 && p->GetID() == huidigId) continue;
    TFactuurHandler* handler = p->GetFactuurHandler();
    for (int i = 0; i < handler->AantalFacturen(0); ++i)
      if (handler->GetFactuur(i)->GetJaar() == jaar) alle_.Add(handler->GetFactuur(i));
  }
  // The handler holds its project's invoices of all years, so the year is tested here too.
  if (huidig != nullptr)
    for (int i = 0; i < huidig->AantalFacturen(0); ++i)
      if (huidig->GetFactuur(i)->GetJaar() == jaar) alle_.Add(huidig->GetFactuur(i));
  // The older letters keep no invoice rows: their invoices come from each
  // project's own record, the open project's through its handler.
  oude_.clear();
  oudeGefilterd_.clear();
  std::vector<TFactuurHandler*> handlers;
  if (huidig != nullptr) handlers.push_back(huidig);
  // The pointer test drops the open project itself and the ID test another object of the same
  // project; otherwise its older invoices would be listed twice.
  if (metOude_)
    for (TProject* p : metOude_())
      if (p != nullptr && p != project && (huidigId == -1 || p->GetID() != huidigId))
        handlers.push_back(p->GetFactuurHandler());
  // The list borrows these records from the handlers. Once a handler reads its older invoices
  // again, the pointers no longer hold and Laad must run again.
  for (TFactuurHandler* handler : handlers)
    for (const auto& oud : handler->OudeFacturen())
      if (YearOfDate(oud->datum) == jaar) oude_.push_back(oud.get());
}

// Starts from the full lists each time, so another kind can be chosen without a new Laad.
void TFactuurJaarOverzicht::Filter(int soort) {
  gefilterd_.Clear();
  for (TFactuur* factuur : alle_)
    if (FactuurPastInFilter(soort, *factuur)) gefilterd_.Add(factuur);
  // Printed, so sent: they pass "Verzonden" and "Allemaal".
  oudeGefilterd_.clear();
  if (soort == 2 || soort == 3) oudeGefilterd_ = oude_;
}

// Orders only the filtered list, which Filter refills in load order, so call this after each
// Filter.
void TFactuurJaarOverzicht::SorteerOpCode() {
  gefilterd_.Sort(
      [](TFactuur* a, TFactuur* b) { return VergelijkFactuurCodes(a->GetCode(), b->GetCode()); });
}

bool TFactuurJaarOverzicht::IsVanHuidigProject(const TOudeFactuur* factuur) const {
  return huidig_ != nullptr && factuur != nullptr && factuur->project == huidig_->GetProject();
}

// Compares handlers by identity, where the older letters' invoices are matched by their project.
bool TFactuurJaarOverzicht::IsVanHuidigProject(const TFactuur* factuur) const {
  return huidig_ != nullptr && factuur != nullptr && factuur->GetHandler() == huidig_;
}
