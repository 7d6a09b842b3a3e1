// SIGTERM, the desktop session's end and the application's quit, each
// ending the main window's run unattended.
#include "UI/main/programExitU.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>

#include "UI/main/mainFormU.h"
#include "compon/guardedU.h"

namespace {

// The pipe from the signal handler to the event loop; made once per process.
int gTerminatePipe[2] = {-1, -1};

}  // namespace

void TProgramExit::OnTerminate(int) {
  const int saved = errno;
  const char byte = 1;
  // A full pipe already holds a request: nothing is lost.
  [[maybe_unused]] const ssize_t written = ::write(gTerminatePipe[1], &byte, 1);
  errno = saved;
}

TProgramExit::TProgramExit(TMainForm& main) : QObject(&main), main_(main) {
  if (gTerminatePipe[0] < 0 && ::pipe2(gTerminatePipe, O_CLOEXEC | O_NONBLOCK) != 0)
    gTerminatePipe[0] = gTerminatePipe[1] = -1;
  if (gTerminatePipe[0] >= 0) {
    notifier_ = new QSocketNotifier(gTerminatePipe[0], QSocketNotifier::Read, this);
    Guarded::connect(notifier_, &QSocketNotifier::activated, this, [this] { Terminated(); });
    struct sigaction action {};
    action.sa_handler = &TProgramExit::OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed_ = ::sigaction(SIGTERM, &action, &previous_) == 0;
  }
  // The desktop session ends: the program saves and ends without questions,
  // as the session manager may not wait for answers.
  Guarded::connect(qApp, &QGuiApplication::commitDataRequest, this,
                   [this](QSessionManager&) { main_.EndUnattended(); });
  // A quit from elsewhere: no window can run any more.
  Guarded::connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { main_.EndNow(); });
}

TProgramExit::~TProgramExit() {
  if (installed_) ::sigaction(SIGTERM, &previous_, nullptr);
}

void TProgramExit::Terminated() {
  char bytes[16];
  while (::read(gTerminatePipe[0], bytes, sizeof bytes) > 0) {
  }
  main_.EndUnattended();
}
