// The cursor object: options, opening and closing, cloning, table
// information read with or without opening, handlers, and the change
// detection and table locks every cursor operation brackets itself with.
#include "kluis/kluisCursor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dbengine/kluisBlobBuffer.h"
#include "dbengine/kluisBlobFile.h"
#include "dbengine/kluisCursorAccess.h"
#include "dbengine/kluisCursorGuards.h"
#include "dbengine/kluisDataFile.h"
#include "dbengine/kluisFileHandler.h"
#include "dbengine/kluisFilter.h"
#include "dbengine/kluisIndexCache.h"
#include "dbengine/kluisIndexDefs.h"
#include "dbengine/kluisIndexFile.h"
#include "dbengine/kluisLocale.h"
#include "dbengine/kluisScramble.h"
#include "dbengine/kluisTable.h"
#include "dbengine/kluisUtils.h"
#include "dbengine/sql/exprHost.h"
#include "dbengine/sql/exprTree.h"
#include "dbengine/sql/recordsBitmap.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"
#include "platform/scopeGuard.h"

using namespace kluis;

// Borrows three bitmaps from the shared pool and registers with the database. The destructor
// undoes both, so the database must outlive the cursor.
TDataCursor::TDataCursor(TDataDirectory* database)
    : database_(database),
      visible_(PopRecordsBitmap()),
      rangeBitmap_(PopRecordsBitmap()),
      activeBitmap_(PopRecordsBitmap()),
      exprSource_(MakeCursorExprSource(*this)),
      stopWords_(std::make_unique<TLanguageStringList>()) {
  database_->AddCursor(this);
  visible_->ClearAll();
}

// Close comes first because it still uses the table, the database and visible_; the bitmaps go
// back to the pool only after that.
TDataCursor::~TDataCursor() {
  try {
    Close(false);
  } catch (const EKluisEngineError&) {
    // A destructor cannot report; the table is let go of all the same.
  }
  visible_->ClearAll();
  PushRecordsBitmap(visible_);
  PushRecordsBitmap(rangeBitmap_);
  PushRecordsBitmap(activeBitmap_);
  database_->RemoveCursor(this);
}

// ---- errors ------------------------------------------------------------------------------

void TDataCursor::RaiseError(uint16_t code) const {
  RaiseTableError(code, tableName_, database_->GetDatabaseName());
}

void TDataCursor::RaiseFieldError(uint16_t code, const std::string& field) const {
  ::RaiseFieldError(code, tableName_, field, database_->GetDatabaseName());
}

void TDataCursor::RaiseIndexNameError(uint16_t code, const std::string& index) const {
  RaiseIndexError(code, tableName_, index, database_->GetDatabaseName());
}

void TDataCursor::CheckError(uint16_t code) const {
  if (code != 0) RaiseError(code);
}

void TDataCursor::CheckClosed() const {
  if (open_) RaiseError(KLUIS_TABLEOPEN);
}

void TDataCursor::CheckExclusive() const {
  if (!exclusive_) RaiseError(KLUIS_NEEDEXCLACCESS);
}

void TDataCursor::CheckNotReadOnly() const {
  if (!readOnly_) return;
  TEngineErrorContext context;
  context.table = tableName_;
  context.database = database_->GetDatabaseName();
  context.file = ReadOnlyFileName();
  // The OS refused the file for writing when it was opened; that refusal is
  // the cause, not what the last system call left behind.
  if (!context.file.empty()) errno = EACCES;
  RaiseEngineError(KLUIS_OSEACCES, context);
}

// Looks at the data, index and BLOB file in that order and names the first one open read-only. An
// empty result means none of them is, as when only the cursor's own option forbids writing.
std::string TDataCursor::ReadOnlyFileName() const {
  if (!open_ || table_ == nullptr) return std::string();
  for (const TFileHandler* f : {static_cast<const TFileHandler*>(&table_->DataFile()),
                                static_cast<const TFileHandler*>(&table_->IndexFile()),
                                static_cast<const TFileHandler*>(&table_->BlobFile())})
    if (f->IsOpen() && f->ReadOnly()) return f->FileName();
  return std::string();
}

// ---- options -------------------------------------------------------------------------------

void TDataCursor::SetTableName(const std::string& name) {
  // Refused on an open cursor even when the name is the same, unlike the options below, which let
  // an unchanged value through.
  CheckClosed();
  tableName_ = ExtractTableName(Trim(name), ".DAT");
}

void TDataCursor::SetExclusive(bool v) {
  if (v != exclusive_) CheckClosed();
  exclusive_ = v;
}

void TDataCursor::SetReadOnly(bool v) {
  // On an open cursor readOnly_ is the effective state, which AfterOpen may have turned on for a
  // read-only table. Setting false then counts as a change and raises an error.
  if (v != readOnly_) CheckClosed();
  readOnly_ = v;
}

void TDataCursor::SetInMemory(bool v) {
  if (v != inMemory_) CheckClosed();
  inMemory_ = v;
}

void TDataCursor::SetNaturalOrder(bool v) {
  if (v != naturalOrder_) CheckClosed();
  naturalOrder_ = v;
}

void TDataCursor::SetTemporary(bool v) {
  if (v != temporary_) CheckClosed();
  temporary_ = v;
}

void TDataCursor::SetSqlSource(bool v) {
  if (v != sqlSource_) CheckClosed();
  sqlSource_ = v;
}

void TDataCursor::SetSuppressAutoInc(bool v) {
  // Ignored without an error unless the cursor is open on a table with an auto-increment field.
  // Close resets it, so it has to be set again after each open.
  if (!open_ || !hasAutoInc_) return;
  suppressAutoInc_ = v;
}

// ---- open and close --------------------------------------------------------------------------

TIndexPageCache& TDataCursor::Pages() {
  return table_->IndexFile().Pages();
}

void TDataCursor::Open() {
  // Opening an open cursor does nothing. If OpenTable raises, open_ is still false and there is
  // nothing to undo.
  if (open_) return;
  table_ = database_->OpenTable(tableName_, {.inMemory = inMemory_,
                                             .exclusive = exclusive_,
                                             .temporary = temporary_,
                                             .sqlSource = naturalOrder_ || sqlSource_,
                                             .sqlResult = queryResult_,
                                             .clone = cloneOfExclusive_,
                                             .repair = repairing_});
  // Set before AfterOpen runs, because Close returns at once on a cursor that is not open: without
  // it the failure guard below would leave the table open.
  open_ = true;
  // Keeps the caller's own choice apart from the effective readOnly_. Close restores it, and Clone
  // passes it on.
  userReadOnly_ = readOnly_;
  // A failed close is not reported: the open's own error is.
  auto closeOnFailure = platform::OnFailure([this] { Close(false); });
  AfterOpen();
}

void TDataCursor::AfterOpen() {
  readOnlyAttribute_ = table_->ReadOnlyAttribute();
  readOnly_ = readOnly_ || table_->ReadOnly();
  TDataFile& data = table_->DataFile();
  if (repairing_) {
    // A table under repair may not pass the full checks, so only the BLOB file's version byte is
    // looked at.
    if (table_->HasBlobs() && table_->BlobFile().IsOpen()) table_->BlobFile().CheckVersionByte();
  } else if (table_->Users() == 1 && !table_->InTransaction() && !table_->IndexRecreated()) {
    // The first user checks every header and descriptor before anything is
    // read through them; later users join a table already checked.
    const bool held = table_->HoldsReadLock();
    // The lock is let go at the end of this block only if this call took it; one held beforehand
    // belongs to someone else. If a check raises, the lock is released during unwinding, before
    // Open's guard closes the cursor.
    table_->BeginRead();
    struct TEnd {
      TDataTable* t;
      bool release;
      ~TEnd() {
        if (release) try {
            t->EndRead();
          } catch (const EKluisEngineError&) {
            // The check's own error is the one to report; a destructor cannot.
          }
      }
    } end{table_, !held && table_->HoldsReadLock()};
    VerifyHeader(table_->IndexFile(), data);
    if (table_->HasBlobs() && table_->BlobFile().IsOpen()) table_->BlobFile().CheckVersion();
  }
  // Comes before the descriptors are loaded: without the password the open fails here and the
  // guard in Open closes the table.
  if (table_->IsEncrypted()) AskForPassword(data.GetPassword());
  languageId_ = data.GetLanguageID();
  sortId_ = data.GetSortID();
  collation_ = GetSortMap(languageId_, sortId_);
  *stopWords_ = TLanguageStringList(languageId_, sortId_);
  // Fields go before keys, as LoadKeyDescs looks up each key field in fields_. The counters stored
  // in between are what later change checks compare against.
  LoadFieldDescs();
  StoreCounters();
  LoadKeyDescs();
  curKey_.assign(kMaxKeyBytes, 0);
  // The bounds start as wide as the bytes allow, all 0x00 up to all 0xFF, with the range switched
  // off.
  rangeLow_.assign(kMaxKeyBytes, 0);
  rangeHigh_.assign(kMaxKeyBytes, 0xFF);
  rangeActive_ = false;
  ResetPosition();
  // A repair gets descriptors and a position, but no index, range or first record, since those
  // would rely on index pages that may be damaged.
  if (repairing_) return;
  // An index file just recreated may have no root page for this index yet; it is rebuilt before
  // any index is selected.
  if (table_->IndexRecreated() && Pages().RootPage(kIndexDeleted) == 0) RebuildRecordIdIndex();
  SelectIndex(naturalOrder_ || sqlSource_ ? kIndexNone : kIndexPrimary);
  ComputeRangeBounds();
  SetToBegin();
}

// Each step that can fail is caught on its own, so that a failure never keeps the later ones from
// running. Only the first exception is kept, and it is rethrown at the very end, when the cursor
// is already closed and reset.
void TDataCursor::Close(bool discard) {
  if (!open_) return;
  std::exception_ptr failure;
  auto keep = [&failure] {
    if (!failure) failure = std::current_exception();
  };
  filters_.clear();
  try {
    FreeAllBlobs(true);
  } catch (...) {
    keep();
  }
  openBlobs_.clear();
  // Record lock, text index parameters and table locks are dealt with before CloseTable, as they
  // all need table_. The record number is cleared even if unlocking failed.
  if (lockedRecord_ != 0) {
    try {
      UnlockRecord(lockedRecord_);
    } catch (...) {
      keep();
    }
    lockedRecord_ = 0;
  }
  try {
    if (textParamsChanged_ && !readOnly_) StoreTextIndexParams();
  } catch (...) {
    keep();
  }
  try {
    // Unwinds nested read brackets: at depth 2 the first EndRead only counts down to 1, and the
    // second releases the table's lock if this cursor took it.
    while (readDepth_ > 0)
      EndRead();
    if (writeLocked_) WriteUnlockTable();
  } catch (...) {
    keep();
  }
  try {
    database_->CloseTable(
        table_,
        {.discard = discard, .sqlSource = naturalOrder_ || sqlSource_, .sqlResult = queryResult_});
  } catch (...) {
    keep();
  }
  // Dropped even when CloseTable raised, so the cursor never touches that table again.
  table_ = nullptr;
  open_ = false;
  readOnly_ = userReadOnly_;
  fields_.clear();
  origins_.clear();
  expressions_.clear();
  for (TKeyDesc& k : keys_)
    k = TKeyDesc();
  // key_ points to an empty descriptor rather than to a slot of keys_, so code reading it while no
  // index is active still finds a valid object.
  key_ = &noKey_;
  activeIndex_ = kIndexNone;
  physical_ = true;
  hasChecks_ = hasDefaults_ = hasComputed_ = hasAutoInc_ = false;
  suppressAutoInc_ = false;
  textParamsLoaded_ = textParamsChanged_ = false;
  rangeActive_ = false;
  visible_->ClearAll();
  visibleCount_ = 0;
  bitmapsInUse_ = true;
  readDepth_ = 0;
  readTaken_ = writeLocked_ = false;
  modifyRefused_ = false;
  ResetPosition();
  // The handler goes with the close, also with the close after a failed open, so a caller must set
  // it again before reopening an encrypted table.
  onPassword_ = nullptr;
  maintenance_.reset();
  if (failure) std::rethrow_exception(failure);
}

// Builds a second cursor on the same table with the same options, index, range, filters and
// position. The options are copied before Open because Open passes them to the table; the rest
// follows, since Open resets it.
std::unique_ptr<TDataCursor> TDataCursor::Clone() {
  if (!open_) RaiseError(KLUIS_NOCURRREC);
  // The read bracket spans the whole copy, so that this cursor's changes check is done once,
  // before its state is read.
  TCursorRead read(*this);
  auto c = std::make_unique<TDataCursor>(database_);
  c->tableName_ = tableName_;
  c->exclusive_ = exclusive_;
  // Makes SkipChecks return false for the clone despite exclusive_: the cursor it came from works
  // on the same table, so its changes must be noticed.
  c->cloneOfExclusive_ = exclusive_;
  c->readOnly_ = userReadOnly_;
  c->inMemory_ = inMemory_;
  c->queryResult_ = queryResult_;
  c->sqlSource_ = sqlSource_;
  c->naturalOrder_ = naturalOrder_;
  c->onPassword_ = onPassword_;
  c->Open();
  // Open loads only the fields stored in the table, so computed ones are handed over here. The
  // clone gets the same expression pointers, not copies, and those trees must stay alive as long
  // as it uses them.
  if (hasComputed_) c->SetFieldDescs(fields_, expressions_);
  c->SetIndexNumber(activeIndex_);
  // Only the key bytes are copied; the bounds and the visible records that follow from them are
  // worked out anew on the clone.
  if (rangeActive_) {
    c->rangeLow_ = rangeLow_;
    c->rangeHigh_ = rangeHigh_;
    c->rangeActive_ = true;
    c->ComputeRangeBounds();
    c->BuildVisibleBitmap();
  }
  // The same filters, each with a tree of its own.
  for (const auto& f : filters_) {
    // The copied options still point to the source filter's tree, so the pointer is replaced at
    // once. A callback filter has no tree, and then there is nothing for the copy to own.
    TFilterOptions o = f->Options();
    o.expression = f->IsCallback() ? nullptr : CopyExpTokenTree(f->Expression());
    o.ownsExpression = o.expression != nullptr;
    TFilter* copy = c->SetFilter(nullptr, o);
    if (f->Active()) c->ActivateFilter(copy);
  }
  // At the beginning nothing needs to move, as Open has already put the clone there.
  if (!bof_ && !eof_)
    c->SetToCursor(*this);
  else if (eof_)
    c->SetToEnd();
  return c;
}

// Leaves the cursor before the first record: record 0, sequence 0 and no leaf position. A caller
// that wants the end flips bof_ and eof_ afterwards, as Resync does.
void TDataCursor::ResetPosition() {
  bof_ = true;
  eof_ = false;
  recNo_ = 0;
  seqNo_ = 0;
  leafPage_ = leafPos_ = 0;
  if (!curKey_.empty()) std::fill(curKey_.begin(), curKey_.end(), 0);
}

// ---- descriptors -------------------------------------------------------------------------------

void TDataCursor::LoadFieldDescs() {
  TDataFile& data = table_->DataFile();
  const int count = data.GetFieldCount();
  // Positions count from 1 and the vectors from 0, so position p lives at index p - 1 in all
  // three.
  fields_.assign(size_t(count), TFieldDesc());
  origins_.assign(size_t(count), std::string());
  expressions_.assign(size_t(count), nullptr);
  hasChecks_ = hasDefaults_ = hasComputed_ = hasAutoInc_ = false;
  for (int p = 1; p <= count; ++p) {
    TFieldDesc& f = fields_[size_t(p - 1)];
    data.GetFieldDesc(p, f);
    f.SetPosition(static_cast<int16_t>(p));
    // Table-wide flags gathered over the fields: one required field, or one with a minimum or
    // maximum, is enough to set hasChecks_.
    hasChecks_ = hasChecks_ || f.Required() || !f.MinValue().empty() || !f.MaxValue().empty();
    hasDefaults_ = hasDefaults_ || !f.DefaultValue().empty();
    hasAutoInc_ = hasAutoInc_ || f.IsAutoInc();
    // The origin is "table.field", cut to 100 by Utf8Cut. The fields of a query result get an
    // empty origin here, as its table is not where they came from.
    if (!queryResult_) origins_[size_t(p - 1)] = Utf8Cut(tableName_ + "." + f.Name(), 100);
  }
  recordSize_ = data.GetRecordSize();
  // The buffer is exactly one stored record until SetFieldDescs adds room for computed fields.
  recordBufferSize_ = recordSize_;
  recordBuffer_.assign(recordBufferSize_, 0);
}

// Replaces the field list and places computed fields in the record buffer behind the stored
// record. With a 100-byte record and computed fields of physical size 4 and 20, they get offsets
// 100 and 105, and the buffer becomes 126 bytes. Stored fields keep the offset they came with.
void TDataCursor::SetFieldDescs(const std::vector<TFieldDesc>& descs,
                                const std::vector<const TExpToken*>& expressions) {
  fields_ = descs;
  expressions_ = expressions;
  // Both lists are brought to the number of fields: missing expressions become null, and surplus
  // ones are dropped.
  expressions_.resize(fields_.size(), nullptr);
  origins_.resize(fields_.size());
  int32_t offset = recordSize_;
  hasComputed_ = false;
  for (size_t i = 0; i < fields_.size(); ++i) {
    TFieldDesc& f = fields_[i];
    f.SetPosition(static_cast<int16_t>(i + 1));
    if (!f.Computed()) continue;
    hasComputed_ = true;
    f.UpdateFieldSizes();
    // Limited to what int16_t holds, so that the cast cannot turn a large offset negative.
    f.SetOffset(static_cast<int16_t>(std::min<int32_t>(offset, 32767)));
    offset += f.PhysicalSize() + 1;
  }
  recordBufferSize_ = static_cast<uint16_t>(std::min<int32_t>(offset, 65535));
  recordBuffer_.assign(recordBufferSize_, 0);
}

// The reference points into fields_ and is good only until the list is replaced or the cursor
// closed; GetFieldDesc gives a copy instead.
const TFieldDesc& TDataCursor::FieldDescAt(int position) const {
  if (position < 1 || position > static_cast<int>(fields_.size()))
    RaiseFieldError(KLUIS_OUTOFRANGE, std::to_string(position));
  return fields_[size_t(position - 1)];
}

void TDataCursor::GetFieldDesc(int position, TFieldDesc& desc) const {
  desc = FieldDescAt(position);
}

// A field's number is not its position, so the list is searched. desc is left untouched when
// nothing matches.
bool TDataCursor::FieldByNumber(int16_t number, TFieldDesc& desc) const {
  for (const TFieldDesc& f : fields_) {
    if (f.FieldNumber() == number) {
      desc = f;
      return true;
    }
  }
  return false;
}

void TDataCursor::GetFieldDescByNumber(int16_t number, TFieldDesc& desc) const {
  if (!FieldByNumber(number, desc)) RaiseFieldError(KLUIS_OUTOFRANGE, std::to_string(number));
}

bool TDataCursor::FindFieldDesc(const std::string& name, TFieldDesc& desc) const {
  for (const TFieldDesc& f : fields_) {
    if (SameName(f.Name(), name)) {
      desc = f;
      return true;
    }
  }
  return false;
}

// A position out of range gives an empty string here, where FieldDescAt raises an error.
std::string TDataCursor::FieldOrigin(int position) const {
  if (position < 1 || position > static_cast<int>(origins_.size())) return std::string();
  return origins_[size_t(position - 1)];
}

void TDataCursor::LoadKeyDescs() {
  TIndexFile& file = table_->IndexFile();
  const int count = file.GetIndexCount();
  // Every slot is rewritten, used or not, so that nothing stays behind from an index deleted since
  // the last load.
  for (int slot = 0; slot <= kIndexText; ++slot) {
    TKeyDesc& k = keys_[size_t(slot)];
    k = TKeyDesc();
    k.number = slot;
    const TIndexDesc d = file.GetIndexDesc(slot);
    const uint8_t* b = d.Bytes();
    k.name = d.Name();
    // Slot 0 and kIndexDeleted always count as present. With an index count of 3, slots 1 to 3 are
    // present too, and the text index is when its descriptor names key fields.
    k.present = slot == 0 || slot == kIndexDeleted || (slot <= count && slot <= 30) ||
                (slot == kIndexText && d.KeyFieldCount() > 0);
    k.descending = b[TIndexDesc::kDescending] != 0;
    k.caseInsensitive = b[TIndexDesc::kCaseInsensitive] != 0;
    // The kIndexDeleted slot counts as unique whatever its descriptor says, so the fit check below
    // asks no extra 4 bytes of it.
    k.unique = b[TIndexDesc::kUnique] != 0 || slot == kIndexDeleted;
    k.countsOmitted = slot == kIndexText || b[TIndexDesc::kNoKeyCounts] != 0;
    k.keySize = d.KeySize();
    if (slot == kIndexDeleted) k.keySize = kDeletedKeySize;
    if (slot == kIndexText) k.keySize = kTextKeySize;
    // Record order keys nothing, whatever key size the slot still holds (a
    // primary index deleted, or damage: the header check passes it over).
    if (slot == 0 && file.GetInternalPrimary()) k.keySize = 0;
    // The text index's keys are words, not fields of the record.
    if ((slot == 0 && file.GetInternalPrimary()) || slot == kIndexText) continue;
    // Each key field takes its key size plus one byte. Key sizes 4 and 10 give offsets 0 and 5 and
    // an end at 16; an index that is not unique needs 4 bytes more, so a descriptor with keySize
    // below 20 loses its fields.
    int offset = 0;
    for (int i = 0; i < d.KeyFieldCount() && i < kMaxKeyFields; ++i) {
      TKeyDesc::TKeyField kf;
      // An unknown field number ends the list, and the key keeps the fields found before it.
      if (!FieldByNumber(static_cast<int16_t>(d.KeyFieldNumber(i)), kf.field)) break;
      kf.position = kf.field.Position();
      kf.keyOffset = offset;
      kf.keySize = kf.field.KeySize();
      kf.descending = b[TIndexDesc::kFieldDescending + size_t(i)] != 0;
      kf.text = kf.field.Type() == kdtString;
      offset += kf.keySize + 1;
      k.fields.push_back(kf);
    }
    // Keys are built from the fields into keySize bytes: a descriptor whose
    // fields do not fit its key size is not used.
    if (slot != kIndexText && offset + (k.unique ? 0 : 4) > k.keySize) k.fields.clear();
  }
  if (activeIndex_ != kIndexNone) key_ = &keys_[size_t(activeIndex_)];
}

uint8_t TDataCursor::GetIndexCount() const {
  return open_ ? table_->IndexFile().GetIndexCount() : 0;
}

TIndexDesc TDataCursor::GetIndexDesc(int n) const {
  // A closed cursor or a slot out of range gives an empty descriptor instead of an error.
  if (!open_ || n < 0 || n > kIndexText) return TIndexDesc();
  return table_->IndexFile().GetIndexDesc(n);
}

bool TDataCursor::IndexExists(const std::string& name) const {
  return open_ && IndexNameExists(table_->IndexFile(), name);
}

bool TDataCursor::HasNoPrimaryKey() const {
  return open_ && table_->IndexFile().GetInternalPrimary();
}

// ---- table information
// ------------------------------------------------------------------------------

void TDataCursor::ReadFileStart(const char* extension, uint8_t* buffer, size_t n) const {
  // Reads the first n bytes of one of the table's files through a handler of its own, without
  // opening the table. The inner block ends the file access before the file is closed.
  TFileHandler f;
  f.SetFileName(database_->GetDirectory() + ForceExtension(tableName_, ".DAT", extension));
  f.SetInMemory(inMemory_ || database_->InMemory());
  f.Open();
  {
    TFileAccess access(f);
    f.Seek(0, 0);
    f.Read(buffer, n, false);
  }
  f.Close();
}

// header must have room for kHeaderSize bytes. On a closed cursor the file is read, and an
// encrypted table asks for its password here too; on an open one AfterOpen has already done so.
void TDataCursor::GetDataHeader(uint8_t* header) {
  if (open_) {
    table_->DataFile().CopyHeader(header);
    return;
  }
  ReadFileStart(".DAT", header, TDataFile::kHeaderSize);
  if (header[TDataFile::hEncrypted] == 1) {
    std::string password = GetShortString(header, TDataFile::hPassword, 15);
    // The header stores the password scrambled, and it has to be unscrambled before the session's
    // passwords are searched for it.
    UnscrambleBuffer(reinterpret_cast<uint8_t*>(password.data()), password.size(), kTextKey);
    AskForPassword(password);
  }
}

namespace {
struct THeaderImage {
  uint8_t bytes[TDataFile::kHeaderSize];
};
}  // namespace

// Defines a getter that takes OpenValue from the open table or else decodes ClosedValue from a
// header read for this one call. Only the chosen expression is evaluated, which matters because
// table_ is null while closed. Each call on a closed cursor reads the file again and may raise the
// password error. The slot count subtracts one because the header holds the next record's number:
// 101 means 100 slots.
#define KLUIS_HEADER_GETTER(Type, Name, OpenValue, ClosedValue) \
  Type TDataCursor::Name() {                                    \
    if (open_) return OpenValue;                                \
    THeaderImage h;                                             \
    GetDataHeader(h.bytes);                                     \
    return ClosedValue;                                         \
  }

KLUIS_HEADER_GETTER(uint16_t, GetRecordSize, table_->DataFile().GetRecordSize(),
                    GetU16(h.bytes, TDataFile::hRecordSize))
// An open cursor shows its own field list (a statement's result may show
// fewer or other fields than the table stores).
KLUIS_HEADER_GETTER(uint16_t, GetFieldCount, static_cast<uint16_t>(fields_.size()),
                    GetU16(h.bytes, TDataFile::hFieldCount))
KLUIS_HEADER_GETTER(uint16_t, GetLanguageId, table_->DataFile().GetLanguageID(),
                    GetU16(h.bytes, TDataFile::hLanguageId))
KLUIS_HEADER_GETTER(uint16_t, GetSortId, table_->DataFile().GetSortID(),
                    GetU16(h.bytes, TDataFile::hSortId))
KLUIS_HEADER_GETTER(int16_t, GetBlobFieldCount, table_->DataFile().GetBlobFieldCount(),
                    GetI16(h.bytes, TDataFile::hBlobFieldCount))
KLUIS_HEADER_GETTER(uint16_t, GetUserMajorVersion, table_->DataFile().GetUserMajorVersion(),
                    GetU16(h.bytes, TDataFile::hUserMajor))
KLUIS_HEADER_GETTER(uint16_t, GetUserMinorVersion, table_->DataFile().GetUserMinorVersion(),
                    GetU16(h.bytes, TDataFile::hUserMinor))
KLUIS_HEADER_GETTER(bool, GetEncrypted, table_->DataFile().GetEncrypted(),
                    h.bytes[TDataFile::hEncrypted] == 1)
KLUIS_HEADER_GETTER(int32_t, GetLastAutoIncValue, table_->DataFile().GetLastRecordID(),
                    GetI32(h.bytes, TDataFile::hLastRecordID))
KLUIS_HEADER_GETTER(int32_t, GetRecordSlotCount, table_->DataFile().GetPhysicalRecordCount(),
                    GetI32(h.bytes, TDataFile::hNextRecord) - 1)
#undef KLUIS_HEADER_GETTER

uint32_t TDataCursor::GetBlobBlockSize() {
  if (open_) return table_->DataFile().GetBlobBlockSize();
  THeaderImage h;
  GetDataHeader(h.bytes);
  const uint32_t size = GetU32(h.bytes, TDataFile::hBlobBlockSize);
  // A header without a block size stands for 512 bytes.
  return size == 0 ? 512 : size;
}

std::string TDataCursor::GetDescription() {
  if (open_) return table_->DataFile().GetDescription();
  THeaderImage h;
  GetDataHeader(h.bytes);
  std::string s = GetShortString(h.bytes, TDataFile::hDescription, 50);
  // An encrypted table keeps its description scrambled as well.
  if (h.bytes[TDataFile::hEncrypted] == 1)
    UnscrambleBuffer(reinterpret_cast<uint8_t*>(s.data()), s.size(), kTextKey);
  return s;
}

std::string TDataCursor::GetPassword() {
  if (open_) return table_->DataFile().GetPassword();
  THeaderImage h;
  GetDataHeader(h.bytes);
  // Empty for a table that is not encrypted. For one that is, GetDataHeader has already insisted
  // that the session knows the password.
  if (h.bytes[TDataFile::hEncrypted] != 1) return std::string();
  std::string s = GetShortString(h.bytes, TDataFile::hPassword, 15);
  UnscrambleBuffer(reinterpret_cast<uint8_t*>(s.data()), s.size(), kTextKey);
  return s;
}

void TDataCursor::SetLastAutoIncValue(int32_t v) {
  // Both refusals come before the write bracket, so a call that cannot succeed takes no lock. The
  // flush runs while the bracket is still held.
  if (!open_) RaiseError(KLUIS_NOCURRREC);
  CheckNotReadOnly();
  TCursorWrite write(*this);
  table_->DataFile().SetLastRecordID(v);
  FlushBuffers();
}

// The count is kept in the index file. For a closed table the data header is read first, since it
// tells whether the table is encrypted and asks for the password. A full page is read because it
// is unscrambled as a whole.
int32_t TDataCursor::GetTableRecordCount() {
  if (open_) return table_->IndexFile().GetRecordCount();
  uint8_t header[TDataFile::kHeaderSize];
  GetDataHeader(header);
  std::array<uint8_t, TIndexFile::kPageSize> page{};
  ReadFileStart(".IDX", page.data(), page.size());
  if (header[TDataFile::hEncrypted] == 1) UnscrambleBuffer(page.data(), page.size(), kDataKey);
  return GetI32(page.data(), TIndexFile::hRecordCount);
}

int32_t TDataCursor::GetBlobBlockCount() {
  // A closed cursor gives 0 as well, so 0 does not prove that the table has no BLOB blocks.
  if (!open_ || !table_->HasBlobs() || !table_->BlobFile().IsOpen()) return 0;
  return table_->BlobFile().GetBlockCount();
}

int32_t TDataCursor::BlobDataSize() {
  return static_cast<int32_t>(GetBlobBlockSize()) - static_cast<int32_t>(TBlock::kHeaderSize);
}

int32_t TDataCursor::BlocksForBytes(int64_t n) {
  // Rounds up to whole blocks, counting only the bytes left after the block header. With 500 such
  // bytes, 1000 bytes need 2 blocks and 1001 need 3.
  const int32_t d = BlobDataSize();
  if (d <= 0 || n <= 0) return 0;
  return static_cast<int32_t>((n + d - 1) / d);
}

// ---- handlers
// --------------------------------------------------------------------------------------------

bool TDataCursor::RequestPassword() {
  // Without a handler the answer is no.
  return onPassword_ ? onPassword_(*this) : false;
}

void TDataCursor::AskForPassword(const std::string& password) {
  // A handler that keeps answering yes without giving the session another
  // password would be asked forever: three asks at most, and none after an
  // answer that left the passwords as they were.
  constexpr int kMaxPasswordAsks = 3;
  const TDataSession& session = database_->Session();
  // The session is searched before each ask, so a known password never reaches the handler, and
  // the answer to the third ask is still tried before the limit raises the error.
  for (int asked = 0; !session.FindPassword(password); ++asked) {
    if (asked == kMaxPasswordAsks) RaiseError(KLUIS_NOTSUFFTABLERIGHTS);
    const std::vector<std::string> before = session.Passwords();
    if (!RequestPassword() || session.Passwords() == before) RaiseError(KLUIS_NOTSUFFTABLERIGHTS);
  }
}

// ---- change detection and locks
// -------------------------------------------------------------------

bool TDataCursor::SkipChecks() const {
  // When true, the read and write brackets take no table locks and look for no changes while
  // reading: an exclusive cursor has the table to itself, and a read-only attribute rules out
  // writers.
  return (exclusive_ && !cloneOfExclusive_) || readOnlyAttribute_;
}

// Any difference counts, not just a higher number. The BLOB counter is compared only while that
// file is open, since StoreCounters records 0 otherwise.
bool TDataCursor::CountersDiffer() const {
  if (dataCounter_ != table_->DataFile().GetChangeCount()) return true;
  if (indexCounter_ != table_->IndexFile().GetChangeCounter()) return true;
  return table_->HasBlobs() && table_->BlobFile().IsOpen() &&
         blobCounter_ != table_->BlobFile().GetChangeCount();
}

void TDataCursor::StoreCounters() {
  dataCounter_ = table_->DataFile().GetChangeCount();
  indexCounter_ = table_->IndexFile().GetChangeCounter();
  blobCounter_ =
      table_->HasBlobs() && table_->BlobFile().IsOpen() ? table_->BlobFile().GetChangeCount() : 0;
}

// Accepts the present counters as seen without a Resync, so that the next check does not take them
// for a change made elsewhere.
void TDataCursor::UpdateChangeState() {
  if (open_) StoreCounters();
}

// Brings descriptors, range, visible records and position in line with the table after a change.
// refreshing_ stops it from running inside itself, as the page reads it causes may end up in
// CheckForChanges.
void TDataCursor::Resync() {
  if (refreshing_) return;
  refreshing_ = true;
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{refreshing_};
  StoreCounters();
  LoadKeyDescs();
  // While the index is lent, only the descriptors are reloaded; the flag records that the rest of
  // the work is still owed.
  if (indexLent_) {
    resyncPending_ = true;
    return;
  }
  // The active index may have been deleted by the change; slot 0 is always present.
  if (activeIndex_ != kIndexNone && !keys_[size_t(activeIndex_)].present) SelectIndex(0);
  ComputeRangeBounds();
  BuildVisibleBitmap();
  if (!bof_ && !eof_) {
    if (physical_) {
      const int32_t n = recNo_;
      // Starting one before the current record lets the forward search find that record again. On
      // record 7 it starts from 6 and gives 7 if still visible, otherwise the next visible one.
      int32_t pos = n - 1, counter = 0;
      if (visible_->FindNext(pos, 1, counter)) {
        StandOnRecord(pos);
      } else {
        // No visible record is left from here on, so the cursor goes to the end. Its sequence
        // number is one past the last: 11 when 10 are visible.
        ResetPosition();
        bof_ = false;
        eof_ = true;
        seqNo_ = visibleCount_ + 1;
      }
    } else {
      // In index order the entry may have moved to another page, so it is searched by its key.
      RefindCurrentKey();
    }
  }
}

void TDataCursor::BeginRead() {
  // The depth is counted even when nothing else is done, so that each EndRead finds its match.
  // Only the outermost call locks and compares.
  if (readDepth_++ > 0 || !open_ || SkipChecks()) return;
  if (database_->Session().StrictChangeDetection()) {
    // readTaken_ is set only when this call obtained the lock; one held already is left for its
    // holder to release. Without strict detection no lock is taken here and only the counters are
    // compared.
    const bool held = table_->HoldsReadLock();
    table_->BeginRead();
    if (!held && table_->HoldsReadLock()) readTaken_ = true;
  }
  if (CountersDiffer()) Resync();
}

void TDataCursor::EndRead() {
  // A surplus call is harmless. readTaken_ is cleared before the table's EndRead, so a failure
  // there cannot lead to a second release.
  if (readDepth_ == 0) return;
  if (--readDepth_ > 0) return;
  if (readTaken_) {
    readTaken_ = false;
    table_->EndRead();
  }
}

// Called before a unit is read from file. True means that Resync ran and pages or buffers the
// caller holds may be outdated, so it must start over; false means it may go on.
bool TDataCursor::CheckForChanges() {
  if (!open_ || SkipChecks() || refreshing_) return false;
  // Under any of these locks no other writer can have changed the files, so there is nothing to
  // check.
  if (writeLocked_ || table_->HoldsWriteLock() || table_->HoldsTransactionLock() ||
      table_->HoldsTableReadLock() || table_->HoldsReadLock())
    return false;
  table_->BeginRead();
  if (table_->HoldsReadLock()) {
    // Inside a read bracket the lock is kept until the outermost EndRead, which also spares the
    // bracket's later reads this check. Outside one it is let go at once.
    if (readDepth_ > 0)
      readTaken_ = true;
    else
      table_->EndRead();
  }
  if (!CountersDiffer()) return false;
  Resync();
  return true;
}

std::array<int32_t, 3> TDataCursor::ChangeCounters() {
  if (!open_) RaiseError(KLUIS_NOCURRREC);
  // Outside a lock of this process the headers are read again; under one
  // they are the files' already.
  CheckForChanges();
  // Data, index and BLOB counter, in that order; the last is 0 without an open BLOB file.
  return {
      table_->DataFile().GetChangeCount(), table_->IndexFile().GetChangeCounter(),
      table_->HasBlobs() && table_->BlobFile().IsOpen() ? table_->BlobFile().GetChangeCount() : 0};
}

void TDataCursor::ReadLockTable() {
  if (!open_ || SkipChecks() || readOnly_) return;
  table_->ReadLockTable();
  // A writer may have finished while this call waited for the lock, so the counters are compared
  // only once it is held.
  if (CountersDiffer()) Resync();
}

void TDataCursor::ReadUnlockTable() {
  // The same conditions as in ReadLockTable, so that only a lock taken there is released.
  if (!open_ || SkipChecks() || readOnly_) return;
  table_->ReadUnlockTable();
}

void TDataCursor::WriteLockTable() {
  // Write locks do not nest: a second call does nothing, and the first WriteUnlockTable ends the
  // lock.
  if (writeLocked_) return;
  if (!SkipChecks()) {
    // A read lock of this cursor's own bracket would block its own writer
    // range: it is let go first (the write lock excludes every reader).
    if (readTaken_) {
      readTaken_ = false;
      table_->EndRead();
    }
    // Inside a transaction nothing reaches the files before the commit,
    // which takes the write lock for its own flush: a change made under the
    // transaction lock needs no writer ranges, so a statement does not take
    // and let go of them for every record.
    if (!(table_->InTransaction() && table_->HoldsTransactionLock())) table_->WriteLockTable();
  }
  // Set only once the lock is held, so that a failed attempt leaves nothing to undo, and before
  // Resync, whose page reads then skip the change check.
  writeLocked_ = true;
  if (CountersDiffer()) Resync();
}

void TDataCursor::WriteUnlockTable() {
  if (!writeLocked_) return;
  writeLocked_ = false;
  if (!SkipChecks()) table_->WriteUnlockTable();
}

void TDataCursor::Refresh() {
  if (!open_) return;
  // Resync runs even if the counters are equal, which is what sets this apart from the check
  // BeginRead makes.
  TCursorRead read(*this);
  Resync();
}
