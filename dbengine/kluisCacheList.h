// The buffer cache shared by the record file and the BLOB file: the cached
// buffers by number, a recently-used list through them (second chance:
// a hit only marks the buffer), and the rules for finding, recycling, evicting
// and writing them in runs. T is TRecord or TBlock: it has NextUsed,
// PriorUsed, Dirty, Referenced, UseCount and Number(). Owned by one file; no
// lock of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Fetches the memory at p toward the processor's cache. The empty asm keeps
// the hint: GCC deems a function that only prefetches free of effects and
// drops every call to it.
inline void PrefetchMemory(const void* p) {
  __builtin_prefetch(p);
  asm volatile("");
}

// Buffer by number (numbers are 1 or more): a two-level table of chunks of
// 512 slots, made as numbers are met. Numbers of a file are dense, so a
// look-up is two array reads that stay in a small, cache-friendly area,
// where a search of the sorted list would chase a pointer per step.
template <class T>
class TNumberIndex {
 public:
  static constexpr int kShift = 9;
  static constexpr size_t kChunk = size_t(1) << kShift;

  T* Find(int32_t n) const {
    const size_t top = size_t(uint32_t(n)) >> kShift;
    if (top >= chunks_.size() || chunks_[top] == nullptr) return nullptr;
    return chunks_[top]->slots[size_t(n) & (kChunk - 1)];
  }
  // Fetches the slot of n toward the processor's cache, reading no buffer.
  void PrefetchSlot(int32_t n) const {
    const size_t top = size_t(uint32_t(n)) >> kShift;
    if (top < chunks_.size() && chunks_[top] != nullptr)
      PrefetchMemory(&chunks_[top]->slots[size_t(n) & (kChunk - 1)]);
  }
  void Put(int32_t n, T* b) {
    const size_t top = size_t(uint32_t(n)) >> kShift;
    if (top >= chunks_.size()) chunks_.resize(top + 1);
    if (chunks_[top] == nullptr) chunks_[top] = std::make_unique<TChunk>();
    T*& slot = chunks_[top]->slots[size_t(n) & (kChunk - 1)];
    if (slot == nullptr) ++chunks_[top]->used;
    slot = b;
  }
  void Erase(int32_t n) {
    const size_t top = size_t(uint32_t(n)) >> kShift;
    if (top >= chunks_.size() || chunks_[top] == nullptr) return;
    T*& slot = chunks_[top]->slots[size_t(n) & (kChunk - 1)];
    if (slot == nullptr) return;
    slot = nullptr;
    if (--chunks_[top]->used == 0) chunks_[top].reset();
  }
  void Clear() { chunks_.clear(); }

 private:
  struct TChunk {
    T* slots[kChunk] = {};
    size_t used = 0;
  };
  std::vector<std::unique_ptr<TChunk>> chunks_;
};

// The state a cached buffer T (TRecord, TBlock) carries for TCacheList and
// TBufferStack.
template <class T>
struct TCachedBuffer {
  bool Dirty = false;
  bool Referenced = false;  // read since its last round in the cache
  uint16_t UseCount = 0;
  T* NextUsed = nullptr;   // toward the least recently used end
  T* PriorUsed = nullptr;  // toward the most recently used end

  void AddUse() { ++UseCount; }
  void ReleaseUse() {
    if (UseCount > 0) --UseCount;
  }
  void ClearUse() { UseCount = 0; }
};

template <class T>
class TCacheList {
 public:
  static constexpr size_t kRecentLookups = 4;

  // Most recently used first; the owner keeps the buffers alive.
  T* First() const { return first_; }
  size_t Count() const { return count_; }
  size_t capacity = 0;

  void LinkFirst(T* b) {
    b->PriorUsed = nullptr;
    b->NextUsed = first_;
    if (first_ != nullptr) first_->PriorUsed = b;
    first_ = b;
    if (last_ == nullptr) last_ = b;
  }
  void Unlink(T* b) {
    if (b->PriorUsed != nullptr)
      b->PriorUsed->NextUsed = b->NextUsed;
    else
      first_ = b->NextUsed;
    if (b->NextUsed != nullptr)
      b->NextUsed->PriorUsed = b->PriorUsed;
    else
      last_ = b->PriorUsed;
    b->NextUsed = b->PriorUsed = nullptr;
  }
  void MoveFirst(T* b) {
    if (first_ == b) return;
    Unlink(b);
    LinkFirst(b);
  }
  // A hit: the buffer is marked used and keeps its place; eviction gives a
  // marked buffer a second round at the front instead (moving it on every hit
  // would touch two neighbours scattered through memory each time).
  static void MarkUsed(T* b) { b->Referenced = true; }
  // The buffer of number n by the index alone.
  T* Find(int32_t n) const { return index_.Find(n); }
  void PrefetchSlot(int32_t n) const { index_.PrefetchSlot(n); }

  // The cached buffer of number n: the few at the front first, then the
  // number index.
  T* Lookup(int32_t n) const {
    T* b = first_;
    for (size_t i = 0; i < kRecentLookups && b != nullptr; ++i, b = b->NextUsed)
      if (b->Number() == n) return b;
    return index_.Find(n);
  }
  // False when the number is cached already (the cache is damaged).
  bool Insert(T* b) {
    if (index_.Find(b->Number()) != nullptr) return false;
    index_.Put(b->Number(), b);
    ++count_;
    return true;
  }
  // A buffer numbered above every cached one.
  void Append(T* b) {
    index_.Put(b->Number(), b);
    ++count_;
  }
  // False when the buffer is not in the index (the cache is damaged).
  bool Remove(T* b) {
    if (index_.Find(b->Number()) != b) return false;
    index_.Erase(b->Number());
    --count_;
    return true;
  }
  // The least recently used buffer that is neither dirty nor in use; one
  // marked as used since its last round goes to the front unmarked instead.
  T* FindVictim() {
    // A second round finds those sent to the front (one already there is
    // passed by the first).
    for (int round = 0; round < 2; ++round) {
      bool marked = false;
      for (T* b = last_; b != nullptr;) {
        T* prior = b->PriorUsed;
        if (!b->Dirty && b->UseCount == 0) {
          if (!b->Referenced) return b;
          b->Referenced = false;
          marked = true;
          MoveFirst(b);
        }
        b = prior;
      }
      if (!marked) break;
    }
    return nullptr;
  }
  // Empties the lists, handing every buffer to release.
  template <class Release>
  void Drop(Release release) {
    for (T* b = first_; b != nullptr;) {
      T* next = b->NextUsed;
      b->NextUsed = b->PriorUsed = nullptr;
      release(b);
      b = next;
    }
    index_.Clear();
    count_ = 0;
    first_ = last_ = nullptr;
  }

  // Dirty buffers not in use and outside the byte range of a read under way,
  // in runs of consecutive numbers; write(run) stores one run. True when
  // anything was written.
  template <class OffsetOf, class Write>
  bool WriteDirty(int64_t size, int64_t readStart, int64_t readLength, OffsetOf offsetOf,
                  Write write) {
    flushList_.clear();
    const int64_t readEnd = readStart + readLength;
    for (T* b = first_; b != nullptr; b = b->NextUsed) {
      if (!b->Dirty || b->UseCount > 0) continue;
      const int64_t at = offsetOf(b->Number());
      if (readLength > 0 && at < readEnd && at + size > readStart) continue;
      flushList_.push_back(b);
    }
    if (flushList_.empty()) return false;
    std::sort(flushList_.begin(), flushList_.end(),
              [](const T* a, const T* b) { return a->Number() < b->Number(); });
    std::vector<T*> run;
    for (size_t i = 0; i < flushList_.size();) {
      size_t j = i + 1;
      while (j < flushList_.size() && flushList_[j]->Number() == flushList_[j - 1]->Number() + 1)
        ++j;
      run.assign(flushList_.begin() + static_cast<std::ptrdiff_t>(i),
                 flushList_.begin() + static_cast<std::ptrdiff_t>(j));
      write(run);
      i = j;
    }
    flushList_.clear();
    return true;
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
      if (!Remove(victim)) return false;
      Unlink(victim);
      release(victim);
    }
    capacity = std::max(count_, limit);
    return true;
  }

 private:
  T* first_ = nullptr;
  T* last_ = nullptr;
  size_t count_ = 0;  // buffers in the index
  TNumberIndex<T> index_;
  std::vector<T*> flushList_;
};

// Pool of unused buffers of one file (at most Capacity kept); T has a
// constructor taking the owner and Reset(), which clears a buffer for reuse.
template <class T, class Owner, size_t Capacity>
class TBufferStack {
 public:
  static constexpr size_t kCapacity = Capacity;
  // The last pooled buffer, reset, or a new one of owner.
  T* Pop(Owner* owner) {
    if (pool_.empty()) return std::make_unique<T>(owner).release();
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
    if (pool_.size() < Capacity) pool_.push_back(std::move(owned));
  }
  void Clear() { pool_.clear(); }
  size_t Count() const { return pool_.size(); }

 private:
  std::vector<std::unique_ptr<T>> pool_;
};
