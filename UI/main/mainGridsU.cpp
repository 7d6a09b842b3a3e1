/*
 * Puts the sort grid of the main window's project tabs behind free functions, with titles, widths,
 * cell texts and edit rules taken from MainGrid by tab index. Row 0 holds the titles; data rows
 * start at 1 and each may carry a TObject. NewGrid makes the grid, Setup gives it its columns, and
 * SetRows attaches the objects, after which RefreshTexts derives the texts from them. The handlers
 * keep the tab given to NewGrid, so later calls for that grid must pass the same one.
 */
#include "UI/main/mainGridsU.h"

#include "UI/main/core/mainGridModelU.h"
#include "compon/SortGrid.h"
#include "compon/setup.h"

namespace MainGridView {

// tab indexes the three names and MainGrid::GridTags unchecked, so it must be 0, 1 or 2. The
// handlers copy the callbacks they need, so events need not outlive this call.
TSortGrid* NewGrid(QWidget* parent, int tab, TMainGridEvents events) {
  auto* grid = new TSortGrid(parent);
  static const char* const names[] = {"grOfferteProjecten", "grOrderProjecten",
                                      "grFactuurProjecten"};
  grid->setObjectName(names[tab]);
  grid->setProperty("tag", MainGrid::GridTags[tab]);
  grid->OnRowSelected = [rowSelected = events.rowSelected](QObject*) {
    if (rowSelected) rowSelected();
  };
  grid->OnIsEditable = [grid, tab](QObject*, int col, int row, bool& canEdit) {
    // A row without an object, such as the blank one of an empty grid, cannot be edited.
    TObject* rij = grid->GetRowObject(row);
    canEdit = rij != nullptr && MainGrid::IsEditable(tab, *rij, col);
  };
  grid->OnGetSortStyle = [tab](QObject*, int col, TSortStyle& style) {
    style = MainGrid::IsDatumSoort(MainGrid::ProjectSoort(tab, col)) ? ssDateTime : ssNormal;
  };
  grid->OnCellValidate = [changed = events.cellChanged](QObject*, int col, int row,
                                                        const std::string&, std::string& value,
                                                        bool& valid) {
    // The edit is accepted whatever the callback does, as valid is not passed on to it.
    valid = true;
    if (changed) changed(col, row, value);
  };
  if (events.customSort)
    grid->onCustomSort = [sort = events.customSort](QObject*, int col, TSortDirection direction) {
      sort(col, direction == sdAscending);
      return true;
    };
  return grid;
}

QWidget* AsWidget(TSortGrid* grid) {
  return grid;
}

void Setup(TSortGrid* grid, int tab, bool reset) {
  const MainGrid::TKolommen& k = MainGrid::Kolommen(tab);
  grid->SetColCount(int(k.titels.size()));
  if (grid->RowCount() < 2) grid->SetRowCount(2);
  for (size_t c = 0; c < k.titels.size(); ++c)
    grid->SetCells(int(c), 0, k.titels[c]);
  grid->SetRowHeights(0, 32);
  TFloatList widths;
  for (int w : k.breedtes)
    widths.Add(float(w));
  LoadGridColumnsList(grid, &widths, reset);
}

void SaveLayout(TSortGrid* grid) {
  SaveGridColumns(grid);
}

void SetRows(TSortGrid* grid, int tab, const std::vector<TObject*>& rows) {
  grid->ClearRows();
  // One row extra for the titles, and at least two in all: 0 or 1 objects give 2 rows, 5 give 6.
  grid->SetRowCount(std::max<int>(2, int(rows.size()) + 1));
  for (size_t i = 0; i < rows.size(); ++i)
    grid->SetRowObject(int(i) + 1, rows[i]);
  RefreshTexts(grid, tab);
}

std::vector<TObject*> Rows(TSortGrid* grid) {
  std::vector<TObject*> rows;
  // Follows the grid's present row order and skips rows without an object, so the result can be
  // shorter than RowCount() - 1.
  for (int row = 1; row < grid->RowCount(); ++row)
    if (TObject* rij = grid->GetRowObject(row)) rows.push_back(rij);
  return rows;
}

void RefreshTexts(TSortGrid* grid, int tab) {
  for (int row = 1; row < grid->RowCount(); ++row) {
    TObject* rij = grid->GetRowObject(row);
    for (int col = 0; col < grid->ColCount(); ++col)
      grid->SetCells(col, row, rij != nullptr ? MainGrid::CelTekst(tab, *rij, col) : "");
  }
}

int Row(TSortGrid* grid) {
  return grid->Row();
}
void SetRow(TSortGrid* grid, int row) {
  grid->SetRow(row);
}
int Col(TSortGrid* grid) {
  return grid->Col();
}
void SetCol(TSortGrid* grid, int col) {
  grid->SetCol(col);
}
int RowCount(TSortGrid* grid) {
  return grid->RowCount();
}
int ColCount(TSortGrid* grid) {
  return grid->ColCount();
}
TObject* RowObject(TSortGrid* grid, int row) {
  // The title row and any row out of range answer nullptr without asking the grid.
  return row >= 1 && row < grid->RowCount() ? grid->GetRowObject(row) : nullptr;
}
std::string Cell(TSortGrid* grid, int col, int row) {
  return grid->Cells(col, row);
}
void SortByColumn(TSortGrid* grid, int col) {
  grid->SortByColumn(col);
}

}  // namespace MainGridView
