// Header moves and the writer/reader locks shared by the files of a table.
#include "dbengine/kluisTableFile.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "dbengine/kluisJournal.h"
#include "dbengine/kluisLocks.h"
#include "dbengine/kluisScramble.h"
#include "dbengine/kluisTable.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"
#include "platform/scopeGuard.h"

TTableFile::~TTableFile() {
  DropFilePages();
}

TFilePageCache* TTableFile::PageCache() const {
  return InMemory() ? nullptr : &table_->Session().FilePages();
}

void TTableFile::DropFilePages() {
  if (filePages_->cache != nullptr) filePages_->cache->Drop(*filePages_);
  // Pages go when the file may have changed behind the table: so may its
  // size, which bounds what is read through its view.
  SizeUnknown();
}

bool TTableFile::KeptState(const std::array<int32_t, 3>& counters, TKeptFileState& state) {
  state.counters = counters;
  return Stamp(state.stamp);
}

void TTableFile::KeepFilePages(const std::array<int32_t, 3>& counters) {
  TFilePageCache* cache = filePages_->cache;
  TKeptFileState state;
  if (cache == nullptr || filePages_->held > 0 || !KeptState(counters, state)) return;
  cache->Keep(std::exchange(filePages_, std::make_unique<TFilePageSet>()), state);
}

void TTableFile::TakeKeptPages(const std::array<int32_t, 3>& counters) {
  TFilePageCache* cache = PageCache();
  TKeptFileState state;
  if (cache == nullptr || !cache->HasKept() || !KeptState(counters, state)) return;
  if (std::unique_ptr<TFilePageSet> kept = cache->TakeKept(state)) {
    DropFilePages();
    filePages_ = std::move(kept);
  }
}

void TTableFile::ForgetKeptPages() {
  TFilePageCache* cache = PageCache();
  osfile::TDiskFileStamp stamp;
  if (cache != nullptr && cache->HasKept() && Stamp(stamp)) cache->ForgetKept(stamp);
}

int64_t TTableFile::ReadAt(int64_t offset, void* buffer, size_t count, bool allowShort) {
  TFilePageCache* cache = PageCache();
  if (cache == nullptr || !IsOpen()) return TFileHandler::ReadAt(offset, buffer, count, allowShort);
  const int64_t n = cache->Read(*filePages_, *this, offset, static_cast<uint8_t*>(buffer), count);
  if (!allowShort && n != static_cast<int64_t>(count)) RaiseReadError(n);
  return n;
}

int64_t TTableFile::ReadScanRun(int64_t offset, void* buffer, size_t count, int64_t fileBytes) {
  TFilePageCache* cache = PageCache();
  if (cache != nullptr && IsOpen() && filePages_->held == 0 &&
      fileBytes > int64_t(cache->Capacity() * TFilePage::kSize))
    return TFileHandler::ReadAt(offset, buffer, count, true);
  return ReadAt(offset, buffer, count, true);
}

bool TTableFile::ScanRunCached(int64_t fileBytes) const {
  const TFilePageCache* cache = PageCache();
  return cache != nullptr && cache->Capacity() > 0 &&
         (filePages_->held != 0 || fileBytes <= int64_t(cache->Capacity() * TFilePage::kSize));
}

const uint8_t* TTableFile::CachedPageAt(int64_t offset) {
  TFilePageCache* cache = PageCache();
  if (cache == nullptr || !IsOpen()) return nullptr;
  return cache->WholePage(*filePages_, int32_t(offset / int64_t(TFilePage::kSize)));
}

const uint8_t* TTableFile::PageStillAt(int64_t offset) const {
  if (filePages_->cache == nullptr) return nullptr;
  return TFilePageCache::FindWholePage(*filePages_, int32_t(offset / int64_t(TFilePage::kSize)));
}

size_t TTableFile::ReadPagesAhead(const int64_t* offsets, size_t places, size_t count) {
  TFilePageCache* cache = PageCache();
  if (cache == nullptr || cache->Capacity() == 0 || !IsOpen() || count == 0) return 0;
  constexpr int64_t kPage = int64_t(TFilePage::kSize);
  aheadNumbers_.clear();
  for (size_t k = 0; k < places; ++k) {
    if (offsets[k] < 0) continue;
    const int64_t first = offsets[k] / kPage, last = (offsets[k] + int64_t(count) - 1) / kPage;
    for (int64_t n = first; n <= last && n <= INT32_MAX; ++n)
      aheadNumbers_.push_back(int32_t(n));
  }
  std::sort(aheadNumbers_.begin(), aheadNumbers_.end());
  aheadNumbers_.erase(std::unique(aheadNumbers_.begin(), aheadNumbers_.end()), aheadNumbers_.end());
  return cache->ReadAhead(*filePages_, *this, aheadNumbers_.data(), aheadNumbers_.size());
}

void TTableFile::WriteAt(int64_t offset, const void* buffer, size_t count) {
  table_->Journal().BeforeWrite(*this, offset, count);
  WriteAnnounced(offset, buffer, count);
}

void TTableFile::WriteFile(int64_t offset, const void* buffer, size_t count) {
  auto forgetPages = platform::OnFailure([&] {
    // What reached the file is unknown: its pages are read again.
    if (filePages_->cache != nullptr) filePages_->cache->Forget(*filePages_, offset, count);
  });
  TFileHandler::WriteAt(offset, buffer, count);
}

void TTableFile::WriteAnnounced(int64_t offset, const void* buffer, size_t count) {
  WriteFile(offset, buffer, count);
  if (TFilePageCache* cache = PageCache())
    cache->Wrote(*filePages_, offset, static_cast<const uint8_t*>(buffer), count);
}

void TTableFile::FillBetween(const TTableJournal::TRegion* own, size_t count, uint8_t* buffer) {
  TFilePageCache::FillBetween(*filePages_, *this, own, count, buffer);
}

void TTableFile::TSpanWriter::Add(int64_t offset, const uint8_t* bytes, size_t count) {
  if (!regions_.empty() &&
      !file_.JoinsSpan(regions_[0].offset, end_, offset, offset + int64_t(count)))
    Finish();
  // Doubling, but not past one span unless a single region is larger.
  const size_t need = staged_.size() + count;
  if (need > staged_.capacity())
    staged_.reserve(std::max(need, std::min(kSpanBytes, 2 * staged_.capacity())));
  staged_.insert(staged_.end(), bytes, bytes + count);
  regions_.push_back({offset, count});
  end_ = offset + int64_t(count);
}

void TTableFile::TSpanWriter::Finish() {
  if (regions_.empty()) return;
  // Emptied however this ends: a failure below leaves nothing of this span
  // to write again, and the buffers keep their room for the next one.
  struct TEmptied {
    TSpanWriter& writer;
    ~TEmptied() {
      writer.regions_.clear();
      writer.staged_.clear();
    }
  } emptied{*this};
  const std::vector<TTableJournal::TRegion>& regions = regions_;
  const std::vector<uint8_t>& staged = staged_;
  const int64_t start = regions[0].offset;
  if (regions.size() == 1) {
    file_.WriteAt(start, staged.data(), regions[0].count);
    return;
  }
  file_.AnnounceWrites(regions);
  const size_t span = size_t(end_ - start);
  if (spanSize_ < span) {
    span_.reset();  // its bytes are not needed: no moment with both buffers
    span_ = std::make_unique_for_overwrite<uint8_t[]>(span);
    spanSize_ = span;
  }
  uint8_t* const buffer = span_.get();
  file_.FillBetween(regions.data(), regions.size(), buffer);
  const uint8_t* from = staged.data();
  for (const TTableJournal::TRegion& r : regions) {
    std::memcpy(buffer + (r.offset - start), from, r.count);
    from += r.count;
  }
  file_.WriteFile(start, buffer, span);
  if (TFilePageCache* cache = file_.PageCache())
    for (const TTableJournal::TRegion& r : regions)
      cache->Wrote(*file_.filePages_, r.offset, buffer + (r.offset - start), r.count);
}

void TTableFile::AnnounceWrites(const std::vector<TTableJournal::TRegion>& regions) {
  table_->Journal().BeforeWrites(*this, regions);
}

bool TTableFile::HoldAt(int64_t offset, const void* buffer, size_t count, bool* noRoom) {
  TFilePageCache* cache = PageCache();
  constexpr size_t kPage = TFilePage::kSize;
  if (noRoom != nullptr) *noRoom = false;
  if (cache == nullptr || !IsOpen() || count == 0) return false;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  if (offset % int64_t(kPage) == 0 && count % kPage == 0) {
    if (!cache->CanHold(count / kPage)) {
      if (noRoom != nullptr) *noRoom = true;
      return false;
    }
    table_->Journal().BeforeWrite(*this, offset, count);
    cache->Hold(*filePages_, offset, bytes, count);
  } else {
    // Units within pages: only into pages cached with the file's bytes
    // where they lie, as the pages are written whole. The journal reads the
    // old bytes through the pages, so it comes first; when they cannot be
    // held, the caller's write needs that entry anyway.
    table_->Journal().BeforeWrite(*this, offset, count);
    if (!cache->HoldBytes(*filePages_, offset, bytes, count, noRoom)) return false;
  }
  table_->MarkWritten();
  return true;
}

uint8_t* TTableFile::PageToHold(int64_t offset) {
  TFilePageCache* cache = PageCache();
  if (cache == nullptr || !IsOpen() || !cache->CanHold(1)) return nullptr;
  // The journal reads the old bytes through the cache, so it comes before the
  // spare page is handed out.
  table_->Journal().BeforeWrite(*this, offset, TFilePage::kSize);
  return cache->PageToFill(*filePages_, int32_t(offset / int64_t(TFilePage::kSize)));
}

void TTableFile::HoldFilledPage(int64_t offset) {
  PageCache()->HoldFilled(*filePages_, int32_t(offset / int64_t(TFilePage::kSize)));
  table_->MarkWritten();
}

bool TTableFile::WriteHeldPages(uint64_t upTo) {
  if (filePages_->cache == nullptr) return false;
  // Their old bytes were journalled when they were held, and the journal
  // lasts until the flush that writes them has completed.
  return filePages_->cache->WriteHeld(
      *filePages_, *this,
      [this](int64_t offset, const osfile::TDiskPart* parts, size_t count) {
        TFileHandler::WritePartsAt(offset, parts, count);
      },
      upTo);
}

bool TTableFile::WriteTableHeldPagesForRoom() {
  return filePages_->cache != nullptr && table_->WriteHeldPages(true);
}

void TTableFile::TruncateAt(int64_t size) {
  table_->Journal().BeforeCut(*this, size);
  auto dropPages = platform::OnFailure([this] { DropFilePages(); });
  TFileHandler::TruncateAt(size);
  dropPages.Dismiss();
  if (filePages_->cache != nullptr) filePages_->cache->Truncated(*filePages_, size);
}

void TTableFile::CopyFromFile(const std::string& source, const TCopyProgress& progress, int step) {
  DropFilePages();
  TFileHandler::CopyFromFile(source, progress, step);
}

std::string TTableFile::ErrorTableName() const {
  return table_->TableName();
}

std::string TTableFile::ErrorDatabaseName() const {
  return table_->GetDatabaseName();
}

bool TTableFile::WriteLock() {
  return kluis::LockWriterRange(*this);
}
bool TTableFile::WriteUnlock() {
  return kluis::UnlockWriterRange(*this);
}
bool TTableFile::ReadLock(uint16_t& slot) {
  slot = kluis::LockReaderSlot(*this);
  return slot != 0;
}
bool TTableFile::ReadUnlock(uint16_t slot) {
  return kluis::UnlockReaderSlot(*this, slot);
}

bool TTableFile::MayWriteDirty() const {
  return !table_->HoldsTransactionLock();
}

// Under an exclusive or transaction lock, units this process added may still
// be in the cache only, so the file on disk can end before a read-ahead does.
bool TTableFile::ShortReadAllowed() const {
  return (Exclusive() || table_->HoldsTransactionLock()) && table_->WrittenSinceOpen();
}

bool TTableFile::StrictChangeDetection() const {
  return table_->Session().StrictChangeDetection();
}

void TTableFile::MarkTableWritten() {
  table_->MarkWritten();
}

void TTableFile::ReadHeaderImage(uint8_t* dest, size_t n, bool scrambled) {
  // From the file itself: this read is how another writer's change is seen.
  TFileHandler::ReadAt(0, dest, n, false);
  if (scrambled && table_->IsEncrypted()) kluis::UnscrambleBuffer(dest, n, kluis::kDataKey);
}

void TTableFile::WriteHeaderImage(uint8_t* image, size_t n, size_t modifiedOffset, bool scrambled) {
  kluis::PutI32(image, 0, kluis::GetI32(image, 0) + 1);
  if (scrambled && table_->IsEncrypted()) {
    std::vector<uint8_t> bytes(image, image + n);
    kluis::ScrambleBuffer(bytes.data(), n, kluis::kDataKey);
    WriteAt(0, bytes.data(), n);
  } else {
    WriteAt(0, image, n);
  }
  table_->MarkWritten();
  image[modifiedOffset] = 0;
}

void TTableFile::TouchHeaderImage(uint8_t* image, size_t modifiedOffset) {
  kluis::PutI32(image, 0, kluis::GetI32(image, 0) + 1);
  image[modifiedOffset] = 1;
  table_->MarkWritten();
}
