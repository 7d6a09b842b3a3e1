// The pane chooser of the glass wizard: the glass articles that fit a pane
// (insulating or not, producer, hardening, laminated, figured and, when
// asked, strong enough by the NEN table), with the chosen article's details.
// Thread-safety: GUI thread only.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <string>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/glass/core/glasRegelsU.h"
#include "classes/Glas/ruitU.h"

class TSortGrid;
class TconcrRuit;

class TKiesGlasForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TKiesGlasForm, TZylbaseDialogCancelOkForm, 1027)
 public:
  explicit TKiesGlasForm(QWidget* owner = nullptr);
  int Execute(const std::string& caption, bool enkelglas, TGlasCalculator& calculator,
              TconcrRuit& ruit, uint8_t glassoort, bool gefigureerd, bool gelaagd);
  // With the pane's own single-glass flag and its article's properties.
  int ExecuteVoorRuit(const std::string& caption, TconcrRuit& ruit, TGlasCalculator& calculator);
  // The selected article; none when nothing is listed or selected.
  TRuit* GetGekozenRuit() const;
  bool OpslaanInProfiel() const { return cbProfiel_->isChecked(); }

  TSortGrid* Grid() const { return grid_; }
  const TRuitList& Lijst() const { return lijst_; }
  QCheckBox* FabrikantFilter() const { return cbFilterFabrikant_; }
  QComboBox* FabrikantCombo() const { return cbFabrikant_; }
  QRadioButton* NegeerNENKnop() const { return rbNegeerNEN_; }
  QRadioButton* VolgensNENKnop() const { return rbVolgensNEN_; }
  QRadioButton* DikteKnop() const { return rbDikte_; }
  QCheckBox* ProfielBox() const { return cbProfiel_; }
  QLabel* InfoLabel() const { return lblInfo_; }
  QLabel* KopLabel() const { return lblKop_; }
  void SelecteerRuit(const TRuit* ruit);

 protected:
  void SaveSettings() override;

 private:
  void Vul();
  void ToonInfo();

  TGlasCalculator* calculator_ = nullptr;
  TconcrRuit* ruit_ = nullptr;
  TKiesGlasFilter filter_;
  TRuitList lijst_;
  TNamedIDlist producenten_;
  QLabel* lblKop_;
  QLabel* lblKeuzes_;
  QCheckBox* cbFilterFabrikant_;
  QComboBox* cbFabrikant_;
  QRadioButton* rbDikte_;
  QRadioButton* rbKolom_;
  QCheckBox* cbProfiel_;
  QRadioButton* rbNegeerNEN_;
  QRadioButton* rbVolgensNEN_;
  TSortGrid* grid_;
  QLabel* lblInfo_;
};
