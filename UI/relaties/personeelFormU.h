// The staff file ("Personeel", class id 1043): the staff members in a grid
// (all, or only those in service) with an edit panel for address, contact
// data, social-fiscal number, hourly rates, working time and service dates;
// from it the time-sheet wizard, the extra information and the staff
// letters. The edits change the session's staff objects; the session saves
// them when the window closes. Also the two-list staff chooser.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QToolBar>
#include <memory>
#include <string>
#include <vector>

#include "All/zylDates.h"
#include "UI/baseForms/baseFrm.h"
#include "UI/baseForms/baseKiesIdObjectenFormU.h"
#include "UI/project/nawEditorU.h"

class TBaseMenuInit;
class TSortGrid;
class TProgramSession;
class Tpersoneel;
class TzoekForm;

class TpersoneelForm : public TZylBaseForm {
  ZYL_FORM(TpersoneelForm, TZylBaseForm, 1043)
 public:
  explicit TpersoneelForm(QWidget* owner = nullptr);
  ~TpersoneelForm() override;

  int Execute();
  Tpersoneel* CurrentPersoneel() const;
  void SelectPersoneel(const Tpersoneel* p);

  void NieuwPersoneelExecute();
  void VerwijderPersoneelExecute();
  void PersoneelInfoExecute();
  void OverzichtGewerktExecute();
  void PrintPersoneelsledenExecute();
  void actStartGoogleMapsExecute();
  // The service date of the button: invalidated when shown, today when not.
  void WisselDienst(bool inDienst);
  void StoreEdits();
  // The close check's lines; empty when the window may close.
  std::vector<std::string> SluitMeldingen();
  // The messages of the checked edits for what they hold now.
  std::vector<std::string> InvoerMeldingen() const;

  void Initialise() override;
  void ArrangeControls() override;
  // The grid beside the two groups of fields, with room under them for the
  // close button.
  QSize minimumSizeHint() const override;
  bool GetModified() override;

  TSortGrid* grPersoneel;
  QWidget* Zoekpanel;
  TzoekForm* zoek;
  QGroupBox *gbPersoneelslid, *gbPersoonsgegevens;
  TZylBitButton *btnNew, *btnDelete, *btnExtraInfo, *btnWeekstaten, *btnSluiten,
      *btnStartGoogleMaps;
  QRadioButton *rbAlleenInDienst, *rbAllemaal;
  QLineEdit *edVoorvoegsel, *edNaam, *edStraat, *edPostcode, *edPlaats, *edLand, *edTelefoon,
      *edTelefoon2, *edFax, *edMobiel, *edEmail, *edSofi, *edInkoop, *edVerkoop,
      *edWerktijdPerWeekUren, *edWerktijdPerWeekMinuten;
  QLabel* shErrorSofi;
  QDateTimeEdit *inDienstDTPicker, *uitDienstDTPicker;
  QLabel *inDienstLbl, *UitDienstLbl;
  TZylBitButton *sbIndienst, *sbUitdienst;
  QAction *NieuwPersoneel, *VerwijderPersoneel, *PersoneelInfo, *OverzichtGewerkt, *Afsluiten,
      *PrintPersoneelsleden, *actStartGoogleMaps;
  QMenuBar* menu;
  QMenu* mnuBestand;
  QToolBar* toolbar;

 protected:
  // The panels follow the window.
  void resizeEvent(QResizeEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TProgramSession* Session() const;
  void FillGrid();
  void ShowPersoneel(Tpersoneel* p);
  void ToonDatum(QDateTimeEdit* picker, QLabel* label, TDateTime datum);
  void VerwijderLegePersoneelsleden();
  void CheckSofi();
  void UpdateActions();
  void SetRowCells(int row, const Tpersoneel* p);

  std::unique_ptr<TBaseMenuInit> docMenu_;
  std::unique_ptr<TBaseMenuInit> briefMenu_;
  std::vector<QWidget*> invoer_;
  TNawEditor naw_;
  std::vector<QLineEdit*> invoerMetCheck_;
  std::string sofiFout_;
  Tpersoneel* voorSortering_ = nullptr;
  bool vult_ = false;
};

// "Kies personeel": the two-list chooser of staff members.
class TKiesPersoneelForm : public TKiesIDobjectenForm {
  ZYL_FORM(TKiesPersoneelForm, TKiesIDobjectenForm, -1)
 public:
  explicit TKiesPersoneelForm(QWidget* owner = nullptr);
  int Execute(const std::string& caption, const TNamedIDlist* personeel, TIntList* gekozen,
              const TIntList* vooraf);
};
