// The table dataset: opening a table, its definitions, the active index,
// key ranges and the master/detail link.
#include "dbengine/dataset/tableDataSet.h"

#include "dbengine/dataset/database.h"
#include "dbengine/dataset/sessions.h"
#include "dbengine/kluisUtils.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"

namespace {
// Offset into a field descriptor's bytes. A non-zero byte there keeps the column out of FieldDefs,
// though the column keeps its number.
constexpr size_t kHiddenColumnByte = 252;
}  // namespace

TKluisTable::TKluisTable(TComponent* owner)
    : TKluisDBDataSet(owner),
      indexDefs_(this),
      masterLink_(*this),
      restructureFieldDefs_(*this),
      restructureIndexDefs_(*this) {
  // These handlers capture this, so the link must stop calling before the table is gone; the
  // destructor detaches it for that reason.
  masterLink_.OnMasterChange = [this] { MasterChanged(); };
  masterLink_.OnMasterDisable = [this] { MasterDisabled(); };
  AnnounceInsert();
}

TKluisTable::~TKluisTable() {
  BeginDestroy();
  try {
    // Closing has to happen here: once this destructor has finished, virtual calls reach only the
    // base class, and the DestroyCursor override that frees the lookup cursor would be skipped.
    Close();
  } catch (const std::exception&) {
    // A destructor reports nothing; the cursor is gone regardless.
  }
  masterLink_.SetDataSource(nullptr);
}

// ---- properties -----------------------------------------------------------------

void TKluisTable::SetTableName(const std::string& name) {
  // The delimiters are normalised first, so the tests below need to look only for '/' and ':'.
  // Setting "data/orders" makes the folder part the database name and leaves "orders" as the table
  // name. For an in-memory table the folder is dropped and the database stays as it is.
  const std::string normal = kluis::NormalizePathDelimiters(name);
  if (normal == tableName_) return;
  CheckInactive();
  if (normal.find('/') != std::string::npos || normal.find(':') != std::string::npos) {
    if (!inMemory_) SetDatabaseName(kluis::ExtractFileDir(normal));
    tableName_ = kluis::ExtractFileName(normal);
  } else {
    tableName_ = normal;
  }
  DataEvent(dePropertyChange);
}

void TKluisTable::SetExclusive(bool on) {
  if (on == exclusive_) return;
  CheckInactive();
  exclusive_ = on;
}

void TKluisTable::SetReadOnly(bool on) {
  if (on == readOnly_) return;
  CheckInactive();
  readOnly_ = on;
}

void TKluisTable::DatabaseNameChanged() {
  inMemory_ = kluis::SameName(DatabaseName(), "Memory");
}

bool TKluisTable::GetCanModify() const {
  return TKluisDBDataSet::GetCanModify() && !readOnly_;
}

void TKluisTable::DataEvent(TDataEvent event, TField* field) {
  if (event == dePropertyChange) {
    // The lists are only marked stale, not read again here; UpdateIndexDefs reads the index
    // definitions when they are next needed.
    indexDefs_.SetUpdated(false);
    restructureFieldDefs_.SetUpdated(false);
    restructureIndexDefs_.SetUpdated(false);
  }
  TKluisDBDataSet::DataEvent(event, field);
}

// An open table answers at once and an empty name is simply false; only the remaining case needs
// the database, which is held until the directory has answered.
bool TKluisTable::Exists() {
  if (Active()) return true;
  if (tableName_.empty()) return false;
  TDatabaseHold hold(*this, duTableOperation);
  TDataDirectory* directory = Database()->Handle();
  return directory != nullptr && directory->TableExists(tableName_, inMemory_);
}

void TKluisTable::LockTable() {
  CheckActive();
  Cursor()->WriteLockTable();
}

void TKluisTable::UnlockTable() {
  // On a closed table this does nothing, because closing has already ended the lock; LockTable, by
  // contrast, requires an open table.
  if (Active()) Cursor()->WriteUnlockTable();
}

// ---- opening --------------------------------------------------------------------

std::unique_ptr<TDataCursor> TKluisTable::NewTableCursor(bool open, bool exclusive) {
  auto c = std::make_unique<TDataCursor>(Database()->Handle());
  c->SetTableName(tableName_);
  c->SetExclusive(exclusive);
  c->SetReadOnly(readOnly_);
  c->SetInMemory(inMemory_);
  TKluisSession* session = Database()->Session();
  // The handler is set before Open, since the engine may ask for a password while opening. The
  // lambda keeps a copy of the session pointer, so the session must outlive the cursor; without a
  // session the answer is false.
  c->SetPasswordHandler(
      [session](TDataCursor&) { return session != nullptr && SessionPasswordHandler(*session); });
  if (open) c->Open();
  return c;
}

TDataCursor* TKluisTable::CreateCursor() {
  if (tableName_.empty()) throw EDatabaseError("Missing table name.");
  indexDefs_.SetUpdated(false);
  std::unique_ptr<TDataCursor> c = NewTableCursor(true, exclusive_);
  // The engine may have opened the table read-only without being asked to. Taking over its answer
  // makes GetCanModify refuse edits in that case too.
  readOnly_ = c->ReadOnly();
  if (!indexText_.empty()) {
    if (!indexDefs_.Updated()) {
      // Both lists are filled from the new cursor, fields first because index definitions take
      // their field names from them. ResolveIndexName then finds the index list up to date and
      // does not open a second, shared cursor on a table that this one may hold exclusively.
      UpdateFieldDefsFrom(*c);
      ReadIndexDefs(*c);
    }
    c->SetIndexName(ResolveIndexName(indexText_, indexByFields_));
  }
  return AdoptCursor(std::move(c));
}

void TKluisTable::DestroyCursor() {
  // The lookup cursor is a clone of the dataset's cursor, so it is closed before the cursor it
  // came from.
  FreeIndexCursor();
  TKluisDBDataSet::DestroyCursor();
}

void TKluisTable::ApplyIndexAndRange() {
  if (!indexText_.empty()) UpdateIndexDefs();
  CheckMasterRange();
}

void TKluisTable::InitFieldDefs() {
  if (Cursor() != nullptr) {
    InternalInitFieldDefs();
    return;
  }
  TDatabaseHold hold(*this, duFieldDefs);
  if (tableName_.empty()) throw EDatabaseError("Missing table name.");
  WithTableCursor([this](TDataCursor& c) { UpdateFieldDefsFrom(c); });
}

void TKluisTable::WithTableCursor(const std::function<void(TDataCursor&)>& use) {
  if (Cursor() != nullptr) {
    use(*Cursor());
    return;
  }
  std::unique_ptr<TDataCursor> c = NewTableCursor(true, false);
  use(*c);
  c->Close();
}

void TKluisTable::UpdateFieldDefsFrom(TDataCursor& cursor) {
  FieldDefs().Clear();
  const int count = cursor.GetFieldCount();
  for (int p = 1; p <= count; ++p) {
    TFieldDesc desc;
    cursor.GetFieldDesc(p, desc);
    // The column number p is passed on unchanged, so hidden columns leave gaps: with column 2 of 3
    // hidden, the definitions carry the numbers 1 and 3. Code that looks up a column must compare
    // FieldNo and not the position in the list.
    if (desc.Bytes()[kHiddenColumnByte] == 0) AddFieldDefFromDesc(desc, p);
  }
  FieldDefs().SetUpdated(true);
}

void TKluisTable::UpdateIndexDefs() {
  if (indexDefs_.Updated()) return;
  TDatabaseHold hold(*this, duIndexDefs);
  // ReadIndexDefs turns key field numbers into names through FieldDefs, so these must be current
  // before it runs.
  UpdateFieldDefs();
  WithTableCursor([this](TDataCursor& c) { ReadIndexDefs(c); });
}

void TKluisTable::ReadIndexDefs(TDataCursor& cursor) {
  indexDefs_.Clear();
  const int count = cursor.GetIndexCount();
  // Number 0 is the primary index and 1 to count are the others, hence the inclusive bound. A
  // count of 2 gives three definitions, or two when the table has no primary key.
  for (int n = 0; n <= count; ++n) {
    if (n == 0 && cursor.HasNoPrimaryKey()) continue;
    const TIndexDef d = IndexDescToDef(cursor.GetIndexDesc(n), n);
    indexDefs_.Add(d.Name, d.Fields, d.Options);
  }
  indexDefs_.SetUpdated(true);
}

TIndexDef TKluisTable::IndexDescToDef(const TIndexDesc& desc, int number) {
  TIndexDef d;
  const uint8_t* b = desc.Bytes();
  d.Name = desc.Name();
  if (number == 0) d.Options |= ixPrimary;
  if (b[TIndexDesc::kDescending] != 0) d.Options |= ixDescending;
  if (b[TIndexDesc::kCaseInsensitive] != 0) d.Options |= ixCaseInsensitive;
  if (b[TIndexDesc::kUnique] != 0) d.Options |= ixUnique;
  // Names are joined in key order, not column order: key fields 3 and 1 give the name of column 3,
  // a semicolon, then that of column 1. A key field without a definition, such as a hidden column,
  // is left out.
  for (int i = 0; i < desc.KeyFieldCount() && i < 16; ++i) {
    const int number = desc.KeyFieldNumber(i);
    for (size_t f = 0; f < FieldDefs().Count(); ++f) {
      if (FieldDefs().Items(f).FieldNo != number) continue;
      if (!d.Fields.empty()) d.Fields += ";";
      d.Fields += FieldDefs().Items(f).Name;
      break;
    }
  }
  return d;
}

// ---- the active index ---------------------------------------------------------

std::string TKluisTable::ResolveIndexName(const std::string& text, bool byFields) {
  if (text.empty()) return std::string();
  UpdateIndexDefs();
  // A field list is translated to the name of a matching index, while an index name is passed on
  // as given, without a check here.
  return byFields ? indexDefs_.FindIndexForFields(text).Name : text;
}

void TKluisTable::SetIndex(const std::string& text, bool byFields) {
  if (Active()) CheckBrowseMode();
  if (text != indexText_ || byFields != indexByFields_) {
    if (Active()) {
      // The new index is resolved and switched to before the properties are stored, so an
      // exception leaves IndexName and IndexFieldNames as they were. On a closed table the text is
      // only stored, and CreateCursor resolves it at opening.
      const std::string name = ResolveIndexName(text, byFields);
      SwitchToIndex(name);
      CheckMasterRange();
    }
    indexText_ = text;
    indexByFields_ = byFields;
  }
  if (Active()) Resync(false);
}

// ---- Locate's cursor on another index ---------------------------------------------

const TIndexDef* TKluisTable::FindIndexForFields(const std::string& names, bool caseInsensitive) {
  UpdateIndexDefs();
  const std::string wanted = kluis::FoldName(names);
  // The first pass takes only an exact field list, the second an index that starts with the wanted
  // fields. For "City", an index on "City;Name" is found in the second pass, but "CityCode" is
  // not, because a semicolon must follow the match. The returned pointer refers into indexDefs_
  // and is valid only until that list is read again.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < indexDefs_.Count(); ++i) {
      const TIndexDef& d = indexDefs_.Items(i);
      if ((d.Options & (ixDescending | ixExpression)) != 0) continue;
      bool usable = true;
      for (const std::string& name : SplitFieldNames(d.Fields)) {
        const TFieldDef* f = FieldDefs().Find(name);
        if (f == nullptr) throw EDatabaseError("Field '" + name + "' not found");
        // Case sensitivity matters only for text fields. One text field anywhere in the index with
        // the wrong setting rules the index out, even when it lies beyond the wanted fields.
        if ((f->DataType == ftString || f->DataType == ftFixedChar) &&
            ((d.Options & ixCaseInsensitive) != 0) != caseInsensitive)
          usable = false;
      }
      if (!usable) continue;
      const std::string have = kluis::FoldName(d.Fields);
      if (pass == 0 ? have == wanted
                    : have.size() > wanted.size() && have.compare(0, wanted.size(), wanted) == 0 &&
                          have[wanted.size()] == ';')
        return &d;
    }
  }
  return nullptr;
}

TDataCursor* TKluisTable::GetIndexCursor(const std::string& fieldNames, bool caseInsensitive) {
  if (fieldNames == lookupFields_ && caseInsensitive == lookupCaseInsensitive_)
    return lookupCursor_.get();
  FreeIndexCursor();
  // The clone would see neither the range nor the filters.
  if (KeyRangeInForce() || FiltersInForce()) return nullptr;
  const TIndexDef* d = FindIndexForFields(fieldNames, caseInsensitive);
  if (d == nullptr || Cursor() == nullptr) return nullptr;
  // Working on a clone lets the search use another index while the dataset's own cursor keeps its
  // index and position. The clone is kept for further calls with the same fields and case setting.
  lookupCursor_ = Cursor()->Clone();
  lookupCursor_->SetIndexName(d->Name);
  lookupFields_ = fieldNames;
  lookupCaseInsensitive_ = caseInsensitive;
  return lookupCursor_.get();
}

void TKluisTable::FreeIndexCursor() {
  if (lookupCursor_ != nullptr) {
    // The member is emptied before Close, so a failing close cannot leave a half-closed cursor to
    // be reused.
    std::unique_ptr<TDataCursor> c = std::move(lookupCursor_);
    try {
      c->Close();
    } catch (const EKluisEngineError&) {
      // The clone only read; its table stays open through the dataset.
    }
  }
  lookupFields_.clear();
}

void TKluisTable::InternalRefresh() {
  TKluisDBDataSet::InternalRefresh();
  if (lookupCursor_ != nullptr) lookupCursor_->Refresh();
}

// ---- key ranges -------------------------------------------------------------------

void TKluisTable::ApplyRange() {
  CheckBrowseMode();
  if (ApplyKeyRange()) First();
}

void TKluisTable::CancelRange() {
  CheckBrowseMode();
  // The cursor is first put on the current record, so that Resync can rebuild the view around that
  // record once the range is gone.
  UpdateCursorPos();
  if (ResetKeyRange()) Resync(false);
}

void TKluisTable::SetKeyFields(TKeyIndex index, const std::vector<TFieldValue>& values) {
  // In the set-key state, field assignments go to the key buffer and not to the current record.
  // The former state is restored on failure as well.
  const TTempState saved = SetTempState(dsSetKey);
  try {
    SetKeyBufferIndex(index);
    InitKeyBuffer(index);
    for (size_t i = 0; i < values.size(); ++i)
      GetIndexField(static_cast<int>(i)).SetAsVariant(values[i]);
    uint8_t* key = KeyBuffer(index);
    // The number of values goes to offset 4, and byte 0 tells whether there are any: two values
    // store 2 and 1, an empty list stores 0 and 0, which leaves that side of the range open.
    kluis::PutI32(key, 4, static_cast<int32_t>(values.size()));
    key[0] = values.empty() ? 0 : 1;
  } catch (...) {
    RestoreState(saved);
    throw;
  }
  RestoreState(saved);
}

void TKluisTable::SetRange(const std::vector<TFieldValue>& startValues,
                           const std::vector<TFieldValue>& endValues) {
  CheckBrowseMode();
  SetKeyFields(kiRangeStart, startValues);
  SetKeyFields(kiRangeEnd, endValues);
  ApplyRange();
}

// ---- master/detail ---------------------------------------------------------------

void TKluisTable::SetMasterSource(TDataSource* source) {
  // The test comes before the link is changed, so a refused source leaves the old link in place. A
  // null source skips it and just unlinks.
  if (source != nullptr && IsLinkedTo(source))
    throw EDatabaseError("Circular data links are not allowed.");
  masterLink_.SetDataSource(source);
}

// Unlike MasterChanged, this does not move to the first record; SetIndex, for one, resynchronises
// afterwards itself.
void TKluisTable::CheckMasterRange() {
  if (masterLink_.Active() && !masterLink_.Fields().empty()) {
    SetLinkRanges(masterLink_.Fields());
    ApplyKeyRange();
  }
}

void TKluisTable::MasterChanged() {
  CheckBrowseMode();
  SetLinkRanges(masterLink_.Fields());
  if (ApplyKeyRange()) First();
}

void TKluisTable::MasterDisabled() {
  CheckBrowseMode();
  UpdateCursorPos();
  if (ResetKeyRange()) Resync(false);
}

void TKluisTable::DoOnNewRecord() {
  // Master values are copied by position, the first link field into the first index field and so
  // on, so the new record belongs to the current master record. This precedes the base call, which
  // therefore already sees them filled in.
  if (masterLink_.Active())
    for (size_t i = 0; i < masterLink_.Fields().size(); ++i)
      SetIndexFieldValue(static_cast<int>(i), *masterLink_.Fields()[i]);
  TKluisDBDataSet::DoOnNewRecord();
}

void TKluisTable::GetDetailLinkFields(std::vector<TField*>& masterFields,
                                      std::vector<TField*>& detailFields) {
  masterFields.clear();
  detailFields.clear();
  TDataSet* master = MasterSource() != nullptr ? MasterSource()->DataSet() : nullptr;
  if (master == nullptr || MasterFields().empty()) return;
  masterFields = master->GetFieldList(MasterFields());
  UpdateIndexDefs();
  const TIndexDef* d = nullptr;
  if (!IndexName().empty())
    d = indexDefs_.Find(IndexName());
  else if (!IndexFieldNames().empty())
    d = indexDefs_.GetIndexForFields(IndexFieldNames(), false);
  // The primary index is the fallback when no definition was found above; the loop does not run if
  // one was.
  for (size_t i = 0; d == nullptr && i < indexDefs_.Count(); ++i)
    if ((indexDefs_.Items(i).Options & ixPrimary) != 0) d = &indexDefs_.Items(i);
  // All fields of the index are returned, so this list can be longer than the master's: a link on
  // "CustNo" over an index on "CustNo;OrderNo" gives one master field and two detail fields.
  if (d != nullptr) detailFields = GetFieldList(d->Fields);
}
