/*
 * Hands the form classes of the new-project wizard and the copy dialogs to the form registry in
 * one loop. After that, code that knows just a class name can look up the class and create the
 * form without including its header. It has to run before such a lookup, and a new form must join
 * the list to be found by name.
 */
#include "UI/wizard/wizardRegistratieU.h"

#include "UI/chosePrjDeelFormU.h"
#include "UI/formRegistryU.h"
#include "UI/whatToCopyFormU.h"
#include "UI/wizard/ChoseWerkMateriaalKindFormU.h"
#include "UI/wizard/KiesProjectFormU.h"
#include "UI/wizard/WantProjectCopyFormU.h"
#include "UI/wizard/choseWhatToCopyPrijzenFormU.h"
#include "UI/relaties/klantenFormU.h"
#include "UI/wizard/nieuwProjectWizardU.h"
#include "UI/wizard/werkadresformU.h"
#include "UI/wizard/whatToCopyPrevNextFormU.h"

void RegisterWizardForms() {
  for (TFormClass cls :
       {TwhatToCopyForm::StaticFormClass(), TChosePrjdeelForm::StaticFormClass(),
        TChoseWerkmateriaalKindForm::StaticFormClass(), TwerkAdresForm::StaticFormClass(),
        TwantProjectCopyForm::StaticFormClass(), TKiesProjectForm::StaticFormClass(),
        TwhatToCopyPrevNextForm::StaticFormClass(),
        TchoseWhatToCopyPrijsItemsForm::StaticFormClass(), TNieuwOfKiesKlantForm::StaticFormClass(),
        TNieuwProjectwizardStarter::StaticFormClass()})
    RegisterFormClass(cls);
}
