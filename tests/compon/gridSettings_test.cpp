// A grid's remembered layout: stored and restored, changed column counts,
// default percentages and the rows that are never reselected.
#include "compon/gridSettingsU.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "classes/ports/baseSessionUIu.h"

namespace {

// Keeps a grid's layout in plain fields, so a test can set a state, hand it to the store or
// restore, and read back what the setters wrote. The default width of 400 makes shares easy to
// follow: 0.25 is 100 pixels.
class FakeGrid : public TRememberedGrid {
 public:
  explicit FakeGrid(std::vector<int> widths, int rows = 10, int width = 400)
      : widths_(std::move(widths)), rows_(rows), width_(width) {}
  int ColCount() const override { return static_cast<int>(widths_.size()); }
  int RowCount() const override { return rows_; }
  int GridWidth() const override { return width_; }
  int ColWidth(int c) const override { return widths_[c]; }
  void SetColWidth(int c, int w) override { widths_[c] = w; }
  int SortColumn() const override { return sortCol; }
  void SetSortColumn(int c) override { sortCol = c; }
  int SortDirection() const override { return sortDir; }
  void SetSortDirection(int d) override { sortDir = d; }
  int TopRow() const override { return top; }
  void SetTopRow(int r) override { top = r; }
  std::vector<int> SelectedRows() const override { return selected; }
  void ClearSelection() override { selected.clear(); }
  // Rows are appended without a range or duplicate check, so selected shows exactly which rows a
  // restore chose and in what order.
  void SelectRow(int r) override { selected.push_back(r); }
  bool RowSelectMode() const override { return true; }
  void SetCurrentRow(int r) override { current = r; }

  const std::vector<int>& Widths() const { return widths_; }
  // current starts at -1, which is no row, so a current row set by the restore stands out.
  int sortCol = 0, sortDir = 0, top = 1, current = -1;
  std::vector<int> selected;

 private:
  std::vector<int> widths_;
  int rows_, width_;
};

// Catches messages sent through gSessionUI. The destructor sets the pointer to null instead of
// putting an earlier one back, so two of these must not be nested.
class Messages : public TBaseSessionUI {
 public:
  Messages() { gSessionUI = this; }
  ~Messages() override { gSessionUI = nullptr; }
  void ShowMessage(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

TEST(GridSettings, StoredLayoutComesBack) {
  FakeGrid grid({100, 200, 100});
  grid.sortCol = 2;
  grid.sortDir = 1;
  grid.top = 4;
  grid.selected = {3, 5};
  TConcrmemento m(GridMementoClassId, 7);
  StoreGridSettings(grid, &m);
  StoreGridSettings(grid, nullptr);  // nothing to store into
  // Int list 0 holds sort column, direction and top row in that order. The widths go to float list
  // 0 as fractions of the grid width: 100 / 400 = 0.25.
  EXPECT_EQ(m.IntList(0)->Values(), (std::vector<int32_t>{2, 1, 4}));
  EXPECT_EQ(m.FloatList(0)->Values(), (std::vector<float>{0.25f, 0.5f, 0.25f}));

  FakeGrid again({10, 10, 10});
  EXPECT_TRUE(RestoreGridSettings(again, m, nullptr, false));
  EXPECT_EQ(again.Widths(), (std::vector<int>{100, 200, 100}));
  EXPECT_EQ(again.sortCol, 2);
  EXPECT_EQ(again.sortDir, 1);
  EXPECT_EQ(again.top, 4);
  EXPECT_EQ(again.selected, (std::vector<int>{3, 5}));
  // The current row becomes the first of the restored selection, not the top row 4.
  EXPECT_EQ(again.current, 3);
}

TEST(GridSettings, ChangedColumnCountTakesDefaultsOrKeepsTheDesign) {
  FakeGrid grid({100, 300});
  TConcrmemento m(GridMementoClassId, 7);
  StoreGridSettings(grid, &m);
  const std::vector<float> defaults{20, 30, 50};
  FakeGrid wider({50, 50, 50});
  EXPECT_FALSE(RestoreGridSettings(wider, m, &defaults, false));
  // The two stored shares do not fit three columns, so the percentages apply: 20, 30 and 50
  // percent of 400.
  EXPECT_EQ(wider.Widths(), (std::vector<int>{80, 120, 200}));
  // The defaults also replace the stored shares, as fractions with one entry for each column of
  // the wider grid.
  EXPECT_EQ(m.FloatList(0)->Values(), (std::vector<float>{0.2f, 0.3f, 0.5f}));

  // The first memento now holds the defaults, so the case without defaults needs a fresh one with
  // two shares.
  TConcrmemento m2(GridMementoClassId, 8);
  StoreGridSettings(grid, &m2);
  FakeGrid design({50, 50, 50});
  EXPECT_FALSE(RestoreGridSettings(design, m2, nullptr, false));
  EXPECT_EQ(design.Widths(), (std::vector<int>{50, 50, 50}));
}

TEST(GridSettings, WithoutAStoredLayoutTheDesignStays) {
  TConcrmemento empty(GridMementoClassId, 9);
  const std::vector<float> defaults{50, 50};
  FakeGrid grid({30, 30});
  EXPECT_FALSE(RestoreGridSettings(grid, empty, &defaults, false));
  EXPECT_EQ(grid.Widths(), (std::vector<int>{30, 30}));
  // With useDefaults the defaults always apply and the answer is false.
  EXPECT_FALSE(RestoreGridSettings(grid, empty, &defaults, true));
  EXPECT_EQ(grid.Widths(), (std::vector<int>{200, 200}));
  // Must exist before the restore below, which reports the wrong number of percentages through
  // gSessionUI.
  Messages ui;
  const std::vector<float> wrong{100};
  FakeGrid other({30, 30});
  RestoreGridSettings(other, empty, &wrong, true);
  EXPECT_EQ(other.Widths(), (std::vector<int>{30, 30}));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0], "Het defaultAantal kolommen is 1, het werkelijke aantal is 2");
}

TEST(GridSettings, HeaderAndLastRowAreNeverReselectedAndWidthsStayInside) {
  TConcrmemento m(GridMementoClassId, 7);
  SetMementoIntArray(m, 0, {9, 0, 1});  // a sort column beyond the grid is ignored
  // Of ten rows, 0 is the header and 9 the last, so only row 4 may be selected again.
  SetMementoIntArray(m, 1, {0, 4, 9});
  // The second share asks for all 400 pixels and is held at 390.
  SetMementoFloatList(m, 0, TFloatList{0.5f, 1.0f});
  FakeGrid grid({10, 10}, 10);
  grid.sortCol = 1;
  EXPECT_TRUE(RestoreGridSettings(grid, m, nullptr, false));
  EXPECT_EQ(grid.sortCol, 1);
  EXPECT_EQ(grid.selected, std::vector<int>{4});
  EXPECT_EQ(grid.Widths(), (std::vector<int>{200, 390}));  // at most width - 10
}

}  // namespace
