// The index file's header page, change detection, locks and page cache.
#include "dbengine/kluisIndexFile.h"

#include <algorithm>
#include <cstring>

#include "dbengine/kluisIndexCache.h"
#include "dbengine/kluisIndexDefs.h"
#include "dbengine/kluisLocks.h"
#include "dbengine/kluisScramble.h"
#include "dbengine/kluisTable.h"
#include "kluis/kluisError.h"
#include "platform/scopeGuard.h"

using namespace kluis;

// Keeps the index file's header page in memory as header_ and passes page work on to the
// TIndexPageCache it owns. Open reads and validates the header, setters change the image and set
// its modified byte, and WriteHeader puts it in the file. Each change of the image is to be
// announced with BeforeHeaderChange before the first byte is altered, so that the cache's journal
// can restore it when a tree change fails. Descriptors are handed out as copies and come back
// through StoreIndexDesc.
TIndexFile::TIndexFile(TDataTable* table)
    : TTableFile(table), pages_(std::make_unique<TIndexPageCache>(*this, *table)) {}

// Closing has to happen here, while pages_ still exists: the base class's destructor runs after
// the cache is gone.
TIndexFile::~TIndexFile() {
  TIndexFile::Close();
}

void TIndexFile::Open() {
  if (IsOpen()) return;
  TFileHandler::Open();
  // From here on the file is open, so a short file, a failed read or a rejected header must close
  // it again before the error leaves.
  auto closeOnFailure = platform::OnFailure([this] { Close(); });
  if (GetFileSize() < static_cast<int64_t>(kPageSize)) RaiseError(KLUIS_HEADERCORRUPT);
  ReadHeader();
  ValidateHeader();
}

void TIndexFile::ValidateHeader() {
  // A repair reports the rest, the version too, and rebuilds the indexes.
  if (table_->RepairOpen()) return;
  CheckVersion();
  const int32_t nextPage = GetNextPage();
  // Only a rough check of the counts, made without the table's fields; VerifyHeader compares the
  // descriptors with them.
  if (GetIndexCount() > 32 || nextPage < 1 || GetRecordCount() < 0) RaiseError(KLUIS_HEADERCORRUPT);
}

// Calls neither FlushPages nor WriteHeader, so changes that are to last must be written before.
// Temporary indexes are removed first, while the header still lists them.
void TIndexFile::Close() {
  if (IsOpen()) {
    // Temporary indexes live only as long as the open file.
    try {
      RemoveTemporaryIndexes(*this, *pages_);
    } catch (const EKluisEngineError&) {
      // Their file goes with the process's temporary folder.
    }
    DiscardPages(false);
  }
  TFileHandler::Close();
}

void TIndexFile::CreateFile() {
  DropFilePages();
  TFileHandler::CreateFile();
  BeforeHeaderChange();
  header_.fill(0);
  header_[hVersion] = kFormatVersion;
  // The next page is 1 because page 0 is the header itself. The modified byte set at the end makes
  // the next WriteHeader write this image even without force.
  PutI32(header_.data(), hNextPage, 1);
  InitSystemIndexDescs(*this);
  header_[hModified] = 1;
}

void TIndexFile::ReadHeader() {
  BeforeHeaderChange();
  ReadHeaderImage(header_.data(), kPageSize, true);
  // The image now equals the file, so whatever the modified byte held there must not cause a
  // write.
  header_[hModified] = 0;
}

// Returns false when there was nothing to write. The modified byte is cleared only after the
// write, so a failed one leaves the header due.
bool TIndexFile::WriteHeader(bool force) {
  if (!force && !HeaderModified()) return false;
  // Temporary indexes never reach the file: the copy written leaves out
  // their descriptors (always the last slots) and counts.
  std::array<uint8_t, kPageSize> image = header_;
  for (int slot = std::min<int>(GetIndexCount(), kMaxSecondary); slot >= 0; --slot) {
    uint8_t* d = image.data() + hDescs + size_t(slot) * TIndexDesc::kSize;
    if (d[TIndexDesc::kTemporary] == 0) continue;
    std::memset(d, 0, TIndexDesc::kSize);
    if (image[hIndexCount] > 0) --image[hIndexCount];
  }
  WriteHeaderImage(image.data(), kPageSize, hModified, true);
  BeforeHeaderChange();
  // The counter is taken back from the written copy so that memory and file agree on it; the copy
  // otherwise differs by the temporary indexes, which stay in header_.
  PutI32(header_.data(), hChangeCount, GetI32(image.data(), hChangeCount));
  header_[hModified] = 0;
  return true;
}

void TIndexFile::TouchHeader() {
  BeforeHeaderChange();
  TouchHeaderImage(header_.data(), hModified);
}

bool TIndexFile::RereadHeaderIfChanged() {
  BeforeHeaderChange();
  return RereadHeader(header_, true, [this](const auto&) { ValidateHeader(); });
}

void TIndexFile::RenewSeal() {
  BeforeHeaderChange(hSeal, 4);
  PutU32(header_.data(), hSeal, EngineSeal());
  header_[hModified] = 1;
}

int32_t TIndexFile::GetChangeCounter() const {
  return GetI32(header_.data(), hChangeCount);
}

void TIndexFile::EmptyIndexes(bool cut) {
  // A file whose pages were all cut off since is only that long already.
  if (cut || GetI32(header_.data(), hNextPage) != 1) {
    // Cached pages go before the file is cut, so that none is left for a page number beyond the
    // new end.
    DiscardPages(false);
    TruncateAt(static_cast<int64_t>(kPageSize));
  }
  BeforeHeaderChange();
  PutI32(header_.data(), hNextPage, 1);
  PutI32(header_.data(), hRecordCount, 0);
  // All slots are emptied, the system ones included, but their definitions stay. Free-page chains
  // must go too, as they would lead to pages that were cut off.
  for (int slot = 0; slot < kSlots; ++slot) {
    TIndexDesc d = GetIndexDesc(slot);
    d.SetRootPage(0);
    d.SetFreePage(0);
    d.SetDataPage(0);
    StoreIndexDesc(slot, d);
  }
  header_[hModified] = 1;
}

void TIndexFile::CheckVersion() const {
  if (header_[hVersion] != kFormatVersion) RaiseError(KLUIS_OLDVERSION);
}

int32_t TIndexFile::GetRecordCount() const {
  return GetI32(header_.data(), hRecordCount);
}

// An unchanged count returns early and leaves the header clean.
void TIndexFile::SetRecordCount(int32_t n) {
  if (n == GetRecordCount()) return;
  // One saved range covers the count and the modified byte, so undoing a change restores both. The
  // two must lie within the 8 bytes that SaveHeaderBytes accepts.
  BeforeHeaderChange(hRecordCount, hModified + 1 - hRecordCount);
  PutI32(header_.data(), hRecordCount, n);
  header_[hModified] = 1;
}

void TIndexFile::IncRecordCount() {
  BeforeHeaderChange(hRecordCount, hModified + 1 - hRecordCount);
  PutI32(header_.data(), hRecordCount, GetRecordCount() + 1);
  header_[hModified] = 1;
}

// The count must be at least 1 when this is called; ValidateHeader rejects a negative one.
void TIndexFile::DecRecordCount() {
  BeforeHeaderChange(hRecordCount, hModified + 1 - hRecordCount);
  PutI32(header_.data(), hRecordCount, GetRecordCount() - 1);
  header_[hModified] = 1;
}

bool TIndexFile::GetInternalPrimary() const {
  return header_[hInternalPrimary] == 1;
}

void TIndexFile::SetInternalPrimary(bool flag) {
  if (flag == GetInternalPrimary()) return;
  BeforeHeaderChange();
  header_[hInternalPrimary] = flag ? 1 : 0;
  // Turning the flag on blanks slot 0 with its page pointers. Turning it off leaves the slot as it
  // is, for DefinePrimaryIndex to fill.
  if (flag) StoreIndexDesc(0, TIndexDesc());
  header_[hModified] = 1;
}

uint8_t TIndexFile::GetIndexCount() const {
  return header_[hIndexCount];
}

void TIndexFile::SetIndexCount(uint8_t n) {
  if (n == GetIndexCount()) return;
  BeforeHeaderChange();
  header_[hIndexCount] = n;
  header_[hModified] = 1;
}

int32_t TIndexFile::GetNextPage() const {
  return GetI32(header_.data(), hNextPage);
}

// Must run before the change, or the journal would keep the altered bytes as the old ones. The
// test covers calls made while the cache does not exist.
void TIndexFile::BeforeHeaderChange() {
  if (pages_ != nullptr) pages_->SaveHeader();
}

// The range has to include every byte about to change, as nothing outside it is kept.
void TIndexFile::BeforeHeaderChange(size_t offset, size_t count) {
  if (pages_ != nullptr) pages_->SaveHeaderBytes(offset, count);
}

// A slot out of range gives a fresh descriptor and no error. Changes to the copy reach the header
// only through StoreIndexDesc.
TIndexDesc TIndexFile::GetIndexDesc(int slot) const {
  TIndexDesc d;
  if (slot >= 0 && slot < kSlots) std::memcpy(d.Bytes(), DescImage(slot), TIndexDesc::kSize);
  return d;
}

void TIndexFile::StoreIndexDesc(int slot, const TIndexDesc& desc) {
  if (slot < 0 || slot >= kSlots) return;
  std::memcpy(DescImage(slot), desc.Bytes(), TIndexDesc::kSize);
  header_[hModified] = 1;
}

bool TIndexFile::FlushPages(bool temporaryOnly) {
  return pages_->FlushPages(temporaryOnly);
}
void TIndexFile::DiscardPages(bool temporaryOnly) {
  pages_->DiscardPages(temporaryOnly);
}
void TIndexFile::TrimCache() {
  pages_->TrimCache();
}
