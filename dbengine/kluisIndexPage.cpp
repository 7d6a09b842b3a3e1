// B-tree pages: packing, loading and storing, searches inside one page, and
// insertion and deletion with split, borrow, merge and root changes.
#include "dbengine/kluisIndexPage.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "dbengine/kluisIndexCache.h"
#include "dbengine/kluisIndexFile.h"
#include "dbengine/kluisScramble.h"
#include "dbengine/sql/recordsBitmap.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisError.h"
#include "platform/scopeGuard.h"

using namespace kluis;

namespace {
constexpr size_t kEntryGrowStep = 4096;

// Restores the cursor's path level when a walk up the tree ends, also by an error.
class TLevelGuard {
 public:
  explicit TLevelGuard(TIndexCursor& c) : cursor_(c), level_(c.PathLevel()) {}
  ~TLevelGuard() { cursor_.SetPathLevel(level_); }
  TLevelGuard(const TLevelGuard&) = delete;
  TLevelGuard& operator=(const TLevelGuard&) = delete;

 private:
  TIndexCursor& cursor_;
  int level_;
};

// A page the tree needs: under the write lock a change check never asks for
// a restart, so a refusal here is damage.
TPage* NeedPage(TIndexCursor& cursor, int32_t n) {
  TIndexPageCache& cache = cursor.Pages();
  TPage* page = nullptr;
  if (!cache.GetPage(&cursor, n, false, page)) cache.RaiseError(KLUIS_INDEXCORRUPT);
  return page;
}

int CommonPrefix(const uint8_t* a, const uint8_t* b, int limit) {
  int n = 0;
  while (n < limit && a[n] == b[n])
    ++n;
  return n;
}

// One big-endian word of each key: -1, 0, 1 in memcmp's order.
template <class TWord>
int CompareWord(const uint8_t* a, const uint8_t* b) {
  TWord x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  if (x == y) return 0;
  if constexpr (std::endian::native == std::endian::little) {
    if constexpr (sizeof x == 8) {
      x = __builtin_bswap64(x);
      y = __builtin_bswap64(y);
    } else {
      x = __builtin_bswap32(x);
      y = __builtin_bswap32(y);
    }
  }
  return x < y ? -1 : 1;
}

// memcmp's order as -1, 0, 1, eight (then four) bytes a step: keys are
// short, and a call per probe of a page search was a good part of every
// insert and look-up.
int CompareKeyBytes(const uint8_t* a, const uint8_t* b, int n) {
  int at = 0;
  for (; at + 8 <= n; at += 8)
    if (const int c = CompareWord<uint64_t>(a + at, b + at)) return c;
  if (at + 4 <= n) {
    if (const int c = CompareWord<uint32_t>(a + at, b + at)) return c;
    at += 4;
  }
  for (; at < n; ++at)
    if (a[at] != b[at]) return a[at] < b[at] ? -1 : 1;
  return 0;
}

int TrailingZeros(const uint8_t* key, int last, int limit) {
  int n = 0;
  while (n < limit && last - n >= 0 && key[last - n] == 0)
    ++n;
  return n;
}
}  // namespace

// ---- TIndexCursor --------------------------------------------------------------------

void TIndexCursor::PathDown() {
  if (path_.level >= TKeyPath::kMaxLevels) Pages().RaiseError(KLUIS_INDEXCORRUPT);
  ++path_.level;
  path_.deepest = std::max(path_.deepest, path_.level);
}

void TIndexCursor::ClearPath() {
  const int end = std::clamp(path_.deepest, 1, TKeyPath::kMaxLevels) + 1;
  std::fill(path_.position, path_.position + end, 0);
  std::fill(path_.parent, path_.parent + end, 0);
  path_.level = 1;
  path_.deepest = 1;
}

bool TIndexCursor::WalkPage(int32_t n, bool wantRoot, TPage*& page) {
  return WalkPage(Pages(), n, wantRoot, page);
}

bool TIndexCursor::WalkPage(TIndexPageCache& cache, int32_t n, bool wantRoot, TPage*& page) {
  if (!cache.GetPage(this, n, false, page)) return false;
  const uint8_t t = page->PageType();
  const bool rootType = t == kptRootBranch || t == kptRootLeaf;
  if (t == kptData || rootType != wantRoot || page->KeyCount() == 0) {
    cache.ReleasePage(page);
    page = nullptr;
    cache.RaiseError(KLUIS_INDEXCORRUPT);
  }
  return true;
}

bool TIndexCursor::DescendForChange(const uint8_t* key, int delta, TPage*& leaf) {
  TIndexPageCache& cache = Pages();
  leaf = nullptr;
  ClearPath();
  const int32_t root = cache.RootPage(ActiveIndex());
  TPage* page = nullptr;
  if (!WalkPage(cache, root, true, page)) return false;
  return platform::UndoOnFailure(
      [&] {
        for (;;) {
          pathPages_[PathLevel()] = page;
          if (!page->IsBranch()) break;
          int32_t pos = 0;
          page->FindKey(*this, key, pos, delta > 0);
          SetPathPosition(pos);
          if (delta != 0) page->AddSubtreeCount(pos, delta);
          const int32_t child = page->GetValue(pos);
          const int32_t parent = page->PageNumber();
          PathDown();
          SetPathParent(parent);
          cache.ReleasePage(page);
          page = nullptr;
          if (!WalkPage(cache, child, false, page)) return false;
        }
        leaf = page;
        return true;
      },
      [&] { cache.ReleasePage(page); });
}

void TIndexCursor::AdjustPathCounts(int delta) {
  TIndexPageCache& cache = Pages();
  for (int l = 1; l < path_.level; ++l) {
    const int32_t n = path_.parent[l + 1];
    // The descent's object still holds its page unless a later fetch of the
    // descent took it as a victim (it then holds that deeper page): fetched
    // anew then, as the page may be gone from the cache.
    TPage* p = pathPages_[l];
    if (p->PageNumber() == n) {
      cache.MarkUsed(p);
      p->AddSubtreeCount(path_.position[l], delta);
      continue;
    }
    p = NeedPage(*this, n);
    p->AddSubtreeCount(path_.position[l], delta);
    cache.ReleasePage(p);
  }
}

bool TIndexCursor::InsertKey(const uint8_t* key, int32_t recordNumber, bool unique) {
  TIndexPageCache& cache = Pages();
  cache.BeginChange();
  TPage* page = nullptr;
  return platform::UndoOnFailure([&] { return InsertKeyInChange(key, recordNumber, unique, page); },
                                 [&] {
                                   cache.ReleasePage(page);
                                   cache.EndChange(false);
                                 });
}

bool TIndexCursor::InsertKeyInChange(const uint8_t* key, int32_t recordNumber, bool unique,
                                     TPage*& page) {
  TIndexPageCache& cache = Pages();
  const int slot = ActiveIndex();
  if (cache.RootPage(slot) == 0) {
    page = cache.AllocPage(this);
    page->SetPageType(kptRootLeaf);
    cache.SetRootPage(slot, page->PageNumber());
    ClearPath();
  } else {
    if (!DescendForChange(key, 1, page)) cache.RaiseError(KLUIS_INDEXCORRUPT);
    int32_t pos = 0;
    page->FindInsertPosition(*this, key, pos);
    // An equal key stands where the new one would go (FindInsertPosition
    // stops on it); the counts the descent raised go back.
    if (unique && pos >= 1 && CompareKeys(page->GetKey(pos), key, page->KeySize()) == 0) {
      cache.ReleasePage(page);
      page = nullptr;
      AdjustPathCounts(-1);
      cache.EndChange(true);
      return false;
    }
    SetPathPosition(pos);
  }
  page->InsertEntry(*this, key, 1, recordNumber);
  cache.ReleasePage(page);
  page = nullptr;
  cache.EndChange(true);
  return true;
}

void TIndexCursor::AppendKeys(int32_t count, const std::function<int32_t(int32_t, uint8_t*)>& key) {
  TIndexPageCache& cache = Pages();
  uint8_t k[TPage::kAreaSize];
  uint8_t batch[TPage::kAreaSize];
  int32_t i = 0;
  int32_t value = count > 0 ? key(0, k) : 0;
  while (i < count) {
    if (cache.RootPage(ActiveIndex()) == 0) {
      InsertKey(k, value);
      if (++i < count) value = key(i, k);
      continue;
    }
    // The first key descends as InsertKey's does. A key after it that goes
    // to the end of the same leaf, the last one, would take the same path:
    // it raises the same counts on it and goes in as InsertKey puts it, until
    // one splits the leaf or belongs elsewhere.
    cache.BeginChange();
    TPage* page = nullptr;
    auto undoChange = platform::OnFailure([&] {
      cache.ReleasePage(page);
      cache.EndChange(false);
    });
    if (!DescendForChange(k, 1, page)) cache.RaiseError(KLUIS_INDEXCORRUPT);
    int32_t pos = 0;
    page->FindInsertPosition(*this, k, pos);
    SetPathPosition(pos);
    page->InsertEntry(*this, k, 1, value);
    // Keys that fit the leaf as it is are gathered and go in together; they
    // raise the path's counts together, before a key that may split the
    // leaf and at the end.
    int32_t uncounted = 0, batched = 0;
    const int order = ByteOrder();
    const int size = page->KeySize();
    const size_t stride = size_t(size) + 4;
    const bool plain = !page->IsCompressedLeaf();
    const int32_t capacity = plain ? page->GetCapacity() : 0;
    const auto putBatch = [&] {
      if (batched == 0) return;
      page->AppendEntries(batch, batched);
      SetPathPosition(page->KeyCount());
      uncounted += batched;
      batched = 0;
    };
    while (++i < count) {
      value = key(i, k);
      pos = page->KeyCount();
      const uint8_t* last = batched > 0 ? batch + size_t(batched - 1) * stride : page->GetKey(pos);
      if (page->NextPage() != 0 || GetPathPosition() != pos ||
          (order != 0 ? order * CompareKeyBytes(last, k, size) : CompareKeys(last, k, size)) >= 0)
        break;
      if (plain && pos + batched < capacity) {
        uint8_t* e = batch + size_t(batched) * stride;
        std::memcpy(e, k, size_t(size));
        PutI32(e, size_t(size), value);
        ++batched;
        continue;
      }
      putBatch();
      pos = page->KeyCount();
      AdjustPathCounts(uncounted + 1);
      uncounted = 0;
      SetPathPosition(pos);
      page->InsertEntry(*this, k, 1, value);
    }
    putBatch();
    if (uncounted != 0) AdjustPathCounts(uncounted);
    cache.ReleasePage(page);
    page = nullptr;
    cache.EndChange(true);
  }
}

void TIndexCursor::DeleteKey(const uint8_t* key) {
  TIndexPageCache& cache = Pages();
  if (cache.RootPage(ActiveIndex()) == 0) cache.RaiseError(KLUIS_INDEXCORRUPT);
  cache.BeginChange();
  TPage* page = nullptr;
  auto undoChange = platform::OnFailure([&] {
    cache.ReleasePage(page);
    cache.EndChange(false);
  });
  if (!DescendForChange(key, -1, page)) cache.RaiseError(KLUIS_INDEXCORRUPT);
  int32_t pos = 0;
  page->FindEntry(*this, key, pos);
  if (CompareKeys(page->GetKey(pos), key, page->KeySize()) != 0)
    cache.RaiseError(KLUIS_INDEXCORRUPT);
  SetPathPosition(pos);
  page->DeleteEntry(*this);
  cache.ReleasePage(page);
  page = nullptr;
  cache.EndChange(true);
}

bool TIndexCursor::FitsInPlace(const TPage& leaf, int32_t pos, const uint8_t* newKey) const {
  if (leaf.Compression() != kcNone) return false;
  const int k = leaf.KeySize();
  // Keys that order as plain bytes are compared here, as the page search does.
  const int order = ByteOrder();
  const auto compare = [&](const uint8_t* entry) {
    return order != 0 ? order * CompareKeyBytes(entry, newKey, k) : CompareKeys(entry, newKey, k);
  };
  const bool aboveBefore = pos > 1 ? compare(leaf.GetKey(pos - 1)) < 0 : leaf.PrevPage() == 0;
  if (!aboveBefore) return false;
  return pos < leaf.KeyCount() ? compare(leaf.GetKey(pos + 1)) > 0 : leaf.NextPage() == 0;
}

bool TIndexCursor::ReplaceKey(const uint8_t* oldKey, const uint8_t* newKey, int32_t recordNumber,
                              bool unique, bool oldMayBeAbsent) {
  TIndexPageCache& cache = Pages();
  cache.BeginChange();
  TPage* page = nullptr;
  return platform::UndoOnFailure(
      [&] {
        return ReplaceKeyInChange(oldKey, newKey, recordNumber, unique, oldMayBeAbsent, page);
      },
      [&] {
        cache.ReleasePage(page);
        cache.EndChange(false);
      });
}

bool TIndexCursor::ReplaceKeyInChange(const uint8_t* oldKey, const uint8_t* newKey,
                                      int32_t recordNumber, bool unique, bool oldMayBeAbsent,
                                      TPage*& page) {
  TIndexPageCache& cache = Pages();
  bool inserted = true;
  bool found = false;
  int32_t pos = 0;
  if (cache.RootPage(ActiveIndex()) != 0) {
    if (!DescendForChange(oldKey, 0, page)) cache.RaiseError(KLUIS_INDEXCORRUPT);
    page->FindEntry(*this, oldKey, pos);
    found = CompareKeys(page->GetKey(pos), oldKey, page->KeySize()) == 0;
  }
  if (!found && !oldMayBeAbsent) cache.RaiseError(KLUIS_INDEXCORRUPT);
  SetPathPosition(pos);
  if (found && FitsInPlace(*page, pos, newKey)) {
    page->SetKey(pos, newKey);
    page->SetValue(pos, recordNumber);
    if (pos == 1) page->UpdateParentKey(*this, newKey);
  } else {
    if (found) {
      AdjustPathCounts(-1);
      page->DeleteEntry(*this);
    }
    cache.ReleasePage(page);
    page = nullptr;
    inserted = InsertKey(newKey, recordNumber, unique);
  }
  cache.ReleasePage(page);
  page = nullptr;
  // The old key is gone when the new one may not come in: undone here when
  // this is the whole change, by the caller's failure otherwise.
  cache.EndChange(inserted);
  return inserted;
}

bool TIndexCursor::KeyExists(const uint8_t* key, int32_t recordNumber) {
  TIndexPageCache& cache = Pages();
  for (;;) {
    if (cache.RootPage(ActiveIndex()) == 0) return false;
    TPage* page = nullptr;
    if (!DescendForChange(key, 0, page)) continue;
    TPageRef hold(cache, page);
    int32_t pos = 0;
    return page->FindKey(*this, key, pos) &&
           (recordNumber == 0 || page->GetValue(pos) == recordNumber);
  }
}

// ---- TPage: attributes ----------------------------------------------------------------

TPage::TPage(TIndexPageCache* cache) : cache_(cache) {}

void TPage::RaiseCorrupt() const {
  cache_->RaiseError(KLUIS_INDEXCORRUPT);
}

void TPage::NewVersion() {
  // Numbered by the cache, so no two page objects ever show one version.
  if (cache_ != nullptr) version_ = ++cache_->versions_;
}

void TPage::SetWriteState(TWriteState state) {
  if (modified_ == state.modified && writeDue_ == state.due) return;
  const bool wasDirty = IsDirty();
  modified_ = state.modified;
  writeDue_ = state.modified && state.due;
  if (List != nullptr && IsDirty() != wasDirty) List->DirtyChanged(this);
}

void TPage::Touch() {
  if (Journalled()) cache_->SavePage(this);
  SetModified(true);
  NewVersion();
}

void TPage::Bind(int indexNumber, int32_t pageNumber, const TIndexDesc& desc) {
  packAll_ = true;
  NewVersion();
  indexNumber_ = indexNumber;
  pageNumber_ = pageNumber;
  const uint8_t* d = desc.Bytes();
  keySize_ = GetU16(d, TIndexDesc::kKeySize);
  unique_ = d[TIndexDesc::kUnique] != 0;
  compression_ =
      d[TIndexDesc::kCompression] <= kcFull ? d[TIndexDesc::kCompression] : uint8_t(kcNone);
  countsOmitted_ = indexNumber == TIndexPageCache::kTextSlot || d[TIndexDesc::kNoKeyCounts] != 0;
  // An object bound to another index while it still holds entries (one about
  // to be loaded) lets them go, so that its used bytes stay what it holds.
  const uint16_t stride = static_cast<uint16_t>(StrideFor(type_));
  if (stride != stride_) {
    std::fill(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(UsedBytes()), 0);
    keyCount_ = 0;
    stride_ = stride;
  }
}

int TPage::StrideFor(uint8_t type) const {
  switch (type) {
    case kptLeaf:
    case kptRootLeaf:
      return compression_ != kcNone ? keySize_ + 10 : keySize_ + 4;
    case kptRootBranch:
    case kptBranch:
      return BranchEntrySize();
    default:
      return keySize_ + 10;
  }
}

void TPage::ChangeType(uint8_t t) {
  const size_t from = Stride();
  const size_t to = size_t(StrideFor(t));
  type_ = t;
  if (to == from) return;
  const size_t count = keyCount_;
  const size_t oldUsed = std::min(count * from, entries_.size());
  stride_ = static_cast<uint16_t>(to);
  if (count == 0) return;
  ReserveEntries(keyCount_);
  // Each entry keeps its first bytes (key, value and what follows as far as
  // both strides go); bytes it gains are zero.
  uint8_t* e = entries_.data();
  const size_t keep = std::min(from, to);
  if (to > from) {
    for (size_t i = count; i-- > 0;) {
      std::memmove(e + i * to, e + i * from, keep);
      std::memset(e + i * to + keep, 0, to - keep);
    }
  } else {
    for (size_t i = 0; i < count; ++i)
      std::memmove(e + i * to, e + i * from, keep);
    std::fill(entries_.begin() + static_cast<std::ptrdiff_t>(count * to),
              entries_.begin() + static_cast<std::ptrdiff_t>(oldUsed), 0);
  }
}

void TPage::SetFree(bool free) {
  Touch();
  free_ = free;
}

uint16_t TPage::GetCapacity() const {
  if (IsBranch()) return static_cast<uint16_t>(kAreaSize / BranchEntrySize());
  if (IsLeaf() && compression_ == kcNone) return static_cast<uint16_t>(kAreaSize / (keySize_ + 4));
  return 0;
}

bool TPage::IsOverfull() const {
  if (IsCompressedLeaf()) return packedSize_ > kAreaSize;
  return keyCount_ > GetCapacity();
}

void TPage::ReserveEntries(int32_t n) {
  const size_t need = size_t(std::max(n, 0)) * size_t(Stride());
  if (entries_.size() < need)
    entries_.resize((need + kEntryGrowStep - 1) / kEntryGrowStep * kEntryGrowStep, 0);
}

void TPage::ReserveRaw() {
  if (entries_.size() < size_t(kPageSize)) entries_.resize(size_t(kPageSize), 0);
}

void TPage::SetKeyCount(uint16_t n) {
  if (n == keyCount_) return;
  Touch();
  packAll_ = true;
  ReserveEntries(n);
  keyCount_ = n;
  if (n != 0) {
    const size_t end = size_t(n) * size_t(Stride());
    std::fill(entries_.begin() + static_cast<std::ptrdiff_t>(end), entries_.end(), 0);
  }
}

void TPage::SetPageType(uint8_t t) {
  if (t == type_) return;
  Touch();
  packAll_ = true;
  ChangeType(t);
}

void TPage::SetPrevPage(int32_t n) {
  if (n == prevPage_) return;
  Touch();
  prevPage_ = n;
}

void TPage::SetNextPage(int32_t n) {
  if (n == nextPage_) return;
  Touch();
  nextPage_ = n;
}

void TPage::SetKey(int32_t pos, const uint8_t* key) {
  if (pos < 1 || pos > keyCount_) return;
  Touch();
  std::memmove(GetKey(pos), key, keySize_);
  MarkPacking(pos, pos + 1);
}

void TPage::SetValue(int32_t pos, int32_t v) {
  if (keyCount_ == 0 || pos < 1 || pos > keyCount_) return;
  Touch();
  PutI32(GetKey(pos), keySize_, v);
}

int32_t TPage::GetSubtreeCount(int32_t pos) const {
  if (IsLeaf()) return 1;
  if (!HasCounts() || keyCount_ == 0 || pos < 1 || pos > keyCount_) return 0;
  return GetI32(GetKey(pos), size_t(keySize_) + 4);
}

void TPage::SetSubtreeCount(int32_t pos, int32_t n) {
  if (!IsBranch() || countsOmitted_ || keyCount_ == 0 || pos < 1 || pos > keyCount_) return;
  // Every descent changes a count on each branch it passes: the journal
  // keeps the old count rather than the whole page.
  if (Journalled()) cache_->SaveCount(this, pos, GetI32(GetKey(pos), size_t(keySize_) + 4));
  SetModified(true);
  NewVersion();
  PutI32(GetKey(pos), size_t(keySize_) + 4, n);
}

void TPage::AddSubtreeCount(int32_t pos, int32_t delta) {
  if (!HasCounts() || pos < 1 || pos > keyCount_) return;
  uint8_t* count = GetKey(pos) + keySize_ + 4;
  const int32_t n = GetI32(count, 0);
  if (Journalled()) cache_->SaveCount(this, pos, n);
  SetModified(true);
  NewVersion();
  PutI32(count, 0, n + delta);
}

bool TPage::Journalled() const {
  return cache_ != nullptr && cache_->changeDepth_ > 0 && JournalStamp != cache_->journalOp_;
}

void TPage::UndoInsert(int32_t pos, TWriteState state) {
  const size_t stride = size_t(Stride());
  uint8_t* at = entries_.data() + size_t(pos - 1) * stride;
  std::memmove(at, at + stride, size_t(keyCount_ - pos) * stride);
  --keyCount_;
  std::memset(entries_.data() + size_t(keyCount_) * stride, 0, stride);
  packAll_ = true;
  ComputePacking();
  SetWriteState(state);
  NewVersion();
}

void TPage::UndoRemove(int32_t pos, const uint8_t* entry, TWriteState state) {
  const size_t stride = size_t(Stride());
  ReserveEntries(keyCount_ + 1);
  uint8_t* at = entries_.data() + size_t(pos - 1) * stride;
  std::memmove(at + stride, at, size_t(keyCount_ - (pos - 1)) * stride);
  std::memcpy(at, entry, stride);
  ++keyCount_;
  packAll_ = true;
  ComputePacking();
  SetWriteState(state);
  NewVersion();
}

void TPage::RestoreCount(int32_t pos, int32_t n, TWriteState state) {
  PutI32(GetKey(pos), size_t(keySize_) + 4, n);
  SetWriteState(state);
  NewVersion();
}

size_t TPage::UsedBytes() const {
  const size_t used = type_ == kptData ? size_t(kPageSize) : size_t(keyCount_) * size_t(Stride());
  return std::min(used, entries_.size());
}

int32_t TPage::SumCounts(int32_t first, int32_t last) const {
  if (!HasCounts()) return 0;
  int32_t sum = 0;
  for (int32_t i = first; i <= last; ++i)
    sum += GetI32(GetKey(i), size_t(keySize_) + 4);
  return sum;
}

int32_t TPage::GetTotalCount() const {
  return IsLeaf() ? keyCount_ : SumCounts(1, keyCount_);
}

int32_t TPage::KeysBefore(int32_t pos) const {
  if (pos <= 1) return 0;
  return IsLeaf() ? pos - 1 : SumCounts(1, std::min<int32_t>(pos - 1, keyCount_));
}

void TPage::AppendEntries(const uint8_t* entries, int32_t n) {
  if (n <= 0) return;
  if (IsCompressedLeaf() || !IsLeaf() || keyCount_ + n > GetCapacity()) RaiseCorrupt();
  Touch();
  ReserveEntries(keyCount_ + n);
  std::memcpy(entries_.data() + size_t(keyCount_) * size_t(Stride()), entries,
              size_t(n) * size_t(Stride()));
  keyCount_ = static_cast<uint16_t>(keyCount_ + n);
  ComputePacking();
}

void TPage::InsertKeyAt(const uint8_t* key, int32_t& pos) {
  pos = std::clamp<int32_t>(pos, 0, keyCount_);
  // A page not yet saved in this change only notes how to take the entry
  // out again, instead of saving its whole image.
  if (Journalled())
    cache_->SaveInsert(this, pos + 1);
  else
    Touch();
  SetModified(true);
  NewVersion();
  ReserveEntries(keyCount_ + 1);
  const size_t stride = size_t(Stride());
  uint8_t* at = entries_.data() + size_t(pos) * stride;
  std::memmove(at + stride, at, size_t(keyCount_ - pos) * stride);
  std::memset(at, 0, stride);
  std::memmove(at, key, keySize_);
  ++keyCount_;
  ++pos;
  // The new entry is not in the total yet; it and the one after it repack.
  if (IsCompressedLeaf()) at[keySize_ + 8] = kUnpacked;
  if (packTo_ >= packFrom_) {
    if (packFrom_ >= pos) ++packFrom_;
    if (packTo_ >= pos) ++packTo_;
  }
  MarkPacking(pos, pos + 1);
}

void TPage::RemoveAt(int32_t& pos) {
  if (pos < 1 || pos > keyCount_) return;
  const size_t stride = size_t(Stride());
  uint8_t* at = entries_.data() + size_t(pos - 1) * stride;
  if (Journalled())
    cache_->SaveRemove(this, pos, at, stride);
  else
    Touch();
  SetModified(true);
  NewVersion();
  if (IsCompressedLeaf() && !packAll_ && at[keySize_ + 8] != kUnpacked)
    packedTotal_ -= EntrySize(at[keySize_ + 8], at[keySize_ + 9]);
  std::memmove(at, at + stride, size_t(keyCount_ - pos) * stride);
  --keyCount_;
  if (packTo_ >= packFrom_) {
    if (packFrom_ > pos) --packFrom_;
    if (packTo_ > pos) --packTo_;
  }
  MarkPacking(pos, pos);
  std::memset(entries_.data() + size_t(keyCount_) * stride, 0, stride);
  if (pos > keyCount_) pos = keyCount_;
}

uint8_t* TPage::GetData() {
  ReserveRaw();
  return entries_.data();
}

int TPage::EntrySize(int p, int s) const {
  switch (compression_) {
    case kcDupByte:
      return keySize_ - p + 5;
    case kcTrailByte:
      return keySize_ - s + 5;
    default:
      return keySize_ - p - s + 6;
  }
}

// Prefix and suffix of entry i (0-based) as the mode packs them.
void TPage::PackEntry(int32_t i, int& p, int& s) const {
  const int k = keySize_;
  const size_t stride = size_t(Stride());
  const uint8_t* e = entries_.data() + size_t(i) * stride;
  p = 0;
  s = 0;
  if (compression_ != kcTrailByte && i > 0) p = CommonPrefix(e - stride, e, std::min(k, kMaxAffix));
  if (SplitTail(p))
    s = TrailingZeros(e, k - 5, std::min(k - p - 4, kMaxAffix));
  else if (unique_ && compression_ != kcDupByte)
    s = TrailingZeros(e, k - 1, std::min(k - p, kMaxAffix));
}

void TPage::MarkPacking(int32_t from, int32_t to) {
  packFrom_ = std::min(packFrom_, from);
  packTo_ = std::max(packTo_, to);
}

// An entry's prefix and suffix depend only on it and the key before it: a
// change repacks the entries it touched and keeps the running total, so an
// insert into a full page costs a few entries, not all of them.
void TPage::ComputePacking() {
  const int k = keySize_;
  if (!IsCompressedLeaf() || keyCount_ == 0) {
    packedSize_ = 0;
    packAll_ = false;
    packFrom_ = INT32_MAX;
    packTo_ = -1;
    return;
  }
  int32_t total = packedTotal_;
  int32_t from = std::max<int32_t>(packFrom_, 1), to = std::min<int32_t>(packTo_, keyCount_);
  if (packAll_) {
    total = 0;
    from = 1;
    to = keyCount_;
  }
  for (int32_t pos = from; pos <= to; ++pos) {
    uint8_t* e = GetKey(pos);
    if (!packAll_ && e[k + 8] != kUnpacked) total -= EntrySize(e[k + 8], e[k + 9]);
    int p, s;
    PackEntry(pos - 1, p, s);
    e[k + 8] = static_cast<uint8_t>(p);
    e[k + 9] = static_cast<uint8_t>(s);
    total += EntrySize(p, s);
  }
  packedTotal_ = total;
  packedSize_ = static_cast<uint16_t>(std::clamp<int32_t>(total, 0, 65535));
  packAll_ = false;
  packFrom_ = INT32_MAX;
  packTo_ = -1;
}

void TPage::Clear() {
  NewVersion();
  packAll_ = true;
  // Bytes after the entries are always zero: only the used ones are cleared.
  std::fill(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(UsedBytes()), 0);
  type_ = kptRootBranch;
  stride_ = static_cast<uint16_t>(StrideFor(type_));
  packedSize_ = 0;
  keyCount_ = 0;
  prevPage_ = nextPage_ = 0;
  free_ = false;
  SetModified(false);
}

bool TPage::Assign(const TPage& o) {
  NewVersion();
  packAll_ = true;
  // Bytes after the entries are always zero: only the used ones move.
  const size_t oldUsed = UsedBytes();
  SetWriteState(o.WriteState());
  pageNumber_ = o.pageNumber_;
  packedSize_ = o.packedSize_;
  keyCount_ = o.keyCount_;
  keySize_ = o.keySize_;
  stride_ = o.stride_;
  indexNumber_ = o.indexNumber_;
  unique_ = o.unique_;
  countsOmitted_ = o.countsOmitted_;
  compression_ = o.compression_;
  prevPage_ = o.prevPage_;
  nextPage_ = o.nextPage_;
  type_ = o.type_;
  free_ = o.free_;
  const size_t used = o.UsedBytes();
  if (entries_.size() < used) entries_.resize(used, 0);
  std::copy(o.entries_.begin(), o.entries_.begin() + static_cast<std::ptrdiff_t>(used),
            entries_.begin());
  if (oldUsed > used)
    std::fill(entries_.begin() + static_cast<std::ptrdiff_t>(used),
              entries_.begin() + static_cast<std::ptrdiff_t>(oldUsed), 0);
  return o.modified_;
}

// ---- TPage: images ----------------------------------------------------------------------

namespace {
// An entry's few bytes, copied in place: a call of the library's memcpy for
// each of a page's hundreds of entries costs more than the copy.
inline void CopyEntryBytes(uint8_t* to, const uint8_t* from, size_t n) {
  for (; n >= 8; n -= 8, to += 8, from += 8)
    std::memcpy(to, from, 8);
  if (n & 4) {
    std::memcpy(to, from, 4);
    to += 4;
    from += 4;
  }
  if (n & 2) {
    std::memcpy(to, from, 2);
    to += 2;
    from += 2;
  }
  if (n & 1) *to = *from;
}

}  // namespace

void TPage::Store(uint8_t* buffer) {
  if (IsCompressedLeaf()) ComputePacking();
  // What can fail is checked before a byte is written: a pack that raises
  // leaves the buffer as it was, so it may be a cached image.
  if (!free_ && keyCount_ > 0 && type_ != kptData) {
    if (IsCompressedLeaf() ? packedSize_ > kAreaSize
                           : size_t(keyCount_) * size_t(Stride()) > size_t(kAreaSize))
      RaiseCorrupt();
  }
  if (type_ == kptData && !free_) ReserveRaw();
  buffer[pType] = type_;
  PutU16(buffer, pKeyCount, free_ ? 0 : keyCount_);
  PutI32(buffer, pPrev, prevPage_);
  PutI32(buffer, pNext, nextPage_);
  PutU16(buffer, pPacked, IsCompressedLeaf() && !free_ ? packedSize_ : 0);
  uint8_t* out = buffer + pArea;
  size_t at = 0;
  if (type_ == kptData && !free_) {
    std::memcpy(out, entries_.data(), size_t(kAreaSize));
    at = size_t(kAreaSize);
  } else if (!free_ && keyCount_ > 0 && !IsCompressedLeaf()) {
    // The entries are laid out as stored: one copy.
    at = size_t(keyCount_) * size_t(Stride());
    std::memcpy(out, entries_.data(), at);
  } else if (!free_ && keyCount_ > 0) {
    const int k = keySize_;
    for (int32_t pos = 1; pos <= keyCount_; ++pos) {
      const uint8_t* e = GetKey(pos);
      const int p = e[k + 8], s = e[k + 9];
      auto put = [&](const uint8_t* from, int n) {
        if (n > 0) CopyEntryBytes(out + at, from, size_t(n));
        at += size_t(std::max(n, 0));
      };
      if (compression_ != kcTrailByte) out[at++] = static_cast<uint8_t>(p);
      if (compression_ != kcDupByte) out[at++] = static_cast<uint8_t>(s);
      if (SplitTail(p)) {
        put(e + p, k - 4 - s - p);
        put(e + k - 4, 4);
      } else {
        put(e + p, k - s - p);
      }
      put(e + k, 4);
    }
  }
  std::memset(out + at, 0, size_t(kAreaSize) - at);
  if (Encrypted()) ScrambleBuffer(buffer, size_t(kPageSize), kDataKey);
  SetModified(false);
}

void TPage::Load(const uint8_t* image, bool asFree) {
  // A scrambled image is read from a copy; a plain one as it is.
  uint8_t plain[kPageSize];
  const uint8_t* buffer = image;
  if (Encrypted()) {
    std::memcpy(plain, image, size_t(kPageSize));
    UnscrambleBuffer(plain, size_t(kPageSize), kDataKey);
    buffer = plain;
  }
  const size_t oldUsed = UsedBytes();
  NewVersion();
  packAll_ = true;
  const uint8_t type = buffer[pType];
  const uint16_t count = GetU16(buffer, pKeyCount);
  const int32_t prev = GetI32(buffer, pPrev), next = GetI32(buffer, pNext);
  if (type > kptData || prev < 0 || next < 0) {
    Clear();
    RaiseCorrupt();
  }
  type_ = type;
  stride_ = static_cast<uint16_t>(StrideFor(type));
  prevPage_ = prev;
  nextPage_ = next;
  packedSize_ = 0;
  free_ = false;
  keyCount_ = 0;
  SetModified(false);
  // Bytes after the entries are always zero: of the old ones only those the
  // new image does not cover whole are cleared.
  auto clearFrom = [&](size_t from) {
    if (oldUsed > from)
      std::fill(entries_.begin() + static_cast<std::ptrdiff_t>(from),
                entries_.begin() + static_cast<std::ptrdiff_t>(oldUsed), 0);
  };
  if (asFree) {
    clearFrom(0);
    return;
  }
  const uint8_t* in = buffer + pArea;
  if (type == kptData) {
    ReserveRaw();
    std::memcpy(entries_.data(), in, size_t(kAreaSize));
    clearFrom(size_t(kAreaSize));
    return;
  }
  if (!IsCompressedLeaf() && count > GetCapacity()) {
    clearFrom(0);
    RaiseCorrupt();
  }
  // An uncompressed page's entries are copied over the old bytes as they
  // stand; a compressed leaf's are built on zeros.
  clearFrom(IsCompressedLeaf() ? 0 : size_t(count) * size_t(Stride()));
  ReserveEntries(count);
  auto clearOnFailure = platform::OnFailure([&] {
    // What a damaged image left in the entry area goes: the bytes after the
    // entries are zero for whoever takes this object next.
    std::fill(entries_.begin(),
              entries_.begin() + static_cast<std::ptrdiff_t>(size_t(count) * size_t(Stride())), 0);
    keyCount_ = 0;
  });
  UnpackEntries(in, count);
}

void TPage::UnpackEntries(const uint8_t* in, uint16_t count) {
  const int k = keySize_;
  if (!IsCompressedLeaf()) {
    // The entries are laid out as stored: one copy.
    const size_t stride = size_t(Stride());
    if (size_t(count) * stride > size_t(kAreaSize)) RaiseCorrupt();
    if (count > 0) std::memcpy(entries_.data(), in, size_t(count) * stride);
    if (HasCounts()) {
      // Subtree counts are key counts: none negative, and their sum a count too.
      const uint8_t* e = entries_.data();
      int32_t counted = 0;
      for (size_t i = 0; i < count; ++i, e += stride) {
        const int32_t c = GetI32(e, size_t(k) + 4);
        if (c < 0 || c > INT32_MAX - counted) RaiseCorrupt();
        counted += c;
      }
    }
    keyCount_ = count;
    packAll_ = true;
    ComputePacking();
    if (IsOverfull()) RaiseCorrupt();
    return;
  }
  size_t at = 0;
  auto take = [&](uint8_t* to, int n) {
    if (n < 0 || at + size_t(n) > size_t(kAreaSize)) RaiseCorrupt();
    CopyEntryBytes(to, in + at, size_t(n));
    at += size_t(n);
  };
  auto byte = [&]() -> int {
    if (at >= size_t(kAreaSize)) RaiseCorrupt();
    return in[at++];
  };
  for (int32_t pos = 1; pos <= count; ++pos) {
    uint8_t* e = entries_.data() + size_t(pos - 1) * size_t(Stride());
    const uint8_t* prior = pos > 1 ? e - Stride() : nullptr;
    const int p = compression_ != kcTrailByte ? byte() : 0;
    const int s = compression_ != kcDupByte ? byte() : 0;
    // The prefix comes from the key before; the first entry has none.
    if (p > k || (prior == nullptr && p > 0)) RaiseCorrupt();
    if (p > 0) std::memcpy(e, prior, size_t(p));
    if (SplitTail(p)) {
      if (s > k - 4 - p) RaiseCorrupt();
      take(e + p, k - 4 - s - p);
      take(e + k - 4, 4);
    } else {
      if (s > k - p) RaiseCorrupt();
      take(e + p, k - s - p);
    }
    take(e + k, 4);
  }
  keyCount_ = count;
  packAll_ = true;
  ComputePacking();
  if (IsOverfull()) RaiseCorrupt();
}

bool TPage::Encrypted() const {
  return cache_ != nullptr && cache_->Encrypted();
}

// ---- TPage: searches ------------------------------------------------------------------

void TPage::CheckNotEmpty() const {
  if (keyCount_ == 0) RaiseCorrupt();
}

namespace {

// The first keySize (4 to 16) bytes of keys as two numbers in memcmp's
// order: the search key's are made once, an entry's read in place. Reads of
// a key of 9 to 16 bytes stay inside it (the second word overlaps the first
// where the key is shorter than 16); a shorter key's entry is read as eight
// bytes, which its stride covers.
class TKeyWords {
 public:
  TKeyWords(const uint8_t* key, int keySize) {
    if (keySize <= 8) {
      // Two reads of four bytes that overlap where the key is shorter than
      // eight: the bytes they share are the same in both.
      shortShift_ = unsigned(8 - keySize) * 8;
      high_ = uint64_t(Word32(key)) << unsigned(keySize - 4) * 8 | Word32(key + keySize - 4);
      return;
    }
    lowAt_ = unsigned(keySize - 8);
    lowShift_ = unsigned(16 - keySize) * 8;
    high_ = Word(key);
    low_ = Word(key + lowAt_) << lowShift_;
  }
  // A key of 9 to 16 bytes.
  int CompareWith(const uint8_t* entry) const {
    const uint64_t high = Word(entry);
    if (high != high_) return high < high_ ? -1 : 1;
    const uint64_t low = Word(entry + lowAt_) << lowShift_;
    return low < low_ ? -1 : (low > low_ ? 1 : 0);
  }
  // A key of 4 to 8 bytes.
  int CompareWithShort(const uint8_t* entry) const {
    const uint64_t high = Word(entry) >> shortShift_;
    return high < high_ ? -1 : (high > high_ ? 1 : 0);
  }

 private:
  static uint64_t Word(const uint8_t* at) {
    uint64_t w;
    std::memcpy(&w, at, sizeof w);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    return w;
  }
  static uint32_t Word32(const uint8_t* at) {
    uint32_t w;
    std::memcpy(&w, at, sizeof w);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap32(w);
    return w;
  }
  unsigned shortShift_ = 0;
  unsigned lowAt_ = 0, lowShift_ = 0;
  uint64_t high_ = 0, low_ = 0;
};

}  // namespace

// Binary search: on an exact match pos is the entry and exact is set;
// otherwise pos is the last entry below the key (0 when there is none, or 1
// unless allowZero).
void TPage::SearchLastBelow(TIndexCursor& cursor, const uint8_t* key, int32_t& pos, bool& exact,
                            bool allowZero, bool tailFirst) const {
  // The page's fields in locals: the compiler cannot keep them across a call
  // of the cursor's comparison, and the byte comparison needs no call.
  const uint8_t* entries = entries_.data();
  const size_t stride = size_t(Stride());
  const int keySize = keySize_;
  int32_t low = 1, high = keyCount_;
  exact = false;
  auto halve = [&](auto compare) {
    // Every entry below the key when the last one is: the halving would end
    // there too.
    if (tailFirst && high >= low && compare(entries + size_t(high - 1) * stride) < 0) {
      low = high + 1;
      return;
    }
    while (high >= low) {
      const int32_t mid = (low + high) / 2;
      const int c = compare(entries + size_t(mid - 1) * stride);
      if (c < 0) {
        low = mid + 1;
      } else if (c > 0) {
        high = mid - 1;
      } else {
        pos = mid;
        exact = true;
        return;
      }
    }
  };
  const int order = cursor.ByteOrder();
  // A key of 4 to 16 bytes compares as one or two big-endian words, the
  // search key's taken once: a probe is a load or two and a comparison.
  if (order != 0 && keySize >= 4 && keySize <= 8 && stride >= 8) {
    const TKeyWords want(key, keySize);
    halve([&](const uint8_t* at) { return order * want.CompareWithShort(at); });
  } else if (order != 0 && keySize >= 9 && keySize <= 16) {
    const TKeyWords want(key, keySize);
    halve([&](const uint8_t* at) { return order * want.CompareWith(at); });
  } else if (order != 0)
    halve([&](const uint8_t* at) { return order * CompareKeyBytes(at, key, keySize); });
  else
    halve([&](const uint8_t* at) { return cursor.CompareKeys(at, key, keySize); });
  if (!exact) pos = high >= 1 ? high : (allowZero ? 0 : 1);
}

// The first entry above the key (the last entry when there is none).
void TPage::SearchFirstAbove(TIndexCursor& cursor, const uint8_t* key, int32_t& pos,
                             bool& exact) const {
  int32_t below = 0;
  SearchLastBelow(cursor, key, below, exact, true);
  if (exact) {
    pos = below;
    return;
  }
  pos = std::min<int32_t>(below + 1, keyCount_);
}

bool TPage::FindKey(TIndexCursor& cursor, const uint8_t* key, int32_t& pos, bool tailFirst) const {
  CheckNotEmpty();
  bool exact;
  SearchLastBelow(cursor, key, pos, exact, false, tailFirst);
  return exact && IsLeaf();
}

void TPage::FindInsertPosition(TIndexCursor& cursor, const uint8_t* key, int32_t& pos) const {
  CheckNotEmpty();
  bool exact;
  SearchLastBelow(cursor, key, pos, exact, true, true);
}

void TPage::FindEntry(TIndexCursor& cursor, const uint8_t* key, int32_t& pos) const {
  CheckNotEmpty();
  bool exact;
  SearchLastBelow(cursor, key, pos, exact, false);
}

bool TPage::FindKeyCounted(TIndexCursor& cursor, const uint8_t* key, bool nearest, int32_t& pos,
                           int32_t& keyNo) const {
  CheckNotEmpty();
  bool exact;
  if (IsLeaf() && nearest)
    SearchFirstAbove(cursor, key, pos, exact);
  else
    SearchLastBelow(cursor, key, pos, exact, false);
  keyNo += KeysBefore(pos);
  return exact;
}

void TPage::FindFirstAtLeast(TIndexCursor& cursor, int32_t& keyNo, const uint8_t* key,
                             int32_t& pos) const {
  CheckNotEmpty();
  bool exact;
  if (IsLeaf())
    SearchFirstAbove(cursor, key, pos, exact);
  else
    SearchLastBelow(cursor, key, pos, exact, false);
  keyNo += KeysBefore(pos);
}

void TPage::FindLastAtMost(TIndexCursor& cursor, int32_t& keyNo, const uint8_t* key,
                           int32_t& pos) const {
  CheckNotEmpty();
  bool exact;
  SearchLastBelow(cursor, key, pos, exact, false);
  keyNo += KeysBefore(pos);
}

bool TPage::FindKeyInRange(TIndexCursor& cursor, const uint8_t* key, bool nearest, int32_t& pos,
                           int32_t& keyNo, const uint8_t* rangeEnd) const {
  CheckNotEmpty();
  pos = 1;
  bool steppedPast = false;
  for (;;) {
    const uint8_t* e = GetKey(pos);
    if (cursor.CompareKeys(e, rangeEnd, keySize_) > 0) {
      steppedPast = true;
      break;
    }
    const int c = cursor.CompareKeys(e, key, keySize_);
    if (c == 0) return IsLeaf();
    if (c > 0) {
      if (IsLeaf() && nearest) return false;
      steppedPast = true;
      break;
    }
    if (pos == keyCount_) return false;
    keyNo += GetSubtreeCount(pos);
    ++pos;
  }
  if (steppedPast && pos > 1) {
    --pos;
    keyNo -= GetSubtreeCount(pos);
  }
  return false;
}

void TPage::FirstPosition(int32_t& keyNo, int32_t& pos) const {
  pos = 1;
  keyNo = 1;
}

void TPage::LastPosition(int32_t& keyNo, int32_t& pos) const {
  pos = keyCount_;
  keyNo += KeysBefore(keyCount_);
}

// ---- TPage: bitmaps and runs ---------------------------------------------------------------

bool TPage::NextInBitmap(int32_t& keyNo, int32_t& pos, const TRecordsBitmap& bitmap) const {
  for (; pos >= 1 && pos <= keyCount_; ++pos, ++keyNo)
    if (bitmap.GetBit(GetValue(pos))) return true;
  return false;
}

bool TPage::PriorInBitmap(int32_t& keyNo, int32_t& pos, const TRecordsBitmap& bitmap) const {
  for (; pos >= 1 && pos <= keyCount_; --pos, --keyNo)
    if (bitmap.GetBit(GetValue(pos))) return true;
  return false;
}

bool TPage::NextInBitmapUpTo(TIndexCursor& cursor, int32_t& keyNo, const TRecordsBitmap& bitmap,
                             const uint8_t* limit, int32_t& pos) const {
  for (; pos >= 1 && pos <= keyCount_; ++pos, ++keyNo) {
    if (bitmap.GetBit(GetValue(pos))) return true;
    if (cursor.CompareKeys(GetKey(pos), limit, keySize_) > 0) return false;
  }
  return false;
}

bool TPage::PriorInBitmapDownTo(TIndexCursor& cursor, int32_t& keyNo, const TRecordsBitmap& bitmap,
                                const uint8_t* limit, int32_t& pos) const {
  for (; pos >= 1 && pos <= keyCount_; --pos, --keyNo) {
    if (bitmap.GetBit(GetValue(pos))) return true;
    if (cursor.CompareKeys(GetKey(pos), limit, keySize_) < 0) return false;
  }
  return false;
}

bool TPage::MarkRangeInBitmap(TIndexCursor& cursor, const uint8_t* limit, int32_t& pos,
                              TRecordsBitmap& bitmap) const {
  for (; pos >= 1 && pos <= keyCount_; ++pos) {
    if (cursor.CompareKeys(GetKey(pos), limit, keySize_) > 0) return false;
    bitmap.SetBit(GetValue(pos));
  }
  return true;
}

int32_t TPage::CountConsecutive(int32_t maxCount, bool forward, int32_t pos) const {
  CheckNotEmpty();
  if (pos < 1 || pos > keyCount_ || maxCount < 1) return 0;
  int32_t count = 1;
  const int32_t step = forward ? 1 : -1;
  for (int32_t i = pos + step; count < maxCount && i >= 1 && i <= keyCount_; i += step) {
    if (GetValue(i) != GetValue(i - step) + step) break;
    ++count;
  }
  return count;
}

// ---- TPage: moving entries -------------------------------------------------------------------

void TPage::MoveEntriesTo(TPage& to, int32_t from, int32_t count, bool toFront) {
  if (count <= 0) return;
  // Pages of one level hold entries of one kind; a sibling of another kind
  // is a damaged tree.
  if (to.Stride() != Stride()) RaiseCorrupt();
  Touch();
  to.Touch();
  packAll_ = to.packAll_ = true;
  const size_t stride = size_t(Stride());
  to.ReserveEntries(to.keyCount_ + count);
  uint8_t* dest = to.entries_.data();
  if (toFront) {
    std::memmove(dest + size_t(count) * stride, dest, size_t(to.keyCount_) * stride);
  } else {
    dest += size_t(to.keyCount_) * stride;
  }
  std::memcpy(dest, entries_.data() + size_t(from - 1) * stride, size_t(count) * stride);
  to.keyCount_ = static_cast<uint16_t>(to.keyCount_ + count);
  // Close the gap in this page.
  uint8_t* gap = entries_.data() + size_t(from - 1) * stride;
  std::memmove(gap, gap + size_t(count) * stride, size_t(keyCount_ - (from - 1) - count) * stride);
  keyCount_ = static_cast<uint16_t>(keyCount_ - count);
  std::fill(entries_.begin() + static_cast<std::ptrdiff_t>(size_t(keyCount_) * stride),
            entries_.end(), 0);
}

// ---- TPage: tree maintenance ---------------------------------------------------------------

void TPage::Split(TIndexCursor& cursor, TPage& n) {
  const bool branch = IsBranch();
  const int32_t count = keyCount_;
  const int32_t moved = count / 2;
  n.SetPageType(branch ? kptBranch : kptLeaf);
  MoveEntriesTo(n, count - moved + 1, moved, false);
  SetPageType(branch ? kptBranch : kptLeaf);
  n.SetPrevPage(pageNumber_);
  n.SetNextPage(nextPage_);
  if (nextPage_ != 0) {
    TPageRef after(cursor.Pages(), NeedPage(cursor, nextPage_));
    after->SetPrevPage(n.PageNumber());
  }
  SetNextPage(n.PageNumber());
  ComputePacking();
  n.ComputePacking();
  if (!IsCompressedLeaf()) return;
  if (packedSize_ > kAreaSize) {
    while (packedSize_ > kAreaSize && keyCount_ > 1) {
      MoveEntriesTo(n, keyCount_, 1, true);
      ComputePacking();
      n.ComputePacking();
    }
  } else {
    while (n.packedSize_ > kAreaSize && n.keyCount_ > 1) {
      n.MoveEntriesTo(*this, 1, 1, false);
      ComputePacking();
      n.ComputePacking();
    }
  }
  if (packedSize_ > kAreaSize || n.packedSize_ > kAreaSize) RaiseCorrupt();
}

void TPage::InsertEntry(TIndexCursor& cursor, const uint8_t* key, int32_t count, int32_t value) {
  TIndexPageCache& cache = cursor.Pages();
  int32_t pos = cursor.GetPathPosition();
  InsertKeyAt(key, pos);
  cursor.SetPathPosition(pos);
  // The entry is new: taking it out undoes its value and count too.
  PutI32(GetKey(pos), keySize_, value);
  if (IsBranch() && !countsOmitted_) PutI32(GetKey(pos), size_t(keySize_) + 4, count);
  ComputePacking();
  if (pos == 1) {
    uint8_t first[kAreaSize];
    std::memcpy(first, GetKey(1), keySize_);
    UpdateParentKey(cursor, first);
  }
  if (!IsOverfull()) return;
  const bool wasRoot = IsRoot();
  const int level = cursor.PathLevel();
  if (wasRoot && level != 1) cache.RaiseError(KLUIS_TABLEFULL);
  if (!wasRoot && cursor.GetPathParent() == 0) RaiseCorrupt();
  TPageRef n(cache, cache.AllocPage(&cursor));
  Split(cursor, *n);
  if (wasRoot) {
    TPageRef r(cache, cache.AllocPage(&cursor));
    r->SetPageType(kptRootBranch);
    cache.SetRootPage(indexNumber_, r->PageNumber());
    int32_t at = 0;
    r->InsertKeyAt(GetKey(1), at);
    r->SetValue(at, pageNumber_);
    r->SetSubtreeCount(at, GetTotalCount());
    r->InsertKeyAt(n->GetKey(1), at);
    r->SetValue(at, n->PageNumber());
    r->SetSubtreeCount(at, n->GetTotalCount());
    r->ComputePacking();
    cursor.SetPathPosition(2);
    return;
  }
  TPageRef q(cache, NeedPage(cursor, cursor.GetPathParent()));
  TLevelGuard guard(cursor);
  cursor.SetPathLevel(level - 1);
  q->SetSubtreeCount(cursor.GetPathPosition(), GetTotalCount());
  uint8_t first[kAreaSize];
  std::memcpy(first, n->GetKey(1), keySize_);
  q->InsertEntry(cursor, first, n->GetTotalCount(), n->PageNumber());
}

void TPage::UpdateParentKey(TIndexCursor& cursor, const uint8_t* key) {
  if (cursor.GetPathParent() == 0 || cursor.GetPathPosition() != 1) return;
  TIndexPageCache& cache = cursor.Pages();
  TPageRef q(cache, NeedPage(cursor, cursor.GetPathParent()));
  TLevelGuard guard(cursor);
  cursor.SetPathLevel(cursor.PathLevel() - 1);
  if (cursor.GetPathPosition() == 0) cursor.SetPathPosition(1);
  const int32_t at = cursor.GetPathPosition();
  if (at > q->KeyCount()) RaiseCorrupt();
  // An unchanged separator means every one above it is unchanged too.
  if (std::memcmp(q->GetKey(at), key, keySize_) == 0) return;
  q->SetKey(at, key);
  q->UpdateParentKey(cursor, key);
}

void TPage::BalanceWithLeft(TPage& left) {
  const int32_t total = left.keyCount_ + keyCount_;
  const int32_t keepLeft = (total + 1) / 2;
  if (left.keyCount_ > keepLeft)
    left.MoveEntriesTo(*this, keepLeft + 1, left.keyCount_ - keepLeft, true);
  else if (left.keyCount_ < keepLeft)
    MoveEntriesTo(left, 1, keepLeft - left.keyCount_, false);
  ComputePacking();
  left.ComputePacking();
}

void TPage::BalanceWithRight(TPage& right) {
  const int32_t total = keyCount_ + right.keyCount_;
  const int32_t keepHere = total / 2;
  if (keyCount_ > keepHere)
    MoveEntriesTo(right, keepHere + 1, keyCount_ - keepHere, true);
  else if (keyCount_ < keepHere)
    right.MoveEntriesTo(*this, 1, keepHere - keyCount_, false);
  ComputePacking();
  right.ComputePacking();
}

void TPage::MergeInto(TIndexCursor& cursor, TPage& sibling, bool intoRight) {
  MoveEntriesTo(sibling, 1, keyCount_, intoRight);
  LeaveChain(cursor, &sibling);
  ComputePacking();
  sibling.ComputePacking();
}

void TPage::LeaveChain(TIndexCursor& cursor, TPage* held) {
  auto relink = [&](int32_t number, auto link) {
    if (number == 0) return;
    if (held != nullptr && held->PageNumber() == number) {
      link(*held);
      return;
    }
    TPageRef neighbour(cursor.Pages(), NeedPage(cursor, number));
    link(*neighbour);
  };
  relink(prevPage_, [this](TPage& before) { before.SetNextPage(nextPage_); });
  relink(nextPage_, [this](TPage& after) { after.SetPrevPage(prevPage_); });
  ClearLinks();
}

void TPage::ClearLinks() {
  SetPrevPage(0);
  SetNextPage(0);
}

void TPage::DeleteEntry(TIndexCursor& cursor) {
  TIndexPageCache& cache = cursor.Pages();
  int32_t pos = cursor.GetPathPosition();
  RemoveAt(pos);
  cursor.SetPathPosition(pos);
  ComputePacking();
  if (keyCount_ > 0 && pos == 1) {
    uint8_t first[kAreaSize];
    std::memcpy(first, GetKey(1), keySize_);
    UpdateParentKey(cursor, first);
  }
  const int32_t parent = cursor.GetPathParent();
  if (IsCompressedLeaf()) {
    // Compressed leaves are never merged or balanced: only an empty one goes.
    if (keyCount_ > 0) return;
    if (type_ == kptRootLeaf) {
      ClearLinks();
      cache.FreePage(&cursor, this);
      cache.SetRootPage(indexNumber_, 0);
      return;
    }
    if (parent == 0) RaiseCorrupt();
    LeaveChain(cursor, nullptr);
    cache.FreePage(&cursor, this);
    TPageRef q(cache, NeedPage(cursor, parent));
    TLevelGuard guard(cursor);
    cursor.SetPathLevel(cursor.PathLevel() - 1);
    q->DeleteEntry(cursor);
    return;
  }
  if (keyCount_ >= GetCapacity() / 2) return;
  if (parent == 0) {
    if (type_ == kptRootLeaf && keyCount_ == 0) {
      ClearLinks();
      cache.FreePage(&cursor, this);
      cache.SetRootPage(indexNumber_, 0);
    } else if (type_ == kptRootBranch && keyCount_ == 1) {
      const int32_t child = GetValue(1);
      cache.SetRootPage(indexNumber_, child);
      ClearLinks();
      cache.FreePage(&cursor, this);
      TPageRef c(cache, NeedPage(cursor, child));
      c->SetPageType(c->IsBranch() ? kptRootBranch : kptRootLeaf);
      c->ClearLinks();
    }
    return;
  }
  TPageRef q(cache, NeedPage(cursor, parent));
  TLevelGuard guard(cursor);
  cursor.SetPathLevel(cursor.PathLevel() - 1);
  const int32_t at = cursor.GetPathPosition();
  // A parent with a single child has no sibling of this page under it; the
  // page then stays below half full rather than borrow across parents.
  if (q->KeyCount() < 2 || at < 1 || at > q->KeyCount()) return;
  const bool useLeft = at != 1;
  if (useLeft) {
    if (prevPage_ == 0) RaiseCorrupt();
    TPageRef s(cache, NeedPage(cursor, prevPage_));
    if (GetCapacity() > keyCount_ + s->KeyCount()) {
      MergeInto(cursor, *s, false);
      cache.FreePage(&cursor, this);
      q->SetSubtreeCount(at - 1, s->GetTotalCount());
      q->DeleteEntry(cursor);
    } else {
      BalanceWithLeft(*s);
      q->SetKey(at, GetKey(1));
      q->SetSubtreeCount(at, GetTotalCount());
      q->SetSubtreeCount(at - 1, s->GetTotalCount());
    }
  } else {
    if (nextPage_ == 0) RaiseCorrupt();
    TPageRef s(cache, NeedPage(cursor, nextPage_));
    if (GetCapacity() > keyCount_ + s->KeyCount()) {
      MergeInto(cursor, *s, true);
      cache.FreePage(&cursor, this);
      q->SetKey(at + 1, s->GetKey(1));
      q->SetSubtreeCount(at + 1, s->GetTotalCount());
      q->DeleteEntry(cursor);
    } else {
      BalanceWithRight(*s);
      q->SetSubtreeCount(at, GetTotalCount());
      q->SetKey(at + 1, s->GetKey(1));
      q->SetSubtreeCount(at + 1, s->GetTotalCount());
    }
  }
}

// ---- TPageStack ----------------------------------------------------------------------------

TPage* TPageStack::Pop(bool clear) {
  TPage* page;
  if (pool_.empty()) {
    page = new TPage(cache_);
  } else {
    page = pool_.back().release();
    pool_.pop_back();
  }
  if (clear) page->Clear();
  page->ResetPins();
  page->NextUsed = page->PriorUsed = nullptr;
  page->List = nullptr;
  page->Detached = false;
  page->JournalStamp = 0;
  page->ChangeStamp = 0;
  return page;
}

void TPageStack::Push(TPage*& page) {
  if (page == nullptr) return;
  std::unique_ptr<TPage> owned(page);
  page = nullptr;
  if (pool_.size() < kCapacity) pool_.push_back(std::move(owned));
}
