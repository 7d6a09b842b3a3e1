// Surcharge handlers.
#include "classes/toeslagenHandlerU.h"

TClass TToeslagenHandler::ChildListClass(int group, bool owning) const {
  if (group != 0) return nullptr;
  return owning ? TToeslagListO::StaticClass() : TToeslagList::StaticClass();
}

int TToeslagenHandler::ToeslagCount() {
  load();
  return ChildCount(0);
}

TToeslag* TToeslagenHandler::GetToeslag(int i) {
  load();
  return static_cast<TToeslag*>(GetChild(0, i));
}

void TToeslagenHandler::AddToeslag(TToeslag* toeslag, bool queue) {
  load();
  SetNeedsSaving(true);
  AddChild(0, toeslag, queue);
}

void TToeslagenHandler::GetToeslagenVoor(const TCalcElt* element, TToeslagList& list) {
  for (int i = 0; i < ToeslagCount(); ++i) {
    TToeslag* t = GetToeslag(i);
    if (t->IsDoel(element)) list.Add(t);
  }
}
