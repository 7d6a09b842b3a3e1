/*
 * Registers the form classes of the period chooser, the subtotal step, the three report previews
 * and the wizard's starter; the wizard looks the previews up by class id, so this must run before
 * it does.
 */
#include "UI/weekstaat/weekstaatRegistratieU.h"

#include "UI/formRegistryU.h"
#include "UI/weekstaat/baseDatumRangeFormU.h"
#include "UI/weekstaat/printPrevWeekstaatFormU.h"
#include "UI/weekstaat/weekstaatStappenU.h"
#include "UI/weekstaat/weekstatenWizardU.h"

void RegisterWeekstaatForms() {
  for (TFormClass cls :
       {TDatumRangeWizardForm::StaticFormClass(), TkiesTijdVakWizardForm::StaticFormClass(),
        TprintPrevWeekstaatNoneForm::StaticFormClass(),
        TprintPrevWeekstaatWeekForm::StaticFormClass(),
        TprintPrevWeekstaatMonthForm::StaticFormClass(),
        TWeekstatenwizardStarter::StaticFormClass()})
    RegisterFormClass(cls);
}
