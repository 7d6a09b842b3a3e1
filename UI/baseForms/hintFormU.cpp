// Hint window.
#include "UI/baseForms/hintFormU.h"

// Builds a tooltip-style window around one plain-text label and keeps its size tied to the text.
// The constructor sets the background and the no-activation attribute, which ShowNoActivate relies
// on to leave the focus where it is. SetCaption can be called again at any time, and the window
// then follows the new text.
THintform::THintform(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint), label_(new QLabel(this)) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(clInfoBk));
  setPalette(pal);
  setAutoFillBackground(true);
  label_->setTextFormat(Qt::PlainText);
  label_->move(2, 0);
}

void THintform::ShowNoActivate() {
  show();
  raise();
}

void THintform::SetTextColor(TZylColor colour) {
  QPalette pal = label_->palette();
  pal.setColor(QPalette::WindowText, ToQColor(colour));
  label_->setPalette(pal);
}

void THintform::SetCaption(const QString& text) {
  setWindowTitle(text);
  label_->setText(text);
  label_->adjustSize();
  // The label must have its new size first. At offset (2, 0), a label of 100 × 16 gives a window
  // of 108 × 20.
  resize(label_->width() + 2 * label_->x() + 4, label_->height() + 2 * label_->y() + 4);
}
