// Fading message window.
#include "UI/baseForms/fadeFormU.h"

#include <QCloseEvent>

#include "compon/guardedU.h"

// Shows a message in a frameless window that stays on top, fades and closes itself. Start sets the
// text, full opacity and the pace of the timer, and each tick takes one step off the opacity until
// the window closes at 100. Clicking the message halts the fade at full opacity, and the next
// click starts it anew.
TFadeForm::TFadeForm(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      panel2_(new QWidget(this)),
      lblMsg_(new TSKPLabel(panel2_)),
      panel1_(new QWidget(panel2_)),
      btnClose_(new QToolButton(panel1_)),
      timer_(new QTimer(this)),
      blender_(new TAgBlend(this)) {
  lblMsg_->SetColor(clZylForm);
  lblMsg_->SetRightMargin(5);
  lblMsg_->SetVAlignment(vaCenter);
  lblMsg_->OnClick = [this] { lblMsgClick(); };
  btnClose_->setText(QStringLiteral("X"));
  btnClose_->setToolTip(QStringLiteral("Sluiten"));
  Guarded::connect(btnClose_, &QToolButton::clicked, this, [this] { actSluitExecute(); });
  timer_->setInterval(10);
  Guarded::connect(timer_, &QTimer::timeout, this, [this] { TimerTimer(); });
  QPalette pal = panel2_->palette();
  pal.setColor(QPalette::Window, ToQColor(clZylForm));
  panel2_->setPalette(pal);
  panel2_->setAutoFillBackground(true);
  resize(446 + 2, 98 + 2);
}

void TFadeForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Leaves a border of one pixel around the panel, which is why the constructor adds 2 to both
  // sizes.
  panel2_->setGeometry(1, 1, width() - 2, height() - 2);
  panel1_->setGeometry(panel2_->width() - 28, 0, 28, panel2_->height());
  lblMsg_->setGeometry(0, 0, panel2_->width() - 28, panel2_->height());
  btnClose_->setGeometry(3, 3, 22, 22);
}

void TFadeForm::Start(int left, int top, int width, int height, int seconds, const QString& text) {
  lblMsg_->SetCaption(text);
  blender_->SetActive(true);
  blender_->SetOpacity(255);
  // The fade from 255 to 100 takes 155 ticks, so the seconds are spread over these: 5 seconds give
  // 5000 / 155, rounded to 32 ms.
  timer_->setInterval(MulDiv(seconds, 1000, 155));
  timer_->start();
  setGeometry(left, top, width, height);
  show();
  raise();
}

void TFadeForm::TimerTimer() {
  blender_->SetOpacity(blender_->Opacity() - 1);
  if (blender_->Opacity() <= 100) close();
}

void TFadeForm::lblMsgClick() {
  if (timer_->isActive()) {
    timer_->stop();
    blender_->SetOpacity(255);
  } else {
    // The interval from Start still holds and the opacity is back at 255, so the full fade time
    // runs again.
    timer_->start();
  }
}

void TFadeForm::closeEvent(QCloseEvent* event) {
  timer_->stop();
  QWidget::closeEvent(event);
}
