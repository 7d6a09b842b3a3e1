// The BLOB file: header, the block cache with read-ahead, block chains and the
// free-block chain.
#include "dbengine/kluisBlobFile.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "dbengine/kluisLocks.h"
#include "dbengine/kluisScramble.h"
#include "dbengine/kluisTable.h"
#include "dbengine/kluisUtils.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursorLink.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"
#include "platform/scopeGuard.h"

using namespace kluis;

namespace {
constexpr int32_t kReadAheadBytes = 16384;
}  // namespace

// ---- TBlock --------------------------------------------------------------------

TBlock::TBlock(TBlobFile* blobFile)
    : BlobFile(blobFile),
      data_(static_cast<size_t>(std::max(0, blobFile->GetBlockDataSize())), 0) {}

// Unscrambles in place, so the caller's image is changed when the table is encrypted. Header and
// data are two separate runs, just as Store scrambles them, and must stay split the same way.
void TBlock::Load(uint8_t* image) {
  const size_t dataSize = data_.size();
  if (BlobFile->Encrypted()) {
    UnscrambleBuffer(image, kHeaderSize, kDataKey);
    UnscrambleBuffer(image + kHeaderSize, dataSize, kDataKey);
  }
  std::memcpy(data_.data(), image + kHeaderSize, dataSize);
  PriorBlock = GetI32(image, bPrior);
  NextBlock = GetI32(image, bNext);
  UsedBytes = GetU16(image, bUsed);
  Stamp = GetI32(image, bStamp);
  TotalSize = GetI32(image, bTotal);
  MarkClean();
}

// Scrambling touches only the image; the block's own data stays readable in the cache.
void TBlock::Store(uint8_t* image) {
  PutI32(image, bPrior, PriorBlock);
  PutI32(image, bNext, NextBlock);
  PutU16(image, bUsed, UsedBytes);
  PutI32(image, bStamp, Stamp);
  PutI32(image, bTotal, TotalSize);
  std::memcpy(image + kHeaderSize, data_.data(), data_.size());
  if (BlobFile->Encrypted()) {
    ScrambleBuffer(image, kHeaderSize, kDataKey);
    ScrambleBuffer(image + kHeaderSize, data_.size(), kDataKey);
  }
  MarkClean();
}

// Leaves the block clean, so a cleared block counts as changed only after a later setter or
// WriteData marks it.
void TBlock::Clear() {
  std::fill(data_.begin(), data_.end(), 0);
  UsedBytes = 0;
  Stamp = TotalSize = PriorBlock = NextBlock = 0;
  MarkClean();
}

// Like the other setters below, it marks the block dirty only when the value differs, so setting
// the same links and stamps again causes no write by itself.
void TBlock::SetTotalSize(int32_t v) {
  if (v != TotalSize) MarkDirty();
  TotalSize = v;
}
void TBlock::SetStamp(int32_t v) {
  if (v != Stamp) MarkDirty();
  Stamp = v;
}
void TBlock::SetPrev(int32_t v) {
  if (v != PriorBlock) MarkDirty();
  PriorBlock = v;
}
void TBlock::SetNext(int32_t v) {
  if (v != NextBlock) MarkDirty();
  NextBlock = v;
}

int32_t TBlock::ReadData(int32_t offset, int32_t count, uint8_t* dest) {
  const int32_t area = static_cast<int32_t>(data_.size());
  if (count > area || count < 0 || offset < 0) BlobFile->RaiseError(KLUIS_INVALIDBLOBLEN);
  // A damaged used-bytes field never makes a read leave the data area.
  const int32_t used = std::min<int32_t>(UsedBytes, area);
  // Only used bytes are delivered: with 300 used, an offset of 250 and a count of 100 give 50. An
  // offset at or past the used bytes gives 0, and callers take a short count as the end of the
  // data.
  int32_t n = std::min(count, used - offset);
  if (n <= 0) return 0;
  std::memcpy(dest, data_.data() + offset, static_cast<size_t>(n));
  return n;
}

int32_t TBlock::WriteData(int32_t offset, int32_t count, const uint8_t* source) {
  const int32_t area = static_cast<int32_t>(data_.size());
  if (count > area || count < 0 || offset < 0 || offset + count > area)
    BlobFile->RaiseError(KLUIS_INVALIDBLOBLEN);
  // The used count becomes the end of this write even when it was higher: 200 bytes at offset 0 in
  // a block with 500 used leave 200. The 16 bits suffice because Open limits the block size to
  // 65535.
  UsedBytes = static_cast<uint16_t>(offset + count);
  std::memcpy(data_.data() + offset, source, static_cast<size_t>(count));
  MarkDirty();
  return count;
}

// ---- TBlobFile: header ---------------------------------------------------------

TBlobFile::TBlobFile(TDataTable* table) : TCachedFile(table) {}

TBlobFile::~TBlobFile() {
  TBlobFile::Close();
}

bool TBlobFile::Encrypted() const {
  return table_->IsEncrypted();
}

uint32_t TBlobFile::GetSeal() const {
  return GetU32(header_.data(), hSeal);
}

void TBlobFile::RenewSeal() {
  PutU32(header_.data(), hSeal, EngineSeal());
  header_[hModified] = 1;
}

int32_t TBlobFile::GetChangeCount() const {
  return GetI32(header_.data(), hChangeCount);
}
int32_t TBlobFile::GetFirstFree() const {
  return GetI32(header_.data(), hFirstFree);
}
int32_t TBlobFile::GetBlockCount() const {
  // The header stores the number the next new block will get, so a new file with 1 there has 0
  // blocks.
  return GetI32(header_.data(), hNextBlock) - 1;
}

int64_t TBlobFile::BlockOffset(int32_t n) const {
  // Blocks are numbered from 1 and follow the file header directly: with 512-byte blocks, block 3
  // starts 1024 bytes after it. The product is formed in 64 bits because it can pass the 32-bit
  // range.
  return static_cast<int64_t>(kHeaderSize) + int64_t(n - 1) * blockSize_;
}

int32_t TBlobFile::BlocksForBytes(int64_t n) const {
  const int32_t d = GetBlockDataSize();
  if (d <= 0 || n <= 0) return 0;
  // Rounds up: with a data area of 500, 1000 bytes need 2 blocks and 1001 need 3.
  return static_cast<int32_t>((n + d - 1) / d);
}

size_t TBlobFile::CacheLimit() const {
  const TDataSession& s = table_->Session();
  return BuffersWithin(s.BlobBufferMemory, s.MaxBlobBuffers, blockSize_);
}

void TBlobFile::Open() {
  if (IsOpen()) return;
  readAheadCount_ = 0;
  TFileHandler::Open();
  // An error raised by one of the checks below closes the file again, so a failed Open does not
  // leave it open.
  auto closeOnFailure = platform::OnFailure([this] { Close(); });
  if (blockSize_ < 64 || blockSize_ > 65535) RaiseError(KLUIS_HEADERCORRUPT);
  if (GetFileSize() < static_cast<int64_t>(kHeaderSize)) RaiseError(KLUIS_HEADERCORRUPT);
  ReadHeader();
  ValidateHeader();
  readOps_ = writeOps_ = 0;
  StartCache(kReadAheadBytes);
}

void TBlobFile::ValidateHeader() {
  // A repair reports and fixes the chain heads itself.
  if (table_->RepairOpen()) return CheckVersionByte();
  CheckVersion();
  const int32_t next = GetI32(header_.data(), hNextBlock);
  if (next < 1 || next > kMaxBlocks + 1) RaiseError(KLUIS_HEADERCORRUPT);
}

void TBlobFile::Close() {
  if (IsOpen()) {
    DropBlocks();
    readOps_ = writeOps_ = 0;
  }
  TFileHandler::Close();
}

void TBlobFile::CreateFile() {
  DropFilePages();
  TFileHandler::CreateFile();
  header_.fill(0);
  header_[hVersion] = kFormatVersion;
  PutI32(header_.data(), hFirstFree, 0);
  PutI32(header_.data(), hNextBlock, 1);
  header_[hModified] = 1;
  StartCache(kReadAheadBytes);
}

void TBlobFile::Empty() {
  // The data goes first, then the header returns to no blocks and no free chain. The header is
  // only marked modified here; WriteHeader puts it in the file.
  TruncateAt(static_cast<int64_t>(kHeaderSize));
  if (table_->Session().ForceBufferFlush()) Flush();
  header_[hVersion] = kFormatVersion;
  PutI32(header_.data(), hNextBlock, 1);
  PutI32(header_.data(), hFirstFree, 0);
  header_[hModified] = 1;
}

void TBlobFile::ReadHeader() {
  ReadHeaderImage(header_.data(), kHeaderSize, true);
  // A header just read equals the one in the file, so it must not count as modified.
  header_[hModified] = 0;
}

bool TBlobFile::HeaderChanged() {
  // The check runs again on a reread header, so a free head or block count changed by another
  // writer is tested before use.
  return RereadHeader(header_, true, [this](const auto&) { ValidateHeader(); });
}

bool TBlobFile::WriteHeader(bool force) {
  if (!force && !HeaderModified()) return false;
  WriteHeaderImage(header_.data(), kHeaderSize, hModified, true);
  return true;
}

void TBlobFile::TouchHeader() {
  TouchHeaderImage(header_.data(), hModified);
}

void TBlobFile::CheckVersionByte() const {
  if (header_[hVersion] != kFormatVersion) RaiseError(KLUIS_OLDVERSION);
}

bool TBlobFile::IsValidFreeBlock(int32_t n) const {
  // 0 is valid and means that the free chain is empty.
  if (n == 0) return true;
  return GetBlockCount() >= 1 && n >= 1 && n <= GetBlockCount();
}

void TBlobFile::CheckVersion() const {
  CheckVersionByte();
  if (!IsValidFreeBlock(GetFirstFree())) RaiseError(KLUIS_HEADERCORRUPT);
}

// Freed blocks are used before the file grows: with 7 blocks and a free head of 3 the answer is 3,
// with no free head it is 8.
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

void TBlobFile::SetNextNumber(int32_t n) {
  PutI32(header_.data(), hNextBlock, n);
  header_[hModified] = 1;
}

bool TBlobFile::GetBlock(TDataCursorLink* cursor, int32_t n, TBlock*& block, int32_t count,
                         bool readAhead) {
  return GetBuffer(cursor, n, block, 1, [&](int32_t next) {
    // Read-ahead is held to the smallest of the file's own limit, the blocks the caller still
    // expects and the distance to next: 32, 5 and 3 give 3.
    return readAhead ? std::min({readAheadCount_, count, next - n}) : 1;
  });
}

void TBlobFile::ReleaseBlock(TBlock* block) {
  if (block != nullptr) block->ReleaseUse();
}

// On true the block is cleared, off the free chain and held for the caller, who must release it.
// False means GetBlock did not deliver it, and the free chain is unchanged.
bool TBlobFile::AllocateBlock(TDataCursorLink* cursor, TBlock*& block) {
  // Taken before GetBlock so that the test below can tell a reused block (n below it) from one
  // added at the end.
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
  // The link to the next free block was saved above, because Clear sets it to 0.
  SetFirstFree(next);
  block->Clear();
  return true;
}

// Puts the block at the head of the free chain: with head 3, freeing block 5 links 5 to 3 and
// makes 5 the head. The block's old link is lost, so a caller walking a chain must read it first.
void TBlobFile::FreeBlock(TBlock* block) {
  const int32_t m = GetNextFreeBlock();
  // With an empty free chain GetNextFreeBlock answers one past the last block, which is no link to
  // store; 0 ends the chain instead.
  block->SetNext(m == GetBlockCount() + 1 ? 0 : m);
  SetFirstFree(block->BlockNumber);
}

// The caller's first becomes 0 only when the whole chain was freed; on false it keeps its value.
// With adopt, a block of another stamp is restamped and freed; without it, that is an error.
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
  // The block in hand is taken off the expected count, and the rest limits the read-ahead, never
  // below 1: 5 gives 4, and 0 or 1 give 1.
  count = count < 2 ? 1 : count - 1;
  // Every block of a sound chain is met once; a chain that runs back into a
  // block already freed by this walk (a loop of any length) is damage.
  const int32_t limit = GetBlockCount();
  std::unordered_set<int32_t> seen{block->BlockNumber};
  TBlock* current = block;
  struct TRelease {
    TBlobFile* f;
    TBlock*& b;
    // The reference follows current as the walk moves on, so whichever block is current at a
    // return or an error is released.
    ~TRelease() { f->ReleaseBlock(b); }
  } release{this, current};
  while (current->NextBlock != 0) {
    const int32_t nextNumber = current->NextBlock;
    if (nextNumber < 1 || nextNumber > limit || seen.count(nextNumber) > 0)
      RaiseError(KLUIS_MEMOCORRUPT);
    TBlock* next = nullptr;
    if (!GetBlock(cursor, nextNumber, next, count, true)) return false;
    // This walk has one use of the block; a higher count means it is also held elsewhere, so it
    // must not be freed.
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
    // The next block must be in hand before this call, which overwrites the link that leads to it.
    // Freeing turns the order round: chain 4, 5, 6 before free head 9 becomes 6, 5, 4, 9.
    FreeBlock(current);
    ReleaseBlock(current);
    current = next;
    if (count > 1) --count;
  }
  // The last block has no successor and is freed here, as is the only block of a one-block chain.
  FreeBlock(current);
  return true;
}
