// The extended work order (2028): the work order with, at its quote-
// information marker, the full calculation's work per main part, project
// part and line with the hours raised or lowered by a percentage asked on
// every fill, and the descriptions of the systems used. Its question
// "Uren verhogen/verlagen" (1097), and the delivery note of time-and-
// material work (2025), a plain project letter.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <string>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/printpreview/printPrevBaseWerkbonFormU.h"

// A percentage asked with a question; the last one is remembered per class
// id. Its text must be a number to close the question with "Ok".
class TaskUrenPercentageForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TaskUrenPercentageForm, TZylbaseDialogCancelOkForm, 1097)
 public:
  explicit TaskUrenPercentageForm(QWidget* owner = nullptr);
  // The modal result; the percentage is the typed amount (0 when the text
  // is no valid amount).
  int Execute(const std::string& caption, const std::string& vraag, double& percentage);
  // The remembered percentage; "0" is shown as 100.
  void LoadSettings() override;
  // Remembers the percentage unless cancelled.
  void SaveSettings() override;
  void actOkExecute() override;

  QLineEdit* PercEdit() const { return edPerc_; }
  QLabel* VraagLabel() const { return lblVraag_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* lblVraag_;
  QLineEdit* edPerc_;
  QLabel* lblProcent_;
};

class TprintPrevWerkbonUitgebreidForm : public TprintPrevBaseWerkbonForm {
  ZYL_FORM(TprintPrevWerkbonUitgebreidForm, TprintPrevBaseWerkbonForm, 2028)
 public:
  using TprintPrevBaseWerkbonForm::TprintPrevBaseWerkbonForm;

  // Only for a project with a full calculation: a quick calculation has no
  // lines with operations to print and is refused with a message.
  int Execute(TPrjComp* project, TBrief* brief) override;
  // Asks the percentage; a cancelled question paints nothing and cancels
  // the preview.
  void PaintQuoteLines() override;
  double UrenFactor() const { return urenFactor_; }

 protected:
  bool MayShowAfterFill() override { return !afgebroken_; }

 private:
  double urenFactor_ = 1;
  bool afgebroken_ = false;
};

class TprintPrevOpleveringBonRegiewerkForm : public TprintPrevBasePrjForm {
  ZYL_FORM(TprintPrevOpleveringBonRegiewerkForm, TprintPrevBasePrjForm, 2025)
 public:
  using TprintPrevBasePrjForm::TprintPrevBasePrjForm;
};

// The message that refuses the extended work order for a quick calculation.
inline constexpr const char* kWerkbonUitgebreidSnelCalc =
    "Een uitgebreide werkbon kan alleen voor een project met een volledige calculatie gemaakt "
    "worden";
