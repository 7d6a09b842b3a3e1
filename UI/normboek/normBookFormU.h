// The norm book ("Normenboek", class id 1045) and its edit dialog
// (class id 1067). Changed norms stay in the session's norm book, which the
// session saves when it closes.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <functional>
#include <map>

#include "UI/baseForms/baseFrm.h"
#include "classes/normBoekCellenU.h"

class TBaseNorm;
class TKiesOndergrondForm;
class TSortGrid;
class Tondergrond;

class TbewerkNormForm : public TZylBaseForm {
  ZYL_FORM(TbewerkNormForm, TZylBaseForm, 1067)
 public:
  explicit TbewerkNormForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }
  // mode: 0 time, 2 consumption. On OK waarde holds the typed value; the
  // dialog's "Herstel" runs herstel and closes as cancelled.
  int Execute(const std::string& caption, TBaseNorm* norm, double& waarde,
              std::function<void()> herstel, int mode);

  QLabel *lblOndergrond, *lblBewerking, *lblBouwdeel, *lblArtikel, *lblOrigValue, *lblEenheid;
  QLineEdit* edValue;
  QAction *actHerstel, *actAfbreken, *actOk;

 private:
  double waarde_ = 0;
  std::function<void()> herstel_;
};

class TnormBookForm : public TZylBaseForm {
  ZYL_FORM(TnormBookForm, TZylBaseForm, 1045)
 public:
  explicit TnormBookForm(QWidget* owner = nullptr);
  int Execute();

  void LoadNormen();
  void FillGrid();
  void SchrijfTeksten();
  void BeschrijfCel();
  void actWijzigNormExecute();
  void actHerstelNormExecute();
  int Weergave() const { return weergave_; }
  TBaseNorm* GekozenNorm() const;
  TKiesOndergrondForm* Ondergronden() const { return ondergrondForm_; }

  void Initialise() override;
  void ArrangeControls() override;

  TSortGrid* grNormen;
  QLabel* lblGeenNormen;
  QRadioButton *rbNormtijd, *rbArtikel, *rbVerbruik;
  QLabel *lblBewerking, *lblBouwdeelSoort, *lblSoortNorm, *lblFormule;
  QWidget* pnlOndergrond;
  QWidget* pnlInfo;
  QAction *actWijzigNorm, *actHerstelNorm, *Sluiten, *Kleurenhelp;
  QMenuBar* menu;

 protected:
  // The panels follow the window.
  void resizeEvent(QResizeEvent* event) override;
  void done(int result) override;

 private:
  void LeesWeergave();
  void UpdateActions();

  std::map<QLabel*, QLabel*> kopVan_;
  TKiesOndergrondForm* ondergrondForm_ = nullptr;
  Tondergrond* ondergrond_ = nullptr;
  int weergave_ = nwNormtijd;
  bool geladen_ = false;
};
