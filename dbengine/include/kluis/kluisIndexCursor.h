// TIndexCursor: what the index page operations ask of the cursor whose active
// index they work on, with the key path the cursor took down the tree and the
// key primitives built on them (kluisIndexPage.cpp). The table cursor is one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

#include "kluis/kluisCursorLink.h"

class TIndexPageCache;
class TPage;

// The path a cursor took from the root (level 1) down to a leaf: the 1-based
// position it used in the page of each level and that page's parent.
struct TKeyPath {
  static constexpr int kMaxLevels = 64;
  int level = 1;
  // The deepest level set since the path was last cleared: the entries
  // below it are all zero, so a clearing stops there.
  int deepest = 1;
  int32_t position[kMaxLevels + 1] = {};
  int32_t parent[kMaxLevels + 1] = {};
};

// What the page operations ask of the cursor whose active index they work on:
// the key comparison, the slot of the index file, its page cache and the key
// path. TDataCursor implements it; tests may give a small one of their own.
class TIndexCursor : public TDataCursorLink {
 public:
  // -1, 0, 1 as the page key is below, equal to or above the search key.
  virtual int CompareKeys(const uint8_t* pageKey, const uint8_t* searchKey, int length) const = 0;
  // 1 when the active index's keys order as plain bytes, -1 as reversed
  // bytes: the page search then compares them itself. 0 asks CompareKeys.
  virtual int ByteOrder() const { return 0; }
  virtual int ActiveIndex() const = 0;
  virtual TIndexPageCache& Pages() = 0;

  int32_t GetPathPosition() const { return path_.position[path_.level]; }
  void SetPathPosition(int32_t p) { path_.position[path_.level] = p; }
  int32_t GetPathParent() const { return path_.parent[path_.level]; }
  void SetPathParent(int32_t n) { path_.parent[path_.level] = n; }
  int PathLevel() const { return path_.level; }
  void SetPathLevel(int level) {
    path_.level = level;
    path_.deepest = std::max(path_.deepest, level);
  }
  // One level down; deeper than 64 levels is a damaged index (8965).
  void PathDown();
  void PathUp() {
    if (path_.level > 1) --path_.level;
  }
  // Every position and parent to zero, back at the root's level.
  void ClearPath();

  // Key primitives of the active index. The descent keeps the key path and
  // adds (insert) or takes (delete) one from the subtree count of every
  // branch entry it passes; each change is one journalled tree change, so a
  // failure leaves the index as it was.
  // With unique, a key equal to one there (found by the descent that would
  // insert it) is not inserted: the answer is false and the index is as it
  // was, or, inside a change of the caller's, that change must be undone.
  bool InsertKey(const uint8_t* key, int32_t recordNumber, bool unique = false);
  // count keys in ascending order, each above every key the index holds:
  // the pages and splits of InsertKey one key at a time, with one descent
  // per leaf they fill instead of one per key. key(i, buffer) builds key i
  // (from 0) and answers its record number. A failure takes back the keys of
  // the leaf being filled.
  void AppendKeys(int32_t count, const std::function<int32_t(int32_t, uint8_t*)>& key);
  // The key must be there (8965 otherwise).
  void DeleteKey(const uint8_t* key);
  // The new key takes the old one's entry when it falls in the same place of
  // an uncompressed leaf (one descent, no entries move); otherwise the old
  // key is deleted and the new one inserted. oldMayBeAbsent: an old key that
  // is not there only inserts. unique: as InsertKey.
  bool ReplaceKey(const uint8_t* oldKey, const uint8_t* newKey, int32_t recordNumber,
                  bool unique = false, bool oldMayBeAbsent = false);
  // Whether the key is in the active index; with a record number other than
  // 0, whether it is there for that record.
  bool KeyExists(const uint8_t* key, int32_t recordNumber = 0);

  // Fetches the page a walk needs; a change check that refreshed the cursor
  // answers false (the walk starts again). A page of the wrong kind for its
  // place in the tree is damage (8965).
  bool WalkPage(int32_t n, bool wantRoot, TPage*& page);

 protected:
  TKeyPath path_;

 private:
  // Descends to the leaf for key, keeping the path and the page objects it
  // went through; delta is added to the counts passed. The leaf is returned
  // pinned; false on a restart.
  bool DescendForChange(const uint8_t* key, int delta, TPage*& leaf);
  // InsertKey and ReplaceKey inside the change they began; page is the leaf
  // they hold, let go by their undo when they fail.
  bool InsertKeyInChange(const uint8_t* key, int32_t recordNumber, bool unique, TPage*& page);
  bool ReplaceKeyInChange(const uint8_t* oldKey, const uint8_t* newKey, int32_t recordNumber,
                          bool unique, bool oldMayBeAbsent, TPage*& page);
  // Adds delta to the count of every branch entry on the path to the leaf.
  // Only right after DescendForChange, before any other page is fetched: the
  // pages come from the descent's objects as a fetch of each would find them.
  void AdjustPathCounts(int delta);
  // As WalkPage, with the cache at hand.
  bool WalkPage(TIndexPageCache& cache, int32_t n, bool wantRoot, TPage*& page);
  // Whether newKey can take the place of entry pos of an uncompressed leaf:
  // above the entry before it (or the first leaf's first) and below the one
  // after it (or the last leaf's last).
  bool FitsInPlace(const TPage& leaf, int32_t pos, const uint8_t* newKey) const;

  // The page objects of the last descent by level. One that a later fetch
  // of the descent took as its victim holds that later page instead.
  TPage* pathPages_[TKeyPath::kMaxLevels + 1] = {};
};
