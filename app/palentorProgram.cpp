/*
 * Registers the program's forms and assembles the parts that start it. The parts are mostly
 * callbacks: building them opens no session and makes no window. When they run, the session maker
 * sets up the session first, the main form is then created on that session, and finally it is
 * prepared and shown.
 */
#include "app/palentorProgram.h"

#include <QApplication>

#include "DataAccess/zylSessionU.h"
#include "UI/archive/archiefRegistratieU.h"
#include "UI/calc/calcRegistratieU.h"
#include "UI/edit/editRegistratieU.h"
#include "UI/factuur/factuurRegistratieU.h"
#include "UI/glass/glassRegistratieU.h"
#include "UI/kies/kiesRegistratieU.h"
#include "UI/kluisPasswordDialogU.h"
#include "UI/main/mainFormU.h"
#include "UI/main/mainRegistratieU.h"
#include "UI/main/mainSessionServicesU.h"
#include "UI/main/programExitU.h"
#include "UI/management/managementRegistratieU.h"
#include "UI/master/masterRegistratieU.h"
#include "UI/normboek/normboekRegistratieU.h"
#include "UI/printpreview/printPreviewRegistratieU.h"
#include "UI/project/projectRegistratieU.h"
#include "UI/quick/quickRegistratieU.h"
#include "UI/regel/regelRegistratieU.h"
#include "UI/relaties/relatiesRegistratieU.h"
#include "UI/settings/settingsRegistratieU.h"
#include "UI/systemen/systemenRegistratieU.h"
#include "UI/verbruik/verbruikRegistratieU.h"
#include "UI/weekstaat/weekstaatRegistratieU.h"
#include "UI/wizard/wizardRegistratieU.h"

void RegisterPalentorForms() {
  RegisterCalcForms();
  RegisterProjectForms();
  RegisterRelatieForms();
  RegisterNormboekForms();
  RegisterMainForms();
  RegisterWizardForms();
  RegisterPrintPreviewForms();
  RegisterArchiveForms();
  RegisterSettingsForms();
  RegisterEditForms();
  RegisterKiesForms();
  RegisterSystemenForms();
  RegisterQuickForms();
  RegisterVerbruikForms();
  RegisterRegelForms();
  RegisterMasterForms();
  RegisterGlassForms();
  RegisterFactuurForms();
  RegisterWeekstaatForms();
  RegisterManagementForms();
  // A table whose password the session lacks asks through "Enter password".
  InstallKluisPasswordDialog();
}

TProgramParts PalentorProgramParts(std::vector<std::string> params) {
  TZylSessionOptions options;
  options.params = std::move(params);
  return PalentorProgramParts(std::move(options));
}

TProgramParts PalentorProgramParts(TZylSessionOptions options) {
  TProgramParts parts;
  // The options are moved into the maker. The service options are taken from the session after
  // ApplyMakerSettings has run on it, so keep that order.
  parts.env.session = ProgramSessionMaker(std::move(options), [](TZylSession& session) {
    session.ApplyMakerSettings();
    InstallSessionServices(session, ProgramSessionServiceOptions(session));
  });
  // ZylSession() is called when this runs, not when the parts are built, so the session must exist
  // by then.
  parts.createMainForm = [] {
    auto form = std::make_unique<TMainForm>(ZylSession());
    form->SetOnClosed([] { QApplication::quit(); });
    return std::unique_ptr<QWidget>(std::move(form));
  };
  parts.prepareMainForm = [](QWidget& window) {
    // The cast is unchecked: the window passed in must be the one createMainForm made.
    auto& form = static_cast<TMainForm&>(window);
    form.Prepare();
    // The desktop session's end and SIGTERM end the run as the window's
    // close does.
    new TProgramExit(form);
    form.show();
  };
  return parts;
}
