// TFilter: one filter of a cursor (an expression tree or a callback) with the
// record bitmap of the records it lets through, computed from index key
// ranges where the planner found an index for a condition and by testing the
// records one by one elsewhere. Also the two structures the planner and the
// filters share: a condition an index can answer, and a key range.
// A filter belongs to its cursor and is used on that cursor's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kluis/kluisCursor.h"

class TExpToken;
class TRecordsBitmap;

// A condition on the leading key field of an index: a comparison of the
// field (or UPPER of it) with constants, IN, BETWEEN or a text search.
struct TFilterCondition {
  enum TKind : uint8_t { fcNone, fcCompare, fcIn, fcBetween, fcTextSearch };
  TKind kind = fcNone;
  // eoEqual .. eoLessOrEqual for fcCompare ("<>" is eoEqual negated).
  uint8_t op = 0;
  // The records that match lie outside the ranges: <>, NOT IN, NOT BETWEEN,
  // a text search compared with False.
  bool negated = false;
  const TExpToken* column = nullptr;
  bool upper = false;            // the field inside UPPER()
  bool caseInsensitive = false;  // a comparison that ignores case
  int32_t compareLength = 0;     // a prefix comparison over this many characters
  std::vector<const TExpToken*> values;
  std::string words;  // the search text of a text search
};

// Keys of the active index from low to high in its own order (whole keys;
// inclusive unless afterLow or beforeHigh leaves out a key equal to that
// end); test, when given, drops keys inside that do not belong (an excluded
// bound where the bytes do not give the order, a prefix compared by
// characters).
struct TKeyRange {
  std::vector<uint8_t> low, high;
  std::function<bool(const uint8_t* key)> test;
  bool afterLow = false, beforeHigh = false;
};

// The cursor as the supplier of the columns its filters read.
std::unique_ptr<TExprSource> MakeCursorExprSource(TDataCursor& cursor);

class TFilter {
 public:
  // An expression filter (the tree planned on the cursor) or, without a tree,
  // a callback filter. Inactive, with an empty bitmap.
  TFilter(TDataCursor& cursor, const TFilterOptions& options, TExpToken* expression);
  ~TFilter();
  TFilter(const TFilter&) = delete;
  TFilter& operator=(const TFilter&) = delete;

  TDataCursor& Cursor() const { return cursor_; }
  bool IsCallback() const { return expression_ == nullptr; }
  const TExpToken* Expression() const { return expression_; }
  const TFilterOptions& Options() const { return options_; }
  void* UserData() const { return options_.userData; }
  bool Active() const { return active_; }
  void SetActive(bool active) { active_ = active; }
  // 0 none, 1 partly, 2 wholly answered from indexes (0 for a callback).
  int OptimizeLevel() const { return optimizeLevel_; }
  bool EvaluateLast() const { return options_.evaluateLast; }
  TRecordsBitmap& Bitmap() { return *bitmap_; }
  const TRecordsBitmap& Bitmap() const { return *bitmap_; }

  // Frees the old tree (when owned) and plans the new one without costs.
  void ReplaceExpression(TExpToken* expression);
  // The bitmap holds the candidates on entry and the records among them that
  // pass on return; false when the table changed meanwhile (start again).
  bool Evaluate();
  // A record was added or changed: its bit is set when it passes.
  void RecordChanged(int32_t recordNumber, const uint8_t* record);
  void RecordRemoved(int32_t recordNumber);
  // Whether the record passes the filter.
  bool Passes(const uint8_t* record, int32_t recordNumber);
  // Whether two images of one record are alike to the filter: every field it
  // reads has the same bytes in both. False when that cannot be told (a
  // callback, a sub-select, a BLOB or computed field).
  bool SameFor(const uint8_t* a, const uint8_t* b) const;
  bool CallCallback(const uint8_t* record, int32_t recordNumber) const;

 private:
  void Plan(bool costDecisions, bool estimateCosts);
  // The bytes of the record (offset, count) the expression reads, for SameFor.
  void NoteFieldsRead();
  // bitmap becomes the records of bitmap that satisfy node; false on a restart.
  bool EvaluateNode(const TExpToken* node, TRecordsBitmap& bitmap);
  bool EvaluateCondition(const TExpToken* node, TRecordsBitmap& bitmap);
  // bitmap keeps its records whose keys of the active index lie in the
  // ranges (outside them when negated); false on a restart.
  // atMost: the plan's count of the keys in the ranges or more (-1 unknown);
  // where it is at most half the table they are not counted again.
  bool MarkRanges(const std::vector<TKeyRange>& ranges, bool negated, TRecordsBitmap& bitmap,
                  int32_t atMost);

  TDataCursor& cursor_;
  TFilterOptions options_;
  TExpToken* expression_;
  TRecordsBitmap* bitmap_;
  bool active_ = false;
  int optimizeLevel_ = 0;
  bool readKnown_ = false;
  std::vector<std::pair<int, int>> read_;
};
