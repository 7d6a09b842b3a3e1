#include "UI/main/mainSessionServicesU.h"

#include <QApplication>
#include <QTimer>
#include <functional>

#include "DataAccess/programSessionU.h"
#include "UI/main/mainFormU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/progressInfoU.h"
#include "platform/scopeGuard.h"

namespace {

// Runs the work posted to the session's queue. A task that raises leaves the
// rest queued; a new drain is asked for them before the error goes on.
void DrainQueue(TProgramSession* session) {
  // The session may have gone between the post and this call.
  if (gSessionRoles.programSession != session) return;
  TMainThreadQueue& queue = session->MainThreadQueue();
  auto drainRest = platform::OnFailure([&] {
    if (!queue.Empty())
      QMetaObject::invokeMethod(
          qApp, [session] { DrainQueue(session); }, Qt::QueuedConnection);
  });
  queue.Drain();
}

// Whether the user is at the main window: it has been set up and no dialog
// is open.
bool AtMainWindow() {
  if (QApplication::activeModalWidget() != nullptr) return false;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    const auto* main = dynamic_cast<const TMainForm*>(window);
    if (main != nullptr && main->isVisible() && main->Initialised()) return true;
  }
  return false;
}

// Runs offer at the first moment the user is at the main window.
void WhenAtMainWindow(std::function<void()> offer) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(200);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, offer = std::move(offer)] {
    if (!AtMainWindow()) return;
    timer->stop();
    // The offer runs a dialog; it must not depend on the timer's lifetime.
    const std::function<void()> run = offer;
    timer->deleteLater();
    run();
  });
  timer->start();
}

}  // namespace

TSessionServiceOptions ProgramSessionServiceOptions(TProgramSession& session) {
  TProgramSession* self = &session;
  session.MainThreadQueue().SetWakeHook([self] {
    QMetaObject::invokeMethod(
        qApp, [self] { DrainQueue(self); }, Qt::QueuedConnection);
  });
  TSessionServiceOptions options;
  options.newProgress = [self] { return self->UI().CreateProgressInfo(); };
  options.whenFree = WhenAtMainWindow;
  return options;
}
