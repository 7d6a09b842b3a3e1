// A table whose index file carries hand-made index slots, with a page cache
// and a plain byte-wise cursor on it, and a checker that walks a whole tree:
// page kinds, separators, subtree counts, fill, links and key order.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "dbengine/kluisIndexCache.h"
#include "dbengine/kluisIndexFile.h"
#include "dbengine/tableFixture.h"
#include "kluis/kluisBytes.h"

using TKey = std::vector<uint8_t>;

inline TIndexDesc MakeSlotDesc(uint16_t keySize, uint8_t compression, bool unique,
                               bool noCounts = false) {
  TIndexDesc d;
  d.SetName("Idx");
  d.SetKeySize(keySize);
  d.Bytes()[TIndexDesc::kUnique] = unique ? 1 : 0;
  d.Bytes()[TIndexDesc::kCompression] = compression;
  d.Bytes()[TIndexDesc::kNoKeyCounts] = noCounts ? 1 : 0;
  return d;
}

// Compares keys byte-wise; the slot is the index the pages work on.
class TByteCursor : public TIndexCursor {
 public:
  TByteCursor(TIndexPageCache& cache, int slot) : cache_(cache), slot_(slot) {}
  int CompareKeys(const uint8_t* a, const uint8_t* b, int length) const override {
    const int c = std::memcmp(a, b, size_t(length));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  // Plain bytes: the page search compares them itself unless told to ask.
  int ByteOrder() const override { return askCompare ? 0 : 1; }
  bool askCompare = false;
  int ActiveIndex() const override { return slot_; }
  void SetSlot(int slot) { slot_ = slot; }
  TIndexPageCache& Pages() override { return cache_; }
  bool CheckForChanges() override { return false; }
  int32_t ReadAheadCount(int32_t, int) override { return 0; }
  size_t RecordsAhead(int, int32_t*, size_t) override { return 0; }
  bool OnWalk() const override { return false; }

 private:
  TIndexPageCache& cache_;
  int slot_;
};

// One table "Tree" in a fresh folder; slot 1 holds the given descriptor.
class TTreeFixture {
 public:
  explicit TTreeFixture(const TIndexDesc& desc) {
    table = engine.Create("Tree", MakeDefinition({MakeField("Id", kdtInteger)}));
    table->IndexFile().StoreIndexDesc(1, desc);
    table->IndexFile().SetIndexCount(1);
    cache = &table->IndexFile().Pages();
    cursor = std::make_unique<TByteCursor>(*cache, 1);
  }
  // Writes every page and the header, as the table's flush does.
  void Flush() {
    cache->FlushPages(false);
    table->IndexFile().WriteHeader(false);
  }

  TEngineFixture engine;
  TDataTable* table = nullptr;
  TIndexPageCache* cache = nullptr;
  std::unique_ptr<TByteCursor> cursor;
};

// Walks the tree of the cursor's slot and checks every page; the leaf entries
// in order come back in entries.
class TTreeChecker {
 public:
  explicit TTreeChecker(TByteCursor& c) : cursor_(c), cache_(c.Pages()) {}

  std::vector<std::pair<TKey, int32_t>> entries;
  size_t Depth() const { return levels_.size(); }

  void Check() {
    entries.clear();
    levels_.clear();
    const int32_t root = cache_.RootPage(cursor_.ActiveIndex());
    if (root == 0) return;
    TKey first;
    Subtree(root, 0, true, first);
    for (auto& level : levels_) {
      for (size_t i = 0; i < level.size(); ++i) {
        EXPECT_EQ(level[i].prev, i == 0 ? 0 : level[i - 1].number) << "page " << level[i].number;
        EXPECT_EQ(level[i].next, i + 1 == level.size() ? 0 : level[i + 1].number)
            << "page " << level[i].number;
      }
    }
    for (size_t i = 1; i < entries.size(); ++i)
      EXPECT_LT(entries[i - 1].first, entries[i].first) << "entry " << i;
  }

 private:
  struct TLink {
    int32_t number, prev, next;
  };

  int32_t Subtree(int32_t n, size_t depth, bool root, TKey& first) {
    TPage* p = nullptr;
    EXPECT_TRUE(cache_.GetPage(&cursor_, n, false, p));
    if (p == nullptr) return 0;
    if (levels_.size() <= depth) levels_.resize(depth + 1);
    levels_[depth].push_back({n, p->PrevPage(), p->NextPage()});
    const int k = p->KeySize();
    EXPECT_GT(p->KeyCount(), 0) << "page " << n;
    const uint8_t t = p->PageType();
    EXPECT_TRUE(root ? (t == kptRootBranch || t == kptRootLeaf) : (t == kptBranch || t == kptLeaf))
        << "page " << n;
    if (p->IsCompressedLeaf()) {
      EXPECT_LE(p->PackedSize(), TPage::kAreaSize) << "page " << n;
    } else {
      EXPECT_LE(p->KeyCount(), p->GetCapacity()) << "page " << n;
      if (!root) {
        EXPECT_GE(p->KeyCount(), p->GetCapacity() / 2) << "page " << n;
      }
    }
    first.assign(p->GetKey(1), p->GetKey(1) + k);
    int32_t total = 0;
    if (p->IsLeaf()) {
      for (int32_t i = 1; i <= p->KeyCount(); ++i)
        entries.emplace_back(TKey(p->GetKey(i), p->GetKey(i) + k), p->GetValue(i));
      total = p->KeyCount();
    } else {
      for (int32_t i = 1; i <= p->KeyCount(); ++i) {
        TKey childFirst;
        const TKey separator(p->GetKey(i), p->GetKey(i) + k);
        const int32_t count = p->GetSubtreeCount(i);
        const int32_t child = p->GetValue(i);
        const int32_t below = Subtree(child, depth + 1, false, childFirst);
        EXPECT_EQ(separator, childFirst) << "separator " << i << " of page " << n;
        if (!p->CountsOmitted()) {
          EXPECT_EQ(count, below) << "count " << i << " of page " << n;
        }
        total += below;
      }
    }
    cache_.ReleasePage(p);
    return total;
  }

  TByteCursor& cursor_;
  TIndexPageCache& cache_;
  std::vector<std::vector<TLink>> levels_;
};
