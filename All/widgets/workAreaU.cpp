// Windows placed inside the work area of their screen.
#include "All/widgets/workAreaU.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// Keeps top-level windows inside the usable area of their screen, shrinking them first when they
// are too large. KeepWindowsOnWorkArea installs one filter on the application object, which must
// already exist. At each Show the filter places the window at once and starts a timer that places
// it again when its frame is known.
bool Placeable(const QWidget& window) {
  if (!window.isWindow() || !window.isVisible() || window.isMaximized() || window.isFullScreen())
    return false;
  const Qt::WindowType type = window.windowType();
  return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

}  // namespace

void KeepOnWorkAreaOnceFramed(QWidget& window) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;  // never framed
  static const QString kWatch = QStringLiteral("workAreaWatch");
  // Found by name, so showing a window again reuses its timer.
  auto* timer = window.findChild<QTimer*>(kWatch, Qt::FindDirectChildrenOnly);
  if (timer == nullptr) {
    timer = new QTimer(&window);
    timer->setObjectName(kWatch);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, &window, [&window, timer] {
      int looks = timer->property("looks").toInt();
      timer->setProperty("looks", --looks);
      // Equal rectangles mean that no frame is known yet. With 40 looks at 50 ms the wait ends
      // after about two seconds, also for a window that never gets a frame.
      if (window.frameGeometry() == window.geometry() && looks > 0) return;
      timer->stop();
      KeepOnWorkArea(window);
    });
  }
  timer->setProperty("looks", 40);
  timer->start();
}

namespace {

class TWorkAreaKeeper : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* window = static_cast<QWidget*>(watched);
      if (window->isWindow()) {
        KeepOnWorkArea(*window);
        KeepOnWorkAreaOnceFramed(*window);
      }
    }
    // The filter only observes; true would keep the event from the window.
    return false;
  }
};

}  // namespace

void KeepOnWorkArea(QWidget& window) {
  if (!Placeable(window)) return;
  const QScreen* screen =
      window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  const QSize decoration = frame.size() - client.size();
  const QSize room = area.size() - decoration;
  if (client.width() > room.width() || client.height() > room.height()) {
    const QSize fitting = client.size().boundedTo(room);
    // Lowered before the resize, which would otherwise stop at the old minimum size.
    window.setMinimumSize(window.minimumSize().boundedTo(fitting));
    window.resize(fitting);
    frame.setSize(window.size() + decoration);
  }
  QPoint place = frame.topLeft();
  // QRect's right() is left + width - 1, hence the + 1. In an area from 0 to 1919, a frame 800
  // wide may start at 1120 at most. The max keeps the clamp bounds in order when the frame is
  // wider than the area, which then starts at the left edge.
  place.setX(
      std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
  place.setY(
      std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
  if (place == frame.topLeft()) return;
  // The point is the frame's, also before the window manager has told the
  // frame (Qt would then take it for the client area's).
  if (QWindow* handle = window.windowHandle(); handle != nullptr && handle->isVisible())
    handle->setFramePosition(place);
  else
    window.move(place);
}

void KeepWindowsOnWorkArea() {
  static QPointer<TWorkAreaKeeper> keeper;
  // The QPointer turns null when the application object deletes the keeper, so a later application
  // can get a new one.
  if (keeper != nullptr || QCoreApplication::instance() == nullptr) return;
  keeper = new TWorkAreaKeeper(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(keeper);
}
