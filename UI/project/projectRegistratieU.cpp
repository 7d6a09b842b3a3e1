/*
 * Hands five project and customer form classes to the form registry, where callers find them by
 * class name; until RegisterProjectForms has run, such a lookup cannot find them through this
 * unit.
 */
#include "UI/project/projectRegistratieU.h"

#include "UI/formRegistryU.h"
#include "UI/project/extraInfoProjectFormU.h"
#include "UI/project/kiesPrjsForKlantFormU.h"
#include "UI/project/klantFormU.h"
#include "UI/project/projectInfoFormU.h"
#include "UI/project/warnChangedMatKostenFormU.h"

void RegisterProjectForms() {
  for (TFormClass cls :
       {TprojectInfoForm::StaticFormClass(), TextraInfoProjectForm::StaticFormClass(),
        TklantForm::StaticFormClass(), TkiesPrjsForKlantForm::StaticFormClass(),
        TartikelenVoorExtraMargeForm::StaticFormClass()})
    RegisterFormClass(cls);
}
