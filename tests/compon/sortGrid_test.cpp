// The sort grid driven as a user drives it: header clicks sort (again:
// reversed; right button: descending), Ctrl and Shift select several rows,
// AddRow lands in sort order, a filter parks rows and brings them back, the
// state stack, hints, switchable columns, the grid searcher, and the column
// layout remembered per grid.
#include <gtest/gtest.h>

#include <QMenu>
#include <cmath>

#include "All/widgets/zylComponents.h"
#include "compon/gridHintFormU.h"
#include "compon/gridSearch.h"
#include "compon/saveColinfo.h"
#include "compon/setup.h"
#include "gridTestSupport.h"

namespace {

using Texts = std::vector<std::string>;

TEST_F(GridTest, HeaderClicksSortAscendingThenDescending) {
  FillThree();
  std::vector<int> started, ended;
  grid->OnStartSort = [&](QObject*, int& col) { started.push_back(col); };
  grid->OnEndSort = [&](QObject*, int col) { ended.push_back(col); };
  // The style decides the order: as numbers 7 comes before 12 and 30, while as plain text "7"
  // would come last.
  grid->OnGetSortStyle = [](QObject*, int col, TSortStyle& style) {
    style = col == 1 ? ssNumeric : (col == 2 ? ssDateTime : ssNormal);
  };
  grid->SetRow(2);  // Bakker stays the current row through the sorts
  ClickHeader(1);
  EXPECT_EQ(Column(1), (Texts{"7", "12", "30"}));
  EXPECT_EQ(grid->SortOptions().SortCol, 1);
  // Bakker moved from row 2 to row 1, so the current row follows the row object and not the row
  // number.
  EXPECT_EQ(grid->GetCurrentRowObject(), people[1].get());
  ClickHeader(1);
  EXPECT_EQ(Column(1), (Texts{"30", "12", "7"}));
  EXPECT_EQ(grid->GetCurrentRowObject(), people[1].get());
  EXPECT_EQ(grid->IndexOfRowObject(people[2].get()), 1);  // objects travel with their rows
  ClickHeader(2, Qt::RightButton);  // the right button always sorts descending
  // These are dates with the day first. Compared as text, descending, "15-6-2019" would come
  // before "1-1-2020".
  EXPECT_EQ(Column(2), (Texts{"3-4-2021", "1-1-2020", "15-6-2019"}));
  ClickHeader(0);
  // A newly clicked column starts ascending, even after a descending sort on another. Case is
  // ignored, otherwise "de Vries" would follow "Jansen".
  EXPECT_EQ(Column(0), (Texts{"Bakker", "de Vries", "Jansen"}));
  EXPECT_EQ(started, (std::vector<int>{1, 1, 2, 0}));
  EXPECT_EQ(ended, started);

  // Pressed on one header and released on another: no sort.
  QHeaderView* h = grid->horizontalHeader();
  // 30 pixels into a column of 140 is well away from the edges, where a press would start resizing
  // the column.
  QTest::mousePress(h->viewport(), Qt::LeftButton, {},
                    QPoint(h->sectionViewportPosition(1) + 30, 5));
  QTest::mouseRelease(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(2) + 30, 5));
  EXPECT_EQ(started.size(), 4u);

  // Returning true tells the grid that the sorting is done: it leaves the rows as they are and
  // does not call OnStartSort.
  grid->onCustomSort = [](QObject*, int, TSortDirection) { return true; };
  ClickHeader(1);
  EXPECT_EQ(Column(0), (Texts{"Bakker", "de Vries", "Jansen"}));  // the form sorted itself
  EXPECT_EQ(started.size(), 4u);
}

TEST_F(GridTest, CtrlAndShiftSelectSeveralRows) {
  std::vector<TPerson*> many;
  // Eight people fill rows 1 to 8 below the header, so row r shows "p" followed by r - 1.
  for (int i = 0; i < 8; ++i)
    many.push_back(Person(("p" + std::to_string(i)).c_str(), std::to_string(i).c_str(), ""));
  Fill(many);
  grid->SetMultiSelect(true);
  // Several rows can only be selected as whole rows, so SetMultiSelect switches goRowSelect on as
  // well.
  EXPECT_TRUE(grid->Options() & goRowSelect);
  int selections = 0;
  grid->OnRowSelected = [&](QObject*) { ++selections; };
  Click(0, 2);
  EXPECT_EQ(grid->SelectedRows(), std::vector<int>{2});
  Click(0, 4, Qt::ControlModifier);
  EXPECT_EQ(grid->SelectedRows(), (std::vector<int>{2, 4}));
  Click(0, 6, Qt::ShiftModifier);  // from the last row pressed
  // The range from 4 to 6 replaces the selection, so row 2 drops out.
  EXPECT_EQ(grid->SelectedRows(), (std::vector<int>{4, 5, 6}));
  Click(0, 5, Qt::ControlModifier);
  // Ctrl on a row that is already selected takes it out.
  EXPECT_EQ(grid->SelectedRows(), (std::vector<int>{4, 6}));
  EXPECT_GT(selections, 0);
  Click(0, 7);
  EXPECT_EQ(grid->SelectedRows(), std::vector<int>{7});
  EXPECT_EQ(grid->Row(), 7);
  Key(Qt::Key_Up, Qt::ShiftModifier);
  Key(Qt::Key_Up, Qt::ShiftModifier);
  // The rows are listed in the order they were selected, from the starting row 7 upwards, not
  // sorted by number.
  EXPECT_EQ(grid->SelectedRows(), (std::vector<int>{7, 6, 5}));
  Key(Qt::Key_Down, Qt::ShiftModifier);
  // Shift+Down goes back from row 5 to row 6. The plain Down after it moves to row 7 and leaves
  // only that row selected.
  EXPECT_EQ(grid->Row(), 6);
  Key(Qt::Key_Down);
  EXPECT_EQ(grid->SelectedRows(), std::vector<int>{7});
  grid->ClearSelection();
  EXPECT_EQ(grid->FirstSelectedRow(), -1);
}

TEST_F(GridTest, AddRowLandsInSortOrderWithoutAnObject) {
  FillThree();
  // Only names the sort column; the rows still stand as filled, with Jansen first. Adding a row
  // puts them all in order, which is why Jansen ends at row 4.
  grid->SortOptions().SortCol = 0;
  const int row = grid->AddRowArray({"Dekker", "5", ""});
  // A space sorts before a letter, so "de vries" precedes "dekker".
  EXPECT_EQ(row, 3);  // bakker, de vries, dekker, jansen
  EXPECT_EQ(grid->Cells(0, row), "Dekker");
  EXPECT_EQ(grid->GetRowObject(row), nullptr);
  EXPECT_EQ(grid->RowCount(), 5);
  // RowCount includes the header row, the Qt model counts data rows only.
  EXPECT_EQ(grid->model()->rowCount(), 4);
  EXPECT_EQ(grid->IndexOfRowObject(people[0].get()), 4);
}

TEST_F(GridTest, AFilterParksRowsAndBringsThemBack) {
  FillThree();
  grid->OnSetFilter = [](TXStringList& rows, bool& accept) {
    // Looks for a small s in the name: Jansen and de Vries have one, Bakker has none.
    accept = rows[0].find('s') != std::string::npos;
  };
  // Cleared first, so the check below shows that parking rows does not count as a change by the
  // user.
  grid->SetModified(false);
  grid->SetFiltered(true);
  EXPECT_EQ(grid->RowCount(), 3);
  // What is left is in sort order, though Jansen was filled in before de Vries.
  EXPECT_EQ(Column(0), (Texts{"de Vries", "Jansen"}));
  EXPECT_EQ(grid->GetRowObject(2), people[0].get());
  EXPECT_FALSE(grid->GetModified());
  EXPECT_EQ(grid->Row(), 1);
  // A new row goes through the filter too. Zwart has no s, so there is no row number to return,
  // but the row is kept and shows up once the filter is off.
  EXPECT_EQ(grid->AddRowArray({"Zwart", "1", ""}), -1);  // parked at once
  EXPECT_EQ(grid->AddRowArray({"Peters", "2", ""}), 3);
  grid->SetFiltered(false);
  EXPECT_EQ(grid->RowCount(), 6);
  EXPECT_EQ(Column(0), (Texts{"Bakker", "de Vries", "Jansen", "Peters", "Zwart"}));
  EXPECT_EQ(grid->GetRowObject(1), people[1].get());

  grid->OnSetFilter = nullptr;  // no filter: every row is parked
  grid->SetFiltered(true);
  // With every row parked the grid still keeps one blank data row under the header, hence 2 and
  // not 1.
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_TRUE(grid->IsRowEmpty(1));
  grid->SetFiltered(false);
  EXPECT_EQ(grid->RowCount(), 6);
}

TEST_F(GridTest, RowsAndColumnsAreInsertedDeletedAndCleared) {
  FillThree();
  grid->ExtendedKeys = true;
  std::vector<std::string> events;
  grid->OnRowInsert = [&](QObject*, int row) { events.push_back("+r" + std::to_string(row)); };
  grid->OnRowDelete = [&](QObject*, int row) { events.push_back("-r" + std::to_string(row)); };
  grid->OnColumnInsert = [&](QObject*, int col) { events.push_back("+c" + std::to_string(col)); };
  grid->OnColumnDelete = [&](QObject*, int col) { events.push_back("-c" + std::to_string(col)); };
  grid->SortOptions().SortCol = 1;
  // Key sends to the widget that has the focus, so the grid takes it before the shortcuts are
  // pressed.
  grid->setFocus();
  grid->SetRow(2);
  Key(Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(Column(0), (Texts{"Jansen", "", "Bakker", "de Vries"}));
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(grid->SelectedRows(), std::vector<int>{2});
  // The blank row took place 2 and pushed Bakker to row 3, together with its row object.
  EXPECT_EQ(grid->GetRowObject(3), people[1].get());
  grid->InsertRow(4);  // on the last data row: the new row comes after it
  EXPECT_EQ(grid->RowCount(), 6);
  EXPECT_EQ(grid->Row(), 5);
  // Removes the current row, which is the blank row 5 just added.
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(grid->RowCount(), 5);
  grid->SetCol(0);
  Key(Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(grid->ColCount(), 4);
  EXPECT_EQ(grid->Cells(1, 0), "Naam");
  // The sort column is kept as a number, so a column inserted before it must raise it from 1 to 2
  // for it to stay on Aantal.
  EXPECT_EQ(grid->SortOptions().SortCol, 2);  // the sort column moves along
  Key(Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(grid->Cells(0, 0), "Naam");
  EXPECT_EQ(grid->SortOptions().SortCol, 1);
  // The events carry the place where a row landed: InsertRow(4) reports 5, because the new row
  // came after the last one.
  EXPECT_EQ(events, (std::vector<std::string>{"+r2", "+r5", "-r5", "+c0", "-c0"}));

  // Clearing keeps the header; deleting the only data row empties it.
  grid->Clear();
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->Cells(0, 0), "Naam");  // the header stays
  EXPECT_EQ(grid->GetRowObject(1), nullptr);
  grid->SetCells(0, 1, "Smit");
  grid->DeleteRow(1);
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_TRUE(grid->IsRowEmpty(1));

  // Clearing a filtered grid drops the parked rows too.
  FillThree();
  // Only Bakker passes, so the two other rows are parked when the grid is cleared.
  grid->OnSetFilter = [](TXStringList& rows, bool& accept) { accept = rows[0] == "Bakker"; };
  grid->SetFiltered(true);
  EXPECT_EQ(grid->RowCount(), 2);
  grid->ClearRows();
  // Switching the filter off brings parked rows back, so a row that survived ClearRows would show
  // here.
  grid->SetFiltered(false);
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_TRUE(grid->IsRowEmpty(1));
  EXPECT_EQ(grid->Cells(2, 0), "Datum");
}

TEST_F(GridTest, ADoubleClickOnAHeaderEdgeFitsTheColumnToItsTexts) {
  FillThree();
  // Column 1 becomes the sort column so that its header shows an arrow, which counts in its fitted
  // width further on.
  grid->SortOptions().SortCol = 1;
  const QFontMetrics fm(grid->font());
  QHeaderView* h = grid->horizontalHeader();
  // Two pixels inside the right edge of the first header, where the double click counts for the
  // edge and not for the caption.
  const int right = h->sectionViewportPosition(0) + h->sectionSize(0) - 2;
  QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, QPoint(right, h->height() / 2));
  EXPECT_EQ(grid->ColWidths(0),
            fm.horizontalAdvance("de Vries") + fm.horizontalAdvance("X"));  // the widest
  grid->AutoSizeColumn(1, false);  // the sort column's header counts its arrow
  // The caption is wider than the amounts 12, 7 and 30. The arrow adds 12 pixels, and one X of
  // space comes on top as it does for column 0.
  EXPECT_EQ(grid->ColWidths(1), fm.horizontalAdvance("Aantal") + 12 + fm.horizontalAdvance("X"));
  grid->SetColWidths(2, -1);
  grid->AutoSizeColumn(2, false);  // a hidden column stays hidden unless forced
  EXPECT_EQ(grid->ColWidths(2), -1);
  grid->AutoSizeColumn(2, true);
  EXPECT_GT(grid->ColWidths(2), 0);
}

TEST_F(GridTest, SavedStatesNestAndTheOutermostComesBack) {
  FillThree();
  grid->SetRow(3);
  grid->SaveState();
  grid->SortOptions().CanSort = false;
  // Nine saves on top of the first make ten, each with its own row. CanSort is already off for
  // these, so only the first state has it on.
  for (int i = 0; i < 9; ++i) {
    grid->SetRow(1 + i % 3);
    grid->SaveState();
  }
  ASSERT_EQ(ui.messages.size(), 1u);  // at the tenth level
  EXPECT_EQ(ui.messages[0], "Statestack van grid te klein");
  // The tenth save gave a message but was still stored, so ten restores are needed to get back to
  // the first state. One more finds nothing left and raises.
  for (int i = 0; i < 10; ++i)
    grid->RestoreState();
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_TRUE(grid->SortOptions().CanSort);
  EXPECT_THROW(grid->RestoreState(), EZylAssertion);
}

TEST_F(GridTest, HintsShowTheFormsTextBesideTheMouse) {
  FillThree();
  grid->SetOnGetHint([](QObject*, int, int, int col, int row, int&, int&, TGridHintform* hint) {
    // Returning false means no hint, here for the header row. With true the hint is shown with the
    // caption set on it.
    if (row == 0) return false;
    hint->SetCaption("Kolom " + std::to_string(col) + ", rij " + std::to_string(row));
    return true;
  });
  TGridHintform* hint = grid->HintWindow();
  ASSERT_NE(hint, nullptr);
  QTest::mouseMove(grid->viewport(), Center(1, 2));
  QApplication::processEvents();
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->Caption(), "Kolom 1, rij 2");
  EXPECT_EQ(hint->width(), hint->aLabel->width() + 8);
  EXPECT_EQ(hint->height(), hint->aLabel->height() + 4);
  // The hint ends above the pointer, so it does not cover the spot the mouse points at.
  EXPECT_LT(hint->geometry().bottom(), grid->viewport()->mapToGlobal(Center(1, 2)).y());
  EXPECT_EQ(QApplication::focusWidget(), grid);  // the hint never takes the focus
  const int narrow = hint->width();
  hint->SetCaption("Kolom 1, rij 2 en nog wat meer tekst");
  // Setting the caption resizes the window at once, in width for a longer text and in height for a
  // second line.
  EXPECT_GT(hint->width(), narrow);
  const int oneLine = hint->height();
  hint->SetCaption("twee\nregels");
  EXPECT_GT(hint->height(), oneLine);
  grid->SetOnGetHint(nullptr);
  // The hint window goes with the handler, so the pointer taken earlier must not be used from here
  // on.
  EXPECT_EQ(grid->HintWindow(), nullptr);
}

TEST_F(GridTest, SwitchableColumnsRefillTheGrid) {
  FillThree();
  QMenu menu;
  TSaveColInfoList columns;
  int changed = 0;
  // Runs when the user switches a column on or off, and rebuilds the grid from the list.
  auto refill = [&](TSaveColInfo*) {
    ++changed;
    columns.RefillGrid(grid);
  };
  const char* headers[] = {"Naam", "Aantal", "Datum"};
  // The columns get widths of 100, 110 and 120, so a width tells which column stands where.
  for (int i = 0; i < 3; ++i) {
    auto* info = new TSaveColInfo(&menu, true, headers[i], 100 + 10 * i, i, refill);
    info->HeaderText = headers[i];
    columns.Add(info);
  }
  EXPECT_EQ(columns.CountOn(), 3);
  columns[1]->MenuItem()->trigger();  // the user switches Aantal off
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(grid->ColCount(), 2);
  EXPECT_EQ(grid->Cells(1, 0), "Datum");
  EXPECT_EQ(grid->ColWidths(1), 120);
  // GridCol gives the place in the grid for a list entry, and IndexOfColumn goes the other way.
  // With Aantal off, Datum is entry 2 in grid column 1.
  EXPECT_EQ(columns[2]->GridCol, 1);
  EXPECT_EQ(columns.IndexOfColumn(1), 2);
  columns[1]->SetChecked(true);  // from code: no callback
  EXPECT_EQ(changed, 1);
  // The places are renumbered at once, but no callback ran, so code that sets a column must call
  // RefillGrid itself.
  EXPECT_EQ(columns[2]->GridCol, 2);
  columns.RefillGrid(grid);
  EXPECT_EQ(grid->ColCount(), 3);
  EXPECT_EQ(grid->Cells(1, 0), "Aantal");
}

TEST_F(GridTest, TheSearcherColoursAndWalksTheHits) {
  FillThree();
  // Gives a second hit in another column and in capitals, as the search for "jan" ignores case.
  grid->SetCells(1, 3, "JANUARI");
  int ownFormats = 0;
  grid->OnGetCellFormat = [&](QObject*, int, int, TGridDrawState, TFormatOptions&, TEditorKind&) {
    ++ownFormats;
  };
  {
    TGridSearcher searcher(nullptr, grid, "", 0x80FF80, clBlack);
    // Makes walking the hits move the grid's current cell along; the checks on Row and Col rely on
    // it.
    searcher.SetSelectOnGo(true);
    searcher.SetSearchText("jan");
    EXPECT_EQ(searcher.HitCount(), 2);
    const TCell* hit = searcher.FirstHit();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 0);
    TFormatOptions format;
    TEditorKind kind;
    grid->GetCellFormat(1, 3, format, kind);
    EXPECT_EQ(format.Brush.Color, 0x80FF80u);
    EXPECT_GT(ownFormats, 0);  // the form's handler still runs first
    EXPECT_EQ(grid->GetSelectedColor(1, 3), 0x80FF80u);
    searcher.NextHit();
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 1);
    searcher.Stop();
    // Stop ends the colouring while the searcher itself still lives.
    grid->GetCellFormat(1, 3, format, kind);
    EXPECT_NE(format.Brush.Color, 0x80FF80u);
  }
  TFormatOptions format;
  TEditorKind kind;
  const int before = ownFormats;
  grid->GetCellFormat(1, 3, format, kind);
  // Exactly one call more: the searcher has put the handler back on its way out and no longer
  // stands in between.
  EXPECT_EQ(ownFormats, before + 1);  // the grid's own handler is back
}

// Fills the grid before each test, so the three columns exist before a layout is saved or loaded.
class LayoutTest : public GridTest {
 protected:
  LayoutTest() { FillThree(); }
};

TEST_F(LayoutTest, TheLayoutIsRememberedPerGridTag) {
  EXPECT_FALSE(LoadGridColumns(grid, {50, 25, 25}, false));  // no Tag
  SetTag(grid, 77);
  // The widths add up to the grid's 500 pixels and are stored as shares: 0.5, 0.2 and 0.3. The
  // other grid is as wide, so the same pixels come back.
  grid->SetColWidths(0, 250);
  grid->SetColWidths(1, 100);
  grid->SetColWidths(2, 150);
  grid->SortOptions().SortCol = 2;
  grid->SortOptions().SortDirection = sdDescending;
  SaveGridColumns(grid);

  // A local grid with the form as parent: it is destroyed at the end of the test, before the form,
  // and so leaves the form's children in time.
  TSortGrid other(&form);
  other.setGeometry(10, 10, 500, 300);
  SetGridHeaders(&other, {"a", "b", "c"});
  SetTag(&other, 77);  // same Tag: the same layout
  EXPECT_TRUE(LoadGridColumns(&other, {}, false));
  EXPECT_EQ(other.ColWidths(0), 250);
  EXPECT_EQ(other.ColWidths(2), 150);
  EXPECT_EQ(other.SortColumn(), 2);
  EXPECT_EQ(other.SortDirection(), 1);

  // A first visit keeps the design; the percentages only apply when asked.
  TSortGrid fresh(&form);
  fresh.setGeometry(10, 10, 400, 300);
  SetGridHeaders(&fresh, {"a", "b"});
  SetTag(&fresh, 78);
  EXPECT_FALSE(LoadGridColumns(&fresh, {50, 50}, false));
  // Half of 400 would be 200; 64 shows the percentages were left aside.
  EXPECT_EQ(fresh.ColWidths(0), 64);
  // The percentages apply, 75 percent of 400 being 300, but the answer is false since no stored
  // layout was used.
  EXPECT_FALSE(LoadGridColumns(&fresh, {25, 75}, true));
  EXPECT_EQ(fresh.ColWidths(1), 300);
}

TEST_F(LayoutTest, ALayoutForOtherColumnsOrFromADamagedStoreIsIgnoredWhole) {
  SetTag(grid, 91);
  // Writes straight into the memento that belongs to Tag 91, to get contents that saving this grid
  // would not produce.
  TMemento* m = GridLayoutMemento(91);
  SetMementoIntArray(*m, 0, {1, 1, 2});
  SetMementoIntArray(*m, 1, {2});
  SetMementoFloatList(*m, 0, TFloatList{0.2f, 0.2f, 0.2f, 0.4f});  // four columns
  grid->SortOptions().SortCol = 0;
  EXPECT_FALSE(LoadGridColumns(grid, {20, 30, 50}, false));
  EXPECT_EQ(grid->SortOptions().SortCol, 0);  // nothing of it applied
  // The stored shares are for another number of columns, so the percentages given are used: 20
  // percent of 500 is 100.
  EXPECT_EQ(grid->ColWidths(0), static_cast<int>(std::lround(0.2 * grid->width())));

  SetMementoIntArray(*m, 0, {2, 1, 1});
  SetMementoIntArray(*m, 1, {});
  // The number of shares is right this time and the sort column exists, so the one share that is
  // not a number is what makes the whole layout unusable.
  SetMementoFloatList(*m, 0, TFloatList{0.5f, std::nanf(""), 0.2f});
  grid->SetColWidths(1, 33);
  // Without percentages there is nothing to fall back on, so the width of 33 and the sort column
  // must both stay as they were.
  EXPECT_FALSE(LoadGridColumnsList(grid, nullptr, false));
  EXPECT_EQ(grid->ColWidths(1), 33);
  EXPECT_EQ(grid->SortOptions().SortCol, 0);
}

}  // namespace
