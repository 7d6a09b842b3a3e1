// The contact person of a supplier ("Contactpersoon bij fabrikant %s").
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <vector>

#include "UI/baseForms/baseFrm.h"
#include "UI/project/nawEditorU.h"

class TContactPersoon;

class TContactPersoonForm : public TZylBaseForm {
  ZYL_FORM(TContactPersoonForm, TZylBaseForm, 1048)
 public:
  explicit TContactPersoonForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }
  // The person must have its supplier (assertion). Closing always stores
  // the edits into the person; the modal result tells whether to keep them.
  int Execute(TContactPersoon& persoon);

  QLineEdit *edVoorvoegsel, *edNaam, *edStraat, *edPostcode, *edPlaats, *edTelefoon, *edTelefoon2,
      *edMobiel, *edFax, *edEmail, *edPostbus;
  QAction *Sluit, *Afbreken, *Wis;
  QMenuBar* menu;

 protected:
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void StoreEdits();
  std::vector<QLineEdit*> edits_;
  TNawEditor naw_;
  TContactPersoon* persoon_ = nullptr;
};
