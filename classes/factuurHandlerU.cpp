// A project's invoice handler.
#include "classes/factuurHandlerU.h"

#include "classes/visitorU.h"

TFactuurHandler::TFactuurHandler(TPrjComp* project) {
  SetOwner(project);
}

bool TFactuurHandler::AcceptChildren(TVisitor& visitor) {
  if (!visitor.AcceptsNode(this)) return false;
  visitor.VisitFactuurHandler(this);
  return true;
}

void TFactuurHandler::update() {
  SaveAllChildGroups();
  TPrjComp::update();
}

void TFactuurHandler::RemoveAllFacturen() {
  RemoveAllChildren(true);
  update();
}

void TFactuurHandler::SetMeerwerkAparteFactuur(bool flag) {
  if (meerwerkAparteFactuur_ == flag) return;
  meerwerkAparteFactuur_ = flag;
  SetNeedsSaving(true);
  if (auto* owner = dynamic_cast<TIDObject*>(GetOwner())) owner->SetNeedsSaving(true);
}
