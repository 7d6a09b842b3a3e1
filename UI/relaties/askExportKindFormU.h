// "Hoe exporteren?": the customer list as an Excel workbook or a dBase
// table. The choice is remembered.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QRadioButton>

#include "UI/baseForms/baseDialogFormU.h"

class TAskExportKindForm : public TZylBaseDialogForm {
  ZYL_FORM(TAskExportKindForm, TZylBaseDialogForm, 1112)
 public:
  explicit TAskExportKindForm(QWidget* owner = nullptr);
  // The modal result; kind 0 for Excel, 1 for dBase.
  int Execute(int& kind);
  void SaveSettings() override;

  QRadioButton *rbExcel, *RbDbase;
  QAction *actOk, *actCancel;
  TZylBitButton *btnOk, *btnCancel;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
