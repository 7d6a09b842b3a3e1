// Lists of memory streams (rich-text parts of letters and the like).
#pragma once

#include <memory>

#include "All/TypedLi.h"
#include "All/zylStream.h"

class TMemStrmList : public TTypedListOf<TMemoryStream> {
  ZYL_CLASS(TMemStrmList, TTypedList)
 public:
  // Deep copy: new streams holding the whole contents of the other list's
  // streams (whose positions are set to 0). Only an owning list may receive
  // them, and only from another TMemStrmList.
  void Assign(const TTypedList& other) override;
};

class TMemStrmListO : public TMemStrmList {
  ZYL_CLASS(TMemStrmListO, TMemStrmList)
 public:
  TMemStrmListO() { SetOwnsItem(true); }
  // Adds empty streams until Count reaches n.
  void EnsureCount(int n);
};

// A new owning list holding n empty memory streams.
std::unique_ptr<TMemStrmListO> NewMemStrmListO(int n);
