// A wizard step that shows a conditional warning, which the user can switch
// off for good with "Toon deze melding nooit meer".
// Thread-safety: GUI thread only.
#pragma once

#include <QCheckBox>

#include "UI/baseForms/wizardU.h"
#include "compon/skplabel.h"

class TcondWizardForm : public TZylBaseForm, public TWizardStepForm {
  ZYL_FORM(TcondWizardForm, TZylBaseForm, -1)
 public:
  explicit TcondWizardForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }
  TStepState* GetStepState() override { return &state_; }
  bool IsWarningStep() const override { return true; }

  // Fills the step with warning n of the session and shows it modally.
  int Prepare(int warningNumber);
  // Whether the session wants warning n shown (true for an unknown one).
  bool WantsShow() const override;
  void actNextExecute();
  void actPrevExecute();
  void actAfbrekenExecute() { SetModalResult(2); }

  int WarningNumber() const { return warningNumber_; }
  TSKPLabel* lblMelding;
  QCheckBox* cbWantNoWarning;
  TZylBitButton* btnCancel;
  TZylBitButton* btnPrev;
  TZylBitButton* btnNext;
  void ArrangeControls() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormClose();
  TStepState state_;
  int warningNumber_ = 0;
  QWidget* checkPanel_;
  QWidget* bottomPanel_;
};
