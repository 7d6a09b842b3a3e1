// Which other projects of a customer take over the customer's changed data
// ("Welke projecten bijwerken met nieuwe klantgegevens?"): every candidate
// starts chosen; the caller copies the customer into the chosen ones.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QTableWidget>

#include "UI/baseForms/baseFrm.h"
#include "UI/projectFormsU.h"
#include "classes/projectU.h"

class TkiesPrjsForKlantForm : public TZylBaseForm, public TKiesPrjsForKlantFormIntf {
  ZYL_FORM(TkiesPrjsForKlantForm, TZylBaseForm, 1071)
 public:
  explicit TkiesPrjsForKlantForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }
  // On any result but OK the result list is emptied.
  int Execute(TKlant& klant, TProjectList& kandidaten, TProjectList& gekozen);
  int ExecuteKies(TKlant& klant, TProjectList& kandidaten, TProjectList& gekozen) override {
    return Execute(klant, kandidaten, gekozen);
  }
  void actSelectAllExecute();
  void actDeselectAllExecute();

  QLabel* lblKlant;
  QTableWidget* grProjecten;
  QAction *actSelectAll, *actDeselectAll, *actOk, *actAfbreken;

 private:
  void FillGrid();
  void UpdateActions();

  TProjectList* kandidaten_ = nullptr;
  TProjectList* gekozen_ = nullptr;
  bool filling_ = false;
};
