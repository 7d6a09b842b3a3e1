// "Deelfactuur": the percentage of the quote the older partial invoice
// bills, proposed as the part not invoiced yet; a whole number above 0 and
// at most 100.
// Thread-safety: GUI thread only.
#pragma once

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

 private:
  QLineEdit* edPercentage_;
};
