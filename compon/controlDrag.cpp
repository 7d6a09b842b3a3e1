// Control drags.
#include "compon/controlDrag.h"
#include "platform/scopeGuard.h"

#include <QAbstractScrollArea>
#include <QDrag>
#include <QDropEvent>
#include <QWidget>

namespace {

struct TRunningDrag {
  bool running = false;
  bool cancelled = false;
};

// One state for the whole program, since RunControlDrag and the cancel functions must see the same
// drag.
TRunningDrag& Running() {
  static TRunningDrag drag;
  return drag;
}

TControlDragRunner& Runner() {
  static TControlDragRunner runner;
  return runner;
}

QObject* QtDragLoop(QDrag& drag) {
  // exec blocks until the drag ends; IgnoreAction means that no target accepted the drop.
  if (drag.exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction) == Qt::IgnoreAction)
    return nullptr;
  return drag.target();
}

}  // namespace

QObject* ControlDragSource(const QDropEvent* event) {
  // A drag from elsewhere carries a different QMimeData type, so the cast gives null.
  const auto* data = dynamic_cast<const TControlDragData*>(event->mimeData());
  return data ? data->Source() : nullptr;
}

void ControlDragTaken(const QDropEvent* event, QObject* taker) {
  if (const auto* data = dynamic_cast<const TControlDragData*>(event->mimeData()))
    data->SetTaker(taker);
}

QObject* RunControlDrag(QWidget* source) {
  TRunningDrag& state = Running();
  if (state.running) return nullptr;
  state = {true, false};
  // Qt's drag loop frees the drag object later; so do we after a script,
  // unless its source went first and took it along.
  QPointer<QDrag> drag = new QDrag(source);
  // The drag owns its data; the pointer lives while the drag does.
  QPointer<TControlDragData> data = new TControlDragData(source);
  drag->setMimeData(data);
  QObject* target = nullptr;
  // If the runner throws, this clears the state; a running flag left set would make each later
  // drag answer nullptr at once.
  auto endOnFailure = platform::OnFailure([&] {
    state = {};
    if (drag) drag->deleteLater();
  });
  target = Runner() ? Runner()(*drag) : QtDragLoop(*drag);
  endOnFailure.Dismiss();
  if (data && data->Taker()) {
    target = data->Taker();
  } else if (auto* w = qobject_cast<QWidget*>(target)) {
    // Qt delivers a scroll area's drops to its viewport, so a drop on a list answers the list.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
        area && area->viewport() == w)
      target = area;
  }
  // Checked last, so that a cancel wins even over a taker that named itself, and before the reset
  // below wipes the flag.
  if (state.cancelled) target = nullptr;
  state = {};
  if (drag) drag->deleteLater();
  return target;
}

bool ControlDragRunning() {
  return Running().running;
}

void CancelControlDrag() {
  if (!Running().running || Running().cancelled) return;
  Running().cancelled = true;
  if (!Runner()) QDrag::cancel();  // a script sees the flag
}

// True only from the cancel until RunControlDrag ends, which resets the state.
bool ControlDragCancelled() {
  return Running().cancelled;
}

TControlDragRunner SetControlDragRunner(TControlDragRunner runner) {
  TControlDragRunner old = std::move(Runner());
  Runner() = std::move(runner);
  return old;
}
