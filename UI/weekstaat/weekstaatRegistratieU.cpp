#include "UI/weekstaat/weekstaatRegistratieU.h"

#include "UI/formRegistryU.h"

void RegisterWeekstaatForms() {}
