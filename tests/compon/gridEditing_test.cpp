// Editing in place: the editor over the current cell writes every keystroke
// back, Escape restores the text it was loaded with, a typed cell refuses a
// text that does not convert (the editor stays, with the typed edit's
// message), OnCellValidate may refuse (the cursor stays) or change a text,
// Enter moves on to the next editable cell.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>

#include "gridPointer.h"
#include "gridTestSupport.h"

namespace {

class EditingTest : public GridTest {
 protected:
  EditingTest() {
    FillThree();
    grid->SetOptions(grid->Options() | goEditing);
    grid->OnIsEditable = [](QObject*, int col, int, bool& canEdit) { canEdit = col < 2; };
    grid->OnSetEditText = [this](QObject*, int, int, const std::string& v) { writes.push_back(v); };
    grid->OnGetEditType = [](QObject*, int col, int, TTypeForEdit& type) {
      if (col == 1) type = teInteger;
    };
  }
  TInplaceEdit* Editor() const { return grid->InplaceEditor(); }
  bool EditorShown() const { return Editor() && Editor()->isVisible(); }
  std::vector<std::string> writes;
};

TEST_F(EditingTest, KeystrokesReachTheCellAndEscapeRestoresIt) {
  Click(0, 2);
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(Editor()->text(), "Bakker");
  EXPECT_EQ(Editor()->selectedText(), "Bakker");  // typing replaces the text
  EXPECT_TRUE(Editor()->hasFocus());
  Type("abc");
  EXPECT_EQ(writes, (std::vector<std::string>{"a", "ab", "abc"}));
  EXPECT_EQ(grid->Cells(0, 2), "abc");
  EXPECT_TRUE(grid->GetModified());
  Key(Qt::Key_Escape);
  EXPECT_EQ(grid->Cells(0, 2), "Bakker");
  EXPECT_EQ(writes.back(), "Bakker");
  EXPECT_EQ(Editor()->text(), "Bakker");
  EXPECT_TRUE(EditorShown());

  // A text set from code while the editor shows the cell reloads the editor.
  grid->SetCells(0, 2, "Smit");
  EXPECT_EQ(Editor()->text(), "Smit");
  EXPECT_EQ(writes.back(), "Bakker");  // not written back
}

TEST_F(EditingTest, ATypedCellRefusesTextThatDoesNotConvert) {
  std::vector<std::string> validated;
  grid->OnCellValidate = [&](QObject*, int, int, const std::string& old, std::string& now,
                             bool& valid) {
    validated.push_back(old + ">" + now);
    valid = now != "0";
  };
  Click(1, 2);
  Type("12a");
  Key(Qt::Key_Return);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "\"12a\" is not a valid integer number");
  EXPECT_EQ(grid->Row(), 2);  // the editor stays on the refused text
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_TRUE(EditorShown());
  EXPECT_EQ(Editor()->text(), "12a");
  Click(0, 3);  // nor may a click leave the cell
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_TRUE(validated.empty());

  Key(Qt::Key_Escape);
  EXPECT_EQ(grid->Cells(1, 2), "7");
  Editor()->selectAll();
  Type("0");
  Key(Qt::Key_Return);  // OnCellValidate refuses: the old text comes back
  EXPECT_EQ(validated, std::vector<std::string>{"7>0"});
  EXPECT_EQ(grid->Cells(1, 2), "7");
  EXPECT_EQ(grid->Row(), 2);  // and the cursor stays for the next value
  EXPECT_EQ(grid->Col(), 1);

  grid->SetRow(2);
  grid->SetCol(1);
  Editor()->selectAll();
  Type("9");
  Key(Qt::Key_Return);
  EXPECT_EQ(validated.back(), "7>9");
  EXPECT_EQ(grid->Cells(1, 2), "9");
  EXPECT_EQ(grid->Row(), 3);  // on to the next editable cell
  EXPECT_EQ(grid->Col(), 0);
}

TEST_F(EditingTest, AValidatorMayChangeTheText) {
  grid->OnCellValidate = [](QObject*, int, int, const std::string&, std::string& now, bool&) {
    now = "<" + now + ">";
  };
  Click(0, 1);
  Type("x");
  Click(0, 3);
  EXPECT_EQ(grid->Cells(0, 1), "<x>");
  EXPECT_EQ(grid->Row(), 3);
}

TEST_F(EditingTest, EnterMovesToTheNextEditableCellOrStays) {
  Click(0, 1);
  Key(Qt::Key_Return);
  EXPECT_EQ(Editor()->selectedText(), Editor()->text());  // still all selected
  EXPECT_EQ(grid->Col(), 1);
  Key(Qt::Key_Return);
  EXPECT_EQ(grid->Col(), 0);  // column 2 is not editable
  EXPECT_EQ(grid->Row(), 2);
  Key(Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 1);
  grid->SetRow(3);
  grid->SetCol(1);
  Key(Qt::Key_Return);  // nothing editable after the last cell: stays
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_EQ(grid->Col(), 1);
  int asked = 0;
  grid->OnEnterLastCell = [&](int&, int&) { ++asked; };  // the form does not lead on
  Key(Qt::Key_Return);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_EQ(grid->Col(), 1);
  grid->OnEnterLastCell = [this](int& col, int& row) {  // it adds a row
    grid->SetRowCount(grid->RowCount() + 1);
    col = 0;
    row = grid->RowCount() - 1;
  };
  Key(Qt::Key_Return);
  EXPECT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(grid->Row(), 4);
  EXPECT_EQ(grid->Col(), 0);
  grid->OnEnterLastCell = nullptr;
  grid->AdvanceOnEnter = false;
  grid->SetCol(0);
  Key(Qt::Key_Return);
  EXPECT_EQ(grid->Col(), 0);
}

// One rule for every grid: whatever moved the user to a cell (a click, Enter,
// Tab, Shift+Tab, an arrow), the first key he types replaces its text, also
// when the column widened meanwhile or he clicked into the editor that
// already lay over the cell.
TEST_F(EditingTest, TheFirstKeyAfterMovingToACellReplacesItsText) {
  struct Move {
    const char* name;
    std::function<void()> go;
  };
  const std::vector<Move> moves = {
      {"click", [this] { Click(1, 2); }},
      {"click, and a click into the editor", [this] { Click(1, 2), Click(1, 2); }},
      {"Enter", [this] { Click(0, 2), Key(Qt::Key_Return); }},
      {"Tab", [this] { Click(0, 2), Key(Qt::Key_Tab); }},
      {"Shift+Tab", [this] { Click(0, 3), Key(Qt::Key_Backtab, Qt::ShiftModifier); }},
      {"arrow down", [this] { Click(1, 1), Key(Qt::Key_Down); }},
      {"arrow right at the text's end",
       [this] { Click(0, 2), Key(Qt::Key_End), Key(Qt::Key_Right); }},
      {"Enter, the column widened, a click into the editor",
       [this] {
         Click(0, 2), Key(Qt::Key_Return);
         grid->SetColWidths(1, 200);
         Click(1, 2);
       }},
  };
  for (const Move& move : moves) {
    grid->SetCells(1, 2, "7");
    move.go();
    ASSERT_EQ(grid->Col(), 1) << move.name;
    ASSERT_EQ(grid->Row(), 2) << move.name;
    EXPECT_EQ(Editor()->selectedText(), "7") << move.name;
    Type("35");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 2), "35") << move.name;
  }
}

// Once the user typed in a cell, a click into its editor places the caret
// as in any text field, and the text typed so far stays.
TEST_F(EditingTest, AClickAfterTypingPlacesTheCaret) {
  Click(0, 1);
  Type("Smit");
  const QRect cell = grid->CellRect(0, 1);
  ClickAt(QPoint(cell.left() + 4, cell.center().y()));
  Type("A");
  EXPECT_EQ(grid->Cells(0, 1), "ASmit");
  // The column widening while he types keeps his caret.
  grid->SetColWidths(0, 220);
  QApplication::processEvents();
  Type("B");
  EXPECT_EQ(grid->Cells(0, 1), "ABSmit");
}

// Tab and Shift+Tab go from editable cell to editable cell, storing what was
// typed; past the last one (or before the first) the focus leaves the grid.
TEST_F(EditingTest, TabAndShiftTabGoFromEditableCellToEditableCell) {
  auto* next = new QLineEdit(&form);
  next->setGeometry(10, 312, 100, 6);
  next->show();
  Click(0, 1);
  Type("Kozijn voorgevel");
  Key(Qt::Key_Tab);
  Type("3");
  Key(Qt::Key_Tab);  // column 2 is not editable: on to the next row
  EXPECT_EQ(grid->Cells(0, 1), "Kozijn voorgevel");
  EXPECT_EQ(grid->Cells(1, 1), "3");
  EXPECT_EQ(grid->Col(), 0);
  EXPECT_EQ(grid->Row(), 2);
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 1);
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  Key(Qt::Key_Backtab, Qt::ShiftModifier);  // before the first editable cell
  EXPECT_FALSE(grid->FocusedWithin());
  Click(1, 3);
  Type("12a");
  Key(Qt::Key_Tab);  // a refused text keeps the cursor in its cell
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_TRUE(grid->FocusedWithin());
  Key(Qt::Key_Escape);
  Key(Qt::Key_Tab);  // the last editable cell: the focus goes on
  EXPECT_EQ(QApplication::focusWidget(), next);
  EXPECT_EQ(grid->Cells(1, 3), "30");
}

TEST_F(EditingTest, ArrowsLeaveTheEditorOnlyAtItsEnds) {
  Click(0, 2);
  Editor()->setCursorPosition(2);
  Key(Qt::Key_Left);
  EXPECT_EQ(grid->Col(), 0);
  EXPECT_EQ(Editor()->cursorPosition(), 1);
  Key(Qt::Key_Home);
  Key(Qt::Key_End);
  EXPECT_EQ(grid->Col(), 0);
  Key(Qt::Key_Right);
  EXPECT_EQ(grid->Col(), 1);
  Editor()->setCursorPosition(0);
  Key(Qt::Key_Left);
  EXPECT_EQ(grid->Col(), 0);
  Key(Qt::Key_Down);
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_EQ(Editor()->text(), "de Vries");
}

// A double click selects the cell's whole text: typing replaces the value
// (a caret at its end appended "95" to "12" as "1295"); a click after it
// places the caret.
TEST_F(EditingTest, ADoubleClickSelectsTheTextThatTypingThenReplaces) {
  const struct {
    int col, row;
    const char* typed;
  } cells[] = {{1, 1, "95"}, {0, 2, "Smit"}};
  for (const auto& c : cells) {
    SCOPED_TRACE(c.typed);
    Click(2, 3);  // the cell double-clicked is not yet the current one
    DoubleClickCell(grid, c.col, c.row);
    ASSERT_EQ(grid->Col(), c.col);
    ASSERT_EQ(grid->Row(), c.row);
    EXPECT_EQ(Editor()->selectedText(), Editor()->text());
    Type(c.typed);
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(c.col, c.row), c.typed);
  }
  DoubleClickCell(grid, 0, 3);
  const QRect cell = grid->CellRect(0, 3);
  ClickAt(QPoint(cell.left() + 4, cell.center().y()));
  Type("A");
  EXPECT_EQ(grid->Cells(0, 3), "Ade Vries");
}

// Left and Right go to the row's nearest cell that may be edited, as Tab
// does, and leave a cell just moved to (its text all selected) at once, Left
// as Right; where no such cell lies further that way the cursor stays. What
// is typed next replaces the text of the cell reached.
TEST_F(EditingTest, ArrowsGoToTheRowsNearestEditableCell) {
  grid->OnIsEditable = [](QObject*, int col, int, bool& canEdit) { canEdit = col != 1; };
  const struct {
    const char* name;
    int from;
    Qt::Key arrow;
    int to;
  } cases[] = {
      {"Right over a cell that may not be edited", 0, Qt::Key_Right, 2},
      {"Left from a cell just moved to", 2, Qt::Key_Left, 0},
      {"Right past the last editable cell", 2, Qt::Key_Right, 2},
      {"Left before the first cell", 0, Qt::Key_Left, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    grid->SetCells(c.to, 2, "oud");
    Click(c.from, 2);
    Key(c.arrow);
    ASSERT_EQ(grid->Col(), c.to);
    Type("nieuw");
    EXPECT_EQ(grid->Cells(c.to, 2), "nieuw");
    Key(Qt::Key_Return);
  }
  // A row that may not be edited at all is walked cell by cell.
  grid->OnIsEditable = [](QObject*, int, int row, bool& canEdit) { canEdit = row != 3; };
  grid->SetOptions(grid->Options() | goAlwaysShowEditor);
  Click(0, 3);
  Key(Qt::Key_Right);
  EXPECT_EQ(grid->Col(), 1);
}

TEST_F(EditingTest, TheEditorShowsOnlyWhereTheFormAllowsIt) {
  Click(2, 1);
  EXPECT_FALSE(EditorShown());  // column 2 is not editable
  grid->OnIsEditable = nullptr;
  Click(0, 1);
  EXPECT_FALSE(EditorShown());
  grid->OnIsEditable = [](QObject*, int, int, bool& canEdit) { canEdit = true; };
  grid->firstColMargin = 20;
  Click(0, 2);
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(Editor()->geometry().left(), grid->CellRect(0, 2).left() + 22);
  grid->OnIsEditable = nullptr;
  Click(2, 2);  // no editor: the grid itself has the focus
  grid->SetEditorMode(ekPlain);
  Key(Qt::Key_F2);
  EXPECT_EQ(grid->EditorMode(), ekEdit);
}

}  // namespace
