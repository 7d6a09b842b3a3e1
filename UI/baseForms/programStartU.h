// The start shared by the five programs (Palentor and its four tools): the
// application object with its event handling guarded, the program's name,
// Qt's own windows (message boxes, file choosers) in Dutch with the Dutch
// locale, every window kept on the desktop's work area as it opens, and an
// error the guard stops shown in a message box where no session shows it.
// Thread-safety: GUI thread only.
#pragma once

#include <QString>

#include "compon/guardedU.h"

// What the programs' start does beyond making the application object; for
// an application made otherwise (the tests'). Once per application.
void PrepareProgram();

class TZylApplication : public TGuardedApplication {
 public:
  TZylApplication(int& argc, char** argv, const QString& name);
};
