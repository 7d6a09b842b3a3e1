// What the new-project wizard's step forms share: the step state the wizard
// reads after each run, and the bottom row with "Afbreken" at the left and
// "Vorige" and "Volgende" side by side at the right.
// Thread-safety: GUI thread only.
#pragma once

#include <string>

#include "UI/baseForms/baseFrm.h"
#include "UI/baseForms/wizardU.h"

class TNieuwProjectStapForm : public TZylBaseForm, public TWizardStepForm {
  ZYL_FORM(TNieuwProjectStapForm, TZylBaseForm, -1)
 public:
  explicit TNieuwProjectStapForm(QWidget* owner = nullptr, const char* vorige = "Vorige");
  bool FillsWorkArea() override { return false; }
  TStepState* GetStepState() override { return &state_; }

  void AfbrekenExecute();
  void VolgendeExecute();
  void VorigeExecute();
  bool Cancelled() const { return cancelled_; }

  TZylBitButton* btnAfbreken;
  TZylBitButton* btnVorige;
  TZylBitButton* btnVolgende;
  void ArrangeControls() override;

 protected:
  // A new run: the step state and the cancelled flag cleared, the caption set.
  void BeginStap(const std::string& caption);
  // Whether the form may close with "Volgende" (or else "Vorige"); it
  // shows why not.
  virtual bool MagSluiten(bool volgende) { return (void)volgende, true; }
  // The area above the bottom row.
  QWidget* Client() const { return client_; }
  QWidget* Onderpaneel() const { return bottom_; }
  void resizeEvent(QResizeEvent* event) override;
  // A step opens on its own first control (FocusAreaFirst).
  void showEvent(QShowEvent* event) override;

 private:
  TStepState state_;
  bool cancelled_ = false;
  QWidget* client_;
  QWidget* bottom_;
};
