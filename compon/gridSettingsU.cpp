// Storing and restoring a grid's layout.
#include "compon/gridSettingsU.h"

#include <algorithm>
#include <cmath>

#include "classes/ports/baseSessionUIu.h"

namespace {

// Carries a grid's column widths, sort state, top row and selected rows to a memento and back.
// Storing divides pixel widths by the grid's width, so a layout also suits a grid of another size;
// restoring turns the fractions into shares or pixels again. It sets the sort state first, then
// the stored widths or the default percentages, and the selection last. Defaults that are applied
// are written to the memento too.
int RoundToInt(double x) {
  return static_cast<int>(std::lrint(x));
}

}  // namespace

TmementoHandler& LocalFormStates() {
  static auto* handler = CreateMementoHandler().release();  // lives as long as the program
  return *handler;
}

void StoreGridSettings(const TRememberedGrid& grid, TMemento* memento) {
  if (!memento) return;
  SetMementoIntArray(*memento, 0, {grid.SortColumn(), grid.SortDirection(), grid.TopRow()});
  TFloatList fractions;
  // Width 0 would mean dividing by zero; such a grid stores an empty list, which a later restore
  // rejects by its count.
  if (grid.GridWidth() != 0)
    for (int c = 0; c < grid.ColCount(); ++c)
      fractions.Add(static_cast<float>(grid.ColWidth(c)) / static_cast<float>(grid.GridWidth()));
  SetMementoFloatList(*memento, 0, fractions);
  const std::vector<int> rows = grid.SelectedRows();
  SetMementoIntArray(*memento, 1, std::vector<int32_t>(rows.begin(), rows.end()));
}

bool GridWidthsValid(const TRememberedGrid& grid, const TFloatList& fractions) {
  if (fractions.Count() != grid.ColCount()) return false;
  // The test is negated so that NaN, for which both comparisons are false, is refused too.
  for (int i = 0; i < fractions.Count(); ++i)
    if (!(fractions[i] > 0 && fractions[i] <= 100)) return false;
  return true;
}

bool RestoreGridSettings(TRememberedGrid& grid, TMemento& memento,
                         const std::vector<float>* defaults, bool useDefaults) {
  if (!useDefaults && memento.FloatListCount() != 1) return false;
  // Both integer lists must be there, since list 1 is read at the end.
  const bool hasSortState = memento.IntListCount() == 2;
  if (hasSortState) {
    const TIntList& state = *memento.IntList(0);
    if (state.Count() > 0 && state[0] >= 0 && state[0] < grid.ColCount())
      grid.SetSortColumn(state[0]);
    if (state.Count() > 1) grid.SetSortDirection(state[1]);
    if (state.Count() > 2) grid.SetTopRow(state[2]);
  }
  const int width = grid.GridWidth();
  bool answer = false, restored = false;
  if (!useDefaults) {
    answer = MementoFloatShapeIs(memento, {grid.ColCount()});
    const TFloatList& stored = *memento.FloatList(0);
    // Without defaults only the count must match, so negative widths are restored as well.
    if ((GridWidthsValid(grid, stored) || !defaults) && stored.Count() == grid.ColCount()) {
      for (int c = 0; c < grid.ColCount(); ++c) {
        // A column leaves at least 10 pixels free: at width 400 a stored 1.0 is capped at 390 /
        // 400 = 0.975. A stored -0.0025 takes the other branch and sets -1.
        if (width > 10 && stored[c] > 0)
          grid.SetColShare(c, std::min<double>(stored[c], (width - 10.0) / width));
        else
          grid.SetColWidth(c, std::min(RoundToInt(stored[c] * width), width - 10));
      }
      restored = true;
    }
  }
  if (!restored && defaults) {
    if (static_cast<int>(defaults->size()) == grid.ColCount()) {
      TFloatList fractions;
      for (int c = 0; c < grid.ColCount(); ++c) {
        grid.SetColShare(c, (*defaults)[c] / 100.0);
        fractions.Add((*defaults)[c] / 100);
      }
      SetMementoFloatList(memento, 0, fractions);
    } else {
      ShowMessageFmtBeep("Het defaultAantal kolommen is %d, het werkelijke aantal is %d",
                         static_cast<int>(defaults->size()), grid.ColCount());
    }
  }
  if (hasSortState) {
    grid.ClearSelection();
    // The grid may have fewer rows now: with RowCount 10, rows 1 to 8 are selected again and
    // others skipped.
    for (int32_t r : *memento.IntList(1)) {
      if (r > 0 && r < grid.RowCount() - 1) grid.SelectRow(r);
      const std::vector<int> selected = grid.SelectedRows();
      if (grid.RowSelectMode() && !selected.empty()) grid.SetCurrentRow(selected.front());
    }
  }
  return answer;
}
