// What the calculation editor's grid does when an edited cell is left: the
// editability asked, the validation run, and the cell given the checked or
// the old text. Shared by the tests of every calculation editor.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "UI/calc/calcFormU.h"
#include "compon/SortGrid.h"

inline bool BewerkGridCel(TbaseCalcForm& form, int col, TObject* element,
                          const std::string& tekst) {
  TSortGrid* grid = form.Grid();
  const int row = form.RijVan(element);
  EXPECT_GT(row, 0);
  EXPECT_GE(col, 0);
  bool bewerkbaar = false;
  grid->OnIsEditable(grid, col, row, bewerkbaar);
  if (!bewerkbaar) return false;
  std::string nieuw = tekst;
  bool geldig = true;
  const std::string oud = grid->Cells(col, row);
  grid->OnCellValidate(grid, col, row, oud, nieuw, geldig);
  grid->SetCells(col, row, geldig ? nieuw : oud);
  return geldig;
}
