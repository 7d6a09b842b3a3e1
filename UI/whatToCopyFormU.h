// "Wat kopiëren?": the user ticks which levels of a project part are copied.
// The base holds the check boxes and the rule that ticks a level with the
// levels it lies in; the dialog adds "Ok", the new-project wizard's step
// form adds "Vorige" and "Volgende".
// Thread-safety: GUI thread only.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/baseForms/wizardU.h"

class TbaseWhatToCopyForm : public TZylBaseDialogForm, public TWizardStepForm {
  ZYL_FORM(TbaseWhatToCopyForm, TZylBaseDialogForm, -1)
 public:
  explicit TbaseWhatToCopyForm(QWidget* owner = nullptr);
  TStepState* GetStepState() override { return &state_; }

  // One ticked check box per offered item (bit n: item n); chosen holds the
  // offered items still ticked. Answers the modal result.
  int Execute(const std::string& caption, const std::string& prompt, uint8_t aangeboden,
              uint8_t& gekozen);

  void afbrekenExecute();
  void VolgendeExecute();
  void PrevExecute();
  bool Cancelled() const { return cancelled_; }

  QLabel* lblProject;
  QWidget* pnlCheckBoxes;
  TZylBitButton* btnAfbreken;
  const std::vector<QCheckBox*>& CheckBoxes() const { return boxes_; }
  // The box of the item; nullptr when it is not offered.
  QCheckBox* CheckBoxOf(int item) const;

 protected:
  QAction* AfbrekenAction() const { return actAfbreken_; }

 private:
  void CheckBoxClick(QCheckBox* box);

  std::array<bool, 6> items_{};
  std::vector<QCheckBox*> boxes_;
  bool cancelled_ = false;
  TStepState state_;
  QAction* actAfbreken_;
};

class TwhatToCopyForm : public TbaseWhatToCopyForm {
  ZYL_FORM(TwhatToCopyForm, TbaseWhatToCopyForm, 1016)
 public:
  explicit TwhatToCopyForm(QWidget* owner = nullptr);
  void ActOkExecute() { SetModalResult(1); }
  TZylBitButton* btnSluiten;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
