// The session's cache of whole pages of its table files.
#include "dbengine/kluisFilePages.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "dbengine/kluisFileHandler.h"

namespace {
constexpr int64_t kFilePageBytes = int64_t(TFilePage::kSize);
}  // namespace

TFilePageCache::~TFilePageCache() {
  TrimTo(0);
  kept_.clear();
  delete spare_;
}

size_t TFilePageCache::Capacity() const {
  return budget_ > 0 ? size_t(budget_) / kBytesPerPage : 0;
}

// ---- recency and membership ------------------------------------------------------------------

void TFilePageCache::TPageList::LinkNewest(TFilePage* page) {
  page->older = newest;
  page->newer = nullptr;
  if (newest != nullptr) newest->newer = page;
  newest = page;
  if (oldest == nullptr) oldest = page;
}

void TFilePageCache::TPageList::Unlink(TFilePage* page) {
  if (page->newer != nullptr)
    page->newer->older = page->older;
  else
    newest = page->older;
  if (page->older != nullptr)
    page->older->newer = page->newer;
  else
    oldest = page->newer;
  page->newer = page->older = nullptr;
}

void TFilePageCache::Touch(TFilePage* page) {
  if (recency_.newest == page || page->held) return;
  UnlinkRecency(page);
  LinkNewest(page);
}

// A held page just held again: the newest of the held ones.
void TFilePageCache::TouchHeld(TFilePage* page) {
  page->heldAt = ++heldClock_;
  if (heldPages_.newest == page) return;
  heldPages_.Unlink(page);
  heldPages_.LinkNewest(page);
}

// Out of its file's set and the recency list; the object stays.
static void LeaveSet(TFilePage* page) {
  TFilePageSet& set = *page->set;
  set.byNumber.Erase(page->number);
  if (--set.count == 0) set.cache = nullptr;
  page->set = nullptr;
}

void TFilePageCache::Release(TFilePage* page) {
  if (page->held) {
    --held_;
    --page->set->held;
    heldPages_.Unlink(page);
  } else {
    UnlinkRecency(page);
  }
  LeaveSet(page);
  --pages_;
  delete page;
}

// fresh takes old's place in old's set, in its number table and in the list
// old is on (recency or held); old is left out of all of them.
void TFilePageCache::Replace(TFilePage* old, TFilePage* fresh) {
  TFilePageSet& set = *old->set;
  fresh->set = &set;
  fresh->number = old->number;
  fresh->valid = old->valid;
  fresh->held = old->held;
  fresh->heldAt = old->heldAt;
  fresh->newer = old->newer;
  fresh->older = old->older;
  TPageList& list = fresh->held ? heldPages_ : recency_;
  if (fresh->newer != nullptr)
    fresh->newer->older = fresh;
  else
    list.newest = fresh;
  if (fresh->older != nullptr)
    fresh->older->newer = fresh;
  else
    list.oldest = fresh;
  set.byNumber.Put(fresh->number, fresh);
  old->set = nullptr;
  old->held = false;
  old->newer = old->older = nullptr;
}

void TFilePageCache::TrimTo(size_t pages) {
  while (pages_ > pages && recency_.oldest != nullptr)
    Release(recency_.oldest);
}

// Room for one page more: when the cache is full the least recently used
// page leaves every list and is handed back for reuse; otherwise nullptr, and
// the count already includes the page to come.
TFilePage* TFilePageCache::MakeRoom() {
  if (pages_ < Capacity() || recency_.oldest == nullptr) {
    ++pages_;
    return nullptr;
  }
  TFilePage* page = recency_.oldest;
  UnlinkRecency(page);
  LeaveSet(page);
  return page;
}

// A page object for page number of the set, newest in the recency list; the
// least recently used one is taken over when the cache is full. Its bytes are
// the caller's to fill.
TFilePage* TFilePageCache::Take(TFilePageSet& set, int32_t number) {
  TFilePage* page = MakeRoom();
  if (page == nullptr) page = new TFilePage;
  return Enter(set, number, page);
}

// The spare page, its bytes just read as page number of the set, joins the
// set; the page that makes room for it becomes the spare.
TFilePage* TFilePageCache::TakeSpare(TFilePageSet& set, int32_t number) {
  TFilePage* page = spare_;
  spare_ = MakeRoom();
  return Enter(set, number, page);
}

TFilePage* TFilePageCache::Enter(TFilePageSet& set, int32_t number, TFilePage* page) {
  page->set = &set;
  page->number = number;
  page->valid = 0;
  page->held = false;
  ++set.count;
  set.cache = this;
  set.byNumber.Put(number, page);
  LinkNewest(page);
  return page;
}

// ---- reading and writing -----------------------------------------------------------------------

int64_t TFilePageCache::Read(TFilePageSet& set, TFileHandler& file, int64_t offset, uint8_t* dest,
                             size_t count) {
  const size_t capacity = Capacity();
  TrimTo(capacity);
  // Held pages are newer than the file: a budget turned to nothing meanwhile
  // still reads them until their flush.
  if (capacity == 0 && set.held == 0) return file.TFileHandler::ReadAt(offset, dest, count, true);
  if (count == 0 || offset < 0) return 0;
  const int32_t last = int32_t((offset + int64_t(count) - 1) / kFilePageBytes);
  // A run takes the places of the oldest pages not held: a longer one would
  // hand its first page's place to a later page of its own.
  const size_t runRoom = capacity > held_ ? capacity - held_ : 1;
  size_t done = 0;
  while (done < count) {
    const int64_t at = offset + int64_t(done);
    const int32_t number = int32_t(at / kFilePageBytes);
    const size_t in = size_t(at % kFilePageBytes);
    TFilePage* page = set.byNumber.Find(number);
    if (page != nullptr) {
      Touch(page);
    } else {
      // The run of missing pages from here on, in one read.
      int32_t end = number;
      while (end < last && size_t(end - number + 1) < runRoom &&
             set.byNumber.Find(end + 1) == nullptr)
        ++end;
      page = end == number ? ReadPage(set, file, number) : ReadRun(set, file, number, end);
      if (page == nullptr) break;  // the file ends before this page
    }
    if (page->valid <= in) break;
    const size_t n = std::min(size_t(page->valid) - in, count - done);
    std::memcpy(dest + done, page->bytes + in, n);
    done += n;
    if (page->valid < size_t(kFilePageBytes)) break;  // the file ends in this page
  }
  return int64_t(done);
}

TFilePage* TFilePageCache::FindWhole(const TFilePageSet& set, int32_t number) {
  TFilePage* page = set.byNumber.Find(number);
  return page != nullptr && page->valid == TFilePage::kSize ? page : nullptr;
}

const uint8_t* TFilePageCache::WholePage(TFilePageSet& set, int32_t number) {
  TrimTo(Capacity());
  TFilePage* page = FindWhole(set, number);
  if (page == nullptr) return nullptr;
  Touch(page);
  return page->bytes;
}

const uint8_t* TFilePageCache::FindWholePage(const TFilePageSet& set, int32_t number) {
  const TFilePage* page = FindWhole(set, number);
  return page != nullptr ? page->bytes : nullptr;
}

bool TFilePageCache::JoinsSpan(const TFilePageSet& set, int64_t start, int64_t before,
                               int64_t offset, int64_t end) {
  constexpr int64_t kPage = int64_t(TFilePage::kSize);
  if (offset - before > kSpanGapPages * kPage || end - start > kSpanPages * kPage) return false;
  if (offset <= before) return true;
  for (int64_t n = before / kPage; n <= (offset - 1) / kPage; ++n)
    if (FindWhole(set, int32_t(n)) == nullptr) return false;
  return true;
}

void TFilePageCache::FillBetween(const TFilePageSet& set, TFileHandler& file,
                                 const TTableJournal::TRegion* own, size_t count,
                                 uint8_t* buffer) {
  const int64_t start = own[0].offset;
  // Each stretch between two regions, from the page it starts in to the one
  // it ends in.
  auto eachGap = [&](auto visit) {
    for (size_t k = 1; k < count; ++k) {
      const int64_t from = own[k - 1].offset + int64_t(own[k - 1].count), to = own[k].offset;
      if (to > from) visit(from, to);
    }
  };
  // The pages between that the set lacks whole are read in one go, from the
  // first of them to the last; the rest come from the set.
  int64_t firstMissing = -1, lastMissing = -1;
  eachGap([&](int64_t from, int64_t to) {
    for (int64_t page = from / kFilePageBytes; page * kFilePageBytes < to; ++page) {
      if (FindWhole(set, int32_t(page)) != nullptr) continue;
      if (firstMissing < 0) firstMissing = page;
      lastMissing = page;
    }
  });
  int64_t readFrom = 0, readTo = 0;
  if (firstMissing >= 0) {
    readFrom = std::max(start + int64_t(own[0].count), firstMissing * kFilePageBytes);
    readTo = std::min(own[count - 1].offset, (lastMissing + 1) * kFilePageBytes);
    uint8_t* into = buffer + (readFrom - start);
    const int64_t got = file.TFileHandler::ReadAt(readFrom, into, size_t(readTo - readFrom), true);
    std::memset(into + got, 0, size_t(readTo - readFrom - got));
  }
  eachGap([&](int64_t from, int64_t to) {
    for (int64_t at = from; at < to;) {
      if (at >= readFrom && at < readTo) {
        at = readTo;
        continue;
      }
      const int64_t page = at / kFilePageBytes, in = at % kFilePageBytes;
      int64_t n = std::min(kFilePageBytes - in, to - at);
      if (at < readFrom) n = std::min(n, readFrom - at);
      std::memcpy(buffer + (at - start), FindWhole(set, int32_t(page))->bytes + in, size_t(n));
      at += n;
    }
  });
}

// The page holds valid bytes of the file; the rest of it is zero.
static void SetValid(TFilePage* page, size_t valid) {
  page->valid = uint32_t(valid);
  std::memset(page->bytes + valid, 0, TFilePage::kSize - valid);
}

// One missing page, read straight into the spare page object, which joins
// the cache only once the read has succeeded: a failure leaves the cache as
// it was. Nullptr when the file ends before the page.
TFilePage* TFilePageCache::ReadPage(TFilePageSet& set, TFileHandler& file, int32_t number) {
  const int64_t got = file.TFileHandler::ReadAt(int64_t(number) * kFilePageBytes, SpareBytes(),
                                                size_t(kFilePageBytes), true);
  if (got <= 0) return nullptr;
  TFilePage* page = TakeSpare(set, number);
  SetValid(page, size_t(std::min<int64_t>(got, kFilePageBytes)));
  return page;
}

// Missing pages first..last in one read; the first of them, or nullptr when
// the file ends before it.
TFilePage* TFilePageCache::ReadRun(TFilePageSet& set, TFileHandler& file, int32_t first,
                                   int32_t last) {
  const size_t runBytes = size_t(last - first + 1) * size_t(kFilePageBytes);
  if (runBuffer_.size() < runBytes) runBuffer_.resize(runBytes);
  const int64_t got = file.TFileHandler::ReadAt(int64_t(first) * kFilePageBytes, runBuffer_.data(),
                                                runBytes, true);
  TFilePage* page = nullptr;
  for (int32_t n = first; n <= last && got > int64_t(n - first) * kFilePageBytes; ++n) {
    const size_t from = size_t(n - first) * size_t(kFilePageBytes);
    const size_t valid = std::min<size_t>(size_t(got) - from, size_t(kFilePageBytes));
    TFilePage* p = Take(set, n);
    std::memcpy(p->bytes, runBuffer_.data() + from, valid);
    SetValid(p, valid);
    if (n == first) page = p;
  }
  return page;
}

size_t TFilePageCache::ReadAhead(TFilePageSet& set, TFileHandler& file, const int32_t* numbers,
                                 size_t count) {
  // Held pages cannot make room: at most half of the rest is taken.
  const size_t capacity = Capacity();
  const size_t free = capacity > held_ ? capacity - held_ : 0;
  const size_t most = std::min({capacity / 4, free / 2, kAheadPages});
  aheadPages_.clear();
  aheadReads_.clear();
  for (size_t k = 0; k < count && aheadPages_.size() < most; ++k) {
    const int32_t number = numbers[k];
    if (number < 0 || set.byNumber.Find(number) != nullptr ||
        (!aheadPages_.empty() && aheadPages_.back()->number >= number))
      continue;
    // The objects of the pages that make room (clean ones, the least
    // recently used) take the reads.
    TFilePage* page = MakeRoom();
    if (page == nullptr) page = new TFilePage;
    page->number = number;
    aheadPages_.push_back(page);
    aheadReads_.push_back({page->bytes, TFilePage::kSize, int64_t(number) * kFilePageBytes, 0});
  }
  if (aheadPages_.empty()) return 0;
  file.ReadScattered(aheadReads_.data(), aheadReads_.size());
  size_t read = 0;
  for (size_t k = 0; k < aheadPages_.size(); ++k) {
    TFilePage* page = aheadPages_[k];
    const int64_t got = aheadReads_[k].done;
    if (got <= 0) {
      --pages_;
      delete page;
      continue;
    }
    SetValid(Enter(set, page->number, page), size_t(got));
    ++read;
  }
  return read;
}

void TFilePageCache::Wrote(TFilePageSet& set, int64_t offset, const uint8_t* source, size_t count) {
  if (count == 0 || offset < 0) return;
  const bool keepWhole = Capacity() > 0;
  const int64_t end = offset + int64_t(count);
  for (int64_t at = offset; at < end;) {
    const int32_t number = int32_t(at / kFilePageBytes);
    const size_t in = size_t(at % kFilePageBytes);
    const size_t n = size_t(std::min<int64_t>(kFilePageBytes - int64_t(in), end - at));
    const uint8_t* from = source + (at - offset);
    if (TFilePage* page = set.byNumber.Find(number)) {
      // A held page the write covers whole is what the file holds now.
      if (page->held && n == size_t(kFilePageBytes)) SetHeld(page, false);
      Touch(page);
      // Bytes between the page's end and the write stay zero, as the file
      // reads them.
      std::memcpy(page->bytes + in, from, n);
      page->valid = std::max<uint32_t>(page->valid, uint32_t(in + n));
    } else if (keepWhole && n == size_t(kFilePageBytes)) {
      TFilePage* page = Take(set, number);
      std::memcpy(page->bytes, from, n);
      page->valid = uint32_t(kFilePageBytes);
    }
    at += int64_t(n);
  }
}

std::vector<TFilePage*>& TFilePageCache::PagesOf(const TFilePageSet& set) {
  pagesOfSet_.clear();
  set.byNumber.ForEach([this](TFilePage* page) { pagesOfSet_.push_back(page); });
  return pagesOfSet_;
}

void TFilePageCache::Truncated(TFilePageSet& set, int64_t size) {
  for (TFilePage* page : PagesOf(set)) {
    const int64_t start = int64_t(page->number) * kFilePageBytes;
    if (start >= size) {
      Release(page);
    } else if (start + page->valid > size) {
      page->valid = uint32_t(size - start);
      std::memset(page->bytes + page->valid, 0, size_t(kFilePageBytes) - page->valid);
    }
  }
}

void TFilePageCache::Forget(TFilePageSet& set, int64_t offset, size_t count) {
  const int64_t end = offset + int64_t(count);
  for (TFilePage* page : PagesOf(set)) {
    const int64_t start = int64_t(page->number) * kFilePageBytes;
    if (start < end && start + kFilePageBytes > offset && !page->held) Release(page);
  }
}

void TFilePageCache::Drop(TFilePageSet& set) {
  for (TFilePage* page : PagesOf(set))
    Release(page);
}

// ---- held pages --------------------------------------------------------------------------------

void TFilePageCache::SetHeld(TFilePage* page, bool held) {
  if (page->held == held) {
    if (held) TouchHeld(page);
    return;
  }
  if (held) {
    UnlinkRecency(page);
    page->held = true;
    page->heldAt = ++heldClock_;
    heldPages_.LinkNewest(page);
    ++held_;
    ++page->set->held;
  } else {
    heldPages_.Unlink(page);
    page->held = false;
    --held_;
    --page->set->held;
    LinkNewest(page);
  }
}

bool TFilePageCache::CanHold(size_t pages) const {
  return held_ + pages <= HeldRoom();
}

void TFilePageCache::Hold(TFilePageSet& set, int64_t offset, const uint8_t* source, size_t count) {
  for (size_t done = 0; done < count; done += size_t(kFilePageBytes)) {
    const int32_t number = int32_t((offset + int64_t(done)) / kFilePageBytes);
    TFilePage* page = set.byNumber.Find(number);
    if (page == nullptr) page = Take(set, number);
    SetHeld(page, true);
    std::memcpy(page->bytes, source + done, size_t(kFilePageBytes));
    page->valid = uint32_t(kFilePageBytes);
  }
}

uint8_t* TFilePageCache::SpareBytes() {
  if (spare_ == nullptr) spare_ = new TFilePage;
  return spare_->bytes;
}

void TFilePageCache::HoldSpare(TFilePageSet& set, int32_t number) {
  TFilePage* page = spare_;
  if (TFilePage* old = set.byNumber.Find(number)) {
    Replace(old, page);
    spare_ = old;
  } else {
    page = TakeSpare(set, number);
  }
  page->valid = uint32_t(kFilePageBytes);
  SetHeld(page, true);
}

uint8_t* TFilePageCache::PageToFill(TFilePageSet& set, int32_t number) {
  filling_ = FindWhole(set, number);
  return filling_ != nullptr ? filling_->bytes : SpareBytes();
}

void TFilePageCache::HoldFilled(TFilePageSet& set, int32_t number) {
  TFilePage* page = std::exchange(filling_, nullptr);
  if (page == nullptr)
    HoldSpare(set, number);
  else
    SetHeld(page, true);
}

bool TFilePageCache::HoldBytes(TFilePageSet& set, int64_t offset, const uint8_t* source,
                               size_t count, bool* noRoom) {
  if (noRoom != nullptr) *noRoom = false;
  if (count == 0 || offset < 0) return false;
  const int64_t end = offset + int64_t(count);
  size_t fresh = 0;
  for (int64_t at = offset; at < end; at = (at / kFilePageBytes + 1) * kFilePageBytes) {
    const TFilePage* page = set.byNumber.Find(int32_t(at / kFilePageBytes));
    const int64_t start = int64_t(page != nullptr ? page->number : 0) * kFilePageBytes;
    if (page == nullptr || start + int64_t(page->valid) < std::min(end, start + kFilePageBytes))
      return false;
    if (!page->held) ++fresh;
  }
  if (fresh > 0 && !CanHold(fresh)) {
    if (noRoom != nullptr) *noRoom = true;
    return false;
  }
  for (int64_t at = offset; at < end;) {
    TFilePage* page = set.byNumber.Find(int32_t(at / kFilePageBytes));
    const size_t in = size_t(at % kFilePageBytes);
    const size_t n = size_t(std::min<int64_t>(kFilePageBytes - int64_t(in), end - at));
    SetHeld(page, true);
    std::memcpy(page->bytes + in, source + (at - offset), n);
    at += int64_t(n);
  }
  return true;
}

uint64_t TFilePageCache::HeldMark() const {
  size_t n = std::max<size_t>(HeldRoom() / 4, 1);
  if (held_ < n) return kAllHeld;
  const TFilePage* page = heldPages_.oldest;
  while (--n > 0)
    page = page->newer;
  return page->heldAt;
}

std::vector<TFilePage*>& TFilePageCache::HeldPages(const TFilePageSet& set, uint64_t upTo) {
  heldToWrite_.clear();
  for (TFilePage* page = heldPages_.oldest;
       page != nullptr && page->heldAt <= upTo && heldToWrite_.size() < set.held;
       page = page->newer)
    if (page->set == &set) heldToWrite_.push_back(page);
  // The held pages that a write of those due could take along lie at most a
  // span's gap from one of them.
  if (upTo != kAllHeld && heldToWrite_.size() < set.held) {
    const size_t due = heldToWrite_.size();
    for (size_t k = 0; k < due; ++k) {
      const int32_t number = heldToWrite_[k]->number;
      for (int32_t n = number - kSpanGapPages - 1; n <= number + kSpanGapPages + 1; ++n)
        if (TFilePage* page = set.byNumber.Find(n);
            page != nullptr && page->held && page->heldAt > upTo)
          heldToWrite_.push_back(page);
    }
  }
  std::sort(heldToWrite_.begin(), heldToWrite_.end(),
            [](const TFilePage* a, const TFilePage* b) { return a->number < b->number; });
  heldToWrite_.erase(std::unique(heldToWrite_.begin(), heldToWrite_.end()), heldToWrite_.end());
  return heldToWrite_;
}

// ---- pages of closed files ---------------------------------------------------------------------

// Kept sets of the file go, the one kept for state (when given) is taken
// out and answered; sets left empty by the recency list leave the list too.
std::unique_ptr<TFilePageSet> TFilePageCache::SweepKept(const osfile::TDiskFileStamp& file,
                                                        const TKeptFileState* state) {
  std::unique_ptr<TFilePageSet> found;
  for (size_t i = 0; i < kept_.size();) {
    TKept& k = kept_[i];
    if (k.set->count > 0 && k.state.stamp.device == file.device &&
        k.state.stamp.inode == file.inode) {
      if (state != nullptr && k.state == *state)
        found = std::move(k.set);
      else
        Drop(*k.set);
    }
    if (k.set != nullptr && k.set->count > 0) {
      ++i;
      continue;
    }
    // Taken, dropped, or emptied by the recency list: out of the list.
    if (i + 1 < kept_.size()) k = std::move(kept_.back());
    kept_.pop_back();
  }
  return found;
}

void TFilePageCache::Keep(std::unique_ptr<TFilePageSet> set, const TKeptFileState& state) {
  ForgetKept(state.stamp);
  if (set->count == 0 || set->held > 0) {
    Drop(*set);
    return;
  }
  kept_.push_back({state, std::move(set)});
}

std::unique_ptr<TFilePageSet> TFilePageCache::TakeKept(const TKeptFileState& state) {
  return SweepKept(state.stamp, &state);
}

void TFilePageCache::ForgetKept(const osfile::TDiskFileStamp& stamp) {
  SweepKept(stamp, nullptr);
}
