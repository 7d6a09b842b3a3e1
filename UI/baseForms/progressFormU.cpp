// Progress windows.
#include "UI/baseForms/progressFormU.h"

#include <QApplication>
#include <QScreen>
#include <cmath>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylDialogs.h"
#include "All/widgets/zylLayout.h"

// --- TProgressForm ---

TProgressForm::TProgressForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowStaysOnTopHint),
      lblMsg_(new QLabel(this)),
      pb_(new QProgressBar(this)) {
  // Keeps a message literal: a text such as "a <b> c" would otherwise be taken for rich text and
  // lose its tags.
  lblMsg_->setTextFormat(Qt::PlainText);
  pb_->setRange(0, 100);
  pb_->setTextVisible(false);
  pb_->resize(pb_->width(), 14);
  resize(427, 46);
  ArrangeControls();
}

// Works from the current window size and label text, so it has to run again whenever either
// changes. At 427 by 46 the bar is 384 wide, with its left at (427 - 384) / 2 = 21 and its top at
// 46 - 14 - 6 = 26.
void TProgressForm::ArrangeControls() {
  lblMsg_->adjustSize();
  lblMsg_->move((width() - lblMsg_->width()) / 2, 6);
  const int w = MulDiv(width(), 90, 100);
  pb_->setGeometry((width() - w) / 2, height() - 14 - 6, w, 14);
}

void TProgressForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ArrangeControls();
}

// The bar keeps its last value, since only the message is cleared here.
void TProgressForm::ShowWithCaption(const std::string& caption) {
  setWindowTitle(ToQString(caption));
  lblMsg_->clear();
  show();
  ArrangeControls();
}

// Both SetMessage and SetPosition end here, so a Step with a delay of 200 waits twice, about 400
// ms. Zero or less means no wait.
void TProgressForm::Delay() {
  if (stepDelay_ > 0) WaitProcessingMessages(stepDelay_);
}

void TProgressForm::SetMessage(const std::string& text) {
  lblMsg_->setText(ToQString(text));
  ArrangeControls();
  Delay();
}

void TProgressForm::SetPosition(float percent) {
  // With the usual rounding mode halves go to the even number: 12.5 gives 12 and 13.5 gives 14.
  // QProgressBar ignores a value outside its range, so 150 leaves the bar where it was.
  pb_->setValue(static_cast<int>(std::lrint(percent)));
  Delay();
}

void TProgressForm::Step(const std::string& text, float percent) {
  SetPosition(percent);
  SetMessage(text);
  // Lets the window repaint while the caller is busy in its own loop. Other pending events are
  // handled too, so slots may run before Step returns.
  QApplication::processEvents();
}

// --- TshowStringForm ---

TshowStringForm::TshowStringForm(QWidget* owner)
    : TZylBaseForm(owner),
      outer_(new QWidget(this)),
      inner_(new QWidget(outer_)),
      label_(new TSKPLabel(inner_)),
      gauge_(new QProgressBar(inner_)) {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setWindowState(Qt::WindowNoState);
  resize(528 + 8, 56 + 8);
  QPalette black = outer_->palette();
  black.setColor(QPalette::Window, Qt::black);
  outer_->setPalette(black);
  // Without this a child widget does not paint its palette's Window colour.
  outer_->setAutoFillBackground(true);
  QPalette face = inner_->palette();
  face.setColor(QPalette::Window, ToQColor(clZylForm));
  inner_->setPalette(face);
  inner_->setAutoFillBackground(true);
  label_->SetColor(clZylForm);
  label_->SetAlignment(Qt::AlignHCenter);
  label_->SetVAlignment(vaCenter);
  label_->resize(label_->width(), 31);
  gauge_->setRange(0, 100);
  gauge_->setTextVisible(false);
  QPalette bar = gauge_->palette();
  bar.setColor(QPalette::Base, Qt::white);
  bar.setColor(QPalette::Highlight, ToQColor(14521135));
  gauge_->setPalette(bar);
  ArrangeControls();
}

void TshowStringForm::ArrangeControls() {
  // Border width 4 around the black panel.
  outer_->setGeometry(4, 4, width() - 8, height() - 8);
  // The 4 pixels less on each axis leave a black edge of 2 around the inner panel: at 536 by 64
  // the outer panel is 528 by 56 and the inner one 524 by 52.
  inner_->resize(width() - 12, outer_->height() - 4);
  CenterInParent(inner_);
  label_->setGeometry(0, 0, inner_->width(), 31);
  const int w = MulDiv(width(), 90, 100);
  gauge_->setGeometry((inner_->width() - w) / 2, 33, w, inner_->height() - 35);
}

void TshowStringForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  ArrangeControls();
}

void TshowStringForm::SetText(const std::string& text) {
  label_->SetCaption(ToQString(text));
  CenterInParent(inner_);
  QApplication::processEvents();
}

bool TshowStringForm::SetPosition(float percent) {
  const long p = std::lrint(percent);
  // The rounded value is tested, so 100.4 passes as 100 and -0.4 as 0, while 100.6 becomes 101 and
  // is refused. A refusal leaves the gauge alone and skips the delay.
  if (p < 0 || p > 100) return false;
  gauge_->setValue(static_cast<int>(p));
  if (stepDelay_ > 0) WaitProcessingMessages(stepDelay_);
  return true;
}

// The text changes even when the position is refused.
bool TshowStringForm::ShowStep(const std::string& text, float percent) {
  SetText(text);
  const bool moved = SetPosition(percent);
  QApplication::processEvents();
  return moved;
}
