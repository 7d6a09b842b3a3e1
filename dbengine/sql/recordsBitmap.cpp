// Record-number bitmaps and their engine-wide pool.
#include "dbengine/sql/recordsBitmap.h"

#include <algorithm>
#include <bit>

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
    std::vector<uint32_t>().swap(bits_);
    return;
  }
  int64_t rounded = (static_cast<int64_t>(n) + kGranularity - 1) / kGranularity * kGranularity;
  if (rounded > ReservedBytes()) bits_.resize(static_cast<size_t>(rounded / 4), 0);
}

void TRecordsBitmap::SetSize(int32_t n) {
  if (n == size_) return;
  size_ = std::max(n, 0);
  ReserveBytes(WordCount() * 4);
}

bool TRecordsBitmap::GetBit(int32_t r) const {
  if (r < 1 || r > CapacityBits()) return false;
  return (Word((r - 1) >> 5) >> ((r - 1) & 31)) & 1u;
}

void TRecordsBitmap::SetBit(int32_t r) {
  if (r < 1 || r > CapacityBits()) return;
  bits_[static_cast<size_t>((r - 1) >> 5)] |= 1u << ((r - 1) & 31);
}

void TRecordsBitmap::ClearBit(int32_t r) {
  if (r < 1 || r > CapacityBits()) return;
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
  const int32_t words = WordCount();
  const int32_t n = std::min(words, other.ReservedBytes() / 4);
  for (int32_t i = 0; i < n; ++i)
    bits_[static_cast<size_t>(i)] &= other.Word(i);
  for (int32_t i = n; i < words; ++i)
    bits_[static_cast<size_t>(i)] = 0;
}

void TRecordsBitmap::OrWith(const TRecordsBitmap& other) {
  const int32_t n = std::min(WordCount(), other.ReservedBytes() / 4);
  for (int32_t i = 0; i < n; ++i)
    bits_[static_cast<size_t>(i)] |= other.Word(i);
}

void TRecordsBitmap::Invert() {
  std::for_each_n(bits_.begin(), WordCount(), [](uint32_t& w) { w = ~w; });
}

void TRecordsBitmap::ClearAll() {
  std::fill(bits_.begin(), bits_.end(), 0u);
}

void TRecordsBitmap::SetAll() {
  std::fill(bits_.begin(), bits_.end(), kAllOnes);
}

void TRecordsBitmap::Assign(const TRecordsBitmap& other) {
  if (&other == this) return;
  ReserveBytes(other.ReservedBytes());
  SetSize(other.size_);
  std::copy(other.bits_.begin(), other.bits_.end(), bits_.begin());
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
