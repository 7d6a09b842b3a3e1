// The dialog of a project's customer copy ("klantgegevens"): name, home
// address, phones, e-mail, VAT number and a separate invoice address unless
// "Faktuuradres is huisadres" is ticked; choosing another customer, taking
// over the customer file's data and the address on the web map. A confirmed
// real change is saved with the project.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UI/baseForms/baseFrm.h"
#include "UI/project/nawEditorU.h"
#include "UI/projectFormsU.h"

class TKlant;
class TObserver;
class TProject;

class QBoxLayout;

class TklantForm : public TZylBaseForm, public TKlantFormIntf {
  ZYL_FORM(TklantForm, TZylBaseForm, 1025)
 public:
  // Chooses a customer of the customer file, starting on the current one;
  // nullptr when none was chosen.
  using TKlantKiezer = std::function<TKlant*(TKlant* huidig)>;
  static void SetKlantKiezer(TKlantKiezer kiezer);
  // The customer observer "Andere klant" keeps quiet; nullptr: the session's.
  static void SetKlantObserver(TObserver* observer);

  explicit TklantForm(QWidget* owner = nullptr);
  ~TklantForm() override;
  bool FillsWorkArea() override { return false; }

  // The project must be given (assertion).
  int Execute(const std::string& caption, TProject* project, int mode, bool showAndereKlant);
  int ExecuteKlant(const std::string& caption, TProject* project, int mode,
                   bool showAndereKlant) override {
    return Execute(caption, project, mode, showAndereKlant);
  }

  void SluitenExecute();
  void AfbrekenExecute();
  void AndereKlantExecute();
  void copyFromKlantenArchiefExecute();
  void actStartGoogleMapsExecute();
  void cbFactuurClick();

  QLineEdit *edVoorvoegsel, *edNaam, *edCode, *edPostbus, *edPostcodePostbus, *edStraat,
      *edPostcode, *edPlaats, *edLand, *edTelefoon, *edTelefoon2, *edFax, *edMobiel, *edEmail,
      *edBTWnr;
  QCheckBox* cbFactuur;
  QGroupBox* gbKlant;
  QGroupBox* factuurAdresPanel;
  QLineEdit *edFktVoorvoegsel, *edFktNaam, *edFktStraat, *edFktPostbus, *edFktPostcodePostbus,
      *edFktPostcode, *edFktPlaats, *edFktLand;
  QAction *Sluiten, *Afbreken, *AndereKlant, *copyFromKlantenArchief, *actStartGoogleMaps;
  TZylBitButton *btnSluiten, *btnAfbreken, *btnAndereKlant;
  QMenuBar* menu;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TKlant& Klant() const;
  void FillControls();
  void FillFactuur();
  void CopyControls(TKlant& klant);
  void UpdateActions();
  void FitHeight();
  void MoveFocus(QWidget* from, bool backward);

  QBoxLayout* inhoud_ = nullptr;
  TProject* project_ = nullptr;
  std::unique_ptr<TKlant> werkKopie_;
  int mode_ = 0;
  bool cancelled_ = false;
  std::vector<QLineEdit*> edits_;
  TNawEditor naw_;
};
