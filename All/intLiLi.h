// Lists of value lists (integers, Booleans, floats, strings) with their stream
// format: int32 number of lists, then each inner list in its own format.
#pragma once

#include <memory>

#include "All/Intlist.h"
#include "All/TypedLi.h"
#include "All/XStringList.h"
#include "All/boolList.h"
#include "All/floatList.h"
#include "All/zylStream.h"

// The shared stream operations of a list of value lists.
template <class Inner>
class TValueListListOf : public TTypedListOf<Inner> {
 public:
  void SaveToStream(TStream& stream) const {
    stream.WriteInt32(this->Count());
    for (Inner* inner : *this)
      inner->SaveToStream(stream);
  }
  // Appends one new inner list per entry. Only an owning list may load: the
  // new lists would otherwise have no owner. The lists read before a stream
  // error stay.
  void LoadFromStream(TStream& stream) {
    ZYL_ASSERT(this->OwnsItem(), "LoadFromStream needs a list that owns its items");
    const int32_t n = stream.ReadInt32();
    for (int32_t i = 0; i < n; ++i) {
      auto inner = std::make_unique<Inner>();
      inner->LoadFromStream(stream);
      this->Add(inner.release());
    }
  }
};

#define ZYL_DECLARE_VALUE_LIST_LISTS(Name, Inner) \
  class Name : public TValueListListOf<Inner> {   \
    ZYL_CLASS(Name, TTypedList)                   \
  };                                              \
  class Name##O : public Name {                   \
    ZYL_CLASS(Name##O, Name)                      \
   public:                                        \
    Name##O() { SetOwnsItem(true); }              \
  };

ZYL_DECLARE_VALUE_LIST_LISTS(TintListList, TIntList)
ZYL_DECLARE_VALUE_LIST_LISTS(TBoolListList, TBoolList)
ZYL_DECLARE_VALUE_LIST_LISTS(TFloatListList, TFloatList)
ZYL_DECLARE_VALUE_LIST_LISTS(TStringListList, TXStringList)
