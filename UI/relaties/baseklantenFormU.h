// The customers of the session in a grid with an edit panel beside it: add,
// edit, delete and choose customers, a separate invoice address, the extra
// information and the address on the web map. The edits change the
// session's customer objects at once; the session saves them.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>
#include <memory>
#include <string>
#include <vector>

#include "UI/baseForms/baseFrm.h"
#include "UI/project/nawEditorU.h"

class TBaseMenuInit;
class TKlant;
class TSortGrid;
class TProgramSession;
class TzoekForm;

class TbaseKlantenForm : public TZylBaseForm {
  ZYL_FORM(TbaseKlantenForm, TZylBaseForm, -1)
 public:
  explicit TbaseKlantenForm(QWidget* owner = nullptr);
  ~TbaseKlantenForm() override;

  // Shows the customers modally, starting on klant when given. The chosen
  // customer, or nullptr on Cancel; on OK the session saves its customers.
  TKlant* Execute(const std::string& caption, TKlant* klant);
  // The modal result of the last Execute.
  int LastResult() const { return lastResult_; }

  // Whether a customer must pass its checks before the window closes.
  virtual bool NeedsValidation(const TKlant& klant);
  virtual void ArrangeButtons() = 0;

  TKlant* CurrentKlant() const;
  // Makes the customer's row the current one.
  void SelectKlant(const TKlant* klant);
  void FillKlanten();
  void ShowKlant(TKlant* klant);
  void StoreEdits();
  void klantToevoegenExecute();
  void WisKlantExecute();
  void EditFactuurAdres();
  virtual void ToonExtraInfoExecute();
  void actStartGoogleMapsExecute();

  TSortGrid* grKlanten;
  TzoekForm* zoek;
  QWidget* ZoekPanel;
  QGroupBox* gbKlant;
  QLineEdit *edVoorvoegsel, *edNaam, *edCode, *edStraat, *edPostcode, *edPlaats, *edLand,
      *edTelefoon, *edTelefoon2, *edFax, *edMobiel, *edPostbus, *edPostcodePostbus, *edEmail,
      *edBTWNr;
  QCheckBox* cbFactAdres;
  TZylBitButton* btnEditFctAdres;
  TZylBitButton* btnStartGoogleMaps;
  QWidget* knoppenPanel;
  TZylBitButton *btnKlantToevoegen, *btnVerwijderKlant, *btnExtraInfo;
  QAction *klantToevoegen, *WisKlant, *ToonExtraInfo, *actEditFactuurAdres, *actStartGoogleMaps,
      *Sluiten;
  QMenuBar* menu;
  QMenu* mnuBestand;
  QToolBar* toolbar;

  bool GetModified() override;
  void Initialise() override;
  void ArrangeControls() override;
  // The grid beside the customer's fields, with room under them for the
  // buttons.
  QSize minimumSizeHint() const override;

 protected:
  // The panels follow the window.
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;
  // Refuses the close with the first customer whose checks fail.
  virtual bool CanClose();

  // Deletes the customer unless a project still has it; false when refused.
  bool CheckDeleteKlant(int row);
  void SpreadButtons(int offset);
  TProgramSession* Session() const;
  bool Visible(int row) const;

  // Called by Execute just before the modal run.
  virtual void BeforeRun() {}

  TKlant* gegeven_ = nullptr;
  int lastResult_ = 0;

  // The actions' enabled state for the current customer.
  virtual void UpdateActions();

 private:
  void EditChanged(QLineEdit* edit);
  void SetRowCells(int row, const TKlant* klant);

  std::unique_ptr<TBaseMenuInit> docMenu_;
  std::unique_ptr<TBaseMenuInit> briefMenu_;
  std::vector<QWidget*> editControls_;
  TNawEditor naw_;
  TKlant* voorSortering_ = nullptr;
  bool vult_ = false;
};
