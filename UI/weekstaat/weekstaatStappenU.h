// The time-sheet wizard's steps after the period: choosing the staff members
// with hours in the period, and choosing the kind of subtotals among those
// the period allows.
// Thread-safety: GUI thread only.
#pragma once

#include <QRadioButton>
#include <string>
#include <vector>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/baseForms/baseKiesIdObjectenFormU.h"
#include "UI/baseForms/wizardU.h"

class TZylBitButton;

// "Kies personeel" as a step: "Volgende" (enabled while a member is chosen)
// on the chooser's OK button, "Vorige" beside it.
class TKiesPersoneelWizardForm : public TKiesIDobjectenForm, public TWizardStepForm {
  ZYL_FORM(TKiesPersoneelWizardForm, TKiesIDobjectenForm, -1)
 public:
  explicit TKiesPersoneelWizardForm(QWidget* owner = nullptr);
  TStepState* GetStepState() override { return &state_; }
  // The chosen indexes point into the offered list; answers the modal result.
  int Execute(const std::string& caption, const TNamedIDlist* personeel, TIntList* gekozen,
              const TIntList* vooraf);
  void UpdateButtons() override;
  void ArrangeControls() override;
  void actNextExecute();
  void actPrevExecute();
  QAction* actNext;
  QAction* actPrev;
  TZylBitButton* btnPrev;

 private:
  TStepState state_;
};

// "Kies tijdvak voor subtotalen" (1116): one radio button per allowed kind.
class TkiesTijdVakWizardForm : public TZylBaseDialogForm, public TWizardStepForm {
  ZYL_FORM(TkiesTijdVakWizardForm, TZylBaseDialogForm, 1116)
 public:
  explicit TkiesTijdVakWizardForm(QWidget* owner = nullptr);
  TStepState* GetStepState() override { return &state_; }
  // The allowed kinds as bits (1 none, 2 week, 4 month); answers the step
  // result, the chosen kind in kind.
  int Execute(uint8_t toegestaan, int& soort);
  // Once per form: the allowed kinds in order, "per week" (else the first)
  // checked.
  void CreateChoices();
  void LoadSettings() override;
  void SaveSettings() override;
  // The checked button's kind; 1 when none is checked.
  int ChosenKind() const;
  void ArrangeControls() override;
  const std::vector<QRadioButton*>& Keuzes() const { return keuzes_; }
  TZylBitButton* btnCancel;
  TZylBitButton* btnPrev;
  TZylBitButton* btnNext;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // No button is checked.
  bool GeenKeuze() const;
  TStepState state_;
  uint8_t toegestaan_ = 0;
  std::vector<QRadioButton*> keuzes_;
};
