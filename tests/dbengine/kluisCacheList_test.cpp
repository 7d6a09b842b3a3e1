// Eviction order of the shared buffer cache: least recently linked first, a
// buffer read since its last round gets one more round at the front, dirty or
// pinned buffers are never taken.
#include "dbengine/kluisCacheList.h"

#include <gtest/gtest.h>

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
