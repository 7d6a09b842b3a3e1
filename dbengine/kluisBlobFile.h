// TBlobFile: the BLOB file (.BLB) of one open table: fixed-size blocks in
// chains, a free-block chain, a block cache like the record cache, change
// detection and reader/writer locks. Used under the shared table's locks.
//
// Header (512 bytes at 0; scrambled as one run when encrypted):
// offset | size | meaning
// -------+------+---------------------------------------------------------------
//      0 |    4 | change counter; +1 at every header write
//      4 |    4 | seal: as the index file's (kluisIndexFile.h)
//      8 |    1 | format version: 5
//      9 |    4 | first free block (free-chain head), 0 when none
//     13 |    4 | next block number (blocks + 1)
//     17 |    1 | header-modified flag of the writer
//     18 |  494 | 0
//
// Block n (n >= 1) at 512 + (n - 1) * blockSize (scrambled as two runs: the
// 18 header bytes, then the data area):
// offset | size           | meaning
// -------+----------------+--------------------------------------------------
//      0 |              4 | previous block of the chain, 0 for the first
//      4 |              4 | next block of the chain (free block: next free)
//      8 |              2 | used bytes of the data area
//     10 |              4 | BLOB stamp (the record field's stamp)
//     14 |              4 | total size of the BLOB, first block only
//     18 | blockSize - 18 | data
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dbengine/kluisCachedFile.h"

class TDataTable;
class TBlobFile;
class TDataCursorLink;

class TBlock : public TCachedBuffer<TBlock> {
 public:
  static constexpr size_t kHeaderSize = 18;
  static constexpr size_t bPrior = 0, bNext = 4, bUsed = 8, bStamp = 10, bTotal = 14;

  explicit TBlock(TBlobFile* blobFile);

  TBlobFile* BlobFile;
  int32_t BlockNumber = 0;
  uint16_t UsedBytes = 0;
  int32_t Stamp = 0;
  int32_t TotalSize = 0;
  int32_t PriorBlock = 0;
  int32_t NextBlock = 0;
  int32_t Number() const { return BlockNumber; }

  void Load(uint8_t* image);
  void Store(uint8_t* image);
  void Clear();
  // Cleared as block n.
  void Renew(int32_t n) {
    Clear();
    BlockNumber = n;
  }
  // Numbered as block n for a Load that follows.
  void Renumber(int32_t n) { BlockNumber = n; }
  void SetTotalSize(int32_t v);
  void SetStamp(int32_t v);
  void SetPrev(int32_t v);
  void SetNext(int32_t v);
  // Copy out at most the used bytes; raise 10029 for more than a data area.
  int32_t ReadData(int32_t offset, int32_t count, uint8_t* dest);
  int32_t WriteData(int32_t offset, int32_t count, const uint8_t* source);
  uint8_t* Data() { return data_.data(); }
  // Ready for reuse from the pool: cleared and unused.
  void Reset() {
    Clear();
    ClearUse();
  }

 private:
  std::vector<uint8_t> data_;  // the header bytes are the working copies above
};

// The block cache keeps at most 32 unused blocks in its pool.
class TBlobFile : public TCachedFile<TBlobFile, TBlock, 32> {
 public:
  static constexpr size_t kHeaderSize = 512;
  static constexpr size_t hChangeCount = 0, hSeal = 4, hVersion = 8, hFirstFree = 9,
                          hNextBlock = 13, hModified = 17;
  static constexpr uint8_t kFormatVersion = 5;
  static constexpr int32_t kMaxBlocks = 2000000000;
  static constexpr int64_t kMaxFileSize = 4000000000LL;
  static constexpr uint16_t kDamageCode = KLUIS_MEMOCORRUPT;

  explicit TBlobFile(TDataTable* table);
  ~TBlobFile() override;

  void Open() override;
  void Close() override;
  void CreateFile() override;

  void Empty();
  void ReadHeader();
  bool HeaderChanged();
  bool WriteHeader(bool force);
  void TouchHeader();
  int32_t GetChangeCount() const;
  uint32_t GetSeal() const;
  void RenewSeal();
  const uint8_t* HeaderImage() const { return header_.data(); }

  // Block access. False (no block) only when the cursor's change check
  // refreshed it: the caller starts again.
  bool GetBlock(TDataCursorLink* cursor, int32_t n, TBlock*& block, int32_t count, bool readAhead);
  void ReleaseBlock(TBlock* block);
  bool AllocateBlock(TDataCursorLink* cursor, TBlock*& block);
  void FreeBlock(TBlock* block);
  // Frees the chain that starts at first (checked against the stamp unless
  // adopt) and sets first to 0.
  bool FreeChain(TDataCursorLink* cursor, int32_t& first, bool adopt, int32_t recordNumber,
                 int32_t stamp);
  // Frees block and every block after it; the held block is released.
  bool FreeChainFrom(TDataCursorLink* cursor, TBlock* block, bool adopt, int32_t recordNumber,
                     int32_t stamp, int32_t count);
  int32_t GetNextFreeBlock() const;
  void SetFirstFree(int32_t n);
  int32_t GetFirstFree() const;
  int32_t GetBlockDataSize() const {
    return blockSize_ - static_cast<int32_t>(TBlock::kHeaderSize);
  }
  int32_t GetBlockCount() const;
  int32_t BlocksForBytes(int64_t n) const;
  bool WriteDirtyBlocks() { return WriteDirtyBuffers(); }
  void DropBlocks() { DropBuffers(); }
  void CheckVersionByte() const;
  bool IsValidFreeBlock(int32_t n) const;
  void CheckVersion() const;

  // Verify and repair (kluisFileRepair.cpp). RepairHeader: the header's
  // rules, one log line per fault, fixed unless verifyOnly; true when sound.
  bool RepairHeader(const std::function<void(const std::string&)>& log, bool verifyOnly);
  // Checks the chain of one BLOB field of a record against its stamp and
  // total size (adopt: blocks take the stamp instead); unless verifyOnly a
  // damaged chain is cut or its reference (first) set to 0. The blocks of
  // the chain are marked in used (by block number), where a block already
  // marked is another chain's. True when sound. shortened: set when the
  // BLOB keeps fewer bytes than its total said (a chain cut).
  bool RepairChain(TDataCursorLink* cursor, const std::function<void(const std::string&)>& log,
                   bool verifyOnly, bool adopt, int32_t recordNumber, int32_t stamp, int32_t& first,
                   std::vector<bool>& used, bool* shortened = nullptr);
  // Whole blocks between the header and the end of the file.
  int32_t BlocksInFile();

  uint16_t BlockSize() const { return static_cast<uint16_t>(blockSize_); }
  void SetBlockSize(uint32_t size) { blockSize_ = size == 0 ? 512 : size; }
  bool HeaderModified() const { return header_[hModified] != 0; }

  int64_t BlockOffset(int32_t n) const;

 private:
  friend class TBlock;
  friend class TCachedFile<TBlobFile, TBlock, 32>;
  static constexpr size_t kCacheGrowth = 32;
  static constexpr int32_t kMaxNumber = kMaxBlocks;
  uint32_t BufferBytes() const { return blockSize_; }
  int64_t BufferOffset(int32_t n) const { return BlockOffset(n); }
  int32_t NextNumber() const { return GetBlockCount() + 1; }
  void SetNextNumber(int32_t n);
  size_t CacheLimit() const;
  void ValidateHeader();
  bool Encrypted() const;

  std::array<uint8_t, kHeaderSize> header_{};
  uint32_t blockSize_ = 512;
};
