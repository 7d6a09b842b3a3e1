// Record-number bitmaps and their engine-wide pool.
#include "dbengine/sql/recordsBitmap.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
constexpr int32_t kGranularity = 256;
constexpr uint32_t kAllOnes = 0xFFFFFFFFu;

// Mask of the bits of one word that belong to records 1..size, the word
// holding records first..first+31.
uint32_t ValidMask(int64_t first, int32_t size) {
  int64_t valid = size - first + 1;
  if (valid >= 32) return kAllOnes;
  if (valid <= 0) return 0;
  return (1u << valid) - 1u;
}
}  // namespace

void TRecordsBitmap::ReserveBytes(int32_t n) {
  if (n < 1) {
    bits_.reset();
    reservedBytes_ = 0;
    return;
  }
  int64_t rounded = (static_cast<int64_t>(n) + kGranularity - 1) / kGranularity * kGranularity;
  if (rounded <= reservedBytes_) return;
  size_t words = static_cast<size_t>(rounded / 4);
  std::unique_ptr<uint32_t[]> grown(new uint32_t[words]());
  if (bits_) std::memcpy(grown.get(), bits_.get(), static_cast<size_t>(reservedBytes_));
  bits_ = std::move(grown);
  reservedBytes_ = static_cast<int32_t>(rounded);
}

void TRecordsBitmap::SetSize(int32_t n) {
  if (n == size_) return;
  if (n < 0) n = 0;
  size_ = n;
  capacityBits_ = (n % 32 == 0) ? n : (n / 32) * 32 + 32;
  ReserveBytes(capacityBits_ / 32 * 4);
  wordCount_ = capacityBits_ / 32;
}

bool TRecordsBitmap::GetBit(int32_t r) const {
  if (r < 1 || r > capacityBits_) return false;
  return (Word((r - 1) >> 5) >> ((r - 1) & 31)) & 1u;
}

void TRecordsBitmap::SetBit(int32_t r) {
  if (r < 1 || r > capacityBits_) return;
  bits_[static_cast<size_t>((r - 1) >> 5)] |= 1u << ((r - 1) & 31);
}

void TRecordsBitmap::ClearBit(int32_t r) {
  if (r < 1 || r > capacityBits_) return;
  bits_[static_cast<size_t>((r - 1) >> 5)] &= ~(1u << ((r - 1) & 31));
}

int32_t TRecordsBitmap::CountBits() const {
  return CountBitsBefore(size_ + 1);
}

int32_t TRecordsBitmap::CountBitsBefore(int32_t r) const {
  if (r < 2) return 0;
  int64_t last = std::min<int64_t>(static_cast<int64_t>(r) - 1, size_);  // records 1..last
  int32_t n = 0;
  for (int32_t w = 0; static_cast<int64_t>(w) * 32 < last; ++w) {
    uint32_t bits =
        Word(w) & ValidMask(static_cast<int64_t>(w) * 32 + 1, static_cast<int32_t>(last));
    n += std::popcount(bits);
  }
  return n;
}

bool TRecordsBitmap::FindNext(int32_t& position, int32_t count, int32_t& counter) const {
  int64_t c = static_cast<int64_t>(position) + 1;
  if (c > size_) return false;
  int32_t found = 0;
  while (c <= size_) {
    if (((c - 1) & 31) == 0) {
      uint32_t w = Word(static_cast<int32_t>((c - 1) >> 5));
      if (w == 0) {
        c += 32;
        continue;
      }
      if (w == kAllOnes && c + 31 <= size_ && found + 32 < count) {
        found += 32;
        counter += 32;
        position = static_cast<int32_t>(c + 31);
        c += 32;
        continue;
      }
    }
    if (GetBit(static_cast<int32_t>(c))) {
      position = static_cast<int32_t>(c);
      ++counter;
      if (++found >= count) return true;
    }
    ++c;
  }
  return false;
}

bool TRecordsBitmap::FindPrior(int32_t& position, int32_t count, int32_t& counter) const {
  if (position < 2) return false;
  int64_t c = std::min<int64_t>(static_cast<int64_t>(position) - 1, size_);
  int32_t found = 0;
  while (c >= 1) {
    if ((c & 31) == 0) {  // c is the top record of its word, so the word lies within 1..Size
      uint32_t w = Word(static_cast<int32_t>((c - 1) >> 5));
      if (w == 0) {
        c -= 32;
        continue;
      }
      if (w == kAllOnes && found + 32 < count) {
        found += 32;
        counter -= 32;
        position = static_cast<int32_t>(c - 31);
        c -= 32;
        continue;
      }
    }
    if (GetBit(static_cast<int32_t>(c))) {
      position = static_cast<int32_t>(c);
      --counter;
      if (++found >= count) return true;
    }
    --c;
  }
  return false;
}

void TRecordsBitmap::AndWith(const TRecordsBitmap& other) {
  int32_t n = std::min(wordCount_, other.reservedBytes_ / 4);
  for (int32_t i = 0; i < n; ++i)
    bits_[static_cast<size_t>(i)] &= other.Word(i);
  for (int32_t i = n; i < wordCount_; ++i)
    bits_[static_cast<size_t>(i)] = 0;
}

void TRecordsBitmap::OrWith(const TRecordsBitmap& other) {
  int32_t n = std::min(wordCount_, other.reservedBytes_ / 4);
  for (int32_t i = 0; i < n; ++i)
    bits_[static_cast<size_t>(i)] |= other.Word(i);
}

void TRecordsBitmap::Invert() {
  for (int32_t i = 0; i < wordCount_; ++i)
    bits_[static_cast<size_t>(i)] = ~bits_[static_cast<size_t>(i)];
}

void TRecordsBitmap::ClearAll() {
  if (bits_) std::memset(bits_.get(), 0x00, static_cast<size_t>(reservedBytes_));
}

void TRecordsBitmap::SetAll() {
  if (bits_) std::memset(bits_.get(), 0xFF, static_cast<size_t>(reservedBytes_));
}

void TRecordsBitmap::Assign(const TRecordsBitmap& other) {
  if (&other == this) return;
  ReserveBytes(other.reservedBytes_);
  SetSize(other.size_);
  if (other.bits_)
    std::memcpy(bits_.get(), other.bits_.get(), static_cast<size_t>(other.reservedBytes_));
}

TRecordsBitmapStack& RecordsBitmapPool() {
  static TRecordsBitmapStack pool;
  return pool;
}

TRecordsBitmap* PopRecordsBitmap() {
  return RecordsBitmapPool().Pop();
}

void PushRecordsBitmap(TRecordsBitmap*& bitmap) {
  RecordsBitmapPool().Push(bitmap);
}
