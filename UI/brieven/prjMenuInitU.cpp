/*
 * Shows a tree of letters as a print menu and runs the chosen letter for the current project or
 * invoice. BuildMenu lets the model arrange the letters, mirrors its entries into Qt menu items
 * and records each pair in items_. A new project or row goes to the model first, after which
 * Refresh copies the enabled flags to the items. A click goes through KiesBrief to Run, which
 * checks the project and then shows a preview, starts an invoice or opens the invoices. BuildMenu
 * must come first, as the other calls work on the items it recorded.
 */
#include "UI/brieven/prjMenuInitU.h"

#include <QApplication>
#include <QInputDialog>

#include "DataAccess/programSessionU.h"
#include "UI/baseForms/baseFrm.h"
#include "UI/baseForms/modalRunner.h"
#include "UI/formRegistryU.h"
#include "classes/briefU.h"
#include "classes/errorVisitorU.h"
#include "classes/factuurU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/projectU.h"
#include "compon/guardedU.h"

namespace {

// Positions in the name list equal those in brieven, so the place of the chosen name is the
// letter's index. On cancel the index is -1.
int KiesRegieBriefUitLijst(const std::vector<TBrief*>& brieven, int& index) {
  QInputDialog dialog;
  dialog.setWindowTitle("Kies factuur");
  dialog.setLabelText("Welke soort factuur?");
  QStringList namen;
  for (TBrief* brief : brieven)
    namen << QString::fromStdString(brief->GetMenuNaam());
  dialog.setComboBoxItems(namen);
  dialog.setComboBoxEditable(false);
  const int result = RunModal(dialog) == QDialog::Accepted ? mrOk : mrCancel;
  index = result == mrOk ? int(namen.indexOf(dialog.textValue())) : -1;
  return result;
}

}  // namespace

// Both defaults are public members that the window may replace. The wizard's default looks up its
// window when it runs, because no menu exists yet during construction.
TPrjMenuInit::TPrjMenuInit(TBriefClassifier classifier, bool invoerModus)
    : KiesRegieBrief(KiesRegieBriefUitLijst),
      Weekstaten([this] { ExecuteFormByName("TWeekstatenwizard", Venster()); }),
      model_(std::move(classifier), invoerModus) {}

// Climbs from the root's parent past every enclosing QMenu to the first other widget and takes its
// window. Gives nullptr before a menu is built, or when the menus hang under no widget.
QWidget* TPrjMenuInit::Venster() const {
  QWidget* w = root_ != nullptr ? root_->parentWidget() : nullptr;
  while (qobject_cast<QMenu*>(w) != nullptr)
    w = w->parentWidget();
  return w != nullptr ? w->window() : nullptr;
}

TPrjMenuInit::~TPrjMenuInit() = default;

QMenu* TPrjMenuInit::BuildMenu(QMenu* parent, int position, const std::vector<TBrief*>& brieven) {
  model_.Build(brieven);
  // The recorded pairs belong to the previous build: the old items go with the old root, so
  // keeping them would make Refresh touch deleted actions.
  items_.clear();
  delete root_;
  root_ = new QMenu(QString::fromStdString(model_.Root().caption), parent);
  root_->setObjectName("PrintMenu");
  const QList<QAction*> bestaande = parent->actions();
  QAction* voor = position >= 0 && position < bestaande.size() ? bestaande[position] : nullptr;
  parent->insertMenu(voor, root_);
  // The root is recorded too, so the model can disable the whole print menu, and Item() with an
  // empty path finds it.
  items_[&model_.Root()] = root_->menuAction();
  Mirror(model_.Root(), root_);
  Refresh();
  return root_;
}

void TPrjMenuInit::Mirror(TMenuEntry& entry, QMenu* menu) {
  for (auto& kind : entry.kinderen) {
    TMenuEntry* e = kind.get();
    // An entry with children becomes a sub-menu, and so does one with neither a letter nor the
    // week-statement mark; an empty group thus never turns into a clickable item. The others are
    // leaves, whose handler keeps a pointer to the model's entry.
    if (!e->kinderen.empty() || (e->brief == nullptr && !e->weekstaten)) {
      QMenu* sub = menu->addMenu(QString::fromStdString(e->caption));
      items_[e] = sub->menuAction();
      Mirror(*e, sub);
    } else {
      QAction* item = menu->addAction(QString::fromStdString(e->caption));
      Guarded::connect(item, &QAction::triggered, [this, e] { KiesBrief(*e); });
      items_[e] = item;
    }
  }
}

void TPrjMenuInit::Refresh() {
  for (auto& [entry, item] : items_)
    item->setEnabled(entry->enabled);
}

void TPrjMenuInit::SetProject(TProject* project) {
  model_.SetProject(project);
  Refresh();
}

void TPrjMenuInit::SetRijObject(TObject* rij) {
  model_.SetRijObject(rij);
  Refresh();
}

// Walks down one name per level and gives nullptr at the first name not found. The casts are
// needed only because Root() and the map's key are not const; nothing is changed.
QAction* TPrjMenuInit::Item(const std::vector<std::string>& path) const {
  const TMenuEntry* entry = &const_cast<TPrjMenuModel&>(model_).Root();
  for (const std::string& naam : path) {
    entry = entry->Kind(naam);
    if (entry == nullptr) return nullptr;
  }
  auto it = items_.find(const_cast<TMenuEntry*>(entry));
  return it == items_.end() ? nullptr : it->second;
}

// The week-statement entry needs no project and leaves the chosen letter as it was. A letter is
// remembered even when no project is set, but then does not run.
void TPrjMenuInit::KiesBrief(TMenuEntry& entry) {
  if (entry.weekstaten) {
    if (Weekstaten) Weekstaten();
    return;
  }
  gekozen_ = entry.brief;
  if (gekozen_ != nullptr && model_.Project() != nullptr) Run();
}

// Needs a chosen letter and a project; KiesBrief tests both before calling.
void TPrjMenuInit::Run() {
  TProject& project = *model_.Project();
  // The letter runs only when the project's checks let it.
  TCheckResultaat resultaat;
  // The built-in invoice letter has the whole project checked, another letter only the parts its
  // flags name.
  if (gekozen_->GetID() == kIngebouwdeFactuurBrief)
    project.CheckProject(0, resultaat);
  else
    project.CheckParts(gekozen_->GetCheckFlags(), 0, resultaat);
  if (!IsOkOrYes(resultaat.status)) return;
  auto* factuurBrief = dynamic_cast<TFactuurBrief*>(gekozen_);
  // Both must hold: on an invoice row, a letter that is not an invoice letter still goes on to the
  // project preview below.
  if (auto* factuur = dynamic_cast<TFactuur*>(model_.RijObject());
      factuur != nullptr && factuurBrief != nullptr) {
    StartFactuur(*factuur);
    return;
  }
  // On a project row an invoice letter opens the project's invoices, where
  // the invoice to print is chosen: the time-and-material letters too,
  // whose previews print the bookings of one invoice.
  if (factuurBrief != nullptr) {
    if (OpenFacturen) OpenFacturen(project);
    return;
  }
  gekozen_->Show(&project);
  if (NaBrief) NaBrief();
}

// The order of the cases matters: a reminder is shown as such even for a time-and-material
// project, which would otherwise bring up the chooser. In the last case the invoice's own letter
// is shown, not the one picked in the menu.
void TPrjMenuInit::StartFactuur(TFactuur& factuur) {
  ZYL_ASSERT(gekozen_ != nullptr, "Brief in niet geinitialiseerd bij startFactuur");
  if (Is<TAanmaningBrief>(gekozen_)) {
    gekozen_->Show(&factuur);
  } else if (TProject* project = factuur.GetProjectOf();
             project != nullptr && project->IsRegiewerk()) {
    TIdList lijst;
    factuur.VulBriefList(lijst);
    std::vector<TBrief*> brieven;
    for (int i = 0; i < lijst.Count(); ++i)
      if (auto* brief = dynamic_cast<TBrief*>(lijst.Get(i))) brieven.push_back(brief);
    int index = -1;
    // With no letters, or after a cancel, it stops here without calling NaBrief, since nothing was
    // shown.
    if (brieven.empty() || !IsOkOrYes(KiesRegieBrief(brieven, index))) return;
    // The chooser can be replaced from outside, so its index is checked before use.
    if (index < 0 || index >= int(brieven.size())) return;
    ZYL_ASSERT(dynamic_cast<TRegieFactuurBrief*>(brieven[size_t(index)]) != nullptr ||
                   dynamic_cast<TRegieFactuurUitgebreidBrief*>(brieven[size_t(index)]) != nullptr,
               "geen voorbeeld van een regiefactuur");
    brieven[size_t(index)]->Show(&factuur);
  } else if (auto* eigen = dynamic_cast<TBrief*>(factuur.GetBrief())) {
    eigen->Show(&factuur);
  }
  if (NaBrief) NaBrief();
}

std::vector<TBrief*> AlleBrieven(const TBriefHandler& handler) {
  std::vector<TBrief*> brieven;
  for (int i = 0; i < handler.Count(); ++i)
    brieven.push_back(handler.Get(i));
  return brieven;
}

// The caller must keep the returned object while the menu is in use, because the items call into
// it. The project is set after the build, so that its refresh reaches the new items.
std::unique_ptr<TPrjMenuInit> MaakProjectDocumentMenu(QMenu* eerste, TProject* project,
                                                      bool invoerModus) {
  auto* sessie = gSessionRoles.programSession;
  if (project == nullptr || sessie == nullptr || !sessie->DataOpen()) return nullptr;
  auto menu = std::make_unique<TPrjMenuInit>(BriefSoortVan, invoerModus);
  menu->BuildMenu(eerste, 0, AlleBrieven(sessie->Brieven()));
  menu->SetProject(project);
  return menu;
}

// Takes the first menu with this title in a main form other than the given window, then stops.
// Texts, icons and enabled states are those at the moment of copying; a click triggers the
// original action.
void KopieerArchiefMenu(const QWidget* venster, QMenuBar* menu) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* hoofd = dynamic_cast<TZylBaseForm*>(w);
    if (hoofd == nullptr || hoofd == venster || !hoofd->IsMainForm()) continue;
    for (QMenu* bron : hoofd->findChildren<QMenu*>()) {
      if (bron->title() != QStringLiteral("Archiefbestanden")) continue;
      QMenu* kopie = menu->addMenu(bron->title());
      for (QAction* item : bron->actions()) {
        if (item->isSeparator()) {
          kopie->addSeparator();
          continue;
        }
        QAction* a = kopie->addAction(item->icon(), item->text());
        a->setToolTip(item->toolTip());
        a->setEnabled(item->isEnabled());
        Guarded::connect(a, &QAction::triggered, item, &QAction::trigger);
      }
      return;
    }
  }
}
