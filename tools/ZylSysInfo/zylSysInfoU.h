// ZylSysInfo's one window: the report in a memo, the choice how to hand it
// over (mail, paper, clipboard), "Verzend" and "Sluit".
// Thread-safety: GUI thread only.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "tools/core/sysInfoReport.h"

class QAction;
class QPlainTextEdit;
class QPrinter;
class QRadioButton;
class TZylBitButton;

class TForm1 : public QWidget {
 public:
  // programDir: the folder of the running program, where Palentor and its
  // maker data file lie.
  TForm1(const std::string& programDir, const sysinfo::TSysFacts& facts, QWidget* parent = nullptr);

  // Empties the memo; false (after the message) when Palentor is not beside
  // the tool, and the program ends.
  bool CheckProgramDir();
  // Builds the report on the first call only.
  void FormActivate();
  // "Verzend": by the chosen way of handing over.
  void StartExecute();
  void SluitExecute() { close(); }

  // 0 mail, 1 print, 2 clipboard.
  int Choice() const;
  void SetChoice(int index);
  QPlainTextEdit* Memo() const { return memo_; }
  TZylBitButton* VerzendButton() const { return verzend_; }

  // The memo's lines on the printer, at x 100, a line 1.5 times the height of
  // "B" apart, on as many pages as they take. Answers the pages printed.
  int PrintReport(QPrinter& printer);
  // The print dialog, then PrintReport; a cancelled dialog prints nothing.
  void PrintReport();
  // Mails the report through the user's mail program; a failure is shown.
  platform::TMailResult SendMail();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<std::string> MemoLines() const;

  std::string programDir_;
  sysinfo::TSysFacts facts_;
  bool reported_ = false;
  QPlainTextEdit* memo_;
  std::vector<QRadioButton*> choices_;
  QAction* start_;
  QAction* sluit_;
  TZylBitButton* verzend_;
  TZylBitButton* sluitButton_;
};
