// Change handlers run only on user input: the silent setters detach exactly
// the control's own handler (and, where asked, its action), nothing else.
#include "All/widgets/zylControls.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest/QTest>

#include "qtTestApp.h"

namespace {

// Drives edits, check boxes, date pickers, radio groups and combo boxes both from code and with
// simulated keys and clicks, and counts how often their handlers run. A silent setter must change
// the value while the counter stays put, and a later user action must still raise it, which shows
// that the handler was put back. The controls are children of the fixture's form, which deletes
// them after the test. The counters are locals captured by reference, so they belong to one test.
class ControlsTest : public WidgetTest {
 protected:
  QWidget form;
};

TEST_F(ControlsTest, EditTextSetSilentlyFiresOnlyForTheUsersEdit) {
  auto* edit = new QLineEdit(&form);
  int handler = 0, otherSignal = 0;
  SetOnChange(edit, [&](QObject* sender) {
    EXPECT_EQ(sender, edit);
    ++handler;
  });
  QObject::connect(edit, &QLineEdit::textChanged, [&] { ++otherSignal; });
  // The new text does arrive in the control, and a listener connected directly to textChanged
  // still hears it; the handler set with SetOnChange is the one left out.
  SetEditTextSilently(edit, "Schildersbedrijf é");
  EXPECT_EQ(edit->text(), QString::fromUtf8("Schildersbedrijf é"));
  EXPECT_EQ(handler, 0);
  EXPECT_EQ(otherSignal, 1);  // only the control's own handler is detached
  edit->clear();              // a programmatic change outside the setter runs it
  EXPECT_EQ(handler, 1);
  QTest::keyClick(edit, Qt::Key_A);
  EXPECT_EQ(handler, 2);
}

TEST_F(ControlsTest, CheckedSilentlyDetachesHandlerAndActionStateOnlyTheHandler) {
  auto* box = new QCheckBox(&form);
  QAction action("Toon foto's", &form);
  action.setCheckable(true);
  int clicks = 0, runs = 0;
  QObject::connect(&action, &QAction::triggered, [&] { ++runs; });
  BindAction(box, &action);
  EXPECT_EQ(box->text(), "Toon foto's");
  SetOnClick(box, [&](QObject*) { ++clicks; });

  // Neither counter moves, so this setter holds back the click handler as well as the bound
  // action.
  SetCheckedSilently(box, true);
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(runs, 0);
  SetStateSilently(box, false);  // OnClick detached: the action runs instead
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(runs, 1);
  // One real click gives one OnClick call, proving that the two silent calls above restored the
  // handler.
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);

  action.setEnabled(false);  // the control follows its action
  EXPECT_FALSE(box->isEnabled());
  EXPECT_EQ(ControlAction(box), &action);
  // Controls and values are paired by position, so one control with two values is refused.
  EXPECT_THROW(SetCheckedArraySilently({box}, {true, false}), EZylAssertion);
}

TEST_F(ControlsTest, DatesRadioGroupsAndMixedControls) {
  auto* picker = new QDateTimeEdit(&form);
  auto* edit = new QLineEdit(&form);
  auto* check = new QCheckBox(&form);
  auto* label = new QLabel(&form);
  QButtonGroup group;
  auto* r0 = new QRadioButton(&form);
  auto* r1 = new QRadioButton(&form);
  group.addButton(r0, 0);
  group.addButton(r1, 1);
  int changes = 0;
  auto count = [&](QObject*) { ++changes; };
  SetOnChange(picker, count);
  SetOnChange(edit, count);
  SetOnClick(check, count);
  SetOnClick(&group, count);

  // The date is a number of days whose fraction is the time of day: 0.5 is 12:00. The conversion
  // back must give the same number, here on a leap day.
  SetDateSilently(picker, EncodeDate(2024, 2, 29) + 0.5);
  EXPECT_EQ(picker->dateTime(), QDateTime(QDate(2024, 2, 29), QTime(12, 0)));
  EXPECT_EQ(FromQDateTime(picker->dateTime()), EncodeDate(2024, 2, 29) + 0.5);
  SetRadioIndexSilently(&group, 1);
  EXPECT_TRUE(r1->isChecked());
  // Index -1 means no selection. checkedId() gives -1 when no button is checked, so r1 must really
  // have been released, which an exclusive group does not allow by a plain uncheck.
  SetRadioIndexSilently(&group, -1);
  EXPECT_EQ(group.checkedId(), -1);

  // The label is a class the function cannot fill. It reports that in a message box and goes on,
  // as the picker and the check box after it still get their values. AnswerBoxes closes the box,
  // which would otherwise wait for a user.
  ShownBox box = AnswerBoxes([&] {
    setDateTimePickersNoCB(
        {edit, label, picker, check},
        {std::string("Dordrecht"), std::string("x"), EncodeDate(2023, 1, 2), true});
  });
  EXPECT_EQ(box.text, "fout in setDateTimePickersNoCB. Classname: QLabel");
  EXPECT_EQ(edit->text(), "Dordrecht");
  EXPECT_EQ(picker->date(), QDate(2023, 1, 2));
  EXPECT_TRUE(check->isChecked());
  EXPECT_EQ(changes, 0);
  // The value's type must suit the control: a bool for a line edit throws.
  EXPECT_THROW(setDateTimePickersNoCB({edit}, {true}), EZylAssertion);

  form.show();
  QTest::mouseClick(r0, Qt::LeftButton);
  EXPECT_TRUE(r0->isChecked());
  EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, FillNumberComboWidensToTheSelectedNumber) {
  auto* combo = new QComboBox(&form);
  int changes = 0;
  SetOnChange(combo, [&](QObject*) { ++changes; });
  // The list runs downwards from top to bottom and stretches to include the selected number. 2024
  // lies within 2025 to 2019, giving 7 items; 2030 raises the top, giving 12; 2010 lowers the
  // bottom, giving 16.
  struct Case {
    int top, bottom, selected;
    int first, last;
  } cases[] = {{2025, 2019, 2024, 2025, 2019},
               {2025, 2019, 2030, 2030, 2019},
               {2025, 2019, 2010, 2025, 2010}};
  for (const Case& c : cases) {
    FillNumberCombo(combo, c.top, c.bottom, c.selected);
    EXPECT_EQ(combo->count(), c.first - c.last + 1);
    EXPECT_EQ(combo->itemData(0).toInt(), c.first);
    EXPECT_EQ(combo->itemText(combo->count() - 1).toInt(), c.last);
    EXPECT_EQ(combo->currentData().toInt(), c.selected);
  }
  EXPECT_EQ(changes, 0);
  // Unlike the line edit, where clear() from code runs the handler, a combo box handler answers to
  // the user's choice alone.
  combo->setCurrentIndex(1);  // from code: no handler
  EXPECT_EQ(changes, 0);
  QTest::keyClick(combo, Qt::Key_Down);  // the user's choice
  EXPECT_EQ(combo->currentIndex(), 2);
  EXPECT_EQ(changes, 1);
}

}  // namespace
