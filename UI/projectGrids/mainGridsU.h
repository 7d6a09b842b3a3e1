// The main window's project grids as widgets. Kept apart from the window's
// own unit because the grid headers and the business classes each declare a
// notify-event type of their own; the window reaches its grids only through
// these functions, with row objects as plain objects.
// Thread-safety: GUI thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QImage;
class QWidget;
class TObject;
class TSortGrid;

struct TMainGridEvents {
  std::function<void()> rowSelected;
  // A cell's typed value, when the edit is committed.
  std::function<void(int col, int row, const std::string& value)> cellChanged;
  // Tabs 1 and 2: the window sorts itself; empty for tab 0.
  std::function<void(int col, bool ascending)> customSort;
  // A double click on a cell, dx pixels from its left edge.
  std::function<void(int col, int row, int dx)> doubleClick;
  // The ellipsis button (or Space) of a customer cell.
  std::function<void(int col, int row)> ellipsis;
  // The date picker of a date cell: the date it opens on, the date chosen.
  std::function<double(int col, int row)> getDate;
  std::function<void(int col, int row, double date)> setDate;
};

namespace MainGridView {

// The pictures of a sent and an unsent invoice, 16 by 16; other invoice
// lists show them too.
const QImage& VerstuurdPlaatje(bool verstuurd);

TSortGrid* NewGrid(QWidget* parent, int tab, TMainGridEvents events);
QWidget* AsWidget(TSortGrid* grid);
// Captions, header height and the remembered layout (or, with reset, the
// default widths).
void Setup(TSortGrid* grid, int tab, bool reset);
void SaveLayout(TSortGrid* grid);
// The rows after the header (at least one, empty), with their texts.
void SetRows(TSortGrid* grid, int tab, const std::vector<TObject*>& rows);
std::vector<TObject*> Rows(TSortGrid* grid);
void RefreshTexts(TSortGrid* grid, int tab);
int Row(TSortGrid* grid);
void SetRow(TSortGrid* grid, int row);
int Col(TSortGrid* grid);
void SetCol(TSortGrid* grid, int col);
int RowCount(TSortGrid* grid);
int ColCount(TSortGrid* grid);
int ColWidth(TSortGrid* grid, int col);
// The width column shares are taken of.
int GridWidth(TSortGrid* grid);
TObject* RowObject(TSortGrid* grid, int row);
std::string Cell(TSortGrid* grid, int col, int row);
// Sorts as a click on the column's header does.
void SortByColumn(TSortGrid* grid, int col);

}  // namespace MainGridView
