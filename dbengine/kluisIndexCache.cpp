// The index file's page cache: per-slot page lists, reading, allocation and
// freeing, writing in runs, the temporary-index file and the change journal.
#include "dbengine/kluisIndexCache.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "dbengine/kluisIndexFile.h"
#include "dbengine/kluisTable.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"
#include "platform/scopeGuard.h"

using namespace kluis;

namespace {
constexpr size_t kPage = size_t(TPage::kPageSize);
constexpr int32_t kBytesPerBasePage = 8192;
// A flush's write buffer longer than this is let go after the flush.
constexpr size_t kKeptWriteBuffer = 4 * kPage;
}  // namespace

TIndexPageCache::TIndexPageCache(TIndexFile& file, TDataTable& table)
    : file_(file), table_(table), pool_(this) {
  baseCapacity_ = BaseCapacity();
  for (TSlot& s : slots_)
    s.capacity = baseCapacity_;
}

TIndexPageCache::~TIndexPageCache() {
  try {
    RemoveTemporaryFile();
  } catch (const EKluisEngineError&) {
    // The temporary file goes with the process's temporary folder.
  }
  for (TSlot& s : slots_)
    s.Drop([](TPage* p) { delete p; });
  for (TPage* p : detached_)
    delete p;
}

size_t TIndexPageCache::BaseCapacity() const {
  const int32_t memory = table_.Session().IndexBufferMemory;
  return memory > 0 ? size_t(memory / kBytesPerBasePage) : 0;
}

void TIndexPageCache::RaiseError(uint16_t code) const {
  file_.RaiseError(code);
}

bool TIndexPageCache::Encrypted() const {
  return table_.IsEncrypted();
}

const uint8_t* TIndexPageCache::Desc(int slot) const {
  return std::as_const(file_).DescImage(slot);
}

bool TIndexPageCache::IsTemporarySlot(int slot) const {
  return slot >= 0 && slot <= 30 && Desc(slot)[TIndexDesc::kTemporary] != 0;
}

int32_t TIndexPageCache::NextPageNumber(bool temporary) const {
  return temporary ? tempNextPage_ : file_.GetNextPage();
}

void TIndexPageCache::SetNextPageNumber(bool temporary, int32_t n) {
  if (temporary) {
    tempNextPage_ = n;
    return;
  }
  PutI32(file_.HeaderImage(), TIndexFile::hNextPage, n);
  file_.SetHeaderModified();
}

TFileHandler& TIndexPageCache::FileFor(bool temporary) {
  if (temporary) {
    if (tempFile_ == nullptr) RaiseError(KLUIS_INDEXCORRUPT);
    return *tempFile_;
  }
  return file_;
}

int32_t TIndexPageCache::RootPage(int slot) const {
  return GetI32(Desc(slot), TIndexDesc::kRootPage);
}

void TIndexPageCache::SetRootPage(int slot, int32_t n) {
  if (RootPage(slot) == n) return;
  PutI32(file_.DescImage(slot), TIndexDesc::kRootPage, n);
  file_.SetHeaderModified();
}

int32_t TIndexPageCache::DataRootPage(int slot) const {
  return GetI32(Desc(slot), TIndexDesc::kDataPage);
}

void TIndexPageCache::SetDataRootPage(int slot, int32_t n) {
  if (DataRootPage(slot) == n) return;
  PutI32(file_.DescImage(slot), TIndexDesc::kDataPage, n);
  file_.SetHeaderModified();
}

// ---- the slots' lists --------------------------------------------------------------------------

void TIndexPageCache::RemoveFromSlot(int slot, TPage* p) {
  TSlot& s = SlotOf(slot);
  if (!s.Remove(p)) RaiseError(KLUIS_INDEXCORRUPT);
  s.Unlink(p);
}

void TIndexPageCache::Dispose(TPage* p) {
  if (p->Pins() > 0) {
    p->Detached = true;
    detached_.push_back(p);
  } else {
    pool_.Push(p);
  }
}

// A page object for page n of the slot, bound, cleared, cached and first in
// the chain. One that is to be loaded at once keeps its old entries: the
// load replaces them and clears only what the new image does not cover.
TPage* TIndexPageCache::Acquire(int slot, int32_t n, bool toLoad) {
  TSlot& s = SlotOf(slot);
  if (s.Find(n) != nullptr) RaiseError(KLUIS_INDEXCORRUPT);
  TPage* p = nullptr;
  if (s.Count() >= s.capacity) {
    TPage* victim = s.FindVictim();
    // Pages of a tree change in flight are not whole yet and stay unwritten
    // (FlushPages passes them over); the others are written to make room, so
    // only the change's own pages can take the list past its capacity.
    if (victim == nullptr && !table_.HoldsTransactionLock() &&
        FlushPages(IsTemporarySlot(slot), true))
      victim = s.FindVictim();
    if (victim != nullptr) {
      WriteDue(victim);
      RemoveFromSlot(slot, victim);
      p = victim;
      if (!toLoad) p->Clear();
      p->ResetPins();
      p->JournalStamp = 0;
      p->ChangeStamp = 0;
    } else {
      s.capacity += kGrowth;
    }
  }
  if (p == nullptr) p = pool_.Pop(!toLoad);
  p->Bind(slot, n, file_.GetIndexDesc(slot));
  s.Insert(p);
  s.LinkFirst(p);
  return p;
}

void TIndexPageCache::ReadPage(bool temporary, int32_t n, uint8_t* buffer) {
  TFileHandler& f = FileFor(temporary);
  const bool written = table_.WrittenSinceOpen();
  const bool shortAllowed =
      temporary ? written : (f.Exclusive() || table_.HoldsTransactionLock()) && written;
  const int64_t got = f.ReadAt(int64_t(n) * int64_t(kPage), buffer, kPage, shortAllowed);
  if (got < static_cast<int64_t>(kPage))
    std::memset(buffer + std::max<int64_t>(got, 0), 0, kPage - size_t(std::max<int64_t>(got, 0)));
}

bool TIndexPageCache::GetPage(TIndexCursor* cursor, int32_t n, bool asFree, TPage*& page) {
  page = nullptr;
  const int slot = cursor != nullptr ? cursor->ActiveIndex() : 0;
  if (slot < 0 || slot >= kSlots) RaiseError(KLUIS_INDEXCORRUPT);
  // The page used last comes back most often: no further checks for it.
  if (TPage* head = SlotOf(slot).Newest(); head != nullptr && head->PageNumber() == n && n > 0) {
    head->Pin();
    page = head;
    return true;
  }
  const bool temporary = IsTemporarySlot(slot);
  const int32_t next = NextPageNumber(temporary);
  if (n <= 0 || n > next) RaiseError(KLUIS_INDEXCORRUPT);
  TSlot& s = SlotOf(slot);
  if (n == next) {
    if (next > kMaxPageNumber || int64_t(next) * int64_t(kPage) + int64_t(kPage) > kMaxFileSize)
      RaiseError(KLUIS_TABLEFULL);
    TPage* p = Acquire(slot, n);
    SetNextPageNumber(temporary, next + 1);
    if (changeDepth_ > 0) {
      p->JournalStamp = p->ChangeStamp = journalOp_;
      appended_.push_back(p);
    }
    p->Pin();
    page = p;
    return true;
  }
  if (TPage* p = s.Find(n); p != nullptr) {
    s.MoveFirst(p);
    p->Pin();
    page = p;
    return true;
  }
  if (!table_.Session().StrictChangeDetection() && cursor != nullptr && cursor->CheckForChanges())
    return false;
  // Read before a page object is taken, so a failed read leaves the cache as
  // it was. A page the session's page cache has whole is unpacked from there
  // without a copy; should making room push it out first, it is read then.
  const int64_t offset = int64_t(n) * int64_t(kPage);
  const uint8_t* cachedImage = temporary ? nullptr : file_.CachedPageAt(offset);
  const bool cached = cachedImage != nullptr;
  // The image is fetched toward the processor while a page object is found
  // for it: the copy into the object then waits less on memory.
  if (cached) PrefetchRange(cachedImage, kPage);
  if (readBuffer_.size() < kPage) readBuffer_.resize(kPage);
  if (!cached) ReadPage(temporary, n, readBuffer_.data());
  TPage* p = Acquire(slot, n, true);
  auto giveBack = platform::OnFailure([&] {
    RemoveFromSlot(slot, p);
    pool_.Push(p);
  });
  const uint8_t* image = cached ? file_.PageStillAt(offset) : readBuffer_.data();
  if (image == nullptr) {
    ReadPage(temporary, n, readBuffer_.data());
    image = readBuffer_.data();
  }
  p->Load(image, asFree);
  giveBack.Dismiss();
  p->Pin();
  page = p;
  return true;
}

TPage* TIndexPageCache::FindCached(int slot, int32_t n) const {
  if (slot < 0 || slot >= kSlots) return nullptr;
  return n >= 1 ? slots_[size_t(slot)].Find(n) : nullptr;
}

bool TIndexPageCache::ValidPage(int slot, int32_t n) const {
  if (slot < 0 || slot >= kSlots) return false;
  return n >= 1 && n < NextPageNumber(IsTemporarySlot(slot));
}

void TIndexPageCache::ReleasePage(TPage* page) {
  if (page == nullptr) return;
  page->Unpin();
  if (page->Detached && page->Pins() == 0) {
    std::erase(detached_, page);
    pool_.Push(page);
  }
}

TPage* TIndexPageCache::AllocPage(TIndexCursor* cursor) {
  const int slot = cursor->ActiveIndex();
  const bool temporary = IsTemporarySlot(slot);
  const int32_t next = NextPageNumber(temporary);
  const int32_t head = GetI32(Desc(slot), TIndexDesc::kFreePage);
  if (head < 0 || head >= next) RaiseError(KLUIS_INDEXCORRUPT);
  TPage* p = nullptr;
  if (!GetPage(cursor, head != 0 ? head : next, true, p)) RaiseError(KLUIS_INDEXCORRUPT);
  if (head != 0) {
    const int32_t link = p->NextPage();
    if (link < 0 || link >= next || link == head) {
      ReleasePage(p);
      RaiseError(KLUIS_INDEXCORRUPT);
    }
    PutI32(file_.DescImage(slot), TIndexDesc::kFreePage, link);
    file_.SetHeaderModified();
  }
  p->Touch();
  p->Clear();
  p->Bind(slot, p->PageNumber(), file_.GetIndexDesc(slot));
  p->SetModified(true);
  return p;
}

void TIndexPageCache::FreePage(TIndexCursor* cursor, TPage* page) {
  (void)cursor;
  const int slot = page->IndexNumber();
  const int32_t head = GetI32(Desc(slot), TIndexDesc::kFreePage);
  page->SetNextPage(head);
  page->SetFree(true);
  PutI32(file_.DescImage(slot), TIndexDesc::kFreePage, page->PageNumber());
  file_.SetHeaderModified();
}

bool TIndexPageCache::GetRootPage(TIndexCursor* cursor, TPage*& page, bool& retry) {
  retry = false;
  page = nullptr;
  const int32_t root = RootPage(cursor->ActiveIndex());
  if (root == 0) return false;
  if (!GetPage(cursor, root, false, page)) {
    retry = true;
    return false;
  }
  return true;
}

bool TIndexPageCache::GetDataRootPage(TIndexCursor* cursor, TPage*& page, bool& retry) {
  retry = false;
  page = nullptr;
  const int32_t first = DataRootPage(cursor->ActiveIndex());
  if (first == 0) return false;
  if (!GetPage(cursor, first, false, page)) {
    retry = true;
    return false;
  }
  return true;
}

// ---- writing, discarding, trimming ----------------------------------------------------------

bool TIndexPageCache::SlotChosen(int slot, bool temporaryOnly) const {
  if (slot > 30) return !temporaryOnly;
  return IsTemporarySlot(slot) == temporaryOnly;
}

// Making room puts the writes off: every page a flush would write counts as
// clean from now on, so the lists pick the victim they would pick after
// writing them all, and a page is written when it leaves its list or at the
// next flush. A page changed again before then is written once.
bool TIndexPageCache::PutOffWrites(bool temporaryOnly) {
  CollectWritable(temporaryOnly, false);
  if (flushList_.empty()) return false;
  if (!temporaryOnly) writesPutOff_ = true;
  for (TPage* p : flushList_) {
    SlotOf(p->IndexNumber()).Lift(p);
    p->writeDue_ = true;
    cleaned_[size_t(p->IndexNumber())].push_back(p);
  }
  RecleanSlots();
  flushList_.clear();
  return true;
}

bool TIndexPageCache::HasWrites() const {
  if (writesPutOff_) return true;
  // The slots of the file's indexes and the two system slots: the others
  // hold no pages.
  const int last = std::min<int>(file_.GetIndexCount(), kDeletedSlot - 1);
  for (int slot = 0; slot <= last; ++slot)
    if (slots_[size_t(slot)].HasDirty() && !IsTemporarySlot(slot)) return true;
  return slots_[kDeletedSlot].HasDirty() || slots_[kTextSlot].HasDirty();
}

// The modified pages of the chosen slots a write may take into flushList_,
// and with due those whose write was put off: they were whole when it was,
// so they are taken in use or not.
void TIndexPageCache::CollectWritable(bool temporaryOnly, bool due) {
  flushList_.clear();
  for (int slot = 0; slot < kSlots; ++slot) {
    // Most slots are unused: an empty one is passed without reading its
    // descriptor.
    if (SlotOf(slot).Count() == 0 || !SlotChosen(slot, temporaryOnly)) continue;
    SlotOf(slot).ForEachDirty([&](TPage* p) {
      if (Writable(p)) flushList_.push_back(p);
    });
    if (!due) continue;
    SlotOf(slot).ForEachClean([&](TPage* p) {
      if (p->WriteDue()) flushList_.push_back(p);
    });
  }
}

void TIndexPageCache::RecleanSlots() {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (cleaned_[size_t(slot)].empty()) continue;
    SlotOf(slot).Reclean(cleaned_[size_t(slot)]);
    cleaned_[size_t(slot)].clear();
  }
}

// Packs pages of consecutive numbers and writes them at the first one's place.
void TIndexPageCache::WriteRun(TPage* const* pages, size_t count, bool temporary) {
  const size_t bytes = count * kPage;
  if (writeBuffer_.size() < bytes) writeBuffer_.resize(bytes);
  for (size_t k = 0; k < count; ++k)
    pages[k]->Store(writeBuffer_.data() + k * kPage);
  FileFor(temporary).WriteAt(int64_t(pages[0]->PageNumber()) * int64_t(kPage), writeBuffer_.data(),
                             bytes);
  table_.MarkWritten();
}

// A page of the index file written to make room waits in the session's page
// cache while it holds it (a page changed again before the flush reaches the
// file once), packed straight into it. Held pages of all files share their
// room: when it is full, the table writes those of all its files that were
// left alone longest, not only this file's (records held in their pages could
// take the room, this file's few pages then going out one per page held).
// False when it cannot wait there.
bool TIndexPageCache::HoldPage(TPage* p) {
  if (IsTemporarySlot(p->IndexNumber())) return false;
  const int64_t offset = int64_t(p->PageNumber()) * int64_t(kPage);
  uint8_t* into = file_.PageToHold(offset);
  if (into == nullptr && table_.WriteHeldPages(true)) into = file_.PageToHold(offset);
  if (into == nullptr) return false;
  p->Store(into);
  file_.HoldFilledPage(offset);
  return true;
}

void TIndexPageCache::WriteDue(TPage* p) {
  if (!p->WriteDue()) return;
  auto stillDue = platform::OnFailure([&] {
    // Packing cleared the flags; the page is still to be written.
    p->SetWriteState({true, true});
    if (!IsTemporarySlot(p->IndexNumber())) writesPutOff_ = true;
  });
  if (!HoldPage(p)) WriteRun(&p, 1, IsTemporarySlot(p->IndexNumber()));
}

bool TIndexPageCache::FlushPages(bool temporaryOnly, bool toMakeRoom) {
  if (file_.GetIndexCount() > 32) return false;
  if (toMakeRoom) return PutOffWrites(temporaryOnly);
  // A flush writes what room-making left held in the page cache too; the
  // index header, written after this, then never names a page the file lacks.
  const bool heldWritten = !temporaryOnly && file_.WriteHeldPages();
  if (heldWritten) table_.MarkWritten();
  CollectWritable(temporaryOnly, true);
  if (flushList_.empty()) {
    if (!temporaryOnly) writesPutOff_ = false;
    return heldWritten;
  }
  // Out of their lists while they are written; back in, clean or not, at the
  // end, each clean one at its place in its slot's recency order.
  for (TPage* p : flushList_)
    SlotOf(p->IndexNumber()).Lift(p);
  std::sort(flushList_.begin(), flushList_.end(),
            [](const TPage* a, const TPage* b) { return a->PageNumber() < b->PageNumber(); });
  auto putBack = [&] {
    for (TPage* p : flushList_)
      cleaned_[size_t(p->IndexNumber())].push_back(p);
    RecleanSlots();
    flushList_.clear();
  };
  auto putBackOnExit = platform::OnExit(putBack);
  auto runEnd = [&](size_t i) {
    size_t j = i + 1;
    while (j < flushList_.size() &&
           flushList_[j]->PageNumber() == flushList_[j - 1]->PageNumber() + 1)
      ++j;
    return j;
  };
  if (!temporaryOnly) {
    // The journal takes the old bytes of every run first, in a few writes.
    std::vector<TTableJournal::TRegion> runs;
    for (size_t i = 0, j; i < flushList_.size(); i = j) {
      j = runEnd(i);
      runs.push_back({int64_t(flushList_[i]->PageNumber()) * int64_t(kPage), (j - i) * kPage});
    }
    file_.AnnounceWrites(runs);
  }
  for (size_t i = 0; i < flushList_.size();) {
    const size_t j = temporaryOnly ? runEnd(i) : SpanEnd(i);
    auto stillModified = platform::OnFailure([&] {
      // Packing cleared their flags; a run that did not reach the file is
      // still to be written.
      for (size_t k = i; k < j; ++k)
        flushList_[k]->SetModified(true);
    });
    if (temporaryOnly)
      WriteRun(flushList_.data() + i, j - i, true);
    else
      WriteSpan(flushList_.data() + i, j - i);
    i = j;
  }
  // Every page whose write was put off has been written.
  if (!temporaryOnly) writesPutOff_ = false;
  // A long span's buffer is not kept between flushes.
  if (writeBuffer_.size() > kKeptWriteBuffer) writeBuffer_ = {};
  return true;
}

// The end of the span that starts at flushList_[i]: pages to write at most
// kSpanGapPages apart with the pages between cached, up to kSpanPages pages
// in all, written at once (see TFilePageCache::WriteHeld).
size_t TIndexPageCache::SpanEnd(size_t i) const {
  auto at = [this](size_t k) { return int64_t(flushList_[k]->PageNumber()) * int64_t(kPage); };
  size_t j = i + 1;
  while (j < flushList_.size() &&
         file_.JoinsSpan(at(i), at(j - 1) + int64_t(kPage), at(j), at(j) + int64_t(kPage)))
    ++j;
  return j;
}

// Packs the pages of a span and writes them at the first one's place, with
// the file's bytes of the pages between them. The journal holds the old bytes
// of the pages packed (FlushPages announced them); the others are written as
// they are.
void TIndexPageCache::WriteSpan(TPage* const* pages, size_t count) {
  const int32_t first = pages[0]->PageNumber();
  const size_t bytes = size_t(pages[count - 1]->PageNumber() - first + 1) * kPage;
  if (writeBuffer_.size() < bytes) writeBuffer_.resize(bytes);
  spanRegions_.clear();
  for (size_t k = 0; k < count; ++k)
    spanRegions_.push_back({int64_t(pages[k]->PageNumber()) * int64_t(kPage), kPage});
  file_.FillBetween(spanRegions_.data(), count, writeBuffer_.data());
  for (size_t k = 0; k < count; ++k)
    pages[k]->Store(writeBuffer_.data() + size_t(pages[k]->PageNumber() - first) * kPage);
  file_.WriteAnnounced(int64_t(first) * int64_t(kPage), writeBuffer_.data(), bytes);
  table_.MarkWritten();
}

void TIndexPageCache::DiscardPages(bool temporaryOnly) {
  if (file_.GetIndexCount() > 32) return;
  for (int slot = 0; slot < kSlots; ++slot) {
    if (!SlotChosen(slot, temporaryOnly)) continue;
    SlotOf(slot).Drop([this](TPage* p) { Dispose(p); });
  }
  // The file's cached pages may be as old as the pages dropped.
  if (!temporaryOnly) {
    file_.DropFilePages();
    writesPutOff_ = false;
  }
}

bool TIndexPageCache::EvictPage(int slot) {
  TSlot& s = SlotOf(slot);
  TPage* victim = s.FindVictim();
  if (victim == nullptr && changeDepth_ == 0 && FlushPages(IsTemporarySlot(slot)))
    victim = s.FindVictim();
  if (victim == nullptr) return false;
  WriteDue(victim);
  RemoveFromSlot(slot, victim);
  pool_.Push(victim);
  return true;
}

void TIndexPageCache::TrimCache() {
  if (file_.GetIndexCount() > 32) return;
  baseCapacity_ = BaseCapacity();
  for (int slot = 0; slot < kSlots; ++slot) {
    TSlot& s = SlotOf(slot);
    while (s.Count() > baseCapacity_ && EvictPage(slot)) {
    }
    s.capacity = std::max(s.Count(), baseCapacity_);
  }
}

// ---- the change journal ------------------------------------------------------------------------

void TIndexPageCache::BeginChange() {
  if (changeDepth_++ > 0) return;
  ++journalOp_;
  saved_.clear();
  removed_.clear();
  appended_.clear();
  headerSaved_ = false;
  headerBytes_.clear();
  savedTempNext_ = tempNextPage_;
}

// Most changes leave the header alone: its 4 KB are copied only when a
// change is about to write it, once per change.
void TIndexPageCache::SaveHeader() {
  if (changeDepth_ == 0 || headerSaved_) return;
  std::memcpy(savedHeader_.data(), std::as_const(file_).HeaderImage(), savedHeader_.size());
  headerSaved_ = true;
}

void TIndexPageCache::SaveHeaderBytes(size_t offset, size_t count) {
  if (changeDepth_ == 0 || headerSaved_) return;
  // A change that keeps writing the header keeps it whole after a few.
  constexpr size_t kMostKept = 8;
  if (count > kHeaderBytes || offset + count > savedHeader_.size() ||
      headerBytes_.size() >= kMostKept) {
    SaveHeader();
    return;
  }
  THeaderBytes& saved = headerBytes_.emplace_back();
  saved.offset = uint16_t(offset);
  saved.count = uint8_t(count);
  std::memcpy(saved.bytes.data(), std::as_const(file_).HeaderImage() + offset, count);
}

void TIndexPageCache::SavePage(TPage* page) {
  page->ChangeStamp = journalOp_;
  std::unique_ptr<TPage> image;
  if (!spareImages_.empty()) {
    image = std::move(spareImages_.back());
    spareImages_.pop_back();
  } else {
    image = std::make_unique<TPage>(nullptr);
  }
  image->Assign(*page);
  saved_.push_back({page, std::move(image), 0, 0, {}, skImage, 0});
  page->JournalStamp = journalOp_;
}

void TIndexPageCache::SaveCount(TPage* page, int32_t pos, int32_t count) {
  page->ChangeStamp = journalOp_;
  saved_.push_back(TSaved{page, nullptr, pos, count, page->WriteState(), skCount, size_t{0}});
}

void TIndexPageCache::SaveInsert(TPage* page, int32_t pos) {
  page->ChangeStamp = journalOp_;
  saved_.push_back(TSaved{page, nullptr, pos, 0, page->WriteState(), skInsert, size_t{0}});
}

void TIndexPageCache::SaveRemove(TPage* page, int32_t pos, const uint8_t* entry, size_t size) {
  page->ChangeStamp = journalOp_;
  saved_.push_back(TSaved{page, nullptr, pos, 0, page->WriteState(), skRemove, removed_.size()});
  removed_.insert(removed_.end(), entry, entry + size);
}

void TIndexPageCache::EndChange(bool commit) {
  if (changeDepth_ == 0) return;
  if (--changeDepth_ > 0) return;
  if (!commit) {
    // No change is open any more: taking the image journals nothing.
    // The image as it was when it was kept, then the bytes kept before
    // that, newest first.
    uint8_t* header = file_.HeaderImage();
    if (headerSaved_) std::memcpy(header, savedHeader_.data(), savedHeader_.size());
    for (auto it = headerBytes_.rbegin(); it != headerBytes_.rend(); ++it)
      std::memcpy(header + it->offset, it->bytes.data(), it->count);
    tempNextPage_ = savedTempNext_;
    // Newest first: each entry finds its page as it was right after the
    // change the entry kept.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      switch (it->kind) {
        case skImage:
          it->page->Assign(*it->image);
          break;
        case skCount:
          it->page->RestoreCount(it->pos, it->count, it->state);
          break;
        case skInsert:
          it->page->UndoInsert(it->pos, it->state);
          break;
        case skRemove:
          it->page->UndoRemove(it->pos, removed_.data() + it->entryAt, it->state);
          break;
      }
    }
    for (TPage* p : appended_) {
      RemoveFromSlot(p->IndexNumber(), p);
      Dispose(p);
    }
  }
  for (TSaved& s : saved_)
    if (s.image != nullptr && spareImages_.size() < 16) spareImages_.push_back(std::move(s.image));
  saved_.clear();
  removed_.clear();
  appended_.clear();
  headerSaved_ = false;
  headerBytes_.clear();
  ++journalOp_;
}

// ---- the temporary-index file ------------------------------------------------------------------

void TIndexPageCache::CreateTemporaryFile() {
  if (tempFile_ != nullptr) return;
  auto f = std::make_unique<TFileHandler>();
  f->SetFileName(TDataDirectory::MakeTempFileName(table_.Session().TempDirectory(), ".IDX", false));
  f->SetExclusive(true);
  f->CreateFile();
  tempFile_ = std::move(f);
  tempNextPage_ = 1;
}

void TIndexPageCache::RemoveTemporaryFile() {
  if (tempFile_ == nullptr) return;
  DiscardPages(true);
  std::unique_ptr<TFileHandler> f = std::move(tempFile_);
  tempNextPage_ = 1;
  f->Close();
  f->DeleteFile();
}
