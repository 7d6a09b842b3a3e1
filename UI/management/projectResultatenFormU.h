// "Resultaten per project" and "Resultaten per klant": what the finished
// projects of a period earned, filled while the results walker runs, with
// the totals and their profit percentage beside the per-project grid.
// Thread-safety: GUI thread only.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include "UI/baseForms/baseFrm.h"
#include "UI/management/walkVensterU.h"
#include "classes/prjResultatenWalkerU.h"

class TSortGrid;
class TTijdVakForm;

// What both results windows share: the period, "Start" and "Afbreken", the
// walker and closing while it runs.
class TBaseResultatenForm : public TZylBaseForm {
  ZYL_FORM(TBaseResultatenForm, TZylBaseForm, -1)
 public:
  explicit TBaseResultatenForm(QWidget* owner = nullptr);
  ~TBaseResultatenForm() override;
  bool FillsWorkArea() override { return false; }

  int Execute() { return ShowModal(); }
  // A new walk over the chooser's period; refused while one runs.
  void Start();
  virtual void Afbreken();
  void Print();

  TSortGrid* Grid() const { return grid_; }
  TTijdVakForm* Tijdvak() const { return tijdvak_; }
  QPushButton* StartKnop() const { return btnStart_; }
  QPushButton* AfbrekenKnop() const { return btnCancel_; }
  QPushButton* PrintKnop() const { return btnPrint_; }
  TPrjResultatenWalker* Walker() const { return walker_.get(); }
  bool IsBusy() const { return walker_ != nullptr && walker_->IsBusy(); }

 protected:
  void Initialise() override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;
  // With the bounds, float list 1 holds the chosen period (start, end); a
  // memento of another shape gives the current year.
  void LoadSettings() override;
  void SaveSettings() override;

  virtual void InitKolommen() = 0;
  virtual void ZetCallbacks(TPrjResultatenWalker& walker) = 0;
  virtual int PreviewClassId() const = 0;
  void UpdateActies();
  void LeegGrid();
  // The row to fill next: the empty first data row is used first.
  int NieuweRij();
  void ZetKoppen(const std::vector<std::string>& koppen, const std::vector<float>& breedtes);
  void WalkKlaarBasis();

  QWidget* rechts_;
  QVBoxLayout* rechtsLayout_;
  TSortGrid* grid_;
  TTijdVakForm* tijdvak_;
  QPushButton* btnStart_;
  QPushButton* btnCancel_;
  QPushButton* btnPrint_;
  std::unique_ptr<TPrjResultatenWalker> walker_;
  TWalkSluiting sluiting_;
};

class TProjectResultatenForm : public TBaseResultatenForm {
  ZYL_FORM(TProjectResultatenForm, TBaseResultatenForm, 1106)
 public:
  explicit TProjectResultatenForm(QWidget* owner = nullptr);
  void Afbreken() override;

  QLabel* InkomstenLabel() const { return lblTotInkomsten_; }
  QLabel* UitgavenLabel() const { return lblTotUitgaven_; }
  QLabel* WinstLabel() const { return lblTotWinst_; }
  QLabel* WinstPercLabel() const { return lblWinstPerc_; }

 protected:
  void InitKolommen() override;
  void ZetCallbacks(TPrjResultatenWalker& walker) override;
  int PreviewClassId() const override { return 2035; }

 private:
  void VulRij(int row);
  void WisTotalen();
  void ToonTotalen();

  QLabel* lblTotInkomsten_;
  QLabel* lblTotUitgaven_;
  QLabel* lblTotWinst_;
  QLabel* lblWinstPerc_;
};

class TProjectResultatenGroupByKlantForm : public TBaseResultatenForm {
  ZYL_FORM(TProjectResultatenGroupByKlantForm, TBaseResultatenForm, 1107)
 public:
  explicit TProjectResultatenGroupByKlantForm(QWidget* owner = nullptr);
  // The row of the customer's record; -1 when none.
  int RijVanKlant(const TKlant* klant) const;

 protected:
  void InitKolommen() override;
  void ZetCallbacks(TPrjResultatenWalker& walker) override;
  int PreviewClassId() const override { return 2036; }

 private:
  void VulRij(int row);
};
