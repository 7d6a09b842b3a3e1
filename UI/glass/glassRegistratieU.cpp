/*
 * Makes the glass dialogs reachable through the form registry: five go in as form classes, while
 * the glass article editor goes in as a factory that builds a new form for a given owner.
 */
#include "UI/glass/glassRegistratieU.h"

#include "UI/formRegistryU.h"
#include "UI/glass/GlasInfoFormU.h"
#include "UI/glass/glasArtikelFormU.h"
#include "UI/glass/kiesGlasFormU.h"
#include "UI/glass/ruitFormU.h"
#include "UI/glass/verdeelRuitenFormU.h"
#include "UI/glass/vulGlasInFormU.h"

void RegisterGlassForms() {
  for (TFormClass cls : {TGlasInfoForm::StaticFormClass(), TvulGlasInForm::StaticFormClass(),
                         TKiesGlasForm::StaticFormClass(), TruitForm::StaticFormClass(),
                         TverdeelRuitenForm::StaticFormClass()})
    RegisterFormClass(cls);
  RegisterGlasArtikelEditor(
      [](QWidget* owner) -> TBaseArtikelForm* { return new TglasArtikelForm(owner); });
}
