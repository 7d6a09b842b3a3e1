/*
 * Enters the settings dialogs in the form registry, so that code without their headers can create
 * them by class name, as the start-up form does with "TLicentieHouderForm"; registration must come
 * before such a lookup.
 */
#include "UI/settings/settingsRegistratieU.h"

#include "UI/formRegistryU.h"
#include "UI/settings/EditSettingsRemoveOldPrjsFormU.h"
#include "UI/settings/choseOldPrjsFormU.h"
#include "UI/settings/instellingenFormU.h"
#include "UI/settings/licentieHouderFormU.h"
#include "UI/settings/nieuweBTWFormU.h"
#include "UI/settings/warnNoChoiceFormU.h"

void RegisterSettingsForms() {
  for (TFormClass cls :
       {TInstellingenForm::StaticFormClass(), TnieuweBTWForm::StaticFormClass(),
        TchoseOldPrjsForm::StaticFormClass(), TEditSettingsRemoveOldPrjsForm::StaticFormClass(),
        TwarnNoChoiceForm::StaticFormClass(), TLicentieHouderForm::StaticFormClass()})
    RegisterFormClass(cls);
}
