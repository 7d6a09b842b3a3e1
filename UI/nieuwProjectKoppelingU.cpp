// The new-project wizard's couplings.
#include "UI/nieuwProjectKoppelingU.h"

#include "UI/formRegistryU.h"

namespace {

// A function-local static is built on first use, so installing a starter during static
// initialisation works too.
TNieuwProjectStarter& Starter() {
  static TNieuwProjectStarter starter;
  return starter;
}

}  // namespace

void SetNieuwProjectStarter(TNieuwProjectStarter starter) {
  Starter() = std::move(starter);
}

int StartNieuwProject(int state, QWidget* owner, TNieuwProjectUitkomst& uitkomst) {
  // Clears what an earlier run left, so cancelling leaves project null.
  uitkomst = TNieuwProjectUitkomst{};
  if (Starter()) return Starter()(state, owner, uitkomst);
  ExecuteFormByName("TNieuwProjectwizard", owner);
  return 2;
}
