// The systems editor: every system with its operations, new, copied and
// removed systems and operations, the pinboard of copied operations that can
// be pasted into other systems, the waste bin and the moves within a
// system's list. Changes are saved with the session's systems on closing.
// Thread-safety: GUI thread only.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <map>
#include <string>

#include "UI/baseForms/baseFrm.h"
#include "UI/systemen/core/systeemRegelsU.h"

class QMenuBar;
class QToolBar;
class TSortGrid;
class TSysteem;
class TzoekForm;
class TTrashForm;
class THintform;
class TKiesBewerkingForm;
class TSessionRecords;

class TsystemenForm : public TZylBaseForm {
  ZYL_FORM(TsystemenForm, TZylBaseForm, 1053)
 public:
  explicit TsystemenForm(QWidget* owner = nullptr);
  ~TsystemenForm() override;
  bool FillsWorkArea() override { return false; }
  int Execute(const std::string& caption);

  TSysteem* HuidigSysteem() const;
  void SelecteerSysteem(TSysteem* systeem, int kolom);
  QAction* Actie(const std::string& naam) const;
  TSortGrid* Grid() const { return grSystemen; }
  TPrikbord& Prikbord() { return prikbord_; }
  TKiesBewerkingForm* BewerkingKiezer() const { return kiezer_; }
  const std::string& Rapport() const { return rapport_; }

  // ---- Actions ----
  void NieuwSysteem();
  void KopieerSysteem();
  void WisSysteem();
  void ExtraInfo();
  void NieuweBewerking();
  void KopieerBewerking();
  void WisBewerking();
  // The operation chooser's "Kies".
  void BewerkingenGekozen();

  // ---- Drag and drop (the source is the dragged control) ----
  bool AccepteerOpLijst(QObject* bron) const;
  void DropOpLijst(QObject* bron, int doelIndex);
  bool AccepteerOpPrikbord(QObject* bron) const;
  void DropOpPrikbord(QObject* bron);
  void DropInPrullenbak(QObject* bron);

  TSortGrid* grSystemen;
  QListWidget* lbBewerkingen;
  QLabel* imgPrikbordLeeg;
  QLabel* imgPrikbordVol;
  TTrashForm* prullenbak;
  THintform* prikbordHint;
  QMenuBar* menu;
  QToolBar* toolbar;

 protected:
  void Initialise() override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void done(int result) override;
  // Run without Execute (the main window's way), it prepares itself.
  void showEvent(QShowEvent* event) override;

 private:
  void Voorbereid();
  QAction* MaakActie(const char* naam, const char* caption, const char* hint,
                     std::function<void()> handler);
  void VulGrid(bool behoud);
  void VulBewerkingen();
  void ToonPrikbord();
  void UpdateActies();
  void SysteemGekozen();
  std::vector<int> GeselecteerdeIndexen() const;
  // A program system outside the data-entry mode: the protection message.
  bool Beschermd(TSysteem* systeem) const;
  void Post(std::function<void()> call);
  void Verplaats(int van, int naar);
  void ToonPrikbordHint(const QPoint& global);
  void StartLijstDrag();

  TSessionRecords& session_;
  TPrikbord prikbord_;
  QPointer<TKiesBewerkingForm> kiezer_;
  TzoekForm* zoek_;
  QWidget* pnlZoek_;
  QWidget* pnlPrikbord_;
  // The right column's groups: the system's operations, the operation's
  // buttons and the system's.
  QGroupBox* gbBewerkingen_;
  QGroupBox* gbBewerking_;
  QGroupBox* gbSysteem_;
  std::map<std::string, QAction*> acties_;
  std::string rapport_;
  bool waarschuwing12_ = false;
  QPoint drukPunt_;
  bool drukLinks_ = false;
  bool voorbereid_ = false;
};
