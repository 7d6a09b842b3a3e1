// Palentor: the start-up form, then the main window on the session's
// projects until it closes.
#include <QApplication>

#include "DataAccess/zylSessionU.h"
#include "UI/archive/archiefRegistratieU.h"
#include "UI/calc/calcRegistratieU.h"
#include "UI/edit/editRegistratieU.h"
#include "UI/factuur/factuurRegistratieU.h"
#include "UI/glass/glassRegistratieU.h"
#include "UI/kies/kiesRegistratieU.h"
#include "UI/management/managementRegistratieU.h"
#include "UI/regel/regelRegistratieU.h"
#include "UI/main/mainFormU.h"
#include "UI/main/mainRegistratieU.h"
#include "UI/normboek/normboekRegistratieU.h"
#include "UI/master/masterRegistratieU.h"
#include "UI/printpreview/printPreviewRegistratieU.h"
#include "UI/project/projectRegistratieU.h"
#include "UI/quick/quickRegistratieU.h"
#include "UI/relaties/relatiesRegistratieU.h"
#include "UI/settings/settingsRegistratieU.h"
#include "UI/splashFormU.h"
#include "UI/systemen/systemenRegistratieU.h"
#include "UI/verbruik/verbruikRegistratieU.h"
#include "UI/wizard/wizardRegistratieU.h"
#include "UI/weekstaat/weekstaatRegistratieU.h"
#ifdef PALENTOR_MAKER
#include "UI/main/maker/resetVoorVerspreidingFormU.h"
#endif

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Palentor"));
  QApplication::setDesktopFileName(QStringLiteral("nl.palentor.Palentor"));
  // The main window's close-down ends the program, not the last window.
  QApplication::setQuitOnLastWindowClosed(false);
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
#ifdef PALENTOR_MAKER
  // Only the maker's own build can empty the tables for distribution.
  TMainForm::SetResetRunner(&RunResetVoorVerspreiding);
#endif
  TProgramParts parts;
  for (int i = 1; i < argc; ++i)
    parts.env.sessionOptions.params.emplace_back(argv[i]);
  parts.createMainForm = [] {
    auto form = std::make_unique<TMainForm>(ZylSession());
    form->SetOnClosed([] { QApplication::quit(); });
    return std::unique_ptr<QWidget>(std::move(form));
  };
  parts.prepareMainForm = [](QWidget& window) {
    auto& form = static_cast<TMainForm&>(window);
    form.Prepare();
    form.show();
  };
  return ProgramMain(parts);
}
