// Keeping a grid's layout between runs: a form gives a grid its remembered
// layout back when it opens (column widths, sort column and direction, top
// row, selected rows) and stores it when it closes. The layout is the memento
// (1001, the grid's Tag); grids sharing a Tag share it, a grid with Tag 0 has
// none.
// Thread-safety: GUI thread only.
#pragma once

#include <initializer_list>

#include "All/floatList.h"
#include "classes/memento/memento.h"

class TSortGrid;

// The grid's layout memento (created when missing); from the session, or
// from the local store without one.
TMemento* GridLayoutMemento(int tag);

// Percentages: one per column, in per cent of the grid's width. Answers
// whether the stored widths fitted the grid. A grid without a Tag, or an
// error while restoring, answers false and keeps its layout. A stored layout
// made for other columns, or damaged, is dropped as a whole: then only the
// percentages apply (when given).
bool LoadGridColumns(TSortGrid* grid, std::initializer_list<float> percentages, bool useDefaults);
bool LoadGridColumnsList(TSortGrid* grid, const TFloatList* percentages, bool useDefaults);
// Stores the layout; nothing for a grid without a Tag.
void SaveGridColumns(TSortGrid* grid);
