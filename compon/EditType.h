// An edit with a built-in button and typed input: the kind of input sets an
// input mask (dates, times, phone numbers ...) or the character case, the text
// converts to a value, and on leaving the edit the text must convert and may
// have to lie within limits. Conversion and range errors keep the focus in the
// edit and show their (English, as the class library words them) message.
// Thread-safety: GUI thread only.
#pragma once

#include <QLineEdit>
#include <QToolButton>
#include <QVariant>
#include <functional>
#include <string>

#include "compon/AlignEdit.h"

enum TTypeForEdit {
  teString,
  teStringUpper,
  teStringLower,
  teNumber,
  teInteger,
  teDateTime,
  teShortDateTime,
  teDateShortTime,
  teShortDateShortTime,
  teDate,
  teShortDate,
  teTime,
  teShortTime,
  tePhone,
  tePhoneExt,
  teSocial,
  teZIPCode
};

enum TSMButtonStyle {
  bsNone,
  bsCustom,
  bsDropDown,
  bsEllipsis,
  bsCalculator,
  bsCalendar,
  bsFile,
  bsDirectory,
  bsOk,
  bsCancel,
  bsFind,
  bsSearch,
  bsSum
};

// The class library's edit mask of a kind ("!99/99/9999;1;_"); empty for the
// kinds without one.
std::string EditMaskOf(TTypeForEdit kind);
// The same mask for Qt: "9" optional and "0" required digits swap, "/" is the
// program's date separator "-", "!" and the save-literals part fall away.
QString QtInputMask(const std::string& editMask);

// The text converted as a typed edit of the kind with the (Qt) input mask
// converts it; see TEditTyped::ConvertValue.
QVariant ConvertTypedText(TTypeForEdit kind, const QString& mask, const QString& text);

class TCustomEditButton : public QLineEdit {
 public:
  explicit TCustomEditButton(QWidget* parent = nullptr);

  TSMButtonStyle ButtonStyle() const { return buttonStyle_; }
  // Sets the button's image and width.
  void SetButtonStyle(TSMButtonStyle style);
  int ButtonWidth() const { return buttonWidth_; }
  // Ignored when not smaller than the client width; 0 hides the button.
  void SetButtonWidth(int width);
  void SetGlyph(const QPixmap& glyph);
  void SetButtonHint(const QString& hint) { button_->setToolTip(hint); }
  void SetButtonFlat(bool flat) { button_->setAutoRaise(flat); }
  bool Flat() const { return flat_; }
  void SetFlat(bool flat);
  QKeySequence ButtonKey() const { return buttonKey_; }
  void SetButtonKey(const QKeySequence& key) { buttonKey_ = key; }
  QToolButton* Button() const { return button_; }

  bool DefaultOnEnterPressed() const { return defaultOnEnter_; }
  void SetDefaultOnEnterPressed(bool value) { defaultOnEnter_ = value; }

  // Raised when the visible button is pressed.
  std::function<void(QWidget* sender)> OnButtonClick;
  // Raised for Enter before the default move.
  TKeyEvent onEnterPressed;

  // Raises OnButtonClick when the button is visible and the event set.
  virtual void ButtonClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void PlaceButton();

 private:
  QToolButton* button_;
  TSMButtonStyle buttonStyle_ = bsNone;
  int buttonWidth_ = 0;
  bool flat_ = false;
  bool defaultOnEnter_ = true;
  QKeySequence buttonKey_{Qt::ALT | Qt::Key_Down};
};

class TEditTyped : public TCustomEditButton {
 public:
  explicit TEditTyped(QWidget* parent = nullptr);

  TTypeForEdit TypeValue() const { return typeValue_; }
  void SetTypeValue(TTypeForEdit kind);
  // The text converted by TypeValue; a null QVariant for an empty text.
  QVariant Value() const { return ConvertValue(text()); }
  // Numbers as double, integers as int, dates and times as QDateTime, the
  // other kinds as text. A text that does not convert raises EConvertError
  // "\"<text>\" is not a <kind's description>".
  QVariant ConvertValue(const QString& text) const;

  QString MinValue() const { return minValue_; }
  QString MaxValue() const { return maxValue_; }
  // Only texts that convert are taken; an empty text is not stored.
  void SetMinValue(const QString& value);
  void SetMaxValue(const QString& value);
  bool EnabledLimit() const { return enabledLimit_; }
  void SetEnabledLimit(bool value) { enabledLimit_ = value; }
  bool EnabledTypedLimit() const { return enabledTypedLimit_; }
  void SetEnabledTypedLimit(bool value) { enabledTypedLimit_ = value; }
  QString TextAtEntry() const { return textAtEntry_; }

  // Sets the text without the change handler, restored also on an error.
  void SetTextQuiet(const QString& text);
  // The exit check: the message of the first failure, empty when the text
  // may leave the edit.
  std::string CheckExit() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TTypeForEdit typeValue_ = teString;
  QString minValue_, maxValue_;
  bool enabledLimit_ = false;
  bool enabledTypedLimit_ = true;
  QString textAtEntry_;
};

// A plain edit with a settable left text margin.
class TZylEdit : public QLineEdit {
 public:
  explicit TZylEdit(QWidget* parent = nullptr);
  int LeftMargin() const { return leftMargin_; }
  void SetLeftMargin(int margin);

 private:
  int leftMargin_ = 1;
};
