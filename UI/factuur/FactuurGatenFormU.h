// The free numbers of one year's invoice numbering, as a list with OK.
// Thread-safety: GUI thread only.
#pragma once

#include <QListWidget>
#include <QPushButton>
#include <string>
#include <vector>

#include "UI/baseForms/baseDialogFormU.h"

class TfactuurGatenForm : public TZylBaseDialogForm {
  ZYL_FORM(TfactuurGatenForm, TZylBaseDialogForm, 1134)
 public:
  explicit TfactuurGatenForm(QWidget* owner = nullptr);
  int Execute(int jaar, const std::vector<std::string>& gaten);

  QListWidget* lbFactuurGaten() const { return lbFactuurGaten_; }
  QPushButton* btnOk() const { return btnOk_; }

 protected:
  bool FillsWorkArea() override { return false; }
  void showEvent(QShowEvent* event) override;

 private:
  QListWidget* lbFactuurGaten_;
  QPushButton* btnOk_;
};
