// List-box and combo-box selection helpers.
#include "All/widgets/zylLists.h"

#include <gtest/gtest.h>

#include "All/widgets/zylControls.h"
#include "qtTestApp.h"

namespace {

// Fills a list box with fifty rows, each linked to its own object, and checks how selecting,
// scrolling and looking up by object treat missing, out-of-range and disabled cases. Several
// helpers return false and still act, by choosing the nearest row, so both the result and the
// resulting state are compared. Some helpers demand a single-select list and others a multi-select
// one; the selection mode is therefore switched halfway through a test.
class ListsTest : public WidgetTest {
 protected:
  ListsTest() {
    for (int i = 0; i < 50; ++i) {
      auto* item = new QListWidgetItem(QString("regel %1").arg(i), &box);
      SetItemObject(item, &objects[i]);
    }
    // The box is kept far too small for fifty rows and is shown, so that it has a real layout to
    // scroll.
    box.resize(200, 100);
    box.show();
  }
  // Gives the row drawn in the upper left corner of the view, which is how the tests read the
  // scroll position.
  int TopRow() { return box.row(box.itemAt(1, 1)); }
  // Declared before the box, so the objects are destroyed after the items that refer to them.
  TObject objects[50];
  QListWidget box;
};

TEST_F(ListsTest, SelectIndexOrNearest) {
  // An index outside 0 to 49 is moved to the nearest end and reported as false: 120 selects row 49
  // and -5 selects row 0.
  struct Case {
    int index;
    int selected;
    bool valid;
  } cases[] = {{3, 3, true}, {49, 49, true}, {50, 49, false}, {120, 49, false}, {-5, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(SelectIndexOrNearest(&box, c.index), c.valid) << c.index;
    EXPECT_EQ(FirstSelectedIndex(&box), c.selected) << c.index;
  }
  QListWidget empty;
  // With no rows there is no nearest one either, so the call just reports false.
  EXPECT_FALSE(SelectIndexOrNearest(&empty, 0));
  QComboBox combo;
  combo.addItems({"a", "b"});
  EXPECT_FALSE(SelectIndexOrNearest(&combo, 7));
  EXPECT_EQ(combo.currentIndex(), 1);
}

TEST_F(ListsTest, ScrollToIndexKeepsTheSelectedItemInView) {
  EXPECT_TRUE(ScrollToIndex(&box, 20));
  EXPECT_EQ(TopRow(), 20);
  box.setCurrentRow(10);
  // Row 10 is selected. Putting row 30 on top would push it out of view, so the scrolling stops
  // with row 10 on top.
  EXPECT_TRUE(ScrollToIndex(&box, 30));
  EXPECT_EQ(TopRow(), 10);  // not below the selected item
  EXPECT_FALSE(ScrollToIndex(&box, 99));
  EXPECT_EQ(TopRow(), 10);
  // The index is refused, but the list still scrolls to its start.
  EXPECT_FALSE(ScrollToIndex(&box, -1));
  EXPECT_EQ(TopRow(), 0);
}

TEST_F(ListsTest, ObjectsAndSelections) {
  EXPECT_FALSE(HasSelection(&box));
  EXPECT_EQ(SelectedListBoxObject(&box), nullptr);
  EXPECT_TRUE(SelectListBoxObject(&box, &objects[7]));
  EXPECT_EQ(FirstSelectedIndex(&box), 7);
  EXPECT_EQ(SelectedListBoxObject(&box), &objects[7]);
  TObject stranger;
  EXPECT_FALSE(SelectListBoxObject(&box, &stranger));
  ClearListSelection(&box);
  EXPECT_EQ(FirstSelectedIndex(&box), -1);
  EXPECT_THROW(AnySelected(&box), EZylAssertion);  // single-select box
  // With nothing selected, the row at the top of the view is chosen, here 12 instead of 0.
  box.scrollToItem(box.item(12), QAbstractItemView::PositionAtTop);
  EnsureListSelection(&box);
  EXPECT_EQ(FirstSelectedIndex(&box), 12);

  box.setSelectionMode(QAbstractItemView::MultiSelection);
  ClearListSelection(&box);
  EXPECT_FALSE(AnySelected(&box));
  SelectFirstItem(&box);
  EXPECT_TRUE(AnySelected(&box));
  // Selecting by object is meant for a single-select list and throws in this mode, the reverse of
  // AnySelected above.
  EXPECT_THROW(SelectListBoxObject(&box, &objects[1]), EZylAssertion);

  QComboBox combo;
  AddComboItem(&combo, "Jansen", &objects[0]);
  AddComboItem(&combo, "Pietersen", &objects[1]);
  EXPECT_TRUE(SelectComboBoxObject(&combo, &objects[1]));
  EXPECT_EQ(SelectedComboText(&combo), "Pietersen");
  EXPECT_EQ(SelectedComboObject(&combo), &objects[1]);
  combo.setEnabled(false);
  // With true a disabled combo box counts as having no selection; with false its current item is
  // returned all the same.
  EXPECT_EQ(SelectedComboBoxObject(&combo, true), nullptr);
  EXPECT_EQ(SelectedComboBoxObject(&combo, false), &objects[1]);
  combo.setCurrentIndex(-1);
  EXPECT_EQ(SelectedComboText(&combo), "");
}

TEST_F(ListsTest, CheckItems) {
  QListWidget checks;
  // The return value is the row of the new item, so the first is 0 and the second 1.
  EXPECT_EQ(AddCheckItem(&checks, "klant", &objects[0], false), 0);
  EXPECT_FALSE(AnyChecked(&checks));
  EXPECT_EQ(AddCheckItem(&checks, "project", &objects[1], true), 1);
  EXPECT_TRUE(AnyChecked(&checks));
  EXPECT_EQ(ItemObject(checks.item(1)), &objects[1]);
  EXPECT_TRUE(ValidListBoxIndex(&checks, 1));
  EXPECT_FALSE(ValidListBoxIndex(&checks, 2));
  EXPECT_FALSE(ValidStringsIndex(QStringList{"a"}, -1));
}

}  // namespace
