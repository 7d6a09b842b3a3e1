// Cursor filters and the record bitmaps of the visible set: adding, dropping,
// activating and deactivating filters, the range, active (not deleted) and
// filter bitmaps and their combination, their upkeep as records change
// through the cursor, and the tests of single records.
#include <algorithm>
#include <cstring>

#include "dbengine/kluisCursorGuards.h"
#include "dbengine/kluisDataFile.h"
#include "dbengine/kluisFilter.h"
#include "dbengine/kluisIndexCache.h"
#include "dbengine/kluisIndexDefs.h"
#include "dbengine/kluisIndexFile.h"
#include "dbengine/kluisTable.h"
#include "dbengine/sql/exprEval.h"
#include "dbengine/sql/exprHost.h"
#include "dbengine/sql/exprParser.h"
#include "dbengine/sql/exprTree.h"
#include "dbengine/sql/exprTypes.h"
#include "dbengine/sql/recordsBitmap.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"

using namespace kluis;

namespace {

constexpr size_t kMaxFilters = 64;
const char* const kFilterContext = "filter expression";

// The cursor as the supplier of its filters' columns: text search and
// occurrence counts by the table's text-index rules.
class TCursorExprSource : public TExprSource {
 public:
  explicit TCursorExprSource(TDataCursor& cursor) : cursor_(cursor) {}
  bool TextContainsWords(const std::string& words, const std::string& text) override {
    return cursor_.TextContainsWords(0, words, text);
  }
  int32_t CountTextOccurrences(const std::string& words, const std::string& text) override {
    return cursor_.CountTextOccurrences(0, words, text);
  }

 private:
  // Held by reference, so the cursor must outlive this source.
  TDataCursor& cursor_;
};

// Records from..to cleared (a bitmap grown within its storage shows what
// its words held before).
void ClearBits(TRecordsBitmap& b, int32_t from, int32_t to) {
  // Records are numbered from 1, so a start of 0 or less is raised to 1; a start past the end
  // clears nothing.
  for (int32_t r = std::max(from, 1); r <= to; ++r)
    b.ClearBit(r);
}

// Grows a bitmap to n records; the records it gains start clear.
void GrowBitmap(TRecordsBitmap& b, int32_t n) {
  // The old size has to be read before SetSize, since it marks where the gained records begin.
  // Growing from 100 to 120 clears 101 to 120 and leaves 1 to 100 as they were; a smaller n never
  // shrinks the bitmap.
  const int32_t old = b.Size();
  if (n <= old) return;
  b.SetSize(n);
  ClearBits(b, old + 1, n);
}

// "5 < Qty" reads "Qty > 5", so that the planner finds the field on the left;
// only the root comparison (through unary operators) is turned.
void NormalizeFilterComparison(TExpToken* t) {
  while (t != nullptr && t->Kind == ekUnaryOperator)
    t = t->Left;
  if (t == nullptr || t->Kind != ekBinaryOperator || !IsComparisonOperator(t->OpCode)) return;
  // Turned only when the left side has no column and the right side has one. With columns on both
  // sides, or on neither, swapping would gain nothing.
  if (HasColumnReference(t->Left) || !HasColumnReference(t->Right)) return;
  std::swap(t->Left, t->Right);
  // Swapping the operands changes the meaning unless the operator is mirrored with them. An
  // operator that is its own mirror keeps its code and its text.
  const uint8_t op = MirroredComparison(t->OpCode);
  if (op != t->OpCode) {
    t->OpCode = op;
    // Indexed by the distance from eoEqual, so the order of the texts must follow that of the
    // comparison operator codes; the text is replaced together with the code so that the two
    // agree.
    static const char* const texts[] = {"=", "<>", ">", "<", "> =", "< ="};
    t->Text = texts[op - eoEqual];
  }
}

}  // namespace

std::unique_ptr<TExprSource> MakeCursorExprSource(TDataCursor& cursor) {
  return std::make_unique<TCursorExprSource>(cursor);
}

// Bitmaps are sized by physical records, deleted ones included, so that bit n stands for record
// number n. The live records are told apart by the active bitmap.
int32_t TDataCursor::BitmapSize() {
  return table_->DataFile().GetPhysicalRecordCount();
}

// ---- the filters ---------------------------------------------------------------------------

TExpToken* TDataCursor::ParseFilterText(const char* text, const TFilterOptions& options) {
  // The result is a new tree that the caller owns. The text is parsed, its columns are resolved
  // and its types checked, then the root comparison is turned, and PrepareFilterTree makes the
  // returned tree from that; the parsed tree is freed on return, also when a step raises an error.
  const std::string database = database_->GetDatabaseName();
  TExpressionParser parser;
  parser.ErrorCode = KLUIS_INVALIDFILTER;
  parser.ErrorDatabaseName = database;
  parser.ErrorTableName = tableName_;
  parser.ContextName = kFilterContext;
  parser.SetText(text);
  parser.NextToken();
  if (parser.IsToken(tkEnd)) RaiseFilterError(tableName_, "filter expression is empty", database);
  TExpTreePtr tree(parser.ParseExpression(pfPredicates));
  // The whole text is the condition: what follows it is an error, not ignored.
  if (!parser.IsToken(tkEnd))
    parser.RaiseParseError("Unknown or unexpected symbol '" + parser.GetTokenText() + "'" +
                           " found in " + kFilterContext);
  TTypeCheckSettings s;
  s.ErrorCode = KLUIS_INVALIDFILTER;
  s.DatabaseName = database;
  s.TableName = tableName_;
  s.WrapBooleans = true;
  s.ContextName = kFilterContext;
  // Binds a column name to this cursor's field: the number is what GetExpressionFieldValue later
  // looks up, and the type, size and scale serve the type check. Returning false reports the name
  // as unknown.
  s.Resolver = [this](TExpToken* t) {
    TFieldDesc f;
    if (!FindFieldDesc(t->ColumnName, f)) return false;
    t->FieldNumber = static_cast<uint16_t>(f.FieldNumber());
    t->SourceTable = exprSource_.get();
    t->DataType = f.Type();
    t->SubType = f.SubType();
    t->DataSize = f.PhysicalSize();
    t->Scale = f.Decimals();
    return true;
  };
  CheckExpressionTypes(s, nullptr, tree.get());
  // Tested after the type check, because the tree's DataType is settled only then.
  if (tree->DataType != kdtBoolean)
    RaiseFilterError(tableName_, "filter expression must be a boolean expression", database);
  NormalizeFilterComparison(tree.get());
  return PrepareFilterTree(tree.get(), this, &GetExpressionFieldValue, options.noPartialCompare,
                           options.caseInsensitive, sortId_, languageId_);
}

// Adds a filter made from a text, a prepared tree or a callback, the text winning over a tree. The
// handle returned points into filters_, which keeps ownership, so it holds only until the filter
// is dropped. No bitmap is built here; that is left to ActivateFilter.
TFilter* TDataCursor::SetFilter(const char* text, const TFilterOptions& options) {
  // A tree handed over is the cursor's from here on, also when this fails.
  TExpTreePtr given(options.ownsExpression ? options.expression : nullptr);
  if (!open_) RaiseError(KLUIS_NOCURRREC);
  // With 64 filters already set, a further one is refused.
  if (filters_.size() >= kMaxFilters) RaiseError(KLUIS_INTERNALLIMIT);
  TFilterOptions o = options;
  TExpTreePtr parsed;
  TExpToken* tree = options.expression;
  if (text != nullptr) {
    parsed.reset(ParseFilterText(text, options));
    tree = parsed.get();
    o.ownsExpression = true;
  } else if (tree == nullptr && !options.callback) {
    RaiseFilterError(tableName_, "filter expression is invalid", database_->GetDatabaseName());
  }
  auto filter = std::make_unique<TFilter>(*this, o, tree);
  // Released only after the TFilter has been constructed: had the constructor raised an error, the
  // smart pointers would still own the tree and free it. Releasing given is harmless when the
  // caller kept ownership, as it is empty then.
  if (text != nullptr)
    parsed.release();
  else
    given.release();
  TFilter* handle = filter.get();
  // Filters marked evaluateLast stay behind the others, which BuildBitmapsRound counts on when it
  // narrows them by the filters before them. With A and a last filter L present, adding B gives A,
  // B, L, and adding another last filter M gives A, B, L, M.
  auto at = filters_.end();
  if (!o.evaluateLast)
    at = std::find_if(filters_.begin(), filters_.end(),
                      [](const std::unique_ptr<TFilter>& f) { return f->EvaluateLast(); });
  filters_.insert(at, std::move(filter));
  return handle;
}

// Compares addresses only, so a handle that is no longer in the list is rejected without being
// read through. Callers must make this check before they use the handle.
std::vector<std::unique_ptr<TFilter>>::iterator TDataCursor::FindFilter(const TFilter* filter) {
  return std::find_if(filters_.begin(), filters_.end(),
                      [filter](const std::unique_ptr<TFilter>& f) { return f.get() == filter; });
}

// Sets the flag of one filter, or of all of them without one.
void TDataCursor::MarkFilters(TFilter* filter, bool active) {
  if (filter == nullptr) {
    for (auto& f : filters_)
      f->SetActive(active);
    return;
  }
  if (FindFilter(filter) == filters_.end()) RaiseError(KLUIS_NOSUCHFILTER);
  filter->SetActive(active);
}

// Brings the visible set in line after a change to the filters. The order matters: the state
// decides whether bitmaps are in use at all, the filter bitmaps must exist before they are
// combined, and the cursor can be moved to a visible record only after that. Without build the
// bitmaps at hand are just combined again; build without a filter makes them all anew.
void TDataCursor::ShowFilterChange(bool build, TFilter* filter) {
  UpdateFilterState();
  if (!open_) return;
  TCursorRead read(*this);
  if (build && filter != nullptr)
    BuildFilterBitmap(*filter);
  else if (build)
    BuildAllBitmaps();
  CombineBitmaps();
  Reposition();
  read.Done();
}

void TDataCursor::DropFilter(TFilter* filter) {
  if (filter == nullptr) {
    filters_.clear();
  } else {
    auto it = FindFilter(filter);
    if (it == filters_.end()) {
      UpdateFilterState();
      RaiseError(KLUIS_NOSUCHFILTER);
    }
    // Erasing destroys the filter along with its bitmap, so the handle is dead from here on.
    filters_.erase(it);
  }
  ShowFilterChange(false, nullptr);
}

void TDataCursor::ActivateFilter(TFilter* filter) {
  MarkFilters(filter, true);
  ShowFilterChange(true, filter);
}

void TDataCursor::DeactivateFilter(TFilter* filter) {
  MarkFilters(filter, false);
  ShowFilterChange(false, nullptr);
}

void TDataCursor::SetFilterExpression(TExpToken* expression, TFilter* filter) {
  auto it = FindFilter(filter);
  // The list is searched first, so Active() is asked only of a filter known to exist. An inactive
  // filter is refused in the same way as an unknown one.
  if (it == filters_.end() || !filter->Active()) RaiseError(KLUIS_NOSUCHFILTER);
  if (expression == nullptr) return;
  filter->ReplaceExpression(expression);
  ShowFilterChange(true, filter);
}

// ---- the bitmaps ---------------------------------------------------------------------------

void TDataCursor::UpdateFilterState() {
  const bool any = std::any_of(filters_.begin(), filters_.end(),
                               [](const std::unique_ptr<TFilter>& f) { return f->Active(); });
  // Physical order needs the bitmaps even without an active filter, to pass over deleted records.
  // When neither applies they are emptied, and a visible bitmap of size 0 later tells the other
  // methods that a full build is due.
  bitmapsInUse_ = any || physical_;
  if (bitmapsInUse_) return;
  visible_->SetSize(0);
  rangeBitmap_->SetSize(0);
  activeBitmap_->SetSize(0);
  visibleCount_ = 0;
}

void TDataCursor::BuildVisibleBitmap() {
  UpdateFilterState();
  BuildAllBitmaps();
  CombineBitmaps();
  // In physical order the positions run over the visible records alone, so the bounds follow from
  // their count: 80 visible records give 1 to 80.
  if (physical_) {
    rangeFirst_ = 1;
    rangeLast_ = visibleCount_;
  }
}

namespace {
// Sets a flag for the length of a scope.
class TFlagScope {
 public:
  explicit TFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  // Resets to false rather than to the earlier value, so scopes on the same flag must not nest.
  // The buildingBitmaps_ test at the start of the builders prevents that. The destructor also runs
  // when an error leaves the scope.
  ~TFlagScope() { flag_ = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& flag_;
};
}  // namespace

void TDataCursor::BuildAllBitmaps() {
  if (buildingBitmaps_ || !open_ || !bitmapsInUse_) return;
  {
    TFlagScope building(buildingBitmaps_);
    TFlagScope lent(indexLent_);
    // A round returns false when the table changed under it, and nothing it made can then be kept;
    // rounds are repeated until one completes.
    while (!BuildBitmapsRound(nullptr)) {
    }
  }
  // Must come after the inner block: FinishPendingResync does nothing while indexLent_ is set, and
  // the scope clears that flag only at the closing brace.
  FinishPendingResync();
}

void TDataCursor::BuildFilterBitmap(TFilter& filter) {
  if (buildingBitmaps_ || !filter.Active()) return;
  // Without a visible bitmap there are no active or range bitmaps to start from either, so a
  // single filter cannot be built alone.
  if (visible_->Size() == 0) {
    BuildAllBitmaps();
    return;
  }
  {
    TFlagScope building(buildingBitmaps_);
    TFlagScope lent(indexLent_);
    // A change of the table under the round leaves every bitmap to be made anew.
    if (!BuildBitmapsRound(&filter))
      while (!BuildBitmapsRound(nullptr)) {
      }
  }
  FinishPendingResync();
}

void TDataCursor::FinishPendingResync() {
  if (!resyncPending_ || indexLent_) return;
  // Cleared before the work, so that a nested call finds nothing pending.
  resyncPending_ = false;
  // The index in use may be gone after the change; index 0 takes its place before the range bounds
  // are computed, since they depend on the index selected.
  if (activeIndex_ != kIndexNone && !keys_[size_t(activeIndex_)].present) SelectIndex(0);
  ComputeRangeBounds();
}

// Makes the range, active and filter bitmaps once, or just that of one filter. False means that
// the table changed and the caller must start over with a full round; true with bitmaps out of use
// or an empty table means that there is nothing left to build.
bool TDataCursor::BuildBitmapsRound(TFilter* only) {
  if (!bitmapsInUse_) return true;
  const int32_t size = BitmapSize();
  if (size == 0) {
    visible_->SetSize(0);
    rangeBitmap_->SetSize(0);
    activeBitmap_->SetSize(0);
    for (auto& f : filters_)
      f->Bitmap().SetSize(0);
    return true;
  }
  // A changed record count makes the other bitmaps the wrong size too, so a request for one filter
  // turns into a full build.
  if (only == nullptr || visible_->Size() != size) {
    only = nullptr;
    visible_->SetSize(size);
    if (!BuildRangeBitmap() || !BuildActiveBitmap()) return false;
  }
  const bool ranged = rangeActive_ && !physical_;
  for (size_t i = 0; i < filters_.size(); ++i) {
    TFilter& f = *filters_[i];
    if (!f.Active() || (only != nullptr && &f != only)) continue;
    TRecordsBitmap& b = f.Bitmap();
    // Each filter starts from the live records within the range as its candidates, and Evaluate
    // then works on that bitmap. The active and range bitmaps must therefore be complete before
    // this loop.
    b.Assign(*activeBitmap_);
    if (ranged) b.AndWith(*rangeBitmap_);
    // Tested only on what the filters before it let through, unless an
    // index answers it whole.
    if (f.EvaluateLast() && f.OptimizeLevel() < 2)
      for (size_t j = 0; j < i; ++j)
        if (filters_[j]->Active()) b.AndWith(filters_[j]->Bitmap());
    if (!f.Evaluate()) return false;
  }
  return true;
}

bool TDataCursor::BuildRangeBitmap() {
  if (!rangeActive_ || physical_) {
    rangeBitmap_->SetSize(0);
    return true;
  }
  rangeBitmap_->SetSize(visible_->Size());
  rangeBitmap_->ClearAll();
  TKeyRange range;
  range.low.assign(rangeLow_.begin(), rangeLow_.begin() + key_->keySize);
  range.high.assign(rangeHigh_.begin(), rangeHigh_.begin() + key_->keySize);
  // The number of keys in the range, both ends included: bounds 11 and 30 give 20. A bound of 0 or
  // less stands for an empty range.
  const int32_t n = rangeFirst_ <= 0 || rangeLast_ <= 0 ? 0 : rangeLast_ - rangeFirst_ + 1;
  // A range over most of the table: its complement touches fewer keys.
  if (languageId_ == 0 && GetTableRecordCount() - n < n) {
    // With 1000 records and 900 in the range, only the 100 outside are marked before the bits are
    // turned over. That also sets the bits of deleted records, which does no harm because the
    // range bitmap is always combined with the active one.
    if (!MarkOutsideKeyRange(range, *rangeBitmap_)) return false;
    rangeBitmap_->Invert();
    return true;
  }
  return MarkKeyRange(range, *rangeBitmap_);
}

bool TDataCursor::BuildActiveBitmap() {
  const int32_t size = visible_->Size();
  activeBitmap_->SetSize(size);
  // No record deleted: every slot holds a live record.
  if (GetTableRecordCount() == size) {
    activeBitmap_->SetAll();
    return true;
  }
  activeBitmap_->ClearAll();
  // Marks the deleted records through their index and then inverts, which reads only the keys of
  // deleted records instead of every record.
  if (Pages().RootPage(kIndexDeleted) != 0) {
    // The record-ID keys of deleted records start with 1.
    TIndexRestore use(*this, kIndexDeleted);
    TKeyRange deleted;
    deleted.low.assign(kDeletedKeySize, 0);
    deleted.high.assign(kDeletedKeySize, 0xFF);
    // The bounds become 01 00 00... and 01 FF FF..., which take in each key whose first byte is 1.
    deleted.low[0] = deleted.high[0] = 1;
    if (!MarkKeyRange(deleted, *activeBitmap_)) return false;
    activeBitmap_->Invert();
    return true;
  }
  // Without a record-ID index the records themselves tell which are live.
  for (int32_t n = 1; n <= size; ++n) {
    TRecord* r = nullptr;
    if (!table_->DataFile().GetRecord(this, n, r, 1, false, true)) return false;
    if (!r->GetDeleted()) activeBitmap_->SetBit(n);
    // Every record obtained is released before the next is read; on a failed read there is none to
    // release.
    table_->DataFile().ReleaseRecord(r);
  }
  return true;
}

void TDataCursor::CombineBitmaps() {
  // While a build is under way the parts are incomplete, so the visible set stays as it is until
  // the builder is done.
  if (buildingBitmaps_ || !bitmapsInUse_) return;
  const int32_t size = visible_->Size();
  if (size == 0) {
    visibleCount_ = 0;
    return;
  }
  // A record is visible when it is live, in the range and passed by the active filters. Parts are
  // combined only if their size matches, as bits of a differently sized bitmap would not cover the
  // same records.
  visible_->Assign(*activeBitmap_);
  if (rangeActive_ && !physical_ && rangeBitmap_->Size() == size) visible_->AndWith(*rangeBitmap_);
  for (auto& f : filters_)
    if (f->Active() && f->Bitmap().Size() == size) visible_->AndWith(f->Bitmap());
  // Navigation reads bits past the last record too: they stay clear.
  ClearBits(*visible_, size + 1, visible_->CapacityBits());
  visibleCount_ = visible_->CountBits();
}

// Updates the bitmaps for record n after it was added or changed, without a full build. The before
// image is null when there is none to compare with.
void TDataCursor::BitmapRecordChanged(int32_t n, const uint8_t* record, const uint8_t* before) {
  if (!bitmapsInUse_ || n < 1) return;
  // Nothing can change when the record already has its bit, no range applies and no active filter
  // sees a difference between the two images. With a range the key could have moved across a
  // bound, so the shortcut is not taken.
  if (before != nullptr && n <= visible_->Size() && !(rangeActive_ && !physical_) &&
      std::all_of(filters_.begin(), filters_.end(), [&](const std::unique_ptr<TFilter>& f) {
        return !f->Active() || f->SameFor(before, record);
      }))
    return;
  // The larger of the two, so that bit n exists even if the physical count does not yet reach n.
  const int32_t size = std::max(BitmapSize(), n);
  if (visible_->Size() == 0 || (rangeActive_ && !physical_ && activeIndex_ == kIndexText)) {
    // No bitmaps yet, or a range of words: built whole.
    BuildAllBitmaps();
    CombineBitmaps();
    return;
  }
  GrowBitmap(*visible_, size);
  GrowBitmap(*activeBitmap_, size);
  bool visible = true;
  if (rangeActive_ && !physical_) {
    GrowBitmap(*rangeBitmap_, size);
    // The key is built from the new image and compared with both bounds, which belong to the range
    // themselves.
    std::vector<uint8_t> key(key_->keySize);
    BuildKey(record, key.data());
    const bool inside = CompareKeys(key.data(), rangeLow_.data(), key_->keySize) >= 0 &&
                        CompareKeys(key.data(), rangeHigh_.data(), key_->keySize) <= 0;
    if (inside)
      rangeBitmap_->SetBit(n);
    else
      rangeBitmap_->ClearBit(n);
    visible = inside;
  }
  activeBitmap_->SetBit(n);
  for (auto& f : filters_) {
    if (!f->Active()) continue;
    // Every active filter is brought up to date, even after the record has turned out not to be
    // visible; otherwise its bitmap would be out of date at the next CombineBitmaps.
    GrowBitmap(f->Bitmap(), size);
    f->RecordChanged(n, record);
    visible = visible && f->Bitmap().GetBit(n);
  }
  // The count moves only when the bit does, so visibleCount_ stays equal to the number of bits set
  // without counting again.
  const bool was = visible_->GetBit(n);
  if (visible && !was) {
    visible_->SetBit(n);
    ++visibleCount_;
  } else if (!visible && was) {
    visible_->ClearBit(n);
    --visibleCount_;
  }
}

// Clears the record in the parts as well as in the visible bitmap; a bit left in the active bitmap
// would bring the record back at the next CombineBitmaps.
void TDataCursor::BitmapRecordRemoved(int32_t n) {
  if (!bitmapsInUse_ || visible_->Size() == 0) return;
  if (rangeActive_ && !physical_) rangeBitmap_->ClearBit(n);
  activeBitmap_->ClearBit(n);
  for (auto& f : filters_)
    if (f->Active()) f->RecordRemoved(n);
  if (visible_->GetBit(n)) {
    visible_->ClearBit(n);
    --visibleCount_;
  }
}

// ---- testing records -----------------------------------------------------------------------

int TDataCursor::ReadRecordByNumber(int32_t n, std::vector<uint8_t>& image) {
  image.resize(recordBufferSize_);
  if (n < 1 || n > table_->DataFile().GetPhysicalRecordCount()) return 0;
  TRecord* r = nullptr;
  if (!table_->DataFile().GetRecord(this, n, r, 1, false, true)) return -1;
  const bool live = !r->GetDeleted();
  std::memcpy(image.data(), r->GetData(), recordSize_);
  table_->DataFile().ReleaseRecord(r);
  if (live && hasComputed_) EvaluateComputedFields(image.data());
  return live ? 1 : 0;
}

// Takes the bits set in bitmap as candidates and clears those that fail, so the bitmap is input
// and result in one. After a false return it is only partly tested and must not be used.
bool TDataCursor::ScanFilterRecords(TRecordsBitmap& bitmap, const TExpToken* expression,
                                    const TFilter* callback) {
  std::vector<uint8_t> image;
  int32_t position = 0, counter = 0;
  while (bitmap.FindNext(position, 1, counter)) {
    const int read = ReadRecordByNumber(position, image);
    // The table changed under the scan: the bitmaps start again.
    if (read < 0) return false;
    // A record gone since the candidates were made fails.
    if (read == 0 || !TestFilterRecord(image.data(), position, expression, callback))
      bitmap.ClearBit(position);
  }
  return true;
}

bool TDataCursor::TestFilterRecord(const uint8_t* record, int32_t n, const TExpToken* expression,
                                   const TFilter* callback) {
  // A callback takes precedence over an expression, and a filter with neither lets the record
  // pass.
  if (callback != nullptr) return callback->CallCallback(record, n);
  if (expression == nullptr) return true;
  TExpTreePtr result(EvaluateExpression(expression, const_cast<uint8_t*>(record), this, sortId_,
                                        languageId_, &GetExpressionFieldValue));
  // A null result counts as not passed: a comparison that yields null for an empty field hides the
  // record.
  return !result->IsNull && exprvalue::Truth(result.get());
}

// Supplies a column's value while an expression is evaluated. The row must be a full record
// buffer, since the blob branch copies recordBufferSize_ bytes of it. A field starts with a null
// flag, 0 meaning null, and its value follows one byte later.
void TDataCursor::GetExpressionFieldValue(void* cursor, void* row, TExpToken* result) {
  auto& c = *static_cast<TDataCursor*>(cursor);
  const uint8_t* record = static_cast<const uint8_t*>(row);
  // The text search of a column asks the cursor it was read through.
  result->SourceTable = c.exprSource_.get();
  // Read for every record a filter tests: no descriptor copies on the way.
  const TFieldDesc* f = nullptr;
  for (const TFieldDesc& d : c.fields_)
    if (d.FieldNumber() == int16_t(result->FieldNumber)) f = &d;
  // A field list of its own (an SQL result) may leave out fields a filter
  // reads: they are the stored table's.
  TFieldDesc stored;
  if (f == nullptr &&
      c.table_->DataFile().FindFieldDesc(static_cast<int16_t>(result->FieldNumber), stored))
    f = &stored;
  if (f == nullptr) c.RaiseFieldError(KLUIS_OUTOFRANGE, std::to_string(result->FieldNumber));
  const uint8_t* at = record + f->Offset();
  if (f->Type() == kdtBlob) {
    result->IsNull = at[0] == 0;
    if (result->IsNull) {
      result->ZeroValue(result->ReservedBytes());
      result->SetDataSize(0);
      return;
    }
    // The blob is read through a private copy of the record, as ReadWholeBlob gets a writable
    // buffer and the caller's row is to stay unchanged.
    std::vector<uint8_t> copy(record, record + c.recordBufferSize_);
    std::string contents;
    c.CheckError(c.ReadWholeBlob(f->FieldNumber(), copy.data(), true, bomRead, contents));
    const bool memo = f->SubType() == kstMemo;
    // A memo gets one byte more for the terminating zero: a text of 5 bytes is given size 6. The
    // zeroing before the copy puts that byte in place.
    const int32_t size = static_cast<int32_t>(contents.size()) + (memo ? 1 : 0);
    result->ReserveValue(size);
    result->ZeroValue(result->ReservedBytes());
    std::memcpy(result->Value(), contents.data(), contents.size());
    result->SetDataSize(size);
    return;
  }
  const int32_t size = f->PhysicalSize();
  // One byte beyond the field keeps a string that fills it terminated, and at least 8 bytes are
  // zeroed so that the bytes after a shorter value are defined. A size of 20 reserves 21, a size
  // of 2 reserves 8.
  result->ReserveValue(std::max(size + 1, 8));
  result->ZeroValue(std::max(size + 1, 8));
  // The number comes from kAutoIncOffset in the record, not from the field's own place, and is
  // never null.
  if (f->IsAutoInc()) {
    result->IsNull = false;
    std::memcpy(result->Value(), record + kAutoIncOffset, 4);
    return;
  }
  result->IsNull = at[0] == 0;
  std::memcpy(result->Value(), at + 1, size_t(size));
  // The size of a string is its actual length plus the terminator: "abc" in a field of 20 gives 4.
  if (f->Type() == kdtString)
    result->SetDataSize(
        static_cast<int32_t>(strnlen(reinterpret_cast<const char*>(result->Value()), size)) + 1);
}

// ---- position ------------------------------------------------------------------------------

void TDataCursor::Reposition() {
  if (!open_) return;
  // Past an end there is no current record to find again. At the end the position is set anew,
  // since the last visible record may have changed; at the beginning, or with both flags set,
  // nothing is moved.
  if (bof_ || eof_) {
    if (eof_ && !bof_) SetToEnd();
    return;
  }
  // In physical order the record number is the position, so a record now hidden gives way to a
  // near visible one; in index order the current key is looked up again.
  if (physical_)
    PlaceNearestVisible(recNo_);
  else
    RefindCurrentKey();
}
