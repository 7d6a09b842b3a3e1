// The discount dialog ("Korting") with its reason dialog, and the
// building-site factors ("Bouwplaatsfactoren"). They only edit the values
// handed to them; the callers store the results.
// Thread-safety: GUI thread only.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <string>
#include <vector>

#include "UI/baseForms/baseDialogFormU.h"
#include "classes/calcEditor/kortingRekenen.h"
#include "classes/calcU.h"

class TredenKortingForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TredenKortingForm, TZylbaseDialogCancelOkForm, -1)
 public:
  explicit TredenKortingForm(QWidget* owner = nullptr);
  // Mode 1 is read-only (the caption gets " (alleen lezen)").
  int Execute(const std::string& caption, const std::string& reden, int mode);
  std::string GetReden() const;
  QLineEdit* RedenEdit() const { return edReden_; }

 private:
  QLineEdit* edReden_;
};

class TkortingForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TkortingForm, TZylbaseDialogCancelOkForm, 1065)
 public:
  explicit TkortingForm(QWidget* owner = nullptr);
  // On OK the reason and the signed discount (positive "Korting") are
  // written back; mode 1 is read-only.
  int Execute(int mode, TMoney& korting, std::string& reden, double btwPerc, TMoney basis);

  QLineEdit* TotaalEdit() const { return edTotaal_; }
  QLineEdit* KortingEdit() const { return edKorting_; }
  QComboBox* SoortCombo() const { return cbKorting_; }
  QCheckBox* ToonBtwBox() const { return cbToonBtw_; }
  QLabel* MetKortingLabel() const { return lblMetKorting_; }
  QLabel* BtwLabel() const { return lblBtw_; }
  QAbstractButton* RedenButton() const { return pbReden_; }
  const TKortingStand& Stand() const { return stand_; }
  void actOkExecute() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void VanKorting();
  void VanTotaal();
  void SoortGewijzigd();
  void ToonBtwGewijzigd();
  void Toon();
  void ZetSoort(bool isKorting);
  void KiesReden();
  // The text as an amount; a refused text shows StrToMoney's message.
  bool LeesBedrag(QLineEdit* edit, TMoney& bedrag);

  TMoney basis_ = 0;
  double btwPerc_ = 0;
  std::string reden_;
  int mode_ = 0;
  QWidget* laatste_ = nullptr;
  TKortingStand stand_;
  QLineEdit* edTotaal_;
  QCheckBox* cbToonBtw_;
  QLabel* lblTotaalKop_;
  QLabel* lblZonderKorting_;
  QLabel* lblPlusMin_;
  QComboBox* cbKorting_;
  QLineEdit* edKorting_;
  QAbstractButton* pbReden_;
  QWidget* pnlBtw_;
  QLabel* lblMetKortingKop_;
  QLabel* lblMetKorting_;
  QLabel* lblBtwKop_;
  QLabel* lblBtw_;
};

class TBouwPlaatsFactorenForm : public TZylBaseDialogForm {
  ZYL_FORM(TBouwPlaatsFactorenForm, TZylBaseDialogForm, 1047)
 public:
  explicit TBouwPlaatsFactorenForm(QWidget* owner = nullptr);
  // Unless cancelled the nine values are written back and `gewijzigd` tells
  // whether a track bar moved.
  int Execute(TBouwplaatsFactoren& waarden, bool readOnly, bool& gewijzigd);

  QSlider* Schuif(int i) const { return schuiven_[i]; }
  QLabel* TotaalLabel() const { return lblTotaal_; }
  QAbstractButton* StandaardButton() const { return btnStandaard_; }
  QAbstractButton* OkButton() const { return btnOk_; }

 private:
  void ToonTotaal();

  TBouwplaatsFactoren waarden_{};
  bool gewijzigd_ = false;
  bool laden_ = false;
  std::vector<QSlider*> schuiven_;
  std::vector<QLabel*> waardeLabels_;
  QLabel* lblTotaal_;
  QAbstractButton* btnStandaard_;
  QAbstractButton* btnOk_;
};
