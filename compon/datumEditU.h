// The picker every window types a day into (dd-mm-yyyy, with a calendar):
// a whole date that is no day of the calendar (31-02-2026) is refused with
// the date rule's message (classes/veldRegels.h) and the picker keeps the
// last day taken, where Qt's picker would silently move it to another day.
// The date counts once typed whole (no part of it on the way is taken).
//
// Typing goes the same way however the picker was entered (a click, a
// double-click, Tab): the digits fill the date from its day on when the
// picker was just entered, else from the start of the part (day, month,
// year) the cursor or the selection is in; each digit takes the place of
// the one shown and the "-" are stepped over; keys past the year's end (or
// a "-" after part of the year) of typing begun at the month or year were a
// whole date, which then replaces the whole date from its day. A "-", "/"
// or "." typed after
// one digit of a day or month completes it ("1-" is 01) and goes on to the
// next part. When the date is taken (leaving the picker, Enter) a day or
// month of one digit counts as that number and a year of two digits by the
// two-digit-year rule (FullYear). Qt's own section editing, where a day
// that does not fit the month shown (29 in February 2026) stops the cursor
// before the year, is not used for typing.
// Thread-safety: GUI thread only.
#pragma once

#include <QDateTimeEdit>
#include <array>
#include <string>

class TDatumEdit : public QDateTimeEdit {
 public:
  explicit TDatumEdit(QWidget* parent = nullptr);
  // The date rule's message for the text the picker holds, as it will be
  // taken; empty for a day.
  std::string Melding() const;
  // Shows the message of a refused text (once per text) and answers false;
  // true for a day.
  bool ControleerDatum();
  // The parts typed so far completed in the text (see above), before the
  // date is read from it.
  void RondTypenAf();
  // Shows the message of the refused text the picker holds, unless it was
  // told about already.
  void MeldWeigering(const std::string& melding) { Meld(text(), melding); }

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Clicks into the picker's text while it has the focus.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Tab and Shift+Tab leave the picker, as from any other field (Qt's picker
  // would go to the date's next part); the arrows go from part to part.
  bool focusNextPrevChild(bool next) override;

 private:
  // A typed digit or separator; false for another key or a text that is not
  // in the picker's form.
  bool Typ(QChar teken);
  // The keys typed since typing began at the month or year are more than
  // the date holds from there: they were a whole date, typed again from the
  // day over the text typing began on.
  void TypOpnieuwVanafDag();
  // Typing starts again at the cursor's part.
  void VergeetTypen();
  // The message of a refused text, once per text.
  void Meld(const QString& tekst, const std::string& melding);

  QString gemeld_;  // the refused text last told about
  // Just entered: the first key typed starts a new date at its day.
  bool vers_ = false;
  // The press that gave the focus is the entering click, not a click into
  // the focused picker.
  bool klikGeeftFocus_ = false;
  int positie_ = -1;             // where the next digit goes; -1: not typing
  std::array<int, 3> getypt_{};  // digits typed into day, month and year
  QString begin_;                // the text typing began on
  QString reeks_;                // the keys typed since
  bool vanafDag_ = false;        // typing began at the day (or was replayed so)
};

// A day picker named for tests.
TDatumEdit* NieuweDagKiezer(QWidget* parent, const char* name);
