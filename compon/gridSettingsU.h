// A grid's remembered layout (columns, sort state, top row, selected rows) in
// its memento (class id 1001, the grid's Tag). The grid is seen through
// TRememberedGrid, which the program's grids implement.
// Thread-safety: GUI thread only.
#pragma once

#include <cmath>
#include <vector>

#include "All/floatList.h"
#include "classes/memento/memento.h"

inline constexpr int GridMementoClassId = 1001;

// Where forms and grids keep their mementos when the session keeps none
// (tools, tests).
TmementoHandler& LocalFormStates();

// What the remembered layout reads and sets of a grid. Row 0 is the header.
class TRememberedGrid {
 public:
  virtual ~TRememberedGrid() = default;
  virtual int ColCount() const = 0;
  virtual int RowCount() const = 0;
  virtual int GridWidth() const = 0;
  virtual int ColWidth(int col) const = 0;
  virtual void SetColWidth(int col, int width) = 0;
  // The width as a share of the grid's width; the grid may keep the share
  // until it is shown with its width.
  virtual void SetColShare(int col, double share) {
    SetColWidth(col, static_cast<int>(std::lrint(share * GridWidth())));
  }
  virtual int SortColumn() const = 0;
  virtual void SetSortColumn(int col) = 0;
  // 0 ascending, 1 descending.
  virtual int SortDirection() const = 0;
  virtual void SetSortDirection(int direction) = 0;
  virtual int TopRow() const = 0;
  virtual void SetTopRow(int row) = 0;
  virtual std::vector<int> SelectedRows() const = 0;
  virtual void ClearSelection() = 0;
  virtual void SelectRow(int row) = 0;
  virtual bool RowSelectMode() const = 0;
  virtual void SetCurrentRow(int row) = 0;
};

// Integer list 0 := [sort column, direction, top row]; float list 0 := each
// column's width / grid width (empty for a grid of width 0); integer list 1
// := the selected rows. Nothing for a missing memento.
void StoreGridSettings(const TRememberedGrid& grid, TMemento* memento);

// Restores what the memento holds; the default percentages (one per column)
// serve when no widths were stored (or always, with useDefaults). Answers
// whether the stored widths fitted the grid (always false with useDefaults).
bool RestoreGridSettings(TRememberedGrid& grid, TMemento& memento,
                         const std::vector<float>* defaultPercentages, bool useDefaults);

// One value per column, each above 0 and at most 100.
bool GridWidthsValid(const TRememberedGrid& grid, const TFloatList& fractions);
