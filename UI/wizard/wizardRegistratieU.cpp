#include "UI/wizard/wizardRegistratieU.h"

#include "DataAccess/zylSessionU.h"
#include "UI/chosePrjDeelFormU.h"
#include "UI/formRegistryU.h"
#include "UI/nieuwProjectKoppelingU.h"
#include "UI/whatToCopyFormU.h"
#include "UI/wizard/ChoseWerkMateriaalKindFormU.h"
#include "UI/wizard/KiesProjectFormU.h"
#include "UI/wizard/WantProjectCopyFormU.h"
#include "UI/wizard/choseWhatToCopyPrijzenFormU.h"
#include "UI/wizard/nieuwOfKiesKlantFormU.h"
#include "UI/wizard/nieuwProjectWizardU.h"
#include "UI/wizard/werkadresformU.h"
#include "UI/wizard/whatToCopyPrevNextFormU.h"

void RegisterWizardForms() {
  for (TFormClass cls :
       {TwhatToCopyForm::StaticFormClass(), TChosePrjdeelForm::StaticFormClass(),
        TChoseWerkmateriaalKindForm::StaticFormClass(), TwerkAdresForm::StaticFormClass(),
        TwantProjectCopyForm::StaticFormClass(), TKiesProjectForm::StaticFormClass(),
        TwhatToCopyPrevNextForm::StaticFormClass(),
        TchoseWhatToCopyPrijsItemsForm::StaticFormClass(),
        TNieuwOfKiesKlantForm::StaticFormClass()})
    RegisterFormClass(cls);
  SetNieuwProjectStarter([](int state, QWidget* owner, TNieuwProjectUitkomst& uitkomst) {
    TNieuwProjectwizard wizard(owner, ZylSession());
    const int result = wizard.Execute(state);
    uitkomst.project = wizard.GetProject();
    uitkomst.gekopieerd = wizard.HasSourceProject();
    return result;
  });
}
