// The program's main window ("Projectenoverzicht"): the session's projects in
// three tabs (one per project state; in tabs 1 and 2 each project followed by
// its invoices), the actions on them with their menus, tool bar and button
// boxes, the recent-projects list, the print menu of the selected project and
// the program's close-down.
// Thread-safety: GUI thread only.
#pragma once

#include <QMenu>
#include <QTabWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "All/zylDates.h"
#include "UI/baseForms/baseFrm.h"
#include "UI/main/core/mainActiesU.h"

class TProgramSession;
class TSortGrid;
class TProject;
class TProjectBewerking;
class TFactuur;
class TPrjMenuInit;
class TBrief;
class TBriefHandler;
class TupdateHandler;
class QCloseEvent;
class QToolBar;
class QToolButton;
class QTimer;
class TzoekForm;
class TZylImgButton;

class TMainForm : public TZylBaseForm {
  ZYL_FORM(TMainForm, TZylBaseForm, 1041)
 public:
  // The session must outlive the window; the window never frees it.
  explicit TMainForm(TProgramSession& session, QWidget* owner = nullptr);
  ~TMainForm() override;

  bool IsMainForm() override { return true; }
  bool FillsWorkArea() override { return false; }
  std::string GetExtraHelpParams() override;
  void Initialise() override;
  void LoadSettings() override;
  void SaveSettings() override;

  // Once, after the start-up form has closed.
  void Prepare();

  // ---- Grids ----
  TSortGrid* Grid(int tab) const { return grids_[tab]; }
  int CurrentTab() const;
  void SetCurrentTab(int tab);
  void LaadProjecten();
  // The projects another workstation added or changed since they were read
  // (the session's change check): the list read again and the grids filled
  // again on the same selection. Nothing while a project waits to be saved.
  void VernieuwVanElders();
  void VulGrid(int tab);
  void VernieuwTab(int tab);
  void VernieuwRijen(int tab);
  void VernieuwAlles();
  void SetupGrid(int tab, bool reset);
  // The tab's columns keep their shares of its grid's width now.
  TObject* GeselecteerdObject() const;
  TProject* GeselecteerdProject() const;
  TFactuur* GeselecteerdeFactuur() const;
  // Shift held: true and nothing else. Otherwise the state's tab with the
  // project's row selected; false.
  bool ToonTab(TProject* project, int state);
  // The project's row in the current grid becomes the current row.
  bool SelecteerProject(TProject* project);
  // Sorts tab 1 or 2 by the column, keeping invoices under their projects.
  void SorteerKolom(int tab, int kolom, bool oplopend);

  // The tab's search bar (made by Prepare).
  TzoekForm* ZoekForm(int tab) const { return zoekForms_[tab]; }
  QWidget* ZoekPanel(int tab) const { return zoekPanels_[tab]; }

  // ---- Menus and actions ----
  // A copy of the "Archiefbestanden" menu for another window's menu bar:
  // the same actions, so the master-data windows open from there too.
  QMenu* GetArchiefMenu(QWidget* parent) const;
  QMenu* ExtraMenu() const { return extraMenu_; }
  QWidget* ForumButton() const;

  QMenu* ProjectMenu() const { return projectMenu_; }
  QAction* Actie(const std::string& name) const;
  // Every action's enabled state from the selection and the window's state.
  void UpdateActies();
  void VernieuwRecentMenu();
  // The items of the recent list, in order.
  std::vector<QAction*> RecentItems() const;
  TPrjMenuInit& PrjMenu() const { return *prjMenu_; }

  // The document chosen in the folder ("" none); the open dialog unless a
  // test replaces it.
  std::function<std::string(const std::string& map)> KiesDocument;
  // A document of no project, from the overviews folder.
  void OpenDocumentZonderProject();
  // Whether Shift counts as held (tests replace the keyboard's answer).
  std::function<bool()> ShiftHeld;
  // The maker's reset before distribution; empty in a user's build, where
  // its button never shows.
  static void SetResetRunner(std::function<void(QWidget* owner)> runner);
  QWidget* ResetButton() const { return btnReset_; }

  // ---- Projects ----
  // The calculation's editor of the selected project; afterwards its totals
  // and those of its extra work are stored and the project saved.
  int OpenOfferte(bool readOnly);
  // The consumption (or the extra work) of the selected project; afterwards
  // its totals are stored and the project saved.
  int OpenVerbruik(bool readOnly);
  int OpenMeerwerk();
  // "Maak factuur": for a quoted project the kind of invoice is asked first;
  // then the invoice letter of that kind runs (the time-and-material one for
  // the time-and-material invoice selected in the list).
  void MaakFactuurExecute();
  // "Print projecten": the list print of the current tab's projects, in the
  // grid's order.
  void PrintProjectenExecute();
  // The new-project wizard for the current tab's state.
  void NieuwProject();
  // The wizard's new project: current, saved, shown; conditional warning 16
  // for a new, not copied quotation project.
  void SlaProjectOp(TProject& project, bool gekopieerd);
  // The project's documents and what the user chose to do with them.
  void OpenTekst();

  // ---- Program-update check ----
  bool UpdateLoopt() const { return updateLoopt_; }
  // The check's end: install when needed, then the check no longer runs.
  void UpdateKlaar(TupdateHandler& handler);

  // ---- Close-down ----
  // Saves the open projects and answers whether the window may close (not
  // while an update check runs).
  bool CloseQuery();
  // Asks CloseQuery and closes; answers whether the window closed.
  bool CloseMainForm();
  // The program ends without its user (the desktop session ends, SIGTERM):
  // the open windows are cancelled, then this window closes without a
  // question, a database check, the old-projects check or a backup; the
  // session's close-down saves everything. Answers at once; the end follows
  // from the event loop.
  void EndUnattended();
  // The same when no window can run any more (the event loop has ended).
  void EndNow();
  // Called once when the window has closed and the session closed down.
  void SetOnClosed(std::function<void()> handler) { onClosed_ = std::move(handler); }
  bool IsClosed() const { return closed_; }

 protected:
  // Each activation first takes in what another workstation stored; so does
  // a click or key in the window once it has settled.
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void MaakActies();
  void MaakMenus();
  void MaakTabs();
  void MaakForumKnop();
  void KleurTabs();
  void VoegInternetHelpToe();
  void HerstelActiefVenster();
  void VernieuwNaInvoer();
  QAction* Add(const std::string& name, const std::string& caption, const std::string& hint,
               std::function<void()> handler, const QKeySequence& shortcut = {});
  void ToonProjectenMetFacturen(int tab, const std::vector<TProject*>& projecten);
  void RijGeselecteerd();
  void TabGewijzigd();
  void PlaatsActies();
  void CelGewijzigd(int tab, int col, int row, const std::string& value);
  void ZetDatum(int tab, int col, int row, TDateTime date);
  void ToonKlant(TProject& project, bool bewerkbaar);

 public:
  // A double click on the tab's cell, dx pixels from its left edge.
  void DubbelKlik(int tab, int col, int row, int dx);

 private:
  MainActies::TToestand Toestand() const;
  bool Shift() const { return ShiftHeld ? ShiftHeld() : false; }
  void ZetStatus(int state);
  void NaarStatus(TProject& project, int state, bool moved);
  void WisProject();
  void WisProject(TProject& project);
  // Runs a change of the whole project (its state, archive, deletion) under
  // its edit lock; while another workstation edits it, its message instead.
  void MetProjectSlot(TProject& project, const std::function<void()>& wijzig);
  void ArchiveerProject();
  void StartTool(const std::string& name);
  void OpenForm(const char* name);
  void ZetLaatstGeopend(TProject& project);
  std::unique_ptr<TZylBaseForm> MaakForm(const char* name);
  // Runs the named window on the project (made the session's current one,
  // opened now) with the caption, the read-only state and, when given, the
  // flag property set; afterwards NaProjectVenster saves and shows it.
  int OpenVoorProject(TProject& project, const char* name, const std::string& caption,
                      bool readOnly, const char* eigenschap = nullptr);
  // The right to edit the project while its window is open: the project's
  // edit lock when neemSlot (none for a window asked read-only), and what
  // another workstation stored read again. When another workstation edits
  // the project its message is shown, readOnly set and elders answered true.
  std::unique_ptr<TProjectBewerking> BewerkProject(TProject& project, bool neemSlot, bool& readOnly,
                                                   bool& elders);
  // Saves the project; a project row another workstation stored meanwhile
  // is shown with its message, read in under this one's changes and saved
  // again.
  void SlaProjectOp(TProject& project);
  // Saves the project after its window and shows it.
  void NaProjectVenster(TProject& project);
  void ToonProjectFactuurBrief(TBrief* brief);
  void OpenRtf(const std::string& bestand, TProject* project);
  void MailDocumenten(TProject& project, const std::vector<std::string>& bestanden);
  void ToonUpdateHistorie();
  void CheckUpdates();
  void KiesRecent(TProject* project);
  // False when a save of the session's close-down failed and the user chose
  // to stay: the window stays open and a later close runs it all again.
  bool CloseDown();
  // The database check with the window kept open while it runs: its
  // progress lets events through, and a close request among them waits
  // until the check is done.
  void ControleerDatabaseNu(bool toonStatus, bool dubbelen);

  TProgramSession& session_;
  QTabWidget* pcProjecten_ = nullptr;
  TSortGrid* grids_[3] = {};
  bool gridSetup_[3] = {};
  // The grid width each tab's columns were laid out for: a grid laid out or
  // resized while its tab was hidden is fitted when the tab shows.
  bool widthsAfterShow_ = false;
  QMenuBar* menuBar_ = nullptr;
  QMenu* projectMenu_ = nullptr;
  QMenu* extraMenu_ = nullptr;
  QWidget* zoekPanels_[3] = {};
  TzoekForm* zoekForms_[3] = {};
  TZylImgButton* forumKnop_ = nullptr;
  QToolButton* btnOpenOrders_ = nullptr;
  int tabBreedte_ = -1;
  QToolBar* toolbar_ = nullptr;
  QWidget* btnReset_ = nullptr;
  std::map<std::string, QAction*> acties_;
  std::unique_ptr<TPrjMenuInit> prjMenu_;
  std::unique_ptr<TupdateHandler> updateHandler_;
  class TMainUpdateContext;
  std::unique_ptr<TMainUpdateContext> updateContext_;
  bool updateLoopt_ = false;
  bool vullen_ = false;
  // The last look for what other workstations stored failed and was told.
  bool verversMislukt_ = false;
  QTimer* naInvoer_ = nullptr;
  std::function<void()> onClosed_;
  bool closed_ = false;
  bool controleLoopt_ = false;
  bool sluitenGevraagd_ = false;
  bool onbeheerd_ = false;
  int eindPogingen_ = 0;
};
