// "Deelfactuur": the percentage of the quote the older partial invoice
// bills, proposed as the part not invoiced yet; a whole number above 0 and
// at most 100. A proposal of 0 (the invoices cover the quote) is shown with
// the message that nothing is left to bill.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QLineEdit>

#include "UI/baseForms/baseDialogFormU.h"

class TvraagDeelFactuurForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TvraagDeelFactuurForm, TZylbaseDialogCancelOkForm, -1)
 public:
  explicit TvraagDeelFactuurForm(QWidget* owner = nullptr);
  // The modal result; on OK the percentage typed.
  int Execute(int& percentage);
  void actOkExecute() override;
  QLineEdit* PercentageEdit() const { return edPercentage_; }
  // The line under the question: empty, or that nothing is left to bill.
  QLabel* MeldingLabel() const { return lblMelding_; }

 private:
  QLineEdit* edPercentage_;
  QLabel* lblMelding_;
};
