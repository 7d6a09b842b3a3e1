// The packaging of an article ("Verpakking", class id 1093): a kind (or
// "Onbekend" for none), its size and unit. A real kind needs a size above 0,
// a unit and a kind; "Onbekend" removes the article's packaging.
// Thread-safety: GUI thread only.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <string>

#include "UI/baseForms/baseDialogFormU.h"

class TArtikel;
class TUnit;

class TVerpakkingInfoForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TVerpakkingInfoForm, TZylbaseDialogCancelOkForm, 1093)
 public:
  explicit TVerpakkingInfoForm(QWidget* owner = nullptr);
  // The default unit is preselected when nothing else is known; the modal
  // result.
  int Execute(const std::string& caption, TArtikel& artikel, TUnit* standaardEenheid);

  void LoadSettings() override;
  void SaveSettings() override;
  void actOkExecute() override;
  // The first failing check for a real kind; empty when valid.
  std::string Controleer() const;
  void KiesSoort(int index);

  QListWidget* lbVerpakkingen;
  QLabel* lblVerpakkingInfo;
  QLineEdit* edSize;
  QComboBox* cbEenheden;

 protected:
  void done(int result) override;

 private:
  bool EchteSoort() const { return lbVerpakkingen->currentRow() > 0; }
  TArtikel* artikel_ = nullptr;
  TUnit* standaardEenheid_ = nullptr;
};
