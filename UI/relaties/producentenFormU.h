// The supplier file ("Fabrikanten", class id 1031): working copies of the
// session's visible suppliers in a grid with an edit panel; new, copy,
// delete (held back until the save is confirmed), the contact person, extra
// information and the address on the web map. Saving writes the copies back;
// "Afbreken" discards them. In selection mode the article editor picks a
// supplier with "Kies".
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>
#include <memory>
#include <vector>

#include "UI/baseForms/baseFrm.h"
#include "UI/project/nawEditorU.h"
#include "classes/producentU.h"

class TSortGrid;
class TSessionRecords;
class TdummyLogger;
class TProgressInfo;
class TproducentenUpdater;
class TzoekForm;

class TProducentenForm : public TZylBaseForm {
  ZYL_FORM(TProducentenForm, TZylBaseForm, 1031)
 public:
  explicit TProducentenForm(QWidget* owner = nullptr);
  ~TProducentenForm() override;

  // Positions on the supplier when given; the modal result.
  int Execute(Tproducent* producent, bool kiesModus);
  // The session's supplier of the selected copy; nullptr when none.
  Tproducent* SelectedSessionProducent() const;
  Tproducent* CurrentCopy() const;
  void SelectCopy(const Tproducent* kopie);
  TProducentListO& Kopieen() { return kopieen_; }

  void NieuwFabrikantExecute();
  void KopieerFabrikantExecute();
  void VerwijderFabrikantExecute();
  void ToonContactPersoonInfoExecute();
  void ExtraInfoExecute();
  void actStartGoogleMapsExecute();
  void UpdateFabrikantenExecute();

  bool GetModified() override;
  bool SaveData() override;
  void Initialise() override;
  void ArrangeControls() override;

  TSortGrid* grFabrikanten;
  QWidget* ZoekPanel;
  TzoekForm* zoek;
  QGroupBox* gbFabrikant;
  QLineEdit *edNaam, *edStraat, *edPostcode, *edPlaats, *edLand, *edTelefoon, *edTelefoon2, *edFax,
      *edPostbus, *edContactPersoon, *edEmail;
  TZylBitButton *prpContactPersoon, *btnStartGoogleMaps;
  QWidget* knoppenPanel;
  TZylBitButton *btnNieuweProd, *btnVerwijderProd, *btnExtraInfoProd, *btnKiesProd, *btnSluit,
      *btnCancel;
  QAction *NieuwFabrikant, *VerwijderFabrikant, *ExtraInfo, *KiesFabrikant, *Sluit, *Afbreken,
      *UpdateFabrikanten, *KopieerFabrikant, *ToonContactPersoonInfo, *actStartGoogleMaps;
  QMenuBar* menu;
  QToolBar* toolbar;

 protected:
  // The panels follow the window.
  void resizeEvent(QResizeEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TSessionRecords* Session() const;
  void FillGrid();
  void ShowProducent(Tproducent* p);
  void StoreEdits(QLineEdit* bron);
  void UpdateActions();
  // Stores the changed copies; false, the refused supplier shown with the
  // other workstation's values under what was typed here and the message,
  // when another workstation stored one meanwhile.
  bool Bewaar();

  TProducentListO kopieen_;
  std::unique_ptr<TProgressInfo> progress_;
  std::unique_ptr<TdummyLogger> logger_;
  std::unique_ptr<TproducentenUpdater> updater_;
  std::vector<QLineEdit*> edits_;
  TNawEditor naw_;
  Tproducent* gegeven_ = nullptr;
  Tproducent* voorSortering_ = nullptr;
  bool kiesModus_ = false;
  bool cancelled_ = false;
  bool busy_ = false;
  bool vult_ = false;
};
