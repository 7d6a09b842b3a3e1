/*
 * Holds back closing while a walker runs, and tidies the grid after a finished walk.
 */
#include "UI/management/walkVensterU.h"

#include "classes/projectWalkerU.h"
#include "compon/SortGrid.h"

bool TWalkSluiting::Uitstellen(bool bezig, TBaseProjectWalker* walker, int result) {
  if (!bezig) return false;
  resultaat_ = result;
  if (walker != nullptr) walker->Abort();
  return true;
}

void ToonGridNaWalk(TSortGrid& grid) {
  // Without a record in row 1 there is nothing to sort.
  if (grid.GetRowObject(1) != nullptr) grid.Resort();
  grid.setFocus();
  grid.SetRow(1);
}
