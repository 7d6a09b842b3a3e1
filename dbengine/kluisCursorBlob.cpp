// BLOB access through a cursor: open BLOBs are whole in memory, their handle
// stands (negated) in the record buffer in place of the first block number,
// and a post writes the changed ones back and puts the references back.
// The public operations raise; ReadWholeBlob, for the engine's own reads,
// answers the open's code.
#include <algorithm>
#include <cstring>

#include "dbengine/kluisBlobBuffer.h"
#include "dbengine/kluisBlobFile.h"
#include "dbengine/kluisCursorGuards.h"
#include "dbengine/kluisDataFile.h"
#include "dbengine/kluisTable.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisError.h"

using namespace kluis;

namespace {
// Handles run from 1 to this.
constexpr int32_t kMaxBlobHandle = 0x3FFFFFFF;
}  // namespace

// Reads field as a field number when byNumber is set and as a position otherwise. desc is filled
// either way, so callers go on to use its offset without a second lookup.
bool TDataCursor::BlobFieldAt(int field, bool byNumber, TFieldDesc& desc) const {
  if (byNumber)
    GetFieldDescByNumber(static_cast<int16_t>(field), desc);
  else
    GetFieldDesc(field, desc);
  return desc.Type() == kdtBlob;
}

// The buffer stays owned by openBlobs_, so the pointer is good only until that entry is erased.
TBlobBuffer* TDataCursor::FindBlob(int32_t handle) const {
  for (const auto& b : openBlobs_)
    if (b->Handle == handle) return b.get();
  return nullptr;
}

bool TDataCursor::IsOpenBlob(int32_t handle) const {
  return handle > 0 && FindBlob(handle) != nullptr;
}

// A BLOB field is a flag byte, a four-byte reference and a four-byte stamp. The sign of the
// reference tells its kind: positive is a first block, zero no stored BLOB, negative a negated
// handle. A damaged -2147483648 comes back as -1073741824, and its negation is one past the
// greatest handle.
int32_t TDataCursor::BlobValue(const uint8_t* record, const TFieldDesc& f) const {
  // A damaged record may hold any negative value; one below every handle
  // stays a handle no BLOB has, and one that can be negated.
  return std::max(GetI32(record, size_t(f.Offset()) + 1), -kMaxBlobHandle - 1);
}

// hasData is passed apart from the value because an open but empty BLOB keeps its handle here
// while its flag says NULL.
void TDataCursor::SetBlobValue(uint8_t* record, const TFieldDesc& f, int32_t value,
                               bool hasData) const {
  PutI32(record, size_t(f.Offset()) + 1, value);
  record[f.Offset()] = hasData ? 1 : 0;
}

// Finds a BLOB that is already open and never opens one. A field still holding a block number or
// zero gives KLUIS_INVALIDBLOBHANDLE.
uint16_t TDataCursor::OpenBlobIn(int field, const uint8_t* record, bool byNumber, TFieldDesc& f,
                                 TBlobBuffer*& b) const {
  b = nullptr;
  if (!BlobFieldAt(field, byNumber, f)) return KLUIS_NOTABLOB;
  const int32_t value = BlobValue(record, f);
  if (value < 0) b = FindBlob(-value);
  return b == nullptr ? KLUIS_INVALIDBLOBHANDLE : 0;
}

// If the BLOB was open already, this only raises and lowers its open count, and the contents are
// those in memory, changes not yet posted included.
uint16_t TDataCursor::ReadWholeBlob(int field, uint8_t* record, bool byNumber, TBlobOpenMode mode,
                                    std::string& contents) {
  contents.clear();
  uint32_t size = 0;
  const TBlobOpenOptions options{.byNumber = byNumber, .engineOwned = true, .mode = mode};
  if (const uint16_t code = TryOpenBlob(field, record, options, size)) return code;
  contents.resize(size);
  contents.resize(GetBlob(field, record, byNumber, size, contents.data(), 0));
  // Opened just now, so its handle stands in the record: the free finds it.
  FreeBlob(field, record, byNumber);
  return 0;
}

uint32_t TDataCursor::OpenBlob(int field, uint8_t* record, const TBlobOpenOptions& options) {
  uint32_t size = 0;
  CheckError(TryOpenBlob(field, record, options, size));
  return size;
}

uint16_t TDataCursor::TryOpenBlob(int field, uint8_t* record, const TBlobOpenOptions& options,
                                  uint32_t& size) {
  size = 0;
  TCursorRead read(*this);
  TFieldDesc f;
  if (!BlobFieldAt(field, options.byNumber, f)) return KLUIS_NOTABLOB;
  const int32_t value = BlobValue(record, f);
  // Already open through this record: the same buffer is shared and counted once more.
  if (value < 0) {
    TBlobBuffer* b = FindBlob(-value);
    if (b == nullptr) return KLUIS_INVALIDBLOBOFFSET;
    // Only an open for writing changes the owner. An engine read of a BLOB the caller opened must
    // leave it the caller's, or FreeAllBlobs(false) would drop it.
    if (options.mode == bomWrite) b->EngineOwned = options.engineOwned;
    b->AddOpen();
    size = b->Size();
    return 0;
  }
  if (openBlobs_.size() >= kMaxOpenBlobs) return KLUIS_OPENBLOBLIMIT;
  // The buffer is completed before the record or openBlobs_ changes, so a load that raises leaves
  // the block number standing in the record.
  auto b = std::make_unique<TBlobBuffer>(this, table_->BlobFile());
  b->FieldNumber = f.FieldNumber();
  b->FirstBlock = value;
  b->OpenMode = options.mode;
  b->EngineOwned = options.engineOwned;
  b->BlobStamp = GetI32(record, size_t(f.Offset()) + 5);
  b->RecordNumber = GetI32(record, 1);
  if (value != 0) b->Load();
  b->AddOpen();
  size = b->Size();
  // Taken here, the copy holds the contents as loaded, before PutBlob or TruncateBlob can reach
  // them.
  if (IsTextIndexField(f.FieldNumber())) b->KeepLoadedCopy();
  // Handles are small numbers of this cursor; one still in use is skipped.
  do {
    // After the greatest handle comes 1, never 0, since a negated 0 would read as no BLOB. With 3
    // given last and 4 still open, the next is 5.
    nextBlobHandle_ = nextBlobHandle_ >= kMaxBlobHandle ? 1 : nextBlobHandle_ + 1;
  } while (FindBlob(nextBlobHandle_) != nullptr);
  b->Handle = nextBlobHandle_;
  SetBlobValue(record, f, -b->Handle, size != 0);
  openBlobs_.push_back(std::move(b));
  read.Done();
  return 0;
}

// The reference goes back before the erase, which destroys the buffer. Nothing is written to the
// file here, so changes not yet posted are lost.
void TDataCursor::ReleaseBlob(TBlobBuffer* buffer, uint8_t* record, const TFieldDesc& f) {
  if (record != nullptr) SetBlobValue(record, f, buffer->FirstBlock, buffer->FirstBlock != 0);
  std::erase_if(openBlobs_,
                [buffer](const std::unique_ptr<TBlobBuffer>& b) { return b.get() == buffer; });
}

void TDataCursor::FreeBlob(int field, uint8_t* record, bool byNumber) {
  TFieldDesc f;
  TBlobBuffer* b = nullptr;
  CheckError(OpenBlobIn(field, record, byNumber, f, b));
  b->ReleaseOpen();
  // Two opens need two frees: the first leaves the count at 1 and the handle in the record.
  if (b->OpenCount == 0) ReleaseBlob(b, record, f);
}

uint32_t TDataCursor::GetBlob(int field, const uint8_t* record, bool byNumber, uint32_t count,
                              void* destination, uint32_t offset) {
  TFieldDesc f;
  TBlobBuffer* b = nullptr;
  CheckError(OpenBlobIn(field, record, byNumber, f, b));
  const uint64_t size = b->Size();
  // The sum is taken in 64 bits so it cannot wrap. With 10 bytes stored, offset 8 and count 5 give
  // 2, and offset 10 gives 0.
  const uint32_t got = size >= uint64_t(offset) + count ? count
                       : offset < size                  ? static_cast<uint32_t>(size - offset)
                                                        : 0;
  if (got > 0) std::memcpy(destination, b->GetData() + offset, got);
  return got;
}

void TDataCursor::PutBlob(int field, uint8_t* record, bool byNumber, uint32_t count,
                          const void* source, uint32_t offset) {
  TFieldDesc f;
  TBlobBuffer* b = nullptr;
  CheckError(OpenBlobIn(field, record, byNumber, f, b));
  // Must precede the 32-bit sums below, which could otherwise wrap to a small size and let the
  // copy run past the buffer.
  if (uint64_t(offset) + count > 0xFFFFFFFFull) RaiseError(KLUIS_INVALIDBLOBLEN);
  // A put grows a BLOB but never shortens it: of 10 bytes, 3 put at offset 4 leave 10, and 5 put
  // at offset 8 make 13.
  if (offset + count > b->Size()) b->SetSize(offset + count);
  if (count > 0) std::memcpy(b->GetData() + offset, source, count);
  SetBlobValue(record, f, -b->Handle, b->Size() != 0);
}

void TDataCursor::TruncateBlob(int field, uint8_t* record, bool byNumber, uint32_t size) {
  TFieldDesc f;
  TBlobBuffer* b = nullptr;
  CheckError(OpenBlobIn(field, record, byNumber, f, b));
  b->SetSize(size);
  SetBlobValue(record, f, -b->Handle, b->Size() != 0);
}

uint32_t TDataCursor::GetBlobSize(int field, const uint8_t* record, bool byNumber) {
  TFieldDesc f;
  TBlobBuffer* b = nullptr;
  CheckError(OpenBlobIn(field, record, byNumber, f, b));
  return b->Size();
}

// ---- the post steps
// ---------------------------------------------------------------------------------

void TDataCursor::TruncateRecordBlobs(uint8_t* record) {
  // Opening for writing as the engine's own also takes over BLOBs the caller had open, so the
  // FreeAllBlobs(false) that ends WriteRecordBlobs drops them too.
  for (const TFieldDesc& f : fields_) {
    if (f.Type() != kdtBlob || f.Computed()) continue;
    OpenBlob(f.FieldNumber(), record, {.byNumber = true, .engineOwned = true, .mode = bomWrite});
    TruncateBlob(f.FieldNumber(), record, true, 0);
  }
}

// The open BLOBs of a record buffer are those whose handle stands in one of
// its BLOB fields; the post steps touch no other open BLOB of the cursor, so
// a BLOB left open for another record never reaches this one.
bool TDataCursor::BelongsTo(const TBlobBuffer& b, const uint8_t* record) const {
  TFieldDesc f;
  return FieldByNumber(b.FieldNumber, f) && BlobValue(record, f) == -b.Handle;
}

// First of three steps, before WriteModifiedBlobs and StoreBlobReferences. It gathers the record's
// BLOBs while their handles still stand in it. postBlobs_ holds plain pointers, so no open BLOB
// may be erased until the last step clears it.
void TDataCursor::AssignBlobStamps(uint8_t* record, bool byNumber) {
  (void)byNumber;
  postBlobs_.clear();
  for (const auto& b : openBlobs_) {
    if (!BelongsTo(*b, record)) continue;
    // Unmodified BLOBs are gathered too, because their handles must also give way to block
    // numbers.
    postBlobs_.push_back(b.get());
    if (!b->Modified) continue;
    b->BlobStamp = table_->DataFile().NextBlobStamp();
    TFieldDesc f;
    if (FieldByNumber(b->FieldNumber, f)) PutI32(record, size_t(f.Offset()) + 5, b->BlobStamp);
  }
}

bool TDataCursor::WriteModifiedBlobs() {
  const TBlobBuffer* first = nullptr;
  // A full pass before the first write, so BLOBs of differing record numbers raise with no chain
  // touched. Comparing neighbours is enough to prove all equal.
  for (TBlobBuffer* b : postBlobs_) {
    if (!b->Modified) continue;
    if (first != nullptr && first->RecordNumber != b->RecordNumber)
      table_->BlobFile().RaiseError(KLUIS_MEMOCORRUPT);
    first = b;
  }
  bool wrote = false;
  for (TBlobBuffer* b : postBlobs_) {
    if (!b->Modified) continue;
    // An emptied BLOB keeps no chain; its blocks are given up instead of written.
    if (b->Size() < 1)
      b->FreeChain();
    else
      b->WriteChain();
    // Cleared only after the write, so a BLOB whose write raises still counts as modified.
    b->Modified = false;
    wrote = true;
  }
  return wrote;
}

void TDataCursor::StoreBlobReferences(uint8_t* record, bool byNumber) {
  (void)byNumber;
  // FirstBlock is read only now, after the chains were written or freed, so the record gets the
  // block where each one begins at present.
  for (TBlobBuffer* b : postBlobs_) {
    TFieldDesc f;
    if (FieldByNumber(b->FieldNumber, f))
      SetBlobValue(record, f, b->FirstBlock, b->FirstBlock != 0);
  }
  postBlobs_.clear();
}

void TDataCursor::FreeRecordBlobs(uint8_t* record) {
  for (const TFieldDesc& f : fields_) {
    if (f.Type() != kdtBlob || f.Computed()) continue;
    // A reference of zero or more has no open buffer, and FreeBlob would raise for it.
    if (record[f.Offset()] == 0 || BlobValue(record, f) >= 0) continue;
    FreeBlob(f.FieldNumber(), record, true);
  }
}

void TDataCursor::FreeAllBlobs(bool all) {
  postBlobs_.clear();
  // Runs backwards so an erase does not shift entries still to be visited. No record buffer is
  // updated, so a handle left in one finds nothing afterwards.
  for (size_t i = openBlobs_.size(); i-- > 0;)
    if (all || openBlobs_[i]->EngineOwned) openBlobs_.erase(openBlobs_.begin() + std::ptrdiff_t(i));
}
