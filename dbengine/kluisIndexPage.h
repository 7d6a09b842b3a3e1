// TPage: one 4096-byte B+-tree page of an index file in memory, with its
// unpacked entries, the three key compressions of leaf pages, the searches
// inside one page and the tree maintenance that starts at one page and walks
// up the cursor's key path (insert with split, separator update, delete with
// borrow, merge and root shrinking). TPageStack pools spare page objects.
// Page objects are used by one thread under the table's locks; the pin count
// protects a page against eviction, not against concurrent use.
//
// On-disk page (little-endian; page n at n * 4096 in the index file):
// offset | size | meaning
// -------+------+------------------------------------------------------------
//      0 |    1 | page type: 0 root branch, 1 branch, 2 leaf, 3 root leaf,
//        |      | 4 data page (raw payload, chained through "next")
//      1 |    2 | key count (0 for a free page)
//      3 |    4 | previous page at the same level (0 = none)
//      7 |    4 | next page at the same level; free page: next free page;
//        |      | data page: next data page
//     11 |    2 | packed size of a compressed leaf's key area, else 0
//     13 | 4083 | entries packed one after another, rest zero
//
// Entry encodings (K = key size, p = prefix length, s = suffix length):
//   branch with counts       key(K) value(4) count(4)            K + 8
//   branch without counts    key(K) value(4)                     K + 4
//   leaf NONE                key(K) value(4)                     K + 4
//   leaf DUPBYTE             p(1) key[p..K-1] value(4)           K - p + 5
//   leaf TRAILBYTE           s(1) key[0..K-s-1] value(4)         K - s + 5
//   leaf FULL                p(1) s(1) key[p..K-s-1] value(4)    K - p - s + 6
// For an index that is not unique the four trailing tie-break bytes are
// always stored (never counted into s). Branch pages are never compressed.
//
// Unpacked entries in memory: an uncompressed leaf's and a branch's are laid
// out as stored (stride K + 4, or K + 8 for a branch with counts), so that a
// load and a store are one copy each; a compressed leaf's entry (stride
// K + 10) is key(K), value(4), four unused bytes, p(1), s(1).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "dbengine/kluisCacheList.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisIndexCursor.h"

class TIndexDesc;
class TIndexPageCache;
class TPage;
class TRecordsBitmap;

enum TPageType : uint8_t {
  kptRootBranch = 0,
  kptBranch = 1,
  kptLeaf = 2,
  kptRootLeaf = 3,
  kptData = 4,
};

enum TKeyCompression : uint8_t { kcNone = 0, kcDupByte = 1, kcTrailByte = 2, kcFull = 3 };

class TPage : public TCacheLinks<TPage> {
 public:
  static constexpr int32_t kPageSize = 4096;
  static constexpr int32_t kHeaderSize = 13;
  static constexpr int32_t kAreaSize = 4083;
  static constexpr size_t pType = 0, pKeyCount = 1, pPrev = 3, pNext = 7, pPacked = 11, pArea = 13;
  static constexpr int kMaxAffix = 254;

  explicit TPage(TIndexPageCache* cache);
  TPage(const TPage&) = delete;
  TPage& operator=(const TPage&) = delete;

  // Binds the object to a page of an index: number and the key parameters
  // copied from the index's descriptor.
  void Bind(int indexNumber, int32_t pageNumber, const TIndexDesc& desc);

  int32_t PageNumber() const { return pageNumber_; }
  int IndexNumber() const { return indexNumber_; }
  uint16_t KeySize() const { return keySize_; }
  // Bytes per unpacked entry, set by the page's kind (see above).
  int Stride() const { return stride_; }
  bool Unique() const { return unique_; }
  bool CountsOmitted() const { return countsOmitted_; }
  uint8_t Compression() const { return compression_; }
  bool Modified() const { return modified_; }
  uint16_t Pins() const { return pins_; }
  // As the cache's lists know it: a page whose write was put off counts as
  // clean there (it may be the victim) though it is still to be written.
  int32_t Number() const { return pageNumber_; }
  bool IsDirty() const { return modified_ && !writeDue_; }
  bool WriteDue() const { return writeDue_; }
  // The modified flag with the put-off write, as the change journal keeps it.
  struct TWriteState {
    bool modified = false;
    bool due = false;
  };
  TWriteState WriteState() const { return {modified_, writeDue_}; }
  bool InUse() const { return pins_ > 0; }
  bool IsFree() const { return free_; }
  void SetFree(bool free);

  uint8_t PageType() const { return type_; }
  bool IsLeaf() const { return type_ == kptLeaf || type_ == kptRootLeaf; }
  bool IsBranch() const { return type_ == kptRootBranch || type_ == kptBranch; }
  bool IsRoot() const { return type_ == kptRootBranch || type_ == kptRootLeaf; }
  bool IsCompressedLeaf() const { return IsLeaf() && compression_ != kcNone; }
  uint16_t KeyCount() const { return keyCount_; }
  int32_t PrevPage() const { return prevPage_; }
  int32_t NextPage() const { return nextPage_; }
  uint16_t PackedSize() const { return packedSize_; }

  uint16_t GetCapacity() const;
  bool IsOverfull() const;
  void SetKeyCount(uint16_t n);
  void SetPageType(uint8_t t);
  void SetPrevPage(int32_t n);
  void SetNextPage(int32_t n);

  uint8_t* GetKey(int32_t pos) { return entries_.data() + size_t(pos - 1) * Stride(); }
  const uint8_t* GetKey(int32_t pos) const { return entries_.data() + size_t(pos - 1) * Stride(); }
  void SetKey(int32_t pos, const uint8_t* key);
  int32_t GetValue(int32_t pos) const {
    if (keyCount_ == 0 || pos < 1 || pos > keyCount_) return 0;
    return kluis::GetI32(GetKey(pos), keySize_);
  }
  void SetValue(int32_t pos, int32_t v);
  int32_t GetSubtreeCount(int32_t pos) const;
  void SetSubtreeCount(int32_t pos, int32_t n);
  // As SetSubtreeCount(pos, GetSubtreeCount(pos) + delta), reading the
  // entry once: every descent of a change adds to a count on each branch.
  void AddSubtreeCount(int32_t pos, int32_t delta);
  int32_t GetTotalCount() const;
  int32_t KeysBefore(int32_t pos) const;
  void InsertKeyAt(const uint8_t* key, int32_t& pos);
  // n entries after the last one of an uncompressed leaf with room for
  // them, laid out as it keeps them (key, then value), as InsertKeyAt and
  // InsertEntry put them there one by one (the page saved whole in a change
  // rather than each entry noted).
  void AppendEntries(const uint8_t* entries, int32_t n);
  void RemoveAt(int32_t& pos);
  // The 4083-byte payload of a data page; EditData marks it changed.
  uint8_t* GetData();
  uint8_t* EditData() {
    Touch();
    return GetData();
  }
  void ReserveEntries(int32_t n);
  void ReserveRaw();
  void ComputePacking();
  void Clear();
  // Copies every attribute and the entries of another page object (not its
  // pins or cache links) with its write state; answers the other page's
  // modified flag.
  bool Assign(const TPage& other);
  // Put back what the journal kept (no change of their own), the write
  // state as it was before the change.
  void RestoreCount(int32_t pos, int32_t n, TWriteState state);
  void UndoInsert(int32_t pos, TWriteState state);
  void UndoRemove(int32_t pos, const uint8_t* entry, TWriteState state);

  void Pin() { ++pins_; }
  void Unpin() {
    if (pins_ > 0) --pins_;
  }
  void ResetPins() { pins_ = 0; }

  // A damaged image (unknown type, more entries than fit, entries that run
  // past the key area) raises 8965 before anything is taken from it.
  void Load(const uint8_t* buffer, bool asFree);
  // A page whose entries do not fit raises 8965, before a byte of buffer is
  // written.
  void Store(uint8_t* buffer);

  // ---- searches (mid = (low + high) div 2; an empty page raises 8965) ----
  // tailFirst: the key is likely above every entry (keys added in order), so
  // the last entry is tried before the halving.
  bool FindKey(TIndexCursor& cursor, const uint8_t* key, int32_t& pos,
               bool tailFirst = false) const;
  void FindInsertPosition(TIndexCursor& cursor, const uint8_t* key, int32_t& pos) const;
  void FindEntry(TIndexCursor& cursor, const uint8_t* key, int32_t& pos) const;
  bool FindKeyCounted(TIndexCursor& cursor, const uint8_t* key, bool nearest, int32_t& pos,
                      int32_t& keyNo) const;
  void FindFirstAtLeast(TIndexCursor& cursor, int32_t& keyNo, const uint8_t* key,
                        int32_t& pos) const;
  void FindLastAtMost(TIndexCursor& cursor, int32_t& keyNo, const uint8_t* key, int32_t& pos) const;
  bool FindKeyInRange(TIndexCursor& cursor, const uint8_t* key, bool nearest, int32_t& pos,
                      int32_t& keyNo, const uint8_t* rangeEnd) const;
  void FirstPosition(int32_t& keyNo, int32_t& pos) const;
  void LastPosition(int32_t& keyNo, int32_t& pos) const;

  // ---- record bitmaps and runs (leaf pages) ----
  bool NextInBitmap(int32_t& keyNo, int32_t& pos, const TRecordsBitmap& bitmap) const;
  bool PriorInBitmap(int32_t& keyNo, int32_t& pos, const TRecordsBitmap& bitmap) const;
  bool NextInBitmapUpTo(TIndexCursor& cursor, int32_t& keyNo, const TRecordsBitmap& bitmap,
                        const uint8_t* limit, int32_t& pos) const;
  bool PriorInBitmapDownTo(TIndexCursor& cursor, int32_t& keyNo, const TRecordsBitmap& bitmap,
                           const uint8_t* limit, int32_t& pos) const;
  bool MarkRangeInBitmap(TIndexCursor& cursor, const uint8_t* limit, int32_t& pos,
                         TRecordsBitmap& bitmap) const;
  int32_t CountConsecutive(int32_t maxCount, bool forward, int32_t pos) const;

  // ---- tree maintenance along the cursor's key path ----
  void InsertEntry(TIndexCursor& cursor, const uint8_t* key, int32_t count, int32_t value);
  void UpdateParentKey(TIndexCursor& cursor, const uint8_t* key);
  void DeleteEntry(TIndexCursor& cursor);
  void Split(TIndexCursor& cursor, TPage& newPage);
  void BalanceWithLeft(TPage& left);
  void BalanceWithRight(TPage& right);
  // Every entry goes to the sibling (the left one: after its own; the right
  // one: before them) and this page leaves the level's chain.
  void MergeInto(TIndexCursor& cursor, TPage& sibling, bool intoRight);
  // Out of the level's chain: the neighbours link to each other (held is a
  // neighbour the caller holds already, or nullptr); no links of its own left.
  void LeaveChain(TIndexCursor& cursor, TPage* held);
  void ClearLinks();

  // The cache's bookkeeping (its recency links are in TCacheLinks).
  bool Detached = false;      // discarded while pinned: pooled at its last release
  uint32_t JournalStamp = 0;  // the change during which it was last saved
  uint32_t ChangeStamp = 0;   // the last change that journalled or appended it
  // Moves on with every change, load and rebinding: a cursor that saw the
  // same version still finds its entry where it left it.
  uint64_t Version() const { return version_; }

 private:
  friend class TIndexPageCache;
  // Every change goes through here first, so that the cache can keep the
  // page's image as it was before the change it is recording.
  void Touch();
  // The modified flag changes only here (and ends a write put off): the
  // cache keeps modified pages on a list of their own.
  void SetModified(bool modified) { SetWriteState({modified, false}); }
  void SetWriteState(TWriteState state);
  [[noreturn]] void RaiseCorrupt() const;
  bool Encrypted() const;
  // The count entries of a key page's image area, which Load has checked
  // against the page's capacity and made room for.
  void UnpackEntries(const uint8_t* in, uint16_t count);
  size_t UsedBytes() const;
  // A change is being journalled and this page's image is not saved in it.
  bool Journalled() const;
  int EntrySize(int p, int s) const;
  void PackEntry(int32_t i, int& p, int& s) const;
  // A packed leaf entry with prefix p keeps the four tie-break bytes of an
  // index that is not unique apart, after the cut key bytes.
  bool SplitTail(int p) const {
    return !unique_ &&
           (compression_ == kcTrailByte || (compression_ == kcFull && keySize_ - p >= 5));
  }
  void MarkPacking(int32_t from, int32_t to);
  // An entry's prefix byte while it is not yet in the packed total.
  static constexpr uint8_t kUnpacked = 255;
  int BranchEntrySize() const { return countsOmitted_ ? keySize_ + 4 : keySize_ + 8; }
  bool HasCounts() const { return IsBranch() && !countsOmitted_; }
  int StrideFor(uint8_t type) const;
  // The page's kind becomes t: entries already there take the new stride.
  void ChangeType(uint8_t t);
  void SearchLastBelow(TIndexCursor& cursor, const uint8_t* key, int32_t& pos, bool& exact,
                       bool allowZero, bool tailFirst = false) const;
  void SearchFirstAbove(TIndexCursor& cursor, const uint8_t* key, int32_t& pos, bool& exact) const;
  void CheckNotEmpty() const;
  // Moves count entries from the front (or end) of this page to the end
  // (or front) of another.
  void MoveEntriesTo(TPage& to, int32_t from, int32_t count, bool toFront);
  int32_t SumCounts(int32_t first, int32_t last) const;

  TIndexPageCache* cache_;
  uint64_t version_ = 0;
  void NewVersion();
  bool modified_ = false;
  // Modified, and counted clean by the cache's lists since a flush to make
  // room put its write off until the page leaves the cache or the next flush;
  // any change makes it plainly modified again.
  bool writeDue_ = false;
  uint16_t pins_ = 0;
  int32_t pageNumber_ = 0;
  uint16_t packedSize_ = 0;
  int32_t packedTotal_ = 0;                     // packedSize_ without its 16-bit cap
  bool packAll_ = true;                         // every entry's packing is to be worked out again
  int32_t packFrom_ = INT32_MAX, packTo_ = -1;  // else the entries to repack
  uint16_t keyCount_ = 0;
  uint16_t keySize_ = 0;
  uint16_t stride_ = 10;
  int indexNumber_ = 0;
  bool unique_ = false;
  bool countsOmitted_ = false;
  uint8_t compression_ = kcNone;
  std::vector<uint8_t> entries_;
  int32_t prevPage_ = 0;
  int32_t nextPage_ = 0;
  uint8_t type_ = kptRootBranch;
  bool free_ = false;
};

// Up to 4 spare page objects of one index file.
class TPageStack {
 public:
  static constexpr size_t kCapacity = 4;
  explicit TPageStack(TIndexPageCache* cache) : cache_(cache) {}
  // A page object without pins, pooled or new; cleared unless it is about to
  // be loaded (the load replaces what it held).
  TPage* Pop(bool clear = true);
  // Keeps the object when fewer than 4 are pooled, else frees it; page
  // becomes nullptr either way.
  void Push(TPage*& page);
  void Clear() { pool_.clear(); }
  size_t Count() const { return pool_.size(); }

 private:
  TIndexPageCache* cache_;
  std::vector<std::unique_ptr<TPage>> pool_;
};
