// Typed edits: masks, conversion, limits, the built-in button and Enter.
#include "compon/EditType.h"

#include <QApplication>
#include <QDateTime>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <charconv>

#include "All/widgets/zylControls.h"
#include "All/zylBase.h"
#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/guardedU.h"

namespace {

// Turns the text of an edit into a number, a date or time, or plain text according to the chosen
// kind, and refuses text that does not fit. Choosing a kind installs a Qt mask translated from the
// class library's mask, and ConvertTypedText later reads the masked text back. The limits are kept
// as text and go through the same conversion as the input, so both sides of a comparison have the
// same type. The check runs when the focus leaves. The button is a child widget whose room is
// reserved by the text margin, and Enter acts on key release.
const char* const kConvertError = "\"%s\" %s %s";
const char* const kIsNotA = "is not a";
const char* const kOutOfRange = "Value %s out of range %s..%s";

// The words complete kIsNotA, so the text abc in a teInteger edit is reported as "abc" is not a
// valid integer number.
const char* KindDescription(TTypeForEdit kind) {
  switch (kind) {
    case teNumber:
      return "valid number";
    case teInteger:
      return "valid integer number";
    case teDateTime:
    case teShortDateTime:
    case teDateShortTime:
    case teShortDateShortTime:
      return "valid date/time";
    case teDate:
    case teShortDate:
      return "valid date";
    case teTime:
    case teShortTime:
      return "valid time";
    default:
      return "valid";
  }
}

// Relies on the order of TTypeForEdit: the six kinds from teDateTime to teShortDate stand
// together. A kind inserted between them would be parsed as a date.
bool IsDateKind(TTypeForEdit k) {
  return k >= teDateTime && k <= teShortDate;
}
bool IsTimeKind(TTypeForEdit k) {
  return k == teTime || k == teShortTime;
}

// A decimal number with the program's decimal separator, optional sign and
// exponent; nothing else.
bool ParseNumber(const std::string& text, double& value) {
  const std::string t = TrimText(text);
  if (t.empty()) return false;
  const char sep = FormatSettings().DecimalSeparator;
  std::string plain;
  for (char c : t) {
    // std::from_chars knows only the point, whatever the locale. With a comma as separator "1,5"
    // becomes "1.5", while a typed "1.5" is refused because the point is then no allowed
    // character.
    if (c == sep)
      plain += '.';
    else if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == 'e' || c == 'E')
      plain += c;
    else
      return false;
  }
  const char* begin = plain.data();
  // std::from_chars takes a leading minus but no leading plus.
  if (*begin == '+') ++begin;
  const auto res = std::from_chars(begin, plain.data() + plain.size(), value);
  // The whole text must be used up: "1-2" stops after the 1 and is refused, and so is a number too
  // large for a double.
  return res.ec == std::errc() && res.ptr == plain.data() + plain.size();
}

// Collects the runs of digits and treats whatever lies between them as a separator, so "05-03-2024
// 14:30" gives 5, 3, 2024, 14, 30. A blank inside a number splits it in two, which ParseDateTime
// then notices by the count.
std::vector<int> NumberFields(const QString& text) {
  std::vector<int> fields;
  QString digits;
  auto flush = [&] {
    if (!digits.isEmpty()) fields.push_back(digits.toInt());
    digits.clear();
  };
  for (QChar c : text) {
    if (c.isDigit())
      digits += c;
    else
      flush();
  }
  // The last run has no separator after it and would be lost without this call.
  flush();
  return fields;
}

// Day, month, year (a two-digit year by the program's one rule, FullYear),
// then hours, minutes and perhaps seconds.
bool ParseDateTime(TTypeForEdit kind, const QString& text, QDateTime& result) {
  const std::vector<int> f = NumberFields(text);
  const bool hasDate = IsDateKind(kind);
  const bool shortYear =
      kind == teShortDate || kind == teShortDateTime || kind == teShortDateShortTime;
  const bool hasTime = !hasDate || (kind != teDate && kind != teShortDate);
  const bool withSeconds = kind == teTime || kind == teDateTime || kind == teShortDateTime;
  // The exact number of fields the kind needs: teShortDateShortTime takes 3 + 2 = 5, teDate and
  // teTime take 3 each. A field left blank or one too many fails the test below, so the indexing
  // that follows stays in range.
  const size_t needed = (hasDate ? 3 : 0) + (hasTime ? (withSeconds ? 3 : 2) : 0);
  if (f.size() != needed) return false;
  // Time kinds keep this fixed day, so two of them compare by the clock alone.
  QDate date(1899, 12, 30);
  size_t i = 0;
  if (hasDate) {
    const int year = shortYear ? FullYear(f[2]) : f[2];
    date = QDate(year, f[1], f[0]);
    // QDate refuses days the month does not have, such as 31-02.
    if (!date.isValid()) return false;
    i = 3;
  }
  QTime time(0, 0);
  if (hasTime) {
    const int sec = withSeconds ? f[i + 2] : 0;
    if (!QTime::isValid(f[i], f[i + 1], sec)) return false;
    time = QTime(f[i], f[i + 1], sec);
  }
  result = QDateTime(date, time);
  return true;
}

// Answers a negative number, zero or a positive number; callers may test only the sign, since the
// string comparison is not limited to 1. The type of the first value decides, so both must come
// from the same kind.
int CompareValues(const QVariant& a, const QVariant& b) {
  if (a.typeId() == QMetaType::QDateTime) {
    const QDateTime x = a.toDateTime(), y = b.toDateTime();
    return x < y ? -1 : (y < x ? 1 : 0);
  }
  if (a.typeId() == QMetaType::QString) return a.toString().compare(b.toString());
  const double x = a.toDouble(), y = b.toDouble();
  return x < y ? -1 : (y < x ? 1 : 0);
}

QPixmap EllipsisGlyph(int buttonWidth) {
  const int w = std::max(buttonWidth - 6, 8);
  QPixmap pm(w, 4);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  // For a button of 21 the picture is 15 wide: the gap is 3, the total 12, and the dots start at
  // 1, 6 and 11. At the least width of 8 the gap is 1 and the three dots fill it exactly.
  const int gap = std::clamp(w / 2 - 3, 1, 3);
  const int total = 3 * 2 + 2 * gap;
  int x = (w - total) / 2;
  for (int i = 0; i < 3; ++i, x += 2 + gap)
    p.fillRect(x, 1, 2, 2, Qt::black);
  return pm;
}

}  // namespace

std::string EditMaskOf(TTypeForEdit kind) {
  switch (kind) {
    case teDateTime:
      return "!99/99/9999 99:99:99;1;_";
    case teShortDateTime:
      return "!99/99/99 99:99:99;1;_";
    case teDateShortTime:
      return "!99/99/9999 99:99;1;_";
    case teShortDateShortTime:
      return "!99/99/99 99:99;1;_";
    case teDate:
      return "!99/99/9999;1;_";
    case teShortDate:
      return "!99/99/99;1;_";
    case teTime:
      return "!90:99:99;1;_";
    case teShortTime:
      return "!99:99;1;_";
    case tePhone:
      return "!\\(999\\) 999\\-9999;1;_";
    case tePhoneExt:
      return "!\\(999\\) 999\\-9999 \\x9999;1;_";
    case teSocial:
      return "!999\\-99\\-9999;1;_";
    case teZIPCode:
      return "!99999\\-9999;1;_";
    default:
      return "";
  }
}

// Translates character by character: "!99/99/9999;1;_" becomes "00-00-0000;_", and "!90:99:99;1;_"
// becomes "09:00:00;_", where Qt demands the second digit of the hour.
QString QtInputMask(const std::string& editMask) {
  if (editMask.empty()) return {};
  const std::string body = editMask.substr(0, editMask.find(';'));
  QString mask;
  for (size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    // An escaped character is copied together with its backslash before the other tests see it, so
    // it stays a literal in Qt's mask too.
    if (c == '\\' && i + 1 < body.size()) {
      mask += '\\';
      mask += QChar(body[++i]);
    } else if (c == '!') {
      continue;
    } else if (c == '9') {
      mask += '0';
    } else if (c == '0') {
      mask += '9';
    } else if (c == '/') {
      mask += '-';
    } else {
      mask += QChar(c);
    }
  }
  // The part after the semicolon makes the underscore Qt's sign for an empty position.
  return mask + QStringLiteral(";_");
}

// --- TCustomEditButton ---

TCustomEditButton::TCustomEditButton(QWidget* parent)
    : QLineEdit(parent), button_(new QToolButton(this)) {
  button_->setCursor(Qt::ArrowCursor);
  // A press on the button leaves the focus in the edit, so it does not set off the check of
  // TEditTyped::focusOutEvent.
  button_->setFocusPolicy(Qt::NoFocus);
  button_->hide();
  Guarded::connect(button_, &QToolButton::clicked, this, [this] { ButtonClick(); });
  resize(width(), 21);
}

void TCustomEditButton::SetButtonStyle(TSMButtonStyle style) {
  buttonStyle_ = style;
  int width = 21;
  QIcon icon;
  // Takes away the sign of a former style, such as the "=" of bsCalculator.
  button_->setText(QString());
  switch (style) {
    case bsNone:
      width = 0;
      break;
    case bsCustom:
      break;
    case bsDropDown:
      width = QWidget::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
      button_->setArrowType(Qt::DownArrow);
      break;
    case bsEllipsis:
      icon = QIcon(EllipsisGlyph(21));
      break;
    case bsCalculator:
      width = 17;
      button_->setText(QStringLiteral("="));
      break;
    case bsCalendar:
      width = 17;
      button_->setText(QStringLiteral("\u25A6"));
      break;
    case bsFile:
      icon = QWidget::style()->standardIcon(QStyle::SP_FileIcon);
      break;
    case bsDirectory:
      icon = QWidget::style()->standardIcon(QStyle::SP_DirIcon);
      break;
    case bsOk:
      icon = QWidget::style()->standardIcon(QStyle::SP_DialogOkButton);
      break;
    case bsCancel:
      icon = QWidget::style()->standardIcon(QStyle::SP_DialogCancelButton);
      break;
    case bsFind:
    case bsSearch:
      icon = QWidget::style()->standardIcon(QStyle::SP_FileDialogContentsView);
      break;
    case bsSum:
      button_->setText(QStringLiteral("\u03A3"));
      break;
  }
  // An arrow type set by bsDropDown would otherwise be shown in place of the new icon.
  if (style != bsDropDown) button_->setArrowType(Qt::NoArrow);
  // bsCustom keeps the icon given by SetGlyph; the other styles replace it, if only by an empty
  // one.
  if (style != bsCustom) button_->setIcon(icon);
  SetButtonWidth(width);
}

void TCustomEditButton::SetButtonWidth(int width) {
  // A width of 0 passes whatever the size of the edit, so the button can be hidden even before the
  // edit has any room.
  if (width >= contentsRect().width() && width > 0) return;
  buttonWidth_ = std::max(width, 0);
  PlaceButton();
}

void TCustomEditButton::SetGlyph(const QPixmap& glyph) {
  button_->setIcon(QIcon(glyph));
}

void TCustomEditButton::SetFlat(bool flat) {
  flat_ = flat;
  setFrame(!flat);
  // Must follow setFrame, because PlaceButton reads hasFrame to find the border.
  PlaceButton();
}

void TCustomEditButton::PlaceButton() {
  button_->setVisible(buttonWidth_ > 0);
  // The text stops short of the button.
  setTextMargins(0, 0, buttonWidth_ > 0 ? buttonWidth_ + 2 : 0, 0);
  if (buttonWidth_ <= 0) return;
  const QRect client = rect();
  // In a framed edit of 100 by 21 a button of 21 stands at x 77, y 2 and is 17 high, inside the
  // border. Flat and without a frame it stands at x 79, y 0 and takes the full height.
  if (flat_ || hasFrame())
    button_->setGeometry(client.right() + 1 - buttonWidth_ - (hasFrame() ? 2 : 0),
                         hasFrame() ? 2 : 0, buttonWidth_, client.height() - (hasFrame() ? 4 : 0));
  else
    button_->setGeometry(client.right() + 1 - buttonWidth_ - 2, 1, buttonWidth_,
                         client.height() - 2);
}

void TCustomEditButton::ButtonClick() {
  if (buttonWidth_ > 0 && OnButtonClick) OnButtonClick(this);
}

void TCustomEditButton::keyPressEvent(QKeyEvent* event) {
  // The press ends here and stays accepted, so neither QLineEdit nor a dialog's default button
  // acts on it; keyReleaseEvent does the work.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  if (QKeySequence(event->keyCombination()) == buttonKey_) {
    if (buttonWidth_ > 0 && button_->isVisible()) ButtonClick();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TCustomEditButton::keyReleaseEvent(QKeyEvent* event) {
  // Releases made by holding the key down are passed over, so one Enter makes at most one move.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
    int key = event->key();
    if (onEnterPressed) onEnterPressed(this, key, event->modifiers());
    // The key can be 0 here only when the handler cleared it, which cancels the move.
    if (defaultOnEnter_ && key != 0) {
      const bool modifier =
          event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
      PostFocusMove(this, !modifier);
    }
    return;
  }
  QLineEdit::keyReleaseEvent(event);
}

void TCustomEditButton::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  PlaceButton();
}

// --- TEditTyped ---

TEditTyped::TEditTyped(QWidget* parent) : TCustomEditButton(parent) {
  // The string kinds keep every text, typed, pasted or set, in their case.
  Guarded::connect(this, &QLineEdit::textChanged, this, [this] {
    if (typeValue_ != teStringUpper && typeValue_ != teStringLower) return;
    ChangeCaseKeepingCursor(this, typeValue_ == teStringUpper);
  });
}

void TEditTyped::SetTypeValue(TTypeForEdit kind) {
  // Stored before the masks change, because a new mask may alter the text and the textChanged
  // handler reads typeValue_.
  typeValue_ = kind;
  setInputMask(QString());
  setInputMask(QtInputMask(EditMaskOf(kind)));
  if (kind == teStringUpper || kind == teStringLower) setText(text());
}

QVariant ConvertTypedText(TTypeForEdit kind, const QString& mask, const QString& text) {
  // Blanks and the mask's literal characters alone make an empty text.
  QString stripped;
  for (QChar c : text)
    if (!(c.isSpace() || (!mask.isEmpty() && !c.isLetterOrNumber() && mask.contains(c)) ||
          (!mask.isEmpty() && c == QChar('_'))))
      stripped += c;
  // With the mask "00-00-0000;_" the text "--" counts as empty and gives a null value. Without a
  // mask a lone "-" counts as typed and fails as a number.
  if (stripped.isEmpty()) return {};
  const std::string t = FromQString(text);
  auto fail = [&]() -> QVariant {
    throw EConvertError(Format(kConvertError, t, kIsNotA, KindDescription(kind)));
  };
  switch (kind) {
    case teNumber: {
      double v = 0;
      if (!ParseNumber(t, v)) return fail();
      return v;
    }
    case teInteger: {
      int v = 0;
      if (!TryStrToInt(TrimText(t), v)) return fail();
      return v;
    }
    default:
      if (IsDateKind(kind) || IsTimeKind(kind)) {
        QDateTime dt;
        if (!ParseDateTime(kind, text, dt)) return fail();
        return dt;
      }
      // Strings, phone numbers and the other masked kinds come back as typed, unchecked and with
      // their literals.
      return text;
  }
}

QVariant TEditTyped::ConvertValue(const QString& text) const {
  return ConvertTypedText(typeValue_, inputMask(), text);
}

// The bound is stored as text and converted again at each check by the kind then set, so set the
// kind first. A refused or empty text leaves the former bound in place.
void TEditTyped::SetMinValue(const QString& value) {
  try {
    if (!ConvertValue(value).isNull()) minValue_ = value;
  } catch (const EConvertError&) {
    // A bound that is no value of the field's type sets no bound.
  }
}

void TEditTyped::SetMaxValue(const QString& value) {
  try {
    if (!ConvertValue(value).isNull()) maxValue_ = value;
  } catch (const EConvertError&) {
    // A bound that is no value of the field's type sets no bound.
  }
}

void TEditTyped::SetTextQuiet(const QString& value) {
  TDetachedHandler quiet(this);
  setText(value);
}

std::string TEditTyped::CheckExit() const {
  try {
    QVariant v;
    if (enabledTypedLimit_ || enabledLimit_) v = ConvertValue(text());
    if (enabledLimit_ && !v.isNull()) {
      // Both bounds are inclusive, and one that was not set is null and does not limit. With 1 and
      // 10 the text 12 gives "Value 12 out of range 1..10".
      const QVariant low = ConvertValue(minValue_), high = ConvertValue(maxValue_);
      if ((!low.isNull() && CompareValues(v, low) < 0) ||
          (!high.isNull() && CompareValues(v, high) > 0))
        return Format(kOutOfRange, FromQString(text()), FromQString(minValue_),
                      FromQString(maxValue_));
    }
  } catch (const EConvertError& e) {
    return enabledTypedLimit_ || enabledLimit_ ? std::string(e.what()) : std::string();
  }
  return {};
}

void TEditTyped::keyPressEvent(QKeyEvent* event) {
  // Either sign, comma or point, types the program's own separator, since ParseNumber would refuse
  // the other one.
  if (enabledTypedLimit_ && typeValue_ == teNumber &&
      (event->text() == QStringLiteral(",") || event->text() == QStringLiteral("."))) {
    const QString sep(QChar(FormatSettings().DecimalSeparator));
    QKeyEvent changed(event->type(), event->key(), event->modifiers(), sep);
    TCustomEditButton::keyPressEvent(&changed);
    return;
  }
  TCustomEditButton::keyPressEvent(event);
}

void TEditTyped::focusInEvent(QFocusEvent* event) {
  textAtEntry_ = text();
  TCustomEditButton::focusInEvent(event);
}

void TEditTyped::focusOutEvent(QFocusEvent* event) {
  TCustomEditButton::focusOutEvent(event);
  // Only a move to another control of the form checks the text; switching
  // windows or opening a popup does not.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
    return;
  const std::string message = CheckExit();
  if (message.empty()) return;
  // The focus change is still under way, so the return waits for the event loop. With this as its
  // context the call is dropped if the edit is destroyed first.
  QTimer::singleShot(0, this, [this] { setFocus(); });
  WarningDlg("", message);
}

// --- TZylEdit ---

TZylEdit::TZylEdit(QWidget* parent) : QLineEdit(parent) {
  SetLeftMargin(1);
}

void TZylEdit::SetLeftMargin(int margin) {
  leftMargin_ = margin;
  // The other three margins are read back, because setTextMargins replaces all four.
  const QMargins m = textMargins();
  setTextMargins(margin, m.top(), m.right(), m.bottom());
}
