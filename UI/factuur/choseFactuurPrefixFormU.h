// The choice of the invoice prefix whose gaps the year overview shows.
// Thread-safety: GUI thread only.
#pragma once

#include <QComboBox>
#include <string>
#include <utility>
#include <vector>

#include "UI/baseForms/baseDialogFormU.h"

class TchoseFactuurPrefixForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TchoseFactuurPrefixForm, TZylbaseDialogCancelOkForm, -1)
 public:
  explicit TchoseFactuurPrefixForm(QWidget* owner = nullptr);
  // The prefixes sorted, the most used one selected; prefix is the selected
  // text whatever the answer (the caller acts on OK or Yes only).
  int Execute(const std::vector<std::pair<std::string, int>>& tellingen, std::string& prefix);

  QComboBox* cbPrefixes() const { return cbPrefixes_; }

 private:
  QComboBox* cbPrefixes_;
};
