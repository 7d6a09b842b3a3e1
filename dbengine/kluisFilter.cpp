// A cursor's filter: its bitmap from index ranges where the plan allows and
// from tests record by record elsewhere.
#include "dbengine/kluisFilter.h"

#include "dbengine/kluisCursorGuards.h"
#include "dbengine/sql/exprTree.h"
#include "dbengine/sql/recordsBitmap.h"
#include "platform/scopeGuard.h"

namespace {

// A bitmap from the pool for the length of a scope.
class TPooledBitmap {
 public:
  // Sets the size only. The contents are undefined for the user of the class, who has to call
  // Assign or ClearAll before reading.
  explicit TPooledBitmap(const TRecordsBitmap& like) : bitmap_(PopRecordsBitmap()) {
    bitmap_->SetSize(like.Size());
  }
  ~TPooledBitmap() { PushRecordsBitmap(bitmap_); }
  // A copy would push the same bitmap back to the pool twice.
  TPooledBitmap(const TPooledBitmap&) = delete;
  TPooledBitmap& operator=(const TPooledBitmap&) = delete;
  TRecordsBitmap& operator*() const { return *bitmap_; }
  TRecordsBitmap* operator->() const { return bitmap_; }

 private:
  TRecordsBitmap* bitmap_;
};

bool Empty(const TRecordsBitmap& b) {
  int32_t position = 0, counter = 0;
  return !b.FindNext(position, 1, counter);
}

}  // namespace

TFilter::TFilter(TDataCursor& cursor, const TFilterOptions& options, TExpToken* expression)
    : cursor_(cursor), options_(options), expression_(expression), bitmap_(PopRecordsBitmap()) {
  // From here on only expression_ refers to the tree; the pointer in the options would go stale
  // when the expression is replaced.
  options_.expression = nullptr;
  // The caller still holds the tree.
  auto giveBack = platform::OnFailure([this] { PushRecordsBitmap(bitmap_); });
  if (options_.planned && expression_ != nullptr)
    optimizeLevel_ = expression_->OptimizeLevel;
  else
    Plan(options_.allowCostDecisions, options_.estimateCosts);
  NoteFieldsRead();
}

TFilter::~TFilter() {
  if (options_.ownsExpression) FreeExpTokenTree(expression_);
  PushRecordsBitmap(bitmap_);
}

// Level 0, also the result without an expression, makes Evaluate test record by record. Otherwise
// EvaluateNode goes by the levels and estimates in the nodes.
void TFilter::Plan(bool costDecisions, bool estimateCosts) {
  optimizeLevel_ = expression_ != nullptr
                       ? cursor_.PlanFilterNode(expression_, costDecisions, estimateCosts)
                       : 0;
}

// A null expression leaves the old one in force. An owned tree is freed first, so the new one must
// not share nodes with it. The bitmap is not evaluated again here.
void TFilter::ReplaceExpression(TExpToken* expression) {
  if (expression == nullptr) return;
  if (options_.ownsExpression) FreeExpTokenTree(expression_);
  expression_ = expression;
  Plan(false, false);
  NoteFieldsRead();
}

// Collects the byte ranges of a record that the expression reads, for SameFor. One column or node
// that cannot be pinned to such bytes makes the whole answer unknown.
void TFilter::NoteFieldsRead() {
  read_.clear();
  readKnown_ = false;
  struct TWalk {
    const TDataCursor& cursor;
    std::vector<std::pair<int, int>>& read;
    bool Node(const TExpToken* t) {
      if (t == nullptr) return true;
      switch (t->Kind) {
        case ekColumn: {
          TFieldDesc f;
          if (!cursor.FieldByNumber(int16_t(t->FieldNumber), f) || f.Type() == kdtBlob ||
              f.Computed())
            return false;
          // The field's extra byte is compared along with its data.
          read.emplace_back(f.Offset(), 1 + f.PhysicalSize());
          break;
        }
        case ekConstant:
        case ekUnaryOperator:
        case ekBinaryOperator:
        case ekCompareWithOptions:
        case ekFunction:
        case ekPredicate:
          break;
        // A new kind of node counts as unknown until it is listed above, which costs a test but
        // never gives a wrong match.
        default:
          return false;
      }
      if (!Node(t->Left) || !Node(t->Right)) return false;
      for (const TExpToken* a : t->Arguments)
        if (!Node(a)) return false;
      return true;
    }
  } walk{cursor_, read_};
  readKnown_ = expression_ != nullptr && walk.Node(expression_);
  if (!readKnown_) read_.clear();
}

// True means that both records agree in the bytes the expression reads; false can also mean that
// these are not known. It speaks for the expression only, not for a callback.
bool TFilter::SameFor(const uint8_t* a, const uint8_t* b) const {
  if (!readKnown_) return false;
  for (const auto& [offset, count] : read_)
    if (std::memcmp(a + offset, b + offset, size_t(count)) != 0) return false;
  return true;
}

bool TFilter::CallCallback(const uint8_t* record, int32_t recordNumber) const {
  return options_.callback && options_.callback(options_.userData, cursor_, record, recordNumber);
}

bool TFilter::Passes(const uint8_t* record, int32_t recordNumber) {
  return cursor_.TestFilterRecord(record, recordNumber, expression_, IsCallback() ? this : nullptr);
}

void TFilter::RecordChanged(int32_t recordNumber, const uint8_t* record) {
  // Set first and cleared on failure, so the record stays in the filter if the test throws.
  bitmap_->SetBit(recordNumber);
  if (!Passes(record, recordNumber)) bitmap_->ClearBit(recordNumber);
}

void TFilter::RecordRemoved(int32_t recordNumber) {
  bitmap_->ClearBit(recordNumber);
}

// bitmap_ must hold the candidate records on entry, as evaluation by index only removes bits. A
// missing expression has level 0, so EvaluateNode never gets a null node from here.
bool TFilter::Evaluate() {
  if (IsCallback() || optimizeLevel_ == 0)
    return cursor_.ScanFilterRecords(*bitmap_, expression_, IsCallback() ? this : nullptr);
  return EvaluateNode(expression_, *bitmap_);
}

// Narrows the candidates in bitmap to those that pass the node. After false the bitmap may be
// partly narrowed and is no result.
bool TFilter::EvaluateNode(const TExpToken* node, TRecordsBitmap& bitmap) {
  if (Empty(bitmap)) return true;
  if (node->OptimizeLevel == 0) return cursor_.ScanFilterRecords(bitmap, node, nullptr);
  // Reading the candidates left is cheaper than reading the node's keys.
  if (node->EstimatedCost >= 0 &&
      int64_t(bitmap.CountBits()) * cursor_.GetRecordSize() < int64_t(node->EstimatedCost))
    return cursor_.ScanFilterRecords(bitmap, node, nullptr);
  if (node->Kind == ekUnaryOperator) {
    if (node->OpCode != eoNot) return EvaluateNode(node->Left, bitmap);
    TPooledBitmap passed(bitmap);
    passed->Assign(bitmap);
    if (!EvaluateNode(node->Left, *passed)) return false;
    // Inverting also sets bits outside the candidates, which the AND removes: from candidates 1 to
    // 4 with 2 and 3 passing, 1 and 4 remain.
    passed->Invert();
    bitmap.AndWith(*passed);
    return true;
  }
  if (node->Kind == ekBinaryOperator && node->OpCode == eoAnd) {
    // Two ranges of one index (a low and a high bound): the keys between
    // them, not those of each bound to the end of the index.
    if (node->Left->OptimizeLevel > 0 && node->Right->OptimizeLevel > 0) {
      TIndexRestore restore(cursor_);
      TKeyRange range;
      if (cursor_.ConditionPairRange(node->Left, node->Right, range)) {
        std::vector<TKeyRange> ranges;
        ranges.push_back(std::move(range));
        // The keys of both bounds are at most those of either.
        const int32_t l = node->Left->EstimatedCount, r = node->Right->EstimatedCount;
        return MarkRanges(ranges, false, bitmap, l >= 0 && r >= 0 ? std::min(l, r) : -1);
      }
    }
    // The right side sees only what the left one let through, and returns at once if that is
    // nothing.
    return EvaluateNode(node->Left, bitmap) && EvaluateNode(node->Right, bitmap);
  }
  if (node->Kind == ekBinaryOperator && node->OpCode == eoOr) {
    // Both sides need the full set of candidates; run one after the other on a single bitmap, they
    // would give an AND.
    TPooledBitmap left(bitmap), right(bitmap);
    left->Assign(bitmap);
    right->Assign(bitmap);
    if (!EvaluateNode(node->Left, *left) || !EvaluateNode(node->Right, *right)) return false;
    bitmap.Assign(*left);
    bitmap.OrWith(*right);
    return true;
  }
  return EvaluateCondition(node, bitmap);
}

bool TFilter::EvaluateCondition(const TExpToken* node, TRecordsBitmap& bitmap) {
  TIndexRestore restore(cursor_);
  TFilterCondition condition;
  std::vector<TKeyRange> ranges;
  // The index may have gone since the plan was made: the records answer then.
  if (!cursor_.ConditionIndex(node, condition) ||
      (condition.kind != TFilterCondition::fcTextSearch &&
       !cursor_.BuildConditionRanges(condition, ranges)))
    return cursor_.ScanFilterRecords(bitmap, node, nullptr);
  if (condition.kind == TFilterCondition::fcTextSearch) {
    TPooledBitmap found(bitmap);
    found->Assign(bitmap);
    if (!cursor_.MarkTextSearch(condition, *found)) return false;
    if (condition.negated) found->Invert();
    bitmap.AndWith(*found);
    return true;
  }
  return MarkRanges(ranges, condition.negated, bitmap, node->EstimatedCount);
}

// Keeps the candidates whose keys lie in one of the ranges, or in none if negated. atMost is an
// upper estimate of the matches, negative if there is none.
bool TFilter::MarkRanges(const std::vector<TKeyRange>& ranges, bool negated, TRecordsBitmap& bitmap,
                         int32_t atMost) {
  TPooledBitmap found(bitmap);
  found->ClearAll();
  // A range holding most of the table is marked by the keys outside it.
  bool complement = false;
  if (options_.allowCostDecisions && ranges.size() == 1 && cursor_.GetLanguageId() == 0) {
    const int32_t total = cursor_.GetTableRecordCount();
    // Counting is skipped when the estimate already rules the complement out. In a table of 1000,
    // at most 300 needs no count; at most 800 does, and a count of 800 means marking the 200
    // outside.
    if (atMost < 0 || total - atMost < atMost) {
      const int32_t count = cursor_.CountRanges(ranges);
      complement = count >= 0 && total - count < count;
    }
  }
  if (complement) {
    if (!cursor_.MarkOutsideKeyRange(ranges[0], *found)) return false;
  } else {
    for (const TKeyRange& range : ranges)
      if (!cursor_.MarkKeyRange(range, *found)) return false;
  }
  // Marking outside the range and negation cancel each other: with both, the marked records are
  // already the ones wanted.
  if (complement != negated) found->Invert();
  bitmap.AndWith(*found);
  return true;
}
