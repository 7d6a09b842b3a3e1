// Controls, components, actions and menus.
#include "All/widgets/zylComponents.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>

#include "All/widgets/zylControls.h"
#include "All/zylText.h"

namespace {

// Finds widgets, components and menu items in Qt's object trees and changes them in bulk. Widget
// and component searches go down through child lists or up through parent links, while menu
// searches take a menu's actions and go on into each submenu. Menu loops run over the vector
// returned here, a copy, so an action can be removed from the menu in mid-loop. Buttons reach
// their action through the binding kept by zylControls, with a tool button's default action as the
// second source.
std::vector<QAction*> MenuActions(const QWidget* menu) {
  const QList<QAction*> list = menu->actions();
  return std::vector<QAction*>(list.begin(), list.end());
}

bool IsEditLike(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QDateTimeEdit*>(w) ||
         qobject_cast<const QCheckBox*>(w);
}

bool TakesTabFocus(const QWidget* w) {
  // isVisibleTo(window) asks whether the widget would show once its window does, so the test also
  // works before the window is shown.
  return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(w->window());
}

}  // namespace

void SetTag(QObject* component, int tag) {
  component->setProperty("tag", tag);
}
int GetTag(const QObject* component) {
  return component->property("tag").toInt();
}

TControlArray CollectChildControls(const QWidget* container,
                                   const std::vector<const QMetaObject*>& classes, bool onlyVisible,
                                   const TControlArray& exclude) {
  TControlArray out;
  for (QWidget* w : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Compares meta-object pointers, so a subclass with a meta-object of its own does not match,
    // while one declared without Q_OBJECT shares its base's and does.
    bool exact = std::any_of(classes.begin(), classes.end(),
                             [w](const QMetaObject* c) { return w->metaObject() == c; });
    // isHidden is true for a widget hidden itself, not for one that merely waits for its parent to
    // be shown, so a container can be searched before it opens.
    if (!exact || (onlyVisible && w->isHidden())) continue;
    if (std::find(exclude.begin(), exclude.end(), w) != exclude.end()) continue;
    out.push_back(w);
  }
  // Stable, so controls at the same height keep their child order.
  std::stable_sort(out.begin(), out.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
  return out;
}

void CollectControlsWhere(const QWidget* container, TControlArray& list,
                          const TControlPredicate& predicate) {
  ZYL_ASSERT(container != nullptr);
  // Matches are appended; what the list already held stays in front.
  for (QWidget* w : container->findChildren<QWidget*>())
    if (predicate(w)) list.push_back(w);
}

QWidget* FindControlWhere(const QWidget* container, const TControlPredicate& predicate) {
  ZYL_ASSERT(container != nullptr);
  for (QWidget* w : container->findChildren<QWidget*>())
    if (predicate(w)) return w;
  return nullptr;
}

void FocusNextEditControl(QWidget* container, QWidget* current, bool forward) {
  // The container's part of the window's tab order, in order.
  std::vector<QWidget*> chain;
  QWidget* start = container->window();
  QWidget* w = start;
  // The focus chain is a ring through the whole window, so the walk ends when it is back at the
  // window. The size limit stops it from collecting without end.
  do {
    w = w->nextInFocusChain();
    if (w != container && container->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
      chain.push_back(w);
  } while (w != start && chain.size() < 10000);
  // The chain still holds disabled controls and other classes, so current is found even when it
  // could not take the focus itself.
  auto it = std::find(chain.begin(), chain.end(), current);
  if (it == chain.end()) return;
  const size_t n = chain.size(), here = size_t(it - chain.begin());
  for (size_t step = 1; step < n; ++step) {
    // Adding n before subtracting keeps the unsigned index from going below zero: with n = 5 and
    // here = 0, one step back gives (0 + 5 - 1) % 5 = 4. Step stays below n, so current itself is
    // never a candidate.
    QWidget* cand = chain[forward ? (here + step) % n : (here + n - step) % n];
    if (IsEditLike(cand) && TakesTabFocus(cand)) {
      cand->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  }
}

void EnableGroupBoxControls(QGroupBox* box, bool enabled) {
  // The box keeps its own state. Deeper widgets need no call, as Qt disables them along with their
  // parent.
  for (QWidget* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    w->setEnabled(enabled);
}

QWidget* GetOwnerForm(const QObject* component) {
  // Starts at the component itself, so a window is its own owner form.
  for (QObject* o = const_cast<QObject*>(component); o; o = o->parent())
    if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) return w;
  return nullptr;
}

QWidget* FindParentOfClass(const QWidget* control, const QMetaObject* cls) {
  // Starts above the control and does not stop at a window: a dialog's parent widget is looked at
  // too.
  for (QWidget* p = control ? control->parentWidget() : nullptr; p; p = p->parentWidget())
    if (p->metaObject() == cls) return p;
  return nullptr;
}

bool IsOwnedBy(const QObject* component, const QObject* owner) {
  // Starts at the parent, so an object does not count as its own owner.
  for (const QObject* o = component ? component->parent() : nullptr; o; o = o->parent())
    if (o == owner) return true;
  return false;
}

bool IsAnyClass(const QObject* obj, const std::vector<const QMetaObject*>& classes) {
  return obj && std::any_of(classes.begin(), classes.end(),
                            [obj](const QMetaObject* c) { return obj->metaObject()->inherits(c); });
}

bool InheritsFromClass(const QMetaObject* cls, const QMetaObject* base) {
  return cls->inherits(base);
}

QObject* FindComponentByTag(const QObject* owner, const QMetaObject* cls, int tag) {
  for (QObject* child : owner->children()) {
    // An unset tag reads as 0, so searching for 0 finds the first untagged component of the class.
    // A child is tested before its descendants, and those before the next sibling; owner itself is
    // not tested.
    if (child->metaObject()->inherits(cls) && GetTag(child) == tag) return child;
    if (QObject* found = FindComponentByTag(child, cls, tag)) return found;
  }
  return nullptr;
}

void RefreshControlActions(const TControlArray& controls) {
  for (QWidget* c : VisibleControls(controls))
    if (auto* b = qobject_cast<QAbstractButton*>(c)) RefreshControlAction(b);
}

void ExecuteButtonAction(QAbstractButton* button) {
  QAction* a = ControlAction(button);
  // An action bound through BindAction goes before the tool button's default action.
  if (!a) {
    if (auto* tb = qobject_cast<QToolButton*>(button)) a = tb->defaultAction();
  }
  if (a && a->isEnabled()) a->trigger();
}

QAction* FindMenuItem(const QAction* item, const std::string& caption) {
  if (!item) return nullptr;
  // The raw caption is compared too, so "&Open" is found by that text as well as by "Open". An
  // item is tested before its submenu, and so wins over an entry of the same name inside it.
  if (FromQString(item->text()) == caption || StripAmpersands(FromQString(item->text())) == caption)
    return const_cast<QAction*>(item);
  if (item->menu()) return FindMenuItem(item->menu(), caption);
  return nullptr;
}

QAction* FindMenuItem(const QWidget* menu, const std::string& caption) {
  for (QAction* a : MenuActions(menu))
    if (QAction* found = FindMenuItem(a, caption)) return found;
  return nullptr;
}

QAction* FindMenuItemByTag(const QWidget* menu, int tag) {
  for (QAction* a : MenuActions(menu)) {
    // Tag 0 matches the first item that was never tagged, separators included.
    if (GetTag(a) == tag) return a;
    if (a->menu())
      if (QAction* found = FindMenuItemByTag(a->menu(), tag)) return found;
  }
  return nullptr;
}

void RemoveActionMenuItems(QWidget* menu, QAction* action) {
  std::vector<QAction*> items = MenuActions(menu);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if ((*it)->menu()) RemoveActionMenuItems((*it)->menu(), action);
    // removeAction takes the action off this menu without deleting it, so it lives on in other
    // menus and tool bars.
    if (*it == action) menu->removeAction(action);
  }
}

void RemoveActionMenuItems(QWidget* menu, const std::vector<QAction*>& actions) {
  for (QAction* a : actions)
    RemoveActionMenuItems(menu, a);
}

void RemoveActionToolButtons(QToolBar* toolBar, QAction* action) {
  toolBar->removeAction(action);
  // Removing the action does not reach buttons that were placed on the bar as widgets and merely
  // bound to it; these are looked up by their bound or default action and deleted.
  for (QAbstractButton* b : toolBar->findChildren<QAbstractButton*>()) {
    auto* tb = qobject_cast<QToolButton*>(b);
    if (ControlAction(b) == action || (tb && tb->defaultAction() == action)) delete b;
  }
}

void RemoveActionToolButtons(QToolBar* toolBar, const std::vector<QAction*>& actions) {
  for (QAction* a : actions)
    RemoveActionToolButtons(toolBar, a);
}

QAction* CloneMenuItem(QAction* item, QObject* owner) {
  auto* clone = new QAction(item->text(), owner);
  clone->setIcon(item->icon());
  if (QMenu* sub = item->menu()) {
    auto* menu = new QMenu(qobject_cast<QWidget*>(owner));
    // setMenu does not take ownership, and the menu has no parent when owner is not a widget, so
    // it is tied to the clone's destruction here.
    QObject::connect(clone, &QObject::destroyed, menu, &QObject::deleteLater);
    // A separator is not copied: the same action object is put in both menus. The copies of other
    // entries belong to the new menu and go with it.
    for (QAction* child : sub->actions())
      menu->addAction(child->isSeparator() ? child : CloneMenuItem(child, menu));
    clone->setMenu(menu);
    return clone;
  }
  // Caption and icon are copied once; these four states keep following the item.
  auto sync = [clone, item] {
    clone->setEnabled(item->isEnabled());
    clone->setVisible(item->isVisible());
    clone->setCheckable(item->isCheckable());
    clone->setChecked(item->isChecked());
  };
  sync();
  QObject::connect(item, &QAction::changed, clone, sync);
  // A click on a checkable clone first toggles the clone, then triggers the item, which toggles
  // too; its changed signal runs sync and the two agree again. setChecked in sync does not emit
  // triggered, so this does not loop.
  QObject::connect(clone, &QAction::triggered, item, [item] { item->trigger(); });
  return clone;
}
