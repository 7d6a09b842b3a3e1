// TDataCursor: one open view of a table of a database. It shares the
// database's open table (record, index and BLOB files) with every other cursor
// of that table and keeps to itself its position, active index, key range,
// record buffer, open BLOBs and text-index settings. Opening and closing,
// table information and handlers, change detection and locks are in
// kluisCursor.cpp; index navigation and key search in kluisCursorNav.cpp;
// record editing in kluisCursorEdit.cpp; BLOB access in kluisCursorBlob.cpp;
// text-index words in kluisTextIndex.cpp; records written in sorted order in
// kluisTableCreate.cpp; filters and the record bitmaps of the visible set in
// kluisCursorFilter.cpp; filter planning and index key ranges in
// kluisCursorPlan.cpp. The work on a table as a whole is TTableMaintenance's
// (kluisTableMaintenance.h), which reaches the cursor's internals through
// TCursorAccess alone. A cursor is used by one thread at a time (its session's).
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kluis/kluisIndexCursor.h"
#include "kluis/kluisTypes.h"

class TBlobBuffer;
class TDataDirectory;
class TDataCursor;
class TDataTable;
class TPageRef;
class TRecord;
class TRecordsBitmap;
class TExpToken;
class TExprSource;
class TFilter;
class TLanguageStringList;
struct TFilterCondition;
struct TKeyRange;
struct TMaintenanceHandlers;
struct TRecordSortRequest;
struct TRecordSortResult;
class TRecordSorter;
namespace kluis {
enum TWalk : int;
}

// Index numbers with a meaning of their own.
constexpr int kIndexPrimary = 0;
constexpr int kIndexDeleted = 31;
constexpr int kIndexText = 32;
constexpr int kIndexNone = 255;
// A key's field bytes (at most 522) and, in an index that is not unique,
// the record ID after them: the size of every key buffer.
constexpr int kMaxKeyBytes = 522 + 4;
constexpr int kMaxOpenBlobs = 128;

// The key description of one index, loaded from its descriptor.
struct TKeyDesc {
  struct TKeyField {
    TFieldDesc field;
    int position = 0;   // 1-based position of the field in the record
    int keyOffset = 0;  // of its null byte in the key
    int keySize = 0;    // key bytes after the null byte
    bool descending = false;
    bool text = false;
  };
  int number = kIndexNone;
  bool present = false;
  std::string name;
  uint16_t keySize = 0;
  bool descending = false;
  bool caseInsensitive = false;
  bool unique = false;
  bool countsOmitted = false;
  std::vector<TKeyField> fields;
};

// How OpenBlob opens a BLOB.
enum TBlobOpenMode : uint8_t { bomRead = 1, bomWrite = 2 };
struct TBlobOpenOptions {
  bool byNumber = false;     // the field is given by its number, not its position
  bool engineOwned = false;  // the engine's own open: FreeAllBlobs(false) frees it
  TBlobOpenMode mode = bomRead;
};

// What FindKey looks for in the active index.
struct TKeySearch {
  bool fromRecord = true;  // the key is built from a record buffer, else given as is
  int fieldCount = 0;      // key fields to match (0: the whole key)
  int partialLength = 0;   // and this many bytes of the next text field
  bool nearest = false;    // without a match, stand on the nearest key
};

struct TModifyOptions {
  bool unlock = true;  // the record lock goes after the change
  // Stand on the nearest visible record after the change (the record itself
  // while it stays visible); off, the cursor stays on the record, so a walk
  // goes on with the record after it although the change hid it.
  bool reposition = true;
};

// A callback filter's test: true when the record passes. It gets the
// filter's user data (the dataset that set it), the cursor, the record and
// its physical record number.
using TFilterCallback = std::function<bool(void* userData, TDataCursor& cursor,
                                           const uint8_t* record, int32_t recordNumber)>;

// How SetFilter makes a filter: from an expression text, else from a ready
// expression tree, else from a callback.
struct TFilterOptions {
  // A text's comparison constant ending in "*" compares whole, the "*"
  // included (else it is a prefix comparison).
  bool noPartialCompare = false;
  // The text's comparisons of strings with constants ignore case.
  bool caseInsensitive = false;
  // An index may be left unused where it would select nearly every record,
  // and the records of a large key range may be marked by their complement.
  bool allowCostDecisions = true;
  // The planner counts the keys each condition selects (the cost decisions
  // need them).
  bool estimateCosts = true;
  // The filter comes after the filters without this flag and, unless an
  // index answers all of it, tests only the records those let through.
  bool evaluateLast = false;
  // The filter frees the expression tree when dropped or given another.
  bool ownsExpression = true;
  // The tree was planned on this cursor just before, with the decisions and
  // estimates above (PlanFilterNode): the filter takes that plan as it is.
  bool planned = false;
  // A ready tree: typed, its columns naming this table's fields by number.
  TExpToken* expression = nullptr;
  TFilterCallback callback = nullptr;
  void* userData = nullptr;
};

// One word of a text with the number of its occurrences.
struct TTextWord {
  std::string word;
  uint16_t count = 0;
};

class TDataCursor : public TIndexCursor {
 public:
  using TPasswordHandler = std::function<bool(TDataCursor&)>;

  explicit TDataCursor(TDataDirectory* database);
  ~TDataCursor() override;
  TDataCursor(const TDataCursor&) = delete;
  TDataCursor& operator=(const TDataCursor&) = delete;

  // ---- options: set while closed (10031 when open) ----
  void SetTableName(const std::string& name);
  const std::string& TableName() const { return tableName_; }
  void SetExclusive(bool v);
  void SetReadOnly(bool v);
  void SetInMemory(bool v);
  void SetQueryResult(bool v) { queryResult_ = v; }
  void SetNaturalOrder(bool v);
  void SetTemporary(bool v);
  void SetSqlSource(bool v);
  // Appended records keep the record ID stored in them (only for a table
  // with an auto-increment field).
  void SetSuppressAutoInc(bool v);
  bool Exclusive() const { return exclusive_; }
  bool ReadOnly() const { return readOnly_; }
  // The path of the table file the engine could open only for reading
  // (read-only, or on a file system that takes no writes); empty when every
  // file is writable, also when the cursor is read-only by request.
  std::string ReadOnlyFileName() const;
  bool InMemory() const { return inMemory_; }
  bool QueryResult() const { return queryResult_; }
  bool NaturalOrder() const { return naturalOrder_; }
  bool Temporary() const { return temporary_; }
  bool SuppressAutoInc() const { return suppressAutoInc_; }
  bool IsOpen() const { return open_; }
  bool IsRemote() const { return false; }
  TDataDirectory* Database() const { return database_; }
  TDataTable* Table() const { return table_; }

  void Open();
  // Frees the open BLOBs and lets go of the table; the last cursor's close
  // writes its buffers (or drops them for a temporary table with discard).
  void Close(bool discard = true);
  // An open cursor on the same table with the same index, range and position.
  std::unique_ptr<TDataCursor> Clone();
  void CheckClosed() const;
  void CheckExclusive() const;
  void CheckNotReadOnly() const;
  [[noreturn]] void RaiseError(uint16_t code) const;
  [[noreturn]] void RaiseFieldError(uint16_t code, const std::string& field) const;
  [[noreturn]] void RaiseIndexNameError(uint16_t code, const std::string& index) const;
  void CheckError(uint16_t code) const;

  // ---- table information (open or closed) ----
  // The 127-byte record-file header; asks for the password of an encrypted
  // table whose password the session lacks.
  void GetDataHeader(uint8_t* header);
  int32_t GetTableRecordCount();
  uint16_t GetRecordSize();
  uint16_t RecordBufferSize() const { return recordBufferSize_; }
  // The fields the cursor shows (all the table's, unless SetFieldDescs chose).
  uint16_t GetFieldCount();
  uint16_t GetLanguageId();
  uint16_t GetSortId();
  uint32_t GetBlobBlockSize();
  int16_t GetBlobFieldCount();
  uint16_t GetUserMajorVersion();
  uint16_t GetUserMinorVersion();
  std::string GetDescription();
  std::string GetPassword();
  bool GetEncrypted();
  int32_t GetLastAutoIncValue();
  void SetLastAutoIncValue(int32_t v);
  int32_t GetRecordSlotCount();
  int32_t GetBlobBlockCount();
  int32_t BlobDataSize();
  int32_t BlocksForBytes(int64_t n);
  bool HasNoPrimaryKey() const;

  // Field descriptors by position 1..count (9985 otherwise).
  void GetFieldDesc(int position, TFieldDesc& desc) const;
  // The descriptor itself, without a copy (9985 like GetFieldDesc).
  const TFieldDesc& FieldDescAt(int position) const;
  void GetFieldDescByNumber(int16_t number, TFieldDesc& desc) const;
  bool FindFieldDesc(const std::string& name, TFieldDesc& desc) const;
  // Field origin "table.field" and its database, set at open.
  std::string FieldOrigin(int position) const;
  // Replaces the cursor's fields (SQL result cursors); computed fields get
  // room after the stored record and are evaluated from their expressions.
  void SetFieldDescs(const std::vector<TFieldDesc>& descs,
                     const std::vector<const TExpToken*>& expressions);
  uint8_t GetIndexCount() const;
  TIndexDesc GetIndexDesc(int n) const;
  bool IndexExists(const std::string& name) const;

  // ---- handlers ----
  void SetPasswordHandler(TPasswordHandler h) { onPassword_ = std::move(h); }
  bool RequestPassword();
  // Asks the password handler until the session knows the password: at most
  // three times, and 10498 at once when an answer changed no password.
  void AskForPassword(const std::string& password);

  // ---- change detection and locks ----
  void BeginRead();
  void EndRead();
  void ReadLockTable();
  void ReadUnlockTable();
  void WriteLockTable();
  void WriteUnlockTable();
  void UpdateChangeState();
  bool CheckForChanges() override;
  // The table's change counters (record, index and BLOB file; 0 without
  // BLOBs) as the files hold them now: another process's commit is seen.
  std::array<int32_t, 3> ChangeCounters();
  int32_t ReadAheadCount(int32_t limit, int direction) override;
  size_t RecordsAhead(int direction, int32_t* numbers, size_t count) override;
  bool OnWalk() const override;
  void Refresh();
  // While on, reading forward in record order takes a record the record
  // cache does not hold from a run of records read straight from the file,
  // when the table is larger than its cache: a scan then does not cycle the
  // whole table through the cache. Only for a caller that holds the table's
  // read (BeginRead) for as long as it is on, so that no writer elsewhere
  // changes the file in between. pastCache: whatever the table's size (a
  // table refilled before it is read again gains nothing from the cache).
  void SetScanReads(bool on, bool pastCache = false);

  // ---- indexes and keys ----
  void SetIndexName(const std::string& name);
  void SetIndexNumber(int n);
  // Makes index n active for the key primitives without moving the cursor.
  void UseIndexNumber(int n);
  int ActiveIndex() const override { return activeIndex_; }
  const TKeyDesc& ActiveKey() const { return *key_; }
  bool PhysicalOrder() const { return physical_; }
  int CompareKeys(const uint8_t* pageKey, const uint8_t* searchKey, int length) const override;
  int ByteOrder() const override;
  TIndexPageCache& Pages() override;
  // The active index's key of a record (NULL flags, key bytes and, for an
  // index that is not unique, the record ID).
  void BuildKey(const uint8_t* record, uint8_t* key) const;
  // The record-ID index key: state byte and record ID.
  static void BuildRecordIdKey(bool deleted, int32_t recordId, uint8_t* key);
  // True for a unique index (and 31, 32) that holds the key already.
  bool KeyExistsUnique(const uint8_t* key);
  [[noreturn]] void RaiseKeyViolation() const;

  // ---- navigation ----
  void SetToBegin();
  void SetToEnd();
  // True when a record was read into buffer (which may be null); false at
  // the end (Eof, Bof), the buffer then zero-filled.
  bool GetNextRecord(uint8_t* buffer);
  bool GetPriorRecord(uint8_t* buffer);
  // False without a current record (Bof, Eof or both); with lock the record
  // is locked for editing.
  bool GetCurrentRecord(uint8_t* buffer, bool lock);
  // Right after ModifyRecord of record n: what GetCurrentRecord(buffer,
  // false) reads, taken from the cursor's copy of the stored record while
  // the cursor stands on n and the record cache's newest entry is that
  // record with those bytes (a load would find it there and change nothing).
  bool GetModifiedRecord(int32_t n, uint8_t* buffer);
  // Reads up to count records forward into consecutive record buffers; the
  // number read.
  int32_t ReadRecordBlock(int32_t count, uint8_t* buffer);
  bool SetToRecNo(int32_t n);
  // In record order: stands on record n and reads it into buffer when it is
  // visible; false (the position kept) when it is not.
  bool GetRecordAt(int32_t n, uint8_t* buffer);
  // A hint that the records (ascending, at most 64 count) are read next by
  // GetRecordAt: the file pages the caches lack are read at once. Changes
  // nothing else.
  void ReadRecordsAhead(const int32_t* numbers, size_t count);
  int32_t GetRecNo();
  int32_t GetSeqNo() { return GetRecNo() + (physical_ || Filtered() ? 0 : rangeFirst_ - 1); }
  int32_t GetCurrentRecordId() const { return (bof_ || eof_) ? 0 : recNo_; }
  int32_t GetRecordCount();
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  uint16_t GetBookmarkSize() const;
  void GetBookmark(uint8_t* bookmark) const;
  bool SetToBookmark(const uint8_t* bookmark);
  int CompareBookmarks(const uint8_t* a, const uint8_t* b) const;
  // 8710 when this cursor cannot see the other's record.
  void SetToCursor(TDataCursor& other);
  // Searches the active index for the key of a record buffer or a raw key,
  // as far as the search says; the found record is copied into found when
  // given.
  bool FindKey(const uint8_t* keyOrRecord, uint8_t* found, const TKeySearch& search = {});
  // Limits the cursor to the keys between start and end (inclusive); an
  // absent side is open.
  void SetRange(bool fromRecord, const uint8_t* start, int startFields, const uint8_t* end,
                int endFields);
  void ResetRange();
  bool RangeActive() const { return rangeActive_; }
  // After the visible set changed: the current record again, else the
  // nearest visible one.
  void Reposition();

  // ---- records ----
  void InitRecord(uint8_t* buffer);
  void ClearRecord(uint8_t* buffer) const;
  // Answers whether the field is NULL; value receives its bytes (4 for a BLOB
  // reference, else the physical size).
  bool GetField(int position, const uint8_t* record, void* value) const;
  bool GetFieldByNumber(int16_t number, const uint8_t* record, void* value) const;
  void PutField(int position, uint8_t* record, const void* value);
  void PutFieldByNumber(int16_t number, uint8_t* record, const void* value);
  static int32_t GetRecordNumber(const uint8_t* record);
  static int32_t GetRecordAutoInc(const uint8_t* record);
  static void SetRecordAutoInc(uint8_t* record, int32_t v);
  void AppendRecord(uint8_t* buffer, bool reposition = true);
  void ModifyRecord(uint8_t* buffer, const TModifyOptions& options = {});
  void DeleteRecord(uint8_t* buffer, bool reposition = true);
  void CancelRecord();
  void LockRecord(int32_t n = 0);
  void UnlockRecord(int32_t n = 0);
  int32_t LockedRecord() const { return lockedRecord_; }
  // Before a statement changes every visible record, inside its
  // transaction: their locks taken ahead in runs of neighbouring records
  // (TDataTable::LockRecordsAhead). Nothing unless bitmaps keep the
  // visible set.
  void LockVisibleRecords();
  // A copy of the current record (BLOBs opened anew in buffer); false
  // without a current record.
  bool CloneCurrentRecord(uint8_t* buffer);
  void FlushBuffers(bool force = false);
  const uint8_t* RecordBuffer() const { return recordBuffer_.data(); }

  // ---- BLOBs ----
  // The field is a position, or with byNumber a field number. Each raises
  // 10753 for a field that is no BLOB and, but for OpenBlob, 10030 when the
  // record buffer holds no BLOB open in this cursor.
  // Opens the BLOB of the record buffer (which then holds its handle; opens
  // of one BLOB share it); its size. 9998 for a handle of no open BLOB, 9494
  // with 128 open.
  uint32_t OpenBlob(int field, uint8_t* record, const TBlobOpenOptions& options = {});
  // The last free closes it: the record buffer holds its reference again
  // and changes no post wrote are gone.
  void FreeBlob(int field, uint8_t* record, bool byNumber = false);
  // Copies up to count bytes from offset; the bytes copied (fewer at the end).
  uint32_t GetBlob(int field, const uint8_t* record, bool byNumber, uint32_t count,
                   void* destination, uint32_t offset);
  // Grows the BLOB (zero-filled) when the bytes end beyond it.
  void PutBlob(int field, uint8_t* record, bool byNumber, uint32_t count, const void* source,
               uint32_t offset);
  void TruncateBlob(int field, uint8_t* record, bool byNumber, uint32_t size);
  uint32_t GetBlobSize(int field, const uint8_t* record, bool byNumber = false);
  bool IsOpenBlob(int32_t handle) const;
  size_t OpenBlobCount() const { return openBlobs_.size(); }
  void TruncateRecordBlobs(uint8_t* record);
  void AssignBlobStamps(uint8_t* record, bool byNumber);
  bool WriteModifiedBlobs();
  void StoreBlobReferences(uint8_t* record, bool byNumber);
  void FreeRecordBlobs(uint8_t* record);
  void FreeAllBlobs(bool all);

  // ---- text index ----
  bool IsTextIndexField(int16_t fieldNumber) const;
  void EnsureTextIndexParams();
  void LoadTextIndexParams();
  std::vector<std::string> GetStopWords();
  TCharSet GetSpaceChars();
  TCharSet GetIncludeChars();
  // The distinct words of a text (sorted, case-insensitive, with counts).
  std::vector<TTextWord> SplitTextWords(std::string_view text, bool allowStar);
  bool IsStopWord(const std::string& word);
  void AddTextIndexWords(const uint8_t* record);
  bool UpdateTextIndexWords(const uint8_t* newRecord, const uint8_t* oldRecord);
  void RemoveTextIndexWords(const uint8_t* record);
  void AddFieldWords(int16_t field, std::string_view text, int32_t autoInc, int32_t recordNumber);
  bool ReplaceFieldWords(int16_t field, std::string_view newText, std::string_view oldText,
                         int32_t newAutoInc, int32_t oldAutoInc, int32_t recordNumber);
  void RemoveFieldWords(int16_t field, std::string_view text, int32_t autoInc);
  bool TextContainsWords(int16_t field, std::string_view search, std::string_view text);
  int32_t CountTextOccurrences(int16_t field, std::string_view search, std::string_view text);

  // ---- filters (kluisCursorFilter.cpp) ----
  // A cursor shows the records inside its key range that every active filter
  // lets through; counts, record numbers and navigation follow that set.
  // A new filter is inactive. text (zero-terminated, or nullptr) is parsed
  // as a condition on this table's fields; 9482 with 64 filters already,
  // 10051 for a text that is empty, not a condition or wrong, and without
  // text, tree or callback.
  TFilter* SetFilter(const char* text, const TFilterOptions& options = {});
  // Without a filter: every filter. 10050 for a filter not of this cursor.
  void DropFilter(TFilter* filter = nullptr);
  void ActivateFilter(TFilter* filter = nullptr);
  void DeactivateFilter(TFilter* filter = nullptr);
  // Gives an active filter another ready tree (nullptr: no change); 10050
  // unless the filter is an active one of this cursor.
  void SetFilterExpression(TExpToken* expression, TFilter* filter);
  size_t FilterCount() const { return filters_.size(); }
  // Whether the visible set is kept as record bitmaps: with an active filter,
  // or in record order.
  bool BitmapsInUse() const { return bitmapsInUse_; }

  // ---- filter planning and index key ranges (kluisCursorPlan.cpp) ----
  // Marks each node of a condition with the level an index can answer it
  // at (0 none, 1 partly, 2 wholly) and, with estimateCosts, the keys it
  // selects and their cost; answers the root's level. With costDecisions a
  // condition selecting more than nine tenths of the table gets level 0
  // (deferred). The active index is the same afterwards.
  int PlanFilterNode(TExpToken* node, bool costDecisions, bool estimateCosts);
  // The records of one condition that an index answers with one key range,
  // read from the range's keys: their numbers ascending, as a filter's bitmap
  // would give them. False (records empty) when no index answers it so.
  bool ConditionRecords(const TExpToken* condition, std::vector<int32_t>& records);
  // Makes the first index (primary, then secondary by number) whose leading
  // key field is the field the active index; a string field's index must
  // ignore case exactly when caseInsensitive says, unless anyCase.
  bool SelectIndexForField(int16_t fieldNumber, bool caseInsensitive, bool anyCase);
  // The keys of the active index (led by the column's field) that satisfy
  // "column op constant", over compareLength characters when given; -1 when
  // the index cannot tell (no key counts, or a comparison it cannot answer).
  int32_t EstimateConditionCount(uint8_t op, const TExpToken* column, int32_t compareLength,
                                 const TExpToken* constant);
  // The keys of the active index from low to high (inclusive, index order),
  // counted through the pages' subtree counts; restart when a page changed.
  int32_t CountKeysInRange(const uint8_t* low, const uint8_t* high, bool& restart);
  // Clears the bitmap, then sets the record of every key from low to high.
  void ScanKeyRange(const uint8_t* low, const uint8_t* high, bool& restart, TRecordsBitmap& bitmap);
  // The lowest and highest keys of the active index in its own order, whole
  // or from byte from on (field by field: NULL and empty below every value).
  void SetKeyMin(uint8_t* key) const { FillKeyMinFrom(key, 0); }
  void SetKeyMax(uint8_t* key) const { FillKeyMaxFrom(key, 0); }
  void FillKeyMinFrom(uint8_t* key, int from) const;
  void FillKeyMaxFrom(uint8_t* key, int from) const;

  // ---- records written in sorted order ----
  // Rewrites the records in the order of the request's key fields (the
  // table held exclusively, 10253 otherwise); false, and nothing done, for a
  // table with an index of its own.
  bool SortRecords(const TRecordSortRequest& request);
  // Fills the empty table with the records given to the sorter, written once
  // in the request's order (the table held exclusively, 10253 otherwise).
  // Null, and nothing done, for a table with records or an index of its own.
  std::unique_ptr<TRecordSorter> BeginSortedFill(const TRecordSortRequest& request);
  void EndSortedFill(TRecordSorter& sorter);

 private:
  // The table maintenance's way in (kluisCursorAccess.h).
  friend class TCursorAccess;
  friend class TCursorRead;
  friend class TCursorWrite;
  friend class TFilter;
  // An open that finds the index file made anew builds its record-ID index.
  void RebuildRecordIdIndex();
  // The record-ID index and the counters after the records were sorted.
  void IndexSortedRecords(const TRecordSortResult& sorted);
  // kluisCursor.cpp
  bool SkipChecks() const;
  bool CountersDiffer() const;
  void StoreCounters();
  void Resync();
  void LoadKeyDescs();
  void LoadFieldDescs();
  bool FieldByNumber(int16_t number, TFieldDesc& desc) const;
  void ResetPosition();
  void AfterOpen();
  // The first n bytes of the closed table's file with the extension.
  void ReadFileStart(const char* extension, uint8_t* buffer, size_t n) const;

  // kluisCursorNav.cpp
  void SelectIndex(int n);
  bool InRange(const uint8_t* key, int side) const;
  // The cursor on entry pos of a leaf, the keyNo-th of the index (counted:
  // keyNo is known, else worked out when asked for).
  void StandOn(const TPage& leaf, int32_t pos, int32_t keyNo, bool counted = true);
  // The cursor on record n of a cursor in record order.
  void StandOnRecord(int32_t n);
  // The current key found again, or the nearest, after the index changed.
  void RefindCurrentKey();
  void ClearRange();
  bool StepRecord(uint8_t* buffer, int direction);
  // The first (direction 1) or last (-1) record in view; false without one.
  bool GoToEnd(int direction);
  bool GoFirst() { return GoToEnd(1); }
  bool GoLast() { return GoToEnd(-1); }
  bool MoveBy(int direction);
  void ComputeRangeBounds();
  int32_t CountByWalk();
  void FillKey(uint8_t* key, int from, bool high) const;
  int CompareLength(int fieldCount, int partialLength) const;
  bool SeekNearest(const uint8_t* key, bool keepState);
  // direction 0 reads the record alone (no read-ahead).
  bool LoadCurrentRecord(uint8_t* out, int direction);
  // The live stored image of the current record becomes the cursor's record
  // (computed fields filled in) and, when out is given, the caller's.
  void TakeCurrentRecord(const uint8_t* image, uint8_t* out);
  // Record n's image from the scan's run, read when needed; null when the
  // record cache is to answer.
  const uint8_t* ScanImage(int32_t n);
  // Rebuilds the record bitmaps and the visible set (when bitmaps are in use).
  void BuildVisibleBitmap();
  bool PhysicalSeekNo(int32_t n);
  void RepositionAfterChange(int32_t recordNumber, const uint8_t* record);
  // A record was added (delta 1), changed (0) or deleted (-1) through this
  // cursor: the visible set and the range bounds follow.
  // before: the record as it was, for a change of a record in place.
  void NoteRecordChange(int32_t recordNumber, int delta, const uint8_t* record = nullptr,
                        const uint8_t* before = nullptr);
  // Index order seen through the visible bitmap (filters active).
  bool Filtered() const { return bitmapsInUse_ && !physical_; }
  bool EntryVisible(const TPage& leaf, int32_t pos) const;
  // From the entry at pos on in the direction, the first visible one inside
  // the range; false at the end.
  bool SkipHidden(TPageRef& leaf, int32_t& pos, int dir, bool& restart);
  // Descends to the first (direction 1) or last entry of the range (of the
  // index without one).
  kluis::TWalk SeekRangeEnd(TPageRef& leaf, int32_t& pos, int32_t& keyNo, int direction,
                            bool count);
  bool FilteredEnd(int direction);
  bool FilteredSeekNo(int32_t n);
  int32_t FilteredRecNo();
  void PlaceNearestVisible(int32_t recordNumber);

  // kluisCursorFilter.cpp
  void UpdateFilterState();
  void BuildAllBitmaps();
  // One round of the bitmap builds; false when the table changed under it.
  bool BuildBitmapsRound(TFilter* only);
  bool BuildRangeBitmap();
  bool BuildActiveBitmap();
  void BuildFilterBitmap(TFilter& filter);
  void CombineBitmaps();
  // before: the record as it was when it changed in place; a change no
  // filter and no range can see leaves every bitmap as it is.
  void BitmapRecordChanged(int32_t recordNumber, const uint8_t* record,
                           const uint8_t* before = nullptr);
  void BitmapRecordRemoved(int32_t recordNumber);
  // Tests the records of the bitmap's set bits one by one and clears the
  // bits of those that fail; false when a record could not be read.
  bool ScanFilterRecords(TRecordsBitmap& bitmap, const TExpToken* expression,
                         const TFilter* callback);
  bool TestFilterRecord(const uint8_t* record, int32_t recordNumber, const TExpToken* expression,
                        const TFilter* callback);
  // The column reader the filters hand the evaluator (context: the cursor,
  // row: the record).
  static void GetExpressionFieldValue(void* cursor, void* record, TExpToken* result);
  // Record n (its computed fields too): 1, 0 for a slot without a live
  // record, -1 when the table changed and the cursor refreshed.
  int ReadRecordByNumber(int32_t n, std::vector<uint8_t>& image);
  TExpToken* ParseFilterText(const char* text, const TFilterOptions& options);
  std::vector<std::unique_ptr<TFilter>>::iterator FindFilter(const TFilter* filter);
  void MarkFilters(TFilter* filter, bool active);
  // After the filters changed: the bitmaps (rebuilt when asked: one filter's,
  // or all without one), the visible set, the position.
  void ShowFilterChange(bool build, TFilter* filter);
  // Bitmaps are sized to the table's record slots.
  int32_t BitmapSize();
  // What a refresh left while the index was lent: bounds of the range.
  void FinishPendingResync();
  template <class Work>
  auto WithIndexLent(Work work);

  // kluisCursorPlan.cpp
  int PlanNode(TExpToken* node, bool costDecisions, bool estimateCosts);
  int PlanCondition(TExpToken* node, bool costDecisions, bool estimateCosts);
  // The condition's field, constants and operator when it is one an index
  // can answer; makes the index for it the active one.
  bool ConditionIndex(const TExpToken* node, TFilterCondition& condition);
  // The key ranges of the active index holding the condition's records
  // (their union; the negated forms' records lie outside them).
  bool BuildConditionRanges(const TFilterCondition& condition, std::vector<TKeyRange>& ranges);
  // Two conditions (of an AND) on the leading field of one index, each one
  // range of it: the range of the keys in both, the index the active one.
  bool ConditionPairRange(const TExpToken* a, const TExpToken* b, TKeyRange& range);
  // Sets the bit of each record whose key lies in the range; false on a restart.
  bool MarkKeyRange(const TKeyRange& range, TRecordsBitmap& bitmap);
  // Calls take(record number) for each key in the range; false on a restart.
  template <class Take>
  bool WalkKeyRange(const TKeyRange& range, Take take);
  // Sets the bit of each record whose key lies outside the range.
  bool MarkOutsideKeyRange(const TKeyRange& range, TRecordsBitmap& bitmap);
  // The records whose text-index words match a TEXTSEARCH; false on a restart.
  bool MarkTextSearch(const TFilterCondition& condition, TRecordsBitmap& bitmap);
  bool FieldReversed() const;
  int32_t CountRanges(const std::vector<TKeyRange>& ranges);

  // kluisCursorEdit.cpp
  void CheckRecord(const uint8_t* record);
  bool CheckMinMax(const TFieldDesc& f, const uint8_t* value, const std::string& limit,
                   bool minimum);
  void EvaluateComputedFields(uint8_t* record);
  void StoreDefault(const TFieldDesc& f, int position, uint8_t* record);
  // Makes each index with key fields current in turn (the record-ID index of
  // an internal primary excepted) and calls visit().
  template <class Visit>
  void ForEachKeyIndex(Visit visit);
  void InsertRecordKeys(const uint8_t* record, int32_t recordNumber);
  bool ReplaceRecordKeys(const uint8_t* newRecord, const uint8_t* oldRecord, int32_t n);
  void DeleteRecordKeys(const uint8_t* record);
  bool LockTableRecord(int32_t n);
  bool ReadRecordImage(int32_t n, std::vector<uint8_t>& image);
  // The record cache's newest buffer is the current record n, live, with
  // these bytes: a read of it would find it at the head of the cache and
  // change neither the cache's order nor a counter.
  bool NewestIsCurrent(int32_t n, const uint8_t* image) const;
  // Record n of the file, held until released.
  TRecord* HoldRecord(int32_t n);
  // The image of the current record and its number; 8709 without one, 8708
  // when it was deleted.
  int32_t ReadCurrentRecord(std::vector<uint8_t>& image);
  // BLOB stamps, changed BLOBs and their references written for the record;
  // its open BLOBs let go.
  void WriteRecordBlobs(uint8_t* record);
  // FlushBuffers, its failure handed back for raising once the cursor's
  // state is put right.
  std::exception_ptr FlushBuffersCatching();

  // kluisCursorBlob.cpp
  bool BlobFieldAt(int field, bool byNumber, TFieldDesc& desc) const;
  TBlobBuffer* FindBlob(int32_t handle) const;
  // OpenBlob with its failure answered as a code (0 on success).
  uint16_t TryOpenBlob(int field, uint8_t* record, const TBlobOpenOptions& options, uint32_t& size);
  // The BLOB field and the open BLOB whose handle stands in it: 0, 10753
  // for a field that is no BLOB, or 10030 without an open BLOB.
  uint16_t OpenBlobIn(int field, const uint8_t* record, bool byNumber, TFieldDesc& f,
                      TBlobBuffer*& b) const;
  // The whole contents of a record's BLOB, opened (engine-owned) and freed
  // again; 0 or the open's code.
  uint16_t ReadWholeBlob(int field, uint8_t* record, bool byNumber, TBlobOpenMode mode,
                         std::string& contents);
  int32_t BlobValue(const uint8_t* record, const TFieldDesc& f) const;
  void SetBlobValue(uint8_t* record, const TFieldDesc& f, int32_t value, bool hasData) const;
  void ReleaseBlob(TBlobBuffer* buffer, uint8_t* record, const TFieldDesc& f);
  bool BelongsTo(const TBlobBuffer& b, const uint8_t* record) const;

  // kluisTextIndex.cpp
  std::vector<TTextWord> SplitText(std::string_view text, bool allowStar);
  void BuildTextKey(int16_t field, const std::string& word, int32_t autoInc, uint8_t* key) const;
  std::string FieldText(const TFieldDesc& f, const uint8_t* record) const;
  // Makes the text index active and hands visit() the key of each word that
  // is no stop word, until visit() answers false; false when it did.
  template <class Visit>
  bool ForEachWordKey(int16_t field, const std::vector<TTextWord>& words, int32_t autoInc,
                      Visit visit);
  // Each field the text index covers, until visit() answers false.
  template <class Visit>
  bool ForEachTextField(Visit visit);
  TBlobBuffer* ChangedMemo(const TFieldDesc& f, const uint8_t* record) const;
  std::string MemoText(const TFieldDesc& f, uint8_t* record);
  // The text-index key of each word of a record that is no stop word, field
  // by field (a memo's whole text read from the file), until visit() answers
  // false; false when it did.
  bool ForEachRecordWordKey(uint8_t* record, const std::function<bool(const uint8_t* key)>& visit);
  size_t PrefixLength(const std::string& prefix) const;
  void StoreTextIndexParams();

  // ---- state ----
  TDataDirectory* database_;
  TDataTable* table_ = nullptr;
  std::string tableName_;
  bool open_ = false;
  bool exclusive_ = false;
  bool cloneOfExclusive_ = false;
  bool readOnly_ = false;
  bool userReadOnly_ = false;
  bool readOnlyAttribute_ = false;
  bool inMemory_ = false;
  bool queryResult_ = false;
  bool naturalOrder_ = false;
  bool temporary_ = false;
  bool sqlSource_ = false;
  bool suppressAutoInc_ = false;
  bool repairing_ = false;

  std::vector<TFieldDesc> fields_;  // position p at p - 1
  std::vector<std::string> origins_;
  std::vector<const TExpToken*> expressions_;
  uint16_t recordSize_ = 0;
  uint16_t recordBufferSize_ = 0;
  // SetScanReads: the run of plain record images (its buffer of
  // scanCapacity_ bytes is not cleared: only what a read filled is used)
  // and the cache's write count when it was read (a write since may have
  // put newer images in the file).
  bool scanReads_ = false, scanPastCache_ = false;
  std::unique_ptr<uint8_t[]> scanImages_;
  size_t scanCapacity_ = 0;
  int32_t scanFirst_ = 0, scanCount_ = 0;
  uint32_t scanWriteOps_ = 0;
  bool hasChecks_ = false;
  bool hasDefaults_ = false;
  bool hasComputed_ = false;
  bool hasAutoInc_ = false;
  bool evaluating_ = false;
  uint16_t languageId_ = 0;
  uint16_t sortId_ = 0;
  std::array<uint8_t, 256> collation_{};  // the locale's sort map (TSortMap)

  std::array<TKeyDesc, 33> keys_;
  TKeyDesc noKey_;
  int activeIndex_ = kIndexNone;
  const TKeyDesc* key_ = &noKey_;
  bool physical_ = true;

  // Position.
  bool bof_ = true;
  bool eof_ = false;
  int32_t recNo_ = 0;
  int32_t seqNo_ = 0;
  bool seqKnown_ = true;  // false: seqNo_ is to be worked out when asked
  std::vector<uint8_t> curKey_;
  int32_t leafPage_ = 0;
  int32_t leafPos_ = 0;
  uint64_t leafVersion_ = 0;
  // The entries RecordsAhead told last: on which leaf (and its version),
  // up to which position, in which direction.
  int32_t aheadLeaf_ = 0;
  uint64_t aheadVersion_ = 0;
  int32_t aheadTo_ = 0;
  int aheadStep_ = 0;
  // The walk of steps the cursor is on (StepRecord): how many steps, which
  // way, the record the last one came to; stepping_ while a step loads its
  // record.
  int32_t walkSteps_ = 0;
  int walkStep_ = 0;
  int32_t walkRecNo_ = 0;
  bool stepping_ = false;
  bool rangeActive_ = false;
  std::vector<uint8_t> rangeLow_, rangeHigh_;
  int32_t rangeFirst_ = 0;
  int32_t rangeLast_ = 0;
  TRecordsBitmap* visible_ = nullptr;
  int32_t visibleCount_ = 0;

  // Filters and the record bitmaps of the visible set.
  std::vector<std::unique_ptr<TFilter>> filters_;
  bool bitmapsInUse_ = true;
  TRecordsBitmap* rangeBitmap_ = nullptr;
  TRecordsBitmap* activeBitmap_ = nullptr;
  bool buildingBitmaps_ = false;
  // The filters have made another index active for a while: a refresh then
  // only takes the new counters and descriptions, and the rest waits.
  bool indexLent_ = false;
  bool resyncPending_ = false;
  std::unique_ptr<TExprSource> exprSource_;  // the cursor as its filters' column supplier
  std::vector<uint8_t> recordBuffer_;
  // The stored image of the record a modify or delete changes; kept between
  // calls so a run of changes reads into the same memory.
  std::vector<uint8_t> storedImage_;

  // Change detection and locks.
  int32_t dataCounter_ = 0, indexCounter_ = 0, blobCounter_ = 0;
  int readDepth_ = 0;
  bool readTaken_ = false;
  bool refreshing_ = false;
  bool writeLocked_ = false;
  int32_t lockedRecord_ = 0;
  bool modifyRefused_ = false;

  // BLOBs and text index.
  std::vector<std::unique_ptr<TBlobBuffer>> openBlobs_;
  std::vector<TBlobBuffer*> postBlobs_;  // the BLOBs of the record being posted
  int32_t nextBlobHandle_ = 0;
  bool textParamsLoaded_ = false;
  bool textParamsChanged_ = false;
  std::unique_ptr<TLanguageStringList> stopWords_;
  TCharSet spaceChars_;
  TCharSet includeChars_;

  TPasswordHandler onPassword_;
  // Set through TTableMaintenance; let go of at the close.
  std::unique_ptr<TMaintenanceHandlers> maintenance_;
};
