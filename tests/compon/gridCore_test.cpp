// The grid core and the string grid through a sort grid on a form: the
// header row and row rules, row objects, moving the current cell by keys and
// clicks, scaled columns, size changes inside an update, the selection
// colours and the wheel.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWheelEvent>

#include "gridTestSupport.h"

namespace {

TEST_F(GridTest, RowZeroIsTheHeaderAndNeverTheCurrentRow) {
  FillThree();
  // One row would leave only the header, so the count is raised to 2: row 0 plus one data row.
  grid->SetRowCount(1);
  EXPECT_EQ(grid->RowCount(), 2);
  FillThree();
  EXPECT_EQ(grid->horizontalHeader()->model()->headerData(1, Qt::Horizontal).toString(), "Aantal");
  Click(1, 2);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(grid->Col(), 1);
  grid->SortOptions().CanSort = false;
  ClickHeader(0);  // a press on the header moves nothing
  EXPECT_EQ(grid->Row(), 2);
  grid->SetRow(1);
  Key(Qt::Key_Up);
  EXPECT_EQ(grid->Row(), 1);
  // The refilled grid has rows 0 to 3. Row 9 does not exist and throws, while row 0 does exist but
  // is the header, so that move is ignored.
  EXPECT_THROW(grid->MoveCurrent(0, 9, true, true), EInvalidGridOperation);
  grid->MoveCurrent(0, 0, true, true);  // refused without a word
  EXPECT_EQ(grid->Row(), 1);
  grid->SetTopRow(-5);
  EXPECT_EQ(grid->TopRow(), 1);
}

TEST_F(GridTest, RowObjectsAreFoundAndSelected) {
  FillThree();
  // `people` counts from 0 and data rows from 1, so `people[1]` sits in row 2.
  TPerson* bakker = people[1].get();
  TObject header;
  // An object stored in the header row is not a row object: neither looking up row 0 nor selecting
  // the object finds it, and the current row stays.
  grid->SetObjects(0, 0, &header);
  EXPECT_EQ(grid->GetRowObject(0), nullptr);
  EXPECT_EQ(grid->GetRowObject(-1), nullptr);
  EXPECT_EQ(grid->GetRowObject(99), nullptr);
  EXPECT_EQ(grid->IndexOfRowObject(bakker), 2);
  EXPECT_EQ(grid->IndexOfRowObject(nullptr), -1);
  EXPECT_EQ(grid->SelectRowObject(&header), -1);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->SelectRowObject(bakker), 2);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(grid->GetCurrentRowObject(), bakker);
  EXPECT_EQ(grid->currentObject(), bakker);
  EXPECT_EQ(GridLastRowObject(grid), people[2].get());

  // An object the grid does not hold hides the selection; selecting one it does hold shows it
  // again.
  TObject stranger;
  EXPECT_EQ(GridSelectObject(grid, &stranger), -1);
  EXPECT_TRUE(grid->SelectionHidden);
  EXPECT_EQ(GridSelectObject(grid, people[0].get()), 1);
  EXPECT_FALSE(grid->SelectionHidden);
  EXPECT_EQ(grid->Row(), 1);

  grid->SetCells(5, 50, "buiten");  // beyond the counts: kept, not shown
  EXPECT_EQ(grid->Cells(5, 50), "buiten");
  EXPECT_EQ(grid->Cells(7, 70), "");
  EXPECT_THROW(grid->Cells(-1, 1), EListError);
  // A row's list has one string per column, here 3, so inserting into it is refused.
  EXPECT_EQ(grid->Rows(1).Count(), 3);
  EXPECT_THROW(grid->Rows(1).Insert(0, "x"), EInvalidGridOperation);
}

TEST_F(GridTest, KeysMoveTheCurrentCellWithinTheDataRows) {
  FillThree();
  grid->setFocus();
  grid->SetCol(0);
  Key(Qt::Key_Right);
  Key(Qt::Key_Down);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 2);
  Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(grid->Row(), 3);
  Key(Qt::Key_Down);
  EXPECT_EQ(grid->Row(), 3);
  Key(Qt::Key_Home);
  EXPECT_EQ(grid->Col(), 0);
  int seen = 0;
  // The handler gets the key by reference before the grid acts on it; setting it to 0 keeps Up
  // from leaving row 3.
  grid->OnKeyDown = [&](QObject*, int& key, Qt::KeyboardModifiers) {
    ++seen;
    if (key == Qt::Key_Up) key = 0;  // the form takes the key
  };
  Key(Qt::Key_Up);
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_EQ(seen, 1);
}

TEST_F(GridTest, ColumnsScaleWithTheGridsWidth) {
  FillThree();
  // This width is the base for the scaling. Going from 400 to 500 turns 100 into 125; 4 would
  // become 5 but is raised to the minimum of 10, as is the negative width.
  grid->resize(400, 300);
  grid->SetColWidths(0, 100);
  grid->SetColWidths(1, 4);
  grid->SetColWidths(2, -1);
  grid->resize(500, 300);
  EXPECT_EQ(grid->ColWidths(0), 125);
  EXPECT_EQ(grid->ColWidths(1), 10);
  EXPECT_EQ(grid->ColWidths(2), 10);
  grid->ScaleCols = false;
  grid->resize(300, 300);
  EXPECT_EQ(grid->ColWidths(0), 125);
}

TEST_F(GridTest, SizeChangesWaitForTheEndOfAnUpdate) {
  FillThree();
  std::vector<std::pair<int, int>> sizes;
  grid->OnSizeChanged = [&](QObject*, int cols, int rows) { sizes.emplace_back(cols, rows); };
  grid->BeginUpdate();
  grid->SetRowCount(10);
  grid->SetRowCount(20);
  grid->SetRowCount(7);
  EXPECT_TRUE(sizes.empty());
  grid->EndUpdate();
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0], std::make_pair(3, 7));
  // The model leaves out the header, so 7 grid rows are 6 model rows.
  EXPECT_EQ(grid->model()->rowCount(), 6);
}

TEST_F(GridTest, SelectionColoursFollowEditability) {
  FillThree();
  grid->SetOptions(grid->Options() | goEditing);
  grid->OnIsEditable = [](QObject*, int col, int, bool& canEdit) { canEdit = col != 2; };
  EXPECT_EQ(grid->GetSelectedColor(0, 1), clHighlight);
  EXPECT_EQ(grid->GetSelectedColor(2, 1), 0x80FFFFu);
  // Both colours arrive filled in with the defaults, so the editable column 0, which the handler
  // leaves alone, keeps its black font.
  grid->OnGetSelectedColors = [](QObject*, int, int, bool canEdit, TZylColor& colour,
                                 TZylColor& font) {
    if (!canEdit) {
      colour = clRed;
      font = clWhiteColor;
    }
  };
  EXPECT_EQ(grid->GetSelectedColor(2, 1), clRed);
  EXPECT_EQ(grid->GetSelectedFontColor(2, 1), clWhiteColor);
  EXPECT_EQ(grid->GetSelectedFontColor(0, 1), clBlack);
}

TEST_F(GridTest, TheWheelScrollsRowByRowWithoutMovingTheCurrentCell) {
  std::vector<TPerson*> many;
  for (int i = 0; i < 40; ++i)
    many.push_back(Person(("p" + std::to_string(i)).c_str(), "1", ""));
  Fill(many);
  const QPoint at = Center(0, 2);
  // A wheel notch is 120 units, so -240 is two notches down: the top row goes from 1 to 3, one row
  // a notch.
  QWheelEvent down(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(grid->viewport(), &down);
  EXPECT_EQ(grid->TopRow(), 3);
  EXPECT_EQ(grid->Row(), 1);
  // Sixty more events ask for 120 rows where only 40 exist, so scrolling stops at the end. The
  // scroll bar counts from 0 and data rows from 1, hence the + 1.
  for (int i = 0; i < 60; ++i)
    QApplication::sendEvent(grid->viewport(), &down);
  EXPECT_EQ(grid->TopRow(), grid->verticalScrollBar()->maximum() + 1);
}

TEST_F(GridTest, MouseToCellOffsetsNamesTheCellAndThePoint) {
  FillThree();
  const QRect r = grid->CellRect(1, 2);
  TMouseCellInfo info;
  grid->MouseToCellOffsets(r.left() + 5, r.top() + 3, info);
  EXPECT_EQ(info.Row, 2);
  EXPECT_EQ(info.Col, 1);
  EXPECT_EQ(info.DX, 5);
  EXPECT_EQ(info.DY, 3);
  // The column is -1 too, although x = 5 lies within column 0: a point outside the rows names no
  // cell at all.
  grid->MouseToCellOffsets(5, 290, info);  // below the last row
  EXPECT_EQ(info.Row, -1);
  EXPECT_EQ(info.Col, -1);
}

}  // namespace
