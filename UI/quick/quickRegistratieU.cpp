/*
 * Hands the form classes of both quick editors and of their two dialogs to the form registry, one
 * after another.
 */
#include "UI/quick/quickRegistratieU.h"

#include "UI/formRegistryU.h"
#include "UI/quick/sdInfoPanelsU.h"
#include "UI/quick/sdProjectInfoFormU.h"
#include "UI/quick/sigarendoosCalcFormU.h"

void RegisterQuickForms() {
  for (TFormClass cls :
       {TsdCalcUrenForm::StaticFormClass(), TsdCalcPrijsPerEenheidForm::StaticFormClass(),
        TsdProjectInfoForm::StaticFormClass(), TpercMatKostenForm::StaticFormClass()})
    RegisterFormClass(cls);
}
