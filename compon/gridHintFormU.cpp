// The grid's hint window.
#include "compon/gridHintFormU.h"

#include <QPainter>

#include "All/widgets/zylControls.h"
#include "compon/zylGraphics.h"

// Builds a frameless tooltip window around a single label. SetCaption sizes the label to its text
// and then the window to the label, and paintEvent fills and frames whatever size results.
TGridHintform::TGridHintform(QWidget* grid)
    : QWidget(grid, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      aLabel(new QLabel(this)),
      grid_(grid) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(clInfoBk));
  pal.setColor(QPalette::WindowText, ToQColor(clWindowText));
  setPalette(pal);
  QFont f = font();
  f.setPointSize(8);
  setFont(f);
  aLabel->setTextFormat(Qt::PlainText);
  aLabel->move(2, 0);
  aLabel->setAttribute(Qt::WA_TranslucentBackground);
  hide();
}

std::string TGridHintform::Caption() const {
  return FromQString(aLabel->text());
}

void TGridHintform::SetCaption(const std::string& text) {
  aLabel->setText(ToQString(text));
  // The label must be fitted before the window is sized from it: with the label at (2, 0), a 60 by
  // 13 label gives a 68 by 17 window.
  aLabel->adjustSize();
  resize(aLabel->width() + 2 * aLabel->x() + 4, aLabel->height() + 2 * aLabel->y() + 4);
}

void TGridHintform::ShowHint() {
  show();
  raise();
}

void TGridHintform::HideHint() {
  hide();
}

void TGridHintform::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(clInfoBk));
  p.setPen(Qt::black);
  // A one-pixel outline extends one pixel past the rectangle's size, so the rectangle is shrunk to
  // keep the right and bottom edges visible.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}
