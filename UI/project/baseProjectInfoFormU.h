// The common base of the project information dialogs: the project's code,
// description, profile, dates, work address with contact person, wages, VAT
// and glass minimum units, as a plain dialog or as the new-project wizard's
// last step ("Vorige" and the step's "Ok"). Descendants fill and store the
// controls and may add data of their own to the change test.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <string>

#include "UI/baseForms/wizardU.h"
#include "UI/projectFormsU.h"
#include "compon/dateSelectorU.h"
#include "compon/enterKeyHandlerU.h"

class TProject;

class TBaseprojectInfoForm : public TZylBaseForm,
                             public TWizardStepForm,
                             public TProjectInfoFormIntf {
  ZYL_FORM(TBaseprojectInfoForm, TZylBaseForm, -1)
 public:
  explicit TBaseprojectInfoForm(QWidget* owner = nullptr);
  ~TBaseprojectInfoForm() override;
  bool FillsWorkArea() override { return false; }
  TStepState* GetStepState() override { return &state_; }

  // Mode 0 shows "Ok" ("Sluit"); mode 1 "Vorige" and the step's "Ok".
  virtual int Execute(const std::string& caption, TProject& project, bool readOnly, bool mayCancel,
                      int mode);
  int ExecuteInfo(const std::string& caption, TProject& project, bool readOnly, bool mayCancel,
                  int mode) override {
    return Execute(caption, project, readOnly, mayCancel, mode);
  }
  bool IsChanged() override;
  bool Cancelled() const { return cancelled_; }
  TProject* Project() const { return project_; }

  void SluitExecute();
  void AfbrekenExecute();
  void NextExecute();
  void prevExecute();
  void ToonGlasInfoExecute();
  void btnExtraInfoClick();
  void actStartGoogleMapsExecute();
  void actStartGoogleMapsUpdate();

  // ---- Controls (for the descendants and the tests) ----
  QGroupBox* gbProject;
  QGroupBox* gbWerkadres;
  QGroupBox* gbUurloon;
  QGroupBox* gbGlas;
  QLineEdit* edProjectCode;
  QLineEdit* edOmschrijving;
  QComboBox* cbProfiel;
  QLabel* lblProfiel;
  QLabel* lblStartdatum;
  QLabel* lblAanbesteding;
  TDateSelector* dsAanbesteding;  // nullptr for a time-and-material project
  TDateSelector* dsUitvoer;
  QPushButton* btnExtraInfo;
  QLabel* lblMapVoorDocs;
  QLineEdit* edTelefoon;
  QLineEdit* edStraat;
  QLineEdit* edPostcode;
  QLineEdit* edPlaats;
  QLineEdit* edLand;
  QLineEdit* edContactpersoon;
  QLineEdit* edContactTel;
  QLineEdit* edContactEmail;
  QPushButton* btnKaart;
  QLabel* lblInkoop;
  QLineEdit* edInkoop;
  QLineEdit* edVerkoop;
  QComboBox* cbBtw;
  QLabel* lblBtwWaarde;
  QLineEdit* edExtraMarge;
  QLabel* lblWaarschuwing;
  QLineEdit* edMinEnkel;
  QLineEdit* edMinDubbel;
  QPushButton* btnGlasInfo;
  TZylBitButton* btnAfbreken;
  TZylBitButton* btnSluit;
  TZylBitButton* btnVorige;
  TZylBitButton* btnNext;
  QMenuBar* menu;
  QAction* actAfbreken;
  QAction* actSluit;
  QAction* actKaart;
  TEnterKeyHandler* enterHandler;

 protected:
  // The virtual operations of the dialog, in their order of use.
  virtual void Activate() {}
  virtual void EnableGroups();
  virtual void FillControls() {}
  virtual void StoreControls() {}
  virtual void Refresh() {}
  virtual bool ExtraChanged() { return false; }
  // Before the controls are filled (the descendant's preparations).
  virtual void Prepare() {}
  // The fields every project information dialog shows: code, description,
  // dates, document folder, work address with contact person, wages and
  // VAT; and storing them back (the wages when asked).
  void FillProjectVelden();
  void StoreProjectVelden(bool lonen);
  void Initialise() override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void ArrangeButtons();

  TProject* project_ = nullptr;
  bool readOnly_ = false;
  TStepState state_;
  TMoney inkoopBijOpenen_ = 0;
  TMoney verkoopBijOpenen_ = 0;
  bool cancelled_ = false;
  QWidget* pnlButtons_;
};
