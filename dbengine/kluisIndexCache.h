// TIndexPageCache: the B-tree pages of one index file in memory. The pages
// of each index slot (0-32) by number and in a most-recently-used chain,
// reading on demand, allocation and freeing through each slot's
// free-page chain, writing in runs of consecutive pages, the temporary-index
// file, and a change journal that puts every page and the header back as they
// were when a tree change fails half-way. Used by one thread at a time under
// the table's locks, like the index file it belongs to.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "dbengine/kluisCacheList.h"
#include "dbengine/kluisIndexPage.h"
#include "dbengine/kluisJournal.h"

class TDataTable;
class TFileHandler;
class TIndexFile;

class TIndexPageCache {
 public:
  static constexpr int kSlots = 33;
  static constexpr int kTextSlot = 32;
  static constexpr int kDeletedSlot = 31;
  static constexpr int32_t kMaxPageNumber = 2000000000;
  static constexpr int64_t kMaxFileSize = 4000000000LL;
  static constexpr int kGrowth = 4;

  TIndexPageCache(TIndexFile& file, TDataTable& table);
  ~TIndexPageCache();
  TIndexPageCache(const TIndexPageCache&) = delete;
  TIndexPageCache& operator=(const TIndexPageCache&) = delete;

  // The pinned page n of the cursor's active index; false (no page) only when
  // the cursor's change check found the table changed by another session.
  bool GetPage(TIndexCursor* cursor, int32_t n, bool asFree, TPage*& page);
  void ReleasePage(TPage* page);
  // A cached page the caller has from a walk comes to the front of its
  // slot's recency order, as fetching it again would bring it.
  void MarkUsed(TPage* page) { SlotOf(page->IndexNumber()).MoveFirst(page); }
  // The cached page n of a slot, without reading, pinning or reordering;
  // nullptr when it is not cached.
  TPage* FindCached(int slot, int32_t n) const;
  // Whether n can be a page of the slot's file (1 up to its next page).
  bool ValidPage(int slot, int32_t n) const;
  // A cleared, pinned page for the active index, from its free-page chain or
  // appended at the end of the file.
  TPage* AllocPage(TIndexCursor* cursor);
  void FreePage(TIndexCursor* cursor, TPage* page);
  // False with no page when the index is empty; retry tells a change check.
  bool GetRootPage(TIndexCursor* cursor, TPage*& page, bool& retry);
  bool GetDataRootPage(TIndexCursor* cursor, TPage*& page, bool& retry);
  int32_t RootPage(int slot) const;
  void SetRootPage(int slot, int32_t n);
  int32_t DataRootPage(int slot) const;
  void SetDataRootPage(int slot, int32_t n);
  TPage* NewPageObject() { return pool_.Pop(); }
  void DisposePageObject(TPage*& page) { pool_.Push(page); }

  // Writes modified, unpinned pages of the chosen slots in runs; pages stay
  // modified until their write succeeded. True when something was written.
  // toMakeRoom: nothing is written yet; the pages count as clean and are
  // written when they leave their lists (held in the session's page cache,
  // TTableFile::HoldAt) or by the next other flush, which writes the held
  // pages too.
  bool FlushPages(bool temporaryOnly, bool toMakeRoom = false);
  // Some page of an index (not a temporary one) is still to be written.
  bool HasWrites() const;
  void DiscardPages(bool temporaryOnly);
  void TrimCache();

  // A tree change: between BeginChange and EndChange(false) every page's
  // first change saves its image, pages appended are remembered and nothing
  // is written; EndChange(false) puts pages and header back as they were.
  // Changes nest; the outermost one decides.
  void BeginChange();
  void EndChange(bool commit);
  bool InChange() const { return changeDepth_ > 0; }
  // The index file calls this before any change of its header image: the
  // first one within a tree change keeps the image as it was.
  void SaveHeader();
  // The same before a change of count bytes at offset only (at most
  // kHeaderBytes): those bytes are kept instead of the whole image (a record
  // added or deleted changes its count and flags, not the other 4 KB).
  static constexpr size_t kHeaderBytes = 8;
  void SaveHeaderBytes(size_t offset, size_t count);

  // The temporary-index file, created in the session's folder for temporary
  // files at the first temporary index; closed and deleted with the indexes.
  void CreateTemporaryFile();
  void RemoveTemporaryFile();
  bool HasTemporaryFile() const { return tempFile_ != nullptr; }

  TIndexFile& File() { return file_; }
  TDataTable& Table() { return table_; }
  bool Encrypted() const;
  bool IsTemporarySlot(int slot) const;
  size_t CachedCount(int slot) const { return slots_[size_t(slot)].Count(); }
  size_t Capacity(int slot) const { return slots_[size_t(slot)].capacity; }
  size_t PooledCount() const { return pool_.Count(); }
  size_t BaseCapacity() const;
  [[noreturn]] void RaiseError(uint16_t code) const;

 private:
  friend class TPage;
  // The slot's cached pages (owned) by number and in their recency order.
  using TSlot = TCacheList<TPage>;
  // One journal entry: a page's whole image, a subtree count as it was, an
  // entry to take out again (insert) or one to put back (remove).
  enum TSavedKind : uint8_t { skImage, skCount, skInsert, skRemove };
  struct TSaved {
    TPage* page;
    std::unique_ptr<TPage> image;
    int32_t pos = 0;
    int32_t count = 0;
    TPage::TWriteState state;
    TSavedKind kind = skImage;
    size_t entryAt = 0;  // a removed entry's bytes in removed_
  };

  TSlot& SlotOf(int s) { return slots_[size_t(s)]; }
  // A slot's descriptor to read (the changing form journals the header).
  const uint8_t* Desc(int slot) const;
  int32_t NextPageNumber(bool temporary) const;
  void SetNextPageNumber(bool temporary, int32_t n);
  TFileHandler& FileFor(bool temporary);
  void ReadPage(bool temporary, int32_t n, uint8_t* buffer);
  TPage* Acquire(int slot, int32_t n, bool toLoad = false);
  bool EvictPage(int slot);
  bool PutOffWrites(bool temporaryOnly);
  void CollectWritable(bool temporaryOnly, bool due);
  void RecleanSlots();
  void WriteRun(TPage* const* pages, size_t count, bool temporary);
  bool HoldPage(TPage* p);
  size_t SpanEnd(size_t i) const;
  void WriteSpan(TPage* const* pages, size_t count);
  // Writes a page whose write was put off, before it leaves its list.
  void WriteDue(TPage* p);
  void RemoveFromSlot(int slot, TPage* p);
  // Pages a write may take during a tree change: not those the change holds.
  bool Writable(const TPage* p) const {
    return !p->InUse() && (changeDepth_ == 0 || p->ChangeStamp != journalOp_);
  }
  // Pooled now, or when the walk that still holds it lets go.
  void Dispose(TPage* p);
  bool SlotChosen(int slot, bool temporaryOnly) const;
  void SavePage(TPage* page);
  void SaveCount(TPage* page, int32_t pos, int32_t count);
  void SaveInsert(TPage* page, int32_t pos);
  void SaveRemove(TPage* page, int32_t pos, const uint8_t* entry, size_t size);

  TIndexFile& file_;
  TDataTable& table_;
  TPageStack pool_;
  std::array<TSlot, kSlots> slots_;
  std::vector<TPage*> detached_;  // owned: discarded while pinned
  std::vector<TPage*> flushList_;
  std::array<std::vector<TPage*>, kSlots> cleaned_;  // per slot, after a flush
  std::vector<uint8_t> readBuffer_, writeBuffer_;
  std::vector<TTableJournal::TRegion> spanRegions_;
  std::unique_ptr<TFileHandler> tempFile_;
  int32_t tempNextPage_ = 1;
  uint64_t versions_ = 0;
  size_t baseCapacity_ = 0;
  // The change journal.
  int changeDepth_ = 0;
  uint32_t journalOp_ = 1;
  std::vector<TSaved> saved_;
  std::vector<uint8_t> removed_;  // the entries of skRemove records, one after another
  std::vector<std::unique_ptr<TPage>> spareImages_;
  std::vector<TPage*> appended_;
  std::array<uint8_t, 4096> savedHeader_{};
  bool headerSaved_ = false;  // savedHeader_ holds the image of this change
  // Header bytes kept before the image was (if it was), oldest first.
  struct THeaderBytes {
    uint16_t offset;
    uint8_t count;
    std::array<uint8_t, kHeaderBytes> bytes;
  };
  std::vector<THeaderBytes> headerBytes_;
  int32_t savedTempNext_ = 1;
  // Some page of an index of the file may have its write put off (set by
  // room-making, cleared by a flush that wrote every such page).
  bool writesPutOff_ = false;
};

// Holds one page pinned: the page is let go when another takes its place and
// when the holder ends, also by an error.
class TPageRef {
 public:
  explicit TPageRef(TIndexPageCache& cache, TPage* page = nullptr) : cache_(cache), page_(page) {}
  ~TPageRef() { cache_.ReleasePage(page_); }
  TPageRef(const TPageRef&) = delete;
  TPageRef& operator=(const TPageRef&) = delete;
  void Reset(TPage* page = nullptr) {
    cache_.ReleasePage(page_);
    page_ = page;
  }
  TPage* get() const { return page_; }
  TPage* operator->() const { return page_; }
  TPage& operator*() const { return *page_; }

 private:
  TIndexPageCache& cache_;
  TPage* page_;
};
