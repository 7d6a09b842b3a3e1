// TTypedList, the base of every list of objects in the program: it accepts only
// items of one item class and, when OwnsItem is on, deletes them.
//
// Using it:
//   class TKlant : public TObject { ZYL_CLASS(TKlant, TObject) ... };
//   ZYL_DECLARE_LISTS(TKlant)            // TKlantList (non-owning), TKlantListO (owning)
//   ZYL_DECLARE_LISTS_FROM(TBedrijf, TKlantList)   // TBedrijfList derives from TKlantList
//
//   TKlantListO klanten;                 // owns: Delete/Remove/Clear/Truncate/destructor free
//   TKlant* k = klanten.Add(new TKlant); // Add/Get/[]/Last/Extract answer TKlant*
//   for (TKlant* x : klanten) ...        // range-for over the item type
//   klanten.Sort([](TKlant* a, TKlant* b) { return a->nr - b->nr; });
//
// Writing a list with operations of its own: derive from TTypedListOf<TItem, TBaseList>
// (TBaseList = TTypedList or the list of the item's base class), put ZYL_CLASS in it,
// then ZYL_DECLARE_LISTO(TItem) for the owning variant. Override the virtual IndexOf
// to find by key (Remove and FindSame follow), Assign, Add, Delete, Clear as needed.
//
// Errors: a wrong item class raises Exception "<item class> expected but parameter has
// type <class>"; an index outside the list raises EListError; adding nullptr and growing
// a non-owning list with SetCount are programming errors (EZylAssertion).
// Not thread-safe: a list is used by one thread at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <type_traits>
#include <vector>

#include "All/zylBase.h"

class TIntList;

// The class library's list index error (EListError) unless 0 <= index < limit;
// shared by every list of values.
[[noreturn]] void ListIndexError(int index);
inline void CheckListIndex(int index, int limit) {
  if (index < 0 || index >= limit) ListIndexError(index);
}

namespace zyl_detail {
// A bottom-up merge sort: it never reads outside the array, even when a
// caller's compare is inconsistent (std::sort may), and its stability does no
// harm where callers expect none.
template <class T, class Less>
void SafeSort(std::vector<T>& items, Less less) {
  const size_t n = items.size();
  if (n < 2) return;
  std::vector<T> buffer(n);
  std::vector<T>* from = &items;
  std::vector<T>* to = &buffer;
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi)
        (*to)[k++] =
            less((*from)[j], (*from)[i]) ? std::move((*from)[j++]) : std::move((*from)[i++]);
      while (i < mid)
        (*to)[k++] = std::move((*from)[i++]);
      while (j < hi)
        (*to)[k++] = std::move((*from)[j++]);
    }
    std::swap(from, to);
  }
  if (from != &items) items = std::move(*from);
}
}  // namespace zyl_detail

// Compare function of Sort with a caller's context: negative, zero or positive.
using TListSortCompareCtx = int (*)(void* context, TObject* item1, TObject* item2);

class TTypedList : public TObject {
  ZYL_CLASS(TTypedList, TObject)
 public:
  // Create: no item class (any object is accepted) and not owning; lists of the
  // naming rule replace it by their own default constructor.
  TTypedList() = default;
  // CreateTyped.
  TTypedList(TClass itemClass, bool ownsItem) : itemClass_(itemClass), ownsItem_(ownsItem) {}
  ~TTypedList() override;
  TTypedList(const TTypedList&) = delete;
  TTypedList& operator=(const TTypedList&) = delete;

  TClass ItemClass() const { return itemClass_; }
  void SetItemClass(TClass itemClass);
  bool OwnsItem() const { return ownsItem_; }
  void SetOwnsItem(bool ownsItem);

  int Count() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  bool NotEmpty() const { return !items_.empty(); }
  bool ValidIndex(int index) const { return index >= 0 && index < Count(); }

  void CheckItemClass(const TObject* obj) const;

  // Not virtual so that typed lists can answer their own item type from Get.
  TObject* Get(int index) const;
  TObject* operator[](int index) const { return Get(index); }
  TObject* Last() const { return items_.empty() ? nullptr : items_.back(); }

  // Replaces the entry; the replaced item is never freed.
  virtual void Put(int index, TObject* obj);
  virtual TObject* Add(TObject* obj);
  virtual void Insert(int index, TObject* obj);
  // Frees the item first when owning; always answers true.
  virtual bool Delete(int index);
  virtual void Clear();
  virtual void Move(int fromIndex, int toIndex);
  // Identity by default; descendants may find by key.
  virtual int IndexOf(const TObject* obj) const;
  // Refused on an owning list ("clonen van owned typedlist"): the same objects
  // would then be owned twice.
  virtual void Assign(const TTypedList& other);
  // Grows with new instances of the item class (owning lists only), shrinks
  // from the end.
  virtual void SetCount(int newCount);

  bool Remove(TObject* obj);
  TObject* Extract(int index);
  TObject* ExtractItem(TObject* obj);
  void AddList(const TTypedList& other);
  void KeepIndexes(const TIntList& indexes);
  void Truncate(int newCount);
  void DeleteLast();
  TObject* FindSame(TObject* obj) const;

  void Sort(TListSortCompareCtx compare, void* context);
  void Sort(const std::function<int(TObject*, TObject*)>& compare);

  const std::vector<TObject*>& Items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<TObject*> items_;
  TClass itemClass_ = nullptr;
  bool ownsItem_ = false;
};

// Typed face of a list: the item type T at every call site, stacked on any
// list class Base (TTypedList or the list of T's base class).
template <class T, class Base = TTypedList>
class TTypedListOf : public Base {
 public:
  using ItemType = T;

  TTypedListOf() { this->SetItemClass(T::StaticClass()); }

  class iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T*;
    iterator() = default;
    explicit iterator(std::vector<TObject*>::const_iterator it) : it_(it) {}
    T* operator*() const { return static_cast<T*>(*it_); }
    iterator& operator++() {
      ++it_;
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++it_;
      return old;
    }
    iterator& operator--() {
      --it_;
      return *this;
    }
    iterator& operator+=(difference_type n) {
      it_ += n;
      return *this;
    }
    iterator operator+(difference_type n) const { return iterator(it_ + n); }
    difference_type operator-(const iterator& other) const { return it_ - other.it_; }
    T* operator[](difference_type n) const { return static_cast<T*>(it_[n]); }
    bool operator==(const iterator& other) const = default;
    auto operator<=>(const iterator& other) const = default;

   private:
    std::vector<TObject*>::const_iterator it_;
  };

  T* Get(int index) const { return static_cast<T*>(Base::Get(index)); }
  T* operator[](int index) const { return Get(index); }
  T* Last() const { return static_cast<T*>(Base::Last()); }
  T* First() const { return this->IsEmpty() ? nullptr : Get(0); }

  using Base::Add;
  T* Add(T* obj) { return static_cast<T*>(Base::Add(static_cast<TObject*>(obj))); }
  T* Extract(int index) { return static_cast<T*>(Base::Extract(index)); }
  T* ExtractItem(T* obj) { return static_cast<T*>(Base::ExtractItem(obj)); }
  T* FindSame(T* obj) const { return static_cast<T*>(Base::FindSame(obj)); }

  using Base::Sort;
  // Sort with a compare of two items of the item type.
  template <class F>
  requires std::is_invocable_r_v<int, F, T*, T*>
  void Sort(F compare) {
    Base::Sort(std::function<int(TObject*, TObject*)>([&compare](TObject* a, TObject* b) {
      return compare(static_cast<T*>(a), static_cast<T*>(b));
    }));
  }

  iterator begin() const { return iterator(this->Items().begin()); }
  iterator end() const { return iterator(this->Items().end()); }
};

// The naming rule in one line. The list classes carry class descriptors of
// their own, so "is this a TKlantList" works as for any object.
#define ZYL_DECLARE_LIST(Item, BaseList)                   \
  class Item##List : public TTypedListOf<Item, BaseList> { \
    ZYL_CLASS(Item##List, BaseList)                        \
  };

#define ZYL_DECLARE_LISTO(Item)           \
  class Item##ListO : public Item##List { \
    ZYL_CLASS(Item##ListO, Item##List)    \
   public:                                \
    Item##ListO() { SetOwnsItem(true); }  \
  };

#define ZYL_DECLARE_LISTS(Item)      \
  ZYL_DECLARE_LIST(Item, TTypedList) \
  ZYL_DECLARE_LISTO(Item)

#define ZYL_DECLARE_LISTS_FROM(Item, BaseList) \
  ZYL_DECLARE_LIST(Item, BaseList)             \
  ZYL_DECLARE_LISTO(Item)
