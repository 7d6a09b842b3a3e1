// Helpers for filter tests: a filter made to test every record instead of
// asking its indexes, and the records of a bitmap.
#pragma once

#include <cstdint>
#include <vector>

#include "dbengine/kluisFilter.h"
#include "dbengine/sql/exprToken.h"
#include "dbengine/sql/recordsBitmap.h"

// No node of the filter's tree is answered from an index any more.
inline void ForceScan(const TExpToken* t) {
  if (t == nullptr) return;
  const_cast<TExpToken*>(t)->OptimizeLevel = 0;
  ForceScan(t->Left);
  ForceScan(t->Right);
  for (const TExpToken* a : t->Arguments)
    ForceScan(a);
}

inline std::vector<int32_t> Records(const TRecordsBitmap& b) {
  std::vector<int32_t> out;
  for (int32_t r = 1; r <= b.Size(); ++r)
    if (b.GetBit(r)) out.push_back(r);
  return out;
}
