/*
 * Hands seven window classes to the form registry: those for the invoice numbering, the choice of
 * an invoice kind and the year overview. The array holds class records, not windows, so no form is
 * built at this point.
 */
#include "UI/factuur/EditFactuurNummerFormU.h"
#include "UI/factuur/FactuurGatenFormU.h"
#include "UI/factuur/KiesFactuurSoortFormU.h"
#include "UI/factuur/StartFactuurNumberingU.h"
#include "UI/factuur/choseFactuurPrefixFormU.h"
#include "UI/factuur/factuurRegistratieU.h"
#include "UI/factuur/overzichtFacturenFormU.h"
#include "UI/formRegistryU.h"

void RegisterFactuurNummeringForms() {
  for (TFormClass cls :
       {TStartFactuurNumbering::StaticFormClass(),
        TStartFactuurNumberingWithOldStyleForm::StaticFormClass(),
        TeditFactuurNummerForm::StaticFormClass(), TfactuurGatenForm::StaticFormClass(),
        TchoseFactuurPrefixForm::StaticFormClass(), ToverzichtFacturenForm::StaticFormClass(),
        TKiesFactuurSoortForm::StaticFormClass()})
    RegisterFormClass(cls);
}
