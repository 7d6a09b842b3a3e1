// The customer observer and the article observer.
#include "DataAccess/zylObserversU.h"

#include <algorithm>

#include "classes/ports/objectStore.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/bewerkingU.h"
#include "classes/calcU.h"
#include "classes/klantU.h"
#include "classes/projectU.h"
#include "platform/scopeGuard.h"

namespace {

TProject* ProjectOf(const TKlant& klant) {
  return dynamic_cast<TProject*>(klant.GetOwner());
}

int ProjectKlantId(const TProject* project) {
  return project->GetKlant() != nullptr ? project->GetKlant()->GetID() : -1;
}

}  // namespace

void TObserver::KlantChanged(TKlant& klant) {
  if (!active_) return;
  TProject* eigenProject = ProjectOf(klant);
  if (klant.IsGewijzigd()) {
    TProjectList projecten;
    sessie_.GetProjecten(projecten);
    const auto users = std::count_if(projecten.begin(), projecten.end(), [&](TProject* p) {
      return ProjectKlantId(p) == klant.GetID();
    });
    // A project's own copy counts itself among the users.
    if (users >= (eigenProject != nullptr ? 2 : 1)) {
      klant.ResetGewijzigd();
      PropagateToProjects(klant);
    }
  }
  if (eigenProject != nullptr) return;
  TKlant* sessieKlant = sessie_.GetKlantById(klant.GetID());
  // The session's own customer is being saved by its caller already; taking
  // it over and saving it again would come back here without end.
  if (sessieKlant == nullptr || sessieKlant == &klant) return;
  sessieKlant->Assign(&klant);
  // Its projects are offered the data just below, not by its own save.
  sessieKlant->ResetGewijzigd();
  sessieKlant->update();
  PropagateToProjects(*sessieKlant);
}

void TObserver::PropagateToProjects(TKlant& klant) {
  TProjectList projecten, kandidaten, gekozen;
  sessie_.GetProjecten(projecten);
  TProject* eigenProject = ProjectOf(klant);
  for (TProject* p : projecten)
    if (p != eigenProject && ProjectKlantId(p) == klant.GetID()) kandidaten.Add(p);
  if (kandidaten.Count() == 0) return;
  if (ui_.KiesProjectenVoorKlant(klant, kandidaten, gekozen) != mrOk) return;
  ui_.BeginBusy();
  auto klaar = platform::OnExit([this] { ui_.EndBusy(); });
  for (TProject* p : gekozen) {
    p->AssignKlant(klant);
    p->SetNeedsSaving(true);
    p->update();
  }
}

void TObserver::PropagateConcrBewerking(TconcrBewerking& bewerking, int64_t nieuweNorm,
                                        int64_t oudeNorm, bool& changed) {
  changed = false;
  auto* calc = dynamic_cast<TCalc*>(bewerking.GetCalc());
  if (calc == nullptr) return;
  TconcrBewerkingList gelijk;
  calc->CollectConcrBewerkingen(bewerking.GetBewerking(), bewerking.GetBouwdeel(), gelijk);
  gelijk.Sort();
  TPrjCompList kandidaten, gekozen;
  for (TconcrBewerking* b : gelijk)
    if (b != &bewerking && b->GetNormTijd() != nieuweNorm) kandidaten.Add(b);
  if (kandidaten.Count() == 0) return;
  ui_.KiesConcrBewerkingen(kandidaten, gekozen, oudeNorm, nieuweNorm);
  if (gekozen.Count() == 0) return;
  changed = true;
  // Over a large calculation a database write per operation is what the
  // user waits for: the batch writes them together at its end.
  TUpdateBatch batch(ObjectStore());
  for (int i = 0; i < gekozen.Count(); ++i) {
    auto* b = dynamic_cast<TconcrBewerking*>(gekozen.Get(i));
    if (b == nullptr) continue;
    b->SetNormTijd(nieuweNorm);
    b->update();
  }
  batch.Schrijf();
}

void TArtikelObserver::Register(const void* receiver, TCallback onDelete, TCallback onChange) {
  entries_.push_back({receiver, std::move(onDelete), std::move(onChange), nextSerial_++});
}

void TArtikelObserver::Unregister(const void* receiver) {
  std::erase_if(entries_, [receiver](const TEntry& e) { return e.receiver == receiver; });
}

void TArtikelObserver::Notify(TArtikel& artikel, bool deleted) {
  // A callback may unregister receivers (a form that closes): walk a copy
  // of the serials and call only entries that are still registered.
  std::vector<uint64_t> serials;
  for (const TEntry& e : entries_)
    serials.push_back(e.serial);
  for (uint64_t serial : serials) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [serial](const TEntry& e) { return e.serial == serial; });
    if (it == entries_.end()) continue;
    TCallback callback = deleted ? it->onDelete : it->onChange;
    if (callback) callback(artikel);
  }
}
