// Loading and storing grid layouts.
#include "compon/setup.h"

#include <cmath>
#include <vector>

#include "All/widgets/zylComponents.h"
#include "classes/ports/baseSessionDataU.h"
#include "compon/SortGrid.h"
#include "compon/gridSettingsU.h"

namespace {

// Widths are stored as fractions of the grid's width; a hidden column's is
// a small negative one. Anything else comes from a damaged store.
bool LayoutFits(const TMemento& memento, int colCount) {
  // A memento without widths has nothing that could clash with the grid's columns.
  if (memento.FloatListCount() == 0) return true;
  if (memento.FloatListCount() != 1) return false;
  const TFloatList& widths = *memento.FloatList(0);
  // This is what a grid of width 0 stores.
  if (widths.Count() == 0) return true;
  if (widths.Count() != colCount) return false;
  // NaN fails neither comparison, hence isfinite. A width of -1 in a grid of 400 is stored as
  // -0.0025 and passes.
  for (int i = 0; i < widths.Count(); ++i)
    if (!std::isfinite(widths[i]) || widths[i] < -1 || widths[i] > 100) return false;
  return true;
}

}  // namespace

TMemento* GridLayoutMemento(int tag) {
  TMemento* memento =
      gSessionRoles.forms ? gSessionRoles.forms->GetFormState(GridMementoClassId, tag) : nullptr;
  // The local store serves both when the session has no forms role and when that role answers no
  // memento.
  return memento ? memento : LocalFormStates().GetMemento(GridMementoClassId, tag);
}

bool LoadGridColumns(TSortGrid* grid, std::initializer_list<float> percentages, bool useDefaults) {
  TFloatList list;
  for (float p : percentages)
    list.Add(p);
  // The list is passed even when empty, so it counts as given and its length must match the
  // columns once it is used.
  return LoadGridColumnsList(grid, &list, useDefaults);
}

bool LoadGridColumnsList(TSortGrid* grid, const TFloatList* percentages, bool useDefaults) {
  try {
    const int tag = GetTag(grid);
    // The error raised here is caught below, so Tag 0 answers false before a memento is looked up.
    ZYL_ASSERT(tag != 0, "setup: een grid zonder Tag");
    TMemento* memento = GridLayoutMemento(tag);
    std::vector<float> defaults;
    if (percentages)
      for (int i = 0; i < percentages->Count(); ++i)
        defaults.push_back((*percentages)[i]);
    if (!LayoutFits(*memento, grid->ColCount())) {
      // This drops the sort state and selection too. The call below passes true because a memento
      // without a float list is otherwise turned away at once.
      memento->Clear();
      if (percentages) RestoreGridSettings(*grid, *memento, &defaults, true);
      return false;
    }
    return RestoreGridSettings(*grid, *memento, percentages ? &defaults : nullptr, useDefaults);
  } catch (const std::exception&) {
    return false;
  }
}

void SaveGridColumns(TSortGrid* grid) {
  const int tag = GetTag(grid);
  if (tag != 0) StoreGridSettings(*grid, GridLayoutMemento(tag));
}
