#include "UI/kies/kiesRegistratieU.h"

#include "UI/formRegistryU.h"
#include "UI/kies/kiesIDObjectFormU.h"

void RegisterKiesForms() {
  for (TFormClass cls : {TKiesArtikelForm2::StaticFormClass(), TartOmsForm::StaticFormClass()})
    RegisterFormClass(cls);
}
