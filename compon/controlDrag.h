// Dragging one control of the program onto another, as the forms do it: the
// drag carries its source control and nothing else; a target learns the
// source from the drag event and asks it what is dragged (its current row, its
// selection). Drags of text or files from elsewhere are no control drags.
// Thread-safety: GUI thread only.
#pragma once

#include <QMimeData>
#include <QPointer>
#include <functional>

class QDrag;
class QDropEvent;
class QWidget;

// A drag starts by itself on a press and move (automatic) or only when the
// control's code starts it (manual).
enum TDragMode { dmManual, dmAutomatic };
// Where a drag over a target is: coming in, leaving, or moving over it.
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// The data of a control drag: its source, and the control that took the
// drop once one did.
class TControlDragData : public QMimeData {
 public:
  explicit TControlDragData(QObject* source) : source_(source) {}
  QObject* Source() const { return source_; }
  QObject* Taker() const { return taker_; }
  // Drop events hand out their data as const.
  void SetTaker(QObject* taker) const { taker_ = taker; }

 private:
  QPointer<QObject> source_;
  mutable QPointer<QObject> taker_;
};

// The source of a control drag; nullptr for any other drag.
QObject* ControlDragSource(const QDropEvent* event);
// A control that takes the drop of a control drag names itself, so that the
// source hears of it rather than of the part of it under the mouse.
void ControlDragTaken(const QDropEvent* event, QObject* taker);

// Runs a drag of the source control to its end and answers the control that
// took the drop (nullptr: none took it, or the drag was cancelled): the one
// that named itself, else the widget Qt names, a scroll area for its
// viewport. Only one
// drag runs at a time; while one runs, another start answers nullptr at once.
QObject* RunControlDrag(QWidget* source);
bool ControlDragRunning();
// Cancels the drag that runs (none: nothing happens).
void CancelControlDrag();
bool ControlDragCancelled();

// What runs the drag: Qt's own drag loop, or a test's script. It answers the
// control that took the drop.
using TControlDragRunner = std::function<QObject*(QDrag& drag)>;
// Answers the runner it replaces; an empty runner restores Qt's.
TControlDragRunner SetControlDragRunner(TControlDragRunner runner);
