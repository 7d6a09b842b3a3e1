// TDataFile: the record file (.DAT) of one open table, with its record cache,
// free-record chain, record IDs, BLOB stamps, change detection and lock bytes.
// Used by the sessions of one shared table under the table's locks; the file
// object's access lock makes each seek and its transfer one step.
//
// File layout: header (127 bytes) at 0, then 768 bytes per field descriptor
// (kluisTypes.h), then the records; record n starts at
// 127 + 768 * fieldCount + (n - 1) * recordSize. Little-endian throughout.
//
// Header:
// offset | size | meaning
// -------+------+--------------------------------------------------------------
//      0 |    4 | change counter, signed; +1 at every header write
//      4 |    4 | BLOB block size, unsigned (0 means 512)
//      8 |    1 | format version: 5
//      9 |    4 | first deleted record (free-chain head), 0 when none
//     13 |    4 | next record number (physical records + 1)
//     17 |    4 | last record ID handed out
//     21 |    2 | record size, unsigned, including the 9-byte record header
//     23 |    2 | field count, unsigned, at most 1024
//     25 |    2 | BLOB field count, signed, at most 128
//     27 |    8 | time of the last header write: days since 1899-12-30 - 693594
//     35 |   51 | description, string[50] (characters scrambled when encrypted)
//     86 |    1 | encrypted flag
//     87 |   16 | password, string[15] (characters scrambled), empty if plain
//    103 |    2 | language id
//    105 |    2 | sort id
//    107 |    2 | user major version
//    109 |    2 | user minor version
//    111 |    1 | header-modified flag of the writer
//    112 |    4 | last BLOB stamp handed out
//    116 |    4 | engine version of the last writer: 32400
//    120 |    4 | trio seal: the seals of the index and BLOB files this
//        |      | record file belongs with, XORed (TDataTable::TrioSeal);
//        |      | 0 in a file written before there were seals
//    124 |    3 | reserved, written back as read
//
// Record:
// offset | size | meaning
// -------+------+--------------------------------------------------------------
//      0 |    1 | deleted flag: 0 active, 1 deleted
//      1 |    4 | active: own record number; deleted: next deleted record or 0
//      5 |    4 | record ID (also the AUTOINC value)
//      9 |  ... | fields: a null byte (1 = has a value) and the field's bytes
//
// The descriptors are scrambled as one run, each record as one run (data key);
// the header never. Cached copies in memory are plain.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dbengine/kluisCachedFile.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisTypes.h"

class TDataTable;
class TDataFile;
class TDataCursorLink;
struct TRecordSortRequest;
struct TRecordSortResult;
class TRecordSorter;

// Blocks of cached records that a closed table's record cache gave up, kept
// by the session for the next table whose records take blocks of the same
// size (a statement opens its tables anew): its cache then takes them instead
// of allocating one per record and freeing them all at the close. Blocks of
// one size at a time, at most as many as the giving table's cache could hold
// and no more bytes of them than the session's record budget; a request for
// another size frees them. Which record is cached or evicted does not depend
// on it.
class TRecordBlocks {
 public:
  TRecordBlocks() = default;
  ~TRecordBlocks() { Clear(); }
  TRecordBlocks(const TRecordBlocks&) = delete;
  TRecordBlocks& operator=(const TRecordBlocks&) = delete;
  // A kept block of bytes, or nullptr.
  void* Take(size_t bytes);
  // Keeps the block while fewer than limit of its size are kept, else frees it.
  void Give(void* block, size_t bytes, size_t limit);
  void Clear();
  size_t Count() const { return blocks_.size(); }

 private:
  size_t bytes_ = 0;
  std::vector<void*> blocks_;
};

// One cached record.
class TRecord : public TCachedBuffer<TRecord> {
 public:
  // A record of the file's record size whose image lies right after the
  // object, in one allocation.
  static TRecord* Make(TDataFile* dataFile);
  // The bytes of that allocation for records of recordSize bytes.
  static size_t BlockBytes(uint16_t recordSize) {
    return sizeof(TRecord) + std::max<size_t>(recordSize, 1);
  }
  static void operator delete(void* p) { ::operator delete(p); }
  // Ends the record and hands its block to blocks (the session's store).
  static void GiveBlock(TRecord* r, TRecordBlocks& blocks, size_t limit);
  TRecord(const TRecord&) = delete;
  TRecord& operator=(const TRecord&) = delete;

  TDataFile* DataFile;
  int32_t RecordNumber = 0;
  uint16_t Size = 0;
  int32_t Number() const { return RecordNumber; }

  void SetSize(uint16_t n);
  void Clear(bool assignID);
  // Cleared as record n (the image keeps the file's record size).
  void Renew(int32_t n) {
    RecordNumber = n;
    Clear(false);
  }
  // Numbered as record n for a Load that follows (it overwrites the image).
  void Renumber(int32_t n) { RecordNumber = n; }
  void Load(uint8_t* image);
  void Store(uint8_t* image);
  bool GetDeleted() const { return data_[0] != 0; }
  void SetDeleted(bool deleted);
  int32_t GetNextFree() const;
  void SetNextFree(int32_t n);
  int32_t GetRecordID() const;
  void SetRecordID(int32_t v);
  void SetRecordNumber(int32_t n);
  // Copies the fields (bytes 9 onward) of a record image.
  void SetData(const uint8_t* image);
  void Assign(const TRecord& other);
  bool SameAs(const uint8_t* image) const;
  uint8_t* GetData() { return data_; }
  const uint8_t* GetData() const { return data_; }
  // Ready for reuse from the pool: the file's record size, zero, unused.
  void Reset();

 private:
  TRecord(TDataFile* dataFile, uint8_t* image, uint16_t room);

  // The image, no larger than the file's records need: a cached record
  // should take little more than the budget counts for it. It lies after the
  // object (Make) or in grown_.
  uint8_t* data_ = nullptr;
  std::unique_ptr<uint8_t[]> grown_;
  uint16_t room_ = 0;  // bytes of data_
};

// The record cache keeps at most 64 unused records in its pool.
class TDataFile : public TCachedFile<TDataFile, TRecord, 64> {
 public:
  static constexpr size_t kHeaderSize = 127;
  // Header offsets.
  static constexpr size_t hChangeCount = 0, hBlobBlockSize = 4, hVersion = 8, hFirstFree = 9,
                          hNextRecord = 13, hLastRecordID = 17, hRecordSize = 21, hFieldCount = 23,
                          hBlobFieldCount = 25, hWriteTime = 27, hDescription = 35, hEncrypted = 86,
                          hPassword = 87, hLanguageId = 103, hSortId = 105, hUserMajor = 107,
                          hUserMinor = 109, hModified = 111, hLastBlobStamp = 112,
                          hEngineVersion = 116, hTrioSeal = 120;
  static constexpr uint8_t kFormatVersion = 5;
  static constexpr uint32_t kEngineVersion = 32400;
  static constexpr int32_t kMaxRecords = 200000000;
  static constexpr int64_t kMaxFileSize = 4000000000LL;
  static constexpr uint16_t kDamageCode = KLUIS_FILECORRUPT;

  explicit TDataFile(TDataTable* table);
  ~TDataFile() override;

  void Open() override;
  void Close() override;

  // A new table: header image and descriptors from the arguments, then the
  // file is created (written by the next header and descriptor writes).
  void CreateHeader(uint16_t languageId, uint16_t sortId, uint16_t userMajor, uint16_t userMinor,
                    bool encrypted, const std::vector<TFieldDesc>& fields, uint32_t blobBlockSize,
                    const std::string& description, const std::string& password);
  void Empty();
  void ReadHeader();
  bool HeaderChanged();
  bool WriteHeader(bool force);
  void TouchHeader();
  void CopyHeader(uint8_t* dest) const;
  // Puts back an image CopyHeader took, for a change that is given up.
  void RestoreHeader(const uint8_t* image);
  const uint8_t* HeaderImage() const { return header_.data(); }
  void ReadFieldDescs();
  bool WriteFieldDescs();

  // Record access. False (no record) only when the cursor's change check
  // refreshed it: the caller starts again.
  // A record whose deleted flag is neither 0 nor 1 raises 8962 (outside a
  // repair).
  bool GetRecord(TDataCursorLink* cursor, int32_t n, TRecord*& record, int direction,
                 bool cursorOrder, bool readAhead);
  static bool RecordFlagSound(const uint8_t* image) { return image[0] <= 1; }
  void ReleaseRecord(TRecord* record);
  void ReadPagesAhead(TDataCursorLink* cursor, int32_t n, int direction);
  // The file pages of the records (at most the first 64 of them) that
  // neither the record cache nor the page cache holds, read at once; how
  // many pages were read.
  size_t ReadRecordPages(const int32_t* numbers, size_t count);
  // A hint that record n will be read soon, in three steps as it draws
  // nearer: its place in the cache's number table, its cache entry, its
  // image are fetched toward the processor's cache. Changes nothing.
  void PrefetchRecord(int32_t n, int step) const {
    if (step == 0) {
      cache_.PrefetchSlot(n);
    } else if (const TRecord* r = cache_.Find(n)) {
      PrefetchMemory(step == 1 ? static_cast<const void*>(r) : r->GetData());
    }
  }
  bool AllocateRecord(TDataCursorLink* cursor, TRecord*& record);
  void FreeRecord(TRecord* record);
  // Takes back a record AllocateRecord handed out for an insert that failed
  // before anything was stored in it: a record new at the end leaves the file
  // again, a reused deleted one goes back to the head of the free chain.
  void UndoAllocate(TRecord*& record, int32_t firstFreeBefore);
  int32_t GetNextRecordSlot();
  void SetFirstFree(int32_t n);
  int32_t GetFirstFree() const;
  int32_t NextRecordID();
  int32_t GetLastRecordID() const;
  void SetLastRecordID(int32_t v);
  int32_t NextBlobStamp();
  int32_t GetLastBlobStamp() const;
  int32_t GetPhysicalRecordCount() const;
  int32_t GetNextRecordNumber() const;
  bool WriteDirtyRecords() { return WriteDirtyBuffers(); }
  // Only the records in use (deleted false) or only the deleted ones: a
  // flush writes a deleted mark after the index entries are gone, and a new
  // record before an entry points at it.
  bool WriteDirtyRecords(bool deleted) {
    return WriteDirtyBuffers([deleted](const TRecord* r) { return r->GetDeleted() == deleted; });
  }
  void DropRecords() { DropBuffers(); }
  TRecord* PopRecord() { return pool_.Pop(this); }
  void PushRecord(TRecord*& r) { pool_.Push(r); }

  // Header values.
  int32_t GetChangeCount() const;
  uint16_t GetRecordSize() const;
  uint16_t GetFieldCount() const;
  int16_t GetBlobFieldCount() const;
  uint16_t GetLanguageID() const;
  uint16_t GetSortID() const;
  uint16_t GetUserMajorVersion() const;
  uint16_t GetUserMinorVersion() const;
  bool GetEncrypted() const;
  uint32_t GetBlobBlockSize() const;
  bool HeaderModified() const { return header_[hModified] != 0; }
  void SetHeaderModified() { header_[hModified] = 1; }
  uint32_t GetTrioSeal() const { return kluis::GetU32(header_.data(), hTrioSeal); }
  void SetTrioSeal(uint32_t seal) {
    kluis::PutU32(header_.data(), hTrioSeal, seal);
    header_[hModified] = 1;
  }

  // Field descriptors (positions 1..field count).
  bool GetFieldDesc(int position, TFieldDesc& dest) const;
  bool FindFieldDesc(int16_t number, TFieldDesc& dest) const;
  bool FindFieldDescByName(const std::string& name, TFieldDesc& dest) const;
  uint16_t FieldPositionByName(const std::string& name) const;
  void SetFieldDescInfo(int position, const TFieldDesc& desc);
  bool DescsChanged() const { return descsChanged_; }

  void SetTableInfo(const std::string& password, const std::string& description,
                    int32_t lastRecordID, uint16_t userMajor, uint16_t userMinor);
  std::string GetDescription() const;
  std::string GetPassword() const;

  // Lock bytes (single attempts, except the table byte which retries).
  bool LockRecordByte(int32_t n);
  bool UnlockRecordByte(int32_t n);
  // The bytes of records first..last in one attempt, each then held as if
  // locked alone; nothing when one of them is held.
  bool LockRecordBytes(int32_t first, int32_t last);
  // The bytes of records first..last, each of them locked here.
  bool UnlockRecordBytes(int32_t first, int32_t last);
  bool UnlockAllRecordBytes();
  bool LockTableByte();
  bool UnlockTableByte();

  // Verify and repair (kluisFileRepair.cpp): every rule of the header and
  // the descriptors, one log line per fault; unless verifyOnly each fault is
  // fixed where it can be. True when nothing was wrong; layoutSound false
  // when records cannot be read through the descriptors as they are (or,
  // repaired, as they are now).
  bool RepairHeader(const std::function<void(const std::string&)>& log, bool verifyOnly,
                    bool& layoutSound);
  // Whole records between the descriptors and the end of the file.
  int32_t RecordsInFile();

  // Cache state, for the table and for tests (and CacheCapacity, CachedCount,
  // ReadOps, WriteOps of the cache).
  size_t PooledCount() const { return pool_.Count(); }
  int64_t DataStart() const;
  int64_t RecordOffset(int32_t n) const;

 private:
  friend class TRecord;
  friend class TCachedFile<TDataFile, TRecord, 64>;
  // The record sort rewrites the file and sets its next record number.
  friend TRecordSortResult SortRecordFile(TDataFile&, const TRecordSortRequest&);
  friend class TRecordSorter;
  static constexpr size_t kCacheGrowth = 64;
  static constexpr int32_t kMaxNumber = kMaxRecords;
  // A damaged size (a table opened for repair) still sizes a buffer.
  uint32_t BufferBytes() const { return std::max<uint32_t>(GetRecordSize(), 1); }
  int64_t BufferOffset(int32_t n) const { return RecordOffset(n); }
  int32_t NextNumber() const { return GetNextRecordNumber(); }
  void SetNextNumber(int32_t n);
  size_t CacheLimit() const;
  // Misses left that look no further ahead (ReadPagesAhead).
  static constexpr int32_t kAheadRest = 64;
  int32_t aheadRest_ = 0;
  TRecordBlocks& RecordBlocks() const;
  void ValidateHeader(int64_t fileSize);
  // The next record number and the free-chain head lie where a sound file has them.
  bool RecordCountersValid() const;
  void SetTextString(size_t offset, size_t capacity, const std::string& text, bool scramble);
  std::string GetTextString(size_t offset, size_t capacity) const;

  std::array<uint8_t, kHeaderSize> header_{};
  std::vector<TFieldDesc> fieldDescs_;  // position p at index p - 1
  bool descsChanged_ = false;
};

// Record size of a set of descriptors: 9 + the sum of (size + 1) over the
// fields that are neither AUTOINC nor computed. Lays out the offsets (5 for
// AUTOINC, consecutive from 9 for the others, 0 for computed ones) and the
// physical sizes on the way, and clears the reserved bytes.
int32_t LayoutRecord(std::vector<TFieldDesc>& fields);
