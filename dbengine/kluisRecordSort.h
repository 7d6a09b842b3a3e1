// The record sort: a table's record file rewritten in the order of a list of
// key fields, in memory when the records fit the session's record buffers and
// otherwise through sorted runs in temporary files that are merged. While it
// writes, it can drop records whose key equals the one before (DISTINCT), fold
// each run of equal keys into one group record through callbacks (GROUP BY)
// and stop after a number of records or groups. The SQL engine sorts its result
// tables with it; the table is held exclusively by the caller's cursor.
//
// Run file record (internal, never kept): the record's sort key followed by its
// plain (unscrambled) record image.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kluis/kluisTypes.h"

class TDataFile;

// Descriptor byte that marks a key field as descending (a reserved byte: the
// descriptors a sort is given are in-memory copies).
constexpr size_t kSortDescendingByte = 253;

// What to sort by and what to do with equal keys. The callbacks receive record
// images (header included) and are called as the text of each says.
struct TRecordSortRequest {
  std::vector<TFieldDesc> keyFields;  // up to 1024, in order; none keeps the order
  int32_t limit = -1;                 // records (or groups) kept; negative: all
  bool distinct = false;              // a record whose key equals the one before is dropped
  bool noCase = false;                // string keys compare without regard to case
  // With a group callback, records with equal keys fold into one group
  // record: (true, r, r) for the first record written, (true, previous
  // group, r) when r starts a new group, (false, r, group) when r joins it.
  std::function<void(bool start, const uint8_t* row, uint8_t* group)> group;
  // Called once on every finished group record.
  std::function<void(uint8_t* group)> finish;
  // A finished group record stays when it answers true.
  std::function<bool(uint8_t* group)> keep;
};

// The sort key of a record image: per key field its null byte and
// order-preserving key bytes (the table's language, descending fields, no
// case), then the record ID, so that equal fields keep the order of their IDs.
class TRecordSortKeys {
 public:
  TRecordSortKeys(const TRecordSortRequest& request, uint16_t languageId, uint16_t sortId);
  size_t Size() const { return size_; }
  void Build(const uint8_t* record, uint8_t* key) const;
  // Below, at or above 0; without full the record-ID tail is left out.
  int Compare(const uint8_t* a, const uint8_t* b, bool full) const;
  // Keys order as their bytes (no language: Compare is memcmp).
  bool ByteOrder() const { return languageId_ == 0; }

 private:
  struct TField {
    int recordOffset;  // of the null byte
    int keyOffset;     // of the null byte in the key
    int keySize;       // key bytes after the null byte
    bool descending;
    bool text;
    TFieldDesc desc;
  };
  std::vector<TField> fields_;
  uint16_t languageId_, sortId_;
  bool noCase_;
  size_t fieldBytes_ = 0;
  size_t size_ = 4;
};

struct TRecordSortResult {
  int32_t recordsBefore = 0;  // live records the file held
  int32_t recordsWritten = 0;
  int32_t runs = 0;             // 0 when sorted in memory
  bool idsWereNumbers = false;  // before the sort every record was live with its number as ID
  bool filled = false;          // the records of a fill (TRecordSorter) into an empty table
};

// Sorts the file in place. Records come out numbered 1, 2, ... with record
// IDs equal to their numbers; deleted records are dropped. The file's
// record cache is written first and empty afterwards. Temporary files go to
// the session's temporary folder and are gone on every exit.
TRecordSortResult SortRecordFile(TDataFile& file, const TRecordSortRequest& request);

// The same sort fed record by record, for a table being filled: the records
// are held in memory while they fit the session's record buffers, else
// sorted into runs in temporary files, and written once, in order, as the
// file's records 1, 2, ... Equal keys keep the order the records came in.
// The file is held exclusively by the caller's cursor and has no records.
class TRecordSorter {
 public:
  TRecordSorter(TDataFile& file, const TRecordSortRequest& request);
  ~TRecordSorter();
  TRecordSorter(const TRecordSorter&) = delete;
  TRecordSorter& operator=(const TRecordSorter&) = delete;
  // A plain live record image (its header is filled here).
  void Add(const uint8_t* record);
  // Writes the records; nothing may be added afterwards.
  TRecordSortResult Finish();

 private:
  friend TRecordSortResult SortRecordFile(TDataFile&, const TRecordSortRequest&);
  // The file ends after the records written.
  static void EndFile(TDataFile& file, int32_t written);
  struct TState;
  std::unique_ptr<TState> state_;
};
