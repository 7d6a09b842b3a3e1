/*
 * Enters the preview forms and their question dialogs in the form registry and connects the mail
 * dialogs to the senders. Each class supplies its own description through StaticFormClass(), so
 * the full class definition is needed and its header is included here. The work is one function
 * that walks through several lists, grouped by subject, and ends with the call that installs the
 * mail dialogs. It keeps no state of its own.
 */
#include "UI/printpreview/printPreviewRegistratieU.h"

#include "UI/formRegistryU.h"
#include "UI/printpreview/PrintPrevOfferteFactuurFormU.h"
#include "UI/printpreview/printPreViewFormU.h"
#include "UI/printpreview/printPrevBaseFactuurFormNewU.h"
#include "UI/printpreview/printPrevBaseFactuurFormU.h"
#include "UI/printpreview/printPrevBaseOfferteFormU.h"
#include "UI/printpreview/printPrevBasePersoneelFormU.h"
#include "UI/printpreview/printPrevBaseWerkbonFormU.h"
#include "UI/printpreview/printPrevMeetStaatFormU.h"
#include "UI/printpreview/printPrevOffArtikelenU.h"
#include "UI/printpreview/printPrevOffertePrijzenU.h"
#include "UI/printpreview/printPrevOfferteUrenFormU.h"
#include "UI/printpreview/printPrevOfferteUrenPerPrjdeelFormU.h"
#include "UI/printpreview/printPrevOfferteUrenTotalenFormU.h"
#include "UI/printpreview/printPrevProjectDocumentenU.h"
#include "UI/printpreview/printPrevOfferteVariantenU.h"
#include "UI/printpreview/printPrevVerbruikFormU.h"
#include "UI/printpreview/printPrevWerkbonUitgebreidFormU.h"
#include "UI/printpreview/printPrevWinterschilderFormU.h"
#include "UI/printpreview/printPreviewKlantenU.h"
#include "UI/printpreview/sendEmailFormsU.h"

// Each loop runs over a brace list of class values and hands them one by one to RegisterFormClass.
// The lists differ only in subject and are treated alike. A new preview form needs its header
// included above and its StaticFormClass() in one of the lists.
void RegisterPrintPreviewForms() {
  // The mail dialogs at the end of this list carry the ids 1128 and 1145. Their common base
  // TbaseSendEmailForm has -1 and is left out, since it only serves to derive from.
  for (TFormClass cls :
       {TPrintPreviewBaseForm::StaticFormClass(), TPrintPreviewForm::StaticFormClass(),
        TprintPrevBasePrjForm::StaticFormClass(), TprintPrevBaseOfferteForm::StaticFormClass(),
        TprintPrevBaseOfferteUrenForm::StaticFormClass(),
        TprintPrevOfferteUrenForm::StaticFormClass(),
        TprintPrevOfferteUrenTotalenForm::StaticFormClass(),
        TprintPrevOfferteUrenPerPrjdeelForm::StaticFormClass(), TAskBTWForm::StaticFormClass(),
        TsendEmailOneFileForm::StaticFormClass(), TsendEmailMoreFilesForm::StaticFormClass()})
    RegisterFormClass(cls);
  // A variant such as TPrintPrevMeetStaatForm2 has an entry of its own, because StaticFormClass()
  // is asked of one class and its relatives do not come along with it.
  for (TFormClass cls :
       {TPrintPrevMeetStaatForm::StaticFormClass(), TPrintPrevMeetStaatForm2::StaticFormClass(),
        TPrintPrevProjVerbruikForm::StaticFormClass(),
        TPrintPrevProjVerbruikGBWeekForm::StaticFormClass(),
        TPrintPrevProjVerbruikGBMaandForm::StaticFormClass(),
        TKiesVerbruikMeerwerkForm::StaticFormClass(),
        TprintPrevOffArtikelenForm::StaticFormClass()})
    RegisterFormClass(cls);
  // The invoice documents.
  for (TFormClass cls :
       {TPrintPrevBaseFactuurFormNew::StaticFormClass(),
        TprintPrevHoofdFactuurForm::StaticFormClass(), TprintPrevDeelFactuurForm::StaticFormClass(),
        TprintPrevOngedeeldeFactuurForm::StaticFormClass(),
        TPrintPrevMeerwerkFactuurForm::StaticFormClass(),
        TprintPrevBaseFactRegieForm::StaticFormClass(),
        TPrintPrevFactRegieWerkForm::StaticFormClass(),
        TprintPrevFactRegieWerkUitgebreidForm::StaticFormClass(),
        TkiesSoortenVerbruikForm::StaticFormClass(), TprintPrevBaseFactuurForm::StaticFormClass(),
        TPrintPrevBaseOfferteFactuurForm::StaticFormClass(),
        TEditFactuurNummeringForm::StaticFormClass()})
    RegisterFormClass(cls);
  // The reminder, the hours, remarks and list prints.
  for (TFormClass cls :
       {TprintPrevAanmaningForm::StaticFormClass(), TprintPrevProjUrenExternForm::StaticFormClass(),
        TprintPrevProjUrenWeekExternForm::StaticFormClass(),
        TprintPrevProjUrenMaandExternForm::StaticFormClass(),
        TprintPrevProjectOpmerkingenForm::StaticFormClass(),
        TprintPrevFacturenOverzichtForm::StaticFormClass(), TPrintPrevProjForm::StaticFormClass()})
    RegisterFormClass(cls);
  // Only class values are passed on; no window is made here. TPrintPreviewKlantenForm, for
  // example, goes in with the number 2014 from its ZYL_FORM line.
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
  // The quote variants and the price quotes, under their placeholders' ids.
  for (TFormClass cls :
       {TprintPrevOfferteSystemenForm::StaticFormClass(),
        TprintPrevOfferteTotaalForm::StaticFormClass(),
        TprintPrevOfferteSimpleForm::StaticFormClass(),
        TprintPrevOfferteAanbiedingForm::StaticFormClass(),
        TprintPrevOfferteAkkoordForm::StaticFormClass(),
        TprintPrevPrijsPerPrjdeelForm::StaticFormClass(),
        TprintPrevPrijsPerEenheidForm::StaticFormClass(), TprintPrevPrijsForm::StaticFormClass(),
        TprintPrevSdUrenOfferteForm::StaticFormClass(),
        TprintPrevSdPrijsPerEenhOfferteForm::StaticFormClass(),
        TPrintPrevOfferteFactuurForm::StaticFormClass(),
        TPrintPrevDeelFactuurOudForm::StaticFormClass()})
    RegisterFormClass(cls);
  // The entries above do not connect the mail forms to the senders. This call sets the runner that
  // picks one of the two dialogs by MoreFiles() and creates it directly, without asking the
  // registry.
  InstallEmailDialogs();
}
