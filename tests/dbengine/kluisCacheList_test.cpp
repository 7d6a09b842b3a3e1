// Eviction of the record, BLOB block and index page caches: over random
// gets, dirty marks, releases and writes, each picks the victim that the
// plain rule picks (one most-recently-used list, a hit moves to the front,
// the victim is the first from its end that is neither dirty nor in use),
// checked against that rule written out as a model. Dirty buffers are
// written in runs of consecutive numbers and stay dirty when their write
// fails.
#include "dbengine/kluisCacheList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "dbengine/faultyDisk.h"
#include "dbengine/indexTreeFixture.h"
#include "dbengine/kluisKey.h"
#include "dbengine/tableFixture.h"

using namespace kluis;

namespace {

// The plain rule: one list, most recently used first.
class TRecencyModel {
 public:
  TRecencyModel(size_t capacity, size_t growth) : capacity(capacity), growth_(growth) {}

  size_t capacity;
  bool Cached(int32_t n) const { return state_.count(n) > 0; }
  size_t Count() const { return order_.size(); }
  void Hit(int32_t n) {
    order_.remove(n);
    order_.push_front(n);
  }
  int32_t Victim() const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it)
      if (!state_.at(*it).dirty && state_.at(*it).uses == 0) return *it;
    return 0;
  }
  // Every dirty entry not in use is written, but for those a read under way
  // covers (numbers from readFirst to readLast).
  bool WriteDirty(int32_t readFirst = 0, int32_t readLast = -1) {
    bool wrote = false;
    for (auto& [n, s] : state_) {
      if (!s.dirty || s.uses > 0 || (n >= readFirst && n <= readLast)) continue;
      s.dirty = false;
      wrote = true;
    }
    return wrote;
  }
  // A cache entry for n at the front: a fresh one while there is room, else
  // the victim (after writing the dirty ones when none is clean), else the
  // list grows.
  void NewEntry(int32_t n, int32_t readFirst = 0, int32_t readLast = -1) {
    if (order_.size() >= capacity) {
      int32_t victim = Victim();
      if (victim == 0 && WriteDirty(readFirst, readLast)) victim = Victim();
      if (victim == 0) {
        capacity += growth_;
      } else {
        order_.remove(victim);
        state_.erase(victim);
      }
    }
    order_.push_front(n);
    state_[n] = {};
  }
  void SetDirty(int32_t n, bool dirty) { state_[n].dirty = dirty; }
  void AddUse(int32_t n) { ++state_[n].uses; }
  void ReleaseUse(int32_t n) { --state_[n].uses; }

 private:
  struct TState {
    bool dirty = false;
    int uses = 0;
  };
  std::list<int32_t> order_;
  std::map<int32_t, TState> state_;
  size_t growth_;
};

// ---- the list itself ---------------------------------------------------------------------------

struct TBuf : TCachedBuffer<TBuf> {
  explicit TBuf(int32_t n) : number(n) {}
  int32_t Number() const { return number; }
  int32_t number;
};

// The number table against a map: puts, replacements and erases of numbers
// that crowd a few hash slots (multiples of a power of two) and of numbers
// spread wide, with the table growing and shrinking on the way.
TEST(KluisCacheList, NumberTableFindsWhatAMapFinds) {
  struct TNumbered {
    int32_t n;
    int32_t Number() const { return n; }
  };
  std::mt19937 rng(7);
  std::vector<std::unique_ptr<TNumbered>> owned;
  std::map<int32_t, TNumbered*> model;
  TNumberIndex<TNumbered> table;
  auto number = [&](int round) {
    return round % 2 == 0 ? int32_t(rng() % 64) * 1024 + 1 : int32_t(rng() % 1000000) + 1;
  };
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 3000; ++i) {
      const int32_t n = number(round);
      if (rng() % 3 != 0) {
        owned.push_back(std::make_unique<TNumbered>(TNumbered{n}));
        table.Put(n, owned.back().get());
        model[n] = owned.back().get();
      } else {
        table.Erase(n);
        model.erase(n);
      }
    }
    for (const auto& [n, b] : model)
      ASSERT_EQ(table.Find(n), b) << n;
    for (int i = 0; i < 1000; ++i) {
      const int32_t n = number(round);
      ASSERT_EQ(table.Find(n), model.count(n) != 0 ? model[n] : nullptr) << n;
    }
    // Most of them go, so the table shrinks under the rest: at each erase,
    // or (as a trim does) once after the run of erases.
    const bool shrinkAfter = round % 2 == 1;
    while (model.size() > 20) {
      table.Erase(model.begin()->first, !shrinkAfter);
      model.erase(model.begin());
    }
    if (shrinkAfter) table.ShrinkToFit();
    for (const auto& [n, b] : model)
      ASSERT_EQ(table.Find(n), b) << n;
  }
  table.Clear();
  EXPECT_EQ(table.Find(model.begin()->first), nullptr);
}

TEST(KluisCacheList, RandomUseFindsTheVictimOfThePlainRule) {
  std::mt19937 rng(7);
  TCacheList<TBuf> list;
  list.capacity = 12;
  TRecencyModel model(12, 4);
  std::map<int32_t, std::unique_ptr<TBuf>> owned;
  for (int step = 0; step < 20000; ++step) {
    const int32_t n = int32_t(rng() % 40) + 1;
    TBuf* b = list.Find(n);
    switch (rng() % 6) {
      case 0:
      case 1: {  // a get: a hit comes to the front, a miss takes an entry
        if (b != nullptr) {
          list.MoveFirst(b);
          model.Hit(n);
          break;
        }
        bool damaged = false;
        b = list.Take(
            n, 4, true,
            [&] {
              std::vector<TBuf*> dirty;
              list.ForEachDirty([&](TBuf* d) {
                if (!d->InUse()) dirty.push_back(d);
              });
              for (TBuf* d : dirty)
                d->MarkClean();
              return !dirty.empty();
            },
            [&](int32_t number) {
              auto fresh = std::make_unique<TBuf>(number);
              TBuf* raw = fresh.get();
              owned[number] = std::move(fresh);
              return raw;
            },
            [&](TBuf* victim, int32_t number) {
              auto node = owned.extract(victim->number);
              victim->number = number;
              node.key() = number;
              owned.insert(std::move(node));
            },
            damaged);
        ASSERT_FALSE(damaged);
        ASSERT_TRUE(list.Insert(b));
        model.NewEntry(n);
        break;
      }
      case 2:  // changed while held
        if (b != nullptr && b->InUse()) {
          b->MarkDirty();
          model.SetDirty(n, true);
        }
        break;
      case 3:  // cleaned alone (a record cleared for reuse)
        if (b != nullptr && rng() % 4 == 0) {
          b->MarkClean();
          model.SetDirty(n, false);
        }
        break;
      case 4:
        if (b != nullptr) {
          if (b->InUse() && rng() % 2 == 0) {
            b->ReleaseUse();
            model.ReleaseUse(n);
          } else if (b->UseCount < 2) {
            b->AddUse();
            model.AddUse(n);
          }
        }
        break;
      default:
        if (rng() % 8 == 0) {
          std::vector<int32_t> written;
          list.WriteDirty(
              1, 0, 0, [](int32_t k) { return int64_t(k); },
              [&](const std::vector<TBuf*>& run) {
                for (TBuf* d : run) {
                  d->MarkClean();
                  written.push_back(d->Number());
                }
              });
          model.WriteDirty();
        }
        break;
    }
    const TBuf* victim = list.FindVictim();
    ASSERT_EQ(victim == nullptr ? 0 : victim->Number(), model.Victim()) << "step " << step;
    ASSERT_EQ(list.Count(), model.Count());
    ASSERT_EQ(list.capacity, model.capacity);
  }
}

// Buffers changed along their numbers (an UPDATE walking the records), one
// clean among them: once written, the least recently used goes first still.
TEST(KluisCacheList, BuffersWrittenAfterAWalkKeepTheirRecency) {
  TCacheList<TBuf> list;
  std::vector<std::unique_ptr<TBuf>> bufs;
  for (int32_t n : {1, 2, 3, 7, 4, 5, 6}) {
    bufs.push_back(std::make_unique<TBuf>(n));
    TBuf* b = bufs.back().get();
    ASSERT_TRUE(list.Insert(b));
    list.LinkFirst(b);
    if (n != 7) b->MarkDirty();
  }
  EXPECT_TRUE(list.WriteDirty(
      1, 0, 0, [](int32_t n) { return int64_t(n); },
      [](const std::vector<TBuf*>& run) {
        for (TBuf* b : run)
          b->MarkClean();
      }));
  std::vector<int32_t> victims;
  while (TBuf* v = list.FindVictim()) {
    victims.push_back(v->Number());
    v->AddUse();
  }
  EXPECT_EQ(victims, (std::vector<int32_t>{1, 2, 3, 7, 4, 5, 6}));
}

TEST(KluisCacheList, DirtyBuffersAreWrittenInRunsOfConsecutiveNumbers) {
  TCacheList<TBuf> list;
  std::vector<std::unique_ptr<TBuf>> bufs;
  for (int32_t n : {5, 2, 9, 1, 3, 8, 6, 11}) {
    bufs.push_back(std::make_unique<TBuf>(n));
    TBuf* b = bufs.back().get();
    ASSERT_TRUE(list.Insert(b));
    list.LinkFirst(b);
    if (n != 8) b->MarkDirty();
  }
  EXPECT_FALSE(list.Insert(bufs[0].get()));  // number 5 is there already
  bufs[7]->AddUse();                         // 11 is in use: it waits
  std::vector<std::vector<int32_t>> runs;
  auto offsetOf = [](int32_t n) { return int64_t(n) * 10; };
  auto store = [&](const std::vector<TBuf*>& run) {
    runs.emplace_back();
    for (TBuf* b : run) {
      b->MarkClean();
      runs.back().push_back(b->Number());
    }
  };
  // A read under way over number 9 keeps it back as well.
  EXPECT_TRUE(list.WriteDirty(10, 90, 10, offsetOf, store));
  EXPECT_EQ(runs, (std::vector<std::vector<int32_t>>{{1, 2, 3}, {5, 6}}));
  EXPECT_EQ(list.FindVictim()->Number(), 5) << "the written ones keep their place in the order";

  // A run whose write fails stays dirty, and so do the runs after it.
  runs.clear();
  bufs[7]->ReleaseUse();
  auto failSecond = [&](const std::vector<TBuf*>& run) {
    store(run);
    if (runs.size() == 2) throw std::runtime_error("disk full");
  };
  bufs[0]->MarkDirty();  // 5
  bufs[1]->MarkDirty();  // 2
  EXPECT_THROW(list.WriteDirty(10, 0, 0, offsetOf, failSecond), std::runtime_error);
  EXPECT_FALSE(bufs[1]->Dirty);
  EXPECT_TRUE(bufs[0]->Dirty);
  EXPECT_TRUE(bufs[2]->Dirty);  // 9
  EXPECT_TRUE(bufs[7]->Dirty);  // 11

  std::vector<int32_t> released;
  list.Drop([&](TBuf* b) { released.push_back(b->Number()); });
  std::sort(released.begin(), released.end());
  EXPECT_EQ(released, (std::vector<int32_t>{1, 2, 3, 5, 6, 8, 9, 11}));
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.Lookup(3), nullptr);
}

// ---- the record, BLOB block and index page caches ---------------------------------------------

constexpr int kUnits = 60;

// Random gets (with and without reading ahead), dirty marks of held units,
// releases and writes on a cache; after every step the cached units and the
// capacity are those of the model. get(n, readAhead) answers the unit held,
// and the numbers a miss reads in file order.
template <class TUnit, class Get, class MakeDirty, class Release, class WriteAll, class IsCached>
void CheckAgainstModel(TRecencyModel& model, uint32_t seed, Get get, MakeDirty makeDirty,
                       Release release, WriteAll writeAll, IsCached isCached,
                       std::function<size_t()> capacity) {
  std::mt19937 rng(seed);
  std::vector<std::pair<int32_t, TUnit*>> held;
  for (int step = 0; step < 3000; ++step) {
    const uint32_t op = rng() % 10;
    if (op < 5 && held.size() < 3) {
      const int32_t n = int32_t(rng() % kUnits) + 1;
      const bool readAhead = rng() % 3 == 0;
      std::vector<int32_t> read;
      const bool wasCached = model.Cached(n);
      TUnit* unit = get(n, readAhead, read);
      ASSERT_NE(unit, nullptr);
      if (wasCached) {
        model.Hit(n);
      } else {
        // Loaded in file order, each new one at the front; the wanted one is
        // held from its load on.
        for (int32_t k : read) {
          if (model.Cached(k)) continue;
          model.NewEntry(k, read.front(), read.back());
          if (k == n) model.AddUse(n);
        }
        model.ReleaseUse(n);
      }
      model.AddUse(n);
      held.emplace_back(n, unit);
    } else if (op < 7 && !held.empty()) {
      auto& [n, unit] = held[rng() % held.size()];
      makeDirty(unit);
      model.SetDirty(n, true);
    } else if (op < 9 && !held.empty()) {
      const size_t i = rng() % held.size();
      release(held[i].second);
      model.ReleaseUse(held[i].first);
      held.erase(held.begin() + std::ptrdiff_t(i));
    } else if (rng() % 4 == 0) {
      writeAll();
      model.WriteDirty();
    }
    for (int32_t n = 1; n <= kUnits; ++n)
      ASSERT_EQ(isCached(n), model.Cached(n)) << "unit " << n << " at step " << step;
    ASSERT_EQ(capacity(), model.capacity) << "step " << step;
  }
  for (auto& h : held)
    release(h.second);
}

// A table of records of 14 bytes (image's), written and dropped from a
// record cache of ten.
TDataTable* WrittenRecords(TEngineFixture& e, int32_t count, const std::vector<uint8_t>& image) {
  e.session->RecordBufferMemory = 10 * 14;
  TDataTable* t = e.Create("Model", MakeDefinition({MakeField("K", kdtInteger)}));
  for (int32_t i = 1; i <= count; ++i)
    AppendRecord(t, image);
  t->FlushBuffers({.announceData = true});
  t->DataFile().DropRecords();
  t->DataFile().TrimCache();
  return t;
}

TEST(KluisCacheList, RecordCacheEvictsAsThePlainRule) {
  TEngineFixture e;
  std::vector<uint8_t> image(14, 0);
  TDataFile& f = WrittenRecords(e, kUnits, image)->DataFile();
  ASSERT_EQ(f.CacheCapacity(), 10u);
  TRecencyModel model(10, 64);
  CheckAgainstModel<TRecord>(
      model, 11,
      [&](int32_t n, bool readAhead, std::vector<int32_t>& read) {
        TRecord* r = nullptr;
        EXPECT_TRUE(f.GetRecord(nullptr, n, r, 1, false, readAhead));
        const int32_t count = readAhead ? std::min(f.ReadAheadCount(), kUnits + 1 - n) : 1;
        for (int32_t k = n; k < n + count; ++k)
          read.push_back(k);
        return r;
      },
      [&](TRecord* r) {
        image[0] = 0;
        image[10] = static_cast<uint8_t>(image[10] + 1);
        r->SetData(image.data());
      },
      [&](TRecord* r) { f.ReleaseRecord(r); }, [&] { f.WriteDirtyRecords(); },
      [&](int32_t n) { return f.IsCached(n); }, [&] { return f.CacheCapacity(); });
}

TEST(KluisCacheList, BlockCacheEvictsAsThePlainRule) {
  TEngineFixture e;
  e.session->BlobBufferMemory = 8 * 64;  // eight blocks of 64 bytes
  TTableDefinition def =
      MakeDefinition({MakeField("K", kdtInteger), MakeField("Memo", kdtBlob, 0, kstMemo)});
  def.blobBlockSize = 64;
  TDataTable* t = e.Create("Model", def);
  TBlobFile& f = t->BlobFile();
  WriteChain(f, std::vector<uint8_t>(size_t(kUnits * f.GetBlockDataSize()), 7), 1);
  t->FlushBuffers({.announceBlob = true});
  f.DropBlocks();
  f.TrimCache();
  ASSERT_EQ(f.GetBlockCount(), kUnits);
  ASSERT_EQ(f.CacheCapacity(), 8u);
  TRecencyModel model(8, 32);
  std::mt19937 counts(5);
  CheckAgainstModel<TBlock>(
      model, 12,
      [&](int32_t n, bool readAhead, std::vector<int32_t>& read) {
        TBlock* b = nullptr;
        const int32_t want = int32_t(counts() % 12) + 1;
        EXPECT_TRUE(f.GetBlock(nullptr, n, b, want, readAhead));
        const int32_t count = readAhead ? std::min({f.ReadAheadCount(), want, kUnits + 1 - n}) : 1;
        for (int32_t k = n; k < n + count; ++k)
          read.push_back(k);
        return b;
      },
      [&](TBlock* b) { b->SetStamp(b->Stamp + 1); }, [&](TBlock* b) { f.ReleaseBlock(b); },
      [&] { f.WriteDirtyBlocks(); }, [&](int32_t n) { return f.IsCached(n); },
      [&] { return f.CacheCapacity(); });
}

TEST(KluisCacheList, IndexPageCacheEvictsAsThePlainRule) {
  TTreeFixture f(MakeSlotDesc(100, kcNone, true));
  // A tree of more than kUnits pages, written and dropped from the cache.
  for (int i = 0; i < 3000; ++i) {
    TKey k(100, 0);
    EncodeInt32(i, k.data());
    f.cursor->InsertKey(k.data(), i + 1);
  }
  f.Flush();
  f.cache->DiscardPages(false);
  f.engine.session->IndexBufferMemory = 6 * 8192;  // six pages a slot
  f.cache->TrimCache();
  ASSERT_GT(f.table->IndexFile().GetNextPage(), kUnits);
  ASSERT_EQ(f.cache->Capacity(1), 6u);
  TRecencyModel model(6, 4);
  CheckAgainstModel<TPage>(
      model, 13,
      [&](int32_t n, bool, std::vector<int32_t>& read) {
        TPage* p = nullptr;
        EXPECT_TRUE(f.cache->GetPage(f.cursor.get(), n, false, p));
        read.push_back(n);  // pages are never read ahead
        return p;
      },
      [&](TPage* p) { p->SetKey(1, p->GetKey(1)); }, [&](TPage* p) { f.cache->ReleasePage(p); },
      [&] { f.cache->FlushPages(false); },
      [&](int32_t n) { return f.cache->FindCached(1, n) != nullptr; },
      [&] { return f.cache->Capacity(1); });
}

// In a transaction dirty records cannot be written to make room, and an
// UPDATE along the records leaves every one it passed dirty: the records a
// read brings ahead still wait for the walk beside them, so each is read
// once, not once per record before it.
TEST(KluisCacheList, ATransactionsDirtyRecordsLeaveRoomForTheReadAhead) {
  TEngineFixture e;
  std::vector<uint8_t> image(14, 0);
  constexpr int32_t kRecords = 3000;
  TDataTable* t = WrittenRecords(e, kRecords, image);
  TDataFile& f = t->DataFile();
  e.db->StartTransaction();
  const uint32_t readsBefore = f.ReadOps();
  for (int32_t n = 1; n <= kRecords; ++n) {
    TRecord* r = nullptr;
    ASSERT_TRUE(f.GetRecord(nullptr, n, r, 1, false, true));
    image[10] = static_cast<uint8_t>(n);
    r->SetData(image.data());
    f.ReleaseRecord(r);
  }
  const uint32_t batches = uint32_t((kRecords + f.ReadAheadCount() - 1) / f.ReadAheadCount());
  EXPECT_EQ(f.ReadOps() - readsBefore, batches);
  EXPECT_EQ(f.CachedCount(), size_t(kRecords)) << "every changed record waits for the commit";
  e.db->Commit({});
  f.DropRecords();
  for (int32_t n = 1; n <= kRecords; n += 997)
    EXPECT_EQ(ReadRecord(t, n)[10], static_cast<uint8_t>(n)) << n;
}

TEST(KluisCacheList, AFailedWriteLeavesTheRecordsDirty) {
  TEngineFixture e;
  TDataTable* t = e.Create("Full", MakeDefinition({MakeField("K", kdtInteger)}));
  std::vector<uint8_t> image(14, 0);
  for (int i = 1; i <= 5; ++i)
    AppendRecord(t, image);
  TDataFile& f = t->DataFile();
  {
    TFaultyDisk disk;
    disk.failWrites = true;
    EXPECT_EQ(EngineCode([&] { f.WriteDirtyRecords(); }), KLUIS_WRITEERR);
  }
  EXPECT_TRUE(f.WriteDirtyRecords()) << "still dirty: written at the next try";
  EXPECT_FALSE(f.WriteDirtyRecords());
}

}  // namespace
