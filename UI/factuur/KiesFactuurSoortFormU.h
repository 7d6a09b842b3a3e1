// Before an invoice of a quoted project is made: on time and material, on
// the quote, or a partial invoice.
// Thread-safety: GUI thread only.
#pragma once

#include <QRadioButton>
#include <QTextEdit>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/sessionFormInterfacesU.h"

class TKiesFactuurSoortForm : public TZylbaseDialogCancelOkForm, public TFactuurSoortKiezer {
  ZYL_FORM(TKiesFactuurSoortForm, TZylbaseDialogCancelOkForm, 1040)
 public:
  explicit TKiesFactuurSoortForm(QWidget* owner = nullptr);
  // The checked states of "regiewerk" and "Deelfactuur" after the dialog.
  int Execute(bool& regiewerk, bool& deelfactuur) override;

  QRadioButton* rbRegiewerk() const { return rbRegiewerk_; }
  QRadioButton* rbOfferte() const { return rbOfferte_; }
  QRadioButton* rbDeelfactuur() const { return rbDeelfactuur_; }

 private:
  QRadioButton* rbRegiewerk_;
  QRadioButton* rbOfferte_;
  QRadioButton* rbDeelfactuur_;
  QTextEdit* uitleg_;
};
