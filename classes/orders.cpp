// The consumption handlers: their place in the project, loading, saving,
// removal, totals and visits.
#include "classes/orders.h"

#include "DataAccess/ZylData.h"
#include "classes/visitorU.h"

TBaseVerbruikHandler::TBaseVerbruikHandler(int id, TProject* project) : TProjectPart(id, true) {
  SetChildGroupCount(3);
  SetOwner(project);
}

void TBaseVerbruikHandler::WisVerbruik() {
  for (int g = 0; g < ChildGroupCount(); ++g)
    ClearChildGroup(g);
  SetOpened(false);
  SetLoaded(false);
}

void TBaseVerbruikHandler::load() {
  TProject* project = GetProject();
  if (IsOpened() || project == nullptr || project->GetID() == -1) return;
  SetOpened(true);
  TProjectPart::load();
  StoreTotalsInProject();
}

void TBaseVerbruikHandler::update() {
  if (!IsOpened()) return;
  TProject* project = GetProject();
  if (project == nullptr || project->GetProjectState() == 0) return;
  SaveAllChildGroups();
  TProjectPart::update();
  project->UpdateVerbruikBedragen();
}

void TBaseVerbruikHandler::RemoveDB() {
  TProject* project = GetProject();
  if (project != nullptr && project->GetID() != -1) ZylData().DeleteVerbruikVanProject(*project);
  for (int g = 0; g < ChildGroupCount(); ++g)
    ClearChildGroup(g);
}

TMoney TBaseVerbruikHandler::GetTotaalKosten(int) {
  return 0;
}

TMoney TBaseVerbruikHandler::GetTotaalNaKorting(int kind) {
  TMoney total = GetTotaalKosten(kind);
  if (kind == 1 && IsProjectRegiewerk()) total -= GetProject()->GetKorting();
  return total;
}

bool TBaseVerbruikHandler::IsProjectRegiewerk() {
  TProject* project = GetProject();
  ZYL_ASSERT(project != nullptr, "Kan project niet vinden voor verbruikhandler");
  return project->IsRegiewerk();
}

TMeerWerk* TOrder::GetMeerWerk() {
  TProject* project = GetProject();
  return project ? project->GetMeerWerk() : nullptr;
}

void TOrder::StoreTotalsInProject() {
  TProject* project = GetProject();
  if (project == nullptr) return;
  for (int kind = 0; kind <= 1; ++kind)
    project->SetVerbruikBedrag(kind, GetTotaalNaKorting(kind));
}

bool TOrder::AcceptChildren(TVisitor& visitor) {
  if (!visitor.AcceptsNode(this)) return false;
  visitor.VisitOrder(this);
  return true;
}

bool TMeerWerk::IsRegiewerk() {
  TProject* project = GetProject();
  return project == nullptr || !project->GetMwAangenomen();
}

TOrder* TMeerWerk::GetOrder() {
  TProject* project = GetProject();
  return project ? project->GetOrder() : nullptr;
}

void TMeerWerk::StoreTotalsInProject() {
  TProject* project = GetProject();
  if (project == nullptr) return;
  for (int kind = 0; kind <= 1; ++kind)
    project->SetMeerwerkBedrag(kind, true, GetTotaalNaKorting(kind));
}

bool TMeerWerk::AcceptChildren(TVisitor& visitor) {
  if (!visitor.AcceptsNode(this)) return false;
  LoadDeep();
  visitor.VisitMeerWerk(this);
  return true;
}
