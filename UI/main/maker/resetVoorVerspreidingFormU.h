// The maker's form for the reset before distribution: its log of every step
// and the buttons "Reset", "Afbreken" and "Sluit".
// Thread-safety: GUI thread only.
#pragma once

#include <QListWidget>
#include <QPushButton>

#include "UI/baseForms/baseFrm.h"

class TProgramSession;

class TresetVoorVerspreidingForm : public TZylBaseForm {
  ZYL_FORM(TresetVoorVerspreidingForm, TZylBaseForm, -1)
 public:
  explicit TresetVoorVerspreidingForm(TProgramSession& session, QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }
  int Execute() { return ShowModal(); }
  // "Reset": answers whether the reset ran to the end.
  bool Reset();

  QListWidget* lbLog;
  QPushButton* Button1;  // "Reset"
  QPushButton* Button2;  // "Afbreken"
  QPushButton* btnSluit;

 private:
  TProgramSession& session_;
};

// Runs the form for the program's session.
void RunResetVoorVerspreiding(QWidget* owner);
