// The base of the invoice editors: the invoices of one project in a grid with
// a totals row, the project's amounts above it, new, delete, print, clear,
// overview, marking sent and editing the number. Everything is edited on the
// project's own invoice handler; a copy taken at opening (with the original
// ids and every booking's invoice link) is put back on Cancel, and OK saves.
// The descendants (partial invoices, time and material) say which logical
// columns show, how an invoice is made and printed and what is editable.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "UI/baseForms/baseFrm.h"
#include "UI/sessionFormInterfacesU.h"
#include "compon/zylGraphics.h"

class TFactuur;
class TFactuurHandler;
class TIDObject;
class TProject;
class TSortGrid;
class TFittedLabel;

// The logical columns of the invoice grid.
enum TFactuurKolom : int {
  fkCode = 0,
  fkOmschrijving,
  fkVerstuurDatum,
  fkPercentage,
  fkTotaal,
  fkBtw,
  fkTotaalIncl,
  fkVerstuurd,
  fkAantal
};

// The colour of the totals row: red 220, green 180, blue 0.
inline constexpr TZylColor FacturenTotaalKleur = ZylRGB(220, 180, 0);

class TbaseFacturenForm : public TZylBaseForm, public TFacturenVenster {
  ZYL_FORM(TbaseFacturenForm, TZylBaseForm, -1)
 public:
  explicit TbaseFacturenForm(QWidget* owner = nullptr);
  ~TbaseFacturenForm() override;

  int Execute(TProject& project, TFactuur* selecteer, bool readOnly) override;

  // ---- What the editors answer ----
  virtual void PrintSelected();
  virtual void BewaarKopie(TFactuurHandler& kopie) { (void)kopie; }
  virtual void HerstelKopie(TFactuurHandler& kopie) { (void)kopie; }
  virtual void ShowProjectInfo();
  virtual void SetupColumns();
  virtual std::vector<std::string> CollectErrors();
  // The visible logical columns in grid order.
  virtual std::vector<int> GetZichtbareKolommen() const = 0;
  // The grid column of a logical column; -10 when it does not show.
  int GetGridKolom(int kolom) const;
  // The logical column of a grid column (one that maps to none is a
  // programming error).
  int GetLogischeKolom(int gridKolom) const;
  virtual void NieuweFactuur() {}
  virtual bool IsBewerkbaar(TFactuur& factuur, int kolom);
  // A typed cell: whether it is taken; `tekst` is what the cell shows then.
  virtual bool ValideerCel(TFactuur& factuur, int kolom, std::string& tekst);
  // Marking the invoice (not) sent went through.
  virtual void VerstuurdGewijzigd(TFactuur& factuur) { (void)factuur; }

  // ---- For the editors and the tests ----
  TProject* Project() const { return project_; }
  TFactuurHandler* Handler() const { return handler_; }
  TSortGrid* Grid() const { return grFacturen; }
  TFactuur* RijFactuur(int row) const;
  TFactuur* GeselecteerdeFactuur() const;
  // Fills the grid again, the current cell kept where it can.
  void VulGrid();
  void ToonRij(int row);
  void ToonTotaalRij();
  bool SelecteerFactuur(TFactuur* factuur, int kolom);
  // The errors, asked about when there are any; OK (1) or the answer.
  int VraagFouten(const std::string& vraag);
  // Ticks or unticks "Verstuurd" as the check box does.
  void ZetVerstuurd(TFactuur& factuur, bool verstuurd);
  // The ellipsis of "Code": the number editor on the invoice.
  void BewerkNummer(TFactuur& factuur);
  void Sluiten();
  void Afbreken();
  // The letter's preview for the invoice; the modal result.
  int ToonFactuurBrief(TIDObject& brief, TFactuur& factuur);

  QLabel *lblFactuurCnt, *lblTotFctBedrag, *lblHeaderBtw, *lblHeaderTeFacturerenBTW, *lblBtw,
      *lblGefactTotaalExcl, *lblGefactBTW, *lblGefactIncl, *lblNogTeFact, *lblPrjCode,
      *lblKlantCode;
  TFittedLabel *lblPrjOmschrijving, *lblKlantName;
  QWidget* TopPanel;
  QGroupBox *grpFactuur, *grpAlleFacturen, *grpBottom;
  QAction *actNewFactuur, *actDeleteFactuur, *actPrintFactuur, *actClear, *actFacturenOverzicht,
      *actCancel, *actSluit, *actShowProjectInfo, *actShowKlantInfo;

 protected:
  void done(int result) override;
  void Initialise() override;
  void SaveSettings() override;
  // A button for the action in the group's layout.
  QWidget* KnopVoor(QAction* action, QGroupBox* group);
  void UpdateActions();
  void WisFactuur();
  void WisAlles();
  void ToonOverzicht();
  // The grid's remembered widths under its Tag; default widths in per cent.
  void LaadKolommen(std::initializer_list<float> procenten);

  TSortGrid* grFacturen;
  TProject* project_ = nullptr;         // not owned
  TFactuurHandler* handler_ = nullptr;  // the project's
  std::unique_ptr<TFactuurHandler> kopie_;
  TFactuur* selecteer_ = nullptr;
  bool cancelled_ = false;
  bool kolommenGeladen_ = false;

 private:
  bool ControleerCodeLengtes();
};
