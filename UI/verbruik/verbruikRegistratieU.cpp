#include "UI/verbruik/verbruikRegistratieU.h"

#include "UI/formRegistryU.h"
#include "UI/verbruik/VerbruikAlgemeenFormU.h"
#include "UI/verbruik/editLastChosenArtikelenFormU.h"
#include "UI/verbruik/kiesArtikelForm3U.h"
#include "UI/verbruik/meerwerkVerbruikFormU.h"
#include "UI/verbruik/resultatenFormU.h"
#include "UI/verbruik/verbruikArtikelFormU.h"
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
  for (TFormClass cls :
       {TKiesArtikelForm3::StaticFormClass(), TeditLastChosenArtikelenForm::StaticFormClass(),
        TmeerwerkVerbruikForm::StaticFormClass()})
    RegisterFormClass(cls);
  RegisterVerbruikPagina(vpArtikelen,
                         [](QWidget* parent) { return new TVerbruikArtikelForm(parent); });
  RegisterVerbruikPagina(vpAlgemeen,
                         [](QWidget* parent) { return new TVerbruikAlgemeenForm(parent); });
  RegisterVerbruikPagina(vpPersoneel,
                         [](QWidget* parent) { return new TVerbruikPersoneelForm(parent); });
}
