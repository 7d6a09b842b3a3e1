// SELECT: opening the source tables, the choice between the driving table's
// own cursor (a live result) and a canned result table, the result table, the
// row loop that fills it, the single group of an aggregate-only list, UNION,
// WITH LOCKS, TOP and MaxRowCount.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "dbengine/kluisRecordSort.h"
#include "dbengine/kluisTable.h"
#include "dbengine/kluisUtils.h"
#include "dbengine/sql/exprEval.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/exprTypes.h"
#include "dbengine/sql/fieldBcd.h"
#include "dbengine/sql/sqlQuery.h"
#include "dbengine/sql/sqlResultRecord.h"
#include "dbengine/sql/sqlSource.h"
#include "dbengine/sql/sqlStatement.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"
#include "kluis/kluisTableMaintenance.h"
#include "platform/scopeGuard.h"

using namespace kluis;

namespace {

// A whole number, float or BCD value as a number of the result's type.
void StoreNumber(uint8_t* out, uint8_t type, uint8_t decimals, long double v) {
  switch (type) {
    case kdtSmallInt:
      PutI16(out, 0, static_cast<int16_t>(v));
      break;
    case kdtWord:
    case kdtBoolean:
      PutU16(out, 0, static_cast<uint16_t>(v));
      break;
    case kdtInteger:
    case kdtDate:
    case kdtTime:
      PutI32(out, 0, static_cast<int32_t>(v));
      break;
    case kdtLargeInt:
      PutI64(out, 0, static_cast<int64_t>(v));
      break;
    case kdtFloat:
    case kdtTimeStamp:
      PutF64(out, 0, static_cast<double>(v));
      break;
    case kdtBcd:
      CurrToFieldBcd(decimals, out, static_cast<int64_t>(std::llround(v * 10000)));
      break;
    default:
      break;
  }
}

long double NumberOf(uint8_t type, const uint8_t* v) {
  switch (type) {
    case kdtSmallInt:
      return GetI16(v, 0);
    case kdtWord:
    case kdtBoolean:
      return GetU16(v, 0);
    case kdtInteger:
    case kdtDate:
    case kdtTime:
      return GetI32(v, 0);
    case kdtLargeInt:
      return static_cast<long double>(GetI64(v, 0));
    case kdtFloat:
    case kdtTimeStamp:
      return GetF64(v, 0);
    case kdtBcd:
      return static_cast<long double>(FieldBcdToCurr(v)) / 10000;
    default:
      return 0;
  }
}

// A value of type `from` stored in a result field; aggregates widen it, COUNT
// counts it as 1.
void StoreConverted(uint8_t* record, const TFieldDesc& f, uint8_t aggregate, uint8_t from,
                    const uint8_t* value, int32_t size) {
  uint8_t* out = record + f.Offset() + 1;
  record[f.Offset()] = 1;
  if (aggregate == akCount) {
    PutI32(out, 0, 1);
    return;
  }
  if (f.Type() == kdtString) {
    const char* text = reinterpret_cast<const char*>(value);
    std::string_view s(text, strnlen(text, static_cast<size_t>(std::max(size, 0))));
    s = s.substr(0, utf8::FitBytes(s, f.PhysicalSize() - 1u));
    std::memset(out, 0, f.PhysicalSize());
    std::memcpy(out, s.data(), s.size());
    if (s.empty()) record[f.Offset()] = 0;  // an empty text is NULL
    return;
  }
  if (from == f.Type() || !exprtype::IsNumericType(f.Type())) {
    std::memcpy(out, value,
                std::min<size_t>(f.PhysicalSize(), static_cast<size_t>(std::max(size, 0))));
    return;
  }
  StoreNumber(out, f.Type(), f.Decimals(), NumberOf(from, value));
}

// The rows an ORDER BY with a row limit keeps, gathered while the rows are
// read, so that a few rows out of many are never all written and sorted: at
// most limit rows, the least by the sort's own keys, equal keys by arrival
// (the sort orders them by record ID, which is the order they are written).
class TBestRows {
  struct TRow {
    uint64_t seq;
    std::vector<uint8_t> key, record;
  };
  // The heap's order: the row that would be sorted last on top.
  struct TLater {
    const TRecordSortKeys* keys;
    bool operator()(const TRow& a, const TRow& b) const {
      const int c = keys->Compare(a.key.data(), b.key.data(), false);
      return c != 0 ? c < 0 : a.seq < b.seq;
    }
  };

 public:
  TBestRows(const TRecordSortRequest& request, uint16_t languageId, uint16_t sortId, size_t limit)
      : keys_(request, languageId, sortId), limit_(limit), scratch_(keys_.Size(), 0) {}

  void Offer(const uint8_t* record, size_t size) {
    keys_.Build(record, scratch_.data());
    const uint64_t seq = next_++;
    const TLater later{&keys_};
    if (rows_.size() < limit_) {
      rows_.push_back({seq, scratch_, std::vector<uint8_t>(record, record + size)});
      std::push_heap(rows_.begin(), rows_.end(), later);
      return;
    }
    if (keys_.Compare(scratch_.data(), rows_.front().key.data(), false) >= 0) return;
    std::pop_heap(rows_.begin(), rows_.end(), later);
    TRow& out = rows_.back();
    out.seq = seq;
    out.key.swap(scratch_);
    scratch_.resize(keys_.Size());
    out.record.assign(record, record + size);
    std::push_heap(rows_.begin(), rows_.end(), later);
  }

  // The rows kept, in the order they came.
  template <class Append>
  void Drain(Append append) {
    std::sort(rows_.begin(), rows_.end(),
              [](const TRow& a, const TRow& b) { return a.seq < b.seq; });
    for (TRow& r : rows_)
      append(r.record.data());
    rows_.clear();
  }

 private:
  TRecordSortKeys keys_;
  size_t limit_;
  std::vector<uint8_t> scratch_;
  std::vector<TRow> rows_;
  uint64_t next_ = 0;
};

// At most this much of rows is held for TBestRows; a larger limit sorts the
// written rows as usual.
constexpr size_t kBestRowsBytes = 4 << 20;

}  // namespace

// ---- sources -----------------------------------------------------------------------------------

void TDataQuery::OpenSourceTables() {
  for (size_t i = 0; i < SourceTables.size(); ++i) {
    TSourceTable& t = *SourceTables[i];
    t.JoinLevel = static_cast<uint16_t>(i + 1);
    t.Open(RequestLive);
  }
  if (!SourceTables.empty()) {
    TDataCursor& first = *SourceTables.front()->Cursor;
    if (!LanguageGiven) LanguageId = first.GetLanguageId();
    if (!SortGiven) SortId = first.GetSortId();
  }
}

void TDataQuery::OpenIdentityTables() {
  for (const auto& t : IdentityTables)
    if (!t->Cursor) t->Open(false);
}

void TDataQuery::RefreshSourceTables() {
  for (const auto& t : SourceTables)
    t->Cursor->Refresh();
  for (const auto& t : IdentityTables) {
    if (!t->Cursor) RaiseSqlError("Illegal use of LASTAUTOINC() or IDENT_CURRENT() functions");
    t->Cursor->Refresh();
  }
}

void TDataQuery::AllocateSourceRecords() {
  for (const auto& t : SourceTables)
    t->AllocRecordBuffer();
}

void TDataQuery::ClearSourceFilters() {
  for (const auto& t : SourceTables) {
    for (const auto& j : t->Joins)
      j->DropFilter();
    if (t->Cursor->FilterCount() > 0) t->Cursor->DropFilter();
    t->AtEnd = false;
    t->Seeking = false;
    t->SeekRecords.clear();
  }
  PushDownFilters.clear();
  ResultFilter = nullptr;
}

void TDataQuery::LockSourceTables() {
  for (const auto& t : SourceTables)
    t->Cursor->ReadLockTable();
}

void TDataQuery::UnlockSourceTables() {
  for (const auto& t : SourceTables) {
    try {
      t->Cursor->ReadUnlockTable();
    } catch (const EKluisEngineError&) {
      // The row loop's own error, when there is one, is the one to report.
    }
  }
}

void TDataQuery::FreeSourceBlobs() {
  for (const auto& t : SourceTables) {
    if (t->RecordBuffer.empty()) continue;
    t->Cursor->StoreBlobReferences(t->RecordBuffer.data(), false);
    t->Cursor->FreeAllBlobs(false);
  }
}

// ---- the live result ---------------------------------------------------------------------------

bool TDataQuery::CanReturnLiveResult() const {
  if (!RequestLive || !TargetTableName.empty()) return false;
  if (Distinct || MultiTable || HasGroupBy || HavingGiven) return false;
  if (HasOrderBy && !OrderByIndexFound) return false;
  // TOP and a row limit cut the rows; the table's own cursor cannot.
  if (HasBlobExpression || TopCount != -1 || ResultLimit() >= 0) return false;
  const bool main = IsMainQuery();
  if (!((!main && !HasUnion) || (main && Statement->Queries.size() == 1))) return false;
  if (IsSubQuery && ReadsChangedTable()) return false;
  return !IsSubQuery || !HasExpressionColumns;
}

void TDataQuery::FindOrderByIndex() {
  OrderByHasExpression = false;
  OrderByIndexFound = false;
  OrderByIndex = 255;
  if (!HasOrderBy || SourceTables.empty()) return;
  TSourceTable& driving = *SourceTables.front();
  struct TItem {
    int16_t field;
    bool descending;
  };
  std::vector<TItem> items;
  bool allDescending = true, anyText = false;
  for (const auto& o : OrderBy) {
    const TResultField* c;
    if (o->ColumnNumber != 0 || o->ColumnName.empty()) {
      if (o->ColumnNumber < 1 || o->ColumnNumber > ResultColumns.size())
        RaiseSqlError("Invalid column number '" + std::to_string(o->ColumnNumber) + "'" +
                      " specified in ORDER BY clause");
      c = ResultColumns[o->ColumnNumber - 1u].get();
    } else {
      c = FindResultColumn(false, o->ColumnName, o->CorrelationName);
      if (c == nullptr)
        RaiseSqlError("Invalid column name '" + o->ColumnName + "'" +
                      " or table correlation name " + "'" + o->CorrelationName + "'" +
                      " specified in ORDER BY clause");
    }
    if (c->IsExpression || c->Aggregate != akNone) {
      OrderByHasExpression = true;
      break;
    }
    TFieldDesc f;
    if (c->SourceTable != &driving || !driving.FieldByNumber(c->SourceFieldNumber, f)) {
      OrderByHasExpression = true;
      break;
    }
    items.push_back({f.FieldNumber(), o->Descending});
    allDescending = allDescending && o->Descending;
    anyText = anyText || f.Type() == kdtString;
  }
  if (Distinct || MultiTable || HasGroupBy || HavingGiven || OrderByHasExpression ||
      !TargetTableName.empty() || items.size() > 16)
    return;
  TDataCursor& cursor = *driving.Cursor;
  for (int n = 0; n <= cursor.GetIndexCount(); ++n) {
    const TIndexDesc d = cursor.GetIndexDesc(n);
    const uint8_t* b = d.Bytes();
    if (d.KeyFieldCount() < items.size()) continue;
    if ((b[TIndexDesc::kDescending] != 0) != allDescending) continue;
    if (anyText && (b[TIndexDesc::kCaseInsensitive] != 0) != OrderByNoCase) continue;
    bool match = true;
    for (size_t i = 0; i < items.size() && match; ++i)
      match = d.KeyFieldNumber(int(i)) == items[i].field &&
              (b[TIndexDesc::kFieldDescending + i] != 0) == items[i].descending;
    if (match) {
      OrderByIndexFound = true;
      OrderByIndex = static_cast<uint8_t>(n);
      return;
    }
  }
}

void TDataQuery::MapLiveResultColumns() {
  std::vector<TFieldDesc> descs;
  std::vector<const TExpToken*> expressions;
  int16_t storedFields = 0;
  for (int p = 1; p <= DrivingTable->Cursor->GetFieldCount(); ++p) {
    TFieldDesc f;
    DrivingTable->Cursor->GetFieldDesc(p, f);
    storedFields = std::max(storedFields, f.FieldNumber());
  }
  for (const auto& item : ResultColumns) {
    const TResultField& c = *item;
    TFieldDesc d;
    if (c.IsExpression) {
      d.SetType(c.ResultType);
      d.SetSubType(c.ResultSubType);
      if (c.ResultType == kdtString) d.SetDeclaredSize(static_cast<uint8_t>(c.ResultSize - 1));
      if (exprtype::IsBytesType(c.ResultType))
        d.SetDeclaredSize(static_cast<uint8_t>(c.ResultSize));
      if (c.ResultType == kdtBcd) d.SetDecimals(c.ResultDecimals);
      d.SetComputed(true);
      d.UpdateFieldSizes();
      expressions.push_back(c.Expression.get());
      // Above every stored field: the cursor's filters name stored fields by
      // their own numbers.
      d.SetFieldNumber(static_cast<int16_t>(storedFields + c.FieldNumber));
    } else {
      // Its stored number, so a filter reading the field finds this one.
      c.SourceTable->FieldByNumber(c.SourceFieldNumber, d);
      expressions.push_back(nullptr);
    }
    d.SetName(c.Alias);  // at most 30 bytes: MakeResultColumnName keeps it so
    descs.push_back(d);
  }
  DrivingTable->Cursor->SetFieldDescs(descs, expressions);
}

// ---- the canned result -------------------------------------------------------------------------

void TDataQuery::CreateResultCursor() {
  TDataSession& session = Statement->Database->Session();
  std::string table;
  const bool temporary = TargetTableName.empty();
  if (!temporary) {
    const TTableLocation at = LocateTable(*Statement->Database, TargetTableName, IntoMemory);
    ResultDatabase =
        IntoMemory ? session.OpenDatabase("Memory", "") : session.OpenDatabase("", at.directory);
    table = at.table;
  } else {
    ResultDatabase = IntoMemory ? session.OpenDatabase("Memory", "")
                                : session.OpenDatabase("", session.GetPrivateDir());
    table = ResultDatabase->MakeTempTableName(IntoMemory);
  }
  ownedResult_ = std::make_unique<TDataCursor>(ResultDatabase);
  ownedResult_->SetTableName(table);
  ownedResult_->SetExclusive(true);
  ownedResult_->SetInMemory(IntoMemory);
  ownedResult_->SetTemporary(temporary);
  ownedResult_->SetQueryResult(true);
  ResultCursor = ownedResult_.get();
}

bool TDataQuery::NamesOwnFile(const EKluisEngineError& e) const {
  if (!ownedResult_ || !TargetTableName.empty()) return false;
  if (SameName(ExtractTableName(e.ErrorTableName, ".DAT"), ownedResult_->TableName())) return true;
  const std::string& name = e.ErrorTableName;
  const std::string privateDir = Statement->Database->Session().GetPrivateDir();
  return name.size() > 4 && SameName(name.substr(name.size() - 4), ".TMP") &&
         SameFolder(ExtractFileDir(name), privateDir);
}

void TDataQuery::CreateResultTable() {
  TTableCreateArgs args;
  for (auto& item : ResultColumns) {
    TResultField& c = *item;
    TFieldDesc d;
    TFieldDesc source;
    if (!c.IsExpression && c.Aggregate == akNone && !c.CountStar && c.SourceTable != nullptr &&
        c.SourceTable->FieldByNumber(c.SourceFieldNumber, source)) {
      d.SetType(source.Type());
      d.SetSubType(source.IsAutoInc() ? 0 : source.SubType());
      d.SetDeclaredSize(source.DeclaredSize());
      d.SetDecimals(source.Decimals());
      d.SetDescription(source.Description());
    } else {
      d.SetType(c.ResultType);
      d.SetSubType(c.ResultSubType == kstAutoInc ? 0 : c.ResultSubType);
      if (c.ResultType == kdtString)
        d.SetDeclaredSize(static_cast<uint8_t>(std::max(c.ResultSize - 1, 1)));
      if (exprtype::IsBytesType(c.ResultType))
        d.SetDeclaredSize(static_cast<uint8_t>(std::max(c.ResultSize, 1)));
      if (c.ResultType == kdtBcd) d.SetDecimals(c.ResultDecimals);
    }
    d.SetFieldNumber(static_cast<int16_t>(c.FieldNumber));
    d.SetName(c.Alias);  // at most 30 bytes: MakeResultColumnName keeps it so
    args.fields.push_back(d);
  }
  HiddenColumnCount = 0;
  if (HasAverage) {
    for (auto& item : ResultColumns) {
      if (item->Aggregate != akAvg) continue;
      TFieldDesc d;
      const auto number = static_cast<int16_t>(args.fields.size() + 1);
      d.SetType(kdtInteger);
      d.SetFieldNumber(number);
      d.SetName("Sys__Avg__Count" + std::to_string(number));
      args.fields.push_back(d);
      item->CountColumn = static_cast<uint16_t>(number);
      ++HiddenColumnCount;
    }
  }
  if (!HasUnion) ComputeOrderSatisfied();
  args.languageId = LanguageId;
  args.sortId = SortId;
  args.blobBlockSize = BlobBlockSize;
  args.description = Description;
  args.encrypted = Encrypted;
  args.password = Password;
  args.userMajorVersion = UserMajorVersion;
  args.userMinorVersion = UserMinorVersion;
  TDataCursor& cursor = *ResultCursor;
  TTableMaintenance(cursor).CreateTable(args);
  TDataSession& session = ResultDatabase->Session();
  const bool addPassword = Encrypted && !session.FindPassword(Password);
  if (addPassword) session.AddPassword(Password);
  auto dropResult = platform::OnFailure([&] {
    if (addPassword) session.RemovePassword(Password);
    if (TargetTableName.empty()) TTableMaintenance(cursor).DeleteTable();
  });
  cursor.Open();
  dropResult.Dismiss();
  if (addPassword) session.RemovePassword(Password);
  ResultDescs.clear();
  for (int p = 1; p <= cursor.GetFieldCount(); ++p) {
    TFieldDesc d;
    cursor.GetFieldDesc(p, d);
    ResultDescs.push_back(d);
  }
  if (HiddenColumnCount > 0)
    cursor.SetFieldDescs(
        std::vector<TFieldDesc>(ResultDescs.begin(), ResultDescs.end() - HiddenColumnCount), {});
  // How each column is filled from the joined row.
  copyPlan_.clear();
  for (const auto& item : ResultColumns) {
    const TResultField& c = *item;
    if (c.IsExpression) continue;
    TCopyColumn k;
    k.column = &c;
    k.result = ResultDescs[c.FieldNumber - 1u];
    if (!c.CountStar) c.SourceTable->FieldByNumber(c.SourceFieldNumber, k.source);
    k.sameBytes = !c.CountStar && c.Aggregate == akNone && !k.source.IsAutoInc() &&
                  k.source.Type() == k.result.Type() && exprtype::IsNumericType(k.source.Type()) &&
                  k.source.PhysicalSize() == k.result.PhysicalSize();
    copyPlan_.push_back(k);
  }
}

void TDataQuery::CopySourceColumns(uint8_t* record) {
  for (const TCopyColumn& k : copyPlan_) {
    const TResultField& c = *k.column;
    if (c.CountStar) {
      resultrecord::PutI32(record, k.result, 1);
      continue;
    }
    TSourceTable& t = *c.SourceTable;
    uint8_t* source = t.RecordBuffer.data();
    if (k.sameBytes) {
      const uint8_t* at = source + k.source.Offset();
      if (at[0] == 0) continue;  // NULL: the record is zero-filled
      record[k.result.Offset()] = 1;
      std::memcpy(record + k.result.Offset() + 1, at + 1, k.result.PhysicalSize());
      continue;
    }
    if (k.source.IsAutoInc()) {
      const int32_t id = GetI32(source, kAutoIncOffset);
      if (t.AtEnd || id == 0) continue;
      uint8_t v[4];
      PutI32(v, 0, id);
      StoreConverted(record, k.result, c.Aggregate, kdtInteger, v, 4);
      continue;
    }
    const uint8_t* at = source + k.source.Offset();
    if (at[0] == 0) continue;  // NULL: the record is zero-filled
    if (k.source.Type() == kdtBlob) {
      CopyBlob(t, k, record);
      continue;
    }
    StoreConverted(record, k.result, c.Aggregate, k.source.Type(), at + 1, k.source.PhysicalSize());
  }
}

void TDataQuery::CopyBlob(TSourceTable& t, const TCopyColumn& k, uint8_t* record) {
  const std::string bytes = ReadRecordBlob(*t.Cursor, k.source.Position(), t.RecordBuffer.data());
  WriteResultBlob(k.result, record, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void TDataQuery::WriteResultBlob(const TFieldDesc& f, uint8_t* record, const void* data,
                                 uint32_t size) {
  const int position = f.FieldNumber();
  ResultCursor->OpenBlob(position, record, {.engineOwned = true, .mode = bomWrite});
  if (size > 0) ResultCursor->PutBlob(position, record, false, size, data, 0);
}

void TDataQuery::ComputeExpressionColumns(uint8_t* record) {
  for (const auto& item : ResultColumns) {
    const TResultField& c = *item;
    if (!c.IsExpression) continue;
    TExpTreePtr v(EvaluateOnSources(c.Expression.get()));
    if (v->IsNull) continue;
    const TFieldDesc& f = ResultDescs[c.FieldNumber - 1u];
    if (f.Type() == kdtBlob) {
      const bool text =
          v->DataType == kdtString || (v->DataType == kdtBlob && v->SubType == kstMemo);
      const int32_t size = std::max(0, v->DataSize - (text ? 1 : 0));
      WriteResultBlob(f, record, v->Value(), static_cast<uint32_t>(size));
      continue;
    }
    StoreConverted(record, f, c.Aggregate, v->DataType, v->Value(),
                   std::min<int32_t>(v->DataSize, v->ReservedBytes()));
  }
}

void TDataQuery::BuildResultRow(uint8_t* record) {
  std::memset(record, 0, ResultCursor->RecordBufferSize());
  CopySourceColumns(record);
  if (HasExpressionColumns) ComputeExpressionColumns(record);
}

// ---- execution ---------------------------------------------------------------------------------

TSourceReads::TSourceReads(const TDataQuery& q) {
  for (const auto& t : q.SourceTables) {
    TDataCursor& c = *t->Cursor;
    c.BeginRead();
    held_.push_back(&c);
    c.CheckForChanges();
  }
}

TSourceReads::~TSourceReads() {
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    try {
      (*it)->EndRead();
    } catch (const EKluisEngineError&) {
      // The statement's own error, when there is one, is the one to report.
    }
  }
}

void TDataQuery::ExecuteSelect() {
  ClearSourceFilters();
  ForgetMatchSet();
  PostFilterCondition.reset();
  HasPostFilter = false;
  CheckConditions();
  const TSourceReads reads(*this);
  RefreshSourceTables();
  if (ResultIsSourceCursor) {
    if (HasCondition) OptimizeWhere(2, false);
    ResultCursor->SetToBegin();
    RowsAffected = DrivingTable->Cursor->GetRecordCount();
    Executed = true;
    return;
  }
  struct TUnlock {
    TDataQuery* q;
    ~TUnlock() {
      if (q != nullptr) q->UnlockSourceTables();
    }
  } unlock{nullptr};
  if (WithLocks) {
    LockSourceTables();
    unlock.q = this;
  }
  if (ResultCursor->FilterCount() > 0) ResultCursor->DropFilter();
  const bool scanResult = ResultCursor == ownedResult_.get() && TargetTableName.empty();
  if (scanResult) ResultCursor->SetScanReads(false);
  TTableMaintenance(*ResultCursor).EmptyTable();
  if (HasCondition) OptimizeWhere(1, true);
  if (MultiTable && ShouldReorderJoins()) ReorderJoins();
  if (HasCondition) OptimizeWhere(2, true);
  if (HasGroupBy && AggregateOnly) {
    ExecuteAggregateSelect();
  } else {
    ExecuteCannedSelect();
  }
  ResultCursor->Refresh();
  ResultCursor->SetToBegin();
  // The statement's own temporary table, which no other cursor writes: the
  // caller reading it forward takes the records the cache does not hold from
  // runs read straight from the file, as a scan of a source does, also
  // when the cache could hold it: the next execution empties it again.
  if (scanResult) ResultCursor->SetScanReads(true, true);
  RowsAffected = ResultCursor->GetRecordCount();
  Executed = true;
}

// Reads the joined rows in order; calls row() for each one the row
// conditions accept. Progress goes out as the driving table moves on.
template <class Row>
void TDataQuery::ForEachRow(Row row) {
  quickRow_.Compile(HasRowCondition ? RowCondition.get() : nullptr);
  quickPost_.Compile(HasPostFilter ? PostFilterCondition.get() : nullptr);
  // The driving table is read once, forward, under the execution's read:
  // a table larger than its record cache is read past the cache.
  TDataCursor& driving = *DrivingTable->Cursor;
  driving.SetScanReads(true);
  struct TForget {
    TDataQuery& q;
    TDataCursor& driving;
    ~TForget() {
      q.quickRow_.usable = q.quickPost_.usable = false;
      driving.SetScanReads(false);
    }
  } forget{*this, driving};
  const int32_t total = DrivingTable->Cursor->GetRecordCount();
  const int step = GetProgressStep();
  int32_t i = 1;
  int last = 0;
  bool abort = false;
  if (FindFirstRow()) {
    int32_t current = DrivingTable->Cursor->GetCurrentRecordId();
    do {
      const int32_t now = DrivingTable->Cursor->GetCurrentRecordId();
      if (now != current) {
        current = now;
        const int p = total > 0 ? static_cast<int>(int64_t(i) * 100 / total) : 100;
        if (p >= last + step) {
          ReportProgress(p, abort);
          last = p;
        }
        ++i;
      }
      const bool go = RowAccepted() ? row() : true;
      if (HasBlobColumns) FreeSourceBlobs();
      if (!go) break;
    } while (FindNextRow());
  }
  if (last != 100) ReportProgress(100, abort);
}

void TDataQuery::ExecuteCannedSelect() {
  std::vector<uint8_t> record(ResultCursor->RecordBufferSize());
  const bool unionHead = HasUnion && !IsUnionMember;
  // The rows written are the result's rows unless a sort still follows.
  const int32_t loopLimit =
      !HasOrderBy && !HasGroupBy && !Distinct && !unionHead ? ResultLimit() : -1;
  int32_t written = 0;
  const int32_t limit = ResultLimit();
  if (HasOrderBy && !HasGroupBy && !Distinct && !HasUnion && !IsUnionMember && !HasBlobColumns &&
      limit > 0 && size_t(limit) * (record.size() * 2 + 64) <= kBestRowsBytes) {
    TBestRows best(OrderByRequest(), ResultCursor->GetLanguageId(), ResultCursor->GetSortId(),
                   size_t(limit));
    ForEachRow([&] {
      BuildResultRow(record.data());
      best.Offer(record.data(), record.size());
      return true;
    });
    best.Drain([&](const uint8_t* row) {
      std::memcpy(record.data(), row, record.size());
      ResultCursor->AppendRecord(record.data(), false);
    });
  } else if (std::unique_ptr<TRecordSorter> sorter = SortOnFill() ? StartSortedFill() : nullptr) {
    // Rows go straight into the sort and are written once, in order.
    ForEachRow([&] {
      BuildResultRow(record.data());
      sorter->Add(record.data());
      return true;
    });
    ResultCursor->EndSortedFill(*sorter);
    RowsAffected = ResultCursor->GetRecordCount();
    ResultCursor->SetToBegin();
    return;
  } else {
    const int32_t sortLimit = (!HasOrderBy || OrderSatisfied) && !unionHead ? ResultLimit() : -1;
    const bool sorted = Distinct || (HasGroupBy && !AggregateOnly);
    if (std::unique_ptr<TRecordSorter> fill =
            loopLimit != 0 && FillInOrder()
                ? ResultCursor->BeginSortedFill(FillSortRequest(sortLimit))
                : nullptr) {
      // The statement's own empty table: the rows are written once, as they
      // come or through the DISTINCT or GROUP BY sort, and their record-ID
      // keys go in once the last one is there.
      ForEachRow([&] {
        BuildResultRow(record.data());
        fill->Add(record.data());
        ++written;
        return loopLimit < 0 || written < loopLimit;
      });
      ResultCursor->EndSortedFill(*fill);
    } else {
      if (loopLimit != 0)
        ForEachRow([&] {
          BuildResultRow(record.data());
          ResultCursor->AppendRecord(record.data(), false);
          ++written;
          return loopLimit < 0 || written < loopLimit;
        });
      if (sorted) ResultCursor->SortRecords(FillSortRequest(sortLimit));
    }
  }
  if (!HasUnion && !IsUnionMember) ApplyOrderBy();
}

TRecordSortRequest TDataQuery::FillSortRequest(int32_t limit) {
  std::vector<std::pair<uint16_t, bool>> keys;
  if (Distinct) {
    for (const auto& c : ResultColumns)
      keys.emplace_back(c->FieldNumber, false);
    return ResultSortRequest(keys, limit, true, false, false);
  }
  if (HasGroupBy && !AggregateOnly) {
    for (const auto& g : GroupBy)
      keys.emplace_back(g->ColumnNumber, false);
    return ResultSortRequest(keys, limit, false, true, false);
  }
  return {};
}

bool TDataQuery::SortOnFill() const {
  // What ApplyOrderBy would sort, and no BLOB a written record must store.
  return Kind == qkSelect && HasOrderBy && !OrderSatisfied && !HasGroupBy && !Distinct &&
         !HasUnion && !IsUnionMember && !HasBlobColumns;
}

bool TDataQuery::FillInOrder() const {
  // A row that stores a BLOB writes it through the cursor's append.
  return Kind == qkSelect && !HasBlobColumns && ResultCursor == ownedResult_.get() &&
         TargetTableName.empty();
}

std::unique_ptr<TRecordSorter> TDataQuery::StartSortedFill() {
  TRecordSortRequest request = OrderByRequest();
  request.limit = ResultLimit();
  return ResultCursor->BeginSortedFill(request);
}

void TDataQuery::ExecuteAggregateSelect() {
  const size_t size = ResultCursor->RecordBufferSize();
  std::vector<uint8_t> row(size, 0), group(size, 0);
  bool started = false;
  if (CountStarOnly) {
    resultrecord::PutI32(group.data(), ResultDescs.front(), DrivingTable->Cursor->GetRecordCount());
    bool abort = false;
    ReportProgress(100, abort);
  } else {
    FirstGroupRow = true;
    ForEachRow([&] {
      BuildResultRow(row.data());
      if (!started) {
        std::memcpy(group.data(), row.data(), size);
        started = true;
        AccumulateGroupRow(true, row.data(), group.data());
      } else {
        AccumulateGroupRow(false, row.data(), group.data());
      }
      return true;
    });
    if (!started) {
      // No row: COUNT is 0, the other aggregates NULL, constants their value.
      for (const auto& c : ResultColumns) {
        if (c->Aggregate == akCount)
          resultrecord::PutI32(group.data(), ResultDesc(c->FieldNumber), 0);
        if (c->Aggregate == akNone && c->IsExpression) {
          TExpTreePtr v(EvaluateConstant(c->Expression.get()));
          if (!v->IsNull)
            StoreConverted(group.data(), ResultDesc(c->FieldNumber), akNone, v->DataType,
                           v->Value(), std::min<int32_t>(v->DataSize, v->ReservedBytes()));
        }
      }
    }
    if (HasAverage) FinishGroupAverages(group.data());
  }
  if (ResultLimit() != 0) ResultCursor->AppendRecord(group.data());
}

void TDataQuery::ExecuteUnion() {
  if (!HasUnion || NextUnion == nullptr) return;
  const auto start = std::chrono::steady_clock::now();
  NextUnion->ExecuteUnion();
  TDataCursor& from = *NextUnion->ResultCursor;
  std::vector<uint8_t> source(from.RecordBufferSize()), record(ResultCursor->RecordBufferSize());
  std::vector<uint8_t> value(260);
  from.SetToBegin();
  while (from.GetNextRecord(source.data())) {
    std::memset(record.data(), 0, record.size());
    for (const auto& item : ResultColumns) {
      const TResultField& c = *item;
      const TFieldDesc& f = ResultDescs[c.FieldNumber - 1u];
      TFieldDesc theirs;
      from.GetFieldDesc(c.FieldNumber, theirs);
      if (f.Type() == kdtBlob) {
        if (from.GetField(c.FieldNumber, source.data(), nullptr)) continue;
        const std::string bytes = ReadRecordBlob(from, c.FieldNumber, source.data());
        WriteResultBlob(f, record.data(), bytes.data(), static_cast<uint32_t>(bytes.size()));
        continue;
      }
      std::fill(value.begin(), value.end(), 0);
      if (from.GetField(c.FieldNumber, source.data(), value.data())) continue;  // NULL
      StoreConverted(record.data(), f, akNone, theirs.Type(), value.data(), theirs.PhysicalSize());
    }
    ResultCursor->AppendRecord(record.data(), false);
  }
  RemoveUnionDuplicates();
  ResultCursor->Refresh();
  ResultCursor->SetToBegin();
  RowsAffected = ResultCursor->GetRecordCount();
  ExecutionTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void TDataQuery::RemoveUnionDuplicates() {
  if (UnionAll) return;
  std::vector<std::pair<uint16_t, bool>> keys;
  for (const auto& c : ResultColumns)
    keys.emplace_back(c->FieldNumber, false);
  SortResult(keys, -1, true, false, false);
}
