// Palentor: the start-up form, then the main window on the session's
// projects until it closes.
#include "UI/baseForms/programStartU.h"
#include "app/palentorProgram.h"
#ifdef PALENTOR_AUTOMATION
#include "app/automationU.h"
#endif
#ifdef PALENTOR_MAKER
#include "UI/main/mainFormU.h"
#include "UI/main/maker/resetVoorVerspreidingFormU.h"
#endif

int main(int argc, char** argv) {
  // Its event handling is guarded: an error never reaches Qt's event loop.
  TZylApplication app(argc, argv, QStringLiteral("Palentor"));
  QApplication::setDesktopFileName(QStringLiteral("nl.palentor.Palentor"));
  // The main window's close-down ends the program, not the last window.
  QApplication::setQuitOnLastWindowClosed(false);
  RegisterPalentorForms();
#ifdef PALENTOR_MAKER
  // Only the maker's own build can empty the tables for distribution.
  TMainForm::SetResetRunner(&RunResetVoorVerspreiding);
#endif
#ifdef PALENTOR_AUTOMATION
  StartAutomation();
#endif
  TProgramParts parts = PalentorProgramParts(std::vector<std::string>(argv + 1, argv + argc));
  return ProgramMain(parts);
}
