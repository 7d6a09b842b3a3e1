// The info panels of the quick calculations' calculation row: the price
// per unit calculation's panel has no site-factor line, the hours
// calculation's panel has neither site factors nor discount but shows the
// material cost with its percentage. And the dialog of that percentage.
// Thread-safety: GUI thread only.
#pragma once

#include <QLineEdit>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/calc/infoPanelsU.h"

class TsdWerkmatPrjCompInfoForm : public TcalcCompInfoForm {
  ZYL_FORM(TsdWerkmatPrjCompInfoForm, TcalcCompInfoForm, -1)
 public:
  explicit TsdWerkmatPrjCompInfoForm(QWidget* owner = nullptr);
  void Refresh() override;
};

class TsdUrenWerkmatPrjCompInfoForm : public TsdWerkmatPrjCompInfoForm {
  ZYL_FORM(TsdUrenWerkmatPrjCompInfoForm, TsdWerkmatPrjCompInfoForm, -1)
 public:
  explicit TsdUrenWerkmatPrjCompInfoForm(QWidget* owner = nullptr);
  void Refresh() override;
  void Clear() override;
  // "Materiaal": the project's material percentage through its dialog.
  void EditMatKosten();
  QLabel* MateriaalKop() const { return lblMateriaalHeader_; }
  QLabel* MatKostenLabel() const { return lblMatKosten_; }
  QPushButton* MateriaalKnop() const { return sbMateriaal_; }

 private:
  QLabel* lblMateriaalHeader_;
  QLabel* lblMatKosten_;
  QPushButton* sbMateriaal_;
};

// "Percentage voor de materiaalkosten".
class TpercMatKostenForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TpercMatKostenForm, TZylbaseDialogCancelOkForm, -1)
 public:
  explicit TpercMatKostenForm(QWidget* owner = nullptr);
  // The percentage has four implied decimals; on OK it holds the typed one.
  int Execute(TMoney& percentage);
  QLineEdit* PercentageEdit() const { return edPercMatKosten_; }
  void done(int result) override;

 private:
  QLineEdit* edPercMatKosten_;
};

// The panel class of a quick calculation's element: the calculation row by
// its kind, any other element as in the full calculation.
TFormClass SdInfoPanelClassVoor(TObject* element);
