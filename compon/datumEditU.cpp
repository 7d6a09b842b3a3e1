#include "compon/datumEditU.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>

#include "All/widgets/zylControls.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/veldRegels.h"

namespace {

bool IsHeleDatum(const QString& tekst) {
  static const QRegularExpression kVolledig(QStringLiteral("^\\d\\d-\\d\\d-\\d{4}$"));
  return kVolledig.match(tekst).hasMatch();
}

}  // namespace

TDatumEdit::TDatumEdit(QWidget* parent) : QDateTimeEdit(parent) {
  setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
  setCalendarPopup(true);
  // The date counts once it is typed whole: a part of it on the way (the
  // 31st of the month still shown) is no date to store.
  setKeyboardTracking(false);
}

std::string TDatumEdit::Melding() const {
  if (!IsHeleDatum(text())) return "";
  TDateTime datum = EmptyDate;
  return CheckDatum(FromQString(text()), datum);
}

bool TDatumEdit::ControleerDatum() {
  const std::string melding = Melding();
  if (melding.empty()) {
    gemeld_.clear();
    return true;
  }
  Meld(text(), melding);
  return false;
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

void TDatumEdit::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter on a refused text tells why and goes no further (no dialog button
  // takes it).
  if (enter && !ControleerDatum()) {
    event->accept();
    return;
  }
  QDateTimeEdit::keyPressEvent(event);
}

TDatumEdit* NieuweDagKiezer(QWidget* parent, const char* name) {
  auto* picker = new TDatumEdit(parent);
  picker->setObjectName(QString::fromLatin1(name));
  return picker;
}
