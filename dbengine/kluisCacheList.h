// The buffer cache shared by the record file, the BLOB file and each index
// slot's page cache: the cached buffers by number, and their recency order
// kept in two lists, so that the victim (the least recently used buffer that
// is neither dirty nor in use) is found at the end of one list instead of by
// a walk past every dirty one. T is TRecord, TBlock or TPage: it derives from
// TCacheLinks<T> and gives Number(), IsDirty() and InUse(). Owned by one file;
// no lock of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scopeGuard.h"

// Fetches the memory at p toward the processor's cache. The empty asm keeps
// the hint: GCC deems a function that only prefetches free of effects and
// drops every call to it.
inline void PrefetchMemory(const void* p) {
  __builtin_prefetch(p);
  asm volatile("");
}

// Fetches bytes [p, p + size) toward the processor's cache, a line at a time
// (eight lines a step: the loop's own count and jump cost more than the
// fetches).
inline void PrefetchRange(const void* p, size_t size) {
  const char* c = static_cast<const char*>(p);
  size_t at = 0;
  for (; at + 8 * 64 <= size; at += 8 * 64)
    for (size_t line = 0; line < 8 * 64; line += 64)
      __builtin_prefetch(c + at + line);
  for (; at < size; at += 64)
    __builtin_prefetch(c + at);
  asm volatile("");
}

// Buffer by number: an open-addressing hash table, linear probing, at most
// half full. Each slot keeps the number beside the buffer, in an array of
// its own, so that a search (and the shift after an erase) reads only that
// dense array and touches no buffer: a miss costs no visit to memory the
// cache has scattered. Its size follows the number of buffers, not the span
// of their numbers: a cache of a few thousand records spread over a file of
// a million takes a few thousand slots. Numbers are never INT32_MIN.
template <class T>
class TNumberIndex {
 public:
  T* Find(int32_t n) const {
    if (numbers_.empty()) return nullptr;
    for (size_t i = Home(n);; i = (i + 1) & mask_) {
      if (numbers_[i] == n) return buffers_[i];
      if (numbers_[i] == kEmpty) return nullptr;
    }
  }
  // Fetches the slot where n's search starts toward the processor's cache.
  void PrefetchSlot(int32_t n) const {
    if (numbers_.empty()) return;
    const size_t i = Home(n);
    PrefetchMemory(&numbers_[i]);
    PrefetchMemory(&buffers_[i]);
  }
  // Puts b under its number, in place of a buffer cached under it.
  void Put(int32_t n, T* b) {
    if ((count_ + 1) * 2 > numbers_.size())
      Resize(std::max<size_t>(kMinSlots, numbers_.size() * 2));
    size_t i = Home(n);
    for (; numbers_[i] != kEmpty; i = (i + 1) & mask_) {
      if (numbers_[i] == n) {
        buffers_[i] = b;
        return;
      }
    }
    numbers_[i] = n;
    buffers_[i] = b;
    ++count_;
  }
  // Erases n's buffer; with shrink the table halves once it is less than an
  // eighth full. A run of erases passes false and calls ShrinkToFit after
  // it: one rebuild instead of one per halving on the way down.
  void Erase(int32_t n, bool shrink = true) {
    if (numbers_.empty()) return;
    size_t i = Home(n);
    for (; numbers_[i] != kEmpty && numbers_[i] != n; i = (i + 1) & mask_) {
    }
    if (numbers_[i] == kEmpty) return;
    // Later buffers of the probe run move back into the gap, so no search
    // ever stops short of them.
    for (size_t j = (i + 1) & mask_; numbers_[j] != kEmpty; j = (j + 1) & mask_) {
      const size_t home = Home(numbers_[j]);
      if (((j - home) & mask_) >= ((j - i) & mask_)) {
        numbers_[i] = numbers_[j];
        buffers_[i] = buffers_[j];
        i = j;
      }
    }
    numbers_[i] = kEmpty;
    buffers_[i] = nullptr;
    --count_;
    if (shrink && numbers_.size() > kMinSlots && count_ * 8 < numbers_.size())
      Resize(numbers_.size() / 2);
  }
  // The size the erases would have halved the table to, in one rebuild.
  void ShrinkToFit() {
    size_t slots = numbers_.size();
    while (slots > kMinSlots && count_ * 8 < slots)
      slots /= 2;
    if (slots != numbers_.size()) Resize(slots);
  }
  // Visits every buffer, in no particular order; visit must not change the
  // index.
  template <class Visit>
  void ForEach(Visit visit) const {
    for (T* b : buffers_)
      if (b != nullptr) visit(b);
  }
  void Clear() {
    std::vector<int32_t>().swap(numbers_);
    std::vector<T*>().swap(buffers_);
    mask_ = 0;
    count_ = 0;
  }

 private:
  static constexpr size_t kMinSlots = 16;
  static constexpr int32_t kEmpty = INT32_MIN;
  size_t Home(int32_t n) const {
    // Fibonacci hashing: consecutive numbers land far apart.
    return size_t((uint64_t(uint32_t(n)) * 0x9E3779B97F4A7C15ULL) >> 32) & mask_;
  }
  void Resize(size_t slots) {
    std::vector<int32_t> oldNumbers(slots, kEmpty);
    std::vector<T*> oldBuffers(slots, nullptr);
    oldNumbers.swap(numbers_);
    oldBuffers.swap(buffers_);
    mask_ = slots - 1;
    for (size_t k = 0; k < oldNumbers.size(); ++k) {
      if (oldNumbers[k] == kEmpty) continue;
      size_t i = Home(oldNumbers[k]);
      while (numbers_[i] != kEmpty)
        i = (i + 1) & mask_;
      numbers_[i] = oldNumbers[k];
      buffers_[i] = oldBuffers[k];
    }
  }
  std::vector<int32_t> numbers_;  // a power of two of them, or none; kEmpty in a free slot
  std::vector<T*> buffers_;       // beside them
  size_t mask_ = 0;
  size_t count_ = 0;
};

template <class T>
class TCacheList;

// What a cached buffer carries for its TCacheList.
template <class T>
struct TCacheLinks {
  T* NextUsed = nullptr;   // toward the least recently used end of its list
  T* PriorUsed = nullptr;  // toward the most recently used end
  // When it last came to the front: its place in the one recency order of
  // every buffer, whichever of the two lists it is in.
  uint64_t UsedStamp = 0;
  TCacheList<T>* List = nullptr;  // the cache holding it; nullptr while pooled
};

// A cached record or BLOB block: dirty and in-use state. Dirty changes only
// through MarkDirty and MarkClean, which keep the cache's lists right.
template <class T>
struct TCachedBuffer : TCacheLinks<T> {
  bool Dirty = false;
  uint16_t UseCount = 0;

  bool IsDirty() const { return Dirty; }
  bool InUse() const { return UseCount > 0; }
  void AddUse() { ++UseCount; }
  void ReleaseUse() {
    if (UseCount > 0) --UseCount;
  }
  void ClearUse() { UseCount = 0; }
  void MarkDirty() { SetDirty(true); }
  void MarkClean() { SetDirty(false); }

 private:
  void SetDirty(bool dirty) {
    if (Dirty == dirty) return;
    Dirty = dirty;
    if (this->List != nullptr) this->List->DirtyChanged(static_cast<T*>(this));
  }
};

// The recency order of the rule's single most-recently-used list is kept as
// a stamp on every buffer, bumped when the buffer comes to the front (new,
// hit or recycled). Clean buffers form one list in that order, dirty ones
// another; a buffer whose state changes moves between them (a clean one to
// its place by stamp). Walking the clean list from its end therefore meets
// the clean buffers exactly as a walk of the one list would, without the
// dirty ones in between: the first that is not in use is the victim.
template <class T>
class TCacheList {
 public:
  size_t Count() const { return count_; }
  size_t capacity = 0;
  // The buffer that came to the front last.
  T* Newest() const { return newest_; }

  // A new buffer at the front (the caller puts it into the index).
  void LinkFirst(T* b) {
    b->List = this;
    b->UsedStamp = ++clock_;
    newest_ = b;
    PushFront(b, b->IsDirty());
  }
  void Unlink(T* b) {
    if (b->List != this) return;
    Detach(b, b->IsDirty());
    b->List = nullptr;
    if (newest_ == b) newest_ = nullptr;
  }
  // A hit: the buffer comes to the front.
  void MoveFirst(T* b) {
    if (newest_ == b) return;
    b->UsedStamp = ++clock_;
    newest_ = b;
    // The dirty list keeps no order: the stamp alone says where it stands.
    if (!b->IsDirty()) {
      Detach(b, false);
      PushFront(b, false);
    }
  }
  // The buffer's dirty state changed: it moves to the other list.
  void DirtyChanged(T* b) {
    if (b->IsDirty()) {
      Detach(b, false);
      PushFront(b, true);
    } else {
      Detach(b, true);
      InsertClean(b);
    }
  }

  // The buffer of number n by the index alone.
  T* Find(int32_t n) const { return index_.Find(n); }
  void PrefetchSlot(int32_t n) const { index_.PrefetchSlot(n); }
  T* Lookup(int32_t n) const { return index_.Find(n); }
  // False when the number is cached already (the cache is damaged).
  bool Insert(T* b) {
    if (index_.Find(b->Number()) != nullptr) return false;
    index_.Put(b->Number(), b);
    ++count_;
    return true;
  }
  // A buffer whose number the caller knows is not cached (numbered above
  // every cached one, or just searched for in vain).
  void Append(T* b) {
    index_.Put(b->Number(), b);
    ++count_;
  }
  // False when the buffer is not in the index (the cache is damaged).
  bool Remove(T* b, bool shrink = true) {
    if (index_.Find(b->Number()) != b) return false;
    index_.Erase(b->Number(), shrink);
    --count_;
    return true;
  }

  // Clean buffers, in use or not.
  size_t CleanCount() const { return cleanCount_; }
  // Room for units new buffers beside every buffer that is dirty: the
  // capacity grows so that taking them recycles only clean buffers that
  // were there before (the least recently used come first), never one of
  // those units. Where dirty buffers cannot be written to make room (a
  // transaction), they would otherwise leave less clean room than a read
  // brings, and the read would recycle its own first units.
  void RoomBesideDirty(size_t units) {
    const size_t dirty = count_ > cleanCount_ ? count_ - cleanCount_ : 0;
    capacity = std::max(capacity, dirty + units);
  }

  // The least recently used buffer that is neither dirty nor in use.
  T* FindVictim() const {
    for (T* b = cleanLast_; b != nullptr; b = b->PriorUsed)
      if (!b->InUse()) return b;
    return nullptr;
  }
  bool HasDirty() const { return dirtyFirst_ != nullptr; }
  // Calls visit(b) for every dirty (or clean) buffer; visit may move it.
  template <class Visit>
  void ForEachDirty(Visit visit) const {
    ForEachFrom(dirtyFirst_, visit);
  }
  template <class Visit>
  void ForEachClean(Visit visit) const {
    ForEachFrom(cleanFirst_, visit);
  }
  // Empties the lists, handing every buffer to release.
  template <class Release>
  void Drop(Release release) {
    for (T* first : {cleanFirst_, dirtyFirst_}) {
      for (T* b = first; b != nullptr;) {
        T* next = b->NextUsed;
        b->NextUsed = b->PriorUsed = nullptr;
        b->List = nullptr;
        release(b);
        b = next;
      }
    }
    index_.Clear();
    count_ = 0;
    cleanCount_ = 0;
    cleanFirst_ = cleanLast_ = dirtyFirst_ = newest_ = nullptr;
  }

  // Buffers made clean together (a flush) go back into the clean list in
  // one merge by stamp; each must be out of the lists (List nullptr).
  void Reclean(const std::vector<T*>& cleaned) {
    keyed_.clear();
    keyed_.reserve(cleaned.size());
    for (T* b : cleaned)
      keyed_.push_back({0, b});
    RecleanKeyed();
  }
  // Takes a buffer out of the lists for a while (a flush), leaving it cached.
  void Lift(T* b) {
    Detach(b, b->IsDirty());
    b->List = nullptr;
  }
  // Puts back a lifted buffer that is still dirty.
  void PutBackDirty(T* b) {
    b->List = this;
    PushFront(b, true);
  }

  // Dirty buffers not in use and outside the byte range of a read under way,
  // in runs of consecutive numbers; write(run) stores and writes one run (the
  // buffers' Store clears their dirty state). A run whose write fails stays
  // dirty, like the runs after it. True when anything was written.
  template <class OffsetOf, class Write>
  bool WriteDirty(int64_t size, int64_t readStart, int64_t readLength, OffsetOf offsetOf,
                  Write write) {
    return WriteDirty(size, readStart, readLength, offsetOf, write, [](const T*) { return true; });
  }
  // Only buffers that chosen(b) accepts are written.
  template <class OffsetOf, class Write, class Chosen>
  bool WriteDirty(int64_t size, int64_t readStart, int64_t readLength, OffsetOf offsetOf,
                  Write write, Chosen chosen) {
    return WriteRuns(
        size, readStart, readLength, offsetOf, write, chosen, [] {}, false);
  }
  // write(run) may only stage a run; finish() then writes what was staged.
  // When either raises, every run counts as unwritten and stays dirty.
  template <class OffsetOf, class Write, class Chosen, class Finish>
  bool WriteDirtyStaged(int64_t size, int64_t readStart, int64_t readLength, OffsetOf offsetOf,
                        Write write, Chosen chosen, Finish finish) {
    return WriteRuns(size, readStart, readLength, offsetOf, write, chosen, finish, true);
  }

  // A buffer for number n at the front of the used list (the caller puts it
  // into the index): a fresh one while there is room, else the least
  // recently used clean one; when every buffer is dirty or in use the dirty
  // ones are written first (if mayWrite), and failing that the cache grows.
  // fresh() makes a buffer, reuse(b) renumbers and clears a victim; false
  // from the removal means the cache is damaged (the caller raises).
  template <class WriteDirty, class Fresh, class Reuse>
  T* Take(int32_t n, size_t growth, bool mayWrite, WriteDirty writeDirty, Fresh fresh, Reuse reuse,
          bool& damaged) {
    damaged = false;
    T* victim = nullptr;
    if (count_ >= capacity) {
      victim = FindVictim();
      if (victim == nullptr && mayWrite && writeDirty()) victim = FindVictim();
      if (victim == nullptr) capacity += growth;
    }
    if (victim == nullptr) {
      T* b = fresh(n);
      LinkFirst(b);
      return b;
    }
    if (!Remove(victim)) {
      damaged = true;
      return nullptr;
    }
    MoveFirst(victim);
    reuse(victim, n);
    return victim;
  }

  // Evicts least recently used clean buffers (after one round of writing dirty
  // ones when mayWrite and none is clean) while more than limit are cached,
  // handing each to release; then the capacity is the larger of the count and
  // limit. False when the cache is damaged.
  template <class WriteDirty, class Release>
  bool Trim(size_t limit, bool mayWrite, WriteDirty writeDirty, Release release) {
    while (count_ > limit) {
      T* victim = FindVictim();
      if (victim == nullptr && mayWrite) {
        writeDirty();
        victim = FindVictim();
      }
      if (victim == nullptr) break;
      if (!Remove(victim, false)) {
        index_.ShrinkToFit();
        return false;
      }
      Unlink(victim);
      release(victim);
    }
    index_.ShrinkToFit();
    capacity = std::max(count_, limit);
    return true;
  }

 private:
  template <class OffsetOf, class Write, class Chosen, class Finish>
  bool WriteRuns(int64_t size, int64_t readStart, int64_t readLength, OffsetOf offsetOf,
                 Write write, Chosen chosen, Finish finish, bool staged) {
    keyed_.clear();
    const int64_t readEnd = readStart + readLength;
    for (T* b = dirtyFirst_; b != nullptr; b = b->NextUsed) {
      if (b->InUse() || !chosen(static_cast<const T*>(b))) continue;
      const int32_t n = b->Number();
      const int64_t at = offsetOf(n);
      if (readLength > 0 && at < readEnd && at + size > readStart) continue;
      keyed_.push_back({uint64_t(uint32_t(n)), b});
    }
    if (keyed_.empty()) return false;
    // In number order, sorted as (number, buffer) pairs so that a comparison
    // reads no buffer; the dirty list often holds them in reverse.
    const auto before = [](const TKeyed& a, const TKeyed& b) { return a.first < b.first; };
    if (std::is_sorted(keyed_.rbegin(), keyed_.rend(), before))
      std::reverse(keyed_.begin(), keyed_.end());
    else
      std::sort(keyed_.begin(), keyed_.end(), before);
    for (const TKeyed& k : keyed_)
      Lift(k.second);
    size_t i = 0;
    auto reclean = platform::OnExit([&] {
      RecleanKeyed();
      keyed_.clear();
    });
    auto putBack = platform::OnFailure([&] {
      // The failed run and those after it did not reach the file; staged
      // runs did not either.
      if (staged) i = 0;
      for (size_t k = i; k < keyed_.size(); ++k) {
        keyed_[k].second->Dirty = true;
        PutBackDirty(keyed_[k].second);
      }
      keyed_.resize(i);
    });
    for (; i < keyed_.size();) {
      size_t j = i + 1;
      while (j < keyed_.size() && keyed_[j].first == keyed_[j - 1].first + 1)
        ++j;
      run_.clear();
      for (size_t k = i; k < j; ++k)
        run_.push_back(keyed_[k].second);
      write(run_);
      i = j;
    }
    finish();
    return true;
  }
  // Reclean of the buffers in keyed_ (their keys are overwritten): sorted
  // by stamp as (stamp, buffer) pairs, so that a comparison reads no buffer.
  void RecleanKeyed() {
    for (TKeyed& k : keyed_)
      k.first = k.second->UsedStamp;
    // Buffers used in the order of their numbers (a change along the
    // records) come here oldest first: reversed, as a sort would leave them.
    const auto oldestFirst =
        std::adjacent_find(keyed_.begin(), keyed_.end(), [](const TKeyed& a, const TKeyed& b) {
          return a.first >= b.first;
        }) == keyed_.end();
    if (oldestFirst)
      std::reverse(keyed_.begin(), keyed_.end());
    else
      std::sort(keyed_.begin(), keyed_.end(),
                [](const TKeyed& a, const TKeyed& b) { return a.first > b.first; });
    T* at = cleanFirst_;
    for (const TKeyed& k : keyed_) {
      T* b = k.second;
      b->List = this;
      if (b->IsDirty()) {
        PushFront(b, true);
        continue;
      }
      while (at != nullptr && at->UsedStamp > b->UsedStamp)
        at = at->NextUsed;
      InsertBefore(b, at);
    }
  }
  template <class Visit>
  static void ForEachFrom(T* first, Visit& visit) {
    for (T* b = first; b != nullptr;) {
      T* next = b->NextUsed;
      visit(b);
      b = next;
    }
  }
  void PushFront(T* b, bool dirty) {
    T*& first = dirty ? dirtyFirst_ : cleanFirst_;
    b->PriorUsed = nullptr;
    b->NextUsed = first;
    if (first != nullptr) first->PriorUsed = b;
    first = b;
    if (dirty) return;
    ++cleanCount_;
    if (cleanLast_ == nullptr) cleanLast_ = b;
  }
  void Detach(T* b, bool dirty) {
    T*& first = dirty ? dirtyFirst_ : cleanFirst_;
    if (b->PriorUsed != nullptr)
      b->PriorUsed->NextUsed = b->NextUsed;
    else if (first == b)
      first = b->NextUsed;
    if (b->NextUsed != nullptr)
      b->NextUsed->PriorUsed = b->PriorUsed;
    else if (!dirty && cleanLast_ == b)
      cleanLast_ = b->PriorUsed;
    b->NextUsed = b->PriorUsed = nullptr;
    if (!dirty) --cleanCount_;
  }
  // Into the clean list before at (nullptr: at its end).
  void InsertBefore(T* b, T* at) {
    ++cleanCount_;
    b->NextUsed = at;
    b->PriorUsed = at != nullptr ? at->PriorUsed : cleanLast_;
    if (b->PriorUsed != nullptr)
      b->PriorUsed->NextUsed = b;
    else
      cleanFirst_ = b;
    if (at != nullptr)
      at->PriorUsed = b;
    else
      cleanLast_ = b;
  }
  // Into the clean list at its place by stamp, looked for from both ends at
  // once: a buffer used a moment ago stands near the front, a long-unused one
  // near the end.
  void InsertClean(T* b) {
    T* front = cleanFirst_;
    T* back = cleanLast_;
    for (;;) {
      if (front == nullptr || front->UsedStamp < b->UsedStamp) {
        InsertBefore(b, front);
        return;
      }
      if (back->UsedStamp > b->UsedStamp) {
        InsertBefore(b, back->NextUsed);
        return;
      }
      front = front->NextUsed;
      back = back->PriorUsed;
    }
  }

  T* cleanFirst_ = nullptr;  // most recently used clean buffer
  T* cleanLast_ = nullptr;   // least recently used clean buffer
  T* dirtyFirst_ = nullptr;  // dirty buffers, in no order
  T* newest_ = nullptr;
  uint64_t clock_ = 0;
  size_t count_ = 0;       // buffers in the index
  size_t cleanCount_ = 0;  // buffers in the clean list
  TNumberIndex<T> index_;
  // A flush's buffers with their number or stamp beside them.
  using TKeyed = std::pair<uint64_t, T*>;
  std::vector<TKeyed> keyed_;
  std::vector<T*> run_;
};

// Pool of unused buffers of one file (at most Capacity kept); T has a
// constructor taking the owner and Reset(), which clears a buffer for reuse.
template <class T, class Owner, size_t Capacity>
class TBufferStack {
 public:
  static constexpr size_t kCapacity = Capacity;
  // The last pooled buffer, reset, or a new one of owner (T::Make(owner)
  // where T has it).
  T* Pop(Owner* owner) {
    if (pool_.empty()) {
      if constexpr (requires { T::Make(owner); })
        return T::Make(owner);
      else
        return std::make_unique<T>(owner).release();
    }
    T* b = pool_.back().release();
    pool_.pop_back();
    b->Reset();
    return b;
  }
  // Keeps the buffer when there is room, frees it otherwise; b becomes nil.
  void Push(T*& b) {
    if (b == nullptr) return;
    std::unique_ptr<T> owned(b);
    b = nullptr;
    owned->NextUsed = owned->PriorUsed = nullptr;
    owned->List = nullptr;
    if (pool_.size() < Capacity) pool_.push_back(std::move(owned));
  }
  void Clear() { pool_.clear(); }
  size_t Count() const { return pool_.size(); }

 private:
  std::vector<std::unique_ptr<T>> pool_;
};
