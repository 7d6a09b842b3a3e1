// Group box layout and painting; page control and transparent panel.
#include "compon/zylGroupBox.h"

#include <QPainter>
#include <algorithm>

#include "All/widgets/zylLayout.h"

// --- TZylGroupBox ---

TZylGroupBox::TZylGroupBox(QWidget* parent) : QWidget(parent) {
  resize(185, 41);
}

void TZylGroupBox::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  update();
}
void TZylGroupBox::SetAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}
void TZylGroupBox::SetTextIndent(int value) {
  textIndent_ = value;
  update();
}
void TZylGroupBox::SetBorderSpaceH(int value) {
  borderSpaceH_ = value;
  update();
}
void TZylGroupBox::SetBorderSpaceV(int value) {
  borderSpaceV_ = value;
  update();
}
void TZylGroupBox::SetBorderColor(TZylColor color) {
  borderColor_ = color;
  update();
}
void TZylGroupBox::SetBorderVisible(bool value) {
  borderVisible_ = value;
  update();
}
void TZylGroupBox::SetBorder3d(bool value) {
  border3d_ = value;
  update();
}
void TZylGroupBox::SetColor(TZylColor color) {
  color_ = color;
  update();
}
void TZylGroupBox::SetVCenter(bool value) {
  vCenter_ = value;
  // Switching off leaves the children where they are.
  if (value) ArrangeVertically();
}
void TZylGroupBox::SetHCenter(bool value) {
  hCenter_ = value;
  if (value) ArrangeHorizontally();
}
void TZylGroupBox::SetVControlMargin(int value) {
  vControlMargin_ = value;
  update();
}

QRect TZylGroupBox::TitleRect() const {
  // The empty rectangle still carries borderSpaceV_ as its top, so GetContentRect starts the frame
  // there when no caption is set.
  if (caption_.isEmpty()) return QRect(borderSpaceH_, borderSpaceV_, 0, 0);
  const QFontMetrics m(font());
  const int w = m.horizontalAdvance(caption_), h = m.height();
  int left = textIndent_;
  // Right alignment keeps textIndent_ free at the right edge; centring ignores it, so a text of 45
  // in a width of 185 starts at 70.
  if (alignment_ & Qt::AlignRight)
    left = width() - w - textIndent_;
  else if (alignment_ & Qt::AlignHCenter)
    left = (width() - w) / 2;
  return QRect(left, borderSpaceV_, w, h);
}

int TZylGroupBox::HalfCaptionHeight() const {
  return caption_.trimmed().isEmpty() ? 0 : QFontMetrics(font()).height() / 2;
}

// With a title 16 pixels high and the default vertical space of 6, the frame starts at 6 + 8 = 14
// and its top line runs through the middle of the text.
QRect TZylGroupBox::GetContentRect() const {
  const QRect title = TitleRect();
  return LTRB(borderSpaceH_, title.top() + title.height() / 2, width() - borderSpaceH_,
              height() - borderSpaceV_);
}

QRect TZylGroupBox::GetInnerRect() const {
  // pointSize() is -1 for a font that was set in pixels; the pixel size then stands in. With the
  // default spaces and a 9-point font, the inner area starts at x 9 and y 6 + 5 + 9 = 20.
  const int fontSize = font().pointSize() > 0 ? font().pointSize() : font().pixelSize();
  return LTRB(borderSpaceH_ + 5, borderSpaceV_ + 5 + (caption_.isEmpty() ? 0 : fontSize),
              width() - borderSpaceH_ - 5, height() - borderSpaceV_ - 5);
}

void TZylGroupBox::ArrangeVertically() {
  TControlArray children;
  // isHidden() looks at the child's own state, so children of a box that is not shown yet still
  // count. Windows that merely have this box as parent are left alone.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isHidden() && !w->isWindow()) children.push_back(w);
  if (children.empty()) return;
  // Half the caption's height moves the children down, to balance the room the title takes at the
  // top.
  const int c = HalfCaptionHeight();
  if (children.size() == 1) {
    // In a box 100 high with c = 8, a child of 20 goes to 40 + 8 = 48.
    children[0]->move(children[0]->x(), (height() - children[0]->height()) / 2 + c);
  } else {
    // Sorting by the present y keeps the order seen on screen, whatever order the children were
    // created in; children at the same y keep their relative order.
    std::stable_sort(children.begin(), children.end(),
                     [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    int sum = 0;
    for (QWidget* w : children)
      sum += w->height();
    // Only the gaps between children count. Two children of 20 with a gap of 2 in a height of 100
    // leave 58, so the first goes to 29 + c and the second 22 pixels below it.
    const int free = height() - sum - static_cast<int>(children.size() - 1) * vControlMargin_;
    int top = free / 2 + c;
    for (QWidget* w : children) {
      w->move(w->x(), top);
      top += w->height() + vControlMargin_;
    }
  }
  update();
}

// Each child is centred on its own and keeps its y, so children side by side would end up over one
// another. Hidden children are moved too, unlike in ArrangeVertically.
void TZylGroupBox::ArrangeHorizontally() {
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isWindow()) w->move((width() - w->width()) / 2, w->y());
}

void TZylGroupBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor back = ToQColor(color_);
  p.fillRect(rect(), back);
  if (borderVisible_) {
    const QRect frame = GetContentRect();
    if (border3d_) {
      p.setPen(palette().color(QPalette::Dark));
      DrawFrameRect(p, frame);
      p.setPen(palette().color(QPalette::Light));
      // The light frame, one pixel right of and below the dark one, makes the line look engraved.
      DrawFrameRect(p, frame.translated(1, 1));
    } else {
      p.setPen(QPen(ToQColor(borderColor_), 1));
      p.setBrush(back);
      DrawFrameRect(p, frame);
    }
  }
  const QRect title = TitleRect();
  if (!caption_.isEmpty()) {
    // This has to follow the frame: the fill wipes out the line behind the title before the text
    // is drawn.
    p.fillRect(title, back);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption_);
  }
}

void TZylGroupBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Arranging only moves children and never resizes the box, so it cannot lead back into this
  // event.
  if (vCenter_) ArrangeVertically();
  if (hCenter_) ArrangeHorizontally();
}

// --- TPageControlEx ---

TPageControlEx::TPageControlEx(QWidget* parent) : QTabWidget(parent) {
  // Document mode is what makes the tab widget leave out the frame around its pages.
  setDocumentMode(true);
}

// --- TTranPanel ---

TTranPanel::TTranPanel(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(false);
  // Keeps Qt from filling the widget before paintEvent, so what the parent painted shows through.
  setAttribute(Qt::WA_NoSystemBackground);
  resize(185, 41);
}

void TTranPanel::SetBorder(bool value) {
  border_ = value;
  update();
}

void TTranPanel::paintEvent(QPaintEvent*) {
  if (!border_) return;
  QPainter p(this);
  p.setPen(ToQColor(clBtnShadow));
  DrawFrameRect(p, rect());
}
