// Timed message window.
#include "UI/baseForms/messageFormU.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>

#include "UI/baseForms/mementoBoundsU.h"

// Holds a centred, wrapping label that resizeEvent keeps as large as the window. ShowFor sets the
// text and runs the event loop in short turns until the time is over, refitting the window on each
// turn when autoSize_ is set. Since events run inside that loop, the window can be deleted during
// the call.
Tmessageform::Tmessageform(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      label_(new QLabel(this)) {
  label_->setTextFormat(Qt::PlainText);
  label_->setAlignment(Qt::AlignCenter);
  label_->setWordWrap(true);
  resize(300, 80);
}

void Tmessageform::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  label_->setGeometry(rect());
}

void Tmessageform::ShowFor(const QString& text, int milliseconds) {
  label_->setText(text);
  QElapsedTimer clock;
  clock.start();
  // The events run while the message stands may free the window.
  const QPointer<Tmessageform> self(this);
  // The body runs at least once, so events are handled even for a time of 0.
  do {
    if (autoSize_) FitToText();
    // FitToText ends by running events itself, so the window may be gone by now and self is tested
    // again.
    if (self) QApplication::processEvents(QEventLoop::AllEvents, 10);
  } while (self && clock.elapsed() < milliseconds);
}

void Tmessageform::FitToText() {
  const QFontMetrics m(label_->font());
  int widest = 0;
  for (const QString& line : label_->text().split(QChar('\n')))
    widest = std::max(widest, m.horizontalAdvance(line));
  const int w = widest + (width() - label_->width()) + 30;
  // Wraps at the label's present width, before the resize below; in ShowFor a later turn measures
  // again once resizeEvent has adapted the label.
  const QRect wrapped =
      m.boundingRect(QRect(0, 0, label_->width(), 100000), Qt::TextWordWrap, label_->text());
  const int h = wrapped.height() + (height() - label_->height()) + 10;
  resize(w, h);
  const QSize screen = ScreenSize();
  move((screen.width() - w) / 2, (screen.height() - h) / 2);
  QApplication::processEvents();
}
