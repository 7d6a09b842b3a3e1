// The cell kinds of a sort grid, edited by the user: check boxes by click and
// Space, drop-down lists (choice, Escape, a list without items), date
// pickers (Enter stores the date, an unreadable date, an empty cell), and the
// ellipsis button.
#include <gtest/gtest.h>

#include <QCalendarWidget>

#include "compon/XListBox.h"
#include "gridTestSupport.h"

namespace {

class CellKindsTest : public GridTest {
 protected:
  CellKindsTest() {
    SetGridHeaders(grid, {"Naam", "Actief", "Kleur", "Datum", "Map"});
    grid->SetRowCount(3);
    for (int c = 0; c < 5; ++c)
      grid->SetColWidths(c, 95);
    grid->SetCells(0, 1, "Jansen");
    grid->SetCells(2, 1, "rood");
    grid->SetCells(3, 1, "3-4-2021");
    grid->SetCells(0, 2, "Bakker");
    grid->SetOptions(grid->Options() | goEditing);
    grid->SortOptions().CanSort = false;  // a stored choice would sort the rows again
    grid->OnIsEditable = [](QObject*, int, int, bool& canEdit) { canEdit = true; };
    grid->OnGetCellFormat = [](QObject*, int col, int row, TGridDrawState, TFormatOptions&,
                               TEditorKind& kind) {
      if (row == 0) return;
      const TEditorKind kinds[] = {ekEdit, ekCheckBox, ekComboBox, ekDate, ekEllipsis};
      kind = kinds[col];
    };
    grid->OnGetChecked = [this](QObject*, int, int row, bool& checked) { checked = active[row]; };
    grid->OnSetChecked = [this](QObject*, int, int row, bool state) { active[row] = state; };
    grid->OnGetComboBox = [this](QObject*, int, int, TXStringList& items, int&, int&, int&, bool&) {
      for (const std::string& c : colours)
        items.Add(c);
    };
    grid->OnSetComboBox = [this](QObject*, int col, int row, const std::string& s) {
      chosen.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + s);
    };
    grid->OnGetDate = [](QObject*, int, int, int&, int&, TDateTime&) {};
    grid->OnSetDate = [this](QObject*, int, int row, TDateTime date) {
      dates.push_back({row, date});
    };
    grid->OnSetEllipsis = [this](QObject*, int col, int row) { ellipses.push_back({col, row}); };
  }
  TXListbox* List() const { return grid->ListForm(); }

  bool active[3] = {false, false, true};
  std::vector<std::string> colours{"rood", "groen", "blauw"};
  std::vector<std::string> chosen;
  std::vector<std::pair<int, TDateTime>> dates;
  std::vector<TGridCoord> ellipses;
};

TEST_F(CellKindsTest, CheckBoxesToggleByClickAndSpace) {
  grid->SetCells(1, 1, "x");
  Click(1, 1);
  EXPECT_TRUE(active[1]);
  EXPECT_EQ(grid->Cells(1, 1), "");  // a check box cell holds no text
  EXPECT_TRUE(grid->GetChecked(1, 1));
  Key(Qt::Key_Space);
  EXPECT_FALSE(active[1]);
  EXPECT_FALSE(grid->GetChecked(0, 2));  // not a check box cell
  grid->SetChecked(0, 2, true);
  EXPECT_EQ(grid->Cells(0, 2), "Bakker");
  EXPECT_FALSE(grid->InplaceEditor() && grid->InplaceEditor()->isVisible());
}

TEST_F(CellKindsTest, AListCellOffersItsItemsAndTakesTheChoice) {
  Click(2, 1);  // released on the current list cell: the list opens
  ASSERT_TRUE(List() && List()->isVisible());
  EXPECT_EQ(List()->ItemCount(), 3);
  EXPECT_EQ(List()->GetItem(0), "blauw");  // sorted
  EXPECT_EQ(List()->GetItem(List()->ItemIndex()), "rood");
  QTest::keyClick(List()->List(), Qt::Key_Up);
  QTest::keyClick(List()->List(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(List()->isVisible());
  EXPECT_EQ(grid->Cells(2, 1), "groen");
  EXPECT_EQ(chosen, std::vector<std::string>{"2,1=groen"});
  EXPECT_EQ(grid->Col(), 3);  // Enter moved on first

  grid->SetCol(2);
  Key(Qt::Key_Space);
  ASSERT_TRUE(List()->isVisible());
  QTest::keyClick(List()->List(), Qt::Key_Down);
  QTest::keyClick(List()->List(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(List()->isVisible());
  EXPECT_EQ(grid->Cells(2, 1), "groen");  // Escape keeps the cell
  EXPECT_EQ(chosen.size(), 1u);

  Key(Qt::Key_Return);
  ASSERT_TRUE(List()->isVisible());
  QTest::keyClick(List()->List(), Qt::Key_B);  // a letter closes the list
  QApplication::processEvents();
  EXPECT_FALSE(List()->isVisible());

  // Tab takes the choice and goes on, as from any other cell.
  grid->SetCol(2);
  Key(Qt::Key_Space);
  ASSERT_TRUE(List()->isVisible());
  QTest::keyClick(List()->List(), Qt::Key_Down);
  QTest::keyClick(List()->List(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_FALSE(List()->isVisible());
  EXPECT_EQ(chosen.back(), "2,1=rood");
  EXPECT_EQ(grid->Col(), 3);

  // An empty cell's list shows no item chosen: Enter takes none, and the
  // first Down chooses the first item.
  grid->GotoCell(2, 2, false);
  Key(Qt::Key_Space);
  ASSERT_TRUE(List()->isVisible());
  EXPECT_EQ(List()->ItemIndex(), -1);
  QTest::keyClick(List()->List(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(grid->Cells(2, 2), "");
  grid->GotoCell(2, 2, false);
  Key(Qt::Key_Space);
  QTest::keyClick(List()->List(), Qt::Key_Down);
  QTest::keyClick(List()->List(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(chosen.back(), "2,2=blauw");

  colours.clear();
  Key(Qt::Key_Space);
  EXPECT_FALSE(List()->isVisible());  // nothing to choose: nothing opens
}

TEST_F(CellKindsTest, ADateCellOpensItsPickerAndStoresTheDate) {
  Click(3, 1);
  TXDateTimePicker* picker = grid->DatePicker();
  ASSERT_TRUE(picker->isVisible());
  EXPECT_EQ(picker->date(), QDate(2021, 4, 3));
  picker->setDate(QDate(2022, 12, 31));
  QTest::keyClick(picker, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(picker->isVisible());
  EXPECT_EQ(grid->Cells(3, 1), "31-12-2022");
  ASSERT_EQ(dates.size(), 1u);
  EXPECT_EQ(dates[0].second, EncodeDate(2022, 12, 31));
  EXPECT_EQ(grid->Col(), 4);

  Click(3, 2);  // an empty cell opens on today
  ASSERT_TRUE(picker->isVisible());
  EXPECT_EQ(picker->date(), QDate::currentDate());
  picker->setDate(QDate(1850, 1, 1));
  QTest::keyClick(picker, Qt::Key_Escape);  // Escape stores nothing
  QApplication::processEvents();
  EXPECT_FALSE(picker->isVisible());
  EXPECT_EQ(dates.size(), 1u);
  EXPECT_EQ(grid->Cells(3, 2), "");

  grid->SetCells(3, 2, "31-2-2020");
  grid->ShowDatePicker(3, 2);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].rfind("Interne fout bij de datumkiezercomponent: ", 0), 0u);
  EXPECT_NE(ui.messages[0].find("\r\ns: 31-2-2020"), std::string::npos);
  picker->setDate(QDate(1850, 1, 1));  // before 1900: stored as an empty text
  QTest::keyClick(picker, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(grid->Cells(3, 2), "");
  EXPECT_EQ(dates.size(), 2u);

  grid->OnGetDate = nullptr;
  EXPECT_FALSE(grid->ShowDatePicker(3, 1));
  EXPECT_FALSE(picker->isVisible());
}

TEST_F(CellKindsTest, TheEllipsisButtonRunsItsHandler) {
  Click(4, 1);  // the middle of the cell is not the button
  EXPECT_TRUE(ellipses.empty());
  ClickAt(RightEdge(4, 1));
  ASSERT_EQ(ellipses.size(), 1u);
  EXPECT_EQ(ellipses[0], (TGridCoord{4, 1}));
  Key(Qt::Key_Space);
  EXPECT_EQ(ellipses.size(), 2u);
  grid->OnSetEllipsis = nullptr;
  Key(Qt::Key_Space);  // without a handler nothing happens
  grid->OnSetDate = nullptr;
  grid->SetCol(3);
  Key(Qt::Key_Space);
  EXPECT_TRUE(dates.empty());
}

}  // namespace
