/*
 * Makes the norm book window and its edit dialog known to the form registry.
 */
#include "UI/normboek/normboekRegistratieU.h"

#include "UI/formRegistryU.h"
#include "UI/normboek/normBookFormU.h"

void RegisterNormboekForms() {
  RegisterFormClass(TnormBookForm::StaticFormClass());
  RegisterFormClass(TbewerkNormForm::StaticFormClass());
}
