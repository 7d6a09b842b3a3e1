// TTypedList: item-class checks, ownership and the list operations every list
// of the program inherits.
#include "All/TypedLi.h"

#include <algorithm>

#include "All/Intlist.h"
#include "All/zylFormat.h"
#include "platform/scopeGuard.h"

// Holds raw object pointers in one vector, checks their class as they enter and, when owning,
// deletes them as they are removed or when the list dies. The compound operations build on a few
// virtual ones: Remove, Extract, Truncate and KeepIndexes go through Delete, while Assign, AddList
// and a growing SetCount go through Add, so a descendant's override takes part in them. Item class
// and ownership are settled while the list is empty, so one setting holds for all entries.
TTypedList::~TTypedList() {
  if (ownsItem_)
    for (TObject* obj : items_)
      delete obj;
}

void TTypedList::SetItemClass(TClass itemClass) {
  // Setting the same class again is accepted even on a filled list.
  if (itemClass == itemClass_) return;
  ZYL_ASSERT(items_.empty(), "Item class of a typed list changed while it holds items");
  itemClass_ = itemClass;
}

void TTypedList::SetOwnsItem(bool ownsItem) {
  if (ownsItem == ownsItem_) return;
  if (!items_.empty()) throw Exception("OwnsItem can only be changed with an empty list");
  ownsItem_ = ownsItem;
}

void TTypedList::CheckItemClass(const TObject* obj) const {
  // A nil object passes here, which is why Add, Insert and Put assert against it themselves.
  if (itemClass_ == nullptr || obj == nullptr || obj->InheritsFrom(itemClass_)) return;
  throw Exception(std::string(itemClass_->name) + " expected but parameter has type " +
                  obj->ClassName());
}

void ListIndexError(int index) {
  throw EListError(Format("List index out of bounds (%d)", index));
}

TObject* TTypedList::Get(int index) const {
  CheckListIndex(index, Count());
  return items_[index];
}

void TTypedList::Put(int index, TObject* obj) {
  CheckListIndex(index, Count());
  ZYL_ASSERT(obj != nullptr, "nil in typed list");
  CheckItemClass(obj);
  items_[index] = obj;
}

TObject* TTypedList::Add(TObject* obj) {
  ZYL_ASSERT(obj != nullptr, "nil in typed list");
  CheckItemClass(obj);
  items_.push_back(obj);
  return obj;
}

void TTypedList::Insert(int index, TObject* obj) {
  // The limit is one higher than elsewhere, so index Count() appends: a list of 3 accepts 0 to 3.
  CheckListIndex(index, Count() + 1);
  ZYL_ASSERT(obj != nullptr, "nil in typed list");
  CheckItemClass(obj);
  items_.insert(items_.begin() + index, obj);
}

bool TTypedList::Delete(int index) {
  CheckListIndex(index, Count());
  TObject* obj = items_[index];
  // Out of the list before it is freed, so a destructor that looks at the list
  // never meets a dangling entry.
  items_.erase(items_.begin() + index);
  if (ownsItem_) delete obj;
  return true;
}

void TTypedList::Clear() {
  std::vector<TObject*> old;
  // The list is already empty when the destructors run, so one that looks at it meets no freed
  // entry.
  old.swap(items_);
  if (ownsItem_)
    for (TObject* obj : old)
      delete obj;
}

void TTypedList::Move(int fromIndex, int toIndex) {
  if (fromIndex == toIndex) {
    CheckListIndex(fromIndex, Count());
    return;
  }
  CheckListIndex(fromIndex, Count());
  CheckListIndex(toIndex, Count());
  TObject* obj = items_[fromIndex];
  items_.erase(items_.begin() + fromIndex);
  // The target counts in the list after the removal, so the item ends exactly at toIndex: Move(0,
  // 2) turns A B C D into B C A D.
  items_.insert(items_.begin() + toIndex, obj);
}

int TTypedList::IndexOf(const TObject* obj) const {
  auto it = std::find(items_.begin(), items_.end(), obj);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TTypedList::Assign(const TTypedList& other) {
  if (ownsItem_) throw Exception("clonen van owned typedlist");
  if (&other == this) return;
  // All items are checked before Clear, so a wrong class raises while the old contents are still
  // there.
  for (TObject* obj : other.items_)
    CheckItemClass(obj);
  Clear();
  for (TObject* obj : other.items_)
    Add(obj);
}

void TTypedList::SetCount(int newCount) {
  // A negative count empties the list here, whereas Truncate ignores one.
  if (newCount < 0) newCount = 0;
  if (newCount > Count()) {
    ZYL_ASSERT(ownsItem_, "SetCount can only grow a typed list that owns its items");
    ZYL_ASSERT(itemClass_ != nullptr, "SetCount needs an item class to grow a typed list");
    while (Count() < newCount) {
      TObject* obj = itemClass_->CreateInstance();
      ZYL_ASSERT(obj != nullptr, std::string("Cannot create an instance of ") + itemClass_->name);
      Add(obj);
    }
  } else {
    Truncate(newCount);
  }
}

bool TTypedList::Remove(TObject* obj) {
  CheckItemClass(obj);
  const int index = IndexOf(obj);
  if (index < 0) return false;
  Delete(index);
  return true;
}

TObject* TTypedList::Extract(int index) {
  if (!ValidIndex(index)) return nullptr;
  TObject* obj = items_[index];
  // Ownership off for the removal only, so that a Delete of a descendant runs
  // without freeing; restored whatever happens.
  const bool owns = ownsItem_;
  // Written directly because SetOwnsItem raises while the list holds items.
  ownsItem_ = false;
  auto restoreOwnership = platform::OnExit([&] { ownsItem_ = owns; });
  Delete(index);
  return obj;
}

TObject* TTypedList::ExtractItem(TObject* obj) {
  // An object not found gives index -1, which Extract answers with nullptr.
  return Extract(IndexOf(obj));
}

void TTypedList::AddList(const TTypedList& other) {
  if (&other == this) {
    // Adding while walking the same vector could invalidate the iterators, so a copy is walked: A
    // B becomes A B A B.
    const std::vector<TObject*> copy = items_;
    for (TObject* obj : copy)
      Add(obj);
    return;
  }
  for (TObject* obj : other.items_)
    Add(obj);
}

void TTypedList::KeepIndexes(const TIntList& indexes) {
  // Runs backwards because each Delete shifts the later entries down; the indexes still to be
  // tested keep their meaning.
  for (int i = Count() - 1; i >= 0; --i)
    if (indexes.IndexOf(i) < 0) Delete(i);
}

void TTypedList::Truncate(int newCount) {
  if (newCount < 0) return;
  while (Count() > newCount)
    Delete(Count() - 1);
}

void TTypedList::DeleteLast() {
  Delete(Count() - 1);
}

TObject* TTypedList::FindSame(TObject* obj) const {
  const int index = IndexOf(obj);
  // Without a match the caller gets its own object back, not nullptr.
  return index >= 0 ? items_[index] : obj;
}

void TTypedList::Sort(TListSortCompareCtx compare, void* context) {
  Sort([compare, context](TObject* a, TObject* b) { return compare(context, a, b); });
}

void TTypedList::Sort(const std::function<int(TObject*, TObject*)>& compare) {
  // Only a negative compare result counts as less, so items that compare equal keep their order.
  zyl_detail::SafeSort(items_, [&compare](TObject* a, TObject* b) { return compare(a, b) < 0; });
}
