// The copy bookkeeping's look-up.
#include "classes/copyDataU.h"

TObject* TCopyData::GetKopie(const TObject* source) const {
  // Sources are compared by address, so an equal but distinct object does not match.
  for (TCpyItem* pair : pairs_)
    if (pair->Source() == source) return pair->Copy();
  return nullptr;
}
