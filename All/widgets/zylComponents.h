// Finding and handling controls, components, actions and menu items. A
// component's Tag is its "tag" property (an int). Menus are QMenu and
// QMenuBar; a menu item is its QAction.
// Thread-safety: GUI thread only.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <functional>
#include <string>
#include <vector>

#include "All/widgets/zylLayout.h"

using TControlPredicate = std::function<bool(QWidget*)>;

void SetTag(QObject* component, int tag);
int GetTag(const QObject* component);  // 0 when never set

// The direct children whose class is exactly one of the classes (optionally
// only visible ones, without the excluded), sorted by Top.
TControlArray CollectChildControls(const QWidget* container,
                                   const std::vector<const QMetaObject*>& classes, bool onlyVisible,
                                   const TControlArray& exclude = {});
// Every control below the container (recursively) for which the predicate holds.
void CollectControlsWhere(const QWidget* container, TControlArray& list,
                          const TControlPredicate& predicate);
QWidget* FindControlWhere(const QWidget* container, const TControlPredicate& predicate);

// Moves the focus to the next (or previous) memo, edit, date-time picker or
// check box of the container that can take it, in tab order and wrapping;
// nothing when current is not in the container's tab order or none qualifies.
void FocusNextEditControl(QWidget* container, QWidget* current, bool forward);

void EnableGroupBoxControls(QGroupBox* box, bool enabled);

// A new control of the class owned by (and placed on) owner.
template <class T>
T* CreateChildControl(QWidget* owner) {
  return new T(owner);
}

// The children (recursively, or with Qt::FindDirectChildrenOnly the direct
// ones) whose C++ class is T or derives from it, in Qt's order; the first of
// them, or nullptr. The project's classes carry no meta-object of their own,
// so QObject::findChild<T*> matches on T's nearest Qt base class and would
// hand out any object of that class (any dialog for a form class).
template <class T>
std::vector<T*> FindChildrenOfClass(const QObject* parent,
                                    Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
  std::vector<T*> found;
  for (QObject* child : parent->findChildren<QObject*>(QString(), options))
    if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
  return found;
}
template <class T>
T* FindChildOfClass(const QObject* parent,
                    Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
  for (QObject* child : parent->findChildren<QObject*>(QString(), options))
    if (auto* t = dynamic_cast<T*>(child)) return t;
  return nullptr;
}

// The window that holds a component; nullptr when there is none.
QWidget* GetOwnerForm(const QObject* component);
// The nearest parent whose class is exactly cls.
QWidget* FindParentOfClass(const QWidget* control, const QMetaObject* cls);
bool IsOwnedBy(const QObject* component, const QObject* owner);
bool IsAnyClass(const QObject* obj, const std::vector<const QMetaObject*>& classes);
bool InheritsFromClass(const QMetaObject* cls, const QMetaObject* base);
// Depth-first through the owned components.
QObject* FindComponentByTag(const QObject* owner, const QMetaObject* cls, int tag);

// Every visible control takes its action's current state again.
void RefreshControlActions(const TControlArray& controls);
// Runs the button's action when it has one and it is enabled.
void ExecuteButtonAction(QAbstractButton* button);

// Depth-first search for a menu item whose caption without "&" is the text.
QAction* FindMenuItem(const QAction* item, const std::string& caption);
QAction* FindMenuItem(const QWidget* menu, const std::string& caption);
QAction* FindMenuItemByTag(const QWidget* menu, int tag);
// Removes the action from the menu and its submenus, last item first.
void RemoveActionMenuItems(QWidget* menu, QAction* action);
void RemoveActionMenuItems(QWidget* menu, const std::vector<QAction*>& actions);
// Removes the tool-bar buttons of the action.
void RemoveActionToolButtons(QToolBar* toolBar, QAction* action);
void RemoveActionToolButtons(QToolBar* toolBar, const std::vector<QAction*>& actions);
// A new menu item with the same caption, running the same action, and
// copies of its sub-items.
QAction* CloneMenuItem(QAction* item, QObject* owner);
