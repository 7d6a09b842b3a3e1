// Record bitmaps: sizing, counting past the spare bits, the word-skipping
// searches against a record-by-record reference, and the pool's bound.
#include "dbengine/sql/recordsBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Storage grows by 32-bit words and is reserved in steps of 256 bytes, so the size, the word count
// and the reservation are checked apart. Size 0 is legal: nothing is reserved and a search simply
// finds nothing.
TEST(RecordsBitmap, SizingReservesWordsIn256ByteSteps) {
  TRecordsBitmap b;
  b.SetSize(0);
  EXPECT_EQ(b.ReservedBytes(), 0);
  EXPECT_EQ(b.CountBits(), 0);
  int32_t pos = 0, counter = 0;
  EXPECT_FALSE(b.FindNext(pos, 1, counter));

  // 33 records need a second word, giving 64 bits of capacity; those 8 bytes are rounded up to one
  // step of 256.
  b.SetSize(33);
  EXPECT_EQ(b.CapacityBits(), 64);
  EXPECT_EQ(b.WordCount(), 2);
  EXPECT_EQ(b.ReservedBytes(), 256);
  b.SetSize(32);
  EXPECT_EQ(b.WordCount(), 1);
  b.SetSize(3000);  // 94 words = 376 bytes -> 512
  EXPECT_EQ(b.ReservedBytes(), 512);
  // Going back to size 0 gives up the reservation as well as the size.
  b.SetSize(0);
  EXPECT_EQ(b.ReservedBytes(), 0);
}

// With 40 records in two words, bits 41 to 64 are spare. Whatever filling or inverting does to
// them, a count must stay at 40.
TEST(RecordsBitmap, CountsIgnoreSpareBits) {
  TRecordsBitmap b;
  b.SetSize(40);
  b.SetAll();
  EXPECT_EQ(b.CountBits(), 40);
  b.ClearAll();
  b.Invert();
  EXPECT_EQ(b.CountBits(), 40);
  // The position itself is not counted: before 10 lie records 1 to 9. That is why 41, one past the
  // last record, gives the full count.
  EXPECT_EQ(b.CountBitsBefore(1), 0);
  EXPECT_EQ(b.CountBitsBefore(41), b.CountBits());
  EXPECT_EQ(b.CountBitsBefore(10), 9);
  b.ClearBit(5);
  EXPECT_EQ(b.CountBitsBefore(10), 8);
  EXPECT_FALSE(b.GetBit(0));
  b.SetBit(0);  // below 1: ignored
  EXPECT_EQ(b.CountBits(), 39);
}

TEST(RecordsBitmap, SearchesFromTheEdges) {
  TRecordsBitmap b;
  b.SetSize(100);
  b.SetAll();
  // A search starts after pos, so from the last record nothing is left. The odd counter value 7
  // shows that a search without a hit leaves both arguments as they were.
  int32_t pos = 100, counter = 7;
  EXPECT_FALSE(b.FindNext(pos, 1, counter));
  EXPECT_EQ(pos, 100);
  EXPECT_EQ(counter, 7);

  pos = 0;
  counter = 0;
  EXPECT_TRUE(b.FindNext(pos, 90, counter));
  EXPECT_EQ(pos, 90);
  EXPECT_EQ(counter, 90);

  b.ClearAll();
  b.SetBit(5);
  // Two hits are wanted and only record 5 exists. The result is false, yet pos and counter keep
  // the one step that was made; going backwards counts down, hence -1.
  pos = 10;
  counter = 0;
  EXPECT_FALSE(b.FindPrior(pos, 2, counter));
  EXPECT_EQ(pos, 5);
  EXPECT_EQ(counter, -1);

  // The first word is empty and can be skipped whole. Records 33 to 40 give 8 hits, and the search
  // ends at the size, 40, not at the capacity of 64.
  TRecordsBitmap c;
  c.SetSize(40);
  c.SetAll();
  for (int r = 1; r <= 32; ++r)
    c.ClearBit(r);
  pos = 0;
  counter = 0;
  EXPECT_FALSE(c.FindNext(pos, 100, counter));
  EXPECT_EQ(pos, 40);
  EXPECT_EQ(counter, 8);
}

// The word skips must give exactly the record-by-record results.
TEST(RecordsBitmap, SearchesMatchARecordByRecordWalk) {
  // The fixed seed repeats the same rounds on every run, so a failure can be reproduced.
  std::mt19937 rng(17);
  for (int round = 0; round < 200; ++round) {
    int32_t size = static_cast<int32_t>(rng() % 300);
    TRecordsBitmap b;
    b.SetSize(size);
    int pattern = static_cast<int>(rng() % 3);  // dense, sparse, runs of whole words
    for (int32_t r = 1; r <= size; ++r) {
      // The third pattern fills whole words in turn: records 1 to 32 set, 33 to 64 clear, and so
      // on, which gives the searches full and empty words to cross.
      bool set = pattern == 0   ? rng() % 4 != 0
                 : pattern == 1 ? rng() % 9 == 0
                                : ((r - 1) / 32) % 2 == 0;
      if (set) b.SetBit(r);
    }
    if (rng() % 2) {  // spare bits set must never be reported
      for (int32_t r = size + 1; r <= b.CapacityBits(); ++r)
        b.SetBit(r);
    }
    // The start runs from 0, before the first record, to size + 1, just past the last.
    int32_t start = size == 0 ? 0 : static_cast<int32_t>(rng() % (size + 2));
    int32_t count = 1 + static_cast<int32_t>(rng() % 80);

    // The references move the position and counter at each hit, not only on success, so a search
    // that runs out must also agree on its last hit.
    auto refNext = [&](int32_t& p, int32_t& ctr) {
      int32_t found = 0;
      for (int32_t r = p + 1; r <= size; ++r)
        if (b.GetBit(r)) {
          p = r;
          ++ctr;
          if (++found == count) return true;
        }
      return false;
    };
    auto refPrior = [&](int32_t& p, int32_t& ctr) {
      int32_t found = 0;
      for (int32_t r = std::min(p - 1, size); r >= 1; --r)
        if (b.GetBit(r)) {
          p = r;
          --ctr;
          if (++found == count) return true;
        }
      return false;
    };
    int32_t p1 = start, c1 = 0, p2 = start, c2 = 0;
    EXPECT_EQ(b.FindNext(p1, count, c1), refNext(p2, c2));
    EXPECT_EQ(p1, p2);
    EXPECT_EQ(c1, c2);
    p1 = p2 = start;
    c1 = c2 = 0;
    EXPECT_EQ(b.FindPrior(p1, count, c1), refPrior(p2, c2));
    EXPECT_EQ(p1, p2);
    EXPECT_EQ(c1, c2);
    int32_t n = 0;
    for (int32_t r = 1; r <= size; ++r)
      n += b.GetBit(r);
    EXPECT_EQ(b.CountBits(), n);
  }
}

// Runs and ranges cross word edges; a run stops at the limit, the size, or
// the first bit that differs, and a range leaves every bit outside it alone.
TEST(RecordsBitmap, RunsAndRangesMatchARecordByRecordWalk) {
  std::mt19937 rng(29);
  for (int round = 0; round < 300; ++round) {
    const int32_t size = 1 + static_cast<int32_t>(rng() % 200);
    TRecordsBitmap b;
    b.SetSize(size);
    // Indexed by record number, so slot 0 stays unused. It covers the spare bits too, because
    // ranges may change them.
    std::vector<bool> ref(static_cast<size_t>(b.CapacityBits()) + 1, false);
    const int gaps = 1 + static_cast<int>(rng() % 40);  // 1: mostly alternating, 40: long runs
    bool on = rng() % 2 != 0;
    // Spare bits are filled as well, so a run that reaches the last record could go on into them
    // if RunEnd did not stop at the size.
    for (int32_t r = 1; r <= b.CapacityBits(); ++r) {
      if (rng() % gaps == 0) on = !on;
      if (on) {
        b.SetBit(r);
        ref[static_cast<size_t>(r)] = true;
      }
    }
    const int32_t r = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(size));
    const int32_t limit = r + static_cast<int32_t>(rng() % 100);
    const bool set = ref[static_cast<size_t>(r)];
    // The expected end is the last record that still equals the first. With 5 to 8 set, 9 clear, r
    // = 5 and limit = 20, it is 8.
    int32_t want = r;
    while (want < std::min(limit, size) && ref[static_cast<size_t>(want) + 1] == set)
      ++want;
    EXPECT_EQ(b.RunEnd(r, limit, set), want) << "round " << round;

    // The range may start at 0, run past the capacity, or be empty, since last lies between first
    // - 5 and first + 84.
    const int32_t first = static_cast<int32_t>(rng() % static_cast<uint32_t>(size + 2));
    const int32_t last = first + static_cast<int32_t>(rng() % 90) - 5;
    const bool setRange = rng() % 2 != 0;
    if (setRange)
      b.SetRange(first, last);
    else
      b.ClearRange(first, last);
    // The model clips to 1 and the capacity, not to the size: spare bits inside the range do
    // change, and a last below first changes nothing.
    for (int32_t k = std::max(first, 1); k <= std::min(last, b.CapacityBits()); ++k)
      ref[static_cast<size_t>(k)] = setRange;
    for (int32_t k = 1; k <= b.CapacityBits(); ++k)
      ASSERT_EQ(b.GetBit(k), ref[static_cast<size_t>(k)]) << "round " << round << " bit " << k;
  }
}

TEST(RecordsBitmap, CombinesAndCopies) {
  TRecordsBitmap a, b;
  a.SetSize(70);
  b.SetSize(70);
  a.SetBit(1);
  a.SetBit(65);
  b.SetBit(65);
  b.SetBit(70);
  // It gets no size of its own; Assign brings over the 70 records along with the bits.
  TRecordsBitmap c;
  c.Assign(a);
  c.AndWith(b);
  EXPECT_EQ(c.CountBits(), 1);
  EXPECT_TRUE(c.GetBit(65));
  c.Assign(a);
  c.OrWith(b);
  EXPECT_EQ(c.CountBits(), 3);
  // Records 1, 65 and 70 were set, so 67 of the 70 remain, without the spare bits of the third
  // word.
  c.Invert();
  EXPECT_EQ(c.CountBits(), 67);
  EXPECT_EQ(c.Size(), 70);
}

TEST(RecordsBitmap, PoolKeepsAtMost64AndHandsOutClearedBitmaps) {
  TRecordsBitmapStack pool;
  TRecordsBitmap* fresh = pool.Pop();
  EXPECT_EQ(fresh->Size(), 0);
  EXPECT_EQ(fresh->ReservedBytes(), 0);
  fresh->SetSize(100);
  fresh->SetAll();
  pool.Push(fresh);
  // Push takes the bitmap over and clears the caller's pointer, so it can't be used or pushed a
  // second time by accident.
  EXPECT_EQ(fresh, nullptr);
  TRecordsBitmap* reused = pool.Pop();
  EXPECT_EQ(reused->Size(), 100);
  EXPECT_EQ(reused->CountBits(), 0);
  // Looks at the whole reservation, not just the four words that 100 records use.
  for (int i = 0; i < reused->ReservedBytes() / 4; ++i)
    EXPECT_EQ(reused->Bits()[i], 0u);
  pool.Push(reused);

  std::vector<TRecordsBitmap*> many;
  // One of the 65 comes from the pool and the others are new. Pushing them all back exceeds the
  // bound by one, so 64 stay idle.
  for (int i = 0; i < 65; ++i)
    many.push_back(pool.Pop());
  for (auto*& b : many)
    pool.Push(b);
  EXPECT_EQ(pool.IdleCount(), 64u);
  // Pushing a null pointer is accepted and adds nothing to the pool.
  TRecordsBitmap* none = nullptr;
  pool.Push(none);
  EXPECT_EQ(pool.IdleCount(), 64u);
}

}  // namespace
