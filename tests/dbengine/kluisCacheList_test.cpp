// Eviction order of the shared buffer cache: least recently linked first, a
// buffer read since its last round gets one more round at the front, dirty or
// pinned buffers are never taken; dirty buffers are written in runs of
// consecutive numbers.
#include "dbengine/kluisCacheList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct TBuf {
  explicit TBuf(int32_t n) : number(n) {}
  int32_t Number() const { return number; }
  int32_t number;
  bool Dirty = false;
  bool Referenced = false;
  uint16_t UseCount = 0;
  TBuf* NextUsed = nullptr;
  TBuf* PriorUsed = nullptr;
};

// Buffers 1..count, linked so that 1 is the least recently used.
struct TCache {
  explicit TCache(int count) {
    for (int n = 1; n <= count; ++n) {
      bufs.push_back(std::make_unique<TBuf>(n));
      list.Append(bufs.back().get());
      list.LinkFirst(bufs.back().get());
    }
  }
  TBuf* operator[](int n) { return bufs[size_t(n - 1)].get(); }
  int32_t Victim() {
    TBuf* b = list.FindVictim();
    return b == nullptr ? 0 : b->Number();
  }
  std::vector<std::unique_ptr<TBuf>> bufs;
  TCacheList<TBuf> list;
};

TEST(KluisCacheList, VictimGivesReadBuffersASecondRound) {
  TCache c(4);
  EXPECT_EQ(c.Victim(), 1);
  c.list.MarkUsed(c[1]);
  c.list.MarkUsed(c[3]);
  EXPECT_EQ(c.list.Lookup(3), c[3]);  // a hit leaves the buffer findable
  EXPECT_EQ(c.Victim(), 2);           // 1 went to the front, unmarked
  EXPECT_EQ(c.list.First(), c[1]);
  EXPECT_FALSE(c[1]->Referenced);
  c[2]->Dirty = true;
  c[4]->UseCount = 1;
  EXPECT_EQ(c.Victim(), 1);  // 3 had its mark: to the front, 1 is older now
  EXPECT_EQ(c.list.First(), c[3]);
  EXPECT_FALSE(c[3]->Referenced);
  c.list.MarkUsed(c[1]);
  c[3]->UseCount = 1;
  EXPECT_EQ(c.Victim(), 1);  // the only clean one, after its second round
}

TEST(KluisCacheList, MarkedBufferAloneOrAtTheFrontIsStillFound) {
  TCache one(1);
  one.list.MarkUsed(one[1]);
  EXPECT_EQ(one.Victim(), 1);

  TCache c(3);
  c[1]->Dirty = true;
  c[2]->Dirty = true;
  c.list.MarkUsed(c[3]);  // the front one, passed by the first round
  EXPECT_EQ(c.Victim(), 3);
}

TEST(KluisCacheList, NoVictimWhenEveryBufferIsDirtyOrPinned) {
  TCache c(3);
  c[1]->Dirty = true;
  c[2]->UseCount = 2;
  c[3]->Dirty = true;
  c.list.MarkUsed(c[2]);
  EXPECT_EQ(c.Victim(), 0);
  EXPECT_TRUE(c[2]->Referenced);  // skipped buffers keep their mark
}

}  // namespace

TEST(KluisCacheList, DirtyBuffersAreWrittenInRunsOfConsecutiveNumbers) {
  TCache c(0);
  for (int32_t n : {5, 2, 9, 1, 3, 8, 6, 11}) {
    c.bufs.push_back(std::make_unique<TBuf>(n));
    TBuf* b = c.bufs.back().get();
    b->Dirty = n != 8;
    ASSERT_TRUE(c.list.Insert(b));
    c.list.LinkFirst(b);
  }
  EXPECT_FALSE(c.list.Insert(c.bufs[0].get()));  // number 5 is there already
  c.bufs[7]->UseCount = 1;                       // 11 is in use: it waits
  std::vector<std::vector<int32_t>> runs;
  auto offsetOf = [](int32_t n) { return int64_t(n) * 10; };
  // A read under way over number 9 keeps it back as well.
  EXPECT_TRUE(c.list.WriteDirty(10, 90, 10, offsetOf, [&](const std::vector<TBuf*>& run) {
    runs.emplace_back();
    for (TBuf* b : run)
      runs.back().push_back(b->Number());
  }));
  EXPECT_EQ(runs, (std::vector<std::vector<int32_t>>{{1, 2, 3}, {5, 6}}));

  std::vector<int32_t> released;
  c.list.Drop([&](TBuf* b) { released.push_back(b->Number()); });
  std::sort(released.begin(), released.end());
  EXPECT_EQ(released, (std::vector<int32_t>{1, 2, 3, 5, 6, 8, 9, 11}));
  EXPECT_EQ(c.list.Count(), 0u);
  EXPECT_EQ(c.list.Lookup(3), nullptr);
}
