// Filter planning and index key ranges: which conditions of a filter an
// index can answer and how many keys they select, the choice of the index,
// the key ranges of a condition, the lowest and highest keys, and the walks
// that count the keys of a range or mark their records in a bitmap.
//
// A condition's records are exactly those a test of each record would let
// through, for every kind of index: the ranges are built on the leading key
// field in its own order (descending, inverted bytes and locale collation
// included), and each key met is checked against the condition's bounds
// over that field, so an excluded bound or a prefix compared by characters
// keeps no key that does not belong.
#include <algorithm>
#include <cstring>

#include "dbengine/kluisCursorGuards.h"
#include "dbengine/kluisFilter.h"
#include "dbengine/kluisIndexCache.h"
#include "dbengine/kluisIndexDefs.h"
#include "dbengine/kluisIndexPage.h"
#include "dbengine/kluisIndexWalk.h"
#include "dbengine/kluisKey.h"
#include "dbengine/kluisLocale.h"
#include "dbengine/kluisTable.h"
#include "dbengine/sql/exprEval.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/recordsBitmap.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"

using namespace kluis;

namespace {

// U+FFFF sorts above every character in the locale collations.
constexpr uint8_t kHighChar[3] = {0xEF, 0xBF, 0xBF};
// The word of a text-index key: bytes 3 to 63.
constexpr int kWordBytes = 61;

bool IsComparisonOp(uint8_t op) {
  return op >= eoEqual && op <= eoLessOrEqual;
}

bool IsConstant(const TExpToken* t) {
  return t != nullptr && t->Kind == ekConstant && !(t->IsParameter && t->DataType == kdtNone);
}

bool IsNullValue(const TExpToken* t) {
  return t->IsNull || t->DataType == kdtNone;
}

// The column a condition is on: the column itself, or inside UPPER().
const TExpToken* ColumnOf(const TExpToken* t, bool& upper) {
  upper = false;
  if (t != nullptr && t->Kind == ekColumn) return t;
  if (IsUpperOfColumn(t)) {
    upper = true;
    return t->Arguments[0];
  }
  return nullptr;
}

// Types whose key bytes order as the evaluator compares their values.
bool KeyOrdered(uint8_t type) {
  switch (type) {
    case kdtString:
    case kdtDate:
    case kdtTime:
    case kdtTimeStamp:
    case kdtInteger:
    case kdtSmallInt:
    case kdtWord:
    case kdtFloat:
    case kdtBcd:
    case kdtLargeInt:
      return true;
    default:
      return false;
  }
}

// Fills bytes from..to with U+FFFF characters (whole ones), the rest zero.
void FillHighText(uint8_t* key, int from, int to) {
  std::memset(key + from, 0, size_t(std::max(to - from, 0)));
  for (int at = from; at + 3 < to; at += 3)
    std::memcpy(key + at, kHighChar, 3);
}

}  // namespace

// ---- lowest and highest keys -----------------------------------------------------------------

namespace {

// Fills key from byte from on with the lowest (high false) or highest keys of
// the index in its own order.
void FillIndexOrder(const TKeyDesc& k, int index, uint16_t languageId, uint8_t* key, int from,
                    bool high) {
  const int size = k.keySize;
  if (from >= size) return;
  if (index == kIndexDeleted || (languageId == 0 && index != kIndexText)) {
    const bool up = high != (k.descending && index != kIndexDeleted);
    std::memset(key + from, up ? 0xFF : 0x00, size_t(size - from));
    return;
  }
  if (index == kIndexText) {
    std::memset(key + from, high ? 0xFF : 0x00, size_t(size - from));
    if (high) FillHighText(key, std::max(from, 3), 63);
    return;
  }
  int end = 0;
  for (const TKeyDesc::TKeyField& kf : k.fields) {
    const int slot = kf.keyOffset, slotEnd = kf.keyOffset + kf.keySize + 1;
    end = slotEnd;
    if (slotEnd <= from) continue;
    const bool up = high != (k.descending != kf.descending);
    const int start = std::max(from, slot);
    std::memset(key + start, up ? 0xFF : 0x00, size_t(slotEnd - start));
    // Inside a text the highest continuation is the highest character; a
    // whole slot is decided by its null byte.
    if (up && kf.text && start > slot) FillHighText(key, start, slotEnd);
  }
  if (std::max(from, end) < size)
    std::memset(key + std::max(from, end), high != k.descending ? 0xFF : 0x00,
                size_t(size - std::max(from, end)));
}

}  // namespace

void TDataCursor::FillKeyMinFrom(uint8_t* key, int from) const {
  FillIndexOrder(*key_, activeIndex_, languageId_, key, from, false);
}

void TDataCursor::FillKeyMaxFrom(uint8_t* key, int from) const {
  FillIndexOrder(*key_, activeIndex_, languageId_, key, from, true);
}

bool TDataCursor::FieldReversed() const {
  const TKeyDesc& k = *key_;
  if (k.fields.empty()) return k.descending;
  // Without a locale a descending field's bytes are inverted and a
  // descending index compares its bytes backwards; with one the comparison
  // turns for either, and back for both.
  const bool field = k.fields[0].descending;
  return languageId_ == 0 ? (k.descending || field) : (k.descending != field);
}

// ---- walks ------------------------------------------------------------------------------------

int32_t TDataCursor::CountKeysInRange(const uint8_t* low, const uint8_t* high, bool& restart) {
  restart = false;
  const int size = key_->keySize;
  if (CompareKeys(low, high, size) > 0) return 0;
  TPageRef leaf(Pages());
  int32_t pos = 0, keyNo = 0;
  bool exact;
  TWalk w = SeekEntry(*this, kSeekAtLeast, low, leaf, pos, keyNo, exact);
  if (w == wRestart) restart = true;
  if (w != wOk || CompareKeys(leaf->GetKey(pos), high, size) > 0) return 0;
  const int32_t first = keyNo;
  w = SeekEntry(*this, kSeekAtMost, high, leaf, pos, keyNo, exact);
  if (w == wRestart) restart = true;
  if (w != wOk || CompareKeys(leaf->GetKey(pos), low, size) < 0) return 0;
  return std::max(0, keyNo - first + 1);
}

int32_t TDataCursor::CountRanges(const std::vector<TKeyRange>& ranges) {
  if (key_->countsOmitted) return -1;
  int64_t total = 0;
  for (const TKeyRange& r : ranges) {
    bool restart = true;
    int32_t n = 0;
    while (restart)
      n = CountKeysInRange(r.low.data(), r.high.data(), restart);
    total += n;
  }
  return int32_t(std::min<int64_t>(total, INT32_MAX));
}

void TDataCursor::ScanKeyRange(const uint8_t* low, const uint8_t* high, bool& restart,
                               TRecordsBitmap& bitmap) {
  bitmap.ClearAll();
  TKeyRange range;
  range.low.assign(low, low + key_->keySize);
  range.high.assign(high, high + key_->keySize);
  restart = !MarkKeyRange(range, bitmap);
}

template <class Take>
bool TDataCursor::WalkKeyRange(const TKeyRange& range, Take take) {
  const int size = key_->keySize;
  if (CompareKeys(range.low.data(), range.high.data(), size) > 0) return true;
  TPageRef leaf(Pages());
  int32_t pos = 0, keyNo = 0;
  bool exact;
  TWalk w = SeekEntry(*this, kSeekAtLeast, range.low.data(), leaf, pos, keyNo, exact, false);
  bool atLow = range.afterLow;
  int32_t judged = 0;  // the leaf whose last key was compared with the bound
  while (w == wOk) {
    // A leaf whose last key lies inside the range: the entries before it
    // are taken without a comparison each. Each leaf is judged once.
    const int32_t last = leaf->KeyCount();
    if (!atLow && !range.test && pos < last && leaf->PageNumber() != judged) {
      judged = leaf->PageNumber();
      const int high = CompareKeys(leaf->GetKey(last), range.high.data(), size);
      if (high < 0 || (high == 0 && !range.beforeHigh)) {
        for (; pos < last; ++pos, ++keyNo)
          take(leaf->GetValue(pos));
      }
    }
    const uint8_t* key = leaf->GetKey(pos);
    const int high = CompareKeys(key, range.high.data(), size);
    if (high > 0 || (high == 0 && range.beforeHigh)) break;
    if (atLow) atLow = CompareKeys(key, range.low.data(), size) == 0;
    if (!atLow && (!range.test || range.test(key))) take(leaf->GetValue(pos));
    w = StepEntry(*this, leaf, pos, keyNo, 1);
  }
  return w != wRestart;
}

bool TDataCursor::MarkKeyRange(const TKeyRange& range, TRecordsBitmap& bitmap) {
  return WalkKeyRange(range, [&](int32_t n) { bitmap.SetBit(n); });
}

bool TDataCursor::MarkOutsideKeyRange(const TKeyRange& range, TRecordsBitmap& bitmap) {
  const int size = key_->keySize;
  auto inside = [&](const uint8_t* key) {
    const int low = CompareKeys(key, range.low.data(), size);
    const int high = CompareKeys(key, range.high.data(), size);
    return (low > 0 || (low == 0 && !range.afterLow)) &&
           (high < 0 || (high == 0 && !range.beforeHigh)) && (!range.test || range.test(key));
  };
  TPageRef leaf(Pages());
  int32_t pos = 0, keyNo = 0;
  bool exact;
  // The keys before the first one inside ...
  TWalk w = SeekEntry(*this, kSeekFirst, nullptr, leaf, pos, keyNo, exact, false);
  while (w == wOk && !inside(leaf->GetKey(pos))) {
    bitmap.SetBit(leaf->GetValue(pos));
    w = StepEntry(*this, leaf, pos, keyNo, 1);
  }
  if (w != wOk) return w != wRestart;
  // ... and those after the last one inside.
  w = SeekEntry(*this, kSeekAtMost, range.high.data(), leaf, pos, keyNo, exact, false);
  while (w == wOk && !inside(leaf->GetKey(pos)))
    w = StepEntry(*this, leaf, pos, keyNo, -1);
  if (w != wOk) return w != wRestart;
  w = StepEntry(*this, leaf, pos, keyNo, 1);
  while (w == wOk) {
    bitmap.SetBit(leaf->GetValue(pos));
    w = StepEntry(*this, leaf, pos, keyNo, 1);
  }
  return w != wRestart;
}

// ---- conditions -------------------------------------------------------------------------------

bool TDataCursor::SelectIndexForField(int16_t fieldNumber, bool caseInsensitive, bool anyCase) {
  TFieldDesc f;
  if (!open_ || !FieldByNumber(fieldNumber, f)) return false;
  const bool text = f.Type() == kdtString;
  const bool noPrimary = table_->IndexFile().GetInternalPrimary();
  for (int slot = 0; slot <= 30; ++slot) {
    const TKeyDesc& k = keys_[size_t(slot)];
    if ((slot == 0 && noPrimary) || !k.present || k.fields.empty()) continue;
    if (k.fields[0].field.FieldNumber() != fieldNumber) continue;
    if (text && !anyCase && k.caseInsensitive != caseInsensitive) continue;
    UseIndexNumber(slot);
    return true;
  }
  return false;
}

bool TDataCursor::ConditionIndex(const TExpToken* node, TFilterCondition& c) {
  c = TFilterCondition();
  if (node == nullptr) return false;
  const TExpToken* column = nullptr;
  if (node->Kind == ekBinaryOperator && IsComparisonOp(node->OpCode)) {
    const TExpToken* right = node->Right;
    if (!IsConstant(right)) return false;
    if (IsTextSearch(node->Left)) {
      // TEXTSEARCH('words' IN field) compared with True or False.
      const TExpToken* words = node->Left->GetArgument(0);
      column = node->Left->GetArgument(1);
      if ((node->OpCode != eoEqual && node->OpCode != eoNotEqual) ||
          right->DataType != kdtBoolean || IsNullValue(right) || !IsConstant(words) ||
          column == nullptr || column->Kind != ekColumn || !keys_[kIndexText].present ||
          !IsTextIndexField(static_cast<int16_t>(column->FieldNumber)))
        return false;
      c.kind = TFilterCondition::fcTextSearch;
      c.column = column;
      c.words = words->ValueText();
      c.negated = (node->OpCode == eoEqual) != exprvalue::Truth(right);
      UseIndexNumber(kIndexText);
      return true;
    }
    column = ColumnOf(node->Left, c.upper);
    c.kind = TFilterCondition::fcCompare;
    c.op = node->OpCode == eoNotEqual ? uint8_t(eoEqual) : node->OpCode;
    c.negated = node->OpCode == eoNotEqual;
    c.values = {right};
  } else if (node->Kind == ekCompareWithOptions) {
    if (!IsConstant(node->Right)) return false;
    column = ColumnOf(node->Left, c.upper);
    c.kind = TFilterCondition::fcCompare;
    c.op = eoEqual;
    c.negated = node->OpCode == eoNotEqual;
    c.caseInsensitive = node->CaseInsensitive;
    c.compareLength = node->CompareLength;
    c.values = {node->Right};
  } else if (node->Kind == ekPredicate &&
             (node->OpCode == eoIn || node->OpCode == eoNotIn || node->OpCode == eoBetween ||
              node->OpCode == eoNotBetween)) {
    const bool between = node->OpCode == eoBetween || node->OpCode == eoNotBetween;
    if (between && node->ArgumentCount() != 3) return false;
    if (node->ArgumentCount() < 2) return false;
    column = ColumnOf(node->GetArgument(0), c.upper);
    c.kind = between ? TFilterCondition::fcBetween : TFilterCondition::fcIn;
    c.negated = node->OpCode == eoNotIn || node->OpCode == eoNotBetween;
    for (size_t i = 1; i < node->ArgumentCount(); ++i) {
      if (!IsConstant(node->GetArgument(i))) return false;
      c.values.push_back(node->GetArgument(i));
    }
  } else {
    return false;
  }
  TFieldDesc f;
  if (column == nullptr || !FieldByNumber(static_cast<int16_t>(column->FieldNumber), f) ||
      f.Computed())
    return false;
  c.column = column;
  const uint8_t type = f.Type();
  const bool text = type == kdtString;
  if ((c.upper || c.caseInsensitive || c.compareLength > 0) && !text) return false;
  const bool ordering = c.kind == TFilterCondition::fcBetween ||
                        (c.kind == TFilterCondition::fcCompare && c.op != eoEqual);
  if (!KeyOrdered(type) && (ordering || type != kdtBoolean)) return false;
  bool allNull = true;
  for (const TExpToken* v : c.values) {
    if (IsNullValue(v)) {
      // Orderings against NULL do not read as a key range.
      if (ordering) return false;
      continue;
    }
    allNull = false;
    if (v->DataType != type) return false;
    if (text) {
      // A constant longer than the field holds compares as it is, not cut.
      const std::string value =
          c.caseInsensitive ? UpperCaseText(languageId_, sortId_, v->ValueText()) : v->ValueText();
      if (value.size() + 1 > f.PhysicalSize()) return false;
    }
  }
  return SelectIndexForField(f.FieldNumber(), c.upper || c.caseInsensitive, !text || allNull);
}

bool TDataCursor::BuildConditionRanges(const TFilterCondition& c, std::vector<TKeyRange>& out) {
  out.clear();
  const TKeyDesc& k = *key_;
  if (k.fields.empty() || c.kind == TFilterCondition::fcTextSearch) return false;
  const TKeyDesc::TKeyField& kf = k.fields[0];
  const TFieldDesc& f = kf.field;
  const int n = kf.keySize + 1;
  const bool text = kf.text;
  const bool inverted = languageId_ == 0 && kf.descending && !k.descending;
  const bool reversed = FieldReversed();
  const int sign = reversed ? -1 : 1;
  const uint16_t language = languageId_, sort = sortId_;

  // A bound on the field's values, in their own order (NULL lowest).
  struct TBound {
    bool bounded = false;
    std::vector<uint8_t> slot;
    bool inclusive = true;
  };
  auto slotOf = [&](const TExpToken* v) {
    std::vector<uint8_t> slot(size_t(n), 0);
    const bool isNull = v == nullptr || IsNullValue(v);
    slot[0] = isNull ? 0 : 1;
    BuildKeyField(f, isNull ? nullptr : v->Value(), slot.data(), c.caseInsensitive, inverted,
                  language, sort);
    return slot;
  };
  auto bound = [&](const TExpToken* v, bool inclusive) {
    return TBound{true, slotOf(v), inclusive};
  };
  const TBound nulls = bound(nullptr, true);
  const TBound values = bound(nullptr, false);  // every value, NULL not
  const TBound open;
  auto add = [&](const TBound& lo, const TBound& hi, std::function<bool(const uint8_t*)> extra) {
    // In index order; a bound that keeps its value reaches past all keys
    // with it, one that leaves it out stops short of them.
    auto place = [&](const TBound& b, std::vector<uint8_t>& key, bool lowEnd) {
      key.assign(k.keySize, 0);
      const int from = b.bounded ? n : 0;
      if (b.bounded) std::memcpy(key.data(), b.slot.data(), size_t(n));
      if (b.bounded ? b.inclusive == lowEnd : lowEnd)
        FillKeyMinFrom(key.data(), from);
      else
        FillKeyMaxFrom(key.data(), from);
    };
    TKeyRange r;
    const TBound& lowEnd = reversed ? hi : lo;
    const TBound& highEnd = reversed ? lo : hi;
    place(lowEnd, r.low, true);
    place(highEnd, r.high, false);
    // Where keys order as their bytes, a field equal to an excluded bound
    // lies only at the very end of the range, where the filled bytes make
    // the key equal to it; elsewhere each key is compared field by field.
    if (ByteOrder() != 0) {
      r.afterLow = lowEnd.bounded && !lowEnd.inclusive;
      r.beforeHigh = highEnd.bounded && !highEnd.inclusive;
      r.test = std::move(extra);
      out.push_back(std::move(r));
      return;
    }
    r.test = [this, lo, hi, sign, n, extra](const uint8_t* key) {
      if (lo.bounded) {
        const int cmp = sign * CompareKeys(key, lo.slot.data(), n);
        if (cmp < 0 || (cmp == 0 && !lo.inclusive)) return false;
      }
      if (hi.bounded) {
        const int cmp = sign * CompareKeys(key, hi.slot.data(), n);
        if (cmp > 0 || (cmp == 0 && !hi.inclusive)) return false;
      }
      return !extra || extra(key);
    };
    out.push_back(std::move(r));
  };
  // A NULL text compares as the empty text in an ordering (below every other
  // text); NULL of any other type meets no ordering.
  auto nullMeets = [&](uint8_t op, const TExpToken* v) {
    if (!text) return false;
    const int cmp = CompareText(language, sort, "", false, 0, v->ValueText());
    switch (op) {
      case eoGreater:
        return cmp > 0;
      case eoGreaterOrEqual:
        return cmp >= 0;
      case eoLess:
        return cmp < 0;
      default:
        return cmp <= 0;
    }
  };

  switch (c.kind) {
    case TFilterCondition::fcIn:
      for (const TExpToken* v : c.values) {
        const TBound b = IsNullValue(v) ? nulls : bound(v, true);
        add(b, b, nullptr);
      }
      return true;
    case TFilterCondition::fcBetween: {
      const TExpToken* lo = c.values[0];
      const TExpToken* hi = c.values[1];
      const bool withNull = nullMeets(eoGreaterOrEqual, lo) && nullMeets(eoLessOrEqual, hi);
      add(withNull ? nulls : bound(lo, true), bound(hi, true), nullptr);
      return true;
    }
    default:
      break;
  }
  const TExpToken* v = c.values[0];
  if (IsNullValue(v)) {
    add(nulls, nulls, nullptr);
    return true;
  }
  if (c.compareLength > 0) {
    // The texts whose first compareLength characters are the prefix.
    std::string prefix(exprtext::Utf8Prefix(v->ValueText(), c.compareLength));
    if (c.caseInsensitive) prefix = UpperCaseText(language, sort, prefix);
    if (int(prefix.size()) + 1 > kf.keySize) return false;
    TBound lo{true, std::vector<uint8_t>(size_t(n), 0), true};
    lo.slot[0] = 1;
    std::memcpy(lo.slot.data() + 1, prefix.data(), prefix.size());
    TBound hi = lo;
    const int from = 1 + int(prefix.size());
    if (language == 0)
      std::memset(hi.slot.data() + from, 0xFF, size_t(n - from));
    else
      FillHighText(hi.slot.data(), from, n);
    if (inverted) {
      InvertBytes(lo.slot.data(), size_t(kf.keySize));
      InvertBytes(hi.slot.data(), size_t(kf.keySize));
    }
    if (language == 0) {
      add(lo, hi, nullptr);
      return true;
    }
    // By characters under the locale: the keys' own prefixes decide.
    const int32_t length = c.compareLength;
    const bool ci = c.caseInsensitive;
    const int keyBytes = kf.keySize - 1;
    auto keyPrefix = [prefix, length, ci, language, sort, keyBytes](const uint8_t* key) {
      const std::string_view t = KeyText(key + 1, keyBytes);
      return CompareText(language, sort, exprtext::Utf8Prefix(t, length), ci, 0, prefix) == 0;
    };
    // Texts that start with a contraction need not lie together: all of them.
    if (HasContractionStart(language, sort, prefix))
      add(values, open, keyPrefix);
    else
      add(lo, hi, keyPrefix);
    return true;
  }
  // Where NULL meets the ordering, every value below the bound does too.
  const bool null = c.op != eoEqual && nullMeets(c.op, v);
  switch (c.op) {
    case eoEqual:
      add(bound(v, true), bound(v, true), nullptr);
      break;
    case eoGreater:
      add(null ? nulls : bound(v, false), open, nullptr);
      break;
    case eoGreaterOrEqual:
      add(null ? nulls : bound(v, true), open, nullptr);
      break;
    case eoLess:
      add(null ? nulls : values, bound(v, false), nullptr);
      break;
    default:  // eoLessOrEqual
      add(null ? nulls : values, bound(v, true), nullptr);
      break;
  }
  return true;
}

bool TDataCursor::ConditionPairRange(const TExpToken* a, const TExpToken* b, TKeyRange& range) {
  TFilterCondition ca, cb;
  std::vector<TKeyRange> ra, rb;
  const auto oneRange = [&](const TExpToken* node, TFilterCondition& c,
                            std::vector<TKeyRange>& ranges) {
    return ConditionIndex(node, c) && c.kind != TFilterCondition::fcTextSearch && !c.negated &&
           BuildConditionRanges(c, ranges) && ranges.size() == 1;
  };
  if (!oneRange(a, ca, ra)) return false;
  const int index = activeIndex_;
  if (!oneRange(b, cb, rb) || activeIndex_ != index) return false;
  TKeyRange& x = ra.front();
  TKeyRange& y = rb.front();
  const int size = key_->keySize;
  const int low = CompareKeys(x.low.data(), y.low.data(), size);
  const int high = CompareKeys(x.high.data(), y.high.data(), size);
  range.low = low >= 0 ? x.low : y.low;
  range.high = high <= 0 ? x.high : y.high;
  range.afterLow = low > 0 ? x.afterLow : low < 0 ? y.afterLow : x.afterLow || y.afterLow;
  range.beforeHigh = high < 0   ? x.beforeHigh
                     : high > 0 ? y.beforeHigh
                                : x.beforeHigh || y.beforeHigh;
  if (!x.test || !y.test)
    range.test = x.test ? std::move(x.test) : std::move(y.test);
  else
    range.test = [tx = std::move(x.test), ty = std::move(y.test)](const uint8_t* key) {
      return tx(key) && ty(key);
    };
  return true;
}

bool TDataCursor::MarkTextSearch(const TFilterCondition& c, TRecordsBitmap& bitmap) {
  EnsureTextIndexParams();
  const std::vector<TTextWord> words = SplitText(c.words, true);
  TIndexRestore use(*this, kIndexText);
  const int16_t field = static_cast<int16_t>(c.column->FieldNumber);
  const uint16_t language = languageId_, sort = sortId_;
  TRecordsBitmap* found = PopRecordsBitmap();
  struct TPush {
    TRecordsBitmap*& b;
    ~TPush() { PushRecordsBitmap(b); }
  } push{found};
  found->SetSize(bitmap.Size());
  for (const TTextWord& w : words) {
    const bool prefixWord = !w.word.empty() && w.word.back() == '*';
    const std::string word = prefixWord ? w.word.substr(0, w.word.size() - 1) : w.word;
    if (!prefixWord && IsStopWord(word)) continue;
    // A lone "*" has no word to start with: nothing matches it.
    if (prefixWord && word.empty()) {
      bitmap.ClearAll();
      return true;
    }
    TKeyRange r;
    r.low.assign(kTextKeySize, 0);
    BuildTextKey(field, word, 0, r.low.data());
    r.high = r.low;
    std::memset(r.low.data() + 64, 0x00, 4);
    std::memset(r.high.data() + 64, 0xFF, 4);
    const size_t length = PrefixLength(word);
    if (prefixWord) {
      const int from = 3 + int(Utf8FitLength(UpperCaseText(language, sort, word), kWordBytes));
      if (language == 0)
        std::memset(r.high.data() + from, 0xFF, size_t(64 - from));
      else
        FillHighText(r.high.data(), from, 64);
    }
    if (language != 0) {
      // The scan compares words by characters, ignoring case.
      r.test = [word, prefixWord, length, language, sort](const uint8_t* key) -> bool {
        return CompareText(language, sort, KeyText(key + 3, kWordBytes), true,
                           prefixWord ? length : 0, word) == 0;
      };
      if (prefixWord && HasContractionStart(language, sort, word)) {
        std::memset(r.low.data() + 3, 0, kWordBytes);
        FillHighText(r.high.data(), 3, 64);
      }
    }
    found->ClearAll();
    if (!MarkKeyRange(r, *found)) return false;
    bitmap.AndWith(*found);
  }
  return true;
}

// ---- planning ---------------------------------------------------------------------------------

int32_t TDataCursor::EstimateConditionCount(uint8_t op, const TExpToken* column,
                                            int32_t compareLength, const TExpToken* constant) {
  if (!open_ || column == nullptr || constant == nullptr) return -1;
  TFilterCondition c;
  c.kind = TFilterCondition::fcCompare;
  c.op = op == eoNotEqual ? uint8_t(eoEqual) : op;
  c.column = column;
  c.compareLength = compareLength;
  c.values = {constant};
  std::vector<TKeyRange> ranges;
  if (!BuildConditionRanges(c, ranges)) return -1;
  return CountRanges(ranges);
}

// Runs work with the cursor's index lent to it (another index may be made
// active; the active one comes back), then finishes what a refresh left.
template <class Work>
auto TDataCursor::WithIndexLent(Work work) {
  decltype(work()) result;
  {
    const bool lent = indexLent_;
    indexLent_ = true;
    struct TGiveBack {
      TDataCursor& c;
      bool lent;
      ~TGiveBack() { c.indexLent_ = lent; }
    } giveBack{*this, lent};
    TIndexRestore restore(*this);
    result = work();
  }
  FinishPendingResync();
  return result;
}

int TDataCursor::PlanFilterNode(TExpToken* node, bool costDecisions, bool estimateCosts) {
  if (node == nullptr || !open_) return 0;
  return WithIndexLent([&] { return PlanNode(node, costDecisions, estimateCosts); });
}

bool TDataCursor::ConditionRecords(const TExpToken* condition, std::vector<int32_t>& records) {
  records.clear();
  // A filter plans NOT, AND and OR node by node; one condition alone here.
  if (condition == nullptr || !open_ || condition->Kind == ekUnaryOperator ||
      (condition->Kind == ekBinaryOperator &&
       (condition->OpCode == eoAnd || condition->OpCode == eoOr)))
    return false;
  const bool answered = WithIndexLent([&] {
    TFilterCondition c;
    std::vector<TKeyRange> ranges;
    if (!ConditionIndex(condition, c) || c.kind == TFilterCondition::fcTextSearch || c.negated ||
        !BuildConditionRanges(c, ranges) || ranges.size() != 1)
      return false;
    TCursorRead read(*this);
    while (!WalkKeyRange(ranges[0], [&](int32_t n) { records.push_back(n); }))
      records.clear();
    read.Done();
    return true;
  });
  std::sort(records.begin(), records.end());
  return answered;
}

int TDataCursor::PlanNode(TExpToken* t, bool costDecisions, bool estimateCosts) {
  t->OptimizeLevel = 0;
  t->OptimizeDeferred = 0;
  t->DeferredLevel = 0;
  t->EstimatedCount = -1;
  t->EstimatedCost = -1;
  if (t->Kind == ekUnaryOperator) {
    if (t->OpCode != eoNot && t->OpCode != eoNegate && t->OpCode != eoUnaryPlus) return 0;
    if (t->Left == nullptr) return 0;
    t->OptimizeLevel = uint8_t(PlanNode(t->Left, costDecisions, estimateCosts));
    t->EstimatedCount = t->Left->EstimatedCount;
    t->EstimatedCost = t->Left->EstimatedCost;
    return t->OptimizeLevel;
  }
  if (t->Kind == ekBinaryOperator && (t->OpCode == eoAnd || t->OpCode == eoOr)) {
    if (t->Left == nullptr || t->Right == nullptr) return 0;
    const bool isAnd = t->OpCode == eoAnd;
    int left = PlanNode(t->Left, costDecisions, estimateCosts);
    int right = PlanNode(t->Right, costDecisions, estimateCosts);
    const int32_t lc = t->Left->EstimatedCount, rc = t->Right->EstimatedCount;
    if (lc >= 0 && rc >= 0) {
      t->EstimatedCount = isAnd ? std::min(lc, rc) : std::max(lc, rc);
      t->EstimatedCost = int32_t(
          std::min<int64_t>(int64_t(t->Left->EstimatedCost) + t->Right->EstimatedCost, INT32_MAX));
    }
    // Beside a side an index answers, the side left to the records for its
    // size is answered from its index after all.
    if (costDecisions) {
      auto raise = [](TExpToken* side, int& level) {
        if (level == 0 && side->OptimizeDeferred) {
          side->OptimizeLevel = side->DeferredLevel;
          side->OptimizeDeferred = 0;
          level = side->OptimizeLevel;
        }
      };
      if (left == 2) raise(t->Right, right);
      if (right == 2) raise(t->Left, left);
    }
    int level;
    if (left == 2 && right == 2)
      level = 2;
    else if (!isAnd || (left == 0 && right == 0))
      level = 0;
    else {
      level = 1;
      // The better side narrows the candidates first.
      if (right > left) std::swap(t->Left, t->Right);
    }
    t->OptimizeLevel = uint8_t(level);
    return level;
  }
  TFilterCondition c;
  if (!ConditionIndex(t, c)) return 0;
  if (c.kind == TFilterCondition::fcTextSearch || !estimateCosts) {
    t->OptimizeLevel = 2;
    return 2;
  }
  // The positive form's keys: =, >=/<= for BETWEEN's bounds, the fewest of IN.
  auto count = [&](uint8_t op, const TExpToken* value) {
    TFilterCondition one = c;
    one.kind = TFilterCondition::fcCompare;
    one.op = op;
    one.values = {value};
    std::vector<TKeyRange> ranges;
    return BuildConditionRanges(one, ranges) ? CountRanges(ranges) : -1;
  };
  int32_t estimate = -1;
  if (c.kind == TFilterCondition::fcCompare) {
    std::vector<TKeyRange> ranges;
    if (BuildConditionRanges(c, ranges)) estimate = CountRanges(ranges);
  } else if (c.kind == TFilterCondition::fcBetween) {
    const int32_t low = count(eoGreaterOrEqual, c.values[0]);
    const int32_t high = count(eoLessOrEqual, c.values[1]);
    estimate = low < 0 || high < 0 ? -1 : std::min(low, high);
  } else {
    for (const TExpToken* v : c.values) {
      const int32_t n = count(eoEqual, v);
      if (n < 0) {
        estimate = -1;
        break;
      }
      estimate = estimate < 0 ? n : std::min(estimate, n);
    }
  }
  if (estimate < 0) {
    t->OptimizeLevel = 2;
    return 2;
  }
  t->EstimatedCount = estimate;
  t->EstimatedCost = int32_t(std::min<int64_t>(int64_t(estimate) * key_->keySize, INT32_MAX));
  // An index that would select nearly every record is left for the records.
  if (costDecisions && estimate > int32_t(0.9 * GetTableRecordCount())) {
    t->OptimizeDeferred = 1;
    t->DeferredLevel = 2;
    return 0;
  }
  t->OptimizeLevel = 2;
  return 2;
}
