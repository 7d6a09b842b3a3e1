// A file of a table's trio (record, index or BLOB file): the handler that knows
// its table, so its errors name the table and its database, with the header
// moves all three make: read, write, touch, and re-read when another writer
// moved the change counter at offset 0; the writer and reader locks; and its
// pages in the session's page cache, through which its units are read and
// every write of it passes. Used under the shared table's locks.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dbengine/kluisFileHandler.h"
#include "dbengine/kluisFilePages.h"
#include "dbengine/kluisJournal.h"
#include "kluis/kluisBytes.h"
#include "platform/scopeGuard.h"

class TDataTable;

class TTableFile : public TFileHandler {
 public:
  explicit TTableFile(TDataTable* table) : table_(table) {}
  ~TTableFile() override;
  std::string ErrorTableName() const override;
  std::string ErrorDatabaseName() const override;
  TDataTable* Table() const { return table_; }

  // Units (records, blocks, index pages) come through the session's page
  // cache; headers are read from the file itself (TFileHandler::ReadAt), so
  // that another writer's change counter is seen.
  int64_t ReadAt(int64_t offset, void* buffer, size_t count, bool allowShort) override;
  // A run of a one-pass scan (short at the file's end): past the page cache
  // when the fileBytes scanned would not fit in it, so that the pass does
  // not push out the pages look-ups come back to, and the cache holds no
  // page newer than the file.
  int64_t ReadScanRun(int64_t offset, void* buffer, size_t count, int64_t fileBytes);
  // Whether ReadScanRun copies such a run out of the page cache (rather
  // than reading it from the file in one call).
  bool ScanRunCached(int64_t fileBytes) const;
  // The whole page at offset (a multiple of the page size) as the session's
  // page cache has it, taken as a read of it would take it; nullptr when it
  // is not cached whole. PageStillAt: what it holds now, untouched.
  const uint8_t* CachedPageAt(int64_t offset);
  const uint8_t* PageStillAt(int64_t offset) const;
  // The pages of count bytes at each of offsets[0..places) that the page
  // cache lacks, read at once (TFilePageCache::ReadAhead): places a walk is
  // about to visit. How many pages it read.
  size_t ReadPagesAhead(const int64_t* offsets, size_t places, size_t count);
  // Every write of the file passes here: the file first, then the cached
  // pages it covers.
  void WriteAt(int64_t offset, const void* buffer, size_t count) override;
  void TruncateAt(int64_t size) override;
  // A flush about to write these regions: the journal saves all their old
  // bytes now, with fewer writes than one per region.
  void AnnounceWrites(const std::vector<TTableJournal::TRegion>& regions);
  // For one write of regions (ascending, apart) with the bytes between them:
  // the file's bytes between (TFilePageCache::FillBetween).
  void FillBetween(const TTableJournal::TRegion* own, size_t count, uint8_t* buffer);
  // Whether bytes [offset, end) join a write of [start, before) of this file
  // (TFilePageCache::JoinsSpan).
  bool JoinsSpan(int64_t start, int64_t before, int64_t offset, int64_t end) const {
    return TFilePageCache::JoinsSpan(*filePages_, start, before, offset, end);
  }
  // Writes of regions in ascending order gathered into spans, as held pages
  // are (TFilePageCache::WriteHeld): Add copies a region's bytes and first
  // writes the span so far when the region falls outside it; Finish writes
  // the last. A span's regions are journalled together, then written with
  // the file's bytes between them; the page cache sees each region written.
  // What is not finished is not written.
  class TSpanWriter {
   public:
    explicit TSpanWriter(TTableFile& file) : file_(file) {}
    void Add(int64_t offset, const uint8_t* bytes, size_t count);
    void Finish();

   private:
    // The most a span of several regions covers; its regions' bytes are no
    // more. The buffers grow to what a span needs and no further, so that a
    // flush holds at most one span's bytes twice.
    static constexpr size_t kSpanBytes = size_t(TFilePageCache::kSpanPages) * TFilePage::kSize;
    TTableFile& file_;
    std::vector<TTableJournal::TRegion> regions_;
    std::vector<uint8_t> staged_;      // the regions' bytes, one after another
    std::unique_ptr<uint8_t[]> span_;  // a span as it is written
    size_t spanSize_ = 0;
    int64_t end_ = 0;
  };
  // A write whose changed bytes were announced: the journal holds their old
  // bytes already, and the rest of it is what the file holds.
  void WriteAnnounced(int64_t offset, const void* buffer, size_t count);
  // Bytes written to make room during a change may wait in the page cache
  // (whole index pages; records and BLOB blocks in pages cached there):
  // their old bytes are journalled now, the file gets them from
  // WriteHeldPages, which every flush of the file calls before its header is
  // written. False when the cache cannot hold them: the caller writes them
  // itself. noRoom, when given, tells whether only the room the held pages
  // take kept them out (writing some of those may let them in; nothing
  // else does).
  bool HoldAt(int64_t offset, const void* buffer, size_t count, bool* noRoom = nullptr);
  // One whole page held as HoldAt holds it, packed straight into the page
  // cache: PageToHold journals the page's old bytes and answers the bytes to
  // fill (nullptr, nothing done, when the cache cannot hold it): the cached
  // page's own bytes when the cache has it whole, else a spare page's;
  // HoldFilledPage then holds them. A fill must write nothing unless it
  // succeeds: one that raises then leaves the cache as it was.
  uint8_t* PageToHold(int64_t offset);
  void HoldFilledPage(int64_t offset);
  // Writes the file's held pages, or those held last at upTo or before
  // (TFilePageCache::HeldMark).
  bool WriteHeldPages(uint64_t upTo = TFilePageCache::kAllHeld);
  // For room: the held pages of all the table's files that were left alone
  // longest (TDataTable::WriteHeldPages).
  bool WriteTableHeldPagesForRoom();
  size_t HeldFilePages() const { return filePages_->held; }
  void CopyFromFile(const std::string& source, const TCopyProgress& progress = {},
                    int step = 1) override;
  // Forgets the file's cached pages: its own cache was dropped.
  void DropFilePages();
  size_t CachedFilePages() const { return filePages_->count; }
  // At a sound close: the file's pages stay in the session's cache for its
  // next open, known good for the table's change counters (none when the
  // cache holds pages newer than the file).
  void KeepFilePages(const std::array<int32_t, 3>& counters);
  // At an open, before anything but the headers is read: the pages kept for
  // this file, when it is the same file with the same size and times and
  // the table has the same counters; pages kept for it otherwise go.
  void TakeKeptPages(const std::array<int32_t, 3>& counters);
  // A new file: pages kept for one that had its device and inode go.
  void ForgetKeptPages();

  // The writer range and the reader slots, single attempts (the index and
  // BLOB files use them; the record file locks bytes of its own).
  bool WriteLock();
  bool WriteUnlock();
  bool ReadLock(uint16_t& slot);
  bool ReadUnlock(uint16_t slot);

 protected:
  // The table's state as the buffer caches need it (kluisCachedFile.h knows
  // the table by name only).
  bool MayWriteDirty() const;  // no transaction holds the table's writes back
  bool ShortReadAllowed() const;
  bool StrictChangeDetection() const;
  void MarkTableWritten();
  // n bytes at offset 0, unscrambled when scrambled is set and the table is
  // encrypted.
  void ReadHeaderImage(uint8_t* dest, size_t n, bool scrambled);
  // Change counter + 1, then n bytes to offset 0 (scrambled on the way when
  // asked); the table is marked written and the modified flag cleared.
  void WriteHeaderImage(uint8_t* image, size_t n, size_t modifiedOffset, bool scrambled);
  // Change counter + 1 and the modified flag, nothing written.
  void TouchHeaderImage(uint8_t* image, size_t modifiedOffset);
  // Re-reads the header. When its change counter differs, the image takes the
  // new bytes, which validate(old image) checks (the old image comes back when
  // it raises). True when the image was replaced.
  template <size_t N, class Validate>
  bool RereadHeader(std::array<uint8_t, N>& image, bool scrambled, Validate validate) {
    std::array<uint8_t, N> fresh;
    ReadHeaderImage(fresh.data(), N, scrambled);
    if (kluis::GetI32(fresh.data(), 0) == kluis::GetI32(image.data(), 0)) return false;
    const std::array<uint8_t, N> old = image;
    image = fresh;
    auto putBack = platform::OnFailure([&] { image = old; });
    validate(old);
    return true;
  }

  TDataTable* table_;

 private:
  // The session's page cache; nullptr for a file of the in-memory database.
  TFilePageCache* PageCache() const;
  // The file itself, past the journal and the page cache; a failure forgets
  // the cached pages the write covered.
  void WriteFile(int64_t offset, const void* buffer, size_t count);
  // The file as the system describes it now, with the table's counters;
  // false when there is no disk file to ask.
  bool KeptState(const std::array<int32_t, 3>& counters, TKeptFileState& state);
  std::unique_ptr<TFilePageSet> filePages_ = std::make_unique<TFilePageSet>();
  std::vector<int32_t> aheadNumbers_;
};
