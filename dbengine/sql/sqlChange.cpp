// INSERT, UPDATE and DELETE: binding the target columns and the values,
// storing a value into the target record, the row loops and the statement's
// own transaction.
//
// A statement that starts its own transaction commits once, at its end, so a
// failure (an abort from the progress callback included) rolls back all of
// it; only an explicit COMMIT INTERVAL commits in steps. Until the commit the
// changes wait in the tables' caches: a large statement holds every record,
// BLOB block and index page it changed in memory.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <unordered_map>

#include "dbengine/sql/exprConvert.h"
#include "dbengine/sql/exprEval.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/exprTypes.h"
#include "dbengine/sql/sqlQuery.h"
#include "dbengine/sql/sqlSource.h"
#include "dbengine/sql/sqlStatement.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "platform/scopeGuard.h"

namespace {

// The transaction a data-changing statement runs in: its own when the
// target's database is in none, else the enclosing one, which stays its
// owner's whatever happens here.
class TChangeTransaction {
 public:
  TChangeTransaction(TDataQuery& q, TDataDirectory& db, TDataCursor& target)
      : q_(q), db_(db), target_(target) {
    owns_ = !db.InTransaction();
    if (owns_) db.StartTransaction();
  }
  ~TChangeTransaction() {
    if (!owns_) return;
    try {
      db_.Rollback();
    } catch (const EKluisEngineError&) {
      // The statement's own error is the one to report.
    }
  }
  TChangeTransaction(const TChangeTransaction&) = delete;
  TChangeTransaction& operator=(const TChangeTransaction&) = delete;

  // After each changed record.
  void Step(int32_t count) {
    q_.RowsAffected = owns_ ? committed_ : count;
    if (!q_.CommitIntervalGiven || q_.CommitInterval <= 0 || count % q_.CommitInterval != 0) return;
    db_.Commit({.end = false, .flush = q_.CommitFlush});
    target_.UpdateChangeState();
    committed_ = count;
    q_.RowsAffected = count;
  }

  void Finish(int32_t count) {
    if (owns_) {
      owns_ = false;
      auto rollBack = platform::OnFailure([this] {
        // A commit that fails has written part of the work at most: the
        // tables' journal brings them back to their last complete flush.
        q_.RowsAffected = committed_;
        if (db_.InTransaction()) db_.Rollback();
      });
      db_.Commit({.end = true, .flush = q_.CommitFlush});
    }
    q_.RowsAffected = count;
  }

  // What RowsAffected says after an error: the rows committed when the
  // statement owned the transaction, else the rows it holds.
  void Failed(int32_t count) { q_.RowsAffected = owns_ ? committed_ : count; }

 private:
  TDataQuery& q_;
  TDataDirectory& db_;
  TDataCursor& target_;
  bool owns_ = false;
  int32_t committed_ = 0;
};

// Progress of a row loop: a step each time the counted position moves on.
class TChangeProgress {
 public:
  TChangeProgress(TDataQuery& q, int32_t total)
      : q_(q), total_(total), step_(q.GetProgressStep()) {}
  void Advance() {
    ++done_;
    const int p = total_ > 0 ? static_cast<int>(int64_t(done_) * 100 / total_) : 100;
    if (p >= last_ + step_) {
      bool abort = false;
      q_.ReportProgress(std::min(p, 100), abort);
      last_ = p;
    }
  }
  void End() {
    bool abort = false;
    if (last_ != 100) q_.ReportProgress(100, abort);
  }

 private:
  TDataQuery& q_;
  int32_t total_;
  int step_;
  int32_t done_ = 0;
  int last_ = 0;
};

// A change's row loop in its transaction: loop(progress, changed) calls
// changed() after each changed record.
template <class Loop>
void RunChangeLoop(TDataQuery& q, TSourceTable& target, int32_t total, Loop loop) {
  TChangeProgress progress(q, total);
  TChangeTransaction transaction(q, *target.Database, *target.Cursor);
  int32_t count = 0;
  auto failed = platform::OnFailure([&] { transaction.Failed(count); });
  loop(progress, [&] { transaction.Step(++count); });
  progress.End();
  transaction.Finish(count);
}

}  // namespace

TSourceTable* TDataQuery::TargetSource() const {
  for (const auto& t : SourceTables)
    if (t->TableNumber == 1) return t.get();
  return SourceTables.empty() ? nullptr : SourceTables.front().get();
}

bool TDataQuery::NamesTargetOf(const TDataQuery& change, const TSourceTable* skip) const {
  if (change.Kind != qkUpdate && change.Kind != qkDelete) return false;
  const TSourceTable* target = change.TargetSource();
  if (target == nullptr) return false;
  const TTableLocation changed =
      LocateTable(*Statement->Database, target->Reference, target->InMemory);
  for (const auto& t : SourceTables)
    if (t.get() != skip && t->InMemory == changed.inMemory &&
        ExprSameName(t->TableName, changed.table) &&
        (changed.inMemory || SameFolder(t->DatabaseName, changed.directory)))
      return true;
  return false;
}

bool TDataQuery::ReadsChangedTable() const {
  const TDataQuery& main = *Statement->MainQuery;
  return &main != this && NamesTargetOf(main, nullptr);
}

bool TDataQuery::JoinsChangedTable() const {
  return SourceTables.size() > 1 && NamesTargetOf(*this, TargetSource());
}

// ---- binding -----------------------------------------------------------------------------------

void TDataQuery::BindChange() {
  TSourceTable* target = TargetSource();
  // Only the target is written; the other tables are read.
  for (size_t i = 0; i < SourceTables.size(); ++i) {
    TSourceTable& t = *SourceTables[i];
    t.JoinLevel = static_cast<uint16_t>(i + 1);
    t.Open(&t == target);
  }
  TDataCursor& cursor = *target->Cursor;
  if (!LanguageGiven) LanguageId = cursor.GetLanguageId();
  if (!SortGiven) SortId = cursor.GetSortId();
  if (Kind == qkInsert) {
    target->AllocRecordBuffer();
    DrivingTable = target;
  } else {
    AllocateSourceRecords();
    AddDefaultJoins();
    if (HasCondition) AnalyzeWhere();
    SortSourceTables();
    CheckJoins();
  }
  if (InsertFromSelect) BindInsertSelectValues();
  BindTargetColumns();
  CheckValueTypes();
}

void TDataQuery::BindTargetColumns() {
  TSourceTable& target = *TargetSource();
  std::vector<std::unique_ptr<TUpdateField>> bound;
  const auto bind = [&](TUpdateField& item, const TFieldDesc& f) {
    item.SourceTable = &target;
    item.SourceFieldNumber = static_cast<uint16_t>(f.FieldNumber());
    item.CorrelationName = target.CorrelationName;
    item.ColumnName = f.Name();
    item.SourceText = f.Name();
    item.DataType = f.Type();
    item.SubType = f.SubType();
    item.Size = f.IsAutoInc() ? 4 : f.PhysicalSize();
    item.Decimals = f.Type() == kdtBcd ? f.Decimals() : 0;
    HasBlobColumns = HasBlobColumns || f.Type() == kdtBlob;
  };
  for (auto& item : UpdateColumns) {
    if (item->ColumnName == "*" && !item->Expression && Kind == qkInsert) {
      TDataCursor& cursor = *target.Cursor;
      for (int p = 1; p <= cursor.GetFieldCount(); ++p) {
        TFieldDesc f;
        cursor.GetFieldDesc(p, f);
        if (f.Computed()) continue;
        bound.push_back(std::make_unique<TUpdateField>(this));
        bind(*bound.back(), f);
      }
      continue;
    }
    // A column named in SET or in the column list is the target's.
    TFieldDesc f;
    const bool found = (item->CorrelationName.empty() ||
                        ExprSameName(item->CorrelationName, target.CorrelationName)) &&
                       item->ColumnName != "*" && target.FindField(item->ColumnName, f);
    if (!found)
      RaiseSqlError("Invalid column name '" + item->ColumnName + "'" +
                    " or table correlation name " + "'" + item->CorrelationName + "'" +
                    " specified in table columns");
    bind(*item, f);
    bound.push_back(std::move(item));
  }
  UpdateColumns = std::move(bound);
  if (UpdateColumns.size() != UpdateValues.size())
    RaiseSqlError("The number of values must match the number of table columns");
}

void TDataQuery::BindInsertSelectValues() {
  // The source is always read from a result table of its own, so that an
  // INSERT that reads its own target never meets the rows it adds.
  TDataCursor& from = *InsertSource->ResultCursor;
  UpdateValues.clear();
  for (int p = 1; p <= from.GetFieldCount(); ++p) {
    TFieldDesc f;
    from.GetFieldDesc(p, f);
    UpdateValues.push_back(std::make_unique<TUpdateValue>(this));
    TUpdateValue& v = *UpdateValues.back();
    const size_t i = size_t(p - 1);
    v.SourceText = i < InsertSource->ResultColumns.size()
                       ? InsertSource->ResultColumns[i]->ExpressionText
                       : f.Name();
    if (v.SourceText.empty()) v.SourceText = f.Name();
    TExpTreePtr column(PopExpToken());
    column->Kind = ekColumn;
    column->Text = f.Name();
    column->ColumnName = f.Name();
    column->FieldNumber = static_cast<uint16_t>(p);
    column->DataType = f.Type();
    column->SubType = f.SubType();
    column->DataSize = f.IsAutoInc() ? 4 : f.PhysicalSize();
    column->Scale = f.Type() == kdtBcd ? f.Decimals() : 0;
    v.Expression = std::move(column);
  }
}

void TDataQuery::CheckValueTypes() {
  if (InsertFromSelect) return;
  TTypeCheckSettings settings;
  settings.ErrorCode = KLUIS_SQLPARSE;
  if (Kind == qkUpdate) {
    settings.ContextName = "update values";
    settings.Resolver = [this](TExpToken* t) { return ResolveSourceColumn(t); };
    settings.AttachAuxTable = [this](const std::string& name) { return AttachIdentityTable(name); };
  } else {
    settings.ContextName = "insert values";
  }
  for (size_t i = 0; i < UpdateValues.size(); ++i) {
    TExpToken* v = UpdateValues[i]->Expression.get();
    const TUpdateField& c = *UpdateColumns[i];
    CheckExpressionTypes(settings, nullptr, v);
    if (v->Kind != ekConstant || v->IsParameter || v->IsNull || v->DataType == c.DataType) continue;
    if (v->DataType == kdtString && exprtype::IsDateTimeType(c.DataType)) {
      if (!ConvertDateTimeLiteralInPlace(v, c.DataType))
        RaiseSqlError("Date, time, or timestamp expression expected, instead found '" + v->Text +
                      "'" + " in update values");
      v->DataType = c.DataType;
      v->DataSize = c.Size;
      v->Scale = c.Decimals;
      continue;
    }
    if (!BinaryOperandsAllowed(eoEqual, c.DataType, c.SubType, v->SubType, v->DataType))
      RaiseSqlError(std::string("Type mismatch between ") + "column" + " " + "'" + c.SourceText +
                    "'" + " and " + "constant" + " " + "'" + v->Text + "'" + " in update values");
  }
}

// ---- storing a value ---------------------------------------------------------------------------

void TDataQuery::StoreValue(TDataCursor& cursor, const TUpdateField& column,
                            const TUpdateValue& value, TExpToken* v, uint8_t* record) {
  // The target's descriptor where it stands: no copy of it per row.
  static const TFieldDesc kNoField;
  const TFieldDesc* field = column.SourceTable->FieldOfNumber(column.SourceFieldNumber);
  const TFieldDesc& f = field != nullptr ? *field : kNoField;
  const int position = f.Position();
  const bool update = Kind == qkUpdate;
  if (f.Type() == kdtBlob) {
    if (v->IsNull && !update) {
      cursor.PutField(position, record, nullptr);
      return;
    }
    cursor.OpenBlob(position, record, {.engineOwned = true, .mode = bomWrite});
    if (update) cursor.TruncateBlob(position, record, false, 0);
    if (v->IsNull) return;
    const bool text = exprtype::IsStringOrMemo(v->DataType, v->SubType);
    const int32_t size = std::max(0, std::min(v->DataSize, v->ReservedBytes()) - (text ? 1 : 0));
    if (size > 0) cursor.PutBlob(position, record, false, uint32_t(size), v->Value(), 0);
    return;
  }
  if (v->IsNull) {
    cursor.PutField(position, record, nullptr);
    return;
  }
  const int32_t size = std::clamp(v->DataSize, 0, v->ReservedBytes());
  // One buffer for every value of the statement: no allocation per row.
  std::vector<uint8_t>& buffer = storeBuffer_;
  buffer.assign(v->Value(), v->Value() + size);
  const bool differs = v->DataType != f.Type() ||
                       (f.Type() == kdtBcd && v->Scale != f.Decimals()) || v->DataType == kdtBlob;
  if (differs &&
      !ConvertFieldValue(v->DataType, size, v->Scale, buffer, f.Type() == kdtBcd ? f.Decimals() : 0,
                         f.PhysicalSize(), f.Type()))
    RaiseSqlError("Type mismatch between column " + column.ColumnName + " and constant value " +
                  value.SourceText + (update ? " in UPDATE statement" : " in INSERT statement"));
  // A text is read up to its zero byte.
  buffer.resize(std::max<size_t>(buffer.size(), size_t(f.PhysicalSize()) + 1), 0);
  if (f.Type() == kdtString) buffer.push_back(0);
  cursor.PutField(position, record, buffer.data());
}

// ---- execution ---------------------------------------------------------------------------------

void TDataQuery::ExecuteChange() {
  RowsAffected = 0;
  TSourceTable& target = *TargetSource();
  target.Cursor->SetSuppressAutoInc(NoAutoInc);
  switch (Kind) {
    case qkInsert:
      ClearSourceFilters();
      PostFilterCondition.reset();
      HasPostFilter = false;
      if (InsertFromSelect) {
        RefreshSourceTables();
        ExecuteInsertSelect();
      } else {
        ExecuteInsertValues();
      }
      break;
    case qkUpdate:
      PrepareChangeRows();
      ExecuteUpdate();
      break;
    default:
      PrepareChangeRows();
      ExecuteDelete();
      break;
  }
  Executed = true;
}

void TDataQuery::PrepareChangeRows() {
  const TSourceReads reads(*this);
  ClearSourceFilters();
  PostFilterCondition.reset();
  HasPostFilter = false;
  CheckConditions();
  RefreshSourceTables();
  if (HasCondition) OptimizeWhere(1, true);
  if (MultiTable && ShouldReorderJoins()) ReorderJoins();
  if (HasCondition) OptimizeWhere(2, true);
}

namespace {
// The BLOBs an edit opened go when it fails.
void DropEditBlobs(TDataCursor& cursor) {
  try {
    cursor.FreeAllBlobs(true);
  } catch (const EKluisEngineError&) {
    // The edit's own failure is the one to report.
  }
}
}  // namespace

void TDataQuery::ExecuteInsertValues() {
  TSourceTable& target = *TargetSource();
  TDataCursor& cursor = *target.Cursor;
  std::vector<uint8_t> record(cursor.RecordBufferSize());
  cursor.InitRecord(record.data());
  auto dropEdit = platform::OnFailure([&] { DropEditBlobs(cursor); });
  for (size_t i = 0; i < UpdateValues.size(); ++i) {
    TExpTreePtr v(EvaluateConstant(UpdateValues[i]->Expression.get()));
    StoreValue(cursor, *UpdateColumns[i], *UpdateValues[i], v.get(), record.data());
  }
  cursor.AppendRecord(record.data());
  dropEdit.Dismiss();
  RowsAffected = 1;
}

void TDataQuery::ExecuteInsertSelect() {
  TSourceTable& target = *TargetSource();
  TDataCursor& cursor = *target.Cursor;
  TDataCursor& from = *InsertSource->ResultCursor;
  std::vector<uint8_t> source(from.RecordBufferSize()), record(cursor.RecordBufferSize());
  std::vector<TFieldDesc> fields(UpdateValues.size());
  for (size_t i = 0; i < fields.size(); ++i)
    from.GetFieldDesc(static_cast<int>(i + 1), fields[i]);
  TExpTreePtr v(PopExpToken());
  RunChangeLoop(*this, target, from.GetRecordCount(), [&](TChangeProgress& progress, auto changed) {
    from.SetToBegin();
    while (from.GetNextRecord(source.data())) {
      progress.Advance();
      cursor.InitRecord(record.data());
      auto dropEdit = platform::OnFailure([&] { DropEditBlobs(cursor); });
      for (size_t i = 0; i < fields.size(); ++i) {
        ReadRecordField(from, fields[i], source.data(), v.get());
        StoreValue(cursor, *UpdateColumns[i], *UpdateValues[i], v.get(), record.data());
      }
      cursor.AppendRecord(record.data());
      dropEdit.Dismiss();
      changed();
    }
  });
}

void TDataQuery::LockChangedRecordsAhead(TSourceTable& target) {
  if (SourceTables.size() != 1 || &target != DrivingTable || target.Seeking || HasRowCondition ||
      HasPostFilter || !target.Joins.empty())
    return;
  target.Cursor->LockVisibleRecords();
}

void TDataQuery::ExecuteUpdate() {
  if (JoinsChangedTable()) return ExecuteChangesAfterWalk();
  TSourceTable& target = *TargetSource();
  TDataCursor& cursor = *target.Cursor;
  std::vector<uint8_t> edit(target.RecordSize);
  // One result token per value for every row.
  std::vector<TExpTreePtr> values;
  for (size_t i = 0; i < UpdateValues.size(); ++i)
    values.emplace_back(PopExpToken());
  int32_t lastUpdated = 0, lastSeen = 0;
  RunChangeLoop(
      *this, target, cursor.GetRecordCount(), [&](TChangeProgress& progress, auto changed) {
        if (!FindFirstRow()) return;
        LockChangedRecordsAhead(target);
        do {
          const int32_t at = cursor.GetCurrentRecordId();
          if (at != lastSeen) {
            lastSeen = at;
            progress.Advance();
          }
          if (!RowAccepted()) continue;
          std::memcpy(edit.data(), target.RecordBuffer.data(), edit.size());
          cursor.GetCurrentRecord(edit.data(), true);
          platform::UndoOnFailure(
              [&] {
                for (size_t i = 0; i < UpdateValues.size(); ++i) {
                  // Every value sees the row as it was read.
                  TExpToken& v = *values[i];
                  EvaluateOnSourcesInto(UpdateValues[i]->Expression.get(), v);
                  StoreValue(cursor, *UpdateColumns[i], *UpdateValues[i], &v, edit.data());
                }
                // The walk goes on after this record also when the change takes
                // it out of the visible set.
                cursor.ModifyRecord(edit.data(), {.reposition = false});
              },
              [&] {
                DropEditBlobs(cursor);
                cursor.CancelRecord();
              });
          // A joined row after this one may reach the record again and reads
          // it as changed; one table's next step reads the next record over it.
          if (SourceTables.size() > 1) cursor.GetModifiedRecord(at, target.RecordBuffer.data());
          // A record a second joined row updates again counts once.
          if (at != lastUpdated) {
            lastUpdated = at;
            changed();
          }
        } while (FindNextRow());
      });
}

void TDataQuery::ExecuteDelete() {
  if (JoinsChangedTable()) return ExecuteChangesAfterWalk();
  TSourceTable& target = *TargetSource();
  TDataCursor& cursor = *target.Cursor;
  int32_t lastSeen = 0;
  RunChangeLoop(
      *this, target, cursor.GetRecordCount(), [&](TChangeProgress& progress, auto changed) {
        bool more = FindFirstRow();
        if (more) LockChangedRecordsAhead(target);
        while (more) {
          const int32_t at = cursor.GetCurrentRecordId();
          if (at != lastSeen) {
            lastSeen = at;
            progress.Advance();
          }
          if (!RowAccepted()) {
            more = FindNextRow();
            continue;
          }
          cursor.DeleteRecord(target.RecordBuffer.data());
          changed();
          // The next read continues with the record after the deleted one.
          more = &target == DrivingTable ? DrivingTable->FindFromCurrent() : FindNextRow();
        }
      });
}

namespace {

// A record an UPDATE or DELETE changes after its walk: its number, the
// cursor's bookmark of it and, for an UPDATE, the values it gets.
struct TPendingChange {
  int32_t record = 0;
  std::vector<uint8_t> bookmark;
  std::vector<TExpTreePtr> values;
};

}  // namespace

// A statement that reads its target again under another name in its FROM
// list finds all its rows first, keeping each record's bookmark and new
// values, and changes the records after the walk: every joined row sees the
// table as it was before the statement. A record several rows reach is
// changed and counted once, with the values of the last.
void TDataQuery::ExecuteChangesAfterWalk() {
  TSourceTable& target = *TargetSource();
  TDataCursor& cursor = *target.Cursor;
  const bool update = Kind == qkUpdate;
  std::vector<uint8_t> edit(target.RecordSize);
  RunChangeLoop(
      *this, target, cursor.GetRecordCount(), [&](TChangeProgress& progress, auto changed) {
        std::vector<TPendingChange> pending;
        std::unordered_map<int32_t, size_t> places;
        int32_t lastSeen = 0;
        for (bool more = FindFirstRow(); more; more = FindNextRow()) {
          const int32_t at = cursor.GetCurrentRecordId();
          if (at != lastSeen) {
            lastSeen = at;
            progress.Advance();
          }
          if (!RowAccepted()) continue;
          const auto [place, fresh] = places.try_emplace(at, pending.size());
          if (fresh) {
            TPendingChange& p = pending.emplace_back();
            p.record = at;
            p.bookmark.resize(cursor.GetBookmarkSize());
            cursor.GetBookmark(p.bookmark.data());
          }
          if (!update) continue;
          TPendingChange& p = pending[place->second];
          p.values.clear();
          for (const auto& value : UpdateValues) {
            TExpTreePtr v(PopExpToken());
            EvaluateOnSourcesInto(value->Expression.get(), *v);
            p.values.push_back(std::move(v));
          }
        }
        // The walk's filters go; each record is found again by its bookmark.
        ClearSourceFilters();
        for (TPendingChange& p : pending) {
          if (!cursor.SetToBookmark(p.bookmark.data()) || cursor.GetCurrentRecordId() != p.record)
            cursor.RaiseError(KLUIS_RECNOTFOUND);
          cursor.GetCurrentRecord(target.RecordBuffer.data(), false);
          if (update) {
            std::memcpy(edit.data(), target.RecordBuffer.data(), edit.size());
            cursor.GetCurrentRecord(edit.data(), true);
            platform::UndoOnFailure(
                [&] {
                  for (size_t i = 0; i < UpdateValues.size(); ++i)
                    StoreValue(cursor, *UpdateColumns[i], *UpdateValues[i], p.values[i].get(),
                               edit.data());
                  cursor.ModifyRecord(edit.data(), {.reposition = false});
                },
                [&] {
                  DropEditBlobs(cursor);
                  cursor.CancelRecord();
                });
          } else {
            cursor.DeleteRecord(target.RecordBuffer.data(), false);
          }
          changed();
        }
      });
}
