/*
 * Registers the customer form classes with the form registry and hands TklantForm the function
 * with which it lets the user pick a customer.
 */
#include "UI/klanten/klantenRegistratieU.h"

#include "UI/formRegistryU.h"
#include "UI/klanten/ExtraInfoFormU.h"
#include "UI/klanten/askExportKindFormU.h"
#include "UI/klanten/editFactuurAdresFormU.h"
#include "UI/klanten/klantenFormU.h"
#include "UI/project/klantFormU.h"

void RegisterKlantenForms() {
  for (TFormClass cls :
       {TKlantenForm::StaticFormClass(), TeditFactuurAdresForm::StaticFormClass(),
        TExtraInfoForm::StaticFormClass(), TExtraInfoKlantForm::StaticFormClass(),
        TExtraInfoPersoneelForm::StaticFormClass(), TExtraInfoProducentForm::StaticFormClass(),
        TAskExportKindForm::StaticFormClass()})
    RegisterFormClass(cls);
  // Each call builds its own TKlantenForm and destroys it on return; only the customer that
  // Execute answers gets out.
  TklantForm::SetKlantKiezer([](TKlant* huidig) {
    TKlantenForm klanten;
    return klanten.Execute("Kies of maak een nieuwe klant uit klantenbestand", huidig);
  });
}
