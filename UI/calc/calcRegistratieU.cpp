#include "UI/calc/calcRegistratieU.h"

#include "UI/calc/bewerkingVragenFormsU.h"
#include "UI/calc/calcFormU.h"
#include "UI/calc/kortingFormU.h"
#include "UI/calc/toeslagFormsU.h"
#include "UI/formRegistryU.h"

void RegisterCalcForms() {
  for (TFormClass cls :
       {TcalcForm::StaticFormClass(), TkortingForm::StaticFormClass(),
        TBouwPlaatsFactorenForm::StaticFormClass(), TsessionToeslagenForm::StaticFormClass(),
        TnewToeslagForm::StaticFormClass(), TeditToeslagForm::StaticFormClass(),
        TnewSessionToeslagForm::StaticFormClass(), TprjToeslagenForm::StaticFormClass(),
        TKiesPrjDeelForm::StaticFormClass(), TOngeldigeBewerkingenForm::StaticFormClass(),
        TAskBewerkingenCopyForm::StaticFormClass()})
    RegisterFormClass(cls);
}
