// Finding controls and components, focus order, actions and menus.
#include "All/widgets/zylComponents.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "All/widgets/zylControls.h"
#include "qtTestApp.h"

namespace {

// Builds small widget trees in memory and checks the helpers that search them, move the focus
// through them and link controls and menu items to actions. The fixture adds no state of its own;
// it makes sure that the QApplication exists before a test creates a widget. Inside a test the
// steps do build on each other: in the menu test the same action is cloned, disabled, removed and
// enabled again, and one run counter shows which of these paths reached its triggered signal.
class ComponentsTest : public WidgetTest {};

TEST_F(ComponentsTest, FocusMovesThroughEditLikeControlsAndWraps) {
  QWidget form;
  auto* panel = new QWidget(&form);
  auto* e1 = new QLineEdit(panel);
  auto* button = new QPushButton(panel);  // not edit-like: skipped
  auto* check = new QCheckBox(panel);
  auto* off = new QLineEdit(panel);
  off->setEnabled(false);  // cannot take the focus: skipped
  auto* e2 = new QLineEdit(panel);
  auto* outside = new QLineEdit(&form);
  // The tab order is set explicitly as e1, button, check, off, e2, so the expected jumps follow
  // this chain and not the order of creation.
  QWidget::setTabOrder(e1, button);
  QWidget::setTabOrder(button, check);
  QWidget::setTabOrder(check, off);
  QWidget::setTabOrder(off, e2);
  // Qt reports a focus widget only for an active window, so without showing and activating the
  // form the focusWidget() checks below could not succeed.
  form.show();
  QApplication::setActiveWindow(&form);

  // From e2 forward the search wraps to e1, and from e1 backward it wraps to e2. From e2 backward
  // it passes the disabled edit and lands on check.
  struct Case {
    QWidget* current;
    bool forward;
    QWidget* expected;
  } cases[] = {
      {e1, true, check}, {check, true, e2}, {e2, true, e1}, {e1, false, e2}, {e2, false, check}};
  for (const Case& c : cases) {
    c.current->setFocus();
    FocusNextEditControl(panel, c.current, c.forward);
    EXPECT_EQ(QApplication::focusWidget(), c.expected);
  }
  outside->setFocus();
  FocusNextEditControl(panel, outside, true);  // not in the panel's order
  EXPECT_EQ(QApplication::focusWidget(), outside);
}

TEST_F(ComponentsTest, FindingControlsAndComponents) {
  QWidget form;
  auto* box = new QGroupBox(&form);
  auto* lower = new QLabel(box);
  // The label created first is placed lower, so the expected {upper, lower} proves sorting by
  // position instead of creation order.
  lower->move(0, 50);
  auto* upper = new QLabel(box);
  upper->move(0, 10);
  auto* edit = new QLineEdit(box);
  auto* inner = new QWidget(box);
  auto* deep = new QLineEdit(inner);
  SetTag(deep, 7);

  EXPECT_EQ(CollectChildControls(box, {&QLabel::staticMetaObject}, false),
            (TControlArray{upper, lower}));
  EXPECT_EQ(CollectChildControls(box, {&QLabel::staticMetaObject}, false, {upper}),
            TControlArray{lower});
  TControlArray edits;
  CollectControlsWhere(&form, edits, [](QWidget* w) { return qobject_cast<QLineEdit*>(w); });
  // Two edits are found because the search descends: edit sits in the box, deep one level further
  // in inner.
  EXPECT_EQ(edits.size(), 2u);
  EXPECT_EQ(FindComponentByTag(&form, &QLineEdit::staticMetaObject, 7), deep);
  // The tag alone is not enough: deep carries 7 but is no QLabel, so nothing matches.
  EXPECT_EQ(FindComponentByTag(&form, &QLabel::staticMetaObject, 7), nullptr);
  EXPECT_EQ(GetOwnerForm(deep), &form);
  EXPECT_EQ(FindParentOfClass(deep, &QGroupBox::staticMetaObject), box);
  EXPECT_TRUE(IsOwnedBy(deep, box));
  EXPECT_FALSE(IsOwnedBy(box, deep));
  // One matching class in the list suffices, and a base class counts: the edit is no QLabel but is
  // a QWidget.
  EXPECT_TRUE(IsAnyClass(edit, {&QLabel::staticMetaObject, &QWidget::staticMetaObject}));
  EXPECT_TRUE(InheritsFromClass(&QLineEdit::staticMetaObject, &QWidget::staticMetaObject));
  EnableGroupBoxControls(box, false);
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_FALSE(deep->isEnabled());  // through its disabled parent
}

TEST_F(ComponentsTest, MenusAndActions) {
  QWidget form;
  // The bar lives on the stack and has the form as parent. Declared after the form it is destroyed
  // first and leaves the parent's child list; the other way round the form would delete a stack
  // object.
  QMenuBar bar(&form);
  QMenu* file = bar.addMenu("&Bestand");
  QAction* open = file->addAction("&Openen");
  QMenu* sub = file->addMenu("&Exporteren");
  QAction* excel = sub->addAction("Naar &Excel");
  SetTag(excel, 42);
  QAction* extra = sub->addAction("&Openen");  // the same caption deeper down

  // Captions are compared without their ampersand. Two items read "Openen"; the one directly in
  // the file menu is found before the one in the submenu.
  EXPECT_EQ(FindMenuItem(&bar, "Openen"), open);
  EXPECT_EQ(FindMenuItem(&bar, "Naar Excel"), excel);
  EXPECT_EQ(FindMenuItem(&bar, "Afdrukken"), nullptr);
  EXPECT_EQ(FindMenuItemByTag(&bar, 42), excel);

  int runs = 0;
  QObject::connect(excel, &QAction::triggered, [&] { ++runs; });
  QAction* clone = CloneMenuItem(sub->menuAction(), &form);
  ASSERT_NE(clone->menu(), nullptr);
  ASSERT_EQ(clone->menu()->actions().size(), 2);
  // Triggering the copy raises the counter that is connected to the original, so a clone stays
  // linked to its source action. The enabled state below follows in the same way.
  clone->menu()->actions()[0]->trigger();
  EXPECT_EQ(runs, 1);
  excel->setEnabled(false);
  EXPECT_FALSE(clone->menu()->actions()[0]->isEnabled());

  sub->addAction(open);  // bound twice
  RemoveActionMenuItems(&bar, open);
  // Both places that held the action are cleared, so the search now reaches extra, a separate
  // action that merely has the same caption.
  EXPECT_EQ(FindMenuItem(&bar, "Openen"), extra);
  EXPECT_FALSE(file->actions().contains(open));

  QToolBar tools(&form);
  tools.addAction(excel);
  // The toolbar made a button itself for addAction; this second one is bound by hand. Removal has
  // to cover both, and own is afterwards only compared as a pointer, never dereferenced.
  auto* own = new QToolButton(&tools);
  BindAction(own, excel);
  RemoveActionToolButtons(&tools, excel);
  EXPECT_TRUE(tools.actions().isEmpty());
  for (QToolButton* b : tools.findChildren<QToolButton*>()) {
    EXPECT_NE(b, own);
    EXPECT_NE(b->defaultAction(), excel);
    EXPECT_NE(ControlAction(b), excel);
  }

  QPushButton button;
  BindAction(&button, excel);
  // The action is still disabled from the clone check above, which is why the counter stays at 1
  // here.
  ExecuteButtonAction(&button);  // disabled action: nothing
  EXPECT_EQ(runs, 1);
  excel->setEnabled(true);
  ExecuteButtonAction(&button);
  EXPECT_EQ(runs, 2);
  excel->setText("Gewijzigd");
  // The button's caption is made to differ from the action's, so that the refresh has something to
  // restore.
  button.setText("oud");
  RefreshControlActions({&button});
  EXPECT_EQ(button.text(), "Gewijzigd");
}

}  // namespace
