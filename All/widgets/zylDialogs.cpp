// Messages, dialogs, input state and hint timing.
#include "All/widgets/zylDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QToolTip>

#include "All/widgets/zylControls.h"
#include "All/zylText.h"

// Shows messages, prepares file dialogs, reads modifier keys and controls how long tooltips wait
// and stay. Tooltips keep Qt's own timing until SwapHintPauses first runs; it then puts one
// HintTimer on the application as an event filter, and later calls find that object by name and
// change its pauses. The warning box and WaitProcessingMessages both process events before they
// return, so other program code can run during the call.
void ShowWarning(const std::string& text) {
  std::string shown(text.substr(0, Utf8ByteOffset(text, 100)));
  QMessageBox box(QMessageBox::Warning, "Waarschuwing", ToQString(shown), QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  struct RestoreCursor {
    ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
  } restore;
  box.exec();
}

void NotImplemented() {
  ShowMessageText("nog niet geimplementeerd");
}
void DoNothing() {}

namespace {
QFileDialog* RtfDialog(QWidget* owner, QFileDialog::AcceptMode mode) {
  // Returned without being shown. The owner deletes it; with a null owner that is up to the
  // caller.
  auto* dialog = new QFileDialog(owner);
  dialog->setAcceptMode(mode);
  dialog->setDefaultSuffix("rtf");
  dialog->setNameFilter("Print bestanden (*.rtf *.RTF)");
  return dialog;
}
}  // namespace

QFileDialog* CreateRtfSaveDialog(QWidget* owner) {
  return RtfDialog(owner, QFileDialog::AcceptSave);
}
QFileDialog* CreateRtfOpenDialog(QWidget* owner) {
  return RtfDialog(owner, QFileDialog::AcceptOpen);
}

bool IsOkOrYes(int modalResult) {
  // QDialog::Accepted is 1 and passes, but QMessageBox returns its own button values, such as 1024
  // for Ok, which do not.
  return modalResult == 1 || modalResult == 6;
}
bool IsCtrlDown() {
  // Asks for the keys' state at this moment, not at the last event handled.
  return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}
bool IsShiftDown() {
  return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

namespace {

// Hint pause and hint-hide pause until they are first set.
constexpr std::pair<int, int> kDefaultHintPauses{500, 2500};

// Qt's own tooltip timing cannot be set per application, so once the pauses
// are changed this filter shows the tooltips itself: after the hint pause
// when the mouse enters a widget with a tooltip, for the hide pause.
class HintTimer : public QObject {
 public:
  explicit HintTimer(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
      // During the pause the widget may have been deleted, which clears target_, or have lost its
      // tooltip.
      if (target_ && !target_->toolTip().isEmpty())
        QToolTip::showText(QCursor::pos(), target_->toolTip(), target_, {}, hidePause);
    });
  }
  int hintPause = kDefaultHintPauses.first;
  int hidePause = kDefaultHintPauses.second;

 protected:
  bool eventFilter(QObject* obj, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w) return false;
    switch (event->type()) {
      case QEvent::ToolTip:
        // True stops Qt from showing the tip at its own time. Widgets without a tooltip text still
        // get the event.
        return !w->toolTip().isEmpty();  // ours shows it
      case QEvent::Enter:
        if (!w->toolTip().isEmpty()) {
          target_ = w;
          // Restarts a running timer, so moving on to another widget begins a new pause for that
          // one. A negative pause counts as 0.
          timer_.start(std::max(hintPause, 0));
        }
        return false;
      case QEvent::Leave:
        // A Leave from a widget that is no longer the target must not cancel the new target's
        // hint.
        if (w == target_) {
          timer_.stop();
          QToolTip::hideText();
        }
        return false;
      default:
        return false;
    }
  }

 private:
  QTimer timer_;
  QPointer<QWidget> target_;
};

HintTimer* FindHintTimer() {
  if (!qApp) return nullptr;
  return dynamic_cast<HintTimer*>(
      qApp->findChild<QObject*>("zylHintTimer", Qt::FindDirectChildrenOnly));
}

}  // namespace

std::pair<int, int> GetHintPauses() {
  if (HintTimer* t = FindHintTimer()) return {t->hintPause, t->hidePause};
  return kDefaultHintPauses;
}

std::pair<int, int> SwapHintPauses(std::pair<int, int> pauses) {
  std::pair<int, int> old = GetHintPauses();
  HintTimer* t = FindHintTimer();
  if (!t && qApp) {
    // Passing the returned pair back later restores the pauses, but the filter stays installed and
    // goes on showing the tooltips itself.
    t = new HintTimer(qApp);
    t->setObjectName("zylHintTimer");
    qApp->installEventFilter(t);
  }
  if (t) {
    t->hintPause = pauses.first;
    t->hidePause = pauses.second;
  }
  return old;
}

void WaitProcessingMessages(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    // Gives the events the time that is left, for instance 2 ms at 48 of 50. The minimum of 1
    // covers the clock passing ms since the loop test.
    QCoreApplication::processEvents(QEventLoop::AllEvents,
                                    int(std::max<qint64>(1, ms - clock.elapsed())));
    // Keeps the loop from using the processor fully when no events are waiting.
    QThread::msleep(1);
  }
}
