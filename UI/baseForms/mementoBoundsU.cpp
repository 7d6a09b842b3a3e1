// Scaled window bounds.
#include "UI/baseForms/mementoBoundsU.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "UI/baseForms/baseFrm.h"
#include "compon/zylGraphics.h"

// Converts window bounds to screen-independent units and back. BoundsToScaledList turns a
// control's edges into 1024ths of the screen, and ApplyScaledBounds reverses that for a form, then
// corrects the result for content, screen and minimum size. The overloads without a size use the
// primary screen; the others take the size as an argument, so the arithmetic does not depend on
// the real screen. A fixed 1024 × 768 stands in when there is no screen.
QSize ScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().size() : QSize(1024, 768);
}

QRect GetWorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

std::unique_ptr<TFloatList> BoundsToScaledList(const QWidget& control) {
  return BoundsToScaledList(control, ScreenSize());
}

std::unique_ptr<TFloatList> BoundsToScaledList(const QWidget& control, QSize screen) {
  // On a screen 1920 wide, a left edge of 480 is stored as 256.
  const float sx = 1024.0f / static_cast<float>(screen.width());
  const float sy = 1024.0f / static_cast<float>(screen.height());
  const int left = control.x(), top = control.y();
  const int right = left + control.width(), bottom = top + control.height();
  return std::make_unique<TFloatList>(std::initializer_list<float>{
      static_cast<float>(left) * sx, static_cast<float>(top) * sy, static_cast<float>(right) * sx,
      static_cast<float>(bottom) * sy});
}

QRect FitRectToScreen(const QRect& rect, QSize screen) {
  return QRect(rect.left(), rect.top(), std::min(rect.width(), screen.width() - 10),
               std::min(rect.height(), screen.height() - 10));
}

void ApplyScaledBounds(const TFloatList* list, TZylBaseForm* form) {
  ApplyScaledBounds(list, form, ScreenSize());
}

void ApplyScaledBounds(const TFloatList* list, TZylBaseForm* form, QSize screen) {
  ZYL_ASSERT(list != nullptr, "ApplyScaledBounds zonder lijst");
  ZYL_ASSERT(form != nullptr, "ApplyScaledBounds zonder form");
  if (list->Count() < 4 || form->isMaximized()) return;
  form->SetBoundsRemembered();
  const int sw = screen.width(), sh = screen.height();
  auto scaled = [](float v, int extent) {
    // The inverse of the stored scale, on the value rounded to a whole unit: 256 on a screen 1920
    // wide gives 480 again. The rounding can shift an edge by about a pixel on such a screen.
    return MulDiv(static_cast<int>(std::lrint(v)), extent, 1024);
  };
  const int left = std::clamp(scaled(list->Get(0), sw), 0, MulDiv(sw, 95, 100));
  const int top = std::clamp(scaled(list->Get(1), sh), 0, MulDiv(sh, 95, 100));
  // The upper limit is raised to left + 10 because std::clamp needs its low bound not above its
  // high one. On a screen 100 wide, left may be 95, and left + 10 is then past the edge.
  const int right = std::clamp(scaled(list->Get(2), sw), left + 10, std::max(sw, left + 10));
  const int bottom = std::clamp(scaled(list->Get(3), sh), top + 10, std::max(sh, top + 10));
  try {
    form->move(left, top);
    form->resize(right - left, bottom - top);
    form->FitToContents();
    // Position and size are read back from the form, since FitToContents may have changed what was
    // just set.
    const QRect fitted = FitRectToScreen(QRect(form->pos(), form->size()), screen);
    form->move(fitted.topLeft());
    form->resize(fitted.size());
    // A form ending within 10 pixels of the right edge, or past it, is moved flush with that edge.
    // The max keeps the left edge from going negative.
    if (form->x() + form->width() > sw - 10) form->move(std::max(0, sw - form->width()), form->y());
    if (form->y() + form->height() > sh - 10)
      form->move(form->x(), std::max(0, sh - form->height()));
    // Comes after the screen fit, so the minimum size wins over it; a form that is too narrow
    // becomes at least 50 wide.
    if (form->width() < form->MinTrackWidth())
      form->resize(std::max(form->MinTrackWidth(), 50), form->height());
    if (form->height() < form->MinTrackHeight())
      form->resize(form->width(), std::max(form->MinTrackHeight(), 50));
    // Bounds remembered when the window was smaller than its content needs
    // (another font, an older version) grow to it.
    form->KeepContentWhole();
    // On the screen the place is the frame's, also before the window manager
    // has told the frame (Qt would then take it for the client area's).
    if (form->isVisible() && form->windowHandle() != nullptr)
      form->windowHandle()->setFramePosition(form->pos());
  } catch (const Exception&) {
    // the form keeps the bounds it reached
  }
}
