// The dataset base: state machine, navigation, editing and data events over
// one active record buffer.
#include "dbengine/dataset/dataSet.h"

#include <algorithm>
#include <cstring>

#include "dbengine/dataset/dataLinks.h"
#include "kluis/kluisError.h"
#include "platform/scopeGuard.h"

namespace {
// The two states in which the active buffer holds changes not yet posted; dsSetKey is left out, so
// callers that accept it test for it separately.
bool EditState(TDataSetState s) {
  return s == dsEdit || s == dsInsert;
}
}  // namespace

TDataSet::TDataSet(TComponent* owner) : TComponent(owner), fieldDefs_(this) {}

TDataSet::~TDataSet() {
  // Walks a copy of the list, since detaching a source may change dataSources_ during the loop.
  for (TDataSource* source : std::vector<TDataSource*>(dataSources_))
    source->SetDataSet(nullptr);
}

void TDataSet::CheckActive() const {
  if (state_ == dsInactive)
    throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckInactive() const {
  if (state_ != dsInactive)
    throw EDatabaseError("Cannot perform this operation on an open dataset");
}

void TDataSet::CheckCanModify() const {
  if (GetCanModify()) return;
  // The file name is attached as the cause when the concrete dataset knows it; otherwise the error
  // carries an empty cause.
  const std::string file = ReadOnlyFileName();
  throw EDatabaseError(
      "Cannot modify a read-only dataset",
      file.empty() ? TErrorCause{} : TErrorCause{TErrorCause::fileNotWritable, file, {}});
}

// ---- opening ----------------------------------------------------------------

void TDataSet::SetActive(bool on) {
  if (on == Active()) return;
  if (on) {
    Call(BeforeOpen, *this);
    // Set before OpenCursor so that a failure there or in the first read still closes the cursor
    // and frees the buffers. An error from that cleanup is swallowed, and the first one reaches
    // the caller.
    auto closeOnFailure = platform::OnFailure([this] {
      state_ = dsInactive;
      try {
        CloseCursor();
      } catch (const std::exception&) {
        // The open's own error is the one to report.
      }
      FreeBuffers();
    });
    OpenCursor();
    AllocateBuffers();
    ClearBuffers();
    // The state is written directly so that the first record is read in browse state without
    // telling the sources. Going back to dsInactive afterwards lets SetState see a change and send
    // deUpdateState; without that step it would return early and the links would not learn of the
    // opening.
    state_ = dsBrowse;
    ReadFirstRecord();
    closeOnFailure.Dismiss();
    state_ = dsInactive;
    SetState(dsBrowse);
    Call(AfterOpen, *this);
    if (!IsEmpty()) DoAfterScroll();
  } else {
    Call(BeforeClose, *this);
    // The sources hear of the closing while the cursor and buffers still exist; they are released
    // after that.
    SetState(dsInactive);
    blockReadSize_ = 0;
    CloseCursor();
    FreeBuffers();
    ClearBuffers();
    Call(AfterClose, *this);
  }
}

void TDataSet::AllocateBuffers() {
  const size_t size = RecordBufferSize();
  active_.assign(size, 0);
  temp_.assign(size, 0);
  scratch_.assign(size, 0);
}

void TDataSet::FreeBuffers() {
  active_.clear();
  temp_.clear();
  scratch_.clear();
  calcBuffer_ = nullptr;
}

// Resets the record flag, cursor flag and both end flags, but leaves the buffer bytes alone. With
// no record, Bof and Eof are both true.
void TDataSet::ClearBuffers() {
  recordCount_ = 0;
  cursorOnActive_ = false;
  bof_ = eof_ = true;
}

void TDataSet::ReadFirstRecord() {
  recordCount_ = ReadInto(gmNext, true) ? 1 : 0;
  bof_ = true;
  eof_ = recordCount_ == 0;
}

// Reads into the scratch buffer and swaps it in on grOK, so a read that hits an end leaves the
// active record as it was. The cursor may have moved by then, so cursorOnActive_ is dropped and
// UpdateCursorPos has to bring it back before the next relative step.
bool TDataSet::ReadInto(TGetMode mode, bool check) {
  if (GetRecord(scratch_.data(), mode, check) != grOK) {
    cursorOnActive_ = false;
    return false;
  }
  std::swap(active_, scratch_);
  cursorOnActive_ = true;
  return true;
}

// A real change of state clears modified_ and is announced; setting the same state again does
// neither.
void TDataSet::SetState(TDataSetState state) {
  if (state == state_) return;
  state_ = state;
  modified_ = false;
  DataEvent(deUpdateState);
}

// Sends no event itself, and while tempDepth_ is above zero NotifySources drops the others. Calls
// may nest, but each needs its RestoreState, which also puts modified_ back, or the sources stay
// cut off.
TDataSet::TTempState TDataSet::SetTempState(TDataSetState state) {
  TTempState saved{state_, modified_};
  state_ = state;
  ++tempDepth_;
  return saved;
}

void TDataSet::RestoreState(const TTempState& saved) {
  state_ = saved.state;
  modified_ = saved.modified;
  --tempDepth_;
}

// ---- navigation -------------------------------------------------------------

void TDataSet::UpdateCursorPos() {
  if (cursorOnActive_ || recordCount_ == 0) return;
  // A record flagged otherwise, such as bfInserted, has no position of its own in the cursor to
  // return to.
  if (GetBookmarkFlag(active_.data()) != bfCurrent) return;
  InternalSetToRecord(active_.data());
  cursorOnActive_ = true;
}

void TDataSet::First() {
  CheckBrowseMode();
  DoBeforeScroll();
  ClearBuffers();
  {
    // Runs on an exception too: the flags then describe an empty dataset, because ClearBuffers has
    // zeroed recordCount_, and the sources are still told.
    auto atFirst = platform::OnExit([this] {
      bof_ = true;
      eof_ = recordCount_ == 0;
      DataEvent(deDataSetChange);
    });
    InternalFirst();
    recordCount_ = ReadInto(gmNext, true) ? 1 : 0;
  }
  DoAfterScroll();
}

void TDataSet::Last() {
  CheckBrowseMode();
  DoBeforeScroll();
  ClearBuffers();
  InternalLast();
  // InternalLast is followed by a backward read, the mirror of First, which reads forward after
  // InternalFirst.
  recordCount_ = ReadInto(gmPrior, true) ? 1 : 0;
  eof_ = true;
  bof_ = recordCount_ == 0;
  DataEvent(deDataSetChange);
  DoAfterScroll();
}

void TDataSet::Next() {
  if (blockReadSize_ > 0)
    BlockReadNext();
  else
    MoveBy(1);
}

void TDataSet::Prior() {
  MoveBy(-1);
}

// Returns the signed number of records really moved. On the last but one record, MoveBy(5) reads
// one record, fails on the second read, sets eof_ and returns 1, with the last record still
// active. So Eof becomes true on the attempt to go past the end, not on reaching the last record.
int TDataSet::MoveBy(int distance) {
  CheckBrowseMode();
  int moved = 0;
  if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
    DoBeforeScroll();
    bof_ = eof_ = false;
    UpdateCursorPos();
    for (; distance > 0; --distance, ++moved) {
      if (!ReadInto(gmNext, true)) {
        eof_ = true;
        break;
      }
    }
    for (; distance < 0; ++distance, --moved) {
      if (!ReadInto(gmPrior, true)) {
        bof_ = true;
        break;
      }
    }
    if (recordCount_ == 0) bof_ = eof_ = true;
    DataEvent(deDataSetScroll);
    DoAfterScroll();
  }
  return moved;
}

int32_t TDataSet::RecordCount() {
  CheckActive();
  return GetRecordCount();
}

int32_t TDataSet::RecNo() {
  CheckActive();
  return GetRecNo();
}

void TDataSet::SetRecNo(int32_t n) {
  InternalSetRecNo(n);
}

void TDataSet::Resync(bool exact, bool /*center*/) {
  // Exact mode accepts just the record under the cursor and throws otherwise, keeping the old
  // active buffer. The other mode tries current, next, then prior: after deleting the last of
  // three records the first two tries find nothing and the second record becomes active. If all
  // three fail, the dataset counts as empty.
  if (exact) {
    cursorOnActive_ = false;
    if (GetRecord(scratch_.data(), gmCurrent, true) != grOK)
      throw EDatabaseError("Record not found");
    std::swap(active_, scratch_);
  } else if (GetRecord(scratch_.data(), gmCurrent, false) == grOK ||
             GetRecord(scratch_.data(), gmNext, false) == grOK ||
             GetRecord(scratch_.data(), gmPrior, false) == grOK) {
    std::swap(active_, scratch_);
  } else {
    ClearBuffers();
    DataEvent(deDataSetChange);
    return;
  }
  recordCount_ = 1;
  cursorOnActive_ = true;
  bof_ = eof_ = false;
  DataEvent(deDataSetChange);
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  Call(BeforeRefresh, *this);
  // Brings the cursor back to the active record first, so the Resync below lands on it or near it.
  UpdateCursorPos();
  InternalRefresh();
  Resync(false);
  Call(AfterRefresh, *this);
}

// ---- editing ----------------------------------------------------------------

void TDataSet::CheckOperation(const std::function<void()>& op, const TDataSetErrorEvent& onError) {
  // Leaves the loop when op succeeds or an error is thrown; daRetry runs op again. The action
  // starts as daFail, so a handler that does not set it lets the original error through.
  // Exceptions other than EDatabaseError pass by the handler.
  for (;;) {
    try {
      op();
      return;
    } catch (const EDatabaseError& e) {
      if (!onError) throw;
      TDataAction action = daFail;
      onError(*this, e, action);
      if (action == daFail) throw;
      if (action == daAbort) throw EAbort();
    }
  }
}

void TDataSet::Edit() {
  if (EditState(state_)) return;
  // There is no record to edit in an empty dataset, so editing starts a new one.
  if (recordCount_ == 0) {
    Insert();
    return;
  }
  CheckBrowseMode();
  CheckCanModify();
  Call(BeforeEdit, *this);
  UpdateCursorPos();
  CheckOperation([this] { InternalEdit(); }, OnEditError);
  // Calculated values are filled before the state changes, so the links see them with the events
  // that follow.
  GetCalcFields(active_.data());
  SetState(dsEdit);
  DataEvent(deRecordChange);
  Call(AfterEdit, *this);
}

void TDataSet::Insert() {
  InsertOrAppend(false);
}

void TDataSet::Append() {
  InsertOrAppend(true);
}

void TDataSet::InsertOrAppend(bool append) {
  CheckBrowseMode();
  CheckCanModify();
  Call(BeforeInsert, *this);
  DoBeforeScroll();
  if (append) {
    ClearBuffers();
    InternalLast();
    cursorOnActive_ = false;
    bof_ = false;
  } else {
    UpdateCursorPos();
  }
  InitRecord(active_.data());
  // The new record counts as present even in an empty dataset, which keeps IsEmpty false while
  // inserting.
  recordCount_ = 1;
  InternalInsert();
  SetState(dsInsert);
  // If setting up the new record throws, the insert is undone and the dataset returns to browse
  // state on a nearby record.
  auto cancelOnFailure = platform::OnFailure([this] {
    InternalCancel();
    FreeFieldBuffers();
    SetState(dsBrowse);
    Resync(false);
  });
  DoOnNewRecord();
  cancelOnFailure.Dismiss();
  // Defaults filled in by OnNewRecord do not count as changes. CheckBrowseMode therefore cancels a
  // new record nobody has touched instead of posting it.
  modified_ = false;
  DataEvent(deDataSetChange);
  Call(AfterInsert, *this);
  DoAfterScroll();
}

void TDataSet::InitRecord(uint8_t* buffer) {
  InternalInitRecord(buffer);
  ClearCalcFields(buffer);
  SetBookmarkFlag(buffer, bfInserted);
}

void TDataSet::DoOnNewRecord() {
  Call(OnNewRecord, *this);
}

void TDataSet::UpdateRecord() {
  if (!EditState(state_) && state_ != dsSetKey)
    throw EDatabaseError("Dataset not in edit or insert mode");
  DataEvent(deUpdateRecord);
}

void TDataSet::Post() {
  // Lets the links write pending input into the fields first, and throws outside edit, insert and
  // set-key states. In set-key state this base method ends after that step.
  UpdateRecord();
  if (!EditState(state_)) return;
  DataEvent(deCheckBrowseMode);
  Call(BeforePost, *this);
  // If posting fails, the exception skips the lines below, so the dataset stays in its edit or
  // insert state with the changes in the buffer.
  CheckOperation([this] { InternalPost(); }, OnPostError);
  FreeFieldBuffers();
  SetState(dsBrowse);
  Resync(false);
  Call(AfterPost, *this);
}

void TDataSet::Cancel() {
  if (!EditState(state_)) return;
  DataEvent(deCheckBrowseMode);
  Call(BeforeCancel, *this);
  if (state_ == dsEdit) UpdateCursorPos();
  InternalCancel();
  FreeFieldBuffers();
  SetState(dsBrowse);
  Resync(false);
  Call(AfterCancel, *this);
}

void TDataSet::Delete() {
  CheckActive();
  // A record not yet posted has nothing stored to delete, so the call becomes a cancel.
  if (state_ == dsInsert || state_ == dsSetKey) {
    Cancel();
    return;
  }
  if (recordCount_ == 0) throw EDatabaseError("Cannot perform this operation on an empty dataset");
  DataEvent(deCheckBrowseMode);
  Call(BeforeDelete, *this);
  DoBeforeScroll();
  UpdateCursorPos();
  CheckOperation([this] { InternalDelete(); }, OnDeleteError);
  FreeFieldBuffers();
  SetState(dsBrowse);
  Resync(false);
  Call(AfterDelete, *this);
  DoAfterScroll();
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  DataEvent(deCheckBrowseMode);
  switch (state_) {
    case dsEdit:
    case dsInsert:
      // Must come before the test of modified_, since input the links hand over now may be what
      // marks the record as changed.
      UpdateRecord();
      if (modified_)
        Post();
      else
        Cancel();
      break;
    case dsSetKey:
      Post();
      break;
    default:
      break;
  }
}

// ---- bookmarks --------------------------------------------------------------

TBookmark TDataSet::GetBookmark() {
  // Stays empty for a closed or empty dataset and for a record still being inserted; GotoBookmark
  // ignores such a bookmark.
  TBookmark b;
  if (Active() && recordCount_ > 0 && GetBookmarkFlag(active_.data()) == bfCurrent)
    GetBookmarkData(active_.data(), b);
  return b;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  if (bookmark.Empty()) return;
  CheckBrowseMode();
  DoBeforeScroll();
  InternalGotoBookmark(bookmark);
  Resync(true, true);
  DoAfterScroll();
}

bool TDataSet::BookmarkValid(const TBookmark&) {
  return false;
}

int TDataSet::CompareBookmarks(const TBookmark&, const TBookmark&) {
  return 0;
}

// ---- fields -----------------------------------------------------------------

std::vector<TField*> TDataSet::GetFieldList(const std::string& names) const {
  std::vector<TField*> out;
  for (const std::string& name : SplitFieldNames(names))
    out.push_back(&fields_.FieldByName(name));
  return out;
}

TField& TDataSet::CreateCalcField(const std::string& name, TFieldType type, int size) {
  // Offsets of calculated fields are laid out in BindFields, so the field set may grow here only
  // while the dataset is closed.
  CheckInactive();
  if (fields_.FindField(name) != nullptr)
    throw EDatabaseError("Duplicate field name '" + name + "'");
  return fields_.Add(std::make_unique<TField>(*this, name, type, size, fkCalculated));
}

void TDataSet::UpdateFieldDefs() {
  if (fieldDefs_.Updated()) return;
  InitFieldDefs();
  // Set after the read, so a failed InitFieldDefs leaves the definitions marked stale and the next
  // call tries again.
  fieldDefs_.SetUpdated(true);
}

void TDataSet::CreateFields() {
  bool anyData = false;
  for (size_t i = 0; i < fields_.Count(); ++i)
    anyData = anyData || fields_[i].FieldKind() == fkData;
  // Calculated fields do not count here: a dataset with just those still gets default data fields.
  // The flag tells DestroyDefaultFields whether the data fields may be removed.
  defaultFields_ = !anyData;
  if (!defaultFields_) return;
  for (size_t i = 0; i < fieldDefs_.Count(); ++i) {
    const TFieldDef& d = fieldDefs_.Items(i);
    if (d.DataType == ftUnknown || d.InternalCalcField) continue;
    TField& f = fields_.Add(std::make_unique<TField>(*this, d.Name, d.DataType, d.Size, fkData));
    f.Required = d.Required;
  }
}

void TDataSet::BindFields(bool binding) {
  calcFieldsSize_ = 0;
  for (size_t i = 0; i < fields_.Count(); ++i) {
    TField& f = fields_[i];
    if (!binding) {
      f.Bind(0, 0);
      continue;
    }
    if (f.Calculated()) {
      f.Bind(-1, 0);
      f.SetOffset(calcFieldsSize_);
      // Each calculated field takes its data size plus one byte. Sizes 4 and 2 give offsets 0 and
      // 5 and a total of 8.
      calcFieldsSize_ += f.DataSize() + 1;
      continue;
    }
    const TFieldDef* d = fieldDefs_.Find(f.FieldName());
    if (d == nullptr) throw EDatabaseError("Field '" + f.FieldName() + "' not found");
    f.Bind(d->FieldNo, d->Position);
  }
}

void TDataSet::DestroyDefaultFields() {
  if (!defaultFields_) return;
  // Counts down so that a removal does not shift the fields still to be visited. Calculated fields
  // remain.
  for (size_t i = fields_.Count(); i-- > 0;)
    if (fields_[i].FieldKind() == fkData) fields_.Remove(&fields_[i]);
  defaultFields_ = false;
}

void TDataSet::FreeFieldBuffers() {
  for (size_t i = 0; i < fields_.Count(); ++i)
    fields_[i].Modified = false;
}

void TDataSet::GetCalcFields(uint8_t* buffer) {
  if (calcFieldsSize_ == 0 && !OnCalcFields) return;
  // The temporary state keeps assignments made in OnCalcFields from reaching the sources or
  // leaving the record marked modified, even if the handler throws.
  const TTempState saved = SetTempState(dsCalcFields);
  calcBuffer_ = buffer;
  auto restore = platform::OnExit([&] { RestoreState(saved); });
  ClearCalcFields(buffer);
  Call(OnCalcFields, *this);
}

void TDataSet::UpdateCalcFields() {
  // Inside OnCalcFields the state is dsCalcFields, which fails this test, so setting a field there
  // does not start the calculation again.
  if (state_ != dsSetKey && EditState(state_) && AutoCalcFields &&
      (calcFieldsSize_ > 0 || OnCalcFields))
    GetCalcFields(active_.data());
}

TFieldValue TDataSet::GetStateFieldValue(TDataSetState state, TField& field) {
  const TTempState saved = SetTempState(state);
  auto restore = platform::OnExit([&] { RestoreState(saved); });
  return field.AsVariant();
}

void TDataSet::SetStateFieldValue(TDataSetState state, TField& field, const TFieldValue& value) {
  const TTempState saved = SetTempState(state);
  auto restore = platform::OnExit([&] { RestoreState(saved); });
  field.SetAsVariant(value);
}

// ---- block reading -----------------------------------------------------------

void TDataSet::SetBlockReadSize(int32_t n) {
  if (n > 0) {
    CheckActive();
    SetState(dsBlockRead);
  } else if (state_ == dsBlockRead) {
    SetState(dsBrowse);
  }
  blockReadSize_ = n;
}

// ---- data events -------------------------------------------------------------

void TDataSet::DisableControls() {
  if (disableCount_++ == 0) disabledState_ = state_;
}

void TDataSet::EnableControls() {
  // Calls nest, and a surplus one is ignored. Events dropped meanwhile are not replayed: the
  // outermost call sends a single one, deUpdateState if the state differs from the one saved by
  // DisableControls, else deDataSetChange.
  if (disableCount_ == 0 || --disableCount_ > 0) return;
  DataEvent(disabledState_ != state_ ? deUpdateState : deDataSetChange);
}

bool TDataSet::IsLinkedTo(TDataSource* source) const {
  // The limit of 1000 steps ends the walk when the masters form a ring that does not include this
  // dataset.
  for (int guard = 0; source != nullptr && source->DataSet() != nullptr && guard < 1000; ++guard) {
    if (source->DataSet() == this) return true;
    source = source->DataSet()->GetDataSource();
  }
  return false;
}

void TDataSet::DataEvent(TDataEvent event, TField* field) {
  switch (event) {
    case deFieldChange:
      // A change to a calculated field does not mark the record as modified. The flag is set
      // before OnChange, so that handler already sees Modified as true.
      if (field != nullptr &&
          (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc))
        modified_ = true;
      if (field != nullptr && field->OnChange) field->OnChange(*field);
      UpdateCalcFields();
      break;
    case dePropertyChange:
      // Makes the next UpdateFieldDefs read the definitions again.
      fieldDefs_.SetUpdated(false);
      break;
    default:
      break;
  }
  NotifySources(event, field);
}

void TDataSet::NotifySources(TDataEvent event, TField* field) {
  if (disableCount_ > 0 || tempDepth_ > 0) return;
  for (TDataSource* source : std::vector<TDataSource*>(dataSources_))
    source->DataEvent(event, field);
}
