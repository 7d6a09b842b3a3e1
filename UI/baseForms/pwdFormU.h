// The password dialog: a prompt and an edit that shows "*" for each character.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <string>
#include <utility>

#include "UI/baseForms/baseDialogFormU.h"
#include "compon/skplabel.h"

class TpwdForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TpwdForm, TZylbaseDialogCancelOkForm, -1)
 public:
  explicit TpwdForm(QWidget* owner = nullptr);
  TSKPLabel* lblMsg;
  QLabel* lblPwd;
  QLineEdit* edPwd;
};

// (modal result, the text typed); the caller decides by the modal result
// whether the text counts. (mrCancel, "") unless the dialog answered.
std::pair<int, std::string> AskPassword(const std::string& prompt);
