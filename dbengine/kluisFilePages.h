// TFilePageCache: whole 4 KiB pages of a session's table files, below the
// record, BLOB block and index page caches. A read takes what it needs from
// cached pages and fetches the missing ones with one positioned read per run;
// every write goes to the file first and then into the pages it covers, so the
// file and every lock see exactly what they saw without the cache. A file's
// pages are dropped whenever that file's own cache is (another writer's
// change, a discard, a close). Bounded by the session's FilePageMemory, the
// least recently used page going first. Used by the session's thread only.
//
// Held pages: a table may leave pages in the cache instead of writing them
// (index pages, records and BLOB blocks written to make room during a
// change). A held page is the newest version of its page, is never evicted
// and is written by its file (WriteHeld) before the table's flush completes;
// a discard drops it with the file's other pages. At most five sixths of the
// capacity is held: a held page is read like any other, and what stays held
// is written once however often it changes meanwhile. Held pages keep their
// own recency (holding one again makes it the newest), so that a table short
// of room writes only the ones it has left alone longest and keeps the pages
// it is still changing (the tails that every insert of a key in order comes
// back to).
//
// Kept pages: a table that closes in a sound state hands its files' pages to
// the cache with what they were last known good for (the file, its size and
// times, the table's change counters). The table's next open takes them back
// only when all of that is the same again; otherwise they go before anything
// of the file is read. Until then they age with the others.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "dbengine/kluisCacheList.h"
#include "dbengine/kluisJournal.h"
#include "platform/osFile.h"

class TFileHandler;
class TFilePageCache;
struct TFilePageSet;

struct TFilePage {
  static constexpr size_t kSize = 4096;
  TFilePageSet* set = nullptr;
  int32_t number = 0;
  int32_t Number() const { return number; }
  uint32_t valid = 0;          // bytes of the file in it; fewer than kSize only at its end
  bool held = false;           // newer than the file, off the recency list
  uint64_t heldAt = 0;         // held: when it was last held (TFilePageCache::HeldMark)
  TFilePage* newer = nullptr;  // the session's recency list, or its held pages
  TFilePage* older = nullptr;
  uint8_t bytes[kSize];
};

// The cached pages of one file, found by number (a walk over them all goes
// through the number table: a page joins and leaves without touching any
// other page of the file).
struct TFilePageSet {
  TNumberIndex<TFilePage> byNumber;
  size_t count = 0;
  size_t held = 0;
  TFilePageCache* cache = nullptr;  // the cache the pages belong to while there are any
};

// What the pages of a closed file were last known good for: the file as the
// system describes it and the change counters its table had then.
struct TKeptFileState {
  osfile::TDiskFileStamp stamp;
  std::array<int32_t, 3> counters{};
  bool operator==(const TKeptFileState&) const = default;
};

class TFilePageCache {
 public:
  // What one cached page takes: the page with its links, the allocator's
  // header and its slot in the file's number table.
  static constexpr size_t kBytesPerPage = sizeof(TFilePage) + 16 + sizeof(void*);

  explicit TFilePageCache(const int32_t& budget) : budget_(budget) {}
  ~TFilePageCache();
  TFilePageCache(const TFilePageCache&) = delete;
  TFilePageCache& operator=(const TFilePageCache&) = delete;

  // Up to count bytes of file from offset: fewer only where the file ends.
  // Missing pages are read through file (its positioned reads, short reads
  // allowed); a failed read raises and leaves the cache as it was.
  int64_t Read(TFilePageSet& set, TFileHandler& file, int64_t offset, uint8_t* dest, size_t count);
  // The bytes of page number when the set has it whole (the file goes past
  // its end), touched as a read of it would touch it; nullptr otherwise, and
  // the cache as a read would leave it before fetching anything.
  const uint8_t* WholePage(TFilePageSet& set, int32_t number);
  // What such a page holds now, untouched; nullptr when it is no longer
  // cached whole.
  static const uint8_t* FindWholePage(const TFilePageSet& set, int32_t number);
  // Pages numbers[0..count) (ascending) that the set lacks, read at once
  // where the system takes a batch of reads, and cached as the newest pages:
  // a walk that knows where it goes next spares a read for each of its
  // places. At most a quarter of the capacity, half of what is not held and
  // kAheadPages at a time;
  // a page that cannot be read (or lies past the file's end) is left out,
  // and nothing raises. How many pages it read.
  size_t ReadAhead(TFilePageSet& set, TFileHandler& file, const int32_t* numbers, size_t count);
  static constexpr size_t kAheadPages = 48;
  // Bytes just written to the file at offset: cached pages take them, and
  // pages the write covers whole are kept.
  void Wrote(TFilePageSet& set, int64_t offset, const uint8_t* source, size_t count);
  // The file now ends at size.
  void Truncated(TFilePageSet& set, int64_t size);
  // Forgets pages of the file from offset for count bytes (a failed write);
  // held pages stay, as they are still to be written.
  void Forget(TFilePageSet& set, int64_t offset, size_t count);
  void Drop(TFilePageSet& set);

  // Whether pages more pages may be held.
  bool CanHold(size_t pages) const;
  // Whole pages from offset (a multiple of the page size) for count bytes
  // take the bytes and are held until WriteHeld.
  void Hold(TFilePageSet& set, int64_t offset, const uint8_t* source, size_t count);
  // A whole page filled in place: SpareBytes is a page object's bytes for
  // the caller to fill (all kSize of them), HoldSpare makes that object page
  // number of the set, held, in place of the one cached for it (which becomes
  // the spare). Until then the cache is as it was: a fill that raises leaves
  // nothing behind. Nothing else may use the cache between the two.
  uint8_t* SpareBytes();
  void HoldSpare(TFilePageSet& set, int32_t number);
  // The same for a fill that writes nothing unless it succeeds: the bytes of
  // the page cached whole for number, filled where they are (no copy, no
  // other page touched), or else the spare's; HoldFilled then holds what
  // PageToFill handed out.
  uint8_t* PageToFill(TFilePageSet& set, int32_t number);
  void HoldFilled(TFilePageSet& set, int32_t number);
  // Bytes anywhere in pages: held only where every page they fall in is
  // cached with the file's bytes under them, and more may be held; false
  // (nothing changed) otherwise. The pages keep what they hold of the file.
  // noRoom, when given, tells whether only room kept them out (every page
  // they fall in cached so).
  bool HoldBytes(TFilePageSet& set, int64_t offset, const uint8_t* source, size_t count,
                 bool* noRoom = nullptr);
  // Writes the set's held pages that were held last at upTo or before (all
  // of them by default), lowest first, through write(offset, parts, count):
  // the parts' bytes one after another from offset (the held pages
  // themselves, not copies), each page as far as the file goes (a page the
  // file ends in ends its write). Held pages at most kSpanGapPages apart
  // are written at once, up to kSpanPages pages, with the file's bytes of the
  // pages between them (FillBetween) when the set has those pages whole: a
  // system call costs more than the bytes it carries, but not more than a
  // read of the pages between and their bytes written again. A write that
  // one page due makes takes the held pages it joins along, due or not.
  // Pages written are no longer held; a write that raises leaves its pages
  // and the later ones held. True when something was written.
  template <class Write>
  bool WriteHeld(TFilePageSet& set, TFileHandler& file, Write write, uint64_t upTo = kAllHeld);
  static constexpr uint64_t kAllHeld = UINT64_MAX;
  // Where the held pages to write for room end: the mark of the last of the
  // quarter of the held room left alone longest (kAllHeld when fewer are
  // held). Writing that many at a time keeps the pages a change is still
  // coming back to, and spares writing them again and again.
  uint64_t HeldMark() const;
  static constexpr int32_t kSpanPages = 32;
  static constexpr int32_t kSpanGapPages = 4;
  // Whether bytes [offset, end) of the set's file join a write that spans
  // [start, before): at most kSpanGapPages pages after it, the whole within
  // kSpanPages pages, and the bytes between in pages the set has whole, so
  // that the write reads nothing for them.
  static bool JoinsSpan(const TFilePageSet& set, int64_t start, int64_t before, int64_t offset,
                        int64_t end);
  // For one write of regions own[0..count) (ascending, apart) with the bytes
  // between them: the file's bytes between, into buffer (own[0]'s first byte
  // at its start). The pages between that the set lacks whole are read in
  // one go, from the first of them to the last (zero past the file's end),
  // which may also fill the places of regions in that stretch: the caller
  // puts the regions' own bytes in after. The rest come from the set.
  static void FillBetween(const TFilePageSet& set, TFileHandler& file,
                          const TTableJournal::TRegion* own, size_t count, uint8_t* buffer);

  // A closed file's pages (none held), kept for its next open; pages kept
  // before for the same file go.
  void Keep(std::unique_ptr<TFilePageSet> set, const TKeptFileState& state);
  // The pages kept for the file that now has state; nullptr when none were
  // kept for it, and pages kept for another state of it go.
  std::unique_ptr<TFilePageSet> TakeKept(const TKeptFileState& state);
  // Pages kept for the file (device and inode) go: a new file has it.
  void ForgetKept(const osfile::TDiskFileStamp& stamp);
  bool HasKept() const { return !kept_.empty(); }

  size_t PageCount() const { return pages_; }
  size_t HeldCount() const { return held_; }
  size_t Capacity() const;
  // The pages that may be held: five sixths of the capacity.
  size_t HeldRoom() const { return Capacity() * 5 / 6; }

 private:
  // The set's page number when it holds the file's bytes for the whole page.
  static TFilePage* FindWhole(const TFilePageSet& set, int32_t number);
  TFilePage* MakeRoom();
  TFilePage* Take(TFilePageSet& set, int32_t number);
  TFilePage* TakeSpare(TFilePageSet& set, int32_t number);
  TFilePage* Enter(TFilePageSet& set, int32_t number, TFilePage* page);
  TFilePage* ReadPage(TFilePageSet& set, TFileHandler& file, int32_t number);
  TFilePage* ReadRun(TFilePageSet& set, TFileHandler& file, int32_t first, int32_t last);
  void Release(TFilePage* page);
  void Replace(TFilePage* old, TFilePage* fresh);
  // The pages on the recency list or the held ones, newest first.
  struct TPageList {
    TFilePage* newest = nullptr;
    TFilePage* oldest = nullptr;
    void LinkNewest(TFilePage* page);
    void Unlink(TFilePage* page);
  };
  void LinkNewest(TFilePage* page) { recency_.LinkNewest(page); }
  void UnlinkRecency(TFilePage* page) { recency_.Unlink(page); }
  void TouchHeld(TFilePage* page);
  void Touch(TFilePage* page);
  void TrimTo(size_t pages);
  void SetHeld(TFilePage* page, bool held);
  // The set's held pages due for upTo, and the held ones near enough to join
  // their writes, lowest first.
  std::vector<TFilePage*>& HeldPages(const TFilePageSet& set, uint64_t upTo);
  // The set's pages, into pagesOfSet_ (for walks that release some).
  std::vector<TFilePage*>& PagesOf(const TFilePageSet& set);


  const int32_t& budget_;
  TPageList recency_;
  TPageList heldPages_;
  uint64_t heldClock_ = 0;
  size_t pages_ = 0;
  size_t held_ = 0;
  // A page object beside the cached ones: a missing page is read into it,
  // then it joins the cache (and the page it replaces becomes the spare).
  TFilePage* spare_ = nullptr;
  // The cached page PageToFill handed out; nullptr: the spare.
  TFilePage* filling_ = nullptr;
  std::vector<uint8_t> runBuffer_;
  std::vector<TTableJournal::TRegion> spanRegions_;
  std::vector<osfile::TDiskPart> parts_;
  std::vector<TFilePage*> heldToWrite_;
  std::vector<TFilePage*> pagesOfSet_;
  std::vector<TFilePage*> aheadPages_;
  std::vector<osfile::TDiskRead> aheadReads_;
  struct TKept {
    TKeptFileState state;
    std::unique_ptr<TFilePageSet> set;
  };
  std::unique_ptr<TFilePageSet> SweepKept(const osfile::TDiskFileStamp& file,
                                          const TKeptFileState* state);
  std::vector<TKept> kept_;
};

template <class Write>
bool TFilePageCache::WriteHeld(TFilePageSet& set, TFileHandler& file, Write write, uint64_t upTo) {
  if (set.held == 0) return false;
  std::vector<TFilePage*>& pages = HeldPages(set, upTo);
  constexpr size_t kSize = TFilePage::kSize;
  bool wrote = false;
  for (size_t i = 0; i < pages.size();) {
    const int32_t first = pages[i]->number;
    auto at = [&](size_t k) { return int64_t(pages[k]->number) * int64_t(kSize); };
    size_t j = i + 1;
    while (j < pages.size() && pages[j - 1]->valid == kSize &&
           JoinsSpan(set, at(i), at(j - 1) + int64_t(kSize), at(j), at(j) + int64_t(kSize)))
      ++j;
    // A write with one page due takes the others it joins for nothing.
    if (std::none_of(pages.begin() + std::ptrdiff_t(i), pages.begin() + std::ptrdiff_t(j),
                     [upTo](const TFilePage* p) { return p->heldAt <= upTo; })) {
      i = j;
      continue;
    }
    const size_t bytes = size_t(pages[j - 1]->number - first) * kSize + pages[j - 1]->valid;
    // The pages between come from FillBetween, in their places of a buffer
    // that spans the write; the held pages are written from where they are.
    parts_.clear();
    if (j - i > 1) {
      if (runBuffer_.size() < bytes) runBuffer_.resize(bytes);
      spanRegions_.clear();
      for (size_t k = i; k < j; ++k)
        spanRegions_.push_back({at(k), pages[k]->valid});
      FillBetween(set, file, spanRegions_.data(), spanRegions_.size(), runBuffer_.data());
    }
    for (size_t k = i; k < j; ++k) {
      if (k > i && pages[k]->number > pages[k - 1]->number + 1) {
        const size_t gapFrom = size_t(pages[k - 1]->number + 1 - first) * kSize;
        parts_.push_back(
            {runBuffer_.data() + gapFrom, size_t(pages[k]->number - first) * kSize - gapFrom});
      }
      parts_.push_back({pages[k]->bytes, pages[k]->valid});
    }
    write(at(i), parts_.data(), parts_.size());
    for (size_t k = i; k < j; ++k)
      SetHeld(pages[k], false);
    wrote = true;
    i = j;
  }
  pages.clear();
  return wrote;
}
