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

// The set bits of one word without a library call (the build targets
// processors without a population-count instruction).
int BitsInWord(uint32_t w) {
  w = w - ((w >> 1) & 0x55555555u);
  w = (w & 0x33333333u) + ((w >> 2) & 0x33333333u);
  w = (w + (w >> 4)) & 0x0F0F0F0Fu;
  return static_cast<int>((w * 0x01010101u) >> 24);
}

int64_t CountWordsPlain(const uint32_t* words, int32_t n) {
  int64_t c = 0;
  for (int32_t i = 0; i < n; ++i)
    c += BitsInWord(words[i]);
  return c;
}

// The first word from..to-1 that is not zero (to when none): eight words a
// step, since a sparse bitmap is mostly zero words.
int32_t SkipZeroWordsForward(const uint32_t* words, int32_t from, int32_t to) {
  while (from + 8 <= to) {
    uint64_t q[4];
    std::memcpy(q, words + from, sizeof q);
    if ((q[0] | q[1] | q[2] | q[3]) != 0) break;
    from += 8;
  }
  while (from < to && words[from] == 0)
    ++from;
  return from;
}

// The last word to..from that is not zero (to - 1 when none), walking down.
int32_t SkipZeroWordsBackward(const uint32_t* words, int32_t from, int32_t to) {
  while (from - 8 + 1 >= to) {
    uint64_t q[4];
    std::memcpy(q, words + from - 7, sizeof q);
    if ((q[0] | q[1] | q[2] | q[3]) != 0) break;
    from -= 8;
  }
  while (from >= to && words[from] == 0)
    --from;
  return from;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Whole words are counted many times a second when filters change: with the
// processor's own instruction where it has one.
__attribute__((target("popcnt"))) int64_t CountWordsPopcnt(const uint32_t* words, int32_t n) {
  int64_t c = 0;
  int32_t i = 0;
  for (; i + 1 < n; i += 2) {
    uint64_t pair;
    std::memcpy(&pair, words + i, sizeof pair);
    c += __builtin_popcountll(pair);
  }
  if (i < n) c += __builtin_popcount(words[i]);
  return c;
}

int64_t CountWords(const uint32_t* words, int32_t n) {
  static const bool hasPopcnt = __builtin_cpu_supports("popcnt");
  return hasPopcnt ? CountWordsPopcnt(words, n) : CountWordsPlain(words, n);
}
#else
int64_t CountWords(const uint32_t* words, int32_t n) {
  return CountWordsPlain(words, n);
}
#endif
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

void TRecordsBitmap::SetRange(int32_t first, int32_t last) {
  ChangeRange(first, last, true);
}

void TRecordsBitmap::ClearRange(int32_t first, int32_t last) {
  ChangeRange(first, last, false);
}

void TRecordsBitmap::ChangeRange(int32_t first, int32_t last, bool set) {
  const int64_t end = std::min<int64_t>(last, CapacityBits());
  for (int64_t c = std::max(first, 1); c <= end;) {
    const size_t index = static_cast<size_t>((c - 1) >> 5);
    const int shift = static_cast<int>((c - 1) & 31);
    const int64_t wordLast = std::min<int64_t>(static_cast<int64_t>(index) * 32 + 32, end);
    const int64_t n = wordLast - c + 1;
    const uint32_t mask = (n >= 32 ? kAllOnes : (1u << n) - 1u) << shift;
    if (set)
      bits_[index] |= mask;
    else
      bits_[index] &= ~mask;
    c = wordLast + 1;
  }
}

int32_t TRecordsBitmap::RunEnd(int32_t r, int32_t limit, bool set) const {
  const int32_t stop = std::min(limit, size_);
  for (int64_t c = std::max(r, 1); c <= stop;) {
    const int32_t index = static_cast<int32_t>((c - 1) >> 5);
    // The bits that end the run, from record c on; the zeros shifted in
    // stand for the next word, where the run may go on.
    const uint32_t ends = (set ? ~Word(index) : Word(index)) >> ((c - 1) & 31);
    if (ends != 0)
      return static_cast<int32_t>(std::min<int64_t>(c + std::countr_zero(ends) - 1, stop));
    c = static_cast<int64_t>(index) * 32 + 33;
  }
  return stop;
}

int32_t TRecordsBitmap::CountBits() const {
  return CountBitsBefore(size_ + 1);
}

int32_t TRecordsBitmap::CountBitsBefore(int32_t r) const {
  if (r < 2) return 0;
  const int64_t last = std::min<int64_t>(static_cast<int64_t>(r) - 1, size_);  // records 1..last
  if (last <= 0) return 0;
  const int32_t whole = static_cast<int32_t>(last / 32);
  int64_t n = CountWords(bits_.data(), whole);
  if (last % 32 != 0)
    n += BitsInWord(Word(whole) &
                    ValidMask(static_cast<int64_t>(whole) * 32 + 1, static_cast<int32_t>(last)));
  return static_cast<int32_t>(n);
}

bool TRecordsBitmap::FindNext(int32_t& position, int32_t count, int32_t& counter) const {
  int64_t c = static_cast<int64_t>(position) + 1;
  int32_t found = 0;
  while (c <= size_) {
    // The word's bits from record c up to the end of the word or of the size.
    const int32_t index = static_cast<int32_t>((c - 1) >> 5);
    const int shift = static_cast<int>((c - 1) & 31);
    const int64_t wordLast = std::min<int64_t>(static_cast<int64_t>(index) * 32 + 32, size_);
    uint32_t w = (Word(index) >> shift) & ValidMask(c, static_cast<int32_t>(wordLast));
    if (w != 0) {
      if (count - found == 1) {
        // The next set record is the one looked for (a step of one).
        position = static_cast<int32_t>(c + std::countr_zero(w));
        ++counter;
        return true;
      }
      const int bits = BitsInWord(w);
      if (found + bits < count) {
        // Every set record of the word is passed: position ends on the last.
        found += bits;
        counter += bits;
        position = static_cast<int32_t>(c + 31 - std::countl_zero(w));
      } else {
        for (;;) {
          position = static_cast<int32_t>(c + std::countr_zero(w));
          ++counter;
          if (++found >= count) return true;
          w &= w - 1;
        }
      }
    }
    c = wordLast + 1;
    // Whole words that hold nothing are passed in a stride.
    if (c <= size_) {
      const int32_t lastWord = static_cast<int32_t>((size_ - 1) >> 5);
      const int32_t next =
          SkipZeroWordsForward(bits_.data(), static_cast<int32_t>((c - 1) >> 5), lastWord);
      c = std::max<int64_t>(c, static_cast<int64_t>(next) * 32 + 1);
    }
  }
  return false;
}

bool TRecordsBitmap::FindPrior(int32_t& position, int32_t count, int32_t& counter) const {
  if (position < 2) return false;
  int64_t c = std::min<int64_t>(static_cast<int64_t>(position) - 1, size_);
  int32_t found = 0;
  while (c >= 1) {
    // The word's bits from the start of the word up to record c.
    const int32_t index = static_cast<int32_t>((c - 1) >> 5);
    const int64_t first = static_cast<int64_t>(index) * 32 + 1;
    uint32_t w = Word(index) & ValidMask(first, static_cast<int32_t>(c));
    if (w != 0) {
      const int bits = BitsInWord(w);
      if (found + bits < count) {
        found += bits;
        counter -= bits;
        position = static_cast<int32_t>(first + std::countr_zero(w));
      } else {
        for (;;) {
          const int top = 31 - std::countl_zero(w);
          position = static_cast<int32_t>(first + top);
          --counter;
          if (++found >= count) return true;
          w &= ~(1u << top);
        }
      }
    }
    c = first - 1;
    if (c >= 1) {
      const int32_t prior =
          SkipZeroWordsBackward(bits_.data(), static_cast<int32_t>((c - 1) >> 5), 0);
      c = std::min<int64_t>(c, static_cast<int64_t>(prior) * 32 + 32);
    }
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
