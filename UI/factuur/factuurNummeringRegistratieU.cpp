#include "UI/factuur/factuurRegistratieU.h"

#include "UI/formRegistryU.h"

void RegisterFactuurNummeringForms() {}
