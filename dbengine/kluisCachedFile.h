// TCachedFile: what the record file and the BLOB file share over their
// numbered units (records, blocks): the buffer cache, the pool of spare
// buffers, reading ahead in one transfer and writing dirty buffers in runs.
// Used under the shared table's locks, like the files themselves.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "dbengine/kluisCacheList.h"
#include "dbengine/kluisTableFile.h"
#include "dbengine/kluisUtils.h"
#include "kluis/kluisCursorLink.h"
#include "kluis/kluisError.h"

// Derived (TDataFile, TBlobFile) gives, to this class as a friend:
//   kDamageCode (the error of a damaged cache or chain), kCacheGrowth (buffers
//   added when every one is dirty or in use), kMaxNumber, kMaxFileSize;
//   uint32_t BufferBytes(), int64_t BufferOffset(n), int32_t NextNumber()
//   (one past the last unit), SetNextNumber(n), size_t CacheLimit().
// T (TRecord, TBlock) derives from TCachedBuffer<T> and gives Number(),
// Load(image) and Store(image) (unscrambled on the way), Renew(n) (cleared,
// renumbered), Renumber(n) (renumbered for a Load that overwrites it all) and
// Reset() for the pool.
template <class Derived, class T, size_t PoolCapacity>
class TCachedFile : public TTableFile {
 public:
  size_t CacheCapacity() const { return cache_.capacity; }
  size_t CachedCount() const { return cache_.Count(); }
  int32_t ReadAheadCount() const { return readAheadCount_; }
  uint32_t ReadOps() const { return readOps_; }
  uint32_t WriteOps() const { return writeOps_; }
  bool IsCached(int32_t n) const { return cache_.Find(n) != nullptr; }
  // The buffer that came to the front of the cache last, if any.
  const T* NewestBuffer() const { return cache_.Newest(); }
  // Some buffer holds a change the file has not got yet.
  bool HasDirtyBuffers() const { return cache_.HasDirty(); }

  // Evicts clean buffers down to the session's limit.
  void TrimCache() {
    if (!cache_.Trim(
            self().CacheLimit(), MayWriteDirty(), [this] { return WriteDirtyBuffers(); },
            [this](T*& b) { pool_.Push(b); }))
      RaiseError(Derived::kDamageCode);
  }

 protected:
  static constexpr int64_t kBufferGrowStep = 4096;

  explicit TCachedFile(TDataTable* table) : TTableFile(table) {}

  // How many buffers of size bytes a memory budget allows, at most maxBuffers.
  static size_t BuffersWithin(int64_t memory, int64_t maxBuffers, uint32_t size) {
    const int64_t byBudget = size == 0 ? maxBuffers : memory / size;
    return static_cast<size_t>(std::max<int64_t>(0, std::min<int64_t>(byBudget, maxBuffers)));
  }

  // Sizes the cache by the session's budget and the read-ahead by a number of
  // bytes, once the unit size is known (a file opened or created).
  void StartCache(int32_t readAheadBytes) {
    cache_.capacity = self().CacheLimit();
    readAheadCount_ =
        std::max<int32_t>(1, readAheadBytes / static_cast<int32_t>(self().BufferBytes()));
  }

  // Unit n, held (AddUse) until the caller releases it; n may be the next
  // unit, which extends the file. readCount(next) tells how many units to
  // read in direction when n is not cached. False (no buffer) only when the
  // cursor's change check refreshed it: the caller starts again.
  template <class ReadCount>
  bool GetBuffer(TDataCursorLink* cursor, int32_t n, T*& buffer, int direction,
                 const ReadCount& readCount) {
    buffer = nullptr;
    const int32_t next = self().NextNumber();
    if (n <= 0 || n > next) RaiseError(Derived::kDamageCode);
    if (n == next) {
      if (n > Derived::kMaxNumber ||
          self().BufferOffset(n) + self().BufferBytes() > Derived::kMaxFileSize)
        RaiseError(KLUIS_TABLEFULL);
      T* b = NewCacheEntry(n);
      cache_.Append(b);  // the highest number: not cached yet
      // The file now ends before its units do: a read-ahead over the new
      // unit comes back short until it is written.
      MarkTableWritten();
      b->AddUse();
      self().SetNextNumber(next + 1);
      buffer = b;
      return true;
    }
    // A unit is often asked for again right away (read, then edited): the
    // newest buffer is in the index under its number, so no search for it.
    T* b = cache_.Newest();
    if (b == nullptr || b->Number() != n) b = cache_.Lookup(n);
    if (b == nullptr) {
      if (!StrictChangeDetection() && cursor != nullptr && cursor->CheckForChanges()) return false;
      ReadBuffers(n, std::max(1, readCount(next)), direction);
      b = cache_.Lookup(n);
      if (b == nullptr) RaiseError(Derived::kDamageCode);
    } else {
      cache_.MoveFirst(b);
    }
    b->AddUse();
    buffer = b;
    return true;
  }

  // toMakeRoom: the runs may wait in the session's page cache
  // (TTableFile::HoldAt); every other write of dirty buffers writes what
  // waits first, as those runs reached the file before it without the wait.
  bool WriteDirtyBuffers(bool toMakeRoom = false) {
    return WriteDirtyBuffers([](const T*) { return true; }, toMakeRoom);
  }
  template <class Chosen>
  bool WriteDirtyBuffers(Chosen chosen, bool toMakeRoom = false) {
    const bool heldWritten = !toMakeRoom && WriteHeldPages();
    if (heldWritten) MarkTableWritten();
    const uint32_t size = self().BufferBytes();
    // Runs not held are written in spans where they lie close.
    TSpanWriter spans(*this);
    const bool wrote = cache_.WriteDirtyStaged(
        size, readStart_, readLength_, [this](int32_t n) { return self().BufferOffset(n); },
        [&](const std::vector<T*>& run) {
          const size_t bytes = run.size() * size;
          kluis::GrowMem(static_cast<int64_t>(bytes), kBufferGrowStep, writeBuffer_);
          for (size_t k = 0; k < run.size(); ++k)
            run[k]->Store(writeBuffer_.data() + k * size);
          const int64_t offset = self().BufferOffset(run.front()->Number());
          bool noRoom = false;
          bool held = toMakeRoom && HoldAt(offset, writeBuffer_.data(), bytes, &noRoom);
          if (!held && noRoom && WriteTableHeldPagesForRoom())
            held = HoldAt(offset, writeBuffer_.data(), bytes);
          if (!held) spans.Add(offset, writeBuffer_.data(), bytes);
          MarkTableWritten();
          ++writeOps_;
        },
        chosen, [&] { spans.Finish(); });
    return wrote || heldWritten;
  }

  // Every cached buffer back to the pool unwritten; the file's cached pages
  // go with them, as they may be as old.
  void DropBuffers() {
    cache_.Drop([this](T*& b) { pool_.Push(b); });
    DropFilePages();
  }

  std::vector<uint8_t> readBuffer_, writeBuffer_;
  int32_t readAheadCount_ = 0;
  uint32_t readOps_ = 0, writeOps_ = 0;
  TCacheList<T> cache_;  // owns every cached buffer
  TBufferStack<T, Derived, PoolCapacity> pool_;

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
  const Derived& self() const { return static_cast<const Derived&>(*this); }

  // A cache entry for unit n, at the front of the used list (not yet in the
  // number index); cleared unless an image is loaded into it next.
  T* NewCacheEntry(int32_t n, bool loadFollows = false) {
    bool damaged;
    const auto renew = [loadFollows](T* b, int32_t number) {
      if (loadFollows)
        b->Renumber(number);
      else
        b->Renew(number);
    };
    T* b = cache_.Take(
        n, Derived::kCacheGrowth, MayWriteDirty(), [this] { return WriteDirtyBuffers(true); },
        [this, &renew](int32_t number) {
          T* fresh = pool_.Pop(&self());
          renew(fresh, number);
          return fresh;
        },
        renew, damaged);
    if (damaged) RaiseError(Derived::kDamageCode);
    return b;
  }

  // Reads count units from n on (direction >= 0) or up to n (direction < 0)
  // in one transfer. A unit already cached keeps its buffer as it is: the
  // change check before the read dropped every buffer a writer elsewhere
  // could have made old, so the image read is the one it holds.
  void ReadBuffers(int32_t n, int32_t count, int direction) {
    const int32_t first = direction >= 0 ? n : std::max(1, n - count + 1);
    const int32_t last = std::min(direction >= 0 ? n + count - 1 : n, self().NextNumber() - 1);
    if (last < first) return;
    const uint32_t size = self().BufferBytes();
    readLength_ = static_cast<uint32_t>(int64_t(last - first + 1) * size);
    readStart_ = self().BufferOffset(first);
    // A write of dirty buffers while this read is under way (to make room)
    // must pass over the range being read.
    struct TResetRead {
      TCachedFile* f;
      ~TResetRead() {
        f->readLength_ = 0;
        f->readStart_ = 0;
      }
    } reset{this};
    // Dirty buffers that may not be written stay; the units read go beside
    // them.
    if (!MayWriteDirty()) cache_.RoomBesideDirty(size_t(last - first + 1));
    kluis::GrowMem(readLength_, kBufferGrowStep, readBuffer_);
    const int64_t got = ReadAt(readStart_, readBuffer_.data(), readLength_, ShortReadAllowed());
    ++readOps_;
    const int32_t units = static_cast<int32_t>(got / size);
    // In file order, each new one at the front. Unit n is held from the moment
    // it is loaded, so that a cache smaller than the read-ahead never recycles
    // it for a later neighbour before the caller has it.
    T* wanted = nullptr;
    for (int32_t i = 0; i < units; ++i) {
      const int32_t number = first + i;
      uint8_t* image = readBuffer_.data() + size_t(i) * size;
      T* b = cache_.Find(number);
      if (b == nullptr) {
        // Not cached, and making room only takes buffers out: no second
        // search before it goes into the index.
        b = NewCacheEntry(number, true);
        cache_.Append(b);
        b->Load(image);
      }
      if (number == n) {
        wanted = b;
        wanted->AddUse();
      }
    }
    if (wanted != nullptr) wanted->ReleaseUse();
  }

  uint32_t readLength_ = 0;
  int64_t readStart_ = 0;
};
