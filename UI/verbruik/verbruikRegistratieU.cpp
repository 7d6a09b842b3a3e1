/*
 * Passes a list of form classes to the form registry one by one, then registers the staff-hours
 * page separately, as a factory under its page key.
 */
#include "UI/verbruik/verbruikRegistratieU.h"

#include "UI/formRegistryU.h"
#include "UI/verbruik/resultatenFormU.h"
#include "UI/verbruik/verbruikFormU.h"
#include "UI/verbruik/verbruikPersoneelFormU.h"

void RegisterVerbruikForms() {
  for (TFormClass cls :
       {TverbruikForm::StaticFormClass(), TOfferteVerbruikForm::StaticFormClass(),
        TregieWerkVerbruikForm::StaticFormClass(), TResultatenOffOrdForm::StaticFormClass(),
        TResultatenOrdOrdForm::StaticFormClass(),
        TresultatenOffOrdAangenomenMwForm::StaticFormClass(),
        TResultatenOffOrdMeerwerkForm::StaticFormClass(),
        TresultatenPPEenheidForm::StaticFormClass(),
        TResultatenPPEenheidMeerwerkForm::StaticFormClass(),
        TResultatenPPEenheidAangenomenMeerwerkForm::StaticFormClass(),
        TUurVerbruikMeerPersoneelForm::StaticFormClass()})
    RegisterFormClass(cls);
  // No page is built here: the factory makes one for the parent it is given. It captures nothing,
  // so it stays valid after this function returns.
  RegisterVerbruikPagina(vpPersoneel,
                         [](QWidget* parent) { return new TVerbruikPersoneelForm(parent); });
}
