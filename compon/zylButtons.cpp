// Painting and key handling of the painted buttons.
#include "compon/zylButtons.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "All/widgets/zylControls.h"
#include "compon/imageListU.h"
#include "compon/zylGraphics.h"

namespace {

// Paints the buttons and turns mouse and key input into clicks. TZylButtonBase tracks hover and
// presses and draws the common face and image, over which most derived buttons put their text.
// TZylBitButton also takes the focus and, when shown, gives its window one key filter. That filter
// passes Enter and Escape to HandleDialogKey, which picks a button and calls its KeyClick. Key
// clicks go through click() alone, while the mouse release also handles the dialog's modal result.
constexpr TZylColor kOuterFill = ZylRGB(214, 211, 211);
constexpr TZylColor kInnerFrame = ZylRGB(0, 60, 116);
constexpr TZylColor kGradientLight = ZylRGB(253, 253, 253);
constexpr TZylColor kGradientDark = ZylRGB(205, 204, 223);
constexpr TZylColor kHighlightTop = ZylRGB(206, 231, 255);
constexpr TZylColor kHighlightBottom = ZylRGB(105, 130, 238);
constexpr TZylColor kHighlightFrame = ZylRGB(188, 212, 246);
constexpr TZylColor kHover = ZylRGB(248, 179, 48);
constexpr TZylColor kDisabledFill = ZylRGB(241, 241, 237);
constexpr TZylColor kDisabledFrame = ZylRGB(196, 195, 191);
constexpr TZylColor kDisabledText = ZylRGB(161, 161, 146);

const char* const kDialogKeyFilter = "zylDialogKeys";

// Made for horizontal and vertical lines only, as the end is pulled back along one axis. From x 3
// to 72 the last pixel painted is 71.
void Line(QPainter& p, TZylColor color, int x1, int y1, int x2, int y2) {
  p.setPen(QPen(ToQColor(color), 1));
  // The class library's LineTo leaves out the end point.
  if (x1 == x2)
    p.drawLine(x1, y1, x2, y2 > y1 ? y2 - 1 : y2 + 1);
  else
    p.drawLine(x1, y1, x2 > x1 ? x2 - 1 : x2 + 1, y2);
}

// Routes the window's unhandled Enter and Escape keys to its buttons.
class TDialogKeyFilter : public QObject {
 public:
  // The window owns the filter as a child, and the object name is how showEvent finds out that it
  // is already there.
  explicit TDialogKeyFilter(QWidget* window) : QObject(window) { setObjectName(kDialogKeyFilter); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only keys that reach the window itself count, that is, those the focused widget ignored.
    // Returning true stops the window's own handling; with false a QDialog still treats Enter and
    // Escape its own way.
    if (event->type() == QEvent::KeyPress && watched == parent()) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
          key->key() == Qt::Key_Escape)
        return HandleDialogKey(static_cast<QWidget*>(parent()), key->key());
    }
    return false;
  }
};

}  // namespace

// --- TZylButtonBase ---

TZylButtonBase::TZylButtonBase(QWidget* parent) : QAbstractButton(parent) {
  setAttribute(Qt::WA_Hover);
  resize(75, 32);
}

QSize TZylButtonBase::minimumSizeHint() const {
  const QFontMetrics fm(font());
  const QString caption = text();
  const int textWidth =
      caption.trimmed().isEmpty() ? 0 : fm.size(Qt::TextShowMnemonic, caption).width();
  // A caption of 50 beside an image needs 36 + 50 + 4 = 90, where 36 is the left edge of the text
  // in the paint methods. An image of 16 without a caption needs 28.
  int width = textWidth + 8, height = fm.height() + 8;
  if (HasImage()) {
    const TImageList* images = ActionImages(action_);
    width = textWidth > 0 ? 36 + textWidth + 4 : images->Width() + 12;
    height = std::max(height, images->Height() + 4);
  }
  return {width, height};
}

QSize TZylButtonBase::sizeHint() const {
  return minimumSizeHint().expandedTo(QSize(75, 32));
}

void TZylButtonBase::SetAction(QAction* action) {
  action_ = action;
  BindAction(this, action);
  update();
}

bool TZylButtonBase::HasImage() const {
  return ActionHasImage(action_);
}

void TZylButtonBase::enterEvent(QEnterEvent* event) {
  // The flag lets OnEnter run once for each stay of the mouse, even if Qt reports entering twice.
  if (!mouseOver_) {
    if (raiseMouseEnterExit_ && OnEnter) OnEnter();
    mouseOver_ = true;
    update();
  }
  QAbstractButton::enterEvent(event);
}

void TZylButtonBase::leaveEvent(QEvent* event) {
  if (mouseOver_) {
    if (raiseMouseEnterExit_ && OnExit) OnExit();
    mouseOver_ = false;
    update();
  }
  QAbstractButton::leaveEvent(event);
}

void TZylButtonBase::mousePressEvent(QMouseEvent* event) {
  // QAbstractButton reacts to the left button only, so this flag records the other buttons for the
  // painting.
  if (event->button() != Qt::LeftButton && anyMouseButton_) {
    otherButtonDown_ = true;
    update();
  }
  QAbstractButton::mousePressEvent(event);
}

void TZylButtonBase::mouseReleaseEvent(QMouseEvent* event) {
  if (otherButtonDown_) {
    otherButtonDown_ = false;
    update();
  }
  QAbstractButton::mouseReleaseEvent(event);
}

void TZylButtonBase::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) update();
  QAbstractButton::changeEvent(event);
}

// Draws from the outside in, and the order matters: the gradient fills the middle, and the
// highlights, hover frame and focus frame go over it.
void TZylButtonBase::PaintFace(QPainter& p, bool focusRect) {
  const int W = width(), H = height();
  p.setRenderHint(QPainter::Antialiasing, false);
  if (isEnabled()) {
    p.setPen(QPen(ToQColor(kOuterFill), 1));
    p.setBrush(ToQColor(kOuterFill));
    DrawRoundRect(p, LTRB(0, 0, W, H), 3);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ToQColor(kInnerFrame), 1));
    DrawRoundRect(p, LTRB(1, 1, W - 1, H - 1), 5);
    // The gradient turns round only while the mouse is over the button or another mouse button
    // holds it, so a press dragged off looks released.
    if (Pressed() && (mouseOver_ || otherButtonDown_))
      GradientFillRect(p, LTRB(4, 4, W - 4, H - 4), kGradientLight, kGradientDark, gdUpwards,
                       H / 2);
    else
      GradientFillRect(p, LTRB(4, 4, W - 4, H - 4), kGradientLight, kGradientDark, gdDownwards,
                       H / 3);
    Line(p, kHighlightTop, 3, 2, W - 3, 2);
    Line(p, kHighlightBottom, 3, H - 3, W - 3, H - 3);
    p.setPen(QPen(ToQColor(kHighlightFrame), 1));
    DrawFrameRect(p, LTRB(2, 3, W - 2, H - 3));
    Line(p, clWhiteColor, 3, 4, 3, H - 4);
    Line(p, clWhiteColor, W - 4, 4, W - 4, H - 4);
    Line(p, clWhiteColor, 3, H - 1, W - 3, H - 1);
    Line(p, clWhiteColor, W - 1, H - 4, W - 1, 2);
    if (mouseOver_) {
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(ToQColor(kHover), 1));
      DrawRoundRect(p, LTRB(3, 3, W - 3, H - 3), 2);
    }
    if (focusRect) {
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(Qt::white, 1, Qt::DotLine));
      DrawFrameRect(p, LTRB(4, 4, W - 4, H - 4));
    }
  } else {
    p.setPen(QPen(ToQColor(kOuterFill), 1));
    p.setBrush(ToQColor(kDisabledFill));
    DrawRoundRect(p, LTRB(0, 0, W, H), 3);
    const QColor face = ToQColor(clBtnFace);
    // The four corner pixels get the plain face colour, so that the disabled button looks rounded.
    p.setPen(face);
    p.drawPoint(0, 0);
    p.drawPoint(W - 1, 0);
    p.drawPoint(0, H - 1);
    p.drawPoint(W - 1, H - 1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ToQColor(kDisabledFrame), 1));
    DrawRoundRect(p, LTRB(1, 1, W - 1, H - 1), 5);
  }
}

void TZylButtonBase::PaintImage(QPainter& p, int x) {
  if (!HasImage()) return;
  const TImageList* images = ActionImages(action_);
  // The image moves one pixel right and down with a press. An image 16 high in a button of 32 is
  // drawn at 8, or at 9 when pressed.
  const int shift = Pressed() ? 1 : 0;
  images->Draw(p, x + shift, (height() - images->Height()) / 2 + shift, ActionImageIndex(action_),
               isEnabled());
}

// --- TZylBitButton ---

TZylBitButton::TZylBitButton(QWidget* parent) : TZylButtonBase(parent) {
  setFocusPolicy(Qt::StrongFocus);
  anyMouseButton_ = false;
  // OnEnter and OnExit report the focus in this class, so the base must not call them for the
  // mouse as well.
  raiseMouseEnterExit_ = false;
}

void TZylBitButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int W = width(), H = height();
  PaintFace(p, false);
  p.setFont(font());
  const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
  if (isEnabled()) {
    QRect r = LTRB(2, 2, W - 2, H - 2);
    if (Pressed()) r.translate(1, 1);
    // Keeps the caption clear of the image, which starts at 6. The clipping below stops a long
    // caption from running back over it.
    if (HasImage()) r.setLeft(36);
    p.setPen(palette().color(QPalette::ButtonText));
    p.setClipRect(r);
    p.drawText(r, flags, text());
    p.setClipping(false);
  } else {
    p.setPen(ToQColor(kDisabledText));
    p.drawText(LTRB(4, 4, W - 4, H - 4), flags, text());
  }
  PaintImage(p, 6);
  if (focused_) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2));
    p.drawRect(QRectF(4.5, 4.5, W - 9, H - 9));
  }
}

// The common path of Space, Enter, Escape and the accelerator. It does not pass through
// mouseReleaseEvent, so modalResult_ is not applied.
void TZylBitButton::KeyClick() {
  if (isEnabled()) click();
}

void TZylBitButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
    if (!spaceDown_) {
      spaceDown_ = true;
      update();
    }
    return;
  }
  // Enter and Escape are the window's dialog keys.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Escape) {
    // An ignored key travels up the parents to the window, where TDialogKeyFilter picks it up.
    event->ignore();
    return;
  }
  // Calls QWidget and not QAbstractButton, whose own handling of Space and the arrow keys would
  // interfere with the one here.
  QWidget::keyPressEvent(event);
}

void TZylBitButton::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
    // Clicks only if the press was seen here too: a Space pressed on another widget and released
    // on this one does nothing. The flag is cleared before KeyClick, so the handler finds the
    // button up.
    if (spaceDown_) {
      spaceDown_ = false;
      update();
      KeyClick();
    }
    return;
  }
  QWidget::keyReleaseEvent(event);
}

void TZylBitButton::focusInEvent(QFocusEvent* event) {
  focused_ = true;
  update();
  if (OnEnter) OnEnter();
  QAbstractButton::focusInEvent(event);
}

void TZylBitButton::focusOutEvent(QFocusEvent* event) {
  focused_ = false;
  // Space may be released after the focus has moved on, so the press is dropped here or the button
  // would stay down.
  spaceDown_ = false;
  update();
  if (OnExit) OnExit();
  QAbstractButton::focusOutEvent(event);
}

void TZylBitButton::mouseReleaseEvent(QMouseEvent* event) {
  // Only a mouse click gives the form the button's modal result; a result
  // the click handler sets itself comes later and wins.
  const bool clicks =
      event->button() == Qt::LeftButton && isDown() && hitButton(event->position().toPoint());
  auto* dialog = qobject_cast<QDialog*>(window());
  // Set before the click handler runs, so that the handler can replace it. With a modalResult_ of
  // 1, a handler that sets 0 keeps the dialog open, as the test below no longer matches. The
  // handler must not delete the dialog or the button outright, since both are used afterwards.
  if (clicks && modalResult_ != 0 && dialog) dialog->setResult(modalResult_);
  TZylButtonBase::mouseReleaseEvent(event);
  if (clicks && modalResult_ != 0 && dialog && dialog->isVisible() &&
      dialog->result() == modalResult_)
    dialog->done(modalResult_);
}

void TZylBitButton::showEvent(QShowEvent* event) {
  QWidget* w = window();
  // Done on showing, when the button sits in its real window. The search by name keeps it to one
  // filter per window, since a second one could click again for the same key.
  if (w && !w->findChild<QObject*>(kDialogKeyFilter, Qt::FindDirectChildrenOnly))
    w->installEventFilter(new TDialogKeyFilter(w));
  TZylButtonBase::showEvent(event);
}

bool TZylBitButton::event(QEvent* event) {
  // The caption's accelerator runs OnClick like the keyboard does.
  if (event->type() == QEvent::Shortcut) {
    KeyClick();
    // Ends the event here, as the base class would otherwise handle the shortcut too.
    return true;
  }
  return TZylButtonBase::event(event);
}

// Disabled and hidden buttons are left out first, so a disabled default button gives way to an
// "Ok". Within each pass the first button in the given order wins, and captions such as "&OK"
// match as well. Returns null if nothing fits.
TZylBitButton* DefaultButton(QWidget* window, const std::vector<TZylBitButton*>& buttons) {
  std::vector<TZylBitButton*> live;
  for (TZylBitButton* b : buttons)
    if (b->isEnabled() && b->isVisibleTo(window)) live.push_back(b);
  for (TZylBitButton* b : live)
    if (b->Default()) return b;
  // A dialog that names no default button still answers Enter with its
  // "Ok" (a window whose only button closes it is no such dialog).
  for (TZylBitButton* b : live)
    if (b->text()
            .remove(QLatin1Char('&'))
            .trimmed()
            .compare(QStringLiteral("Ok"), Qt::CaseInsensitive) == 0)
      return b;
  return nullptr;
}

bool HandleDialogKey(QWidget* window, int key) {
  if (!window) return false;
  // The class has no meta-object of its own: findChildren<TZylBitButton*>
  // would hand out every button of the window, the plain ones as well.
  std::vector<TZylBitButton*> buttons;
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
    if (auto* knop = dynamic_cast<TZylBitButton*>(b)) buttons.push_back(knop);
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // The focused button comes before the default one, so Enter on a focused "Cancel" does not
    // press "Ok".
    if (auto* focused = dynamic_cast<TZylBitButton*>(QApplication::focusWidget());
        focused && focused->window() == window && focused->isEnabled()) {
      focused->KeyClick();
      return true;
    }
    if (TZylBitButton* b = DefaultButton(window, buttons)) {
      b->KeyClick();
      return true;
    }
  } else if (key == Qt::Key_Escape) {
    for (TZylBitButton* b : buttons)
      if (b->Cancel() && b->isEnabled() && b->isVisibleTo(window)) {
        b->KeyClick();
        return true;
      }
  }
  // No button took the key, so the caller lets the window deal with it.
  return false;
}

// --- TZylGraphicButton ---

TZylGraphicButton::TZylGraphicButton(QWidget* parent) : TZylButtonBase(parent) {
  setFocusPolicy(Qt::NoFocus);
}

void TZylGraphicButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int W = width(), H = height();
  PaintFace(p, false);
  p.setFont(font());
  const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
  QRect r = LTRB(2, 2, W - 2, H - 2);
  if (isEnabled()) {
    if (Pressed()) r.translate(1, 1);
    p.setPen(palette().color(QPalette::ButtonText));
  } else {
    r = LTRB(2, 2, W - 4, H - 4);
    p.setPen(ToQColor(kDisabledText));
  }
  if (HasImage()) r.setLeft(36);
  p.drawText(r, flags, text());
  const bool blank = text().trimmed().isEmpty();
  const TImageList* images = ActionImages(Action());
  // Without a caption the image is centred: 16 wide in a button of 75 starts at 29. Otherwise it
  // stands at 6, left of the text.
  PaintImage(p, blank && images ? (W - images->Width()) / 2 : 6);
}

// --- TPropButton ---

TPropButton::TPropButton(QWidget* parent) : TZylButtonBase(parent) {
  setFocusPolicy(Qt::NoFocus);
  resize(18, 18);
}

void TPropButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int W = width(), H = height();
  PaintFace(p, false);
  QFont f = font();
  f.setBold(true);
  f.setPointSize(10);
  p.setFont(f);
  p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : ToQColor(kDisabledText));
  // The dots sit low on the baseline, so the rectangle is moved up by 4 to bring them near the
  // middle.
  p.drawText(LTRB(4, -4, W - 4, H - 4), Qt::AlignCenter | Qt::TextSingleLine, "...");
}

void TPropButton::mouseReleaseEvent(QMouseEvent* event) {
  TZylButtonBase::mouseReleaseEvent(event);
  update();
}

// --- TZylImgButton ---

TZylImgButton::TZylImgButton(QWidget* parent) : TZylButtonBase(parent) {
  setFocusPolicy(Qt::NoFocus);
  resize(48, 48);
}

QSize TZylImgButton::minimumSizeHint() const {
  if (!HasImage()) return {48, 48};
  const TImageList* images = ActionImages(Action());
  return {images->Width(), images->Height()};
}

void TZylImgButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (HasImage()) {
    const TImageList* images = ActionImages(Action());
    // Resizing while painting brings on another paint, but then the sizes match and it stops
    // there.
    if (autoSize_ && size() != QSize(images->Width(), images->Height()))
      resize(images->Width(), images->Height());
    const int shift = Pressed() ? 1 : 0;
    images->Draw(p, shift, shift, ActionImageIndex(Action()), isEnabled());
    return;
  }
  // A button that was not given its action shows itself.
  p.fillRect(rect(), ToQColor(clRed));
  p.setPen(Qt::black);
  p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, objectName());
}
