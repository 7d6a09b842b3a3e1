#include "UI/printpreview/printPreviewRegistratieU.h"

#include "UI/formRegistryU.h"
#include "UI/printpreview/printPreViewFormU.h"
#include "UI/printpreview/printPrevBaseOfferteFormU.h"
#include "UI/printpreview/printPrevBasePersoneelFormU.h"
#include "UI/printpreview/printPrevBaseWerkbonFormU.h"
#include "UI/printpreview/printPrevMeetStaatFormU.h"
#include "UI/printpreview/printPrevOffArtikelenU.h"
#include "UI/printpreview/printPrevOfferteUrenFormU.h"
#include "UI/printpreview/printPrevVerbruikFormU.h"
#include "UI/printpreview/printPrevWerkbonUitgebreidFormU.h"
#include "UI/printpreview/printPrevWinterschilderFormU.h"
#include "UI/printpreview/printPreviewKlantenU.h"
#include "UI/printpreview/sendEmailFormsU.h"

void RegisterPrintPreviewForms() {
  for (TFormClass cls :
       {TPrintPreviewBaseForm::StaticFormClass(), TPrintPreviewForm::StaticFormClass(),
        TprintPrevBasePrjForm::StaticFormClass(), TprintPrevBaseOfferteForm::StaticFormClass(),
        TprintPrevBaseOfferteUrenForm::StaticFormClass(),
        TprintPrevOfferteUrenForm::StaticFormClass(), TAskBTWForm::StaticFormClass(),
        TsendEmailOneFileForm::StaticFormClass(), TsendEmailMoreFilesForm::StaticFormClass()})
    RegisterFormClass(cls);
  for (TFormClass cls :
       {TPrintPrevMeetStaatForm::StaticFormClass(), TPrintPrevMeetStaatForm2::StaticFormClass(),
        TPrintPrevProjVerbruikForm::StaticFormClass(),
        TPrintPrevProjVerbruikGBWeekForm::StaticFormClass(),
        TPrintPrevProjVerbruikGBMaandForm::StaticFormClass(),
        TKiesVerbruikMeerwerkForm::StaticFormClass(),
        TprintPrevOffArtikelenForm::StaticFormClass()})
    RegisterFormClass(cls);
  for (TFormClass cls :
       {TPrintPreviewKlantenForm::StaticFormClass(), TprintPrevPersoneelForm::StaticFormClass()})
    RegisterFormClass(cls);
  // The crew's documents.
  for (TFormClass cls :
       {TprintPrevWerkbonForm::StaticFormClass(), TprintPrevMeerMinderWerkForm::StaticFormClass(),
        TprintPrevOpleveringBonForm::StaticFormClass(),
        TprintPrevWerkbonUitgebreidForm::StaticFormClass(),
        TaskUrenPercentageForm::StaticFormClass(),
        TprintPrevOpleveringBonRegiewerkForm::StaticFormClass(),
        TprintPrevWinterschilderForm::StaticFormClass()})
    RegisterFormClass(cls);
  InstallEmailDialogs();
}
