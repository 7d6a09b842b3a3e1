/*
 * Passes five form class descriptors one by one to RegisterFormClass; another dialog joins the
 * registry by extending the list in the loop.
 */
#include "UI/systemen/systemenRegistratieU.h"

#include "UI/formRegistryU.h"
#include "UI/systemen/systeemDialogenU.h"
#include "UI/systemen/systemenFormU.h"

void RegisterSystemenForms() {
  for (TFormClass cls :
       {TsystemenForm::StaticFormClass(), TNieuwSysteemForm::StaticFormClass(),
        TeditSysteemForm::StaticFormClass(), TkopieerSysteemForm::StaticFormClass(),
        TcheckItemsForm::StaticFormClass()})
    RegisterFormClass(cls);
}
