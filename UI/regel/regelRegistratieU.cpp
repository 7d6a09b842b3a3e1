/*
 * Makes the measurement window and the TBewerkingenSystemenForm window known to the form registry.
 */
#include "UI/regel/regelRegistratieU.h"

#include "UI/formRegistryU.h"
#include "UI/regel/bewerkingenFormU.h"
#include "UI/regel/meetstaatFormU.h"

void RegisterRegelForms() {
  RegisterFormClass(TOfferteRegelForm::StaticFormClass());
  RegisterFormClass(TBewerkingenSystemenForm::StaticFormClass());
}
