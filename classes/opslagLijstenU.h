// The lines of an owner that are saved with it (a work profile's lines, a
// glass profile's choices): the lines, those to insert at the next save and
// those to delete then. A line removed before it was ever stored is never
// inserted.
#pragma once

#include <memory>

#include "classes/IDObject.h"

template <class TItem, class TList, class TListO>
class TOpslagLijsten {
 public:
  TListO regels;      // owned
  TList nieuw;        // the lines to insert (pointing into regels)
  TListO verwijderd;  // owned, waiting for deletion

  TItem* Add(std::unique_ptr<TItem> regel, bool isNieuw) {
    TItem* added = regels.Add(regel.release());
    if (isNieuw) nieuw.Add(added);
    return added;
  }
  // The line at index waits for deletion (with bewaar) or is freed at once;
  // either way it is not inserted any more.
  void NeemWeg(int index, bool bewaar) {
    TItem* regel = regels.Get(index);
    const int n = nieuw.IndexOf(regel);
    if (n >= 0) nieuw.Delete(n);
    if (bewaar)
      verwijderd.Add(regels.Extract(index));
    else
      regels.Delete(index);
  }
  // Lines to insert or delete, or a changed line.
  bool HeeftWijzigingen() const {
    return nieuw.NotEmpty() || verwijderd.NotEmpty() || regels.AnyNeedsSaving();
  }
  // Deletes the stored removed lines, inserts the new ones, then saves every
  // line.
  template <class Delete>
  void Bewaar(Delete deleteRow) {
    for (TItem* regel : verwijderd)
      if (regel->GetID() != -1) deleteRow(*regel);
    verwijderd.Clear();
    for (TItem* regel : nieuw)
      if (regel->GetID() == -1) regel->savenew();
    nieuw.Clear();
    for (TItem* regel : regels)
      regel->update();
  }
  void Clear() {
    nieuw.Clear();
    verwijderd.Clear();
    regels.Clear();
  }
};
