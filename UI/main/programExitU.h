// The ways a run of the program ends besides the main window's own close
// ("Sluit programma", the close button, Ctrl+W): the desktop session ending
// (its request to save, the application quitting) and SIGTERM. Each ends the
// main window's run unattended, so the session's close-down runs once, as
// for the others. SIGTERM reaches the event loop through a pipe the signal
// handler writes one byte into: nothing of Qt runs in the handler.
// Thread-safety: GUI thread only; one at a time.
#pragma once

#include <QObject>
#include <csignal>

class TMainForm;
class QSocketNotifier;

class TProgramExit : public QObject {
 public:
  // A child of the main window: it goes with the window.
  explicit TProgramExit(TMainForm& main);
  // SIGTERM gets its former disposition back.
  ~TProgramExit() override;
  TProgramExit(const TProgramExit&) = delete;
  TProgramExit& operator=(const TProgramExit&) = delete;

 private:
  static void OnTerminate(int signal);
  void Terminated();

  TMainForm& main_;
  QSocketNotifier* notifier_ = nullptr;
  struct sigaction previous_ {};
  bool installed_ = false;
};
