// The project's print menu in a window's menu: the tree of the menu model
// mirrored into menu items, kept enabled as the selection changes, and the
// chosen letter run for the selected project or invoice.
// Thread-safety: GUI thread only.
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "UI/main/core/prjMenuModelU.h"

class TBriefHandler;
class TFactuur;

class TPrjMenuInit {
 public:
  // Chooses one of the letters that suit a time-and-material invoice
  // ("Kies factuur"); the modal result, with the chosen list position.
  using TBriefKiezer = std::function<int(const std::vector<TBrief*>& brieven, int& index)>;
  TPrjMenuInit(TBriefClassifier classifier, bool invoerModus);
  ~TPrjMenuInit();

  // Builds the "Print" menu from the letters and inserts it into parent
  // before the item at position (at the end when there is none).
  QMenu* BuildMenu(QMenu* parent, int position, const std::vector<TBrief*>& brieven);
  void SetProject(TProject* project);
  void SetRijObject(TObject* rij);
  TPrjMenuModel& Model() { return model_; }
  QMenu* RootMenu() const { return root_; }
  // The menu item (or sub-menu's item) of an entry path, e.g. {"Calculatie",
  // "Offertes", "Offerte"}; nullptr when there is none.
  QAction* Item(const std::vector<std::string>& path) const;
  TBrief* GekozenBrief() const { return gekozen_; }

  // Runs the entry's letter: checks, then the preview or the invoices.
  void KiesBrief(TMenuEntry& entry);
  // The chosen invoice letter for the invoice: a reminder's preview, the
  // chosen one of a time-and-material invoice's letters, or the invoice's
  // own letter.
  void StartFactuur(TFactuur& factuur);

  // The project's invoices window (the holding window opens it).
  std::function<void(TProject& project)> OpenFacturen;
  // Told after a letter ran for the project (the main window refreshes its
  // grids).
  std::function<void()> NaBrief;
  // The chooser of a time-and-material invoice's letter; by default a list
  // dialog "Kies factuur".
  TBriefKiezer KiesRegieBrief;
  // The week-statement wizard; by default opened by name over the window
  // that holds the menu.
  std::function<void()> Weekstaten;

 private:
  QWidget* Venster() const;
  void Mirror(TMenuEntry& entry, QMenu* menu);
  void Refresh();
  void Run();

  TPrjMenuModel model_;
  QPointer<QMenu> root_;
  std::map<TMenuEntry*, QAction*> items_;
  TBrief* gekozen_ = nullptr;
};

// Every letter of the handler, in its order: the menu takes the project,
// invoice and week-statement letters among them.
std::vector<TBrief*> AlleBrieven(const TBriefHandler& handler);

// The project's document menu of a project window, built into its first menu
// from the session's letters; none without a running session (the
// stand-in data of the tests has no letters).
std::unique_ptr<TPrjMenuInit> MaakProjectDocumentMenu(QMenu* eerste, TProject* project,
                                                      bool invoerModus);
// A copy of the main window's "Archiefbestanden" menu appended to the menu
// bar, its items running the main window's own actions; nothing when there
// is no main window (or it has no such menu).
void KopieerArchiefMenu(const QWidget* venster, QMenuBar* menu);
