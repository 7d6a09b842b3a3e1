// The picker every window types a day into (dd-mm-yyyy, with a calendar):
// a whole date that is no day of the calendar (31-02-2026) is refused with
// the date rule's message (classes/veldRegels.h) and the picker keeps the
// last day taken, where Qt's picker would silently move it to another day.
// The date counts once typed whole (no part of it on the way is taken).
// Thread-safety: GUI thread only.
#pragma once

#include <QDateTimeEdit>
#include <string>

class TDatumEdit : public QDateTimeEdit {
 public:
  explicit TDatumEdit(QWidget* parent = nullptr);
  // The date rule's message for the text the picker holds; empty for a day.
  std::string Melding() const;
  // Shows the message of a refused text (once per text) and answers false;
  // true for a day.
  bool ControleerDatum();

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The message of a refused text, once per text.
  void Meld(const QString& tekst, const std::string& melding);
  QString gemeld_;  // the refused text last told about
};

// A day picker named for tests.
TDatumEdit* NieuweDagKiezer(QWidget* parent, const char* name);
