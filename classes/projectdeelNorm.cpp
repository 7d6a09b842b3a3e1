// Project norms: the handler's protocol over a list that nothing fills.
#include "classes/projectdeelNorm.h"

// Passes saving on to the base classes and has the handler open its list before a count or lookup,
// so the first such call loads it and later ones find it opened.
void TprojectdeelNorm::savenew() {
  ZYL_ASSERT(GetID() == -1, "TprojectdeelNorm.savenew van een opgeslagen norm");
  TBaseNorm::savenew();
}

void TprojectdeelNorm::update() {
  TBaseNorm::update();
}

void TProjectNormHandler::EnsureLoaded() {
  if (IsOpened()) return;
  // Set before load, so a call back during loading does not start it again.
  SetOpened(true);
  load();
}

TprojectdeelNorm* TProjectNormHandler::GetProjectNorm(int i) {
  EnsureLoaded();
  return normen_.Get(i);
}

int TProjectNormHandler::ProjectNormCount() {
  EnsureLoaded();
  return normen_.Count();
}

void TProjectNormHandler::RemoveAll() {
  for (TprojectdeelNorm* norm : normen_)
    ZYL_ASSERT(norm->GetID() != -1, "projectnorm zonder id kan niet gewist worden");
  normen_.Clear();
}

void TProjectNormHandler::update() {
  if (IsOpened())
    for (TprojectdeelNorm* norm : normen_)
      norm->update();
  TIDObject::update();
}
