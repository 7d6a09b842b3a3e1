// The project, root of a job.
#include "classes/projectU.h"

TMoney TProject::GetUurloon(int kind) const {
  ZYL_ASSERT(kind == 0 || kind == 1, "ongeldige prijssoort");
  return uurloon_[kind];
}

void TProject::SetUurloon(int kind, TMoney amount) {
  ZYL_ASSERT(kind == 0 || kind == 1, "ongeldige prijssoort");
  if (uurloon_[kind] == amount) return;
  uurloon_[kind] = amount;
  SetNeedsSaving(true);
}
