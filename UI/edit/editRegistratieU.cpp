/*
 * Walks one fixed list of form classes and passes the StaticFormClass of each to
 * RegisterFormClass, so that code elsewhere can create these windows through the registry without
 * including their headers.
 */
#include "UI/edit/editRegistratieU.h"

#include "UI/edit/OpenRtfFormU.h"
#include "UI/edit/editMacroFormsU.h"
#include "UI/edit/kiesMacroFormU.h"
#include "UI/formRegistryU.h"

void RegisterEditForms() {
  // A new window of this folder needs its own entry here; no class in the list registers itself.
  for (TFormClass cls :
       {TeditMacroMeetstaatform::StaticFormClass(), TeditMacroWerkbonForm::StaticFormClass(),
        TeditMacroOpleveringbonForm::StaticFormClass(),
        TeditMacroMinderMeerWerkbonForm::StaticFormClass(),
        TeditMacroRegiewerkFactuurForm::StaticFormClass(),
        TeditMacroOfferteFactuurForm::StaticFormClass(), TeditMacroAanmaningForm::StaticFormClass(),
        TEditMacroBasePrjForm::StaticFormClass(), TEditMacroKlantenForm::StaticFormClass(),
        TeditMacroPersoneelForm::StaticFormClass(), TeditMacroWeekstaatForm::StaticFormClass(),
        TeditMacroOfferteForm::StaticFormClass(), TKiesMacroForm::StaticFormClass(),
        TOpenRTFForm::StaticFormClass()})
    RegisterFormClass(cls);
}
