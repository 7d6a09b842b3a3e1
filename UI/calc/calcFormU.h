// The calculation editor: the whole calculation tree of the session's
// current project as one flat, coloured grid (the calculation, main parts,
// project parts and lines, each followed by its surcharges), the actions
// that change the tree, the totals and the docked info panel of the current
// element. TcalcForm is the full calculation's editor with its fourteen
// column entries; the rules behind cells, edits, copies and drops are in
// classes/calcEditor.
//
// Changes are shown by queued calls, run after the current event in posted
// order: a refresh of all rows and the totals (coalesced, one per event, and
// never inside a validation or another dialog), the totals alone, the
// current row, and the selection of the start object.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UI/baseForms/baseFrm.h"
#include "UI/calc/infoPanelsU.h"
#include "UI/sessionFormInterfacesU.h"
#include "classes/calcEditor/calcCellen.h"
#include "classes/calcEditor/calcKolommen.h"
#include "compon/SortGrid.h"

class TSortGrid;
class TGridHintform;
class TMyHint;
class TPrjMenuInit;
class TBaseCalc;
class TCalcElt;
class TFadeForm;
class Tondergrond;
class TBewerkingenToevoeger;
class TCalcToevoegerEigenaar;

class TbaseCalcForm : public TZylBaseForm, public TCalcPanelHost, public TCalcEditorVenster {
  ZYL_FORM(TbaseCalcForm, TZylBaseForm, -1)
 public:
  // The building-part chooser reports a choice (ids in list order) or its
  // "Sluit" (cancelled).
  using TBouwdeelKeuze = std::function<void(bool geannuleerd, const std::vector<int>& ids)>;
  // Opens the modeless building-part chooser of a later window; without one
  // "Nieuw bouwdeelsoort" only tells that it is not there yet.
  using TBouwdeelKiezer = std::function<void(TbaseCalcForm& form, TBouwdeelKeuze keuze)>;
  static void SetBouwdeelKiezer(TBouwdeelKiezer kiezer);
  // Opens the modeless all-substrates system chooser of a later window for
  // the substrate; it tells its current system through ZetGekozenSysteem and
  // calls `gesloten` once it closed. Answers the chooser.
  using TSysteemKiezer = std::function<QWidget*(TbaseCalcForm& form, Tondergrond* ondergrond,
                                                std::function<void()> gesloten)>;
  static void SetSysteemKiezer(TSysteemKiezer kiezer);

  explicit TbaseCalcForm(QWidget* owner = nullptr);
  ~TbaseCalcForm() override;
  bool FillsWorkArea() override { return false; }

  // Edits the calculation of the session's current project (or the one
  // given, for a program without session); answers the modal result.
  int Execute(bool readOnly, TObject* startObject, int startColumn, TBaseCalc* calc = nullptr);
  int ExecuteOpPlek(TBaseCalc& calc, bool readOnly, TObject* start, int kolom) override {
    return Execute(readOnly, start, kolom, &calc);
  }

  // ---- The grid ----
  void FillGrid(bool keepCell);
  void RefreshRow(int row);
  void RefreshAllRows();
  void ShowTotals();
  void PostRefresh();
  void PostTotalen() override;
  int RijVan(const TObject* element) const;
  TCalcElt* HuidigElement() const;
  TCalcElt* RijElement(int row) const;

  // ---- Actions ----
  void NieuwHoofdprojectdeel();
  void NieuwProjectdeel();
  void NieuweProjectdeelRegel();
  // The chooser's callback.
  virtual void AddChosenBouwdelen(bool geannuleerd, const std::vector<int>& ids);
  // The glass wizard (the registered "TvulGlasInForm") for a building part
  // of the glass substrate in the current project part of a full
  // calculation; answers whether glazing lines were added.
  bool AddGlasRegels(int bouwdeelId);
  void VulStandaardHuis();
  void Kopieer();
  void Verwijder();
  void Controleer();
  void Sluiten();
  void ExecuteCurrent();
  void Meetstaat();
  void SystemenBewerkingen();
  // "Selecteer systeem": the chooser beside the grid, with an operations adder.
  void KiesSysteem();
  // A click on the row's system cell while the chooser is open applies its
  // system to the row's line.
  void PasGekozenSysteemToe(int row);
  QWidget* SysteemKiezer() const { return systeemKiezer_; }
  void ToonProjectInfo();
  // The photos of the row's element (a release left of the first column's
  // margin).
  void OpenFotos(TCalcElt* element);
  void HerstelKolommen();
  void ZetKolomZichtbaar(int kolom, bool aan);
  // Drag and drop of the element onto a data row.
  bool AccepteerDropOpRij(TCalcElt* gesleept, int row);
  void DropOpRij(TCalcElt* gesleept, int row);
  void UpdateActions();

  // ---- TCalcPanelHost ----
  bool PanelReadOnly() override { return GetReadOnly(); }
  bool HuidigeRijIsToeslag() override;
  void SelecteerRijObject(TObject* object) override;

  // ---- Parts, for tests and the main window ----
  TBaseCalc* Calc() const { return calc_; }
  TSortGrid* Grid() const { return grid_; }
  TbasePrjCompInfoForm* InfoPanel() const { return infoPanel_; }
  QAction* Actie(const std::string& naam) const;
  QLabel* TotExclBtwLabel() const { return lblTotExclBTW_; }
  QLabel* BtwLabel() const { return lblBTW_; }
  QLabel* BtwPercLabel() const { return lblBTWPerc_; }
  QLabel* TotInclBtwLabel() const { return lblTotInclBTW_; }
  QLabel* KlantLabel() const { return lblHeaderKlant_; }
  QLabel* ProjectLabel() const { return lblHeaderProject_; }
  const TCalcKolommen& Kolommen() const { return kolommen_; }
  int RefreshCount() const { return refreshCount_; }
  QMenuBar* Menu() const { return menu_; }
  QMenu* BeeldMenu() const { return beeld_; }
  TMyHint* SysteemHintVenster() const { return myHint_; }
  // The cell hint over the grid cell and how far above the mouse it goes
  // (pixels added to the grid's offset).
  std::string CelHint(int col, int row, int& extraHoger) const;
  // The photo setting of the session ("Toon foto's in calculatie").
  bool FotosTonen() const { return fotosTonen_; }
  // The system chosen in an open system chooser; empty when none is open.
  void ZetGekozenSysteem(const std::string& code) { systeemCode_ = code; }
  const std::string& GekozenSysteem() const { return systeemCode_; }
  // The system hint at a point of the grid's viewport.
  void ToonSysteemHint(int x, int y);
  // Whether the in-place editor of the grid column keeps its right-click menu.
  bool AllowEditorMenu(int col) const;

 protected:
  void Initialise() override;
  void SaveSettings() override;
  // Every way of closing ends here: the calculation and the layout are saved.
  void done(int result) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // What a descendant fills in: the memento's layout and the cells.
  virtual std::string CelTekst(TCalcElt* element, int kolom);
  virtual bool Bewerkbaar(TCalcElt* element, int kolom);
  virtual void NaGeldigeEdit(TCalcElt* element, int kolom) { (void)element, (void)kolom; }
  // What an editor with fixed columns of its own replaces: the entry of a
  // grid column, the columns' layout when the editor opens (from memory, or
  // after the question) and their defaults, a cell's look and editor kind,
  // the checked edit, the cell hint, the info panel's class and the copy.
  virtual int KolomVanGrid(int col) const { return kolommen_.KolomVanGrid(col); }
  virtual void ZetKolommenOp(int breedte);
  virtual void StandaardKolommen(int breedte);
  virtual void CelOpmaak(TCalcElt* element, int kolom, TFormatOptions& format, TEditorKind& kind);
  virtual TCalcCelEdit ValideerEdit(TCalcElt* element, int kolom, const std::string& nieuw,
                                    const std::string& oud);
  virtual std::string CelHintTekst(TCalcElt* element, int kolom) const;
  // The selected cells: white, or (the full calculation) the read-only
  // colour on a cell that cannot be edited.
  virtual bool GeselecteerdWit() const { return false; }

 public:
  // Whether cell hints are held back (while the glass wizard runs over it).
  bool HintsUit() const { return hintsUit_; }

 protected:
  virtual TFormClass InfoPanelKlasse(TCalcElt* element) const;
  virtual TCalcElt* KopieerNaar(TCalcElt* element, int opties, TCalcElt* doel);

 private:
  // The calculation of the session's current project, loaded.
  void NeemCalc();
  void BouwMenu();
  // The project's document menu in "Bestand" and a copy of the main window's
  // "Archiefbestanden".
  void BouwProjectMenus();
  void BewaakEditor();
  void NaamToetsIn(int& key);
  void NaamToetsUit(int& key, Qt::KeyboardModifiers shift);
  void TekenFotoIcoon(int col, int row, const QRect& rect);
  void BouwKolommen();
  void PasKolommenToe();
  void SelectInfoPanel();
  void UpdateInfoPanelElement();
  void RefreshInfoPanel();
  void InfoPanelChanged();
  void ToeslagReplaced(TToeslag* oud, TToeslag* nieuw);
  void RowSelected();
  void SelectStartObject();
  void ValideerCel(int col, int row, const std::string& oud, std::string& nieuw, bool& geldig);
  void Opmaak(int col, int row, unsigned state, TFormatOptions& format, TEditorKind& kind);
  void ToonHeaders();
  void Opslaan();
  // The new part's name is typed next: its cell is edited with the whole
  // default name selected, so the first key replaces it.
  void TypNaamVanNieuwDeel();
  void ToonMelding(const std::string& melding);
  void Post(std::function<void()> call);
  void VoerRefreshUit();
  int KiesKopieOpties(int aangeboden);
  TCalcElt* KiesKopieDoel(TCalcElt* element);

  TBaseCalc* calc_ = nullptr;
  TObject* startObject_ = nullptr;
  int startKolom_ = -1;
  TCalcKolommen kolommen_;
  bool refreshGepost_ = false;
  bool gesloten_ = false;
  bool inValidatie_ = false;
  bool rijSelectieStil_ = false;
  int refreshCount_ = 0;
  TCalcElt* gesleept_ = nullptr;
  TSortGrid* grid_;
  QLabel* lblHeaderKlant_;
  QLabel* lblHeaderProject_;
  QWidget* pnlToeslagen_;
  QLabel* lblTotExclBTW_;
  QLabel* lblBTWPerc_;
  QLabel* lblBTW_;
  QLabel* lblTotInclBTW_;
  QMenuBar* menu_;
  QMenu* beeld_;
  std::vector<QAction*> kolomActies_;
  std::map<std::string, QAction*> acties_;
  TbasePrjCompInfoForm* infoPanel_ = nullptr;
  TFadeForm* fade_ = nullptr;
  TMyHint* myHint_;
  std::pair<int, int> oudeHintPauzes_;
  std::string systeemCode_;
  QPointer<QWidget> systeemKiezer_;
  std::unique_ptr<TCalcToevoegerEigenaar> toevoegerEigenaar_;
  std::unique_ptr<TBewerkingenToevoeger> toevoeger_;
  std::string naamVoorToets_;
  bool fotosTonen_ = false;
  QMenu* bestand_ = nullptr;
  std::unique_ptr<TPrjMenuInit> prjMenu_;
  bool hintsUit_ = false;
  QObject* bewaakteEditor_ = nullptr;
};

class TcalcForm : public TbaseCalcForm {
  ZYL_FORM(TcalcForm, TbaseCalcForm, 1026)
 public:
  explicit TcalcForm(QWidget* owner = nullptr);
};

// The editor class of a calculation kind: 0 TcalcForm; 1 and 2 the quick
// editors registered by name (nullptr while none is); nullptr for any other.
TFormClass CalcFormClassVoorSoort(int soort);
