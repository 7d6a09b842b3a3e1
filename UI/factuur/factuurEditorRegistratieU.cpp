/*
 * Hands the static form classes of four invoice windows to the form registry, so that other code
 * can find them without including their headers.
 */
#include "UI/factuur/RegieWerkFactuurFormU.h"
#include "UI/factuur/deelFacturenFormU.h"
#include "UI/factuur/factuurRegistratieU.h"
#include "UI/factuur/verdeelVerbruikOverFacturenFormU.h"
#include "UI/formRegistryU.h"

void RegisterFactuurEditorForms() {
  for (TFormClass cls :
       {TdeelFacturenForm::StaticFormClass(), TRegieWerkFactuurForm::StaticFormClass(),
        TverdeelVerbruikOverFacturenForm::StaticFormClass(),
        TKiesBriefRegiewerkFactuurForm::StaticFormClass()})
    RegisterFormClass(cls);
}
