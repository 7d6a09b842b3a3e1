// Date selector: layout, the no-date state and the button.
#include "compon/dateSelectorU.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>

#include "All/widgets/zylControls.h"
#include "compon/guardedU.h"
#include "compon/zylGraphics.h"

namespace {
// Shows either a date picker or a plain label, with a button at the right edge that switches
// between them. The state is hasDate_: Setdate writes it, while Getdate, ArrangeControls and
// ButtonClick read it. A click runs ButtonClick, which calls Setdate, and that swaps the visible
// control and lays everything out again.
const char* const kKiesDatum = "kies datum";
const char* const kResetDatum = "reset datum";
}  // namespace

TDateSelector::TDateSelector(QWidget* parent)
    : QWidget(parent),
      picker_(new TDatumEdit(this)),
      button_(new TZylBitButton(this)),
      label_(new QLabel(this)) {
  // The minimum lies before EmptyDate (1 January 1800), so the picker's range has room for the
  // empty date too.
  picker_->setMinimumDate(QDate(1753, 1, 1));
  label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label_->setTextFormat(Qt::PlainText);
  button_->installEventFilter(this);
  Guarded::connect(button_, &QAbstractButton::clicked, this, [this] { ButtonClick(); });
  resize(150, 23);
  // Brings picker, label and caption in step with hasDate_. It uses all three children, so it must
  // follow their creation.
  Setdate(EmptyDate);
}

void TDateSelector::Setdate(TDateTime date) {
  hasDate_ = std::trunc(date) != std::trunc(EmptyDate);
  SetDateSilently(picker_, date);
  label_->setVisible(!hasDate_);
  picker_->setVisible(hasDate_);
  ArrangeControls();
}

TDateTime TDateSelector::Getdate() const {
  // The hidden picker still has a date of its own, so hasDate_ decides and not the picker.
  return hasDate_ ? FromQDateTime(picker_->dateTime()) : EmptyDate;
}

void TDateSelector::SetDateWidthPerc(int percent) {
  dateWidthPerc_ = percent;
  ArrangeControls();
}

void TDateSelector::SetFocus() {
  if (button_->isEnabled() && button_->isVisible() && button_->focusPolicy() != Qt::NoFocus)
    button_->setFocus();
  else
    setFocus();
}

void TDateSelector::ArrangeControls() {
  // The percentage gives way to the button: at width 150 and 52 percent the picker would get 78,
  // but a 90-pixel button and a gap of 2 leave it 58.
  const int w = std::min(MulDiv(width(), dateWidthPerc_, 100), width() - ButtonWidth() - 2);
  picker_->setGeometry(0, 0, w, height());
  label_->setGeometry(3, 0, w - 4, height());
  button_->setText(hasDate_ ? kResetDatum : kKiesDatum);
  // The button keeps to the right edge.
  const int buttonWidth = ButtonWidth();
  button_->setGeometry(width() - buttonWidth, 0, buttonWidth, height());
  button_->show();
}

int TDateSelector::ButtonWidth() const {
  const QFontMetrics fm(button_->font());
  int text = 0;
  // Both captions are measured, not just the one shown, so the button keeps its width when the
  // state changes. A widest text of 70 gives 90, one of 100 gives 108.
  for (const char* caption : {kKiesDatum, kResetDatum})
    text = std::max(text, fm.size(Qt::TextShowMnemonic, QString::fromUtf8(caption)).width());
  return std::max(90, text + 8);
}

QSize TDateSelector::minimumSizeHint() const {
  const QSize picker = picker_->minimumSizeHint();
  const int height = std::max(picker.height(), button_->minimumSizeHint().height());
  return {picker.width() + 2 + ButtonWidth(), height};
}

QSize TDateSelector::sizeHint() const {
  return minimumSizeHint().expandedTo(QSize(150, 23));
}

void TDateSelector::ButtonClick() {
  if (hasDate_) {
    Setdate(EmptyDate);
    return;
  }
  // Setdate must come first: it makes the picker visible, and the focus and the calendar need a
  // visible picker.
  Setdate(Now());
  picker_->setFocus();
  // F4 opens the picker's calendar.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_F4, Qt::NoModifier);
  // sendEvent delivers at once and takes no ownership, so both events can live on the stack.
  QApplication::sendEvent(picker_, &press);
  QApplication::sendEvent(picker_, &release);
}

void TDateSelector::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ArrangeControls();
}

bool TDateSelector::eventFilter(QObject* watched, QEvent* event) {
  // Releasing Enter on the button reaches the selector, so the form's key
  // handling (the Enter-key navigation) sees it.
  if (watched == button_ && event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    // postEvent takes ownership, hence the new event on the heap, and delivers it later from the
    // event loop. The button still gets its own release, because the base filter answers false.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
      QApplication::postEvent(this,
                              new QKeyEvent(QEvent::KeyRelease, key->key(), key->modifiers()));
  }
  return QWidget::eventFilter(watched, event);
}
