// Record editing through a cursor: field access with the storing rules, new
// records with their defaults, the required/minimum/maximum checks, reading
// with a record lock, and append, modify and delete with their locks, index
// maintenance, record IDs, BLOB posting and buffer flushing. Every change of
// the indexes is one journalled change: a failure leaves them as they were.
#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>

#include "dbengine/kluisBlobBuffer.h"
#include "dbengine/kluisBlobFile.h"
#include "dbengine/kluisCursorGuards.h"
#include "dbengine/kluisDataFile.h"
#include "dbengine/kluisIndexCache.h"
#include "dbengine/kluisIndexDefs.h"
#include "dbengine/kluisIndexFile.h"
#include "dbengine/kluisLocale.h"
#include "dbengine/kluisTable.h"
#include "dbengine/kluisUtils.h"
#include "dbengine/sql/exprEval.h"
#include "dbengine/sql/fieldBcd.h"
#include "dbengine/sql/recordsBitmap.h"
#include "dbengine/sql/sqlLiterals.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"
#include "platform/scopeGuard.h"

using namespace kluis;

namespace {

// Today and now in the local time zone: day number (day 1 = 0001-01-01) and
// milliseconds since midnight.
void LocalNow(int32_t& dayNumber, int32_t& msOfDay) {
  std::timespec ts{};
  std::timespec_get(&ts, TIME_UTC);
  std::tm local{};
  const std::time_t t = ts.tv_sec;
  localtime_r(&t, &local);
  dayNumber = sqldate::EncodeDayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  msOfDay = ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
            static_cast<int32_t>(ts.tv_nsec / 1000000);
}

int Compare3(double a, double b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace

// ---- fields
// --------------------------------------------------------------------------------------

int32_t TDataCursor::GetRecordNumber(const uint8_t* record) {
  return GetI32(record, 1);
}

int32_t TDataCursor::GetRecordAutoInc(const uint8_t* record) {
  return GetI32(record, 5);
}

void TDataCursor::SetRecordAutoInc(uint8_t* record, int32_t v) {
  PutI32(record, 5, v);
}

void TDataCursor::ClearRecord(uint8_t* buffer) const {
  std::memset(buffer, 0, recordBufferSize_);
}

bool TDataCursor::GetField(int position, const uint8_t* record, void* value) const {
  const TFieldDesc& f = FieldDescAt(position);
  if (f.IsAutoInc()) {
    if (value != nullptr) std::memcpy(value, record + kAutoIncOffset, 4);
    return false;
  }
  const size_t size = f.Type() == kdtBlob ? 4 : f.PhysicalSize();
  const uint8_t* at = record + f.Offset();
  if (value != nullptr) {
    std::memset(value, 0, size);
    std::memcpy(value, at + 1, size);
  }
  return at[0] == 0;
}

bool TDataCursor::GetFieldByNumber(int16_t number, const uint8_t* record, void* value) const {
  TFieldDesc f;
  GetFieldDescByNumber(number, f);
  return GetField(f.Position(), record, value);
}

void TDataCursor::PutFieldByNumber(int16_t number, uint8_t* record, const void* value) {
  TFieldDesc f;
  GetFieldDescByNumber(number, f);
  PutField(f.Position(), record, value);
}

void TDataCursor::PutField(int position, uint8_t* record, const void* value) {
  const TFieldDesc& f = FieldDescAt(position);
  if (f.Computed() && !evaluating_) return;
  const size_t size = f.PhysicalSize();
  uint8_t* at = record + f.Offset();
  if (value == nullptr) {
    if (!f.IsAutoInc()) {
      at[0] = 0;
      std::memset(at + 1, 0, f.Type() == kdtBlob ? 4 : size);
    }
  } else {
    const uint8_t* v = static_cast<const uint8_t*>(value);
    switch (f.Type()) {
      case kdtString: {
        std::string_view text(reinterpret_cast<const char*>(v),
                              strnlen(reinterpret_cast<const char*>(v), 65535));
        while (!text.empty() && text.back() == ' ')
          text.remove_suffix(1);
        std::string cased;
        if (f.CharCase() == kccLower || f.CharCase() == kccUpper) {
          cased = f.CharCase() == kccLower ? LowerCaseText(languageId_, sortId_, text)
                                           : UpperCaseText(languageId_, sortId_, text);
          text = cased;
        }
        const size_t n = Utf8FitLength(text, size > 0 ? size - 1 : 0);
        std::memset(at + 1, 0, size);
        std::memcpy(at + 1, text.data(), n);
        at[0] = n > 0 ? 1 : 0;
        break;
      }
      case kdtBlob:
        std::memcpy(at + 1, v, 4);
        at[0] = GetI32(v, 0) != 0 ? 1 : 0;
        break;
      case kdtBoolean:
        PutU16(at + 1, 0, GetU16(v, 0) != 0 ? 1 : 0);
        at[0] = 1;
        break;
      default:
        if (f.IsAutoInc()) {
          std::memcpy(record + kAutoIncOffset, v, 4);
        } else {
          std::memcpy(at + 1, v, size);
          at[0] = 1;
        }
        break;
    }
  }
  if (hasComputed_ && !f.Computed() && !evaluating_) EvaluateComputedFields(record);
}

namespace {
struct TComputeContext {
  TDataCursor* cursor;
  uint8_t* record;
};
}  // namespace

void TDataCursor::EvaluateComputedFields(uint8_t* record) {
  if (!hasComputed_ || evaluating_) return;
  evaluating_ = true;
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{evaluating_};
  TComputeContext context{this, record};
  // Field references read the buffer: text as text, memos whole, the rest as
  // their raw bytes. They name the stored table's fields, whatever field list
  // the cursor shows.
  auto column = [](void* ctx, void*, TExpToken* result) {
    auto* c = static_cast<TComputeContext*>(ctx);
    TFieldDesc f;
    if (!c->cursor->Table()->DataFile().FindFieldDesc(static_cast<int16_t>(result->FieldNumber), f))
      c->cursor->GetFieldDescByNumber(static_cast<int16_t>(result->FieldNumber), f);
    const uint8_t* at = c->record + (f.IsAutoInc() ? kAutoIncOffset - 1 : f.Offset());
    result->IsNull = !f.IsAutoInc() && at[0] == 0;
    if (result->IsNull) return;
    if (f.Type() == kdtBlob) {
      std::string memo;
      if (c->cursor->ReadWholeBlob(f.Position(), c->record, false, bomRead, memo) != 0)
        result->IsNull = true;
      else
        result->PutText(memo);
      return;
    }
    if (f.Type() == kdtString) {
      result->PutText(
          std::string_view(reinterpret_cast<const char*>(at + 1),
                           strnlen(reinterpret_cast<const char*>(at + 1), f.PhysicalSize())));
      return;
    }
    result->ReserveValue(f.PhysicalSize());
    std::memcpy(result->Value(), at + 1, f.PhysicalSize());
    result->SetDataSize(f.PhysicalSize());
  };
  for (size_t i = 0; i < fields_.size(); ++i) {
    const TFieldDesc& f = fields_[i];
    if (!f.Computed() || expressions_[i] == nullptr) continue;
    TExpToken* value =
        EvaluateExpression(expressions_[i], record, &context, sortId_, languageId_, column);
    uint8_t* at = record + f.Offset();
    std::memset(at, 0, size_t(f.PhysicalSize()) + 1);
    if (value != nullptr && !value->IsNull) {
      std::memcpy(at + 1, value->Value(),
                  std::min<size_t>(size_t(std::max(value->DataSize, 0)), f.PhysicalSize()));
      at[0] = 1;
    }
    PushExpToken(value);
  }
}

// ---- new records and checks
// -----------------------------------------------------------------------

void TDataCursor::StoreDefault(const TFieldDesc& f, int position, uint8_t* record) {
  const std::string text = f.DefaultValue();
  uint8_t value[16] = {};
  int32_t day = 0, ms = 0;
  int64_t whole = 0;
  double real = 0;
  auto isWord = [&](const char* w) { return SameName(text, w); };
  switch (f.Type()) {
    case kdtString:
      PutField(position, record, text.c_str());
      return;
    case kdtDate:
      if (isWord("CURRENT_DATE"))
        LocalNow(day, ms);
      else if (!sqldate::ParseSqlDate(text, day))
        return;
      PutI32(value, 0, day);
      break;
    case kdtBoolean:
      PutU16(value, 0, SameName(text, "TRUE") ? 1 : 0);
      break;
    case kdtSmallInt:
    case kdtInteger:
    case kdtWord:
    case kdtLargeInt:
      if (!sqldate::ParseSqlInteger(text, whole)) return;
      if (f.Type() == kdtSmallInt) PutI16(value, 0, static_cast<int16_t>(whole));
      if (f.Type() == kdtWord) PutU16(value, 0, static_cast<uint16_t>(whole));
      if (f.Type() == kdtInteger) PutI32(value, 0, static_cast<int32_t>(whole));
      if (f.Type() == kdtLargeInt) PutI64(value, 0, whole);
      break;
    case kdtFloat:
      if (!sqldate::ParseSqlFloat(text, real)) return;
      PutF64(value, 0, real);
      break;
    case kdtBcd: {
      int64_t amount = 0;
      if (!sqldate::ParseSqlCurr(text, amount)) return;
      uint8_t bcd[fieldbcd::kSize];
      CurrToFieldBcd(f.Scale(), bcd, amount);
      PutField(position, record, bcd);
      return;
    }
    case kdtTime:
      if (isWord("CURRENT_TIME"))
        LocalNow(day, ms);
      else if (!sqldate::ParseSqlTime(text, ms))
        return;
      PutI32(value, 0, ms);
      break;
    case kdtTimeStamp:
      if (isWord("CURRENT_TIMESTAMP")) {
        LocalNow(day, ms);
      } else if (isWord("CURRENT_DATE")) {
        LocalNow(day, ms);
        ms = 0;
      } else if (isWord("CURRENT_TIME")) {
        LocalNow(day, ms);
        day = sqldate::kDayNumberOf18991230;
      } else if (!sqldate::ParseSqlDateTime(text, day, ms)) {
        return;
      }
      PutF64(value, 0, double(day) * sqldate::kMsPerDay + ms);
      break;
    default:
      return;
  }
  PutField(position, record, value);
}

void TDataCursor::InitRecord(uint8_t* buffer) {
  ClearRecord(buffer);
  if (!hasDefaults_) return;
  for (size_t i = 0; i < fields_.size(); ++i) {
    const TFieldDesc& f = fields_[i];
    if (f.Computed() || f.DefaultValue().empty()) continue;
    StoreDefault(f, static_cast<int>(i + 1), buffer);
  }
}

bool TDataCursor::CheckMinMax(const TFieldDesc& f, const uint8_t* value, const std::string& limit,
                              bool minimum) {
  int c = 0;
  int32_t day = 0, ms = 0;
  int64_t whole = 0;
  double real = 0;
  switch (f.Type()) {
    case kdtString: {
      const std::string_view text(reinterpret_cast<const char*>(value),
                                  strnlen(reinterpret_cast<const char*>(value), f.PhysicalSize()));
      c = CompareText(languageId_, sortId_, text, false, 0, limit);
      break;
    }
    case kdtDate:
      if (!sqldate::ParseSqlDate(limit, day)) return true;
      c = Compare3(GetI32(value, 0), day);
      break;
    case kdtTime:
      if (!sqldate::ParseSqlTime(limit, ms)) return true;
      c = Compare3(GetI32(value, 0), ms);
      break;
    case kdtTimeStamp:
      if (!sqldate::ParseSqlDateTime(limit, day, ms)) return true;
      c = Compare3(GetF64(value, 0), double(day) * sqldate::kMsPerDay + ms);
      break;
    case kdtSmallInt:
    case kdtInteger:
    case kdtWord:
    case kdtLargeInt: {
      if (!sqldate::ParseSqlInteger(limit, whole)) return true;
      int64_t v = f.Type() == kdtSmallInt  ? GetI16(value, 0)
                  : f.Type() == kdtWord    ? GetU16(value, 0)
                  : f.Type() == kdtInteger ? GetI32(value, 0)
                                           : GetI64(value, 0);
      if (f.IsAutoInc()) v = GetI32(value, 0);
      c = v < whole ? -1 : v > whole ? 1 : 0;
      break;
    }
    case kdtFloat:
      if (!sqldate::ParseSqlFloat(limit, real)) return true;
      c = Compare3(GetF64(value, 0), real);
      break;
    case kdtBcd: {
      int64_t amount = 0;
      if (!sqldate::ParseSqlCurr(limit, amount)) return true;
      const int64_t v = FieldBcdToCurr(value);
      c = v < amount ? -1 : v > amount ? 1 : 0;
      break;
    }
    default:
      return true;
  }
  return minimum ? c >= 0 : c <= 0;
}

void TDataCursor::CheckRecord(const uint8_t* record) {
  if (!hasChecks_) return;
  for (const TFieldDesc& f : fields_) {
    if (f.Computed()) continue;
    const bool isNull = !f.IsAutoInc() && record[f.Offset()] == 0;
    if (f.Required() && isNull) RaiseFieldError(KLUIS_REQDERR, f.Name());
    // A NULL has no value to hold against a minimum or maximum.
    if (isNull) continue;
    const uint8_t* value = f.IsAutoInc() ? record + kAutoIncOffset : record + f.Offset() + 1;
    const std::string minimum = f.MinValue(), maximum = f.MaxValue();
    if (!minimum.empty() && !CheckMinMax(f, value, minimum, true))
      RaiseFieldError(KLUIS_MINVALERR, f.Name());
    if (!maximum.empty() && !CheckMinMax(f, value, maximum, false))
      RaiseFieldError(KLUIS_MAXVALERR, f.Name());
  }
}

// ---- reading and locking
// ------------------------------------------------------------------------------

TRecord* TDataCursor::HoldRecord(int32_t n) {
  TRecord* r = nullptr;
  // False means the cursor refreshed itself after another writer's change:
  // the record is asked for again.
  while (!table_->DataFile().GetRecord(this, n, r, 1, false, false)) {
  }
  return r;
}

int32_t TDataCursor::ReadCurrentRecord(std::vector<uint8_t>& image) {
  if (bof_ || eof_) RaiseError(KLUIS_NOCURRREC);
  const int32_t n = recNo_;
  if (!ReadRecordImage(n, image)) RaiseError(KLUIS_KEYORRECDELETED);
  return n;
}

bool TDataCursor::ReadRecordImage(int32_t n, std::vector<uint8_t>& image) {
  image.clear();
  if (n < 1 || n > table_->DataFile().GetPhysicalRecordCount()) return false;
  TRecord* r = HoldRecord(n);
  const bool live = !r->GetDeleted();
  image.assign(r->GetData(), r->GetData() + recordSize_);
  table_->DataFile().ReleaseRecord(r);
  image.resize(recordBufferSize_, 0);
  if (!live) image.clear();
  return live;
}

void TDataCursor::LockRecord(int32_t n) {
  if (!open_ || SkipChecks()) return;
  if (n == 0) n = recNo_;
  if (n <= 0) RaiseError(KLUIS_NOCURRREC);
  if (lockedRecord_ == n) return;
  if (table_->IsCursorLocked(n)) RaiseError(KLUIS_RECLOCKFAILED);
  const bool changed = LockTableRecord(n);
  table_->MarkCursorLock(n);
  if (lockedRecord_ != 0) UnlockRecord(lockedRecord_);
  lockedRecord_ = n;
  if (changed || CountersDiffer()) Resync();
}

void TDataCursor::LockVisibleRecords() {
  if (!open_ || SkipChecks() || !bitmapsInUse_ || visible_->Size() == 0) return;
  table_->LockRecordsAhead(*visible_);
}

bool TDataCursor::LockTableRecord(int32_t n) {
  // The table takes its shared read access for the lock and keeps it: this
  // cursor lets it go with its read bracket (or at once outside one), so a
  // later write lock of its own does not wait for itself.
  const bool held = table_->HoldsReadLock();
  const bool changed = table_->LockRecord(n);
  if (!held && table_->HoldsReadLock()) {
    if (readDepth_ > 0)
      readTaken_ = true;
    else
      table_->EndRead();
  }
  return changed;
}

void TDataCursor::UnlockRecord(int32_t n) {
  if (!open_ || SkipChecks()) return;
  if (n == 0) n = lockedRecord_ != 0 ? lockedRecord_ : recNo_;
  if (n <= 0) return;
  table_->ForgetCursorLock(n);
  if (n == lockedRecord_) lockedRecord_ = 0;
  table_->UnlockRecord(n);
}

bool TDataCursor::GetCurrentRecord(uint8_t* buffer, bool lock) {
  if (!open_) RaiseError(KLUIS_NOCURRREC);
  TCursorRead read(*this);
  auto noRecord = [&] {
    if (buffer != nullptr) ClearRecord(buffer);
    read.Done();
    return false;
  };
  if (bof_ || eof_) return noRecord();
  if (lock) {
    const bool pessimistic = database_->Session().LockProtocol() == lpPessimistic;
    if (pessimistic) LockRecord(recNo_);
    if (!exclusive_ && buffer != nullptr) {
      // Into the buffer a modify or delete reads the stored record into anyway.
      std::vector<uint8_t>& now = storedImage_;
      // The lock just checked the table for other writers' changes, so where
      // the record cache's newest entry is this record with the buffer's
      // bytes (a walk's step has just read it), it is what a read finds.
      if (pessimistic && NewestIsCurrent(recNo_, buffer)) {
        now.assign(buffer, buffer + recordSize_);
        now.resize(recordBufferSize_, 0);
      } else if (!ReadRecordImage(recNo_, now) ||
                 std::memcmp(now.data(), buffer, recordSize_) != 0) {
        if (pessimistic) UnlockRecord(recNo_);
        RaiseError(KLUIS_KEYORRECDELETED);
      }
      // The check just took this record from the record cache, where a load
      // would find it again; scan reads load from their own run instead.
      if (!scanReads_) {
        TakeCurrentRecord(now.data(), buffer);
        read.Done();
        return true;
      }
    }
  }
  if (!LoadCurrentRecord(buffer, 1)) return noRecord();
  read.Done();
  return true;
}

bool TDataCursor::NewestIsCurrent(int32_t n, const uint8_t* image) const {
  if (bof_ || eof_ || recNo_ != n) return false;
  const TRecord* r = table_->DataFile().NewestBuffer();
  return r != nullptr && r->Number() == n && !r->GetDeleted() &&
         std::memcmp(r->GetData(), image, recordSize_) == 0;
}

bool TDataCursor::GetModifiedRecord(int32_t n, uint8_t* buffer) {
  if (!open_) RaiseError(KLUIS_NOCURRREC);
  TCursorRead read(*this);
  if (NewestIsCurrent(n, recordBuffer_.data())) {
    TakeCurrentRecord(recordBuffer_.data(), buffer);
    read.Done();
    return true;
  }
  const bool found = GetCurrentRecord(buffer, false);
  read.Done();
  return found;
}

void TDataCursor::CancelRecord() {
  if (!open_) return;
  if (database_->Session().LockProtocol() == lpOptimistic)
    modifyRefused_ = false;
  else if (lockedRecord_ != 0)
    UnlockRecord(lockedRecord_);
}

void TDataCursor::WriteRecordBlobs(uint8_t* record) {
  AssignBlobStamps(record, true);
  WriteModifiedBlobs();
  StoreBlobReferences(record, true);
  FreeAllBlobs(false);
}

std::exception_ptr TDataCursor::FlushBuffersCatching() {
  try {
    FlushBuffers();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

void TDataCursor::FlushBuffers(bool force) {
  if (!open_ || readOnly_) return;
  if (!(exclusive_ && !cloneOfExclusive_))
    table_->FlushBuffers({.announceData = true,
                          .forceToDevice = force,
                          .announceBlob = table_->HasBlobs(),
                          .announceIndex = true});
  else if (force)
    table_->FlushBuffers({.forceToDevice = true});
  StoreCounters();
}

// ---- keys of a record in every index
// ----------------------------------------------------------------

template <class Visit>
void TDataCursor::ForEachKeyIndex(Visit visit) {
  TIndexFile& file = table_->IndexFile();
  for (int n = file.GetInternalPrimary() ? 1 : 0; n <= file.GetIndexCount(); ++n) {
    UseIndexNumber(n);
    if (!key_->fields.empty()) visit();
  }
}

// Keys of any index, and the four bytes a key of an index that is not
// unique adds, fit here.
constexpr size_t kKeyRoom = kMaxKeyBytes + 4;

// Uniqueness is checked by the descent that inserts each key: a key equal to
// one there raises the key violation, and the caller's journalled change puts
// every index back. An SQL statement's own cursor is checked alike.
void TDataCursor::InsertRecordKeys(const uint8_t* record, int32_t recordNumber) {
  TIndexRestore restore(*this);
  uint8_t key[kKeyRoom];
  ForEachKeyIndex([&] {
    BuildKey(record, key);
    if (!InsertKey(key, recordNumber, key_->unique)) RaiseKeyViolation();
  });
}

namespace {
// Whether two records hold the same bytes wherever a key of the index is
// built from (each key field's null byte and stored bytes, the record ID of
// an AUTOINC field or of the tie-break of an index that is not unique): the
// two keys are then the same without being built.
bool SameKeySource(const TKeyDesc& k, const uint8_t* a, const uint8_t* b) {
  const auto sameId = [&] { return std::memcmp(a + kAutoIncOffset, b + kAutoIncOffset, 4) == 0; };
  if (!k.unique && !sameId()) return false;
  for (const TKeyDesc::TKeyField& kf : k.fields) {
    const TFieldDesc& f = kf.field;
    if (f.IsAutoInc()
            ? !sameId()
            : std::memcmp(a + f.Offset(), b + f.Offset(), size_t(f.PhysicalSize()) + 1) != 0)
      return false;
  }
  return true;
}
}  // namespace

bool TDataCursor::ReplaceRecordKeys(const uint8_t* newRecord, const uint8_t* oldRecord,
                                    int32_t recordNumber) {
  TIndexRestore restore(*this);
  uint8_t key[kKeyRoom], old[kKeyRoom];
  bool changed = false;
  ForEachKeyIndex([&] {
    if (SameKeySource(*key_, newRecord, oldRecord)) return;
    BuildKey(newRecord, key);
    BuildKey(oldRecord, old);
    if (std::memcmp(key, old, key_->keySize) == 0) return;
    if (!ReplaceKey(old, key, recordNumber, key_->unique)) RaiseKeyViolation();
    changed = true;
  });
  const int32_t newId = GetI32(newRecord, 5), oldId = GetI32(oldRecord, 5);
  if (newId != oldId) {
    UseIndexNumber(kIndexDeleted);
    BuildRecordIdKey(false, newId, key);
    BuildRecordIdKey(false, oldId, old);
    if (!ReplaceKey(old, key, recordNumber, suppressAutoInc_)) RaiseKeyViolation();
    changed = true;
  }
  return changed;
}

void TDataCursor::DeleteRecordKeys(const uint8_t* record) {
  TIndexRestore restore(*this);
  uint8_t key[kKeyRoom];
  ForEachKeyIndex([&] {
    BuildKey(record, key);
    DeleteKey(key);
  });
}

// ---- append, modify, delete
// --------------------------------------------------------------------------

void TDataCursor::AppendRecord(uint8_t* buffer, bool reposition) {
  if (!open_) RaiseError(KLUIS_NOCURRREC);
  CheckNotReadOnly();
  CheckRecord(buffer);
  TCursorWrite write(*this);
  TIndexRestore restore(*this);
  TDataFile& data = table_->DataFile();
  TIndexFile& file = table_->IndexFile();
  // The record ID goes into the keys of indexes that are not unique; the
  // checks run before anything changes, so a key violation changes nothing.
  if (!suppressAutoInc_) {
    if (data.GetLastRecordID() >= 2147483647) RaiseError(KLUIS_TABLEFULL);
    PutI32(buffer, 5, data.GetLastRecordID() + 1);
  }
  const int32_t id = GetI32(buffer, 5);
  // A key violation found while the keys go in gives back the record ID and
  // the record, as if nothing had been asked.
  std::array<uint8_t, TDataFile::kHeaderSize> headerBefore;
  data.CopyHeader(headerBefore.data());
  if (!suppressAutoInc_) data.NextRecordID();
  const int32_t firstFree = data.GetFirstFree();
  TRecord* rec = nullptr;
  if (!data.AllocateRecord(this, rec)) RaiseError(KLUIS_FILECORRUPT);
  const int32_t n = rec->RecordNumber;
  const bool reused = rec->GetDeleted();
  const int32_t oldId = rec->GetRecordID();
  PutI32(buffer, 1, n);
  buffer[0] = 0;
  bool locked = false;
  TIndexPageCache& pages = Pages();
  pages.BeginChange();
  try {
    if (!SkipChecks() && !table_->IsCursorLocked(n)) {
      if (!reused) table_->LockNewRecordsAhead(n);
      LockTableRecord(n);
      locked = true;
    }
    InsertRecordKeys(buffer, n);
    UseIndexNumber(kIndexDeleted);
    uint8_t key[kDeletedKeySize], old[kDeletedKeySize];
    BuildRecordIdKey(false, id, key);
    // A reused record's deleted key, when it is there, gives way to the new one.
    BuildRecordIdKey(true, oldId, old);
    const bool added = reused ? ReplaceKey(old, key, n, suppressAutoInc_, true)
                              : InsertKey(key, n, suppressAutoInc_);
    if (!added) RaiseKeyViolation();
    file.IncRecordCount();
    if (keys_[kIndexText].present) AddTextIndexWords(buffer);
    if (table_->HasBlobs()) WriteRecordBlobs(buffer);
    pages.EndChange(true);
  } catch (const EKluisEngineError& e) {
    pages.EndChange(false);
    try {
      data.UndoAllocate(rec, firstFree);
      // Nothing else of the record file changed before the keys went in.
      if (e.ErrorCode == KLUIS_KEYVIOL) data.RestoreHeader(headerBefore.data());
      if (locked) table_->UnlockRecord(n);
    } catch (const EKluisEngineError&) {
      // The insert's own error is the one to report.
    }
    throw;
  } catch (...) {
    pages.EndChange(false);
    try {
      data.UndoAllocate(rec, firstFree);
      if (locked) table_->UnlockRecord(n);
    } catch (const EKluisEngineError&) {
      // The insert's own error is the one to report.
    }
    throw;
  }
  if (suppressAutoInc_ && id > data.GetLastRecordID()) data.SetLastRecordID(id);
  rec->SetDeleted(false);
  PutI32(rec->GetData(), 1, n);
  rec->SetRecordID(id);
  rec->SetData(buffer);
  std::memcpy(recordBuffer_.data(), rec->GetData(), recordSize_);
  data.ReleaseRecord(rec);
  const std::exception_ptr failure = FlushBuffersCatching();
  if (locked) table_->UnlockRecord(n);
  restore.Restore();
  NoteRecordChange(n, 1, recordBuffer_.data());
  if (reposition) RepositionAfterChange(n, recordBuffer_.data());
  write.Done();
  if (failure) std::rethrow_exception(failure);
}

void TDataCursor::ModifyRecord(uint8_t* buffer, const TModifyOptions& options) {
  if (!open_) RaiseError(KLUIS_NOCURRREC);
  CheckNotReadOnly();
  CheckRecord(buffer);
  const bool optimistic = database_->Session().LockProtocol() == lpOptimistic;
  std::vector<uint8_t> asRead;
  if (optimistic && !exclusive_) asRead = recordBuffer_;
  TCursorWrite write(*this);
  // A check before the edit (GetCurrentRecord(..., true)) left the stored
  // image here as a read would give it again.
  std::vector<uint8_t>& old = storedImage_;
  const bool checked = old.size() == recordBufferSize_ && NewestIsCurrent(recNo_, old.data());
  const int32_t n = checked ? recNo_ : ReadCurrentRecord(old);
  bool lockedHere = false;
  if (optimistic && !exclusive_) {
    if (modifyRefused_ || std::memcmp(old.data(), asRead.data(), recordSize_) != 0) {
      modifyRefused_ = true;
      RaiseError(KLUIS_KEYORRECDELETED);
    }
  }
  if (!SkipChecks() && lockedRecord_ != n) {
    LockRecord(n);
    lockedHere = true;
  }
  struct TUnlock {
    TDataCursor& c;
    int32_t n;
    bool& active;
    ~TUnlock() {
      if (active) try {
          c.UnlockRecord(n);
        } catch (const EKluisEngineError&) {
          // The edit's own error is the one to report; a destructor cannot.
        }
    }
  } unlocker{*this, n, lockedHere};
  TIndexRestore restore(*this);
  TDataFile& data = table_->DataFile();
  if (suppressAutoInc_) {
    if (GetI32(buffer, 5) > data.GetLastRecordID()) data.SetLastRecordID(GetI32(buffer, 5));
  } else {
    PutI32(buffer, 5, GetI32(old.data(), 5));
  }
  PutI32(buffer, 1, n);
  buffer[0] = 0;
  TIndexPageCache& pages = Pages();
  pages.BeginChange();
  const bool indexChanged = platform::UndoOnFailure(
      [&] {
        bool changed = ReplaceRecordKeys(buffer, old.data(), n);
        if (keys_[kIndexText].present)
          changed = UpdateTextIndexWords(buffer, old.data()) || changed;
        if (table_->HasBlobs()) WriteRecordBlobs(buffer);
        pages.EndChange(true);
        return changed;
      },
      [&] { pages.EndChange(false); });
  TRecord* rec = HoldRecord(n);
  rec->SetData(buffer);
  rec->SetRecordID(GetI32(buffer, 5));
  std::memcpy(recordBuffer_.data(), rec->GetData(), recordSize_);
  data.ReleaseRecord(rec);
  if (!(exclusive_ && !cloneOfExclusive_))
    table_->FlushBuffers(
        {.announceData = true, .announceBlob = table_->HasBlobs(), .announceIndex = indexChanged});
  StoreCounters();
  if (options.unlock && !optimistic && lockedRecord_ == n) {
    lockedHere = false;
    UnlockRecord(n);
  }
  if (optimistic && lockedHere) {
    lockedHere = false;
    UnlockRecord(n);
  }
  restore.Restore();
  NoteRecordChange(n, 0, recordBuffer_.data(), old.data());
  if (options.reposition) {
    RepositionAfterChange(n, recordBuffer_.data());
  } else {
    // The cursor stays on the record, visible or not: the next step goes on
    // from where it stood, past no record. Its place among the visible
    // records is counted again when asked.
    seqKnown_ = false;
  }
  write.Done();
}

void TDataCursor::DeleteRecord(uint8_t* buffer, bool reposition) {
  if (!open_) RaiseError(KLUIS_NOCURRREC);
  CheckNotReadOnly();
  TCursorWrite write(*this);
  std::vector<uint8_t>& old = storedImage_;
  const int32_t n = ReadCurrentRecord(old);
  bool lockedHere = false;
  if (!SkipChecks()) {
    if (table_->IsCursorLocked(n)) {
      if (lockedRecord_ != n) RaiseError(KLUIS_RECLOCKFAILED);
      FreeAllBlobs(true);
    } else {
      if (buffer != nullptr && std::memcmp(old.data(), buffer, recordSize_) != 0)
        RaiseError(KLUIS_KEYORRECDELETED);
      LockRecord(n);
      lockedHere = true;
    }
  } else {
    FreeAllBlobs(true);
  }
  TIndexRestore restore(*this);
  TIndexPageCache& pages = Pages();
  pages.BeginChange();
  auto undoChange = platform::OnFailure([&] {
    pages.EndChange(false);
    if (lockedHere) UnlockRecord(n);
  });
  DeleteRecordKeys(old.data());
  UseIndexNumber(kIndexDeleted);
  uint8_t key[kDeletedKeySize], live[kDeletedKeySize];
  const int32_t id = GetI32(old.data(), 5);
  BuildRecordIdKey(false, id, live);
  BuildRecordIdKey(true, id, key);
  ReplaceKey(live, key, n);
  table_->IndexFile().DecRecordCount();
  if (table_->HasBlobs()) {
    TruncateRecordBlobs(old.data());
    if (keys_[kIndexText].present) RemoveTextIndexWords(old.data());
    WriteRecordBlobs(old.data());
  } else if (keys_[kIndexText].present) {
    RemoveTextIndexWords(old.data());
  }
  pages.EndChange(true);
  undoChange.Dismiss();
  TDataFile& data = table_->DataFile();
  TRecord* rec = HoldRecord(n);
  if (table_->HasBlobs()) rec->SetData(old.data());
  data.FreeRecord(rec);
  data.ReleaseRecord(rec);
  const std::exception_ptr failure = FlushBuffersCatching();
  restore.Restore();
  NoteRecordChange(n, -1);
  // The cursor stays between its neighbours: the next read continues with
  // the record after the deleted one.
  leafPage_ = leafPos_ = 0;
  seqKnown_ = false;
  (void)reposition;
  if (lockedRecord_ == n || lockedHere) UnlockRecord(n);
  write.Done();
  if (failure) std::rethrow_exception(failure);
}

bool TDataCursor::CloneCurrentRecord(uint8_t* buffer) {
  if (!open_) RaiseError(KLUIS_NOCURRREC);
  TCursorRead read(*this);
  std::vector<uint8_t> source(recordBufferSize_);
  if (bof_ || eof_ || !LoadCurrentRecord(source.data(), 1)) {
    read.Done();
    return false;
  }
  ClearRecord(buffer);
  std::vector<uint8_t> value(256);
  for (size_t i = 0; i < fields_.size(); ++i) {
    const TFieldDesc& f = fields_[i];
    const int position = static_cast<int>(i + 1);
    if (f.Computed() || f.IsAutoInc()) continue;
    if (source[f.Offset()] == 0) continue;
    if (f.Type() == kdtBlob) {
      // The copy gets a BLOB of its own.
      std::string bytes;
      CheckError(ReadWholeBlob(position, source.data(), false, bomRead, bytes));
      OpenBlob(position, buffer, {.mode = bomWrite});
      PutBlob(position, buffer, false, uint32_t(bytes.size()), bytes.data(), 0);
      continue;
    }
    value.assign(f.PhysicalSize() + 1u, 0);
    GetField(position, source.data(), value.data());
    PutField(position, buffer, value.data());
  }
  if (suppressAutoInc_) PutI32(buffer, 5, GetI32(source.data(), 5));
  read.Done();
  return true;
}
