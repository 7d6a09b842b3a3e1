#include "UI/weekstaat/weekstaatRegistratieU.h"

#include "UI/formRegistryU.h"
#include "UI/weekstaat/baseDatumRangeFormU.h"

void RegisterWeekstaatForms() {
  for (TFormClass cls : {TDatumRangeWizardForm::StaticFormClass()})
    RegisterFormClass(cls);
}
