// The customer file's window (class id 1030), opened from the main window
// and from a project's customer dialog, and the customer step of the
// new-project wizard (class id 1089) on the same base.
// Thread-safety: GUI thread only.
#pragma once

#include <QGroupBox>
#include <functional>
#include <string>

#include "UI/baseForms/wizardU.h"
#include "UI/relaties/baseklantenFormU.h"

class TKlantenForm : public TbaseKlantenForm {
  ZYL_FORM(TKlantenForm, TbaseKlantenForm, 1030)
 public:
  explicit TKlantenForm(QWidget* owner = nullptr);

  // An empty customer (no name yet) need not pass its checks: it is
  // deleted on close.
  bool NeedsValidation(const TKlant& klant) override;
  void ArrangeButtons() override;
  void exportKlantenExecute();

  // The export's file, asked with the default name in the folder; empty
  // when the user cancelled. Replaceable for tests.
  using TBestandVrager = std::function<std::string(QWidget* owner, const std::string& map,
                                                   const std::string& naam,
                                                   const std::string& extensie,
                                                   const std::string& filter)>;
  TBestandVrager VraagBestand;

  QAction* exportKlanten;
  QGroupBox* sluitenPanel;
  TZylBitButton* btnSluiten;

 protected:
  void UpdateActions() override;
  void done(int result) override;
};

// The customer step of the new-project wizard: choose a customer of the
// file or enter a new one, then "Volgende >>"; "Afbreken" drops a new
// customer that is still empty instead of refusing it.
class TNieuwOfKiesKlantForm : public TbaseKlantenForm, public TWizardStepForm {
  ZYL_FORM(TNieuwOfKiesKlantForm, TbaseKlantenForm, 1089)
 public:
  explicit TNieuwOfKiesKlantForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }
  void ArrangeButtons() override;
  TStepState* GetStepState() override { return &stepState_; }

  void NextExecute();
  void PrevExecute();
  void ToonExtraInfoExecute() override;

  QWidget* bottomPanel;
  QAction *Next, *Prev;
  TZylBitButton *btnNext, *btnPrev;

 protected:
  bool CanClose() override;
  void ArrangeControls() override;
  void BeforeRun() override;

 private:
  TStepState stepState_;
};
