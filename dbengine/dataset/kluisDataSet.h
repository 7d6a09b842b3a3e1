// TKluisDataSet: the engine's dataset. It implements the dataset protocol
// on one engine cursor (TDataCursor): reading records into the buffers,
// bookmarks, field values in the engine's record image, BLOB field data,
// posting, deleting and cancelling, record counts and numbers, block reading
// and index information; its filters, Locate, Lookup and key ranges are in
// kluisDataSetSearch.cpp. It opens nothing itself: a descendant supplies the
// cursor (the table opens a table, the query runs a statement). Used by one
// thread at a time.
//
// Record buffer (RecordBufferSize bytes, zero-filled when made):
//
// offset           | size           | content
// -----------------+----------------+-----------------------------------------
// 0                | RecordSize     | the engine record image
// RecordSize       | CalcFieldsSize | calculated fields: per field a has-value
//                  |                | byte and its data, at the field's offset
// RecordInfoOffset | 4              | record number (32-bit signed)
// +4               | 1              | bookmark flag: 0 current, 1 begin, 2 end,
//                  |                | 3 inserted
// +5               | 3              | zero
// BookmarkOffset   | BookmarkSize   | the cursor's bookmark of the record
//
// Key buffer (8 + RecordSize bytes): byte 0 modified, bytes 4-7 the number of
// leading index fields the key uses, then a record image holding the key.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dbengine/dataset/dataSet.h"

class TDataCursor;
class TFieldDesc;
class TExpToken;
class TFilter;

enum TLocateOption : uint8_t { loCaseInsensitive = 1, loPartialKey = 2 };

// The six key buffers, in their order.
enum TKeyIndex : uint8_t {
  kiLookup,
  kiRangeStart,
  kiRangeEnd,
  kiCurRangeStart,
  kiCurRangeEnd,
  kiSave,
};

class TKluisDataSet : public TDataSet {
 public:
  explicit TKluisDataSet(TComponent* owner = nullptr);
  ~TKluisDataSet() override;

  // Field labels from the table's field descriptions.
  bool AutoDisplayLabels = false;
  // A new record starts as a copy of the current one.
  bool CopyOnAppend = false;

  // ---- the buffer layout ----
  uint16_t RecordSize() const { return recordSize_; }
  uint16_t BookmarkSize() const { return bookmarkSize_; }
  size_t RecordInfoOffset() const { return recordInfoOffset_; }
  size_t BookmarkOffset() const { return bookmarkOffset_; }
  size_t BufferSize() const { return bufferSize_; }

  // ---- the active index ----
  int KeyFieldCount() const { return keyFieldCount_; }
  bool IndexCaseInsensitive() const { return indexCaseInsensitive_; }
  uint16_t KeySize() const { return keySize_; }
  bool IsIndexField(const TField& field) const;
  // The field of the i-th key field of the active index.
  TField& GetIndexField(int i);
  void SetIndexFieldValue(int i, const TField& source);

  // ---- searching (kluisDataSetSearch.cpp) ----
  // Moves to the first record whose fields hold the values (one value per
  // field, in order); options are TLocateOption bits. A trailing "*" on the
  // last text of a partial key ends the key.
  bool Locate(const std::string& keyFields, const std::vector<TFieldValue>& values,
              uint8_t options = 0);
  bool Locate(const std::string& keyFields, const TFieldValue& value, uint8_t options = 0) {
    return Locate(keyFields, std::vector<TFieldValue>{value}, options);
  }
  // The values of the result fields of the first record whose key fields
  // hold the values, without moving; empty when there is none.
  std::vector<TFieldValue> Lookup(const std::string& keyFields,
                                  const std::vector<TFieldValue>& values,
                                  const std::string& resultFields);
  void SetFilterOptions(uint8_t options) override;
  void SetFiltered(bool on) override;
  void SetOnFilterRecord(TFilterRecordEvent handler) override;

  // ---- bookmarks ----
  bool BookmarkValid(const TBookmark& bookmark) override;
  int CompareBookmarks(const TBookmark& a, const TBookmark& b) override;

  // ---- editing, fields and BLOBs ----
  void Post() override;
  void Cancel() override;
  bool GetFieldData(TField& field, void* buffer) override;
  void SetFieldData(TField& field, const void* buffer) override;
  std::unique_ptr<TKluisStream> CreateBlobStream(TField& field, TBlobStreamMode mode) override;
  void SetStateFieldValue(TDataSetState state, TField& field, const TFieldValue& value) override;
  // The whole BLOB of the field in the active record buffer: its size, the
  // bytes in data (which grows when too small); 0 for an empty BLOB, with
  // data left as it was.
  int32_t GetBlobFieldData(const TField& field, std::vector<uint8_t>& data);
  // Frees the field's open BLOB of the active record buffer.
  void CloseBlob(TField& field);
  // The record buffer of the state (nullptr when there is none).
  uint8_t* GetActiveRecBuf();

  void SetBlockReadSize(int32_t n) override;

  // The cursor while open (for the stream and the descendants).
  TDataCursor* Cursor() const { return cursor_; }

 protected:
  // ---- what a descendant supplies ----
  virtual TDataCursor* CreateCursor() { return nullptr; }
  // Closes and frees the cursor unless it is an SQL result (the statement's).
  virtual void DestroyCursor();
  virtual void FreeIndexCursor() {}
  // A cursor on an index that starts with the fields, else nullptr.
  virtual TDataCursor* GetIndexCursor(const std::string&, bool) { return nullptr; }
  virtual void ApplyIndexAndRange() {}
  virtual void SetDisplayLabels();
  virtual void SetFieldOrigins();
  // The cursor a descendant made is the dataset's to free.
  TDataCursor* AdoptCursor(std::unique_ptr<TDataCursor> cursor);

  // ---- the dataset protocol ----
  void OpenCursor() override;
  void CloseCursor() override;
  bool IsCursorOpen() const override { return cursor_ != nullptr; }
  void InternalOpen();
  void InternalClose();
  void InternalInitFieldDefs() override;
  size_t RecordBufferSize() const override { return bufferSize_; }
  TGetResult GetRecord(uint8_t* buffer, TGetMode mode, bool check) override;
  void InternalFirst() override;
  void InternalLast() override;
  void InternalInitRecord(uint8_t* buffer) override;
  void InitRecord(uint8_t* buffer) override;
  void ClearCalcFields(uint8_t* buffer) override;
  TBookmarkFlag GetBookmarkFlag(const uint8_t* buffer) const override;
  void SetBookmarkFlag(uint8_t* buffer, TBookmarkFlag flag) override;
  void GetBookmarkData(const uint8_t* buffer, TBookmark& bookmark) const override;
  void InternalGotoBookmark(const TBookmark& bookmark) override;
  void InternalSetToRecord(uint8_t* buffer) override;
  void InternalEdit() override;
  void InternalPost() override;
  void InternalDelete() override;
  void InternalCancel() override;
  void InternalRefresh() override;
  void DoOnNewRecord() override;
  bool GetCanModify() const override { return canModify_; }
  std::string ReadOnlyFileName() const override;
  int32_t GetRecordCount() override;
  int32_t GetRecNo() override;
  void InternalSetRecNo(int32_t n) override;
  bool IsSequenced() override;
  void SetFilterText(const std::string& text) override;
  bool FindRecord(bool restart, bool goForward) override;
  void BlockReadNext() override;

  // ---- for the descendants ----
  void GetIndexInfo();
  void SwitchToIndex(const std::string& name);
  void AddFieldDefFromDesc(const TFieldDesc& desc, int position);
  // Key buffers and ranges (kluisDataSetSearch.cpp).
  uint8_t* KeyBuffer(TKeyIndex i) { return keyBuffers_[i].data(); }
  // The key buffer field assignments of the set-key state write to.
  void SetKeyBufferIndex(TKeyIndex i) { keyBuffer_ = i; }
  void InitKeyBuffer(TKeyIndex i);
  // Enters the set-key state on a key buffer (cleared first when asked).
  void SetKeyBuffer(TKeyIndex i, bool clear);
  // The range buffers put in force; false when they equal the current ones.
  bool ApplyKeyRange();
  // The range lifted; false when none was in force.
  bool ResetKeyRange();
  bool KeyRangeInForce() const;
  // Filtered with a filter set: a cloned cursor would not see them.
  bool FiltersInForce() const {
    return Filtered() && (exprFilter_ != nullptr || callbackFilter_ != nullptr);
  }
  // The range start (and end) holding the master fields' values.
  void SetLinkRanges(const std::vector<TField*>& masterFields);

 private:
  void ComputeLayout();
  void AllocateKeyBuffers();
  void PostKeyBuffer(bool commit);
  bool IndexMatchesFields(const std::vector<TField*>& fields, bool caseInsensitive) const;
  bool LocateRecord(const std::string& keyFields, const std::vector<TFieldValue>& values,
                    uint8_t options, bool moveCursor);
  void ActivateFilters();
  void DeactivateFilters();
  // The engine filter of a Filter text (nullptr for an empty one).
  TFilter* NewExprFilter(const std::string& text, uint8_t options);
  // The engine filter that calls OnFilterRecord (nullptr without one).
  TFilter* NewCallbackFilter();
  bool FilterRecord(const uint8_t* record);
  void ReplaceFilter(TFilter*& slot, TFilter* filter);
  void SetFilterData(const std::string& text, uint8_t options);
  bool LocateByFilter(const std::vector<TField*>& fields, const std::vector<TFieldValue>& values,
                      uint8_t options, uint8_t* buffer);
  // field = value for each key field, joined by AND.
  TExpToken* BuildLocateFilter(const std::vector<TField*>& fields,
                               const std::vector<TFieldValue>& values, uint8_t options);
  void SetTokenValue(TExpToken& compare, TExpToken& constant, const TField& field, bool partial,
                     const TFieldValue& value);

  TDataCursor* cursor_ = nullptr;
  std::unique_ptr<TDataCursor> ownedCursor_;
  TFilter* exprFilter_ = nullptr;
  TFilter* callbackFilter_ = nullptr;
  uint8_t* filterBuffer_ = nullptr;
  std::array<int16_t, 16> keyFields_{};
  bool indexCaseInsensitive_ = false;
  bool canModify_ = false;
  uint16_t keySize_ = 0;
  std::vector<uint8_t> oldValueBuffer_;
  std::array<std::vector<uint8_t>, 6> keyBuffers_;
  TKeyIndex keyBuffer_ = kiLookup;
  int keyFieldCount_ = 0;
  uint16_t recordSize_ = 0;
  uint16_t bookmarkSize_ = 0;
  size_t recordInfoOffset_ = 0;
  size_t bookmarkOffset_ = 0;
  size_t bufferSize_ = 0;
  int32_t blockCapacity_ = 0, blockIndex_ = 0, blockCount_ = 0, blockTotal_ = 0;
  std::vector<uint8_t> blockBuffer_;
};
