// Enter-key navigation through registered fields.
#include "compon/enterKeyHandlerU.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QtTest/QTest>

#include "All/widgets/qtTestApp.h"

namespace {

// The tests send real key presses to four line edits on one form and check which of them has the
// focus afterwards. Two tests go through the handler, without and with wrapping; the last asks the
// control list directly, with no keys involved. Which fields are registered, enabled and visible
// decides each outcome.
class EnterKeyTest : public WidgetTest {
 protected:
  EnterKeyTest() {
    for (auto*& e : edits)
      e = new QLineEdit(&form);
    form.show();
    // QApplication::focusWidget() answers only for the active window, so the form is shown and
    // activated before a test sets the focus.
    QApplication::setActiveWindow(&form);
  }
  QWidget* Focused() const { return QApplication::focusWidget(); }
  QWidget form;
  QLineEdit* edits[4];
};

TEST_F(EnterKeyTest, EnterAndDownGoForwardShiftEnterAndUpBack) {
  TEnterKeyHandler handler(&form, false);
  handler.AddControlsArray({edits[0], edits[1], edits[2], edits[3]});
  edits[1]->setEnabled(false);  // skipped
  edits[0]->setFocus();
  QTest::keyClick(edits[0], Qt::Key_Return);
  EXPECT_EQ(Focused(), edits[2]);
  QTest::keyClick(edits[2], Qt::Key_Down);
  EXPECT_EQ(Focused(), edits[3]);
  QTest::keyClick(edits[3], Qt::Key_Return);  // last field, no wrap: stays
  EXPECT_EQ(Focused(), edits[3]);
  QTest::keyClick(edits[3], Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(Focused(), edits[2]);
  // Going back also passes over the disabled second field, from index 2 to 0.
  QTest::keyClick(edits[2], Qt::Key_Up);
  EXPECT_EQ(Focused(), edits[0]);
  EXPECT_TRUE(edits[0]->text().isEmpty());  // the Enter character never arrives
}

TEST_F(EnterKeyTest, WrapLeadsFromTheLastFieldToTheFirst) {
  TEnterKeyHandler handler(&form, true);
  handler.AddControls({edits[0], edits[1]});
  edits[1]->setFocus();
  QTest::keyClick(edits[1], Qt::Key_Return);
  EXPECT_EQ(Focused(), edits[0]);
  QTest::keyClick(edits[0], Qt::Key_Up);
  EXPECT_EQ(Focused(), edits[1]);
  EXPECT_EQ(handler.FocusNext(edits[2]), nullptr);  // not registered
}

TEST_F(EnterKeyTest, NextEnabledSkipsControlsThatCannotTakeTheFocus) {
  TWinControlList list{edits[0], edits[1], edits[2]};
  edits[1]->setEnabled(false);
  EXPECT_EQ(list.NextEnabled(edits[0], true), edits[2]);
  // Backwards from the first entry the list itself goes round to its end.
  EXPECT_EQ(list.NextEnabled(edits[0], false), edits[2]);
  edits[2]->hide();
  // With one field disabled and one hidden only the starting field is left, and it is not offered
  // as its own successor.
  EXPECT_EQ(list.NextEnabled(edits[0], true), nullptr);
  EXPECT_EQ(list.NextEnabled(edits[3], true), nullptr);
}

}  // namespace
