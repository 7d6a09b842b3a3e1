/*
 * Passes the static form class of five master-data windows to the form registry in one loop; a new
 * window joins by adding its class to the list.
 */
#include "UI/master/masterRegistratieU.h"

#include "UI/formRegistryU.h"
#include "UI/master/artikelPrijzenFormU.h"
#include "UI/master/artikelenFormU.h"
#include "UI/master/verpakkingInfoFormU.h"
#include "UI/master/vraagPercentageFormsU.h"

void RegisterMasterForms() {
  for (TFormClass cls :
       {TArtikelenForm::StaticFormClass(), TArtikelPrijzenForm::StaticFormClass(),
        TVerpakkingInfoForm::StaticFormClass(), TvraagInkoopPercentageForm::StaticFormClass(),
        TvraagVerkoopPercentageForm::StaticFormClass()})
    RegisterFormClass(cls);
}
