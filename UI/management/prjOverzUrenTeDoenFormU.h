// "Open staande uren": the hours still to do on the projects in execution,
// filled row by row while the walker runs, with the totals beside the grid
// and the list of projects that were refused.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <memory>

#include "UI/baseForms/baseFrm.h"
#include "UI/management/walkVensterU.h"
#include "classes/projectWalkerU.h"

class TSortGrid;
class TprojectenSelectieInfoForm;

class TprjOverzUrenTeDoenForm : public TZylBaseForm {
  ZYL_FORM(TprjOverzUrenTeDoenForm, TZylBaseForm, 1094)
 public:
  explicit TprjOverzUrenTeDoenForm(QWidget* owner = nullptr);
  ~TprjOverzUrenTeDoenForm() override;
  bool FillsWorkArea() override { return false; }

  int Execute();
  void SaveSettings() override;

  TSortGrid* Grid() const { return grid_; }
  QLabel* GecalculeerdLabel() const { return lblGecalculeerd_; }
  QLabel* GewerktLabel() const { return lblGewerkt_; }
  QLabel* NogTeWerkenLabel() const { return lblNogTeWerken_; }
  QPushButton* AfbrekenKnop() const { return btnCancel_; }
  QPushButton* SelectieInfoKnop() const { return btnSelectieInfo_; }
  QPushButton* PrintKnop() const { return btnPrint_; }
  TprojectenSelectieInfoForm* SelectieInfo() const { return selectieInfo_; }
  TUrenTeGaanWalker* Walker() const { return walker_.get(); }
  bool IsBusy() const { return busy_; }

  // The actions, as the buttons run them.
  void Afbreken();
  void Print();

 protected:
  void Initialise() override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  void InitKolommen();
  void ProjectBerekend(TBaseProjectWalker& walker);
  void ProjectNietGeteld(TBaseProjectWalker& walker);
  bool ToonVoortgang(const std::string& text, int percentage);
  void WalkKlaar();
  void WalkAfgebroken();
  void VulRij(int row);
  void ToonTotalen();
  void UpdateActies();

  TSortGrid* grid_;
  QLabel* lblGecalculeerd_;
  QLabel* lblGewerkt_;
  QLabel* lblNogTeWerken_;
  QPushButton* btnCancel_;
  QPushButton* btnSelectieInfo_;
  QPushButton* btnPrint_;
  TprojectenSelectieInfoForm* selectieInfo_;
  std::unique_ptr<TUrenTeGaanWalker> walker_;
  TUrenTeDoenTotalen totalen_;
  bool busy_ = false;
  // A close asked for while the walker ran: done once it returned.
  TWalkSluiting sluiting_;
};
