// The BLOB file: header, the block cache with read-ahead, block chains and the
// free-block chain.
#include "dbengine/kluisBlobFile.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "dbengine/kluisBytes.h"
#include "dbengine/kluisCursorLink.h"
#include "dbengine/kluisError.h"
#include "dbengine/kluisLocks.h"
#include "dbengine/kluisScramble.h"
#include "dbengine/kluisSession.h"
#include "dbengine/kluisTable.h"
#include "dbengine/kluisUtils.h"

using namespace kluis;

namespace {
constexpr int64_t kBufferGrowStep = 4096;
constexpr size_t kRecentLookups = 4;
constexpr size_t kCacheGrowth = 32;
constexpr int32_t kReadAheadBytes = 16384;
}  // namespace

// ---- TBlock --------------------------------------------------------------------

TBlock::TBlock(TBlobFile* blobFile)
    : BlobFile(blobFile),
      data_(static_cast<size_t>(std::max(0, blobFile->GetBlockDataSize())), 0) {}

void TBlock::Load(uint8_t* image) {
  const size_t dataSize = data_.size();
  if (BlobFile->Encrypted()) {
    UnscrambleBuffer(image, kHeaderSize, kDataKey);
    UnscrambleBuffer(image + kHeaderSize, dataSize, kDataKey);
  }
  std::memcpy(headerImage_.data(), image, kHeaderSize);
  std::memcpy(data_.data(), image + kHeaderSize, dataSize);
  PriorBlock = GetI32(image, bPrior);
  NextBlock = GetI32(image, bNext);
  UsedBytes = GetU16(image, bUsed);
  Stamp = GetI32(image, bStamp);
  TotalSize = GetI32(image, bTotal);
  Dirty = false;
}

void TBlock::Store(uint8_t* image) {
  uint8_t* h = headerImage_.data();
  PutI32(h, bPrior, PriorBlock);
  PutI32(h, bNext, NextBlock);
  PutU16(h, bUsed, UsedBytes);
  PutI32(h, bStamp, Stamp);
  PutI32(h, bTotal, TotalSize);
  std::memcpy(image, h, kHeaderSize);
  std::memcpy(image + kHeaderSize, data_.data(), data_.size());
  if (BlobFile->Encrypted()) {
    ScrambleBuffer(image, kHeaderSize, kDataKey);
    ScrambleBuffer(image + kHeaderSize, data_.size(), kDataKey);
  }
  Dirty = false;
}

void TBlock::Clear() {
  headerImage_.fill(0);
  std::fill(data_.begin(), data_.end(), 0);
  UsedBytes = 0;
  Stamp = TotalSize = PriorBlock = NextBlock = 0;
  Dirty = false;
}

void TBlock::SetTotalSize(int32_t v) {
  if (v != TotalSize) Dirty = true;
  TotalSize = v;
}
void TBlock::SetStamp(int32_t v) {
  if (v != Stamp) Dirty = true;
  Stamp = v;
}
void TBlock::SetPrev(int32_t v) {
  if (v != PriorBlock) Dirty = true;
  PriorBlock = v;
}
void TBlock::SetNext(int32_t v) {
  if (v != NextBlock) Dirty = true;
  NextBlock = v;
}

int32_t TBlock::ReadData(int32_t offset, int32_t count, uint8_t* dest) {
  const int32_t area = static_cast<int32_t>(data_.size());
  if (count > area || count < 0 || offset < 0) BlobFile->RaiseError(KLUIS_INVALIDBLOBLEN);
  // A damaged used-bytes field never makes a read leave the data area.
  const int32_t used = std::min<int32_t>(UsedBytes, area);
  int32_t n = std::min(count, used - offset);
  if (n <= 0) return 0;
  std::memcpy(dest, data_.data() + offset, static_cast<size_t>(n));
  return n;
}

int32_t TBlock::WriteData(int32_t offset, int32_t count, const uint8_t* source) {
  const int32_t area = static_cast<int32_t>(data_.size());
  if (count > area || count < 0 || offset < 0 || offset + count > area)
    BlobFile->RaiseError(KLUIS_INVALIDBLOBLEN);
  UsedBytes = static_cast<uint16_t>(offset + count);
  std::memcpy(data_.data() + offset, source, static_cast<size_t>(count));
  Dirty = true;
  return count;
}

// ---- TBlockStack ---------------------------------------------------------------

TBlock* TBlockStack::Pop() {
  if (pool_.empty()) return std::make_unique<TBlock>(blobFile_).release();
  TBlock* b = pool_.back().release();
  pool_.pop_back();
  b->Clear();
  b->ClearUse();
  return b;
}

void TBlockStack::Push(TBlock*& block) {
  if (block == nullptr) return;
  std::unique_ptr<TBlock> owned(block);
  block = nullptr;
  owned->NextUsed = owned->PriorUsed = nullptr;
  if (pool_.size() < kCapacity) pool_.push_back(std::move(owned));
}

// ---- TBlobFile: header ---------------------------------------------------------

TBlobFile::TBlobFile(TDataTable* table) : table_(table), pool_(this) {}

TBlobFile::~TBlobFile() {
  TBlobFile::Close();
}

std::string TBlobFile::ErrorTableName() const {
  return table_->TableName();
}
std::string TBlobFile::ErrorDatabaseName() const {
  return table_->GetDatabaseName();
}

bool TBlobFile::Encrypted() const {
  return table_->IsEncrypted();
}

int32_t TBlobFile::GetChangeCount() const {
  return GetI32(header_.data(), hChangeCount);
}
int32_t TBlobFile::GetFirstFree() const {
  return GetI32(header_.data(), hFirstFree);
}
int32_t TBlobFile::GetBlockCount() const {
  return GetI32(header_.data(), hNextBlock) - 1;
}

int64_t TBlobFile::BlockOffset(int32_t n) const {
  return static_cast<int64_t>(kHeaderSize) + int64_t(n - 1) * blockSize_;
}

int32_t TBlobFile::BlocksForBytes(int64_t n) const {
  const int32_t d = GetBlockDataSize();
  if (d <= 0 || n <= 0) return 0;
  return static_cast<int32_t>((n + d - 1) / d);
}

size_t TBlobFile::CacheLimit() const {
  const TDataSession& s = table_->Session();
  const int64_t byBudget = blockSize_ == 0 ? s.MaxBlobBuffers : s.BlobBufferMemory / blockSize_;
  return static_cast<size_t>(std::max<int64_t>(0, std::min<int64_t>(byBudget, s.MaxBlobBuffers)));
}

void TBlobFile::Open() {
  if (IsOpen()) return;
  readAheadCount_ = 0;
  TFileHandler::Open();
  try {
    if (blockSize_ < 64 || blockSize_ > 65535) RaiseError(KLUIS_HEADERCORRUPT);
    if (GetFileSize() < static_cast<int64_t>(kHeaderSize)) RaiseError(KLUIS_HEADERCORRUPT);
    ReadHeader();
    ValidateHeader();
    cacheCapacity_ = CacheLimit();
    getCount_ = readCount_ = readOps_ = 0;
    readAheadCount_ = std::max<int32_t>(1, kReadAheadBytes / static_cast<int32_t>(blockSize_));
  } catch (...) {
    Close();
    throw;
  }
}

void TBlobFile::ValidateHeader() {
  CheckVersionByte();
  const int32_t next = GetI32(header_.data(), hNextBlock);
  if (next < 1 || next > kMaxBlocks + 1 || !IsValidFreeBlock(GetFirstFree()))
    RaiseError(KLUIS_HEADERCORRUPT);
}

void TBlobFile::Close() {
  if (IsOpen()) {
    DropBlocks();
    getCount_ = readCount_ = readOps_ = 0;
  }
  TFileHandler::Close();
}

void TBlobFile::CreateFile() {
  TFileHandler::CreateFile();
  header_.fill(0);
  header_[hVersion] = kFormatVersion;
  PutI32(header_.data(), hFirstFree, 0);
  PutI32(header_.data(), hNextBlock, 1);
  header_[hModified] = 1;
  cacheCapacity_ = CacheLimit();
  readAheadCount_ = std::max<int32_t>(1, kReadAheadBytes / static_cast<int32_t>(blockSize_));
}

void TBlobFile::Empty() {
  {
    TFileAccess access(*this);
    Seek(0, static_cast<int64_t>(kHeaderSize));
    Write(nullptr, 0);
  }
  if (table_->Session().ForceBufferFlush()) Flush();
  header_[hVersion] = kFormatVersion;
  PutI32(header_.data(), hNextBlock, 1);
  PutI32(header_.data(), hFirstFree, 0);
  header_[hModified] = 1;
}

void TBlobFile::ReadHeader() {
  {
    TFileAccess access(*this);
    Seek(0, 0);
    Read(header_.data(), kHeaderSize, false);
  }
  if (Encrypted()) UnscrambleBuffer(header_.data(), kHeaderSize, kDataKey);
  header_[hModified] = 0;
}

bool TBlobFile::HeaderChanged() {
  std::array<uint8_t, kHeaderSize> fresh;
  {
    TFileAccess access(*this);
    Seek(0, 0);
    Read(fresh.data(), kHeaderSize, false);
  }
  if (Encrypted()) UnscrambleBuffer(fresh.data(), kHeaderSize, kDataKey);
  if (GetI32(fresh.data(), hChangeCount) == GetChangeCount()) return false;
  std::array<uint8_t, kHeaderSize> old = header_;
  header_ = fresh;
  try {
    ValidateHeader();
  } catch (...) {
    header_ = old;
    throw;
  }
  return true;
}

bool TBlobFile::WriteHeader(bool force) {
  if (!force && !HeaderModified()) return false;
  PutI32(header_.data(), hChangeCount, GetChangeCount() + 1);
  GrowMem(static_cast<int64_t>(kHeaderSize), kBufferGrowStep, writeBuffer_);
  std::memcpy(writeBuffer_.data(), header_.data(), kHeaderSize);
  if (Encrypted()) ScrambleBuffer(writeBuffer_.data(), kHeaderSize, kDataKey);
  {
    TFileAccess access(*this);
    Seek(0, 0);
    Write(writeBuffer_.data(), kHeaderSize);
  }
  table_->MarkWritten();
  header_[hModified] = 0;
  return true;
}

void TBlobFile::TouchHeader() {
  PutI32(header_.data(), hChangeCount, GetChangeCount() + 1);
  header_[hModified] = 1;
  table_->MarkWritten();
}

void TBlobFile::CheckVersionByte() const {
  if (header_[hVersion] != kFormatVersion) RaiseError(KLUIS_OLDVERSION);
}

bool TBlobFile::IsValidFreeBlock(int32_t n) const {
  if (n == 0) return true;
  return GetBlockCount() >= 1 && n >= 1 && n <= GetBlockCount();
}

void TBlobFile::CheckVersion() const {
  CheckVersionByte();
  if (!IsValidFreeBlock(GetFirstFree())) RaiseError(KLUIS_HEADERCORRUPT);
}

int32_t TBlobFile::GetNextFreeBlock() const {
  const int32_t first = GetFirstFree();
  return first != 0 ? first : GetBlockCount() + 1;
}

void TBlobFile::SetFirstFree(int32_t n) {
  if (n == GetFirstFree()) return;
  PutI32(header_.data(), hFirstFree, n);
  header_[hModified] = 1;
}

// ---- the block cache -------------------------------------------------------------

void TBlobFile::LinkFirst(TBlock* b) {
  b->PriorUsed = nullptr;
  b->NextUsed = firstUsed_;
  if (firstUsed_ != nullptr) firstUsed_->PriorUsed = b;
  firstUsed_ = b;
  if (lastUsed_ == nullptr) lastUsed_ = b;
}

void TBlobFile::Unlink(TBlock* b) {
  if (b->PriorUsed != nullptr)
    b->PriorUsed->NextUsed = b->NextUsed;
  else
    firstUsed_ = b->NextUsed;
  if (b->NextUsed != nullptr)
    b->NextUsed->PriorUsed = b->PriorUsed;
  else
    lastUsed_ = b->PriorUsed;
  b->NextUsed = b->PriorUsed = nullptr;
}

void TBlobFile::MoveFirst(TBlock* b) {
  if (firstUsed_ == b) return;
  Unlink(b);
  LinkFirst(b);
}

size_t TBlobFile::FindCached(int32_t n, bool& found) const {
  auto it = std::lower_bound(cached_.begin(), cached_.end(), n,
                             [](const TBlock* b, int32_t v) { return b->BlockNumber < v; });
  found = it != cached_.end() && (*it)->BlockNumber == n;
  return static_cast<size_t>(it - cached_.begin());
}

void TBlobFile::InsertCached(TBlock* b) {
  bool found;
  size_t at = FindCached(b->BlockNumber, found);
  if (found) RaiseError(KLUIS_MEMOCORRUPT);
  cached_.insert(cached_.begin() + static_cast<std::ptrdiff_t>(at), b);
}

void TBlobFile::RemoveCached(TBlock* b) {
  bool found;
  size_t at = FindCached(b->BlockNumber, found);
  if (!found || cached_[at] != b) RaiseError(KLUIS_MEMOCORRUPT);
  cached_.erase(cached_.begin() + static_cast<std::ptrdiff_t>(at));
}

TBlock* TBlobFile::FindRecent(int32_t n) {
  TBlock* b = firstUsed_;
  for (size_t i = 0; i < kRecentLookups && b != nullptr; ++i, b = b->NextUsed)
    if (b->BlockNumber == n) return b;
  return nullptr;
}

TBlock* TBlobFile::FindVictim() {
  for (TBlock* b = lastUsed_; b != nullptr; b = b->PriorUsed)
    if (!b->Dirty && b->UseCount == 0) return b;
  return nullptr;
}

TBlock* TBlobFile::NewCacheEntry(int32_t n) {
  if (cached_.size() < cacheCapacity_) {
    TBlock* b = pool_.Pop();
    b->BlockNumber = n;
    LinkFirst(b);
    return b;
  }
  return RecycleEntry(n);
}

TBlock* TBlobFile::RecycleEntry(int32_t n) {
  TBlock* victim = FindVictim();
  if (victim == nullptr && !table_->HoldsTransactionLock() && WriteDirtyBlocks())
    victim = FindVictim();
  if (victim == nullptr) {
    cacheCapacity_ += kCacheGrowth;
    TBlock* b = pool_.Pop();
    b->BlockNumber = n;
    LinkFirst(b);
    return b;
  }
  RemoveCached(victim);
  MoveFirst(victim);
  victim->Clear();
  victim->BlockNumber = n;
  return victim;
}

bool TBlobFile::EvictOne() {
  TBlock* victim = FindVictim();
  if (victim == nullptr && !table_->HoldsTransactionLock()) {
    WriteDirtyBlocks();
    victim = FindVictim();
  }
  if (victim == nullptr) return false;
  RemoveCached(victim);
  Unlink(victim);
  pool_.Push(victim);
  return true;
}

void TBlobFile::TrimCache() {
  const size_t limit = CacheLimit();
  while (cached_.size() > limit && EvictOne()) {
  }
  cacheCapacity_ = std::max(cached_.size(), limit);
}

void TBlobFile::DropBlocks() {
  for (TBlock*& b : cached_)
    pool_.Push(b);
  cached_.clear();
  firstUsed_ = lastUsed_ = nullptr;
  flushList_.clear();
}

bool TBlobFile::WriteDirtyBlocks() {
  flushList_.clear();
  const int64_t readEnd = readStart_ + readLength_;
  for (TBlock* b : cached_) {
    if (!b->Dirty || b->UseCount > 0) continue;
    const int64_t at = BlockOffset(b->BlockNumber);
    if (readLength_ > 0 && at < readEnd && at + blockSize_ > readStart_) continue;
    flushList_.push_back(b);
  }
  if (flushList_.empty()) return false;
  for (size_t i = 0; i < flushList_.size();) {
    size_t j = i + 1;
    while (j < flushList_.size() &&
           flushList_[j]->BlockNumber == flushList_[j - 1]->BlockNumber + 1)
      ++j;
    const size_t bytes = (j - i) * blockSize_;
    GrowMem(static_cast<int64_t>(bytes), kBufferGrowStep, writeBuffer_);
    for (size_t k = i; k < j; ++k)
      flushList_[k]->Store(writeBuffer_.data() + (k - i) * blockSize_);
    {
      TFileAccess access(*this);
      Seek(0, BlockOffset(flushList_[i]->BlockNumber));
      Write(writeBuffer_.data(), bytes);
    }
    table_->MarkWritten();
    i = j;
  }
  flushList_.clear();
  return true;
}

void TBlobFile::ReadBlocks(int32_t n, int32_t count) {
  const int32_t last = std::min(n + count - 1, GetBlockCount());
  if (last < n) return;
  ++readCount_;
  readLength_ = static_cast<uint32_t>((last - n + 1) * int64_t(blockSize_));
  readStart_ = BlockOffset(n);
  struct TResetRead {
    TBlobFile* f;
    ~TResetRead() {
      f->readLength_ = 0;
      f->readStart_ = 0;
    }
  } reset{this};
  GrowMem(readLength_, kBufferGrowStep, readBuffer_);
  const bool shortAllowed =
      (Exclusive() || table_->HoldsTransactionLock()) && table_->WrittenSinceOpen();
  int64_t got;
  {
    TFileAccess access(*this);
    Seek(0, readStart_);
    got = Read(readBuffer_.data(), readLength_, shortAllowed);
  }
  ++readOps_;
  const int32_t blocks = static_cast<int32_t>(got / blockSize_);
  // Block n is held while the blocks after it load, so that a cache smaller
  // than the read-ahead never recycles it before the caller has it.
  TBlock* wanted = nullptr;
  for (int32_t i = 0; i < blocks; ++i) {
    const int32_t number = n + i;
    uint8_t* image = readBuffer_.data() + size_t(i) * blockSize_;
    bool found;
    size_t at = FindCached(number, found);
    TBlock* b;
    if (found) {
      b = cached_[at];
      if (b->UseCount == 0 && !b->Dirty) b->Load(image);
    } else {
      b = NewCacheEntry(number);
      InsertCached(b);
      b->Load(image);
    }
    if (i == 0) {
      wanted = b;
      wanted->AddUse();
    }
  }
  if (wanted != nullptr) wanted->ReleaseUse();
}

bool TBlobFile::GetBlock(TDataCursorLink* cursor, int32_t n, TBlock*& block, int32_t count,
                         bool readAhead) {
  block = nullptr;
  const int32_t next = GetBlockCount() + 1;
  if (n <= 0 || n > next) RaiseError(KLUIS_MEMOCORRUPT);
  if (n == next) {
    if (n > kMaxBlocks ||
        static_cast<int64_t>(kHeaderSize) + int64_t(n) * blockSize_ > kMaxFileSize)
      RaiseError(KLUIS_TABLEFULL);
    TBlock* b = NewCacheEntry(n);
    cached_.push_back(b);
    b->AddUse();
    ++getCount_;
    PutI32(header_.data(), hNextBlock, next + 1);
    header_[hModified] = 1;
    block = b;
    return true;
  }
  TBlock* b = FindRecent(n);
  if (b == nullptr) {
    bool found;
    size_t at = FindCached(n, found);
    if (found) b = cached_[at];
  }
  if (b == nullptr) {
    if (!table_->Session().StrictChangeDetection() && cursor != nullptr &&
        cursor->CheckForChanges())
      return false;
    int32_t toRead = 1;
    if (readAhead) toRead = std::max(1, std::min({readAheadCount_, count, next - n}));
    ReadBlocks(n, toRead);
    bool found;
    size_t at = FindCached(n, found);
    if (!found) RaiseError(KLUIS_MEMOCORRUPT);
    b = cached_[at];
  }
  MoveFirst(b);
  ++getCount_;
  b->AddUse();
  block = b;
  return true;
}

void TBlobFile::ReleaseBlock(TBlock* block) {
  if (block != nullptr) block->ReleaseUse();
}

bool TBlobFile::AllocateBlock(TDataCursorLink* cursor, TBlock*& block) {
  const int32_t before = GetBlockCount() + 1;
  const int32_t n = GetNextFreeBlock();
  if (!GetBlock(cursor, n, block, 1, false)) return false;
  const int32_t next = block->NextBlock;
  // A reused block must link to another block of the file (or end the chain).
  if (n < before && (next < 0 || next >= before || next == n)) {
    ReleaseBlock(block);
    block = nullptr;
    RaiseError(KLUIS_MEMOCORRUPT);
  }
  SetFirstFree(next);
  block->Clear();
  return true;
}

void TBlobFile::FreeBlock(TBlock* block) {
  const int32_t m = GetNextFreeBlock();
  block->SetNext(m == GetBlockCount() + 1 ? 0 : m);
  SetFirstFree(block->BlockNumber);
}

bool TBlobFile::FreeChain(TDataCursorLink* cursor, int32_t& first, bool adopt, int32_t recordNumber,
                          int32_t stamp) {
  if (first == 0) return true;
  if (first < 0 || first > GetBlockCount()) RaiseError(KLUIS_MEMOCORRUPT);
  TBlock* block = nullptr;
  if (!GetBlock(cursor, first, block, 1, false)) return false;
  if (block->Stamp != stamp) {
    if (!adopt) {
      ReleaseBlock(block);
      RaiseError(KLUIS_MEMOCORRUPT);
    }
    block->SetStamp(stamp);
  }
  const int32_t count = BlocksForBytes(block->TotalSize);
  if (!FreeChainFrom(cursor, block, adopt, recordNumber, stamp, count)) return false;
  first = 0;
  return true;
}

bool TBlobFile::FreeChainFrom(TDataCursorLink* cursor, TBlock* block, bool adopt, int32_t,
                              int32_t stamp, int32_t count) {
  count = count < 2 ? 1 : count - 1;
  // Every block of a sound chain is met once; a chain that runs back into a
  // block already freed by this walk (a loop of any length) is damage.
  const int32_t limit = GetBlockCount();
  std::unordered_set<int32_t> seen{block->BlockNumber};
  TBlock* current = block;
  struct TRelease {
    TBlobFile* f;
    TBlock*& b;
    ~TRelease() { f->ReleaseBlock(b); }
  } release{this, current};
  while (current->NextBlock != 0) {
    const int32_t nextNumber = current->NextBlock;
    if (nextNumber < 1 || nextNumber > limit || seen.count(nextNumber) > 0)
      RaiseError(KLUIS_MEMOCORRUPT);
    TBlock* next = nullptr;
    if (!GetBlock(cursor, nextNumber, next, count, true)) return false;
    if (next->UseCount > 1) {
      ReleaseBlock(next);
      RaiseError(KLUIS_MEMOCORRUPT);
    }
    if (next->Stamp != stamp) {
      if (!adopt) {
        ReleaseBlock(next);
        RaiseError(KLUIS_MEMOCORRUPT);
      }
      next->SetStamp(stamp);
    }
    seen.insert(nextNumber);
    FreeBlock(current);
    ReleaseBlock(current);
    current = next;
    if (count > 1) --count;
  }
  FreeBlock(current);
  return true;
}

// ---- locks -----------------------------------------------------------------------

bool TBlobFile::WriteLock() {
  return LockWriterRange(*this);
}
bool TBlobFile::WriteUnlock() {
  return UnlockWriterRange(*this);
}
bool TBlobFile::ReadLock(uint16_t& slot) {
  slot = LockReaderSlot(*this);
  return slot != 0;
}
bool TBlobFile::ReadUnlock(uint16_t slot) {
  return UnlockReaderSlot(*this, slot);
}
