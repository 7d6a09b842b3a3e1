// How forms run modally. Every modal run of the program goes through one
// runner: normally the dialog's own event loop; tests install a runner that
// plays the user's part from a script, so no test blocks in exec().
// Thread-safety: GUI thread only.
#pragma once

#include <QDialog>

class TModalRunner {
 public:
  virtual ~TModalRunner() = default;
  // Shows the form modally and answers its modal result.
  virtual int RunModal(QDialog& form) = 0;
};

// Runs the form through the installed runner.
int RunModal(QDialog& form);
// Installs a runner (not owned); nullptr restores the real one. Answers the
// runner that was installed before.
TModalRunner* SetModalRunner(TModalRunner* runner);
