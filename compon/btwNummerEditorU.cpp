// VAT-number editor: layout, the digit filter and the events.
#include "compon/btwNummerEditorU.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "compon/guardedU.h"
#include "compon/zylGraphics.h"

namespace {
constexpr int kTextMargin = 3;
}

// MakeField runs here while members are still being initialised, so it must not rely on the labels
// or the fields.
TBtwNummerEditor::TBtwNummerEditor(QWidget* parent)
    : QWidget(parent),
      nl_(new QLabel(QStringLiteral("NL"), this)),
      main_(MakeField()),
      b_(new QLabel(QStringLiteral("B"), this)),
      suffix_(MakeField()) {
  nl_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  b_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setFocusPolicy(Qt::NoFocus);
  setTabOrder(main_, suffix_);
  resize(185, 21);
}

QLineEdit* TBtwNummerEditor::MakeField() {
  auto* field = new QLineEdit(this);
  // Digits only, also when pasted; the fields take any number of them.
  field->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
  field->setTextMargins(kTextMargin, 0, kTextMargin, 0);
  field->installEventFilter(this);
  // textChanged also fires for setText, so SetMainDigits and SetSuffixDigits raise onChange too
  // when the text differs.
  Guarded::connect(field, &QLineEdit::textChanged, this, [this] {
    if (onChange) onChange(this);
  });
  return field;
}

QString TBtwNummerEditor::GetNumber() const {
  return nl_->text() + main_->text() + b_->text() + suffix_->text();
}

// setText bypasses the validator, so the caller must pass digits only.
void TBtwNummerEditor::SetMainDigits(const QString& text) {
  main_->setText(text);
}

void TBtwNummerEditor::SetSuffixDigits(const QString& text) {
  suffix_->setText(text);
}

void TBtwNummerEditor::ArrangeControls() {
  const int h = height() - 2;
  nl_->adjustSize();
  b_->adjustSize();
  // The 15 is five gaps of 3 pixels. At width 185 with labels of 14 and 8, space is 148 and the
  // fields get 118 and 29; the pixel lost in rounding stays at the right.
  const int space = width() - nl_->width() - b_->width() - 15;
  const int mainWidth = space * 80 / 100, suffixWidth = space * 20 / 100;
  int x = 3;
  nl_->setGeometry(x, 1, nl_->width(), h);
  x += nl_->width() + 3;
  main_->setGeometry(x, 1, mainWidth, h);
  x += mainWidth + 3;
  b_->setGeometry(x, 1, b_->width(), h);
  x += b_->width() + 3;
  suffix_->setGeometry(x, 1, suffixWidth, h);
}

void TBtwNummerEditor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ArrangeControls();
}

bool TBtwNummerEditor::eventFilter(QObject* watched, QEvent* event) {
  auto* field = qobject_cast<QLineEdit*>(watched);
  if (!field) return false;
  if (event->type() == QEvent::FocusIn) {
    // Deferred to the event loop, because a mouse press that gives the focus is handled after
    // FocusIn and would clear the selection. As context, the field cancels the call if destroyed
    // first.
    QTimer::singleShot(0, field, [field] { field->selectAll(); });
  } else if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (onKeyDown) onKeyDown(field, key->key(), key->modifiers());
    QString text = key->text();
    if (!text.isEmpty() && onKeyPress) onKeyPress(field, text);
    const bool editingKey = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab ||
                            key->key() == Qt::Key_Backtab;
    // Backspace, Tab and the Ctrl shortcuts can carry control characters as text, which the digit
    // check would drop.
    if (!text.isEmpty() && !editingKey && !key->matches(QKeySequence::Paste) &&
        !key->matches(QKeySequence::Copy) && !key->matches(QKeySequence::Cut) &&
        !key->matches(QKeySequence::SelectAll) && !key->matches(QKeySequence::Undo)) {
      // isDigit accepts digits of other scripts too, such as U+0663, so the upper bound keeps just
      // 0 to 9. Returning true stops the key before the field sees it.
      for (QChar c : text)
        if (!c.isDigit() || c.unicode() > '9') return true;  // dropped
    }
  } else if (event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (onKeyUp) onKeyUp(field, key->key(), key->modifiers());
  }
  return false;
}
