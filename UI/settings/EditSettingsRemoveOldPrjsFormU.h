// The settings of the periodic old-projects check ("Instellingen 'oude
// projecten verplaatsen naar archief'"): the switch, the minimum age and the
// interval of its 32-byte block, the other bytes kept.
// Thread-safety: GUI thread only.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/sessionFormInterfacesU.h"
#include "UI/settings/core/oudeProjectenKeuzeU.h"

class TEditSettingsRemoveOldPrjsForm : public TZylBaseDialogForm,
                                       public TOudeProjectenInstellingenEditor {
  ZYL_FORM(TEditSettingsRemoveOldPrjsForm, TZylBaseDialogForm, -1)
 public:
  explicit TEditSettingsRemoveOldPrjsForm(QWidget* owner = nullptr);

  int Execute(uint8_t (&block)[32]) override;

  QCheckBox* VerplaatsenBox() const { return cbVerplaatsen_; }
  QSpinBox* LeeftijdSpin() const { return spinDays_; }
  QSpinBox* IntervalSpin() const { return spinInterval_; }
  QLabel* LeeftijdLabel() const { return lblDays_; }
  QLabel* IntervalLabel() const { return lblInterval_; }
  QAbstractButton* StandaardButton() const { return btnStandaard_; }
  QAbstractButton* OkButton() const { return btnOk_; }
  QAbstractButton* AfbrekenButton() const { return btnAfbreken_; }

 private:
  void Toon();
  void cbVerplaatsenClick();

  TOudeProjectenSettings werk_;
  QCheckBox* cbVerplaatsen_;
  QSpinBox* spinDays_;
  QSpinBox* spinInterval_;
  QLabel* lblDays_;
  QLabel* lblInterval_;
  QAbstractButton* btnStandaard_;
  QAbstractButton* btnAfbreken_;
  QAbstractButton* btnOk_;
};
