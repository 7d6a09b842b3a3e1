// The engine's dataset: records, bookmarks, field values, editing and block
// reading on one engine cursor.
#include "dbengine/dataset/kluisDataSet.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "dbengine/dataset/blobStream.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisError.h"
#include "platform/scopeGuard.h"

namespace {
// Descriptor byte of a column the SQL engine added for itself (no field).
constexpr size_t kHiddenColumn = 252;

bool EditingState(TDataSetState s) {
  return s == dsEdit || s == dsInsert;
}
}  // namespace

TKluisDataSet::TKluisDataSet(TComponent* owner) : TDataSet(owner) {}

TKluisDataSet::~TKluisDataSet() = default;

// Takes ownership and hands back the plain pointer. The cursor_ member is not set here: OpenCursor
// sets it from what CreateCursor returns. A cursor adopted earlier is destroyed by the assignment.
TDataCursor* TKluisDataSet::AdoptCursor(std::unique_ptr<TDataCursor> cursor) {
  ownedCursor_ = std::move(cursor);
  return ownedCursor_.get();
}

// cursor_ is cleared and ownership moved to a local before Close runs, so code called during the
// close already finds no cursor, and the object is freed even when Close throws. When the dataset
// owns no cursor, it only forgets the pointer.
void TKluisDataSet::DestroyCursor() {
  cursor_ = nullptr;
  if (ownedCursor_ == nullptr) return;
  std::unique_ptr<TDataCursor> c = std::move(ownedCursor_);
  c->Close();
}

// ---- opening and closing ------------------------------------------------------

void TKluisDataSet::OpenCursor() {
  cursor_ = CreateCursor();
  if (cursor_ == nullptr) throw EDatabaseError("Error creating table handle.");
  InternalOpen();
}

void TKluisDataSet::CloseCursor() {
  InternalClose();
  DestroyCursor();
}

// The order matters. The record and bookmark sizes come first, the definitions and index data are
// read from the cursor, then the fields are created and bound. Only then is the size of the
// calculated area known, so ComputeLayout follows, and the buffers that depend on its sizes come
// after it. Filters are made last and switched on only when Filtered is set.
void TKluisDataSet::InternalOpen() {
  recordSize_ = cursor_->RecordBufferSize();
  bookmarkSize_ = cursor_->GetBookmarkSize();
  canModify_ = !cursor_->ReadOnly();
  FieldDefs().SetUpdated(false);
  UpdateFieldDefs();
  GetIndexInfo();
  CreateFields();
  BindFields(true);
  SetDisplayLabels();
  SetFieldOrigins();
  ComputeLayout();
  oldValueBuffer_.assign(bufferSize_, 0);
  AllocateKeyBuffers();
  cursor_->SetToBegin();
  ApplyIndexAndRange();
  exprFilter_ = NewExprFilter(Filter(), FilterOptions());
  callbackFilter_ = NewCallbackFilter();
  if (Filtered()) ActivateFilters();
}

// Undoes InternalOpen while the cursor still exists; CloseCursor destroys it afterwards. The
// fields are unbound before the default ones are destroyed.
void TKluisDataSet::InternalClose() {
  exprFilter_ = callbackFilter_ = nullptr;
  for (auto& k : keyBuffers_)
    k.clear();
  oldValueBuffer_.clear();
  blockBuffer_.clear();
  BindFields(false);
  DestroyDefaultFields();
  keyFieldCount_ = 0;
  keySize_ = 0;
  canModify_ = false;
  indexCaseInsensitive_ = false;
}

// A record buffer holds, in this order: the engine's record, the calculated fields, 8 bytes of
// record info (the record number in bytes 0-3, the bookmark flag in byte 4) and the bookmark. With
// a record of 100 bytes, 10 calculated bytes and a bookmark of 20, the info starts at 110, the
// bookmark at 118, and the buffer is 138 bytes long. Must run again whenever one of the sizes
// changes.
void TKluisDataSet::ComputeLayout() {
  recordInfoOffset_ = size_t(recordSize_) + size_t(CalcFieldsSize());
  bookmarkOffset_ = recordInfoOffset_ + 8;
  bufferSize_ = bookmarkOffset_ + bookmarkSize_;
}

// Each key buffer is an 8-byte header, whose first byte tells whether the key was modified,
// followed by a record image. All have the same size, which lets PostKeyBuffer copy one over
// another whole.
void TKluisDataSet::AllocateKeyBuffers() {
  for (int i = 0; i < 6; ++i) {
    keyBuffers_[size_t(i)].assign(8 + size_t(recordSize_), 0);
    InitKeyBuffer(static_cast<TKeyIndex>(i));
  }
}

void TKluisDataSet::InternalInitFieldDefs() {
  FieldDefs().Clear();
  const int count = cursor_->GetFieldCount();
  for (int p = 1; p <= count; ++p) {
    TFieldDesc desc;
    cursor_->GetFieldDesc(p, desc);
    // Skipped columns still count in p, so a field's position is its place in the cursor and not
    // in FieldDefs: if column 2 of 3 is hidden, the two definitions get positions 1 and 3.
    if (desc.Bytes()[kHiddenColumn] != 0) continue;
    AddFieldDefFromDesc(desc, p);
  }
}

// Adds nothing for a column whose engine type maps to ftUnknown. Size means the declared size for
// texts and byte fields, but the number of decimals for BCD; for other types it stays 0.
void TKluisDataSet::AddFieldDefFromDesc(const TFieldDesc& desc, int position) {
  const TFieldType type = FieldTypeOfEngine(desc.Type(), desc.SubType());
  if (type == ftUnknown) return;
  std::string name = desc.Name();
  // A repeated name gets a number appended to the original name, not to the last attempt: three
  // columns named Total become Total, Total_1 and Total_2. IndexOf ignores case, so total and
  // TOTAL clash too.
  for (int n = 1; FieldDefs().IndexOf(name) >= 0; ++n)
    name = desc.Name() + "_" + std::to_string(n);
  int size = 0, precision = 0;
  switch (desc.Type()) {
    case kdtString:
    case kdtBytes:
    case kdtVarBytes:
      size = desc.DeclaredSize();
      break;
    case kdtBcd:
      size = desc.Decimals();
      precision = 32;
      break;
    default:
      break;
  }
  TFieldDef& d = FieldDefs().Add(name, type, size, desc.Required());
  d.Precision = precision;
  d.FieldNo = desc.FieldNumber();
  d.Position = position;
}

void TKluisDataSet::SetDisplayLabels() {
  if (cursor_ == nullptr || !AutoDisplayLabels) return;
  for (size_t i = 0; i < Fields().Count(); ++i) {
    TField& f = Fields()[i];
    if (f.Position() <= 0) continue;
    TFieldDesc desc;
    cursor_->GetFieldDesc(f.Position(), desc);
    if (!desc.Description().empty()) f.SetDisplayLabel(desc.Description());
  }
}

void TKluisDataSet::SetFieldOrigins() {
  if (cursor_ == nullptr) return;
  for (size_t i = 0; i < Fields().Count(); ++i) {
    TField& f = Fields()[i];
    if (f.Position() > 0) f.Origin = cursor_->FieldOrigin(f.Position());
  }
}

// Clears everything first, so a query result or a cursor without an active index ends with
// keyFieldCount_ 0. SetFieldData then accepts key values for fields outside an index, as its index
// check applies only when there are key fields.
void TKluisDataSet::GetIndexInfo() {
  keyFields_.fill(0);
  keyFieldCount_ = 0;
  keySize_ = 0;
  indexCaseInsensitive_ = false;
  if (cursor_ == nullptr || cursor_->QueryResult() || cursor_->ActiveIndex() == kIndexNone) return;
  const TIndexDesc d = cursor_->GetIndexDesc(cursor_->ActiveIndex());
  const uint8_t* b = d.Bytes();
  indexCaseInsensitive_ = b[TIndexDesc::kCaseInsensitive] != 0;
  // The count is capped at 16, the number of entries the loop below fills, so loops over
  // keyFields_ stay within the filled part.
  keyFieldCount_ = std::min<int>(b[TIndexDesc::kKeyFieldCount], 16);
  for (int i = 0; i < 16; ++i)
    keyFields_[size_t(i)] = static_cast<int16_t>(d.KeyFieldNumber(i));
  keySize_ = d.KeySize();
}

// The range and the cursor position are settled on the old index before the switch. Since the
// bookmark size may change, the layout and every buffer that carries a bookmark are rebuilt; the
// key buffers hold none and stay as they are.
void TKluisDataSet::SwitchToIndex(const std::string& name) {
  ResetKeyRange();
  UpdateCursorPos();
  cursor_->SetIndexName(name);
  keySize_ = 0;
  indexCaseInsensitive_ = false;
  keyFieldCount_ = 0;
  // Bookmarks belong to the index: the buffers are made anew at the size of
  // the new one.
  auto closeOnFailure = platform::OnFailure([this] {
    // The dataset is marked inactive before closing, since its buffers may no longer match the
    // cursor's bookmark size. The guard covers only the rebuilding steps up to Dismiss; an error
    // from SetIndexName itself leaves the dataset open.
    SetState(dsInactive);
    try {
      CloseCursor();
    } catch (const std::exception&) {
      // The index change's own error is the one to report.
    }
    FreeBuffers();
  });
  bookmarkSize_ = cursor_->GetBookmarkSize();
  ComputeLayout();
  oldValueBuffer_.assign(bufferSize_, 0);
  AllocateBuffers();
  ClearBuffers();
  closeOnFailure.Dismiss();
  GetIndexInfo();
}

// ---- records ------------------------------------------------------------------

TGetResult TKluisDataSet::GetRecord(uint8_t* buffer, TGetMode mode, bool check) {
  if (cursor_ == nullptr) return grError;
  bool ok = false;
  try {
    switch (mode) {
      case gmCurrent:
        ok = cursor_->GetCurrentRecord(buffer, false);
        break;
      case gmNext:
        ok = cursor_->GetNextRecord(buffer);
        break;
      case gmPrior:
        ok = cursor_->GetPriorRecord(buffer);
        break;
    }
  } catch (const EKluisEngineError& e) {
    // Reaching either end may arrive as an engine error or as a false result; both become grBOF or
    // grEOF. Other errors are rethrown only when check is set, and otherwise become grError.
    if (e.ErrorCode == KLUIS_BOF) return grBOF;
    if (e.ErrorCode == KLUIS_EOF) return grEOF;
    if (check) throw;
    return grError;
  }
  if (!ok) {
    // A failed gmCurrent is ambiguous, so the cursor is asked whether it stands at the end; if
    // not, the result is grBOF.
    if (mode == gmNext || (mode == gmCurrent && cursor_->Eof())) return grEOF;
    return grBOF;
  }
  uint8_t* info = buffer + recordInfoOffset_;
  kluis::PutI32(info, 0, cursor_->GetRecNo());
  info[4] = bfCurrent;
  GetCalcFields(buffer);
  cursor_->GetBookmark(buffer + bookmarkOffset_);
  return grOK;
}

void TKluisDataSet::InternalFirst() {
  cursor_->SetToBegin();
}

void TKluisDataSet::InternalLast() {
  cursor_->SetToEnd();
}

void TKluisDataSet::InternalInitRecord(uint8_t* buffer) {
  cursor_->InitRecord(buffer);
}

// The base class fills the record first. The info bytes are then set to record number -1 and
// bfInserted, marking a buffer that does not come from a stored record.
void TKluisDataSet::InitRecord(uint8_t* buffer) {
  TDataSet::InitRecord(buffer);
  kluis::PutI32(buffer + recordInfoOffset_, 0, -1);
  buffer[recordInfoOffset_ + 4] = bfInserted;
}

void TKluisDataSet::ClearCalcFields(uint8_t* buffer) {
  std::memset(buffer + recordSize_, 0, size_t(CalcFieldsSize()));
}

TBookmarkFlag TKluisDataSet::GetBookmarkFlag(const uint8_t* buffer) const {
  return static_cast<TBookmarkFlag>(buffer[recordInfoOffset_ + 4]);
}

void TKluisDataSet::SetBookmarkFlag(uint8_t* buffer, TBookmarkFlag flag) {
  buffer[recordInfoOffset_ + 4] = flag;
}

// The active index is kept as the tag, because a bookmark's bytes have meaning only within the
// index they were taken from. InternalGotoBookmark and BookmarkValid compare it before using the
// bytes.
void TKluisDataSet::GetBookmarkData(const uint8_t* buffer, TBookmark& bookmark) const {
  bookmark.data.assign(buffer + bookmarkOffset_, buffer + bookmarkOffset_ + bookmarkSize_);
  bookmark.tag = cursor_ != nullptr ? cursor_->ActiveIndex() : 0;
}

void TKluisDataSet::InternalGotoBookmark(const TBookmark& bookmark) {
  // A bookmark of another index would name some other record.
  if (bookmark.tag != cursor_->ActiveIndex() || bookmark.data.size() != bookmarkSize_)
    throw EDatabaseError("Record not found");
  cursor_->SetToBookmark(bookmark.data.data());
}

void TKluisDataSet::InternalSetToRecord(uint8_t* buffer) {
  cursor_->SetToBookmark(buffer + bookmarkOffset_);
}

bool TKluisDataSet::BookmarkValid(const TBookmark& bookmark) {
  if (cursor_ == nullptr || bookmark.Empty()) return false;
  if (bookmark.tag != cursor_->ActiveIndex() || bookmark.data.size() != bookmarkSize_) return false;
  // The test really moves the cursor, so the dataset is told first that the cursor may no longer
  // stand on the active record.
  CursorPosChanged();
  return cursor_->SetToBookmark(bookmark.data.data());
}

// Empty bookmarks sort after filled ones, and two empty ones are equal. The cursor is asked only
// when both come from the same index and have the same length; with different tags the lower tag
// comes first.
int TKluisDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) {
  if (a.Empty() && b.Empty()) return 0;
  if (b.Empty()) return -1;
  if (a.Empty()) return 1;
  if (cursor_ == nullptr) return 0;
  if (a.tag != b.tag || a.data.size() != b.data.size()) return a.tag < b.tag ? -1 : 1;
  return cursor_->CompareBookmarks(a.data.data(), b.data.data());
}

int32_t TKluisDataSet::GetRecordCount() {
  CheckActive();
  return cursor_ != nullptr ? cursor_->GetRecordCount() : 0;
}

// Returns the number GetRecord stored in the buffer, without asking the cursor: 0 when there is no
// active record, -1 for a record being inserted.
int32_t TKluisDataSet::GetRecNo() {
  CheckActive();
  const uint8_t* buffer = State() == dsCalcFields ? CalcBuffer() : ActiveBuffer();
  if (buffer == nullptr || (!HasActiveRecord() && State() != dsCalcFields)) return 0;
  return kluis::GetI32(buffer + recordInfoOffset_, 0);
}

void TKluisDataSet::InternalSetRecNo(int32_t n) {
  CheckBrowseMode();
  if (n == RecNo()) return;
  DoBeforeScroll();
  cursor_->SetToRecNo(n);
  Resync(false, true);
  DoAfterScroll();
}

std::string TKluisDataSet::ReadOnlyFileName() const {
  return cursor_ != nullptr ? cursor_->ReadOnlyFileName() : std::string();
}

// A filter in use makes the dataset unsequenced, and so does a query result in natural order.
bool TKluisDataSet::IsSequenced() {
  if (cursor_ == nullptr) return false;
  if (Filtered() && (exprFilter_ != nullptr || callbackFilter_ != nullptr)) return false;
  return !(cursor_->QueryResult() && cursor_->NaturalOrder());
}

// ---- editing ------------------------------------------------------------------

uint8_t* TKluisDataSet::GetActiveRecBuf() {
  switch (State()) {
    case dsBrowse:
      return HasActiveRecord() ? ActiveBuffer() : nullptr;
    case dsEdit:
    case dsInsert:
    case dsNewValue:
      return ActiveBuffer();
    case dsSetKey:
      // Skips the 8-byte header, so field positions within a key are the same as in a normal
      // record.
      return keyBuffers_[keyBuffer_].empty() ? nullptr : keyBuffers_[keyBuffer_].data() + 8;
    case dsCalcFields:
      return CalcBuffer();
    case dsFilter:
      return filterBuffer_;
    case dsOldValue:
      return oldValueBuffer_.empty() ? nullptr : oldValueBuffer_.data();
    case dsBlockRead:
      // Past the last block (the scan ended with Last) the active record.
      if (blockBuffer_.empty() || blockIndex_ >= blockCount_) return ActiveBuffer();
      // Block records lie recordSize_ bytes apart, with no calculated area, record info or
      // bookmark. With 100-byte records, index 3 starts at byte 300.
      return blockBuffer_.data() + size_t(recordSize_) * size_t(blockIndex_);
    default:
      return nullptr;
  }
}

// Reads the record again into the active buffer, then keeps a copy for OldValue. Only the engine's
// part is copied, not the calculated fields.
void TKluisDataSet::InternalEdit() {
  if (!cursor_->GetCurrentRecord(ActiveBuffer(), true)) cursor_->RaiseError(KLUIS_NOCURRREC);
  std::memcpy(oldValueBuffer_.data(), ActiveBuffer(), recordSize_);
}

void TKluisDataSet::InternalPost() {
  if (State() == dsEdit)
    cursor_->ModifyRecord(ActiveBuffer());
  else
    cursor_->AppendRecord(ActiveBuffer());
}

void TKluisDataSet::InternalDelete() {
  cursor_->DeleteRecord(ActiveBuffer());
}

void TKluisDataSet::InternalCancel() {
  if (State() == dsEdit) cursor_->CancelRecord();
  cursor_->FreeRecordBlobs(ActiveBuffer());
}

void TKluisDataSet::InternalRefresh() {
  cursor_->Refresh();
}

// CopyOnAppend needs the cursor on the active record before cloning it. The old-value buffer is
// set to the same starting image, or to a cleared record, before the base class runs, so OldValue
// gives the new record's first image from then on.
void TKluisDataSet::DoOnNewRecord() {
  if (CopyOnAppend) UpdateCursorPos();
  uint8_t* buffer = GetActiveRecBuf();
  if (CopyOnAppend && buffer != nullptr) {
    cursor_->CloneCurrentRecord(buffer);
    std::memcpy(oldValueBuffer_.data(), buffer, recordSize_);
  } else {
    cursor_->ClearRecord(oldValueBuffer_.data());
  }
  TDataSet::DoOnNewRecord();
}

void TKluisDataSet::Post() {
  TDataSet::Post();
  if (State() == dsSetKey) PostKeyBuffer(true);
}

void TKluisDataSet::Cancel() {
  TDataSet::Cancel();
  if (State() == dsSetKey) PostKeyBuffer(false);
}

// Ends key editing. The event is sent while the state is still dsSetKey, and before Modified is
// read for the header. Cancelling copies the saved key back whole, header included.
void TKluisDataSet::PostKeyBuffer(bool commit) {
  DataEvent(deCheckBrowseMode);
  uint8_t* key = keyBuffers_[keyBuffer_].data();
  if (commit)
    key[0] = Modified() ? 1 : 0;
  else
    std::memcpy(key, keyBuffers_[kiSave].data(), keyBuffers_[kiSave].size());
  SetState(dsBrowse);
  DataEvent(deDataSetChange);
}

// ---- field values -------------------------------------------------------------

bool TKluisDataSet::IsIndexField(const TField& field) const {
  if (field.FieldNo() <= 0) return false;
  for (int i = 0; i < keyFieldCount_; ++i)
    if (keyFields_[size_t(i)] == field.FieldNo()) return true;
  return false;
}

bool TKluisDataSet::GetFieldData(TField& field, void* buffer) {
  // Fields with a table number are read by the cursor, whose result is true for NULL and is
  // therefore negated. For a BLOB only the NULL test is made, and its content is read through
  // GetBlobFieldData.
  if (field.FieldNo() > 0) {
    const uint8_t* record = GetActiveRecBuf();
    if (record == nullptr || cursor_ == nullptr) return false;
    return !cursor_->GetField(field.Position(), record, field.IsBlob() ? nullptr : buffer);
  }
  // While block reading, calculated values come from the temporary buffer that BlockReadNext
  // fills, because the block itself has no room for them.
  const uint8_t* record = State() == dsBlockRead ? TempBuffer() : GetActiveRecBuf();
  switch (State()) {
    case dsBrowse:
    case dsEdit:
    case dsInsert:
    case dsCalcFields:
    case dsBlockRead: {
      if (record == nullptr) return false;
      // A calculated field is a has-value byte followed by the value. With a record size of 100
      // and an offset of 5, the byte is at 105 and the value starts at 106.
      const uint8_t* at = record + recordSize_ + field.Offset();
      if (at[0] != 0 && buffer != nullptr) std::memcpy(buffer, at + 1, size_t(field.DataSize()));
      return at[0] != 0;
    }
    default:
      return record != nullptr;
  }
}

void TKluisDataSet::SetFieldData(TField& field, const void* buffer) {
  const TDataSetState s = State();
  if (!(EditingState(s) || s == dsSetKey || s == dsCalcFields || s == dsFilter || s == dsNewValue ||
        s == dsInternalCalc))
    throw EDatabaseError("Table is not in edit or insert mode.");
  // A search key may only hold fields of the active index; without key fields in use, just
  // negative field numbers are refused.
  if (s == dsSetKey && (field.FieldNo() < 0 || (keyFieldCount_ > 0 && !IsIndexField(field))))
    throw EDatabaseError("Field " + field.DisplayName() + " is not in the current index.");
  uint8_t* record = GetActiveRecBuf();
  if (record == nullptr) throw EDatabaseError("Table is not in edit or insert mode.");
  if (field.FieldNo() < 1) {
    uint8_t* at = record + recordSize_ + field.Offset();
    at[0] = buffer != nullptr ? 1 : 0;
    if (buffer != nullptr) std::memcpy(at + 1, buffer, size_t(field.DataSize()));
  } else {
    if (s == dsCalcFields) throw EDatabaseError("Table is not in edit or insert mode.");
    if (field.ReadOnly && s != dsSetKey && s != dsFilter)
      throw EDatabaseError("Field " + field.DisplayName() + " cannot be modified.");
    // Validation runs before the value is stored, so an exception from OnValidate leaves the
    // record unchanged.
    field.Validate(buffer);
    if (field.FieldKind() != fkInternalCalc) cursor_->PutField(field.Position(), record, buffer);
  }
  // No change event while calculating, filtering or setting new values: those writes are not the
  // user's edits.
  if (s != dsCalcFields && s != dsFilter && s != dsNewValue) DataEvent(deFieldChange, &field);
}

void TKluisDataSet::SetStateFieldValue(TDataSetState state, TField& field,
                                       const TFieldValue& value) {
  if (state == dsOldValue)
    throw EDatabaseError("Field " + field.DisplayName() + " cannot be modified.");
  TDataSet::SetStateFieldValue(state, field, value);
}

std::unique_ptr<TKluisStream> TKluisDataSet::CreateBlobStream(TField& field, TBlobStreamMode mode) {
  if (!field.IsBlob())
    throw EDatabaseError("Field " + field.DisplayName() + " is not a BLOB field");
  return std::make_unique<TKluisBlobStream>(field, mode);
}

void TKluisDataSet::CloseBlob(TField& field) {
  uint8_t* record = GetActiveRecBuf();
  if (record != nullptr && cursor_ != nullptr) cursor_->FreeBlob(field.Position(), record);
}

// Returns the number of bytes read. The caller must use that count and not data.size(), since the
// vector is never shrunk and is left untouched for an empty BLOB.
int32_t TKluisDataSet::GetBlobFieldData(const TField& field, std::vector<uint8_t>& data) {
  uint8_t* record = GetActiveRecBuf();
  if (record == nullptr) return 0;
  uint32_t size = 0;
  for (bool retry = true;;) {
    try {
      size = cursor_->OpenBlob(field.Position(), record, {.mode = bomRead});
      break;
    } catch (const EKluisEngineError& e) {
      // If the record was changed or deleted meanwhile, the dataset is refreshed and the open
      // tried once more; a second failure is thrown. The record pointer is fetched again because
      // the refresh may leave no active record.
      if (e.ErrorCode == KLUIS_KEYORRECDELETED && retry) {
        retry = false;
        Refresh();
        record = GetActiveRecBuf();
        if (record == nullptr) return 0;
        continue;
      }
      // Block reading too: a BLOB that cannot be read is an error, never
      // an empty BLOB.
      throw;
    }
  }
  if (size == 0) {
    cursor_->FreeBlob(field.Position(), record);
    return 0;
  }
  // Grows with a quarter to spare, so a vector reused for several BLOBs is resized less often:
  // 1000 bytes give a vector of 1250.
  if (data.size() <= size) data.resize(size_t(size) + size / 4);
  uint32_t read = 0;
  {
    // The read's own error is the one the caller sees, in block reading too.
    auto free = platform::OnFailure([&] { cursor_->FreeBlob(field.Position(), record); });
    read = cursor_->GetBlob(field.Position(), record, false, size, data.data(), 0);
  }
  cursor_->FreeBlob(field.Position(), record);
  return static_cast<int32_t>(read);
}

// ---- block reading ------------------------------------------------------------

void TKluisDataSet::SetBlockReadSize(int32_t n) {
  // A size below 1 ends block reading and frees the block; at the end of the data a positive size
  // is ignored.
  if (n == BlockReadSize()) return;
  if (n < 1) {
    TDataSet::SetBlockReadSize(n);
    blockBuffer_.clear();
    return;
  }
  if (Eof()) return;
  blockBuffer_.clear();
  UpdateCursorPos();
  // The first block starts with the current record.
  cursor_->GetPriorRecord(nullptr);
  // INT32_MAX asks for a block of 64 KB instead of a number of records: 655 records of 100 bytes.
  // The block always has room for at least one record.
  const size_t bytes = n == INT32_MAX ? 65536 : size_t(n) * recordSize_;
  blockBuffer_.assign(std::max<size_t>(bytes, recordSize_), 0);
  blockCapacity_ = static_cast<int32_t>(blockBuffer_.size() / std::max<uint16_t>(recordSize_, 1));
  // Index and count start at the capacity, as if a full block had just been used up, so the
  // BlockReadNext call below goes straight to reading the first block.
  blockIndex_ = blockCount_ = blockCapacity_;
  blockTotal_ = 0;
  TDataSet::SetBlockReadSize(n);
  BlockReadNext();
}

// Steps within the block, and reads another only when the last one was full. With a capacity of 50
// and 30 records read, the step after index 29 calls Last without asking the cursor again, as a
// short block means the data has ended.
void TKluisDataSet::BlockReadNext() {
  if (blockIndex_ < blockCount_ - 1) {
    ++blockIndex_;
  } else if (blockCount_ < blockCapacity_) {
    Last();
    return;
  } else {
    const int32_t n = cursor_->ReadRecordBlock(blockCapacity_, blockBuffer_.data());
    if (n == 0) {
      blockCount_ = 0;
      Last();
      return;
    }
    blockCount_ = n;
    blockTotal_ += n;
    blockIndex_ = 0;
  }
  // The block holds bare records, so the current one is copied to the temporary buffer, which has
  // a calculated area, and its calculated fields are worked out there.
  if (CalcFieldsSize() > 0) {
    std::memcpy(TempBuffer(), GetActiveRecBuf(), recordSize_);
    GetCalcFields(TempBuffer());
  }
  DataEvent(deDataSetScroll);
}
