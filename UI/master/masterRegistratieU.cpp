#include "UI/master/masterRegistratieU.h"

void RegisterMasterForms() {
  // Nothing to register yet: the article editors are embedded, not opened
  // through the registry.
}
