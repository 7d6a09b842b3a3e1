// TXAlignEdit keys and properties.
#include "compon/AlignEdit.h"

#include <QApplication>
#include <QKeyEvent>

#include "compon/guardedU.h"

// Reworks what the user enters in line edits: letters can be upper-cased, line breaks become
// spaces, and Enter becomes a focus move or a callback. keyPressEvent handles keys before
// QLineEdit sees them, while line breaks are replaced afterwards, once textEdited fires. The two
// setters keep multi-line and exit-on-return from being on together.
QString UpperCaseTyped(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    if (u >= 'a' && u <= 'z')
      c = QChar(u - 'a' + 'A');
    else if (u == 0xE7 || u == 0xF6 || u == 0xFC || u == 0xFE || u == 0xFD)
      c = QChar(u - 0x20);
  }
  return out;
}

namespace {

QString EenRegel(QString text) {
  // The pair goes first, otherwise CR LF would give two spaces.
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(QChar('\r'), QChar(' '));
  text.replace(QChar('\n'), QChar(' '));
  return text;
}

void MaakEenRegel(QLineEdit* edit) {
  const QString tekst = edit->text();
  if (!tekst.contains(QChar('\r')) && !tekst.contains(QChar('\n'))) return;
  const int cursor = edit->cursorPosition();
  // Converting the part before the cursor separately gives its new position: "ab\r\ncd" with the
  // cursor at 4 becomes "ab cd" with the cursor at 3.
  const QString voor = EenRegel(tekst.left(cursor));
  // setText does not emit textEdited, so this does not call itself again.
  edit->setText(voor + EenRegel(tekst.mid(cursor)));
  edit->setCursorPosition(static_cast<int>(voor.size()));
}

}  // namespace

void EenRegelInvoer(QLineEdit* edit) {
  Guarded::connect(edit, &QLineEdit::textEdited, edit, [edit] { MaakEenRegel(edit); });
}

void PostFocusMove(QWidget* control, bool forward) {
  // The event must be on the heap, because Qt's queue takes ownership and deletes it after
  // delivery.
  QApplication::postEvent(control,
                          new QKeyEvent(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                                        forward ? Qt::NoModifier : Qt::ShiftModifier));
}

TXAlignEdit::TXAlignEdit(QWidget* parent) : QLineEdit(parent) {
  Guarded::connect(this, &QLineEdit::textEdited, this, [this] {
    if (!multiLine_) MaakEenRegel(this);
  });
}

void TXAlignEdit::SetMultiLine(bool value) {
  if (value == multiLine_) return;
  multiLine_ = value;
  if (value) {
    exitOnReturn_ = false;
  } else {
    QString t = text();
    // Nothing replaces the breaks here, so "a\r\nb" becomes "ab", unlike entered text, which gets
    // a space.
    t.remove(QStringLiteral("\r\n"));
    t.remove(QChar('\r'));
    t.remove(QChar('\n'));
    setText(t);
  }
}

void TXAlignEdit::SetExitOnReturn(bool value) {
  if (value == exitOnReturn_) return;
  exitOnReturn_ = value;
  // The new flag survives this call, since SetMultiLine clears it only when switching on.
  if (value) SetMultiLine(false);
}

void TXAlignEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (exitOnReturn_) {
      PostFocusMove(this, true);
    } else if (onEnterPressed) {
      int key = event->key();
      onEnterPressed(this, key, event->modifiers());
    }
    // QLineEdit never sees Enter, so it does not emit returnPressed for it.
    return;  // the key is dropped
  }
  const QString typed = event->text();
  if (!typed.isEmpty() && (upcaseAll_ || (upCaseFirst_ && cursorPosition() == 0))) {
    const QString upper = UpperCaseTyped(typed);
    if (upper != typed) {
      // A key event's text is fixed, so a copy carries the upper-case text; the direct call lets
      // it live on the stack.
      QKeyEvent changed(event->type(), event->key(), event->modifiers(), upper,
                        event->isAutoRepeat(), static_cast<quint16>(event->count()));
      QLineEdit::keyPressEvent(&changed);
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void TXAlignEdit::focusInEvent(QFocusEvent* event) {
  hasFocus_ = true;
  QLineEdit::focusInEvent(event);
}

void TXAlignEdit::focusOutEvent(QFocusEvent* event) {
  hasFocus_ = false;
  QLineEdit::focusOutEvent(event);
}
