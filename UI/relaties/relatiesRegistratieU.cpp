/*
 * Hands the class of each relation form to the form registry in one loop, then gives the project's
 * customer dialog a callback that opens the customer window, so that dialog needs no call to it of
 * its own.
 */
#include "UI/relaties/relatiesRegistratieU.h"

#include "UI/formRegistryU.h"
#include "UI/relaties/ExtraInfoFormU.h"
#include "UI/relaties/askExportKindFormU.h"
#include "UI/relaties/editFactuurAdresFormU.h"
#include "UI/relaties/contactPersoonFormU.h"
#include "UI/relaties/klantenFormU.h"
#include "UI/relaties/personeelFormU.h"
#include "UI/relaties/prodArtikelenFormU.h"
#include "UI/relaties/producentenFormU.h"
#include "UI/project/klantFormU.h"

void RegisterRelatieForms() {
  for (TFormClass cls :
       {TKlantenForm::StaticFormClass(), TeditFactuurAdresForm::StaticFormClass(),
        TExtraInfoForm::StaticFormClass(), TExtraInfoKlantForm::StaticFormClass(),
        TExtraInfoPersoneelForm::StaticFormClass(), TExtraInfoProducentForm::StaticFormClass(),
        TAskExportKindForm::StaticFormClass(), TProducentenForm::StaticFormClass(),
        TContactPersoonForm::StaticFormClass(), TprodArtikelenForm::StaticFormClass(),
        TWisArtikelenVoorProducentForm::StaticFormClass(), TpersoneelForm::StaticFormClass(),
        TKiesPersoneelForm::StaticFormClass()})
    RegisterFormClass(cls);
  // The lambda captures nothing, so it can be kept after this function returns. Each call builds a
  // new customer window that is destroyed on return; the customer it answers must therefore not
  // depend on that window.
  TklantForm::SetKlantKiezer([](TKlant* huidig) {
    TKlantenForm klanten;
    return klanten.Execute("Kies of maak een nieuwe klant uit klantenbestand", huidig);
  });
}
