// Asks the percentage by which an hours quote corrects every time it
// prints (50 to 150).
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <string>

#include "UI/baseForms/baseDialogFormU.h"

class TUrenPercForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TUrenPercForm, TZylbaseDialogCancelOkForm, -1)
 public:
  explicit TUrenPercForm(QWidget* owner = nullptr);
  // The percentage changes only when the dialog is closed with Ok.
  int Execute(const std::string& caption, float& percentage);
  // A text that is no number, or lies outside 50-150, is refused with its
  // message and the dialog stays open.
  void actOkExecute() override;
  QLineEdit* PercEdit() const { return edPerc_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* lblPercHeader_;
  QLineEdit* edPerc_;
  QLabel* lblPerc_;
  float percentage_ = 100;
};
