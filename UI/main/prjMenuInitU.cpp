/*
 * Mirrors the letter menu of a TPrjMenuModel as Qt menus and runs the letter the user picks.
 * BuildMenu fills the model, makes the menus and records in items_ which action belongs to which
 * entry. SetProject and SetRijObject change the model, after which Refresh copies each entry's
 * enabled state to its action. A pick goes through KiesBrief to Run, which has the project checked
 * before the letter is shown.
 */
#include "UI/main/prjMenuInitU.h"

#include "DataAccess/baseSessionUIu.h"
#include "classes/briefU.h"
#include "classes/errorVisitorU.h"
#include "classes/factuurU.h"
#include "classes/projectU.h"

TPrjMenuInit::TPrjMenuInit(TBriefClassifier classifier, bool invoerModus)
    : model_(std::move(classifier), invoerModus) {}

TPrjMenuInit::~TPrjMenuInit() = default;

QMenu* TPrjMenuInit::BuildMenu(QMenu* parent, int position, const std::vector<TBrief*>& brieven) {
  model_.Build(brieven);
  // The map and the old menu's actions hold pointers to model entries, so both are dropped on each
  // rebuild.
  items_.clear();
  delete root_;
  root_ = new QMenu(QString::fromStdString(model_.Root().caption), parent);
  root_->setObjectName("PrintMenu");
  const QList<QAction*> bestaande = parent->actions();
  // The position counts the parent's actions after the old menu has gone. One out of range, such
  // as -1, gives nullptr, and Qt then appends the menu at the end.
  QAction* voor = position >= 0 && position < bestaande.size() ? bestaande[position] : nullptr;
  parent->insertMenu(voor, root_);
  items_[&model_.Root()] = root_->menuAction();
  Mirror(model_.Root(), root_);
  Refresh();
  return root_;
}

void TPrjMenuInit::Mirror(TMenuEntry& entry, QMenu* menu) {
  for (auto& kind : entry.kinderen) {
    TMenuEntry* e = kind.get();
    // An entry with neither children, letter nor weekstaten still becomes a submenu, an empty one,
    // and not an item that can be clicked.
    if (!e->kinderen.empty() || (e->brief == nullptr && !e->weekstaten)) {
      QMenu* sub = menu->addMenu(QString::fromStdString(e->caption));
      items_[e] = sub->menuAction();
      Mirror(*e, sub);
    } else {
      QAction* item = menu->addAction(QString::fromStdString(e->caption));
      QObject::connect(item, &QAction::triggered, [this, e] { KiesBrief(*e); });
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

QAction* TPrjMenuInit::Item(const std::vector<std::string>& path) const {
  // An empty path answers the root's own action. The casts only serve the non-const Root() and the
  // map's key type; nothing is changed here.
  const TMenuEntry* entry = &const_cast<TPrjMenuModel&>(model_).Root();
  for (const std::string& naam : path) {
    entry = entry->Kind(naam);
    if (entry == nullptr) return nullptr;
  }
  auto it = items_.find(const_cast<TMenuEntry*>(entry));
  return it == items_.end() ? nullptr : it->second;
}

void TPrjMenuInit::KiesBrief(TMenuEntry& entry) {
  gekozen_ = entry.brief;
  // Run uses both pointers unchecked, so an entry without a letter or a model without a project
  // stops here.
  if (gekozen_ != nullptr && model_.Project() != nullptr) Run();
}

void TPrjMenuInit::Run() {
  TProject& project = *model_.Project();
  // The letter runs only when the project's checks let it.
  TCheckResultaat resultaat;
  if (gekozen_->GetID() == kIngebouwdeFactuurBrief)
    project.CheckProject(0, resultaat);
  else
    project.CheckParts(gekozen_->GetCheckFlags(), 0, resultaat);
  if (!IsOkOrYes(resultaat.status)) return;
  // An invoice letter runs for the selected invoice, any other letter for
  // the project.
  if (auto* factuur = dynamic_cast<TFactuur*>(model_.RijObject());
      factuur != nullptr && Is<TFactuurBrief>(gekozen_)) {
    gekozen_->Show(factuur);
    return;
  }
  gekozen_->Show(&project);
}
