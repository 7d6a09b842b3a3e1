// The small dialog that asks the settings dialog for a new VAT percentage.
// Thread-safety: GUI thread only.
#pragma once

#include <string>

#include "All/zylMoney.h"
#include "UI/baseForms/baseDialogFormU.h"

class TXAlignEdit;

class TnieuweBTWForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TnieuweBTWForm, TZylbaseDialogCancelOkForm, -1)
 public:
  explicit TnieuweBTWForm(QWidget* owner = nullptr);
  // Shows an empty edit under the caption; on Ok (1) the percentage typed,
  // four implied decimals.
  int Execute(const std::string& caption, TMoney& percentage);

  TXAlignEdit* Edit1() const { return edit1_; }
  // A text that is no percentage shows its message and keeps the dialog open.
  void actOkExecute() override;

 private:
  TXAlignEdit* edit1_;
  TMoney percentage_ = 0;
};
