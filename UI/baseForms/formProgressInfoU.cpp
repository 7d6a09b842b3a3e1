// Progress objects with windows.
#include "UI/baseForms/formProgressInfoU.h"

#include <QApplication>
#include <cmath>

#include "UI/baseForms/mementoBoundsU.h"
#include "compon/zylGraphics.h"

// --- TBaseFormProgressInfo ---

void TBaseFormProgressInfo::PlaceWindow(int widthPercent) {
  QWidget* w = ProgressWindow();
  if (!w) return;
  const QSize screen = ScreenSize();
  // The height and the vertical place stay as they are. The resize comes before the move because
  // the centring reads the new width: on a screen 1920 wide, 50 per cent gives 960 and a left edge
  // of 480.
  w->resize(MulDiv(screen.width(), widthPercent, 100), w->height());
  w->move((screen.width() - w->width()) / 2, w->y());
  w->repaint();
}

void TBaseFormProgressInfo::ShowWindowNow() {
  QWidget* w = ProgressWindow();
  if (!w) return;
  w->show();
  w->repaint();
}

void TBaseFormProgressInfo::HideWindow() {
  QWidget* w = ProgressWindow();
  if (!w) return;
  w->hide();
  w->repaint();
}

// --- TEmbeddedFormProgressInfo ---

TEmbeddedFormProgressInfo::TEmbeddedFormProgressInfo(QWidget* owner)
    : form_(new TProgressForm(owner)) {
  form_->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}

TEmbeddedFormProgressInfo::~TEmbeddedFormProgressInfo() {
  // The owner's window tree may have freed the window already; the QPointer is null then and the
  // delete does nothing, so the window is not freed twice.
  delete form_.data();
}

void TEmbeddedFormProgressInfo::SetPosition(float percent) {
  TBaseProgressInfo::SetPosition(percent);
  // Reads the value back through Position() after the base call, so the window shows what the base
  // class holds and not the raw argument.
  if (form_) form_->SetPosition(Position());
}

void TEmbeddedFormProgressInfo::SetMessage(const std::string& text) {
  if (form_) form_->SetMessage(text);
  TBaseFormProgressInfo::SetMessage(text);
}

void TEmbeddedFormProgressInfo::ShowIn(const std::string& caption, QWidget* form) {
  // The Qt::Widget flag replaces the dialog and frameless flags of the constructor, so the window
  // becomes a plain child of the form. The form owns it from here on: when the form goes, form_
  // turns null. Both the window and the form must exist at this call.
  form_->setParent(form, Qt::Widget);
  // The size is taken once; a later resize of the form is not followed here.
  form_->setGeometry(form->rect());
  form_->ShowWithCaption(caption);
}

// --- TProgressInfo ---

TProgressInfo::TProgressInfo() : form_(std::make_unique<TshowStringForm>()) {}

TProgressInfo::~TProgressInfo() = default;

void TProgressInfo::SetPosition(float percent) {
  TBaseProgressInfo::SetPosition(percent);
  form_->SetPosition(Position());
}

void TProgressInfo::StartJob(const std::string& text, float jobStart, float jobEnd,
                             int widthPercent) {
  TBaseFormProgressInfo::StartJob(text, jobStart, jobEnd, widthPercent);
  // Under the default rounding mode nearbyint takes halves to the even number, so a start of 12.5
  // is shown as 12 and 13.5 as 14.
  form_->ShowStep(text, std::nearbyint(jobStart));
  // Set after ShowStep, so the asked share of the screen width is what the panel ends with; its
  // height is kept.
  form_->resize(MulDiv(ScreenSize().width(), widthPercent, 100), form_->height());
}

void TProgressInfo::SetMessage(const std::string& text) {
  TBaseFormProgressInfo::SetMessage(text);
  form_->SetText(text);
}
