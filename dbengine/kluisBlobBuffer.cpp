// Open BLOBs: loading a chain into memory and writing it back.
#include "dbengine/kluisBlobBuffer.h"

#include <algorithm>
#include <unordered_set>

#include "dbengine/kluisBlobFile.h"
#include "kluis/kluisError.h"

namespace {

// Releases the block it holds on every exit.
class TBlockHold {
 public:
  TBlockHold(TBlobFile& f) : file_(f) {}
  ~TBlockHold() { file_.ReleaseBlock(block); }
  TBlockHold(const TBlockHold&) = delete;
  TBlockHold& operator=(const TBlockHold&) = delete;
  void Release() {
    file_.ReleaseBlock(block);
    // The pointer is cleared so that the destructor does not release the same use a second time;
    // ReleaseBlock ignores null.
    block = nullptr;
  }
  // Public because GetBlock and AllocateBlock fill it by reference, so a block is held from the
  // moment it is delivered.
  TBlock* block = nullptr;

 private:
  TBlobFile& file_;
};

}  // namespace

// An equal size returns early and leaves Modified alone. Shrinking drops the tail, growing adds
// zero bytes.
void TBlobBuffer::SetSize(uint32_t n) {
  if (n == Size()) return;
  Modified = true;
  data_.resize(n, 0);
}

// Each pass of the outer loop is one attempt from the first block. When GetBlock delivers no block
// the attempt is dropped, its held block is released by the guard, and the chain is read again
// from the start, so the contents never mix two attempts.
void TBlobBuffer::Load() {
  if (FirstBlock == 0) return;
  const int32_t area = file_.GetBlockDataSize();
  for (;;) {
    TBlockHold hold(file_);
    if (FirstBlock < 0 || FirstBlock > file_.GetBlockCount()) file_.RaiseError(KLUIS_MEMOCORRUPT);
    if (!file_.GetBlock(Cursor, FirstBlock, hold.block, 1, false)) continue;
    if (hold.block->Stamp != BlobStamp) file_.RaiseError(KLUIS_KEYORRECDELETED);
    // A total no chain of this file could hold is damage, not a size to allocate.
    const int64_t total = hold.block->TotalSize;
    if (total < 0 || total > int64_t(file_.GetBlockCount()) * area)
      file_.RaiseError(KLUIS_MEMOCORRUPT);
    // The first block alone supplies the size of the whole BLOB. SetSize may set Modified here,
    // which is why the flag is cleared after the loop.
    SetSize(static_cast<uint32_t>(total));
    int64_t sum = 0;
    bool restart = false;
    std::unordered_set<int32_t> seen{FirstBlock};
    while (sum < total) {
      TBlock* b = hold.block;
      if (b->Stamp != BlobStamp) file_.RaiseError(KLUIS_KEYORRECDELETED);
      if (b->UseCount > 1) file_.RaiseError(KLUIS_MEMOCORRUPT);
      // A full data area is asked of each block but the last: with an area of 500 and a total of
      // 1200 the reads are 500, 500 and 200.
      const int32_t n = static_cast<int32_t>(std::min<int64_t>(area, total - sum));
      const int32_t got = b->ReadData(0, n, data_.data() + sum);
      sum += got;
      // A short block or an early end of the chain leaves sum below total, which raises
      // KLUIS_ENDOFBLOB after the loop.
      if (got < n || sum == total || b->NextBlock == 0) break;
      const int32_t next = b->NextBlock;
      if (next < 0 || next > file_.GetBlockCount() || !seen.insert(next).second)
        file_.RaiseError(KLUIS_MEMOCORRUPT);
      TBlock* following = nullptr;
      if (!file_.GetBlock(Cursor, next, following, file_.BlocksForBytes(total - sum), true)) {
        restart = true;
        break;
      }
      // The next block is already held when the current one is released, so the walk holds a block
      // throughout.
      hold.Release();
      hold.block = following;
    }
    if (restart) continue;
    Modified = false;
    if (sum != total) file_.RaiseError(KLUIS_ENDOFBLOB);
    return;
  }
}

// Writes over the old chain from its first block, or starts a new chain when FirstBlock is 0. The
// caller must hold the write lock, since no step here starts over.
void TBlobBuffer::WriteChain() {
  if (Size() == 0) {
    FreeChain();
    return;
  }
  const int64_t size = Size();
  const int32_t area = file_.GetBlockDataSize();
  TBlockHold hold(file_);
  int64_t old = 0;
  // Under the write lock a change check never asks for a restart: a block
  // that is not delivered is damage.
  if (FirstBlock != 0) {
    if (FirstBlock < 0 || FirstBlock > file_.GetBlockCount()) file_.RaiseError(KLUIS_MEMOCORRUPT);
    if (!file_.GetBlock(Cursor, FirstBlock, hold.block, 1, false))
      file_.RaiseError(KLUIS_MEMOCORRUPT);
    // The old size has to be read before SetTotalSize replaces it below; it guides the read-ahead
    // and the freeing of the surplus. A negative stored size counts as 0.
    old = std::max<int32_t>(hold.block->TotalSize, 0);
  } else {
    if (!file_.AllocateBlock(Cursor, hold.block)) file_.RaiseError(KLUIS_MEMOCORRUPT);
    FirstBlock = hold.block->BlockNumber;
  }
  hold.block->SetStamp(BlobStamp);
  hold.block->SetTotalSize(static_cast<int32_t>(size));
  std::unordered_set<int32_t> seen{hold.block->BlockNumber};
  int64_t sum = 0;
  while (sum < size) {
    TBlock* b = hold.block;
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(area, size - sum));
    if (b->WriteData(0, n, data_.data() + sum) < n) break;
    sum += n;
    // Leaving here keeps the last written block in hold, and the code after the loop looks at that
    // block's link for a surplus.
    if (sum == size) break;
    TBlock* following = nullptr;
    if (b->NextBlock != 0) {
      // The old chain goes on: reuse its next block, unless it leaves the
      // file or runs back into a block this write already used.
      const int32_t next = b->NextBlock;
      if (next < 0 || next > file_.GetBlockCount() || !seen.insert(next).second)
        file_.RaiseError(KLUIS_MEMOCORRUPT);
      // The read-ahead count comes from what is left of the old BLOB: with 1200 old bytes, 500
      // written and an area of 500, 700 bytes remain, which is 2 blocks.
      if (!file_.GetBlock(Cursor, next, following, file_.BlocksForBytes(old - sum), true))
        file_.RaiseError(KLUIS_MEMOCORRUPT);
    } else {
      if (!file_.AllocateBlock(Cursor, following)) file_.RaiseError(KLUIS_MEMOCORRUPT);
      seen.insert(following->BlockNumber);
    }
    b->SetNext(following->BlockNumber);
    following->SetPrev(b->BlockNumber);
    following->SetStamp(BlobStamp);
    // Only the first block carries the total; a reused block may hold an older value, so it is set
    // to 0.
    following->SetTotalSize(0);
    hold.Release();
    hold.block = following;
  }
  if (sum != size) file_.RaiseError(KLUIS_ENDOFBLOB);
  if (hold.block->NextBlock != 0) {
    // The old BLOB was longer: the rest of its chain is freed.
    const int32_t next = hold.block->NextBlock;
    if (next < 0 || next > file_.GetBlockCount() || seen.count(next) > 0)
      file_.RaiseError(KLUIS_MEMOCORRUPT);
    TBlock* rest = nullptr;
    if (!file_.GetBlock(Cursor, next, rest, 1, false)) file_.RaiseError(KLUIS_MEMOCORRUPT);
    // The kept chain is ended before the surplus is freed, so it does not lead into free blocks.
    // FreeChainFrom takes over the hold on rest and releases it.
    hold.block->SetNext(0);
    file_.FreeChainFrom(Cursor, rest, true, RecordNumber, BlobStamp,
                        file_.BlocksForBytes(old - sum));
  }
  Modified = false;
}

void TBlobBuffer::FreeChain() {
  if (FirstBlock == 0) return;
  // FirstBlock is passed by reference and becomes 0 once the chain is freed. The true lets blocks
  // with another stamp be restamped and freed instead of raising an error.
  file_.FreeChain(Cursor, FirstBlock, true, RecordNumber, BlobStamp);
}
