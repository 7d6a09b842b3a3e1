// "Wilt u iets kopiëren van eerdere projecten?": copy from an earlier project
// or begin empty; the last choice is remembered.
// Thread-safety: GUI thread only.
#pragma once

#include <QRadioButton>

#include "UI/wizard/stapFormU.h"

class TwantProjectCopyForm : public TNieuwProjectStapForm {
  ZYL_FORM(TwantProjectCopyForm, TNieuwProjectStapForm, 1088)
 public:
  explicit TwantProjectCopyForm(QWidget* owner = nullptr);
  int Execute(const std::string& caption);
  bool WantsCopy() const { return rbWantCopy->isChecked(); }

  QRadioButton* rbWantCopy;
  QRadioButton* rbDontWantCopy;
  void ArrangeControls() override;
};
