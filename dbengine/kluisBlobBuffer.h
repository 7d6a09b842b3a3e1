// TBlobBuffer: one open BLOB of a cursor, its whole contents in memory. Loaded
// from the BLOB's block chain when it is opened and written back over that
// chain (reusing its blocks, adding or freeing the difference) when the
// record is posted. Belongs to one cursor and is used by its thread only.
#pragma once

#include <cstdint>
#include <vector>

class TBlobFile;
class TDataCursorLink;

class TBlobBuffer {
 public:
  TBlobBuffer(TDataCursorLink* cursor, TBlobFile& file) : Cursor(cursor), file_(file) {}

  TDataCursorLink* Cursor;
  bool Modified = false;  // the size changed since loading or writing
  int32_t BlobStamp = 0;
  int32_t RecordNumber = 0;
  int16_t FieldNumber = 0;
  int32_t FirstBlock = 0;
  uint8_t OpenMode = 1;  // 1 read, 2 write
  uint16_t OpenCount = 0;
  bool EngineOwned = false;
  // The small handle that stands, negated, in the record buffer while the
  // BLOB is open (the file layout keeps its 32-bit block number there).
  int32_t Handle = 0;

  uint32_t Size() const { return static_cast<uint32_t>(data_.size()); }
  uint32_t LoadedSize() const { return static_cast<uint32_t>(loaded_.size()); }
  // Exactly n bytes; new bytes are zero; a new size marks the buffer modified.
  void SetSize(uint32_t n);
  void AddOpen() { ++OpenCount; }
  void ReleaseOpen() {
    if (OpenCount > 0) --OpenCount;
  }
  uint8_t* GetData() { return data_.data(); }
  const uint8_t* GetData() const { return data_.data(); }
  const uint8_t* GetLoadedData() const { return loaded_.data(); }
  void KeepLoadedCopy() { loaded_ = data_; }

  // Reads the chain from FirstBlock: 8708 when a block carries another stamp
  // (another writer replaced the BLOB), 8963 for a chain that leaves the file,
  // loops or is held twice, 8711 when it ends before its total size.
  void Load();
  // Writes the contents over the chain (a size of 0 frees it instead): the
  // old blocks are reused first, more are allocated, the surplus is freed.
  void WriteChain();
  void FreeChain();

 private:
  TBlobFile& file_;
  std::vector<uint8_t> data_;
  std::vector<uint8_t> loaded_;
};
