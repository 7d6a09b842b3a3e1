// The five programs' common start.
#include "UI/baseForms/programStartU.h"

#include <QApplication>
#include <QMessageBox>

#include "All/widgets/workAreaU.h"
#include "UI/baseForms/modalRunner.h"
#include "UI/baseForms/qtDutchU.h"
#include "UI/baseForms/qtFileDialogU.h"
#include "classes/ports/baseSessionUIu.h"

// Sets up what the programs share around a Qt application object: language, window placement, file
// dialogs and the display of guarded errors. TZylApplication calls it from its constructor, when
// the base application exists and the name is set.
void PrepareProgram() {
  UseDutchForQt();
  KeepWindowsOnWorkArea();
  FitFileDialogsAsTheyOpen();
  // Palentor shows the guard's errors through its session; a tool has none.
  SetGuardShow([](const std::string& text) {
    // Looked up at each error, so a session that appears after the start is used from then on.
    if (gSessionUI != nullptr) return ShowMessageBeep(text);
    QApplication::beep();
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                    QString::fromStdString(text), QMessageBox::Ok);
    // Shows the error text literally, even if it contains something like markup.
    box.setTextFormat(Qt::PlainText);
    RunModal(box);
  });
}

TZylApplication::TZylApplication(int& argc, char** argv, const QString& name)
    : TGuardedApplication(argc, argv) {
  setApplicationName(name);
  PrepareProgram();
}
