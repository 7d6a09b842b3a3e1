// Lists of memory streams: deep copy and creation with empty streams.
#include "All/memStrmLi.h"

// Fills lists with memory streams of their own, either copies of another list's contents or new
// empty ones.
void TMemStrmList::Assign(const TTypedList& other) {
  ZYL_ASSERT(Is<TMemStrmList>(&other), "TMemStrmList.Assign needs another TMemStrmList");
  ZYL_ASSERT(OwnsItem(), "TMemStrmList.Assign needs a list that owns its streams");
  // Clear would otherwise free the very streams that are about to be copied.
  if (&other == this) return;
  Clear();
  for (TObject* obj : other.Items()) {
    auto* source = static_cast<TMemoryStream*>(obj);
    source->SetPosition(0);
    auto copy = std::make_unique<TMemoryStream>();
    copy->CopyFrom(*source, 0);
    // Rewound so that a reader starts at the first byte.
    copy->SetPosition(0);
    Add(copy.release());
  }
}

void TMemStrmListO::EnsureCount(int n) {
  while (Count() < n)
    Add(new TMemoryStream());
}

std::unique_ptr<TMemStrmListO> NewMemStrmListO(int n) {
  auto list = std::make_unique<TMemStrmListO>();
  list->EnsureCount(n);
  return list;
}
