// The query dataset: the text and its parameters, preparing and running the
// statement, opening on its result, and the master link.
#include "dbengine/dataset/queryDataSet.h"

#include <algorithm>
#include <cstring>

#include "dbengine/dataset/database.h"
#include "dbengine/dataset/sessions.h"
#include "dbengine/sql/sqlQuery.h"
#include "dbengine/sql/sqlStatement.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisError.h"

namespace {
// The largest value a parameter passes in place (a text of 250 bytes and its
// terminator; the value routine writes at least 8 bytes).
constexpr size_t kParamValueLimit = 256;
}  // namespace

// ---- the master link ------------------------------------------------------------

TDataSet* TKluisQueryDataLink::GetDetailDataSet() {
  return &query_;
}

void TKluisQueryDataLink::ActiveChanged() {
  if (query_.Active()) query_.RefreshParams();
}

void TKluisQueryDataLink::RecordChanged(TField* field) {
  // A null field stands for the whole record; a change reported for one field does not run the
  // query again.
  if (field == nullptr && query_.Active()) query_.RefreshParams();
}

void TKluisQueryDataLink::CheckBrowseMode() {
  if (query_.Active()) query_.CheckBrowseMode();
}

// ---- the query ------------------------------------------------------------------

TKluisQuery::TKluisQuery(TComponent* owner) : TKluisDBDataSet(owner), dataLink_(*this) {
  AnnounceInsert();
}

TKluisQuery::~TKluisQuery() {
  // The query closes here and not in a base destructor: by then statement_ would be gone and a
  // virtual call would no longer reach the overrides of this class.
  BeginDestroy();
  try {
    CloseForDatabase();
  } catch (const std::exception&) {
    // A destructor reports nothing; the statement goes with the query.
  }
  dataLink_.SetDataSource(nullptr);
  statement_.reset();
}

void TKluisQuery::SetSQL(const std::string& text) {
  if (text == sql_) return;
  CloseForDatabase();
  sql_ = text;
  QueryChanged();
}

// Rebuilds the engine's text, the parameter list and the map from each "?" to its parameter. For
// "a = :x or b = :y or c = :x" the names are x, y, x; the list gets x and y, and placeholders_
// becomes 0, 1, 0.
void TKluisQuery::QueryChanged() {
  CloseForDatabase();
  // Remembers how this text was taken, so a later SetParamCheck does not change how Execute binds
  // it.
  bindInOrder_ = !paramCheck_;
  if (!paramCheck_) {
    sqlText_ = sql_;
    placeholders_.clear();
    DataEvent(dePropertyChange);
    return;
  }
  std::vector<std::string> names;
  sqlText_ = ParseSqlParams(sql_, names);
  TParams fresh;
  placeholders_.clear();
  for (const std::string& name : names) {
    const TParam* known = fresh.FindParam(name);
    if (known == nullptr) {
      fresh.CreateParam(name);
      placeholders_.push_back(fresh.Count() - 1);
    } else {
      // The list keeps its parameters in one vector, so the distance from the first one is the
      // position. The pointer is used before another CreateParam could move them.
      placeholders_.push_back(static_cast<size_t>(known - &fresh.Items(0)));
    }
  }
  // Values are taken over before the old list is replaced; a parameter whose name has left the
  // text is dropped with it.
  fresh.AssignValues(params_);
  params_ = std::move(fresh);
  DataEvent(dePropertyChange);
}

void TKluisQuery::SetMaxRowCount(int32_t n) {
  if (n == maxRowCount_) return;
  maxRowCount_ = n;
  // Without a statement the number waits in maxRowCount_, and PrepareStatement passes it on.
  if (statement_ != nullptr) statement_->SetMaxRowCount(n);
}

void TKluisQuery::SetReadOnly(bool on) {
  if (on == readOnly_) return;
  CheckInactive();
  readOnly_ = on;
}

bool TKluisQuery::GetCanModify() const {
  return TKluisDBDataSet::GetCanModify() && !readOnly_;
}

void TKluisQuery::SetDataSource(TDataSource* source) {
  if (source != nullptr && IsLinkedTo(source))
    throw EDatabaseError("Circular data links are not allowed.");
  dataLink_.SetDataSource(source);
}

void TKluisQuery::GetDetailLinkFields(std::vector<TField*>& masterFields,
                                      std::vector<TField*>& detailFields) {
  masterFields.clear();
  detailFields.clear();
  TDataSet* master = DataSource() != nullptr ? DataSource()->DataSet() : nullptr;
  if (master == nullptr) return;
  for (size_t i = 0; i < params_.Count(); ++i) {
    TField* m = master->FindField(params_.Items(i).Name);
    if (m == nullptr) continue;
    masterFields.push_back(m);
    if (TField* d = FindField(params_.Items(i).Name)) detailFields.push_back(d);
  }
}

// ---- the database and preparing -------------------------------------------------

void TKluisQuery::CloseForDatabase() {
  // The order matters: SetPrepared, which UnPrepare calls, throws while a cursor is open.
  Close();
  UnPrepare();
}

void TKluisQuery::UnPrepare() {
  SetPrepared(false);
  // Preparing on its own held the database for the statement.
  if (!Active() && (UseBits() & (1u << duCursor)) != 0) SetDatabaseUse(duCursor, false);
}

void TKluisQuery::SetDatabaseUse(int bit, bool on) {
  const uint16_t mask = static_cast<uint16_t>(1u << bit);
  // The statement lives on the database: it goes before the database does.
  if (!on && UseBits() == mask) SetPrepared(false);
  TKluisDBDataSet::SetDatabaseUse(bit, on);
}

void TKluisQuery::DatabaseNameChanging() {
  UnPrepare();
}

void TKluisQuery::SetPrepared(bool on) {
  // Checked before the comparison below, so with an open cursor even a call that would change
  // nothing throws.
  if (Cursor() != nullptr) throw EDatabaseError("Cannot perform this operation on an open dataset");
  if (on == Prepared()) return;
  if (!on) {
    statement_.reset();
    return;
  }
  if (sqlText_.size() < 2) throw EDatabaseError("No SQL statement available");
  // Preparing takes the database only if nothing holds it yet, and gives it back on failure only
  // in that case. After a success the hold stays until UnPrepare or another release of duCursor.
  const bool held = HoldsDatabase();
  if (!held) SetDatabaseUse(duCursor, true);
  try {
    PrepareStatement();
  } catch (...) {
    if (!held) SetDatabaseUse(duCursor, false);
    throw;
  }
}

void TKluisQuery::PrepareStatement() {
  // Built in a local and stored only after Prepare succeeds, so a text that fails to prepare
  // leaves the query unprepared.
  auto s = std::make_unique<TQueryStatement>(Database()->Handle());
  s->RequestLive = RequestLive;
  s->SetMaxRowCount(maxRowCount_);
  TKluisSession* session = Database()->Session();
  s->SetPasswordCallback(
      [session] { return session != nullptr && SessionPasswordHandler(*session); });
  s->Prepare(sqlText_);
  statement_ = std::move(s);
}

// ---- running --------------------------------------------------------------------

void TKluisQuery::ExecSQL() {
  CheckInactive();
  // Held over the whole run, so SetPrepared finds the database in use and does not take it itself.
  SetDatabaseUse(duCursor, true);
  try {
    TDataCursor* cursor = PrepareAndExecute(false);
    if (statement_ != nullptr && statement_->Kind == qkSelect) {
      // The statement has run already. While the flag is set, CreateCursor hands Open this cursor
      // instead of running the text a second time; the flag and pointer are cleared on failure
      // too, so a later Open cannot pick up an old cursor.
      executing_ = true;
      executedCursor_ = cursor;
      try {
        Open();
      } catch (...) {
        executing_ = false;
        executedCursor_ = nullptr;
        throw;
      }
      executing_ = false;
      executedCursor_ = nullptr;
      // The hold on the database is kept here, as the open result needs it.
      return;
    }
  } catch (...) {
    SetDatabaseUse(duCursor, false);
    throw;
  }
  // Letting go of the database unprepares: the next run prepares anew.
  SetDatabaseUse(duCursor, false);
}

TDataCursor* TKluisQuery::CreateCursor() {
  if (executing_) return executedCursor_;
  return PrepareAndExecute(true);
}

void TKluisQuery::InitFieldDefs() {
  if (Cursor() != nullptr) {
    InternalInitFieldDefs();
    return;
  }
  // A closed query learns its fields from its result.
  OpenCursor();
  CloseCursor();
}

TDataCursor* TKluisQuery::PrepareAndExecute(bool opening) {
  if (sql_.empty()) throw EDatabaseError("No SQL statement available");
  SetPrepared(true);
  if (DataSource() != nullptr) SetParamsFromMaster();
  // A statement that gives no rows cannot be opened: refused before it runs
  // and changes anything (ExecSQL runs it).
  if (opening && statement_->Kind != qkSelect && statement_->Parser.IsToken(tkEnd))
    throw EDatabaseError("Error creating table handle.");
  return Execute();
}

void TKluisQuery::SetParamsFromMaster() {
  TDataSet* master = DataSource()->DataSet();
  if (master == nullptr) return;
  master->UpdateFieldDefs();
  for (size_t i = 0; i < params_.Count(); ++i) {
    TParam& p = params_.Items(i);
    // A parameter the caller has bound keeps its value; the others take the master's current value
    // anew at each run.
    if (!p.Bound) p.AssignField(master->FieldByName(p.Name));
  }
}

// Builds two parallel buffers for the engine: a descriptor for each "?", and the values packed one
// behind the other, each starting with a null-flag byte at the descriptor's offset. A name used
// twice in the text gets two descriptors and two copies of its value.
TDataCursor* TKluisQuery::Execute() {
  std::vector<size_t> order = placeholders_;
  if (bindInOrder_) {
    order.clear();
    for (size_t i = 0; i < params_.Count(); ++i)
      order.push_back(i);
  }
  std::vector<TFieldDesc> descs(order.size());
  std::vector<uint8_t> values;
  // The bytes of the values passed by address stay put until the run ends.
  std::vector<std::string> blobs;
  // Needed for correctness, not just speed: if the vector grew, its strings would move, and the
  // addresses already written into values would point to freed memory. At most one string is added
  // for each descriptor, so this capacity is enough.
  blobs.reserve(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    const TParam& p = params_.Items(order[i]);
    const uint8_t type = p.EngineType();
    // Stops the run before anything reaches the engine. A parameter with a type but a NULL value
    // passes, with its flag byte left 0.
    if (type == 0) throw EDatabaseError("No value for parameter '" + p.Name + "'");
    TFieldDesc& d = descs[i];
    d.SetFieldNumber(static_cast<int16_t>(i + 1));
    d.SetName(p.Name);
    d.SetType(type);
    d.SetOffset(static_cast<int16_t>(values.size()));
    if (p.PassedAsBlob()) {
      // A long text passed this way has no BLOB type of its own and goes as a memo.
      d.SetSubType(IsBlobType(p.DataType) ? EngineFieldType(p.DataType).subType : uint8_t(kstMemo));
      const size_t at = values.size();
      // Flag, 32-bit length, address: 13 bytes where pointers take 8, so a value after a first
      // BLOB would start at offset 13.
      values.resize(at + 1 + 4 + sizeof(const char*), 0);
      if (p.IsNull()) continue;
      blobs.push_back(ValueText(p.Value()));
      const std::string& bytes = blobs.back();
      values[at] = 1;
      kluis::PutU32(values.data(), at + 1, static_cast<uint32_t>(bytes.size()));
      const char* address = bytes.data();
      // Copied bytewise because the address lies at an unaligned position.
      std::memcpy(values.data() + at + 5, &address, sizeof address);
      continue;
    }
    d.SetSubType(EngineFieldType(p.DataType).subType);
    TFieldValue value = p.Value();
    int size = 0;
    if (IsStringType(p.DataType)) {
      // Trailing blanks go; a text of nothing else is passed as NULL.
      std::string text = ValueText(value);
      // For "ab  " the last non-blank is at 1, so erasing starts at 2 and leaves "ab". For blanks
      // only the search gives npos, which plus 1 wraps to 0, and the whole text goes.
      text.erase(text.find_last_not_of(' ') + 1);
      value = text.empty() ? TFieldValue{} : TFieldValue{text};
      size = static_cast<int>(text.size());
    } else if (p.DataType == ftBytes || p.DataType == ftVarBytes) {
      size = static_cast<int>(std::min(ValueText(value).size(), size_t(kluis::kMaxStringSize)));
    } else if (p.DataType == ftBCD) {
      size = 4;
    }
    if (IsStringType(p.DataType) || p.DataType == ftBytes || p.DataType == ftVarBytes)
      d.SetDeclaredSize(static_cast<uint8_t>(size));
    if (p.DataType == ftBCD) d.SetDecimals(4);
    // Must follow the type and size settings above, as the slot below is sized by PhysicalSize.
    d.UpdateFieldSizes();
    const size_t at = values.size();
    values.resize(at + 1 + d.PhysicalSize(), 0);
    // The zeroed slot stays: flag byte 0 means NULL, but the space is still taken, so later
    // offsets hold.
    if (IsNullValue(value)) continue;
    uint8_t native[kParamValueLimit] = {};
    ValueToNative(p.DataType, size, value, native, p.Name);
    values[at] = 1;
    std::memcpy(values.data() + at + 1, native, d.PhysicalSize());
  }
  if (OnQueryProgress) {
    // Set again at each run, since a prepared statement can outlive a run and would otherwise keep
    // a handler the caller has since removed.
    statement_->SetProgressCallback([this](TQueryStatement&, int percent, bool& abort) {
      OnQueryProgress(*this, static_cast<uint16_t>(percent), abort);
    });
  } else {
    statement_->SetProgressCallback(nullptr);
  }
  TDataCursor* cursor = nullptr;
  try {
    // The engine gets plain pointers into descs, values and blobs, which live only until this
    // method returns.
    cursor = statement_->Execute({static_cast<int>(descs.size()), descs.data(), values.data()});
  } catch (const EKluisEngineError& e) {
    // A text the engine could not take is parsed anew by the next run.
    if (e.ErrorCode == KLUIS_SQLPARSE) SetPrepared(false);
    throw;
  }
  if (cursor != nullptr && cursor->ReadOnly()) readOnly_ = true;
  rowsAffected_ = statement_->RowsAffected;
  executionTime_ = statement_->ExecutionTime;
  return cursor;
}

void TKluisQuery::RefreshParams() {
  DisableControls();
  try {
    TDataSet* master = DataSource() != nullptr ? DataSource()->DataSet() : nullptr;
    // With the master closed or having its search key set, the query keeps the rows it has.
    if (master != nullptr && master->Active() && master->State() != dsSetKey) {
      Close();
      Open();
    }
  } catch (...) {
    EnableControls();
    throw;
  }
  EnableControls();
}
