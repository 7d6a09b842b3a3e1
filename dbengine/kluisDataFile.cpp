// The record file: header and descriptors, the record cache with read-ahead,
// the free-record chain, record IDs and BLOB stamps, and the record lock bytes.
#include "dbengine/kluisDataFile.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <new>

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
// The largest signed 32-bit value. NextRecordID and NextBlobStamp both stop at it, because one
// more would overflow the header field.
constexpr int32_t kMaxRecordID = 2147483647;
constexpr int32_t kReadAheadBytes = 8192;

// Now as the class library's date-time (days since 1899-12-30 with the time of
// day as fraction), minus 693594: what the header's write time holds.
double HeaderWriteTime() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // The local calendar date is put into a UTC time, so that timegm counts whole days with no zone
  // offset in them. Noon lies inside the day, and the division drops the half day. Adding 25569,
  // the days from 1899-12-30 to 1970-01-01, moves the base. Local 1970-01-02 06:00 gives 129600 /
  // 86400 = 1, so 25570 days, a fraction of 0.25 and a result of -668023.75.
  std::tm utcNoon{};
  utcNoon.tm_year = local.tm_year;
  utcNoon.tm_mon = local.tm_mon;
  utcNoon.tm_mday = local.tm_mday;
  utcNoon.tm_hour = 12;
  // Whole days from 1899-12-30 to the local date, independent of time zones.
  int64_t days = static_cast<int64_t>(timegm(&utcNoon) / 86400) + 25569;
  double fraction = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
  return static_cast<double>(days) + fraction - 693594.0;
}
}  // namespace

// Gives the fields their offsets in list order and returns the record size. A stored field takes
// its physical size plus one byte. With stored fields of 4 and 10 bytes the offsets are
// kRecordHeaderSize and kRecordHeaderSize + 5, and the size is kRecordHeaderSize + 16.
// ReadFieldDescs checks the same sum when a table is opened.
int32_t LayoutRecord(std::vector<TFieldDesc>& fields) {
  int32_t offset = kRecordHeaderSize;
  for (TFieldDesc& f : fields) {
    f.ClearReserved();
    f.UpdateFieldSizes();
    // An auto-increment field sits at a fixed offset and takes no room of its own, so the running
    // offset does not move. The test comes before the one for computed fields, the order
    // ReadFieldDescs uses too.
    if (f.IsAutoInc()) {
      f.SetOffset(kAutoIncOffset);
    } else if (f.Computed()) {
      f.SetOffset(0);
    } else {
      // The descriptor holds a 16-bit offset, so it is capped here. The running total is not, so a
      // layout that is too large still shows in the returned size.
      f.SetOffset(static_cast<int16_t>(std::min<int32_t>(offset, 32767)));
      offset += f.PhysicalSize() + 1;
    }
  }
  return offset;
}

// ---- TRecord -----------------------------------------------------------------

TRecord::TRecord(TDataFile* dataFile, uint8_t* image, uint16_t room)
    : DataFile(dataFile), data_(image), room_(room) {
  // The block may come from the kept ones and still hold an earlier record's bytes.
  std::memset(data_, 0, room_);
  SetSize(dataFile->GetRecordSize());
}

// Object and image share one block, with the image directly behind the object. Such a record must
// go back through GiveBlock, which knows the block's size from room_. The room is at least one
// byte, even for a record size of zero.
TRecord* TRecord::Make(TDataFile* dataFile) {
  const uint16_t room = static_cast<uint16_t>(std::max<size_t>(dataFile->GetRecordSize(), 1));
  const size_t bytes = BlockBytes(room);
  void* block = dataFile->RecordBlocks().Take(bytes);
  if (block == nullptr) block = ::operator new(bytes);
  return new (block) TRecord(dataFile, static_cast<uint8_t*>(block) + sizeof(TRecord), room);
}

void TRecord::GiveBlock(TRecord* r, TRecordBlocks& blocks, size_t limit) {
  if (r == nullptr) return;
  // A record whose image outgrew its block keeps nothing worth giving.
  if (r->grown_ != nullptr) {
    delete r;
    return;
  }
  // The block's size is taken before the destructor runs, since room_ may not be read afterwards.
  // Only the object is ended here; its memory lives on in the list or is freed by Give.
  const size_t bytes = BlockBytes(r->room_);
  r->~TRecord();
  blocks.Give(r, bytes, limit);
}

// ---- TRecordBlocks -------------------------------------------------------------

void* TRecordBlocks::Take(size_t bytes) {
  if (blocks_.empty()) return nullptr;
  if (bytes != bytes_) {
    // Another table's size: what is kept would only add to the memory.
    Clear();
    return nullptr;
  }
  // The block given last goes out first, and from here on it belongs to the caller.
  void* block = blocks_.back();
  blocks_.pop_back();
  return block;
}

// Takes ownership of the block in every case: it is kept or freed. All kept blocks have the size
// bytes_, so a block of another size first empties the list and then sets the new size. That lets
// Take compare a single number.
void TRecordBlocks::Give(void* block, size_t bytes, size_t limit) {
  if (bytes != bytes_) {
    Clear();
    bytes_ = bytes;
  }
  if (blocks_.size() < limit) {
    // A close cannot fail for want of room to keep a block: it is freed.
    try {
      blocks_.push_back(block);
      return;
    } catch (const std::bad_alloc&) {
      // No room to keep it: the block is freed below.
    }
  }
  ::operator delete(block);
}

void TRecordBlocks::Clear() {
  for (void* block : blocks_)
    ::operator delete(block);
  // Swapping with an empty vector also gives back the list's own memory, which clear() would hold
  // on to.
  std::vector<void*>().swap(blocks_);
}

// The room only grows, never shrinks: a smaller size just lowers Size. On growth the image moves
// out of the record's block into grown_, with the new bytes zeroed. Pointers to the old image must
// not be used after that.
void TRecord::SetSize(uint16_t n) {
  const size_t need = std::max<size_t>(n, 1);
  if (room_ < need) {
    auto grown = std::make_unique<uint8_t[]>(need);
    if (room_ > 0) std::memcpy(grown.get(), data_, room_);
    // The old image is copied before this line, because the move frees an earlier grown_ that
    // data_ may still point into.
    grown_ = std::move(grown);
    data_ = grown_.get();
    room_ = static_cast<uint16_t>(need);
  }
  Size = n;
}

// Empties the image and leaves it a live record. Byte 0 is the deleted flag, bytes 1 to 4 hold the
// record number, or the next free record once deleted, and bytes 5 to 8 hold the record ID. Asking
// for an ID advances the header's counter and can raise when the IDs are used up. The record ends
// up clean, so a caller that wants it written must mark it.
void TRecord::Clear(bool assignID) {
  std::memset(data_, 0, room_);
  if (assignID) PutI32(data_, 5, DataFile->NextRecordID());
  PutI32(data_, 1, RecordNumber);
  MarkClean();
}

void TRecord::Load(uint8_t* image) {
  // The caller's buffer is unscrambled in place, so the same bytes must not be loaded a second
  // time.
  if (DataFile->GetEncrypted()) UnscrambleBuffer(image, Size, kDataKey);
  std::memcpy(data_, image, Size);
  // A live record always carries the number of the slot it was read from, whatever the file held.
  // In a deleted record these bytes are the link of the free chain and must stay as read.
  if (data_[0] == 0) PutI32(data_, 1, RecordNumber);
  MarkClean();
}

void TRecord::Store(uint8_t* image) {
  // The copy is scrambled, not the record's own image, which stays readable in the cache.
  std::memcpy(image, data_, Size);
  if (DataFile->GetEncrypted()) ScrambleBuffer(image, Size, kDataKey);
  MarkClean();
}

void TRecord::SetDeleted(bool deleted) {
  data_[0] = deleted ? 1 : 0;
  MarkDirty();
}

// For a live record the same four bytes are its own number, so 0 is returned instead.
// AllocateRecord relies on this when the slot it gets is a new one.
int32_t TRecord::GetNextFree() const {
  return GetDeleted() ? GetI32(data_, 1) : 0;
}

void TRecord::SetNextFree(int32_t n) {
  PutI32(data_, 1, n);
  MarkDirty();
}

int32_t TRecord::GetRecordID() const {
  return GetI32(data_, 5);
}

void TRecord::SetRecordID(int32_t v) {
  PutI32(data_, 5, v);
  MarkDirty();
}

// Only a live record's image takes the new number; in a deleted one it would overwrite the
// free-chain link. The record is not marked dirty by this.
void TRecord::SetRecordNumber(int32_t n) {
  if (n == RecordNumber) return;
  RecordNumber = n;
  if (data_[0] == 0) PutI32(data_, 1, n);
}

// Copies the field bytes only. The deleted flag, record number and record ID stay as they are, so
// the image must be a full record of Size bytes whose header part is ignored.
void TRecord::SetData(const uint8_t* image) {
  if (Size > kRecordHeaderSize)
    std::memcpy(data_ + kRecordHeaderSize, image + kRecordHeaderSize, Size - kRecordHeaderSize);
  MarkDirty();
}

// Takes over the number, the image and the dirty state, but neither the size nor the use count.
// When the sizes differ, only the shorter length is copied.
void TRecord::Assign(const TRecord& other) {
  DataFile = other.DataFile;
  if (other.Dirty)
    MarkDirty();
  else
    MarkClean();
  RecordNumber = other.RecordNumber;
  std::memcpy(data_, other.data_, std::min(Size, other.Size));
}

bool TRecord::SameAs(const uint8_t* image) const {
  return std::memcmp(data_, image, Size) == 0;
}

void TRecord::Reset() {
  // The size comes first: the record may have been made for another record size, and Clear then
  // zeroes the whole new room.
  SetSize(DataFile->GetRecordSize());
  Clear(false);
  ClearUse();
}

// ---- TDataFile: header and descriptors ---------------------------------------

TDataFile::TDataFile(TDataTable* table) : TCachedFile(table) {}

TDataFile::~TDataFile() {
  TDataFile::Close();
}

int64_t TDataFile::DataStart() const {
  return static_cast<int64_t>(kHeaderSize) + int64_t(TFieldDesc::kSize) * GetFieldCount();
}

// Record numbers start at 1, so record 1 lies at DataStart. With records of 100 bytes, record 3
// begins 200 bytes further on. The product is computed in 64 bits, as it can pass the 32-bit
// range.
int64_t TDataFile::RecordOffset(int32_t n) const {
  return DataStart() + int64_t(n - 1) * GetRecordSize();
}

int32_t TDataFile::GetChangeCount() const {
  return GetI32(header_.data(), hChangeCount);
}
uint16_t TDataFile::GetRecordSize() const {
  return GetU16(header_.data(), hRecordSize);
}
uint16_t TDataFile::GetFieldCount() const {
  return GetU16(header_.data(), hFieldCount);
}
int16_t TDataFile::GetBlobFieldCount() const {
  return GetI16(header_.data(), hBlobFieldCount);
}
uint16_t TDataFile::GetLanguageID() const {
  return GetU16(header_.data(), hLanguageId);
}
uint16_t TDataFile::GetSortID() const {
  return GetU16(header_.data(), hSortId);
}
uint16_t TDataFile::GetUserMajorVersion() const {
  return GetU16(header_.data(), hUserMajor);
}
uint16_t TDataFile::GetUserMinorVersion() const {
  return GetU16(header_.data(), hUserMinor);
}
bool TDataFile::GetEncrypted() const {
  return header_[hEncrypted] == 1;
}
// A stored 0 stands for 512. ValidateHeader checks the value returned here, so a header with 0
// passes its lower bound of 64.
uint32_t TDataFile::GetBlobBlockSize() const {
  uint32_t size = GetU32(header_.data(), hBlobBlockSize);
  return size == 0 ? 512 : size;
}
int32_t TDataFile::GetFirstFree() const {
  return GetI32(header_.data(), hFirstFree);
}
int32_t TDataFile::GetNextRecordNumber() const {
  return GetI32(header_.data(), hNextRecord);
}
// Counts the slots in the file, deleted records included.
int32_t TDataFile::GetPhysicalRecordCount() const {
  return GetNextRecordNumber() - 1;
}
int32_t TDataFile::GetLastRecordID() const {
  return GetI32(header_.data(), hLastRecordID);
}
int32_t TDataFile::GetLastBlobStamp() const {
  return GetI32(header_.data(), hLastBlobStamp);
}

// The order matters: the header gives the field count and the encryption flag that ReadFieldDescs
// needs, and ValidateHeader bounds that count before a buffer is sized by it. Calling it on an
// open file does nothing.
void TDataFile::Open() {
  if (IsOpen()) return;
  readAheadCount_ = 0;
  fieldDescs_.clear();
  TFileHandler::Open();
  auto closeOnFailure = platform::OnFailure([this] { Close(); });
  const int64_t size = GetFileSize();
  if (size < static_cast<int64_t>(kHeaderSize)) RaiseError(KLUIS_HEADERCORRUPT);
  ReadHeader();
  ValidateHeader(size);
  ReadFieldDescs();
  readOps_ = writeOps_ = 0;
  StartCache(kReadAheadBytes);
}

void TDataFile::ValidateHeader(int64_t fileSize) {
  if (header_[hVersion] != kFormatVersion) RaiseError(KLUIS_OLDVERSION);
  const uint32_t blockSize = GetBlobBlockSize();
  // Opened for repair, only what the repair cannot do without stops it.
  const bool repair = table_->RepairOpen();
  // These checks hold for a repair as well. Without a sane field count and a file that reaches
  // DataStart, the descriptors could not be read at all.
  if (GetFieldCount() > kMaxFields || blockSize < 64 || blockSize > 65535 || fileSize < DataStart())
    RaiseError(KLUIS_HEADERCORRUPT);
  if (repair) return;
  if (GetRecordSize() < kRecordHeaderSize || GetBlobFieldCount() < 0 ||
      GetBlobFieldCount() > kMaxBlobFields || !RecordCountersValid())
    RaiseError(KLUIS_HEADERCORRUPT);
}

bool TDataFile::RecordCountersValid() const {
  const int32_t next = GetNextRecordNumber();
  const int32_t firstFree = GetFirstFree();
  // A next number of 1 means no records, and a first free of 0 means an empty chain. With a next
  // number of 11 the slots are 1 to 10, so 10 is a valid first free record and 11 is not.
  return next >= 1 && next <= kMaxRecords + 1 && firstFree >= 0 && firstFree < next;
}

void TDataFile::Close() {
  // The cached records' blocks go to the session for the next open, as
  // many as this cache could hold and the record budget covers.
  TRecordBlocks& blocks = RecordBlocks();
  // A negative budget counts as 0. Cast to size_t as it is, it would become a huge limit.
  const int64_t budget = std::max<int64_t>(0, table_->Session().RecordBufferMemory);
  // The smaller limit wins. A budget of 1000000 bytes and blocks of 200 bytes allow 5000 blocks,
  // or fewer if the cache could hold fewer.
  const size_t limit = std::min<size_t>(
      CacheLimit(), static_cast<size_t>(budget) / TRecord::BlockBytes(GetRecordSize()));
  cache_.Drop([&](TRecord*& r) {
    TRecord::GiveBlock(r, blocks, limit);
    r = nullptr;
  });
  // Spare records waiting in the pool own blocks just as the cached ones do.
  while (pool_.Count() > 0)
    TRecord::GiveBlock(pool_.Pop(this), blocks, limit);
  DropFilePages();
  fieldDescs_.clear();
  TFileHandler::Close();
}

void TDataFile::ReadHeader() {
  ReadHeaderImage(header_.data(), kHeaderSize, false);
  // A header just read has nothing to write back, whatever its stored byte says.
  header_[hModified] = 0;
}

bool TDataFile::HeaderChanged() {
  return RereadHeader(header_, false, [this](const std::array<uint8_t, kHeaderSize>& old) {
    // Another writer can add records, never change the layout under an open
    // table: a header that does is damage, not a change.
    const uint8_t* o = old.data();
    // The counters and the chain head may differ from the old header, but must still be valid
    // together. The BLOB block size is compared as stored, so 0 and 512 count as different here
    // although GetBlobBlockSize returns 512 for both.
    if (header_[hVersion] != kFormatVersion || GetRecordSize() != GetU16(o, hRecordSize) ||
        GetFieldCount() != GetU16(o, hFieldCount) ||
        GetBlobFieldCount() != GetI16(o, hBlobFieldCount) ||
        GetU32(header_.data(), hBlobBlockSize) != GetU32(o, hBlobBlockSize) ||
        !RecordCountersValid())
      RaiseError(KLUIS_HEADERCORRUPT);
  });
}

// Returns whether a write took place. The engine version and write time are set in memory first,
// so they go out with the same image.
bool TDataFile::WriteHeader(bool force) {
  if (!force && !HeaderModified()) return false;
  uint8_t* h = header_.data();
  PutU32(h, hEngineVersion, kEngineVersion);
  PutF64(h, hWriteTime, HeaderWriteTime());
  WriteHeaderImage(h, kHeaderSize, hModified, false);
  return true;
}

void TDataFile::TouchHeader() {
  TouchHeaderImage(header_.data(), hModified);
}

void TDataFile::CopyHeader(uint8_t* dest) const {
  std::memcpy(dest, header_.data(), kHeaderSize);
}

// Puts back everything CopyHeader saved, including the counters, the chain head and the modified
// byte. Changes made in between are lost.
void TDataFile::RestoreHeader(const uint8_t* image) {
  std::memcpy(header_.data(), image, kHeaderSize);
}

void TDataFile::ReadFieldDescs() {
  const size_t count = GetFieldCount();
  const size_t bytes = count * TFieldDesc::kSize;
  GrowMem(static_cast<int64_t>(bytes), kBufferGrowStep, readBuffer_);
  if (bytes > 0)
    TFileHandler::ReadAt(static_cast<int64_t>(kHeaderSize), readBuffer_.data(), bytes, false);
  // All descriptors are unscrambled as one run of bytes, just as WriteFieldDescs scrambles them.
  // Doing it one by one would have to match on both sides.
  if (GetEncrypted()) UnscrambleBuffer(readBuffer_.data(), bytes, kDataKey);
  fieldDescs_.resize(count);
  int blobFields = 0;
  // Adds up the record size from the stored fields, to be compared with the header's at the end.
  int32_t stored = kRecordHeaderSize;
  const int32_t recordSize = GetRecordSize();
  for (size_t i = 0; i < count; ++i) {
    TFieldDesc& d = fieldDescs_[i];
    std::memcpy(d.Bytes(), readBuffer_.data() + i * TFieldDesc::kSize, TFieldDesc::kSize);
    // A repair takes the descriptors as they are. Code that runs in a repair must not count on the
    // checks below.
    if (table_->RepairOpen()) continue;
    // Every descriptor must describe bytes inside the record before any
    // record is read through it.
    const uint8_t type = d.Type();
    const bool known = (type >= kdtString && type <= kdtVarBytes) || type == kdtLargeInt;
    // Only strings and the two byte types have a declared size that can be out of range.
    const bool sized = (type != kdtString && type != kdtBytes && type != kdtVarBytes) ||
                       (d.DeclaredSize() >= 1 && d.DeclaredSize() <= kMaxStringSize);
    if (!known || !sized || d.PhysicalSize() != PhysicalSizeOf(type, d.DeclaredSize()))
      RaiseError(KLUIS_HEADERCORRUPT);
    if (type == kdtBlob) ++blobFields;
    if (d.IsAutoInc()) {
      if (d.Offset() != kAutoIncOffset) RaiseError(KLUIS_HEADERCORRUPT);
    } else if (!d.Computed()) {
      // The field's extra byte and its data must both end within the record. A field of 4 bytes at
      // offset 20 needs a record of at least 25 bytes.
      if (d.Offset() < kRecordHeaderSize || d.Offset() + 1 + d.PhysicalSize() > recordSize)
        RaiseError(KLUIS_HEADERCORRUPT);
      stored += d.PhysicalSize() + 1;
    }
  }
  if (!table_->RepairOpen() && (blobFields != GetBlobFieldCount() || stored != recordSize))
    RaiseError(KLUIS_HEADERCORRUPT);
  descsChanged_ = false;
}

bool TDataFile::WriteFieldDescs() {
  if (!descsChanged_) return false;
  const size_t count = fieldDescs_.size();
  const size_t bytes = count * TFieldDesc::kSize;
  GrowMem(static_cast<int64_t>(bytes), kBufferGrowStep, writeBuffer_);
  // Only the descriptor itself is written: nothing kept in memory in the
  // reserved bytes (a position) reaches the file.
  for (size_t i = 0; i < count; ++i) {
    TFieldDesc image = fieldDescs_[i];
    image.ClearReserved();
    std::memcpy(writeBuffer_.data() + i * TFieldDesc::kSize, image.Bytes(), TFieldDesc::kSize);
  }
  if (GetEncrypted()) ScrambleBuffer(writeBuffer_.data(), bytes, kDataKey);
  if (bytes > 0) WriteAt(static_cast<int64_t>(kHeaderSize), writeBuffer_.data(), bytes);
  if (table_->Session().ForceBufferFlush()) Flush();
  // Cleared only after the write, so an error raised above leaves the descriptors marked for
  // another try.
  descsChanged_ = false;
  return true;
}

// The text is stored with its length in the first byte. That byte stays plain, because
// GetTextString must know the length before it can unscramble the rest. The scramble argument has
// to agree with the header's encryption flag, which GetTextString goes by.
void TDataFile::SetTextString(size_t offset, size_t capacity, const std::string& text,
                              bool scramble) {
  PutShortString(header_.data(), offset, capacity, text);
  if (scramble) ScrambleBuffer(header_.data() + offset + 1, header_[offset], kTextKey);
}

std::string TDataFile::GetTextString(size_t offset, size_t capacity) const {
  std::string s = GetShortString(header_.data(), offset, capacity);
  if (GetEncrypted()) UnscrambleBuffer(reinterpret_cast<uint8_t*>(s.data()), s.size(), kTextKey);
  return s;
}

// Builds header and descriptors in memory and then creates the file. Neither is written here: both
// are only marked as changed, for WriteHeader and WriteFieldDescs to write. The limits on fields,
// BLOBs and record size raise before CreateFile, so a refused layout creates no file.
void TDataFile::CreateHeader(uint16_t languageId, uint16_t sortId, uint16_t userMajor,
                             uint16_t userMinor, bool encrypted,
                             const std::vector<TFieldDesc>& fields, uint32_t blobBlockSize,
                             const std::string& description, const std::string& password) {
  header_.fill(0);
  uint8_t* h = header_.data();
  PutU16(h, hLanguageId, languageId);
  PutU16(h, hSortId, sortId);
  PutU16(h, hUserMajor, userMajor);
  PutU16(h, hUserMinor, userMinor);
  h[hEncrypted] = encrypted ? 1 : 0;
  if (encrypted) SetTextString(hPassword, 15, password, true);
  SetTextString(hDescription, 50, description, encrypted);
  if (fields.size() > kMaxFields) RaiseError(KLUIS_FLDLIMIT);
  PutU16(h, hFieldCount, static_cast<uint16_t>(fields.size()));
  PutU32(h, hBlobBlockSize, blobBlockSize);
  int16_t blobs = 0;
  fieldDescs_.clear();
  int64_t recordSize = kRecordHeaderSize;
  for (const TFieldDesc& f : fields) {
    if (f.Type() == kdtBlob) {
      if (blobs == kMaxBlobFields) RaiseError(KLUIS_BLOBLIMIT);
      ++blobs;
    }
    fieldDescs_.push_back(f);
    if (f.IsStored()) recordSize += f.PhysicalSize() + 1;
  }
  PutI16(h, hBlobFieldCount, blobs);
  descsChanged_ = true;
  h[hVersion] = kFormatVersion;
  PutI32(h, hFirstFree, 0);
  PutI32(h, hNextRecord, 1);
  PutI32(h, hLastRecordID, 0);
  // Checked on the 64-bit sum, before the cast to 16 bits could cut off its upper part.
  if (recordSize > kMaxRecordSize) RaiseError(KLUIS_RECTOOBIG);
  PutU16(h, hRecordSize, static_cast<uint16_t>(recordSize));
  PutI32(h, hChangeCount, 0);
  h[hModified] = 1;
  DropFilePages();
  TFileHandler::CreateFile();
  StartCache(kReadAheadBytes);
}

// Cuts the file off after the descriptors, so the table's structure stays. Record numbers and
// record IDs start again, but the last BLOB stamp is left alone and goes on counting.
void TDataFile::Empty() {
  TruncateAt(DataStart());
  if (table_->Session().ForceBufferFlush()) Flush();
  uint8_t* h = header_.data();
  PutI32(h, hChangeCount, 0);
  PutI32(h, hFirstFree, 0);
  PutI32(h, hNextRecord, 1);
  PutI32(h, hLastRecordID, 0);
  h[hModified] = 1;
}

// Positions start at 1. Position 0, which FieldPositionByName returns for an unknown name, is
// refused here, and FindFieldDescByName builds on that.
bool TDataFile::GetFieldDesc(int position, TFieldDesc& dest) const {
  if (position < 1 || position > static_cast<int>(fieldDescs_.size())) return false;
  dest = fieldDescs_[static_cast<size_t>(position - 1)];
  return true;
}

bool TDataFile::FindFieldDesc(int16_t number, TFieldDesc& dest) const {
  for (size_t i = 0; i < fieldDescs_.size(); ++i) {
    if (fieldDescs_[i].FieldNumber() == number) {
      dest = fieldDescs_[i];
      dest.SetPosition(static_cast<int16_t>(i + 1));
      return true;
    }
  }
  return false;
}

bool TDataFile::FindFieldDescByName(const std::string& name, TFieldDesc& dest) const {
  const uint16_t position = FieldPositionByName(name);
  if (!GetFieldDesc(position, dest)) return false;
  dest.SetPosition(static_cast<int16_t>(position));
  return true;
}

uint16_t TDataFile::FieldPositionByName(const std::string& name) const {
  for (size_t i = 0; i < fieldDescs_.size(); ++i)
    if (SameName(fieldDescs_[i].Name(), name)) return static_cast<uint16_t>(i + 1);
  return 0;
}

// Changes only what does not affect stored bytes. Type, sizes and offset are left out, since
// existing records are laid out by them. A position out of range is ignored.
void TDataFile::SetFieldDescInfo(int position, const TFieldDesc& desc) {
  if (position < 1 || position > static_cast<int>(fieldDescs_.size())) return;
  TFieldDesc& d = fieldDescs_[static_cast<size_t>(position - 1)];
  d.SetFieldNumber(desc.FieldNumber());
  d.SetName(desc.Name());
  d.SetSubType(desc.SubType());
  d.SetDescription(desc.Description());
  d.SetRequired(desc.Required());
  d.SetMinValue(desc.MinValue());
  d.SetMaxValue(desc.MaxValue());
  d.SetDefaultValue(desc.DefaultValue());
  descsChanged_ = true;
}

// Updates the header in memory only. The encryption flag does not change, and a table that is not
// encrypted gets an empty password whatever was passed in.
void TDataFile::SetTableInfo(const std::string& password, const std::string& description,
                             int32_t lastRecordID, uint16_t userMajor, uint16_t userMinor) {
  const bool encrypted = GetEncrypted();
  if (encrypted)
    SetTextString(hPassword, 15, password, true);
  else
    PutShortString(header_.data(), hPassword, 15, std::string());
  SetTextString(hDescription, 50, description, encrypted);
  PutI32(header_.data(), hLastRecordID, lastRecordID);
  PutU16(header_.data(), hUserMajor, userMajor);
  PutU16(header_.data(), hUserMinor, userMinor);
  header_[hModified] = 1;
}

std::string TDataFile::GetDescription() const {
  return GetTextString(hDescription, 50);
}

std::string TDataFile::GetPassword() const {
  return GetEncrypted() ? GetTextString(hPassword, 15) : std::string();
}

// ---- record IDs, stamps and the free chain ------------------------------------

int32_t TDataFile::NextRecordID() {
  int32_t last = GetLastRecordID();
  // Starting again at 1 would hand out IDs that records still carry.
  if (last >= kMaxRecordID) RaiseError(KLUIS_TABLEFULL);
  // The ID is used up at once: with a last ID of 41, the header holds 42 and 42 is returned.
  PutI32(header_.data(), hLastRecordID, last + 1);
  header_[hModified] = 1;
  return last + 1;
}

void TDataFile::SetLastRecordID(int32_t v) {
  if (v == GetLastRecordID()) return;
  PutI32(header_.data(), hLastRecordID, v);
  header_[hModified] = 1;
}

int32_t TDataFile::NextBlobStamp() {
  int32_t last = GetLastBlobStamp();
  if (last >= kMaxRecordID) RaiseError(KLUIS_TABLEFULL);
  PutI32(header_.data(), hLastBlobStamp, last + 1);
  header_[hModified] = 1;
  return last + 1;
}

// Only looks up the slot for the next record and reserves nothing. That is the head of the free
// chain, or the number after the last record when the chain is empty or the index file reports an
// internal primary.
int32_t TDataFile::GetNextRecordSlot() {
  const int32_t first = GetFirstFree();
  if (first == 0 || table_->IndexFile().GetInternalPrimary()) return GetNextRecordNumber();
  return first;
}

void TDataFile::SetFirstFree(int32_t n) {
  if (n == GetFirstFree()) return;
  PutI32(header_.data(), hFirstFree, n);
  header_[hModified] = 1;
}

bool TDataFile::AllocateRecord(TDataCursorLink* cursor, TRecord*& record) {
  // Read before GetRecord, so that the check below can tell a reused slot from one added at the
  // end even if fetching the record moves the count.
  const int32_t nextBefore = GetNextRecordNumber();
  const int32_t n = GetNextRecordSlot();
  if (!GetRecord(cursor, n, record, 1, false, false)) return false;
  const int32_t next = record->GetNextFree();
  // A reused slot must be a deleted record whose link stays inside the file:
  // anything else is a damaged chain that would overwrite a live record.
  if (n < nextBefore && (!record->GetDeleted() || next < 0 || next >= nextBefore)) {
    ReleaseRecord(record);
    record = nullptr;
    RaiseError(KLUIS_FILECORRUPT);
  }
  // Takes the record off the chain. If 7 is the first free record and links to 3, record 7 is
  // handed out and 3 becomes the head. A link of 0 leaves the chain empty.
  SetFirstFree(next);
  return true;
}

// Takes back an AllocateRecord. The caller must have read firstFreeBefore ahead of that call,
// because it has already moved the chain head.
void TDataFile::UndoAllocate(TRecord*& record, int32_t firstFreeBefore) {
  if (record == nullptr) return;
  const int32_t n = record->RecordNumber;
  // A live record with the last number was added at the end. If nobody else uses it, it leaves the
  // cache for the pool and its number is free again: with a next number of 21, undoing record 20
  // sets it back to 20. In the other cases the record is released and the old chain head returns.
  if (!record->GetDeleted() && n == GetNextRecordNumber() - 1 && record->UseCount <= 1) {
    record->ClearUse();
    if (!cache_.Remove(record)) RaiseError(KLUIS_FILECORRUPT);
    cache_.Unlink(record);
    pool_.Push(record);
    SetNextNumber(n);
  } else {
    ReleaseRecord(record);
    SetFirstFree(firstFreeBefore);
  }
  record = nullptr;
}

// Puts the record at the head of the free chain. With 3 as the head, freeing 7 links 7 to 3 and
// makes 7 the head. When the slot found is the one after the last record, there is nothing to link
// to and 0 is stored. The head is moved last, since GetNextRecordSlot has to see the old one.
void TDataFile::FreeRecord(TRecord* record) {
  record->SetDeleted(true);
  const int32_t n = GetNextRecordSlot();
  record->SetNextFree(n == GetNextRecordNumber() ? 0 : n);
  SetFirstFree(record->RecordNumber);
}

// ---- the record cache ---------------------------------------------------------

TRecordBlocks& TDataFile::RecordBlocks() const {
  return table_->Session().RecordBlocks();
}

size_t TDataFile::CacheLimit() const {
  const TDataSession& s = table_->Session();
  return BuffersWithin(s.RecordBufferMemory, s.MaxRecordBuffers, GetRecordSize());
}

void TDataFile::SetNextNumber(int32_t n) {
  PutI32(header_.data(), hNextRecord, n);
  header_[hModified] = 1;
}

bool TDataFile::GetRecord(TDataCursorLink* cursor, int32_t n, TRecord*& record, int direction,
                          bool cursorOrder, bool readAhead) {
  if (!GetBuffer(cursor, n, record, direction, [&](int32_t next) {
        if (!readAhead) return 1;
        if (cursorOrder && cursor != nullptr) {
          ReadPagesAhead(cursor, n, direction);
          return cursor->ReadAheadCount(readAheadCount_, direction);
        }
        // In file order the batch must not run past the last record. With a read-ahead of 40,
        // record 95 and a next number of 101, six records are read: 95 to 100.
        return std::min(readAheadCount_, next - n);
      }))
    return false;
  // A deleted flag neither 0 nor 1 is damage to the record's first bytes,
  // not a record another user deleted; only the repair reads it to mend it.
  if (!RecordFlagSound(record->GetData()) && !table_->RepairOpen()) {
    ReleaseRecord(record);
    record = nullptr;
    RaiseError(KLUIS_FILECORRUPT);
  }
  return true;
}

// A walk in an index's order visits records that lie anywhere in the file:
// the pages of the one it misses and of those just ahead of it that the page
// cache lacks are read at once, where each would cost a read of its own.
//
// Where the pages are cached already (a page cache that holds the file), the
// look-ups would be all the work: after a batch that found nothing to read
// the next kAheadRest misses look no further ahead.
void TDataFile::ReadPagesAhead(TDataCursorLink* cursor, int32_t n, int direction) {
  if (!cursor->OnWalk()) return;
  if (aheadRest_ > 0) {
    --aheadRest_;
    return;
  }
  constexpr size_t kAhead = 63;
  int32_t numbers[kAhead + 1];
  // The wanted record goes first, followed by up to 63 more. Together they fill the 64 places
  // ReadRecordPages has.
  numbers[0] = n;
  const size_t count = cursor->RecordsAhead(direction, numbers + 1, kAhead);
  if (count == 0) return;
  if (ReadRecordPages(numbers, count + 1) == 0) aheadRest_ = kAheadRest;
}

size_t TDataFile::ReadRecordPages(const int32_t* numbers, size_t count) {
  constexpr size_t kMost = 64;
  const int32_t next = NextNumber();
  int64_t offsets[kMost];
  size_t places = 0;
  // Numbers outside the file and records already in the cache are passed over. If none remain the
  // result is 0, which makes ReadPagesAhead pause.
  for (size_t k = 0; k < count && places < kMost; ++k)
    if (numbers[k] > 0 && numbers[k] < next && !IsCached(numbers[k]))
      offsets[places++] = BufferOffset(numbers[k]);
  return places == 0 ? 0 : TTableFile::ReadPagesAhead(offsets, places, BufferBytes());
}

void TDataFile::ReleaseRecord(TRecord* record) {
  if (record != nullptr) record->ReleaseUse();
}

// ---- lock bytes -----------------------------------------------------------------

bool TDataFile::LockRecordByte(int32_t n) {
  // A number outside this range has no lock byte, so the answer is false without any attempt to
  // lock.
  if (n < 1 || n > kMaxLockableRecord) return false;
  return LockRange(true, 1, RecordLockOffset(n));
}

bool TDataFile::UnlockRecordByte(int32_t n) {
  if (n < 1 || n > kMaxLockableRecord) return false;
  return LockRange(false, 1, RecordLockOffset(n));
}

bool TDataFile::LockRecordBytes(int32_t first, int32_t last) {
  if (first < 1 || last < first || last > kMaxLockableRecord) return false;
  // The range starts at the last record's byte, which has the lowest offset. Records 5 to 8 take 4
  // bytes from the offset of record 8 upwards.
  return LockBytes(uint64_t(last - first) + 1, RecordLockOffset(last));
}

bool TDataFile::UnlockRecordBytes(int32_t first, int32_t last) {
  if (first < 1 || last < first || last > kMaxLockableRecord) return false;
  // Record bytes run downwards from the table byte.
  return UnlockSpan(uint64_t(last - first) + 1, RecordLockOffset(last));
}

// Covers the whole span of record bytes in one call, so the caller need not know which ones it
// holds.
bool TDataFile::UnlockAllRecordBytes() {
  return LockRange(false, kAllRecordsLength, kAllRecordsOffset);
}

bool TDataFile::LockTableByte() {
  // Taking the table byte goes through RetryFileLock, unlike the single record bytes above, which
  // are tried through LockRange directly.
  return RetryFileLock([this] { return LockRange(true, 1, kTableByteOffset); });
}

bool TDataFile::UnlockTableByte() {
  return LockRange(false, 1, kTableByteOffset);
}
