// TDataSet: the dataset base of the dataset layer. A state machine (browse,
// edit, insert, set-key and the temporary states), one active record buffer
// with its temporary, calculated-field and scratch buffers, navigation,
// editing, bookmarks, fields and field definitions, the data events sent to
// data sources, and the virtual protocol a concrete dataset implements (the
// engine's in kluisDataSet.h). No control shows a dataset here, so one active
// buffer stands in for a ring of buffers; Resync and Refresh keep their
// meaning. A dataset is used by one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dbengine/dataset/component.h"
#include "dbengine/dataset/fields.h"
#include "platform/zylError.h"

class TDataSource;
class TKluisStream;

enum TDataSetState : uint8_t {
  dsInactive,
  dsBrowse,
  dsEdit,
  dsInsert,
  dsSetKey,
  dsCalcFields,
  dsFilter,
  dsNewValue,
  dsOldValue,
  dsBlockRead,
  dsInternalCalc,
};

enum TDataEvent : uint8_t {
  deFieldChange,
  deRecordChange,
  deDataSetChange,
  deDataSetScroll,
  deLayoutChange,
  deUpdateRecord,
  deUpdateState,
  deCheckBrowseMode,
  dePropertyChange,
  deFieldListChange,
};

enum TGetMode : uint8_t { gmCurrent, gmNext, gmPrior };
enum TGetResult : uint8_t { grOK, grBOF, grEOF, grError };
enum TBookmarkFlag : uint8_t { bfCurrent = 0, bfBOF = 1, bfEOF = 2, bfInserted = 3 };
enum TDataAction : uint8_t { daFail, daAbort, daRetry };
enum TBlobStreamMode : uint8_t { bmRead = 0, bmWrite = 1, bmReadWrite = 2 };
enum TFilterOption : uint8_t { foCaseInsensitive = 1, foNoPartialCompare = 2 };

// A position to come back to. The tag names the order the bytes belong to
// (a bookmark of one index means nothing in another); empty data is none.
struct TBookmark {
  std::vector<uint8_t> data;
  int tag = 0;
  bool Empty() const { return data.empty(); }
};

// The silent exception of an operation its error handler aborted; under the
// one error root, so a catch of the root sees it (the guarded path keeps it
// silent).
class EAbort : public EZylError {
 public:
  EAbort() : EZylError("Operation aborted") {}
};

class TDataSet;
using TDataSetNotifyEvent = std::function<void(TDataSet&)>;
using TDataSetErrorEvent = std::function<void(TDataSet&, const std::exception&, TDataAction&)>;
using TFilterRecordEvent = std::function<void(TDataSet&, bool& accept)>;

class TDataSet : public TComponent {
 public:
  explicit TDataSet(TComponent* owner = nullptr);
  ~TDataSet() override;

  // ---- opening and state ----
  bool Active() const { return state_ != dsInactive; }
  void SetActive(bool on);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return state_; }
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  bool IsEmpty() const { return recordCount_ == 0; }
  bool Modified() const { return modified_; }
  bool CanModify() const { return GetCanModify(); }
  void CheckActive() const;
  void CheckInactive() const;

  // ---- navigation ----
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int distance);
  int32_t RecordCount();
  int32_t RecNo();
  void SetRecNo(int32_t n);
  // Reads the current record at the cursor again (exact: it must still be
  // there, else "Record not found"; otherwise the nearest one).
  void Resync(bool exact, bool center = false);
  void Refresh();

  // ---- editing ----
  void Edit();
  void Insert();
  void Append();
  virtual void Post();
  virtual void Cancel();
  void Delete();
  void CheckBrowseMode();
  void UpdateRecord();

  // ---- bookmarks ----
  TBookmark GetBookmark();
  void GotoBookmark(const TBookmark& bookmark);
  virtual bool BookmarkValid(const TBookmark& bookmark);
  virtual int CompareBookmarks(const TBookmark& a, const TBookmark& b);

  // ---- searching through the filters ----
  bool FindFirst() { return FindRecord(true, true); }
  bool FindNext() { return FindRecord(false, true); }
  bool FindPrior() { return FindRecord(false, false); }
  bool FindLast() { return FindRecord(true, false); }
  bool Found() const { return found_; }

  // ---- fields ----
  TFields& Fields() { return fields_; }
  TFieldDefs& FieldDefs() { return fieldDefs_; }
  TField& FieldByName(const std::string& name) const { return fields_.FieldByName(name); }
  TField* FindField(const std::string& name) const { return fields_.FindField(name); }
  // The fields of ';'-separated names; "Field '%s' not found" for a missing one.
  std::vector<TField*> GetFieldList(const std::string& names) const;
  // A calculated field (its value set in OnCalcFields); only while closed.
  TField& CreateCalcField(const std::string& name, TFieldType type, int size = 0);
  bool AutoCalcFields = true;
  int CalcFieldsSize() const { return calcFieldsSize_; }

  // ---- filters ----
  const std::string& Filter() const { return filterText_; }
  void SetFilter(const std::string& text) { SetFilterText(text); }
  uint8_t FilterOptions() const { return filterOptions_; }
  virtual void SetFilterOptions(uint8_t options) { filterOptions_ = options; }
  bool Filtered() const { return filtered_; }
  virtual void SetFiltered(bool on) { filtered_ = on; }
  const TFilterRecordEvent& OnFilterRecord() const { return onFilterRecord_; }
  virtual void SetOnFilterRecord(TFilterRecordEvent handler) {
    onFilterRecord_ = std::move(handler);
  }

  // ---- block reading (forward-only scans) ----
  int32_t BlockReadSize() const { return blockReadSize_; }
  virtual void SetBlockReadSize(int32_t n);

  // ---- data links ----
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disableCount_ > 0; }
  // The master data source of a detail dataset.
  virtual TDataSource* GetDataSource() const { return nullptr; }
  // Whether source leads (through its dataset's masters) back to this dataset.
  bool IsLinkedTo(TDataSource* source) const;
  virtual void DataEvent(TDataEvent event, TField* field = nullptr);

  // ---- field values (the fields call these) ----
  virtual bool GetFieldData(TField& field, void* buffer) = 0;
  virtual void SetFieldData(TField& field, const void* buffer) = 0;
  virtual std::unique_ptr<TKluisStream> CreateBlobStream(TField& field, TBlobStreamMode mode) = 0;
  TFieldValue GetStateFieldValue(TDataSetState state, TField& field);
  virtual void SetStateFieldValue(TDataSetState state, TField& field, const TFieldValue& value);

  // ---- field and index definitions ----
  // Reads the field definitions again unless up to date.
  void UpdateFieldDefs();
  virtual void UpdateIndexDefs() {}

  // ---- events ----
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent BeforeRefresh, AfterRefresh, OnCalcFields, OnNewRecord;
  TDataSetErrorEvent OnDeleteError, OnEditError, OnPostError;

  // A temporary state (its data events reach no data source); RestoreState
  // with the answer goes back.
  struct TTempState {
    TDataSetState state;
    bool modified;
  };
  TTempState SetTempState(TDataSetState state);
  void RestoreState(const TTempState& saved);

 protected:
  // ---- the protocol of a concrete dataset ----
  virtual void OpenCursor() = 0;   // obtains the cursor and runs InternalOpen
  virtual void CloseCursor() = 0;  // runs InternalClose and lets the cursor go
  virtual bool IsCursorOpen() const = 0;
  virtual void InternalInitFieldDefs() = 0;
  virtual void InitFieldDefs() { InternalInitFieldDefs(); }
  // Bytes of one record buffer; the buffers are made anew when it changes.
  virtual size_t RecordBufferSize() const = 0;
  virtual TGetResult GetRecord(uint8_t* buffer, TGetMode mode, bool check) = 0;
  virtual void InternalFirst() = 0;
  virtual void InternalLast() = 0;
  virtual void InternalInitRecord(uint8_t* buffer) = 0;
  virtual void InitRecord(uint8_t* buffer);
  virtual void ClearCalcFields(uint8_t*) {}
  virtual TBookmarkFlag GetBookmarkFlag(const uint8_t* buffer) const = 0;
  virtual void SetBookmarkFlag(uint8_t* buffer, TBookmarkFlag flag) = 0;
  virtual void GetBookmarkData(const uint8_t* buffer, TBookmark& bookmark) const = 0;
  virtual void InternalGotoBookmark(const TBookmark& bookmark) = 0;
  virtual void InternalSetToRecord(uint8_t* buffer) = 0;
  virtual void InternalEdit() {}
  virtual void InternalInsert() {}
  virtual void InternalPost() = 0;
  virtual void InternalDelete() = 0;
  virtual void InternalCancel() {}
  virtual void InternalRefresh() = 0;
  virtual void DoOnNewRecord();
  virtual bool GetCanModify() const { return true; }
  // The file that keeps a dataset that cannot be modified from being
  // written (the cause of that refusal); empty when none is known.
  virtual std::string ReadOnlyFileName() const { return std::string(); }
  virtual int32_t GetRecordCount() = 0;
  virtual int32_t GetRecNo() { return -1; }
  virtual void InternalSetRecNo(int32_t) {}
  virtual bool IsSequenced() { return true; }
  virtual void SetFilterText(const std::string& text) { filterText_ = text; }
  virtual bool FindRecord(bool, bool) { return false; }
  virtual void BlockReadNext() { MoveBy(1); }
  virtual void InternalHandleException() { HandleApplicationException(); }

  // ---- for concrete datasets ----
  uint8_t* ActiveBuffer() { return active_.data(); }
  uint8_t* TempBuffer() { return temp_.data(); }
  uint8_t* CalcBuffer() { return calcBuffer_; }
  void SetCalcBuffer(uint8_t* buffer) { calcBuffer_ = buffer; }
  bool HasActiveRecord() const { return recordCount_ > 0; }
  // The cursor no longer stands on the active record (it moved for a search).
  void CursorPosChanged() { cursorOnActive_ = false; }
  // Puts the cursor back on the active record when it left it.
  void UpdateCursorPos();
  void ClearBuffers();
  // Makes the buffers anew at RecordBufferSize(), zero-filled.
  void AllocateBuffers();
  void FreeBuffers();
  void SetState(TDataSetState state);
  void SetModified(bool on) { modified_ = on; }
  void SetFilteredFlag(bool on) { filtered_ = on; }
  void SetFilterTextValue(const std::string& text) { filterText_ = text; }
  void SetOnFilterRecordValue(TFilterRecordEvent h) { onFilterRecord_ = std::move(h); }
  void SetBlockReadSizeValue(int32_t n) { blockReadSize_ = n; }
  void SetFound(bool found) { found_ = found; }
  // Calculated fields of buffer, in the calc-fields state.
  void GetCalcFields(uint8_t* buffer);
  // After a post or cancel: no BLOB field counts as written any more.
  void FreeFieldBuffers();
  // Default fields from the field definitions (when no data fields exist);
  // binds every field to its definition and lays out the calculated ones.
  void CreateFields();
  void BindFields(bool binding);
  void DestroyDefaultFields();
  bool DefaultFields() const { return defaultFields_; }
  // Runs op; on an engine or dataset error the handler may ask to retry or
  // abort.
  void CheckOperation(const std::function<void()>& op, const TDataSetErrorEvent& onError);
  void CheckCanModify() const;
  static void Call(const TDataSetNotifyEvent& e, TDataSet& ds) {
    if (e) e(ds);
  }
  void DoBeforeScroll() { Call(BeforeScroll, *this); }
  void DoAfterScroll() { Call(AfterScroll, *this); }

 private:
  friend class TDataSource;
  void ReadFirstRecord();
  void InsertOrAppend(bool append);
  void UpdateCalcFields();
  // A fresh read into the scratch buffer that becomes the active record.
  bool ReadInto(TGetMode mode, bool check);
  void NotifySources(TDataEvent event, TField* field);

  TDataSetState state_ = dsInactive;
  bool bof_ = true;
  bool eof_ = true;
  bool modified_ = false;
  bool found_ = false;
  int recordCount_ = 0;  // 0 or 1: whether the active buffer holds a record
  bool cursorOnActive_ = false;
  std::vector<uint8_t> active_, temp_, scratch_;
  uint8_t* calcBuffer_ = nullptr;
  TFields fields_;
  TFieldDefs fieldDefs_;
  bool defaultFields_ = false;
  int calcFieldsSize_ = 0;
  std::string filterText_;
  uint8_t filterOptions_ = 0;
  bool filtered_ = false;
  TFilterRecordEvent onFilterRecord_;
  int32_t blockReadSize_ = 0;
  int disableCount_ = 0;
  int tempDepth_ = 0;
  TDataSetState disabledState_ = dsInactive;
  std::vector<TDataSource*> dataSources_;
};
