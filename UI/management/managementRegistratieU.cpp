/*
 * Registers the management windows, their print previews and the project error forms, so that they
 * can be created by class id without their headers. PrintResultaten depends on this: it looks its
 * preview up in the registry and answers mrCancel when the class found is no results preview.
 */
#include "UI/management/managementRegistratieU.h"

#include "UI/formRegistryU.h"
#include "UI/management/printPrevBaseResultatenFormU.h"
#include "UI/management/printPrevOverzUrenTedoenFormU.h"
#include "UI/management/prjOverzUrenTeDoenFormU.h"
#include "UI/management/projectPartErrorFormU.h"
#include "UI/management/projectResultatenFormU.h"
#include "UI/management/projectenSelectieInfoFormU.h"

void RegisterManagementForms() {
  for (TFormClass cls :
       {TprjOverzUrenTeDoenForm::StaticFormClass(), TprojectenSelectieInfoForm::StaticFormClass(),
        TProjectResultatenForm::StaticFormClass(),
        TProjectResultatenGroupByKlantForm::StaticFormClass(),
        TprojectPartErrorForm::StaticFormClass(), TCalcIgnoreErrorsForm::StaticFormClass(),
        TprintPrevOverzUrenTedoenForm::StaticFormClass(),
        TprintPrevProjectenResultatenForm::StaticFormClass(),
        TprintPrevProjectenResultatenGroupByKlantForm::StaticFormClass()})
    RegisterFormClass(cls);
}
