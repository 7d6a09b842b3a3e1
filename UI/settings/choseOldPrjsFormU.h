// The choice of old projects to move to the archive ("Verplaatsen oude
// projecten naar archief", class id 1133): the candidates with a tick box
// each, the ticked ones chosen. The session's user interface keeps it for
// its answer.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QTableWidget>
#include <vector>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/sessionFormInterfacesU.h"
#include "UI/settings/core/oudeProjectenKeuzeU.h"

class TchoseOldPrjsForm : public TZylBaseDialogForm, public TOudeProjectenKiezer {
  ZYL_FORM(TchoseOldPrjsForm, TZylBaseDialogForm, 1133)
 public:
  explicit TchoseOldPrjsForm(QWidget* owner = nullptr);

  int Execute(TProjectList& kandidaten, int dagen) override;
  TProjectList& GetChosen() override { return keuze_.Gekozen(); }

  QLabel* Kop() const { return lblKop_; }
  QTableWidget* Grid() const { return grProjecten_; }
  QAbstractButton* OntvinkAllesButton() const { return btnOntvink_; }
  QAbstractButton* OkButton() const { return btnOk_; }
  QAbstractButton* AfbrekenButton() const { return btnAfbreken_; }
  // The project of a data row (1 is the first); nullptr for another row.
  TProject* RijProject(int rij) const;
  // Sorts on a column as a click on its header does.
  void Sorteer(int kolom, bool oplopend);

 private:
  void VulRijen();
  void grProjectenSetChecked(QTableWidgetItem* item);
  void grProjectenDblClick(int rij);
  void actDeselectAllExecute();

  OudeProjecten::TKeuze keuze_;
  std::vector<TProject*> rijen_;
  int sorteerKolom_ = OudeProjecten::kolCode;
  bool oplopend_ = true;
  bool vullen_ = false;
  QLabel* lblKop_;
  QTableWidget* grProjecten_;
  QAbstractButton* btnOntvink_;
  QAbstractButton* btnAfbreken_;
  QAbstractButton* btnOk_;
};
