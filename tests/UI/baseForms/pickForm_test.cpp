// The pick form: initial choice, moving items across in the order of all
// items, the result after OK and after Afbreken, the focus after activation.
#include "UI/baseForms/baseKiesIdObjectenFormU.h"

#include <gtest/gtest.h>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLists.h"
#include "UI/uiTestSupport.h"

namespace {

// The objects get ids 1 to 5 while their names and positions run from 0 to 4. This tells a list of
// positions from a list of ids.
class PickFormTest : public WidgetTest {
 protected:
  PickFormTest() {
    for (int i = 0; i < 5; ++i) {
      auto* obj = new TNamedIdObject(i + 1, true);
      obj->SetName("klant " + std::to_string(i));
      items.Add(obj);
    }
  }
  static std::vector<std::string> Texts(QListWidget* box) {
    std::vector<std::string> texts;
    for (int i = 0; i < box->count(); ++i)
      texts.push_back(box->item(i)->text().toStdString());
    return texts;
  }
  // The rows are counted within the given box, not in the list of all items. The earlier selection
  // is cleared first, so exactly these rows are moved.
  static void Select(QListWidget* box, std::initializer_list<int> rows) {
    ClearListSelection(box);
    for (int r : rows)
      box->item(r)->setSelected(true);
  }
  TNamedIDlistO items;
  TScriptedRunner runner;
};

TEST_F(PickFormTest, MovesKeepTheOrderOfAllItemsAndOkStoresTheChoice) {
  TKiesIDobjectenForm form;
  // Both lists hold positions in items, not ids: 0 and 2 put klant 0 and klant 2 on the right.
  TIntList initial{0, 2}, result;
  runner.Then([](QDialog& f) {
    auto& pick = static_cast<TKiesIDobjectenForm&>(f);
    EXPECT_EQ(Texts(pick.lbLeft), (std::vector<std::string>{"klant 1", "klant 3", "klant 4"}));
    EXPECT_EQ(Texts(pick.lbRight), (std::vector<std::string>{"klant 0", "klant 2"}));
    // Selected in reverse on purpose: the moved items must still land between the others by their
    // place in items, not in the order of selection.
    Select(pick.lbLeft, {2, 0});  // klant 4 and klant 1
    QTest::mouseClick(pick.btnRight, Qt::LeftButton);
    EXPECT_EQ(Texts(pick.lbRight),
              (std::vector<std::string>{"klant 0", "klant 1", "klant 2", "klant 4"}));
    EXPECT_EQ(Texts(pick.lbLeft), std::vector<std::string>{"klant 3"});
    QTest::mouseClick(pick.btnOk, Qt::LeftButton);
  });
  EXPECT_EQ(form.Execute(&items, &initial, &result), 1);
  EXPECT_EQ(result.Values(), (std::vector<int32_t>{0, 1, 2, 4}));
}

TEST_F(PickFormTest, MovingTheLastItemSelectsTheNewLastAndButtonsFollow) {
  TKiesIDobjectenForm form;
  TIntList result;
  runner.Then([](QDialog& f) {
    auto& pick = static_cast<TKiesIDobjectenForm&>(f);
    // hasFocus also needs an active window, which a test run may lack. The form's own focusWidget
    // holds without one, so either will do.
    EXPECT_TRUE(pick.lbLeft->hasFocus() || pick.focusWidget() == pick.lbLeft);
    Select(pick.lbLeft, {4});
    pick.UpdateButtons();
    EXPECT_TRUE(pick.btnRight->isEnabled());
    // No initial choice was given, so the right list is empty and there is nothing to move back.
    EXPECT_FALSE(pick.btnLeft->isEnabled());
    EXPECT_FALSE(pick.btnAllLeft->isEnabled());
    QTest::mouseClick(pick.btnRight, Qt::LeftButton);
    // item(3) gives null in a shorter list, so the count is asserted before it is used. A failure
    // here leaves the step, not the test.
    ASSERT_EQ(pick.lbLeft->count(), 4);
    // Row 4 was moved away, so the selection falls back to row 3, now the last. The user can go on
    // moving without selecting again.
    EXPECT_TRUE(pick.lbLeft->item(3)->isSelected());
    EXPECT_TRUE(pick.btnAllLeft->isEnabled());
    QTest::mouseClick(pick.btnAllRight, Qt::LeftButton);
    EXPECT_EQ(pick.lbLeft->count(), 0);
    EXPECT_EQ(pick.lbRight->count(), 5);
    EXPECT_FALSE(pick.btnAllRight->isEnabled());
    QTest::mouseClick(pick.btnCancel, Qt::LeftButton);
  });
  // Execute answers 2 after Afbreken and 1 after OK. A caller has to look at this answer, because
  // the result list is filled in both cases.
  EXPECT_EQ(form.Execute(&items, nullptr, &result), 2);
  EXPECT_EQ(result.Values(), (std::vector<int32_t>{0, 1, 2, 3, 4}));  // filled after Afbreken too
}

TEST_F(PickFormTest, WithAnEmptyLeftListTheRightListHasTheFocus) {
  TbaseKiesIDobjectenForm form;
  TIntList all{0, 1, 2, 3, 4}, result;
  runner.Then([](QDialog& f) {
    auto& pick = static_cast<TbaseKiesIDobjectenForm&>(f);
    // The focus is set when the form becomes active, so it is activated here and the events are
    // processed before the focus is read.
    QApplication::setActiveWindow(&pick);
    QApplication::processEvents();
    EXPECT_EQ(pick.focusWidget(), pick.lbRight);
    EXPECT_TRUE(pick.lbRight->item(0)->isSelected());
    pick.AfbrekenExecute();
  });
  form.Execute(&items, &all, &result);
  EXPECT_EQ(result.Count(), 5);
}

TEST_F(PickFormTest, LayoutFollowsTheFormSize) {
  TKiesIDobjectenForm form;
  form.resize(1000, 500);
  form.show();
  // The lists mirror each other: 40 + 420 = 460 and 540 + 420 = 960, which leaves 40 on both sides
  // and 80 between them for the buttons.
  EXPECT_EQ(form.lbLeft->x(), 40);
  EXPECT_EQ(form.lbLeft->width(), 420);
  EXPECT_EQ(form.lbRight->x(), 540);
  EXPECT_EQ(form.lblRight->x(), 540);
  EXPECT_EQ(form.btnAllLeft->y(), 240);
  EXPECT_EQ(form.btnRight->x(), (1000 - form.btnRight->width()) / 2);
  EXPECT_EQ(form.btnOk->y(), form.btnCancel->y());
  EXPECT_LT(form.btnCancel->x(), form.btnOk->x());
}

}  // namespace
