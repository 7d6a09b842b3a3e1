// The glass wizard's fill-in window: the panes of a line of a glass
// building part (count, size, glass properties) with, per pane, a glass
// article judged by the NEN table; "Ok" hands the panes to the calculation.
// The rules live in TvulGlasStand (UI/glass/core).
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <memory>
#include <string>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/glass/core/vulGlasStandU.h"
#include "UI/sessionFormInterfacesU.h"

class TSortGrid;
class TProject;

class TvulGlasInForm : public TZylbaseDialogCancelOkForm, public TGlasWizardVenster {
  ZYL_FORM(TvulGlasInForm, TZylbaseDialogCancelOkForm, 1057)
 public:
  explicit TvulGlasInForm(QWidget* owner = nullptr);
  ~TvulGlasInForm() override;
  // Asks for the glass information first while it is incomplete, and
  // answers mrCancel without showing the window when it stays so.
  int Execute(const std::string& caption, TProjectDeelRegel& regel,
              TconcrRuitList& ruiten) override;

  TSortGrid* Grid() const { return grid_; }
  TvulGlasStand* Stand() const { return stand_.get(); }
  QLineEdit* KlantEdit() const { return edKlant_; }
  QLineEdit* ProjectEdit() const { return edProject_; }
  QAction* Actie(const std::string& naam) const;
  // The selected pane's row index in the state (-1 none).
  int HuidigeRuit() const;
  void SelecteerRuit(int i);
  // "Kies ruit" for the current row: the pane chooser through the registry.
  void KiesRuit();
  void NieuweRuit();
  void VerwijderRuit();
  void VerwijderAlleRuiten();
  void actOkExecute() override;
  void actCancelExecute() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void SaveSettings() override;

 private:
  void VulGrid();
  void VulRij(int i);
  void UpdateActies();
  bool MagSluiten();

  std::unique_ptr<TvulGlasStand> stand_;
  TProjectDeelRegel* regel_ = nullptr;
  TProject* project_ = nullptr;
  bool zelfGesloten_ = false;
  QLineEdit* edKlant_;
  QLineEdit* edProject_;
  TSortGrid* grid_;
  std::vector<QAction*> acties_;
};
