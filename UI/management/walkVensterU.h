// What the management windows that run a project walker share: closing while
// the walk runs aborts it and closes once the walker returned (so no callback
// reaches a freed window), and the grid after a finished walk.
// Thread-safety: GUI thread only.
#pragma once

class TBaseProjectWalker;
class TSortGrid;

class TWalkSluiting {
 public:
  // While the walk runs, a close with this result is held back and the walk
  // asked to stop; true when the close must wait.
  bool Uitstellen(bool bezig, TBaseProjectWalker* walker, int result);
  // The result of a close asked for during the walk, or -1.
  int Uitgesteld() const { return resultaat_; }

 private:
  int resultaat_ = -1;
};

// After a finished walk: the rows sorted again (when there are any), the grid
// focused on its first row.
void ToonGridNaWalk(TSortGrid& grid);
