#include "compon/datumEditU.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>

#include "All/widgets/zylControls.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/veldRegels.h"

namespace {

// The picker's form dd-mm-yyyy: the parts' first places and widths.
constexpr int kDelen = 3;
constexpr int kBegin[kDelen] = {0, 3, 6};
constexpr int kBreedte[kDelen] = {2, 2, 4};
constexpr int kLengte = 10;

bool IsHeleDatum(const QString& tekst) {
  static const QRegularExpression kVolledig(QStringLiteral("^\\d\\d-\\d\\d-\\d{4}$"));
  return kVolledig.match(tekst).hasMatch();
}

bool IsScheiding(QChar c) {
  return c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('.');
}

// The part a place of the text belongs to (a "-" to the part after it).
int DeelBij(int positie) {
  int deel = 0;
  while (deel + 1 < kDelen && positie >= kBegin[deel + 1])
    ++deel;
  return deel;
}

// The text with the parts typed in part completed: a day or month of one
// digit as that number, a year of two digits by the two-digit-year rule.
QString Voltooid(QString tekst, const std::array<int, 3>& getypt) {
  if (!IsHeleDatum(tekst)) return tekst;
  for (int deel : {0, 1})
    if (getypt[deel] == 1)
      tekst.replace(kBegin[deel], 2, QLatin1Char('0') + tekst.at(kBegin[deel]));
  if (getypt[2] == 2) {
    const int jaar = FullYear(tekst.mid(kBegin[2], 2).toInt());
    tekst.replace(kBegin[2], 4, QStringLiteral("%1").arg(jaar, 4, 10, QLatin1Char('0')));
  }
  return tekst;
}

}  // namespace

TDatumEdit::TDatumEdit(QWidget* parent) : QDateTimeEdit(parent) {
  setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
  setCalendarPopup(true);
  // The date counts once it is typed whole: a part of it on the way (the
  // 31st of the month still shown) is no date to store.
  setKeyboardTracking(false);
  lineEdit()->installEventFilter(this);
}

std::string TDatumEdit::Melding() const {
  const QString tekst = Voltooid(text(), getypt_);
  if (!IsHeleDatum(tekst)) return "";
  TDateTime datum = EmptyDate;
  return CheckDatum(FromQString(tekst), datum);
}

bool TDatumEdit::ControleerDatum() {
  RondTypenAf();
  const std::string melding = Melding();
  if (melding.empty()) {
    gemeld_.clear();
    return true;
  }
  Meld(text(), melding);
  return false;
}

void TDatumEdit::RondTypenAf() {
  const QString tekst = Voltooid(lineEdit()->text(), getypt_);
  VergeetTypen();
  if (tekst == lineEdit()->text()) return;
  // Quietly: the picker would read the date at once when the cursor leaves
  // a part. It reads the text when it is left or Enter is pressed, which the
  // typing before this has announced.
  const QSignalBlocker stil(lineEdit());
  lineEdit()->setText(tekst);
}

void TDatumEdit::VergeetTypen() {
  positie_ = -1;
  getypt_ = {};
  reeks_.clear();
}

void TDatumEdit::TypOpnieuwVanafDag() {
  const QString keys = reeks_;
  QLineEdit* edit = lineEdit();
  edit->setSelection(0, kLengte);
  edit->insert(begin_);
  VergeetTypen();
  vanafDag_ = true;
  positie_ = 0;
  for (QChar teken : keys)
    Typ(teken);
}

// A whole date typed that the calendar lacks stays as typed (the picker
// would otherwise take another day), so that it can be refused.
QValidator::State TDatumEdit::validate(QString& input, int& pos) const {
  if (IsHeleDatum(input)) {
    TDateTime datum = EmptyDate;
    if (!CheckDatum(FromQString(input), datum).empty()) return QValidator::Intermediate;
  }
  return QDateTimeEdit::validate(input, pos);
}

// Qt would move the day of a date its month lacks to the month's last day
// (when a part of the date is left, or the picker); the date is refused
// instead, with the message once the event is done, and the last day taken
// stays the picker's date.
void TDatumEdit::fixup(QString& input) const {
  if (IsHeleDatum(input)) {
    TDateTime datum = EmptyDate;
    const std::string melding = CheckDatum(FromQString(input), datum);
    if (!melding.empty()) {
      auto* self = const_cast<TDatumEdit*>(this);
      QTimer::singleShot(0, self, [self, tekst = input, melding] { self->Meld(tekst, melding); });
      return;
    }
  }
  QDateTimeEdit::fixup(input);
}

void TDatumEdit::Meld(const QString& tekst, const std::string& melding) {
  if (tekst == gemeld_) return;
  gemeld_ = tekst;
  ShowMessageBeep(melding);
}

bool TDatumEdit::Typ(QChar teken) {
  QLineEdit* edit = lineEdit();
  if (edit->text().size() != kLengte || !IsHeleDatum(Voltooid(edit->text(), getypt_))) return false;
  if (vers_) {
    vers_ = false;
    VergeetTypen();
    positie_ = 0;
  } else if (positie_ < 0) {
    const int cursor = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    positie_ = kBegin[DeelBij(cursor)];
  }
  if (reeks_.isEmpty()) {
    begin_ = edit->text();
    vanafDag_ = positie_ == 0;
  }
  reeks_ += teken;
  // What is typed now is a new text to judge.
  gemeld_.clear();
  // Each change replaces a selection, and the part still to type is
  // selected after it: the picker then keeps the part the cursor is in and
  // reads no date on the way.
  const auto vervang = [edit](int begin, const QString& door) {
    edit->setSelection(begin, static_cast<int>(door.size()));
    edit->insert(door);
  };
  const int deel = DeelBij(positie_);
  if (IsScheiding(teken)) {
    // A "-" after part of a year, typing begun at the month or year: the
    // keys were a whole date (1-3-27).
    if (deel == kDelen - 1 && !vanafDag_ && getypt_[deel] > 0 && getypt_[deel] < kBreedte[deel]) {
      TypOpnieuwVanafDag();
      return true;
    }
    // Right after a part is full the "-" was stepped over already.
    if (getypt_[deel] == 0 || deel == kDelen - 1) return true;
    // A day or month of one digit is complete.
    if (getypt_[deel] == 1) vervang(kBegin[deel], QLatin1Char('0') + edit->text().at(kBegin[deel]));
    getypt_[deel] = kBreedte[deel];
    positie_ = kBegin[deel + 1];
  } else {
    if (positie_ >= kLengte) {
      // The year is full: typed from the day, what follows is too much;
      // typed from the month or year, the keys were a whole date.
      if (!vanafDag_) TypOpnieuwVanafDag();
      return true;
    }
    vervang(positie_, teken);
    ++getypt_[deel];
    ++positie_;
    if (deel + 1 < kDelen && positie_ == kBegin[deel] + kBreedte[deel]) positie_ = kBegin[deel + 1];
  }
  const int eind = kBegin[DeelBij(positie_)] + kBreedte[DeelBij(positie_)];
  if (positie_ < eind) edit->setSelection(positie_, eind - positie_);
  return true;
}

void TDatumEdit::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter on a refused text tells why and goes no further (no dialog button
  // takes it).
  if (enter && !ControleerDatum()) {
    event->accept();
    return;
  }
  const QString tekst = event->text();
  const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  if (tekst.size() == 1 && mods == Qt::NoModifier &&
      (tekst.at(0).isDigit() || IsScheiding(tekst.at(0))) && !isReadOnly() && Typ(tekst.at(0))) {
    event->accept();
    return;
  }
  // Any other key (an arrow, Backspace, the calendar) edits as Qt does; typing
  // then starts at the part the cursor is in. A modifier alone changes
  // nothing yet (Ctrl of Ctrl+W).
  const int key = event->key();
  if (!enter && key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt &&
      key != Qt::Key_Meta && key != Qt::Key_AltGr) {
    RondTypenAf();
    vers_ = false;
  }
  QDateTimeEdit::keyPressEvent(event);
}

void TDatumEdit::focusInEvent(QFocusEvent* event) {
  VergeetTypen();
  vers_ = true;
  klikGeeftFocus_ = event->reason() == Qt::MouseFocusReason;
  QDateTimeEdit::focusInEvent(event);
}

void TDatumEdit::focusOutEvent(QFocusEvent* event) {
  // The picker reads its text when it loses the focus, for whatever reason.
  // A text that is no day is told about here, after the event: Qt puts the
  // last day back, and without a word when the cursor was in the year.
  RondTypenAf();
  const std::string melding = Melding();
  if (!melding.empty())
    QTimer::singleShot(0, this, [this, tekst = text(), melding] { Meld(tekst, melding); });
  QDateTimeEdit::focusOutEvent(event);
  // The day it holds shown again: Qt's picker remembers the day typed (31)
  // and would put it into the day it shows (31-12-2026 for 12-12-2026);
  // setting the day forgets it.
  if (!melding.empty()) setDateTime(dateTime());
}

bool TDatumEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
    // The click that entered the picker leaves it just entered; a click
    // into it after that (or a double-click) chooses the part to type in.
    if (klikGeeftFocus_ && event->type() == QEvent::MouseButtonPress) {
      klikGeeftFocus_ = false;
    } else {
      RondTypenAf();
      vers_ = false;
    }
  }
  return QDateTimeEdit::eventFilter(watched, event);
}

bool TDatumEdit::focusNextPrevChild(bool next) {
  RondTypenAf();
  return QAbstractSpinBox::focusNextPrevChild(next);
}

TDatumEdit* NieuweDagKiezer(QWidget* parent, const char* name) {
  auto* picker = new TDatumEdit(parent);
  picker->setObjectName(QString::fromLatin1(name));
  return picker;
}
