// Record-number bitmaps: one bit per physical record of a table, combined with
// AND/OR/NOT and walked in physical order, plus the engine-wide pool of idle ones.
// A bitmap has no lock of its own (one owner at a time); the pool is thread-safe.
#pragma once

#include <cstdint>
#include <vector>

#include "dbengine/sql/idlePool.h"

class TRecordsBitmap {
 public:
  TRecordsBitmap() = default;
  ~TRecordsBitmap() = default;
  TRecordsBitmap(const TRecordsBitmap&) = delete;
  TRecordsBitmap& operator=(const TRecordsBitmap&) = delete;

  // Storage grows in 256-byte steps, keeps its contents and zero-fills new bytes;
  // N < 1 releases it.
  void ReserveBytes(int32_t n);
  // Sets the number of records covered; bits are neither cleared nor set.
  void SetSize(int32_t n);

  bool GetBit(int32_t r) const {
    if (r < 1 || r > CapacityBits()) return false;
    return (Word((r - 1) >> 5) >> ((r - 1) & 31)) & 1u;
  }
  void SetBit(int32_t r) {
    if (r < 1 || r > CapacityBits()) return;
    bits_[static_cast<size_t>((r - 1) >> 5)] |= 1u << ((r - 1) & 31);
  }
  void ClearBit(int32_t r) {
    if (r < 1 || r > CapacityBits()) return;
    bits_[static_cast<size_t>((r - 1) >> 5)] &= ~(1u << ((r - 1) & 31));
  }
  // Every bit of records first..last (within the words in use) set or cleared,
  // a word at a time.
  void SetRange(int32_t first, int32_t last);
  void ClearRange(int32_t first, int32_t last);
  // The last record of the run from r on whose bits all equal set (r's own
  // among them), at most limit and the size.
  int32_t RunEnd(int32_t r, int32_t limit, bool set) const;

  int32_t CountBits() const;
  int32_t CountBitsBefore(int32_t r) const;
  // Walk forward (backward) from Position to the Count-th set record; Position
  // follows every set record met and Counter moves by one for each.
  bool FindNext(int32_t& position, int32_t count, int32_t& counter) const;
  bool FindPrior(int32_t& position, int32_t count, int32_t& counter) const;

  void AndWith(const TRecordsBitmap& other);
  void OrWith(const TRecordsBitmap& other);
  void Invert();
  void ClearAll();
  void SetAll();
  void Assign(const TRecordsBitmap& other);

  int32_t Size() const { return size_; }
  // Size rounded up to whole words, and the words the operations walk.
  int32_t CapacityBits() const { return WordCount() * 32; }
  int32_t WordCount() const {
    return static_cast<int32_t>((static_cast<int64_t>(size_) + 31) / 32);
  }
  int32_t ReservedBytes() const { return static_cast<int32_t>(bits_.size() * 4); }
  const uint32_t* Bits() const { return bits_.data(); }

 private:
  uint32_t Word(int32_t i) const { return bits_[static_cast<size_t>(i)]; }
  void ChangeRange(int32_t first, int32_t last, bool set);

  std::vector<uint32_t> bits_;  // its size is the reserve
  int32_t size_ = 0;
};

// Engine-wide pool of idle bitmaps (at most 64 kept). A popped bitmap keeps the
// size and storage it had when pushed, all bits cleared.
using TRecordsBitmapStack = TIdlePool<TRecordsBitmap, 64, &TRecordsBitmap::ClearAll>;

TRecordsBitmapStack& RecordsBitmapPool();
TRecordsBitmap* PopRecordsBitmap();
void PushRecordsBitmap(TRecordsBitmap*& bitmap);
