#include "UI/management/managementRegistratieU.h"

#include "UI/formRegistryU.h"

void RegisterManagementForms() {}
