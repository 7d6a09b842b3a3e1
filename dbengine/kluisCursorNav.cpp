// Cursor navigation: the active index and its keys, key comparison, the
// position (sequence number, record number, BOF and EOF), first, last, next
// and prior, positioning by number, bookmark or another cursor, key search
// with full, partial and nearest keys, and key ranges.
#include <algorithm>
#include <array>
#include <cstring>

#include "dbengine/kluisCursorGuards.h"
#include "dbengine/kluisDataFile.h"
#include "dbengine/kluisIndexCache.h"
#include "dbengine/kluisIndexDefs.h"
#include "dbengine/kluisIndexFile.h"
#include "dbengine/kluisIndexPage.h"
#include "dbengine/kluisIndexWalk.h"
#include "dbengine/kluisKey.h"
#include "dbengine/kluisLocale.h"
#include "dbengine/kluisScramble.h"
#include "dbengine/kluisTable.h"
#include "dbengine/kluisUtils.h"
#include "dbengine/sql/recordsBitmap.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisError.h"

using namespace kluis;

namespace {

// The sign alone is kept because memcmp promises no particular size for its result. The value can
// then be negated for descending order without overflow.
int Sign(int c) {
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// U+FFFF sorts above every character in the locale collations: a text
// filled with it is the highest text that starts with what comes before.
constexpr uint8_t kHighChar[3] = {0xEF, 0xBF, 0xBF};

}  // namespace

// ---- keys -------------------------------------------------------------------------------------

void TDataCursor::BuildRecordIdKey(bool deleted, int32_t recordId, uint8_t* key) {
  // The deletion flag goes first, so in the byte comparison CompareKeys uses for this index the
  // entries of live records stand ahead of those of deleted ones.
  key[0] = deleted ? 1 : 0;
  EncodeInt32(recordId, key + 1);
}

// Lays the key out field by field from a record: one null byte, 0 for null and 1 otherwise, then
// the field's value. The key of a non-unique index ends with the record number. CompareKeys,
// FillKey and CompareLength count on this layout, so a change here has to be made in them too.
void TDataCursor::BuildKey(const uint8_t* record, uint8_t* key) const {
  const TKeyDesc& k = *key_;
  // Keys are compared over their whole size, so bytes that no field writes have to be the same in
  // each key built.
  std::memset(key, 0, k.keySize);
  if (activeIndex_ == kIndexDeleted) {
    BuildRecordIdKey(record[0] != 0, GetI32(record, 5), key);
    return;
  }
  for (const TKeyDesc::TKeyField& kf : k.fields) {
    const TFieldDesc& f = kf.field;
    uint8_t* at = key + kf.keyOffset;
    // An autoincrement value has no null byte in the record and is read from its own fixed offset.
    // Any other field has its null byte at Offset(), with the value one byte after it.
    const bool isNull = !f.IsAutoInc() && record[f.Offset()] == 0;
    at[0] = isNull ? 0 : 1;
    const uint8_t* value = isNull          ? nullptr
                           : f.IsAutoInc() ? record + kAutoIncOffset
                                           : record + f.Offset() + 1;
    // A descending field is passed on as such just when the key is not descending as a whole.
    // Where keys compare as plain bytes, CompareKeys turns a wholly descending key round by
    // negating its result.
    BuildKeyField(f, value, at, k.caseInsensitive, kf.descending && !k.descending, languageId_,
                  sortId_);
  }
  // The record number makes entries with equal field values distinct and gives them a fixed order.
  // In a key of 20 bytes it takes bytes 16 to 19; the size test keeps the write from starting
  // ahead of the key.
  if (!k.unique && k.keySize >= 4) EncodeInt32(GetI32(record, 5), key + k.keySize - 4);
}

// Compares the first length bytes of two keys in the order of the active index: a negative result
// means that a stands before b there, so descending order is already allowed for. A length below
// the key size compares a prefix, which is how partial searches match.
int TDataCursor::CompareKeys(const uint8_t* a, const uint8_t* b, int length) const {
  if (length <= 0) return 0;
  // Without a locale one memcmp decides the order. The deleted index is compared this way even in
  // a table with a locale, and its order is not reversed.
  if (activeIndex_ == kIndexDeleted || (languageId_ == 0 && activeIndex_ != kIndexText)) {
    const int c = Sign(std::memcmp(a, b, size_t(length)));
    return key_->descending && activeIndex_ != kIndexDeleted ? -c : c;
  }
  if (activeIndex_ == kIndexText) {
    // A text index key falls into three parts: bytes 0 to 2, text in bytes 3 to 63, and four bytes
    // from 64. The first and last are compared as bytes, the text by the locale if there is one.
    // With a length of 40, 37 bytes of text are compared and their result is final.
    int c = Sign(std::memcmp(a, b, size_t(std::min(length, 3))));
    if (c != 0 || length <= 3) return c;
    const int textBytes = std::min(length - 3, 61);
    c = languageId_ == 0 ? Sign(std::memcmp(a + 3, b + 3, size_t(textBytes)))
                         : CompareText(languageId_, sortId_, KeyText(a + 3, textBytes), false, 0,
                                       KeyText(b + 3, textBytes));
    if (c != 0 || length <= 64) return c;
    return Sign(std::memcmp(a + 64, b + 64, size_t(std::min(length - 64, 4))));
  }
  const TKeyDesc& k = *key_;
  int offset = 0;
  for (const TKeyDesc::TKeyField& kf : k.fields) {
    const int remaining = length - offset;
    if (remaining <= 0) return 0;
    // The last field may be cut short. A text field with a key size of 20 takes 21 bytes; if 6 are
    // left to compare, the span is the null byte and the first 5 bytes of text.
    const int span = std::min(kf.keySize + 1, remaining);
    int c;
    if (kf.text) {
      // The null bytes decide first. Two nulls are equal without a look at the text behind them,
      // and a null never equals a value.
      c = Sign(int(a[offset]) - int(b[offset]));
      if (c == 0 && a[offset] != 0 && span > 1)
        c = CompareText(languageId_, sortId_, KeyText(a + offset + 1, span - 1), false, 0,
                        KeyText(b + offset + 1, span - 1));
    } else {
      c = Sign(std::memcmp(a + offset, b + offset, size_t(span)));
    }
    // A field runs backwards when exactly one of the key and the field is marked descending; two
    // marks cancel each other.
    if (c != 0) return (k.descending != kf.descending) ? -c : c;
    offset += kf.keySize + 1;
  }
  // What follows the fields belongs to none of them, such as the record number of a non-unique
  // key, so it takes the direction of the whole key.
  if (offset < length) {
    const int c = Sign(std::memcmp(a + offset, b + offset, size_t(length - offset)));
    return k.descending ? -c : c;
  }
  return 0;
}

// Returns 1 when index order is plain byte order, -1 when it is the reverse, and 0 when keys have
// to go through CompareKeys. The tests have to stay in step with the first branch there, or
// searches by bytes and by CompareKeys would disagree.
int TDataCursor::ByteOrder() const {
  // The cases CompareKeys answers with one memcmp.
  if (activeIndex_ == kIndexDeleted) return 1;
  if (languageId_ == 0 && activeIndex_ != kIndexText) return key_->descending ? -1 : 1;
  return 0;
}

// A key of an ordinary non-unique index ends with its record number, so it cannot clash with
// another record's key and the lookup is spared.
bool TDataCursor::KeyExistsUnique(const uint8_t* key) {
  if (!key_->unique && activeIndex_ != kIndexDeleted && activeIndex_ != kIndexText) return false;
  return KeyExists(key);
}

void TDataCursor::RaiseKeyViolation() const {
  RaiseIndexNameError(KLUIS_KEYVIOL,
                      key_->name.empty() && activeIndex_ == 0 ? "Primary" : key_->name);
}

// Fills a key from byte from on with the lowest (or highest) values: text
// fields of a table with a locale with the lowest (nothing) or highest
// character, everything else with 0x00 or 0xFF.
void TDataCursor::FillKey(uint8_t* key, int from, bool high) const {
  const int size = key_->keySize;
  if (from >= size) return;
  std::memset(key + from, high ? 0xFF : 0x00, size_t(size - from));
  // The plain fill is enough for a low key or a table without a locale. A high key with a locale
  // goes on, since its text is compared as characters and not as bytes.
  if (!high || languageId_ == 0) return;
  for (const TKeyDesc::TKeyField& kf : key_->fields) {
    if (!kf.text) continue;
    const int textStart = kf.keyOffset + 1;
    const int textEnd = kf.keyOffset + 1 + kf.keySize;
    // Fields that end before the filled part hold the caller's values and stay as they are.
    if (textEnd <= from) continue;
    int at = std::max(from, textStart);
    // The null byte is filled too when it lies in the filled part.
    if (from <= kf.keyOffset) key[kf.keyOffset] = 0xFF;
    // Whole characters only; the text ends with its terminator.
    for (int i = at - textStart; i < kf.keySize; ++i)
      key[textStart + i] = 0;
    // With text from byte 1 to 20 and a fill from byte 5, characters go in at 5, 8, 11, 14 and 17.
    // Byte 20 stays zero as the terminator, because the loop stops while at least one byte is
    // left.
    int pos = at;
    while (pos + 3 < textEnd) {
      std::memcpy(key + pos, kHighChar, 3);
      pos += 3;
    }
  }
}

// Gives the number of leading key bytes that a search on fieldCount whole fields and partialLength
// bytes of the next one has to match. Each field adds one for its null byte: one field of size 4
// and 3 bytes of the next make 5 + 4 = 9. The result is held to the key size.
int TDataCursor::CompareLength(int fieldCount, int partialLength) const {
  int length = partialLength > 0 ? partialLength + 1 : 0;
  for (int i = 0; i < fieldCount && i < static_cast<int>(key_->fields.size()); ++i)
    length += key_->fields[size_t(i)].keySize + 1;
  return std::min<int>(length, key_->keySize);
}

// ---- selecting an index
// --------------------------------------------------------------------------

void TDataCursor::UseIndexNumber(int n) {
  // Switches the index number, the key description and the physical flag, and nothing else. Range,
  // bitmap and position stay as they were, so TIndexRestore can switch for a while and go back;
  // SelectIndex is the way to a lasting change.
  activeIndex_ = n;
  if (n == kIndexNone) {
    // Without an index key_ points at an empty description instead of null, so code that reads it
    // needs no test.
    key_ = &noKey_;
    physical_ = true;
    return;
  }
  key_ = &keys_[size_t(n)];
  // A primary index can still mean physical order: if the index file says so, navigation goes by
  // record number and the visible bitmap and leaves the index pages alone.
  physical_ = n == kIndexPrimary && table_->IndexFile().GetInternalPrimary();
}

void TDataCursor::SelectIndex(int n) {
  UseIndexNumber(n);
  // The range holds keys in the layout of the index just left, which would mean nothing under the
  // new one, so it goes before the bitmap is built.
  ClearRange();
  BuildVisibleBitmap();
}

// Changes the order while staying on the same record. The record is read first, the index is
// switched, and RepositionAfterChange builds the record's key for the new index. Choosing the
// index already active returns early and keeps its range and position.
void TDataCursor::SetIndexNumber(int n) {
  if (!open_) RaiseError(KLUIS_NOCURRREC);
  if (n == activeIndex_) return;
  if (n != kIndexNone && (n < 0 || n > kIndexText || !keys_[size_t(n)].present))
    RaiseIndexNameError(KLUIS_INVALIDINDEXNAME, std::to_string(n));
  TCursorRead read(*this);
  const bool onRecord = !bof_ && !eof_;
  std::vector<uint8_t> image;
  // The current key belongs to the old index and cannot be searched for in the new one; the record
  // image is what carries the position across.
  if (onRecord) ReadRecordImage(recNo_, image);
  SelectIndex(n);
  ComputeRangeBounds();
  if (onRecord && !image.empty())
    RepositionAfterChange(recNo_, image.data());
  else
    ResetPosition();
  read.Done();
}

void TDataCursor::SetIndexName(const std::string& name) {
  if (!open_) RaiseError(KLUIS_NOCURRREC);
  const int slot = FindIndexSlot(table_->IndexFile(), name);
  if (slot < 0) RaiseIndexNameError(KLUIS_INVALIDINDEXNAME, name);
  SetIndexNumber(slot);
}

// ---- walking the active index
// ---------------------------------------------------------------------

namespace kluis {

// Moves one entry on (dir 1) or back (dir -1), crossing to the neighbouring leaf through its page
// link. On wEnd leaf, pos and keyNo are unchanged. On wRestart the caller has to begin its whole
// walk again. keyNo just moves by one, so it is a true ordinal only if it was one before.
TWalk StepEntry(TDataCursor& c, TPageRef& leaf, int32_t& pos, int32_t& keyNo, int dir) {
  const int32_t np = pos + dir;
  if (np >= 1 && np <= leaf->KeyCount()) {
    pos = np;
    keyNo += dir;
    return wOk;
  }
  const int32_t next = dir > 0 ? leaf->NextPage() : leaf->PrevPage();
  if (next == 0) return wEnd;
  TPage* p = nullptr;
  if (!c.WalkPage(next, false, p)) return wRestart;
  leaf.Reset(p);
  if (!p->IsLeaf()) c.Pages().RaiseError(KLUIS_INDEXCORRUPT);
  // A leaf entered going forward starts at its first entry, one entered going back at its last.
  pos = dir > 0 ? 1 : p->KeyCount();
  keyNo += dir;
  return wOk;
}

// Walks from the root down to the leaf entry the mode asks for: the first, the last, the first at
// or above key, or the last at or below it. keyNo becomes the 1-based ordinal in the whole index
// when count is set; without it the value is no ordinal. The first and last modes do not read key,
// so it may be null there, and they leave exact false.
TWalk SeekEntry(TDataCursor& c, int mode, const uint8_t* key, TPageRef& leaf, int32_t& pos,
                int32_t& keyNo, bool& exact, bool count) {
  exact = false;
  keyNo = 1;
  const int32_t root = c.Pages().RootPage(c.ActiveIndex());
  if (root == 0) return wEnd;
  TPage* p = nullptr;
  if (!c.WalkPage(root, true, p)) return wRestart;
  leaf.Reset(p);
  for (int depth = 0; leaf->IsBranch(); ++depth) {
    // The limit on levels ends the walk in a damaged index whose branch pages lead back to each
    // other, which would otherwise loop forever.
    if (depth >= TKeyPath::kMaxLevels) c.Pages().RaiseError(KLUIS_INDEXCORRUPT);
    int32_t at = 1;
    switch (mode) {
      case kSeekFirst:
        break;
      case kSeekLast:
        at = leaf->KeyCount();
        keyNo += leaf->KeysBefore(at);
        break;
      case kSeekAtLeast:
        // Without counting the subtree counts before the entry are not summed.
        if (count)
          leaf->FindFirstAtLeast(c, keyNo, key, at);
        else
          leaf->FindKey(c, key, at);
        break;
      default:
        if (count)
          leaf->FindLastAtMost(c, keyNo, key, at);
        else
          leaf->FindKey(c, key, at);
        break;
    }
    const int32_t child = leaf->GetValue(at);
    if (!c.WalkPage(child, false, p)) return wRestart;
    leaf.Reset(p);
  }
  const int k = leaf->KeySize();
  switch (mode) {
    case kSeekFirst:
      pos = 1;
      return wOk;
    case kSeekLast:
      pos = leaf->KeyCount();
      // keyNo began at 1 and took in the keys before this leaf on the way down. With 40 keys
      // before it and 5 in it, the last entry is number 1 + 40 + 4 = 45.
      keyNo += pos - 1;
      return wOk;
    case kSeekAtLeast: {
      leaf->FindFirstAtLeast(c, keyNo, key, pos);
      const int cmp = c.CompareKeys(leaf->GetKey(pos), key, k);
      exact = cmp == 0;
      // The search stays within one leaf, so pos can end on an entry below the key when the leaf
      // has none at or above it. The entry wanted is then the first of the next leaf, or there is
      // none and the result is wEnd.
      if (cmp < 0) return StepEntry(c, leaf, pos, keyNo, 1);
      return wOk;
    }
    default: {
      leaf->FindLastAtMost(c, keyNo, key, pos);
      const int cmp = c.CompareKeys(leaf->GetKey(pos), key, k);
      exact = cmp == 0;
      // The mirror case: this leaf has just entries above the key, so the one wanted is the last
      // of the leaf before.
      if (cmp > 0) return StepEntry(c, leaf, pos, keyNo, -1);
      return wOk;
    }
  }
}

}  // namespace kluis

// Tests one bound alone, the one a walk in direction side is heading for. The other is met by
// starting the walk at that end of the range, so a caller that starts elsewhere has to test both
// sides.
bool TDataCursor::InRange(const uint8_t* key, int side) const {
  if (!rangeActive_) return true;
  if (side > 0) return CompareKeys(key, rangeHigh_.data(), key_->keySize) <= 0;
  return CompareKeys(key, rangeLow_.data(), key_->keySize) >= 0;
}

// Makes a leaf entry the current one. The key is copied, so the place can be found again after the
// page has changed. Page, position and version are a shortcut that MoveBy tries before it searches
// by key. counted tells whether keyNo is a true ordinal.
void TDataCursor::StandOn(const TPage& leaf, int32_t pos, int32_t keyNo, bool counted) {
  std::memcpy(curKey_.data(), leaf.GetKey(pos), leaf.KeySize());
  recNo_ = leaf.GetValue(pos);
  leafPage_ = leaf.PageNumber();
  leafPos_ = pos;
  leafVersion_ = leaf.Version();
  seqNo_ = keyNo;
  seqKnown_ = counted;
  bof_ = eof_ = false;
}

// The place is counted only when asked: counting walks the bitmap up to the
// record, and a statement deleting as it moves would pay it per record.
void TDataCursor::StandOnRecord(int32_t n) {
  recNo_ = n;
  seqKnown_ = false;
  bof_ = eof_ = false;
}

// Tries record n itself, then the next visible record, then the one before. If no record is
// visible, both BOF and EOF are set, the state of an empty set.
void TDataCursor::PlaceNearestVisible(int32_t n) {
  if (n >= 1 && visible_->GetBit(n)) {
    StandOnRecord(n);
    return;
  }
  // FindNext looks beyond the position it is given, so the search starts one below n: for n = 7 it
  // starts from 6 and can still find 7. A number below 1 starts from 0.
  int32_t pos = std::max(n, 1) - 1, counter = 0;
  if (visible_->FindNext(pos, 1, counter)) {
    StandOnRecord(pos);
    return;
  }
  // A number beyond the bitmap is pulled back to just past its last bit, so the search backwards
  // starts inside it.
  pos = std::min(n, visible_->Size() + 1);
  if (visible_->FindPrior(pos, 1, counter)) {
    StandOnRecord(pos);
    return;
  }
  ResetPosition();
  bof_ = eof_ = true;
}

bool TDataCursor::EntryVisible(const TPage& leaf, int32_t pos) const {
  return visible_->GetBit(leaf.GetValue(pos));
}

// Finds the first entry from pos on, itself included, whose record is visible, crossing leaves as
// needed. False means the end of the range or index, unless restart is set: then the walk was
// broken off and has to be made again. Callers have to test restart before they take false for an
// end.
bool TDataCursor::SkipHidden(TPageRef& leaf, int32_t& pos, int dir, bool& restart) {
  restart = false;
  for (;;) {
    if (leaf->KeyCount() == 0) return false;
    int32_t passed = 0;
    const bool found = dir > 0 ? leaf->NextInBitmap(passed, pos, *visible_)
                               : leaf->PriorInBitmap(passed, pos, *visible_);
    // The visible entry found may already lie past the bound, in which case the range holds no
    // more.
    if (found) return InRange(leaf->GetKey(pos), dir);
    // The leaf holds none: on to the next one while the range lasts.
    if (!InRange(leaf->GetKey(dir > 0 ? leaf->KeyCount() : 1), dir)) return false;
    const int32_t next = dir > 0 ? leaf->NextPage() : leaf->PrevPage();
    if (next == 0) return false;
    TPage* p = nullptr;
    if (!WalkPage(next, false, p)) {
      restart = true;
      return false;
    }
    leaf.Reset(p);
    if (!p->IsLeaf()) Pages().RaiseError(KLUIS_INDEXCORRUPT);
    pos = dir > 0 ? 1 : p->KeyCount();
  }
}

bool TDataCursor::FilteredEnd(int dir) {
  auto none = [this] {
    bof_ = eof_ = true;
    seqNo_ = 0;
    seqKnown_ = true;
    return false;
  };
  // With nothing visible the answer is known at once; otherwise the walk would pass over each
  // hidden entry in the range to find that out.
  if (visibleCount_ <= 0) return none();
  const bool first = dir > 0;
  for (;;) {
    // The page reference lives inside the loop, so each new attempt after a restart begins with an
    // empty one and with fresh counters. The other walks here are built the same way.
    TPageRef leaf(Pages());
    int32_t pos = 0, keyNo = 0;
    bool restart = false;
    const TWalk w = SeekRangeEnd(leaf, pos, keyNo, dir, false);
    if (w == wRestart) continue;
    if (w == wEnd) return none();
    if (!SkipHidden(leaf, pos, dir, restart)) {
      if (restart) continue;
      return none();
    }
    StandOn(*leaf, pos, 0);
    // The ends are the two places known without counting: the first visible record is number 1,
    // the last is number visibleCount_.
    seqNo_ = first ? 1 : visibleCount_;
    return true;
  }
}

// The n-th visible record in index order, counted from the nearer end.
bool TDataCursor::FilteredSeekNo(int32_t n) {
  // With 100 visible records, number 90 is reached from the end as the 11th going back (100 - 90 +
  // 1), number 50 from the start. The walk passes at most about half of the visible entries.
  const bool fromEnd = n > visibleCount_ / 2;
  const int dir = fromEnd ? -1 : 1;
  const int32_t target = fromEnd ? visibleCount_ - n + 1 : n;
  for (;;) {
    TPageRef leaf(Pages());
    int32_t pos = 0, keyNo = 0, count = 0;
    TWalk w = SeekRangeEnd(leaf, pos, keyNo, dir, false);
    while (w == wOk && InRange(leaf->GetKey(pos), dir)) {
      if (EntryVisible(*leaf, pos) && ++count == target) {
        StandOn(*leaf, pos, n);
        return true;
      }
      w = StepEntry(*this, leaf, pos, keyNo, dir);
    }
    // The count belongs to one attempt. After a restart the pages may have changed, so it begins
    // at zero again.
    if (w == wRestart) continue;
    return false;
  }
}

// The current entry's place among the visible ones in index order, counted
// from the nearer end of the range.
int32_t TDataCursor::FilteredRecNo() {
  const int size = key_->keySize;
  for (;;) {
    bool fromEnd = false;
    TPageRef leaf(Pages());
    int32_t pos = 0, keyNo = 0;
    bool exact;
    // The ordinal of the current key tells which end is nearer: for number 80 in a range from 1 to
    // 100, 79 entries lie before and 20 after, so counting starts at the end. An index without
    // counts gives no such hint and is counted from the front.
    if (!key_->countsOmitted) {
      const TWalk w = SeekEntry(*this, kSeekAtLeast, curKey_.data(), leaf, pos, keyNo, exact);
      if (w == wRestart) continue;
      fromEnd = w == wOk && keyNo - rangeFirst_ > rangeLast_ - keyNo;
    }
    const int dir = fromEnd ? -1 : 1;
    TWalk w = SeekRangeEnd(leaf, pos, keyNo, dir, false);
    // Forward: the visible entries below the current key; backward: those
    // at or above it (the current entry may have gone).
    int32_t count = 0;
    while (w == wOk) {
      const int cmp = CompareKeys(leaf->GetKey(pos), curKey_.data(), size);
      if (fromEnd ? cmp < 0 : cmp >= 0) break;
      if (EntryVisible(*leaf, pos)) ++count;
      w = StepEntry(*this, leaf, pos, keyNo, dir);
    }
    if (w == wRestart) continue;
    // Counting back includes the current entry, counting forward does not. With 30 visible, 4
    // counted from the end give 30 - 4 + 1 = 27, and 26 counted from the start give 27 as well.
    seqNo_ = fromEnd ? visibleCount_ - count + 1 : count + 1;
    seqKnown_ = true;
    return seqNo_;
  }
}

void TDataCursor::RefindCurrentKey() {
  if (bof_ || eof_) return;
  // SeekNearest overwrites curKey_ when it lands on an entry, so the key it searches for is a
  // copy.
  const std::vector<uint8_t> key = curKey_;
  SeekNearest(key.data(), true);
}

void TDataCursor::ClearRange() {
  rangeActive_ = false;
  std::fill(rangeLow_.begin(), rangeLow_.end(), 0x00);
  std::fill(rangeHigh_.begin(), rangeHigh_.end(), 0xFF);
}

// Goes to the first record for dir 1 and the last for dir -1. Physical order takes it from the
// bitmap, a filtered index walks to the first visible entry, and a plain index is searched with
// counting, so the ordinal is known on arrival.
bool TDataCursor::GoToEnd(int dir) {
  const bool first = dir > 0;
  auto none = [this] {
    bof_ = eof_ = true;
    seqNo_ = 0;
    return false;
  };
  if (physical_) {
    // The search starts just outside the records, at 0 or one past the last bit, so the record at
    // the very end can be found too.
    int32_t pos = first ? 0 : visible_->Size() + 1, counter = 0;
    const bool found =
        first ? visible_->FindNext(pos, 1, counter) : visible_->FindPrior(pos, 1, counter);
    if (!found) return none();
    recNo_ = pos;
    seqNo_ = first ? 1 : visibleCount_;
    seqKnown_ = true;
    bof_ = eof_ = false;
    return true;
  }
  if (Filtered()) return FilteredEnd(dir);
  for (;;) {
    TPageRef leaf(Pages());
    int32_t pos = 0, keyNo = 0;
    const TWalk w = SeekRangeEnd(leaf, pos, keyNo, dir, true);
    if (w == wRestart) continue;
    // The seek lands on the first entry that meets the near bound, which may lie past the far one.
    // With keys 10 and 40 and a range from 20 to 30 it lands on 40, and the range is empty.
    if (w == wEnd || !InRange(leaf->GetKey(pos), dir)) return none();
    StandOn(*leaf, pos, keyNo);
    return true;
  }
}

// Finds the outermost entry on one side: the bound of the range if there is one, otherwise the end
// of the index. Just the near bound is met here; callers still have to test the far one with
// InRange.
TWalk TDataCursor::SeekRangeEnd(TPageRef& leaf, int32_t& pos, int32_t& keyNo, int dir, bool count) {
  const bool first = dir > 0;
  int mode = first ? kSeekFirst : kSeekLast;
  const uint8_t* bound = nullptr;
  if (rangeActive_) {
    mode = first ? kSeekAtLeast : kSeekAtMost;
    bound = first ? rangeLow_.data() : rangeHigh_.data();
  }
  bool exact;
  return SeekEntry(*this, mode, bound, leaf, pos, keyNo, exact, count);
}

bool TDataCursor::MoveBy(int dir) {
  // A move forward from BOF is a move to the first record, and one back from EOF a move to the
  // last. When both flags are set the ends are looked up again, so records that have turned up
  // since in an empty set are found.
  if (dir > 0 && bof_) return GoFirst();
  if (dir < 0 && eof_) return GoLast();
  if ((dir > 0 && eof_) || (dir < 0 && bof_)) return false;
  if (physical_) {
    int32_t pos = recNo_, counter = 0;
    const bool found =
        dir > 0 ? visible_->FindNext(pos, 1, counter) : visible_->FindPrior(pos, 1, counter);
    if (!found) {
      if (dir > 0) {
        eof_ = true;
        seqNo_ = visibleCount_ + 1;
      } else {
        bof_ = true;
        seqNo_ = 0;
      }
      return false;
    }
    // A known place moves on by one with the record. An unknown one stays unknown, so a long walk
    // pays for no counting.
    if (seqKnown_) {
      recNo_ = pos;
      seqNo_ += dir;
    } else {
      StandOnRecord(pos);
    }
    return true;
  }
  // Through a filter the place counts visible records, known as it was.
  const bool filtered = Filtered();
  // Kept aside because StandOn overwrites both with the entry's ordinal in the index, which also
  // counts hidden records.
  const int32_t visibleSeq = seqNo_;
  const bool visibleKnown = seqKnown_;
  for (;;) {
    TPageRef leaf(Pages());
    int32_t pos = 0, keyNo = 0;
    TWalk w = wEnd;
    // The leaf the cursor stands on, when it still holds the current entry.
    bool hint = false;
    if (leafPage_ > 0 && Pages().ValidPage(activeIndex_, leafPage_)) {
      TPage* p = nullptr;
      if (!Pages().GetPage(this, leafPage_, false, p)) continue;
      leaf.Reset(p);
      // An unchanged page still holds the entry where the cursor left it.
      hint = p->Version() == leafVersion_ ||
             (p->IsLeaf() && !p->IsFree() && leafPos_ >= 1 && leafPos_ <= p->KeyCount() &&
              std::memcmp(p->GetKey(leafPos_), curKey_.data(), key_->keySize) == 0 &&
              p->GetValue(leafPos_) == recNo_);
    }
    // Stepping from the remembered leaf position carries the ordinal along, so it is as good after
    // the step as it was before.
    bool counted = seqKnown_;
    if (hint) {
      pos = leafPos_;
      keyNo = seqNo_;
      w = StepEntry(*this, leaf, pos, keyNo, dir);
    } else {
      // The entry went or moved: find its place again by its key.
      bool exact;
      counted = false;
      w = SeekEntry(*this, kSeekAtLeast, curKey_.data(), leaf, pos, keyNo, exact, false);
      // The search lands on the first entry at or above the old key. With keys 10, 20 and 30 and
      // the cursor on a removed 20, it lands on 30: going forward that is already the next record,
      // going back one more step gives 10. If nothing lies at or above the key, the last entry is
      // the prior one.
      if (w == wOk && (exact || dir < 0))
        w = StepEntry(*this, leaf, pos, keyNo, dir);
      else if (w == wEnd && dir < 0)
        w = SeekEntry(*this, kSeekLast, nullptr, leaf, pos, keyNo, exact, false);
    }
    if (w == wRestart) continue;
    bool found = w == wOk && InRange(leaf->GetKey(pos), dir);
    if (found && filtered) {
      bool restart = false;
      found = SkipHidden(leaf, pos, dir, restart);
      if (restart) continue;
    }
    if (!found) {
      if (dir > 0)
        eof_ = true;
      else
        bof_ = true;
      // Past the end the place is known without counting: one more than the visible records, or 0
      // before the first.
      if (filtered) {
        seqNo_ = dir > 0 ? visibleCount_ + 1 : 0;
        seqKnown_ = true;
      }
      return false;
    }
    StandOn(*leaf, pos, keyNo, counted);
    if (filtered) {
      seqNo_ = visibleSeq + dir;
      seqKnown_ = visibleKnown;
    }
    // A walk through the index reads records in its order, scattered over
    // the record file: the next ones are fetched ahead while this one is read.
    for (const int step : {0, 1, 2}) {
      // The entries 12, 8 and 4 places ahead are named with steps 0, 1 and 2, so a record comes up
      // three times as the cursor draws near it. Entries beyond this leaf are left out, which
      // keeps the walk from touching another page.
      const int32_t at = pos + dir * (12 - 4 * step);
      if (at >= 1 && at <= leaf->KeyCount())
        table_->DataFile().PrefetchRecord(leaf->GetValue(at), step);
    }
    return true;
  }
}

// Stands on the first visible entry at or above key within the range, or on the last record if
// there is none. Returns true just when that entry equals the key asked for, so false still leaves
// the cursor on a neighbour unless there is nothing to stand on.
bool TDataCursor::SeekNearest(const uint8_t* key, bool keepState) {
  (void)keepState;
  if (physical_) return false;
  if (rangeActive_ && (rangeFirst_ <= 0 || rangeLast_ < rangeFirst_)) {
    ResetPosition();
    bof_ = eof_ = true;
    return false;
  }
  const int size = key_->keySize;
  const uint8_t* wanted = key;
  // A key below the range is replaced by the low bound; one above it leads straight to the last
  // record.
  if (rangeActive_ && CompareKeys(key, rangeLow_.data(), size) < 0) wanted = rangeLow_.data();
  if (rangeActive_ && CompareKeys(key, rangeHigh_.data(), size) > 0) {
    GoLast();
    return false;
  }
  for (;;) {
    TPageRef leaf(Pages());
    int32_t pos = 0, keyNo = 0;
    bool exact;
    // The ordinal is worked out only when it is asked for (GetRecNo).
    const TWalk w = SeekEntry(*this, kSeekAtLeast, wanted, leaf, pos, keyNo, exact, false);
    if (w == wRestart) continue;
    bool found = w == wOk && InRange(leaf->GetKey(pos), 1);
    if (found && Filtered() && !EntryVisible(*leaf, pos)) {
      // Through a filter: the next visible record, else the last one.
      bool restart = false;
      // The match found is hidden, so whatever is landed on instead is a neighbour.
      exact = false;
      found = SkipHidden(leaf, pos, 1, restart);
      if (restart) continue;
    }
    // GoLast makes a walk of its own, so the page held by this one is let go first.
    if (!found) {
      // Above every key: the last record, not EOF.
      leaf.Reset();
      GoLast();
      return false;
    }
    StandOn(*leaf, pos, keyNo, false);
    // The pointers are compared, not the keys: a hit on the low bound that stood in for the key is
    // no match for the key itself.
    return exact && wanted == key;
  }
}

// ---- range bounds and counts
// ---------------------------------------------------------------------------

int32_t TDataCursor::CountByWalk() {
  // Steps through the entries in the range and counts them, hidden records included. It serves
  // indexes whose pages carry no subtree counts, at the cost of passing over each entry.
  for (;;) {
    TPageRef leaf(Pages());
    int32_t pos = 0, keyNo = 0;
    bool exact;
    TWalk w = rangeActive_
                  ? SeekEntry(*this, kSeekAtLeast, rangeLow_.data(), leaf, pos, keyNo, exact)
                  : SeekEntry(*this, kSeekFirst, nullptr, leaf, pos, keyNo, exact);
    if (w == wRestart) continue;
    int32_t count = 0;
    while (w == wOk && InRange(leaf->GetKey(pos), 1)) {
      ++count;
      w = StepEntry(*this, leaf, pos, keyNo, 1);
    }
    if (w == wRestart) continue;
    return count;
  }
}

// Works out rangeFirst_ and rangeLast_, the 1-based ordinals of the first and last entry in the
// range; a 0 in them means the range is empty. GetRecordCount, GetRecNo and SetToRecNo work from
// these numbers.
void TDataCursor::ComputeRangeBounds() {
  if (physical_) {
    rangeFirst_ = 1;
    rangeLast_ = visibleCount_;
    return;
  }
  if (key_->countsOmitted) {
    // Without subtree counts there are no ordinals in the whole index, so the bounds are numbered
    // within the range itself, from 1 to the number of entries.
    rangeFirst_ = 1;
    rangeLast_ = CountByWalk();
    return;
  }
  for (;;) {
    if (!rangeActive_) {
      rangeFirst_ = 1;
      const int32_t root = Pages().RootPage(activeIndex_);
      if (root == 0) {
        rangeLast_ = 0;
        return;
      }
      TPage* p = nullptr;
      if (!WalkPage(root, true, p)) continue;
      // Without a range the root page alone gives the total. It is not held by a page reference
      // here, so it has to be released by hand.
      rangeLast_ = p->GetTotalCount();
      Pages().ReleasePage(p);
      return;
    }
    if (CompareKeys(rangeLow_.data(), rangeHigh_.data(), key_->keySize) > 0) {
      rangeFirst_ = rangeLast_ = 0;
      return;
    }
    TPageRef leaf(Pages());
    int32_t pos = 0, keyNo = 0;
    bool exact;
    TWalk w = SeekEntry(*this, kSeekAtLeast, rangeLow_.data(), leaf, pos, keyNo, exact);
    if (w == wRestart) continue;
    // With keys 10, 20, 30 and 40 and a range from 15 to 35 the seeks land on 20 and 30, so the
    // bounds are 2 and 3. With a range from 21 to 29 the first seek lands on 30, above the high
    // bound, and both become 0.
    const int32_t first = w == wOk && InRange(leaf->GetKey(pos), 1) ? keyNo : 0;
    w = SeekEntry(*this, kSeekAtMost, rangeHigh_.data(), leaf, pos, keyNo, exact);
    if (w == wRestart) continue;
    const int32_t last = w == wOk && InRange(leaf->GetKey(pos), -1) ? keyNo : 0;
    rangeFirst_ = first;
    rangeLast_ = first == 0 ? 0 : last;
    return;
  }
}

int32_t TDataCursor::GetRecordCount() {
  if (!open_) return 0;
  TCursorRead read(*this);
  if (physical_ || Filtered()) return visibleCount_;
  if (rangeFirst_ <= 0 || rangeLast_ <= 0) return 0;
  return rangeLast_ - rangeFirst_ + 1;
}

int32_t TDataCursor::GetRecNo() {
  if (!open_ || bof_ || eof_) return 0;
  TCursorRead read(*this);
  // The flags are tested again once the bracket is open, in case opening it has changed them.
  if (bof_ || eof_) return 0;
  if (physical_) {
    // Beside a deleted record: the place of the next one, which is where
    // the next move lands, so the count stays to be worked out.
    if (!seqKnown_) {
      // With records 1, 2 and 5 visible and the cursor at deleted record 4, two bits lie before it
      // and the place is 3, that of record 5. It is not marked as known, so it is worked out anew
      // next time.
      seqNo_ = visible_->CountBitsBefore(recNo_) + 1;
      seqKnown_ = visible_->GetBit(recNo_);
    }
    return seqNo_;
  }
  if (Filtered()) return seqKnown_ ? seqNo_ : FilteredRecNo();
  while (!seqKnown_ && !key_->countsOmitted) {
    TPageRef leaf(Pages());
    int32_t pos = 0, keyNo = 0;
    bool exact;
    const TWalk w = SeekEntry(*this, kSeekAtLeast, curKey_.data(), leaf, pos, keyNo, exact);
    if (w == wRestart) continue;
    seqNo_ = keyNo;
    seqKnown_ = true;
  }
  // The ordinal counts from the start of the index, the result from the start of the range: entry
  // 12 in a range that begins at 10 is number 3.
  return seqNo_ - rangeFirst_ + 1;
}

// ---- physical order
// ------------------------------------------------------------------------------------

bool TDataCursor::PhysicalSeekNo(int32_t n) {
  int32_t pos = 0, counter = 0;
  if (n < 1 || !visible_->FindNext(pos, n, counter)) return false;
  recNo_ = pos;
  seqNo_ = n;
  seqKnown_ = true;
  bof_ = eof_ = false;
  return true;
}

// ---- public navigation
// -------------------------------------------------------------------------------------

void TDataCursor::SetToBegin() {
  // Reads no record. The leaf position is dropped along with the old place, and the next forward
  // move goes to the first record because BOF is set.
  if (!open_) return;
  bof_ = true;
  eof_ = false;
  seqNo_ = 0;
  leafPage_ = leafPos_ = 0;
}

void TDataCursor::SetToEnd() {
  if (!open_) return;
  bof_ = false;
  eof_ = true;
  leafPage_ = leafPos_ = 0;
  seqNo_ = physical_ || Filtered() ? visibleCount_ + 1 : rangeLast_ + 1;
  seqKnown_ = true;
}

namespace {
constexpr size_t kScanRunBytes = 64 * 1024;
// A run the page cache serves ends before a stretch of records this long
// that none of the records shown lies in: a sparse filter copies what it
// shows, not the file. A run read from the file only ends at its last
// record shown: one call either way, and more calls cost more than the bytes.
constexpr size_t kScanGapBytes = 4096;
}

void TDataCursor::SetScanReads(bool on, bool pastCache) {
  // Each call drops the run read so far, so the next scan starts from the file. The buffer itself
  // is given back just when scan reads are turned off.
  scanReads_ = on;
  scanPastCache_ = on && pastCache;
  scanCount_ = 0;
  if (!on) {
    scanImages_.reset();
    scanCapacity_ = 0;
  }
}

// Returns the image of record n from a run of records read in one go, or null when the caller has
// to take the ordinary way through the record cache. The pointer goes into the shared run buffer
// and holds until the next run is read or scan reads are set again.
const uint8_t* TDataCursor::ScanImage(int32_t n) {
  TDataFile& file = table_->DataFile();
  // A cached record may be newer than the file's (a change not yet written).
  if (file.IsCached(n)) return nullptr;
  const size_t size = file.GetRecordSize();
  // A run is good only while the file's write counter stands where it did when the run was read;
  // after a write the images may be out of date.
  if (scanCount_ > 0 && n >= scanFirst_ && n < scanFirst_ + scanCount_ &&
      scanWriteOps_ == file.WriteOps())
    return scanImages_.get() + size_t(n - scanFirst_) * size;
  scanCount_ = 0;
  // A table the cache holds stays cached for the reads after this scan.
  const int32_t physical = file.GetPhysicalRecordCount();
  if (n > physical || (!scanPastCache_ && size_t(physical) <= file.CacheCapacity())) return nullptr;
  // Records of 100 bytes give runs of up to 655 records, cut at the end of the file. A record
  // larger than the run size is still read, one at a time.
  int32_t count = std::min<int32_t>(static_cast<int32_t>(std::max<size_t>(1, kScanRunBytes / size)),
                                    physical - n + 1);
  const int64_t fileBytes = file.RecordOffset(physical + 1);
  if (visible_ != nullptr && visibleCount_ < physical) {
    // A run ends at its last record shown; one the page cache serves also
    // before a gap without one.
    const int32_t gap = file.ScanRunCached(fileBytes)
                            ? static_cast<int32_t>(std::max<size_t>(1, kScanGapBytes / size))
                            : count;
    // With a gap of 40, a start at 100 and records 100 to 110, 130 to 140 and then 300 shown, the
    // stretch to 130 is bridged and the one to 300 is not. The run ends at 140 and holds 41
    // records.
    int32_t last = n, pos = n, counter = 0;
    // Each run of shown records is passed at once, a word at a time.
    while (visible_->FindNext(pos, 1, counter) && pos < n + count && pos - last <= gap)
      last = pos = visible_->RunEnd(pos, n + count - 1, true);
    count = last - n + 1;
  }
  const size_t bytes = size_t(count) * size;
  if (scanCapacity_ < bytes) {
    scanImages_ = std::make_unique_for_overwrite<uint8_t[]>(bytes);
    scanCapacity_ = bytes;
  }
  // The counter is noted before the read, so a write that comes in while the read is under way
  // makes the run stale instead of passing for current.
  scanWriteOps_ = file.WriteOps();
  const int64_t got = file.ReadScanRun(file.RecordOffset(n), scanImages_.get(), bytes, fileBytes);
  scanFirst_ = n;
  // The read may bring less than was asked for. The division keeps whole records alone, so a
  // record cut off at the end is never handed out.
  scanCount_ = static_cast<int32_t>(got / int64_t(size));
  // Each record is unscrambled on its own from its first byte, and once for the whole run, so
  // later calls can hand out the images as they are.
  if (file.GetEncrypted())
    for (int32_t i = 0; i < scanCount_; ++i)
      UnscrambleBuffer(scanImages_.get() + size_t(i) * size, size, kDataKey);
  return scanCount_ > 0 ? scanImages_.get() : nullptr;
}

// Reads the current record into recordBuffer_ and, if given, out. A forward scan in physical order
// tries the run buffer first; everything else, and a null from ScanImage, goes through the record
// cache. Returns false at BOF or EOF and raises an error for a deleted record.
bool TDataCursor::LoadCurrentRecord(uint8_t* out, int direction) {
  if (scanReads_ && direction > 0 && physical_ && !bof_ && !eof_) {
    if (const uint8_t* image = ScanImage(recNo_)) {
      // An image from a run has not come through GetRecord, so its flag is checked here before it
      // is trusted to tell live from deleted.
      if (!TDataFile::RecordFlagSound(image)) RaiseError(KLUIS_FILECORRUPT);
      if (image[0] != 0) RaiseError(KLUIS_KEYORRECDELETED);
      TakeCurrentRecord(image, out);
      return true;
    }
  }
  for (;;) {
    if (bof_ || eof_) return false;
    TRecord* r = nullptr;
    if (!table_->DataFile().GetRecord(this, recNo_, r, direction, true, direction != 0)) continue;
    // Flag and data are both taken before the record is released; after that r may no longer be
    // read.
    const bool deleted = r->GetDeleted();
    std::memcpy(recordBuffer_.data(), r->GetData(), recordSize_);
    table_->DataFile().ReleaseRecord(r);
    // An index entry whose record is no longer live: another writer got
    // there between the index and the record.
    if (deleted) RaiseError(KLUIS_KEYORRECDELETED);
    TakeCurrentRecord(recordBuffer_.data(), out);
    return true;
  }
}

// The record may already lie in recordBuffer_, in which case it is not copied onto itself.
// Computed fields are worked out there before the copy to out, so the caller receives them too.
void TDataCursor::TakeCurrentRecord(const uint8_t* image, uint8_t* out) {
  if (image != recordBuffer_.data()) std::memcpy(recordBuffer_.data(), image, recordSize_);
  if (hasComputed_) EvaluateComputedFields(recordBuffer_.data());
  if (out != nullptr) std::memcpy(out, recordBuffer_.data(), recordBufferSize_);
}

bool TDataCursor::StepRecord(uint8_t* buffer, int direction) {
  if (!open_) RaiseError(KLUIS_NOCURRREC);
  TCursorRead read(*this);
  // A step from where the last one left the cursor, the same way, goes on
  // with its walk; any other starts one.
  const bool onWalk = walkSteps_ > 0 && direction == walkStep_ && recNo_ == walkRecNo_;
  walkSteps_ = onWalk ? walkSteps_ + 1 : 1;
  walkStep_ = direction;
  // The flag is up just for the time of the step and is lowered by the destructor, so it also
  // falls when the move or the load raises an error. OnWalk depends on it.
  struct TStepping {
    bool& flag;
    explicit TStepping(bool& f) : flag(f) { flag = true; }
    ~TStepping() { flag = false; }
  } stepping(stepping_);
  if (!MoveBy(direction) || !LoadCurrentRecord(buffer, direction)) {
    // A step that finds no record ends the walk, and the caller's buffer is zeroed so that it does
    // not keep the previous record.
    walkSteps_ = 0;
    if (buffer != nullptr) std::memset(buffer, 0, recordBufferSize_);
    read.Done();
    return false;
  }
  walkRecNo_ = recNo_;
  read.Done();
  return true;
}

bool TDataCursor::GetNextRecord(uint8_t* buffer) {
  return StepRecord(buffer, 1);
}

bool TDataCursor::GetPriorRecord(uint8_t* buffer) {
  return StepRecord(buffer, -1);
}

// Fills buffer with up to count records, recordBufferSize_ apart, and returns how many there were.
// The caller has to provide room for all of them; the slot of a step that finds no record is
// zeroed.
int32_t TDataCursor::ReadRecordBlock(int32_t count, uint8_t* buffer) {
  int32_t read = 0;
  while (read < count && GetNextRecord(buffer + size_t(read) * recordBufferSize_))
    ++read;
  return read;
}

// Tells how many records from the current one on lie next to each other in the file, at least 1
// and at most limit in physical order. At record 10 with 11 and 12 visible and 13 not, a limit of
// 8 gives 3.
int32_t TDataCursor::ReadAheadCount(int32_t limit, int direction) {
  if (!open_ || bof_ || eof_ || limit < 1) return 1;
  if (physical_) {
    int32_t count = 1;
    while (count < limit && visible_->GetBit(recNo_ + direction * count))
      ++count;
    return count;
  }
  // The page is looked up in the cache alone, and the position is checked against it, since the
  // leaf may have changed after the cursor left it. If in doubt the answer is 1, the current
  // record.
  const TPage* p = Pages().FindCached(activeIndex_, leafPage_);
  if (p == nullptr || !p->IsLeaf() || leafPos_ < 1 || leafPos_ > p->KeyCount()) return 1;
  return std::max(1, p->CountConsecutive(limit, direction >= 0, leafPos_));
}

// Only a walk goes on to the records ahead: a record found by its key, or a
// first step, is no sign of the ones after it being read.
bool TDataCursor::OnWalk() const {
  return stepping_ && walkSteps_ >= 2;
}

// Puts the record numbers of the next index entries in numbers, at most count of them and none
// beyond the leaf or the range. What was told last is remembered, so calls along one walk go on
// from there instead of naming the same records again.
size_t TDataCursor::RecordsAhead(int direction, int32_t* numbers, size_t count) {
  if (!open_ || bof_ || eof_ || physical_ || direction == 0 || count == 0) return 0;
  const int32_t step = direction > 0 ? 1 : -1;
  const int32_t reach = int32_t(count);
  const bool sameWalk = aheadLeaf_ == leafPage_ && aheadStep_ == step;
  const int32_t ahead = (aheadTo_ - leafPos_) * step;
  // Those told last still reach well ahead (had the leaf changed meanwhile,
  // a few pages are read one by one instead).
  if (sameWalk && ahead > reach / 2) return 0;
  const TPage* p = Pages().FindCached(activeIndex_, leafPage_);
  if (p == nullptr || !p->IsLeaf() || leafPos_ < 1 || leafPos_ > p->KeyCount()) return 0;
  int32_t from = leafPos_ + step;
  // Positions told earlier count just while the page version is the same. After a change they may
  // hold other entries, so telling starts again right after the cursor.
  if (sameWalk && aheadVersion_ == p->Version() && ahead > 0) from = aheadTo_ + step;
  size_t n = 0;
  int32_t i = from;
  for (; i >= 1 && i <= p->KeyCount() && (i - leafPos_) * step <= reach; i += step) {
    if (!InRange(p->GetKey(i), step)) break;
    numbers[n++] = p->GetValue(i);
  }
  aheadLeaf_ = leafPage_;
  aheadVersion_ = p->Version();
  // The loop stops one place past the last entry told, so one step is taken back.
  aheadTo_ = i - step;
  aheadStep_ = step;
  return n;
}

// Stands on the n-th record of the current range or filter, counted from 1. A number below 1
// leaves the cursor at BOF and one above the count at EOF, both with false.
bool TDataCursor::SetToRecNo(int32_t n) {
  if (!open_) return false;
  TCursorRead read(*this);
  const int32_t count = GetRecordCount();
  if (n < 1) {
    SetToBegin();
    return false;
  }
  if (n > count) {
    SetToEnd();
    return false;
  }
  if (physical_) return PhysicalSeekNo(n);
  if (Filtered()) return FilteredSeekNo(n);
  if (key_->countsOmitted) {
    // Without subtree counts there is no way to jump, so the cursor takes n - 1 single steps from
    // the first record.
    if (!GoFirst()) return false;
    for (int32_t i = 1; i < n; ++i)
      if (!MoveBy(1)) return false;
    return true;
  }
  // The descent needs an ordinal in the whole index: number 3 in a range that begins at entry 10
  // is entry 12.
  const int32_t target = rangeFirst_ + n - 1;
  for (;;) {
    const int32_t root = Pages().RootPage(activeIndex_);
    if (root == 0) return false;
    TPageRef page(Pages());
    TPage* p = nullptr;
    if (!WalkPage(root, true, p)) continue;
    page.Reset(p);
    int32_t remaining = target;
    bool restart = false;
    while (page->IsBranch()) {
      int32_t at = 1;
      // Subtrees that end before the target are skipped and their counts taken off. With counts of
      // 5, 8 and 6 and target 9, the first is passed, 4 remain, and the walk goes down into the
      // second. The last entry is taken whatever remains.
      while (at < page->KeyCount() && remaining > page->GetSubtreeCount(at)) {
        remaining -= page->GetSubtreeCount(at);
        ++at;
      }
      if (!WalkPage(page->GetValue(at), false, p)) {
        restart = true;
        break;
      }
      page.Reset(p);
    }
    if (restart) continue;
    const int32_t pos = std::clamp<int32_t>(remaining, 1, page->KeyCount());
    StandOn(*page, pos, target);
    // A difference means the counts above did not agree with the leaf and the position was
    // clamped, so the entry is not the one asked for.
    return remaining == pos;
  }
}

bool TDataCursor::GetRecordAt(int32_t n, uint8_t* buffer) {
  if (!open_) RaiseError(KLUIS_NOCURRREC);
  if (!physical_) return false;
  TCursorRead read(*this);
  // The limits are tested before the bit is read. A number that is out of range or not visible
  // returns here without moving the cursor.
  if (n < 1 || n > visible_->Size() || !visible_->GetBit(n)) {
    read.Done();
    return false;
  }
  // Its place among the visible records is counted only when asked for. The
  // records around it are not read ahead: a seek's records lie apart.
  recNo_ = n;
  seqKnown_ = false;
  bof_ = eof_ = false;
  const bool loaded = LoadCurrentRecord(buffer, 0);
  read.Done();
  return loaded;
}

void TDataCursor::ReadRecordsAhead(const int32_t* numbers, size_t count) {
  if (!open_ || !physical_ || count < 2) return;
  TCursorRead read(*this);
  table_->DataFile().ReadRecordPages(numbers, count);
  read.Done();
}

// The size depends on the active index, so a bookmark is good just for the order it was taken in:
// it is a record number in physical order and a whole key otherwise.
uint16_t TDataCursor::GetBookmarkSize() const {
  return physical_ ? 4 : key_->keySize;
}

void TDataCursor::GetBookmark(uint8_t* bookmark) const {
  const uint16_t size = GetBookmarkSize();
  // At BOF or EOF the bookmark stays all zero. In physical order that names no record, since
  // record numbers start at 1.
  std::memset(bookmark, 0, size);
  if (bof_ || eof_) return;
  if (physical_)
    PutI32(bookmark, 0, recNo_);
  else
    std::memcpy(bookmark, curKey_.data(), size);
}

// Returns true just when the bookmarked record or key itself is found. Otherwise the cursor goes
// to the next one, or to the last if there is none after it, and the result is false.
bool TDataCursor::SetToBookmark(const uint8_t* bookmark) {
  if (!open_) return false;
  TCursorRead read(*this);
  if (physical_) {
    const int32_t n = GetI32(bookmark, 0);
    if (n >= 1 && visible_->GetBit(n)) {
      StandOnRecord(n);
      return true;
    }
    int32_t pos = std::max(n, 1) - 1, counter = 0;
    if (visible_->FindNext(pos, 1, counter))
      StandOnRecord(pos);
    else
      GoLast();
    return false;
  }
  SeekNearest(bookmark, true);
  // The bytes are compared instead of using CompareKeys, since keys that a locale treats as equal
  // can still differ and belong to other entries.
  return !bof_ && !eof_ && std::memcmp(curKey_.data(), bookmark, key_->keySize) == 0;
}

int TDataCursor::CompareBookmarks(const uint8_t* a, const uint8_t* b) const {
  if (physical_) {
    const int32_t x = GetI32(a, 0), y = GetI32(b, 0);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  return CompareKeys(a, b, key_->keySize);
}

// Takes over the other cursor's record, not its key, because that cursor may follow another index.
// The record is read and its key built for this cursor's own index.
void TDataCursor::SetToCursor(TDataCursor& other) {
  if (!open_ || !other.open_) RaiseError(KLUIS_RECNOTFOUND);
  TCursorRead read(*this);
  if (other.bof_ || other.eof_) RaiseError(KLUIS_RECNOTFOUND);
  if (physical_) {
    if (!visible_->GetBit(other.recNo_)) RaiseError(KLUIS_RECNOTFOUND);
    StandOnRecord(other.recNo_);
  } else {
    std::vector<uint8_t> image;
    if (!ReadRecordImage(other.recNo_, image)) RaiseError(KLUIS_RECNOTFOUND);
    std::vector<uint8_t> key(key_->keySize);
    BuildKey(image.data(), key.data());
    // Range or filter may hide the record here and the search then lands on a neighbour, so the
    // record number has to agree as well.
    if (!SeekNearest(key.data(), false) || recNo_ != other.recNo_) RaiseError(KLUIS_RECNOTFOUND);
  }
  LoadCurrentRecord(nullptr, 1);
  read.Done();
}

bool TDataCursor::FindKey(const uint8_t* keyOrRecord, uint8_t* found, const TKeySearch& search) {
  int fieldCount = search.fieldCount;
  const int partialLength = search.partialLength;
  if (!open_ || physical_) return false;
  TCursorRead read(*this);
  const TKeyDesc& k = *key_;
  std::array<uint8_t, kMaxKeyBytes> key;
  if (search.fromRecord)
    BuildKey(keyOrRecord, key.data());
  else
    std::memcpy(key.data(), keyOrRecord, k.keySize);
  const int fields = static_cast<int>(k.fields.size());
  // For a non-unique index no field count and no partial length means all fields.
  if (!k.unique && fieldCount == 0 && partialLength == 0) fieldCount = fields;
  // A search in a non-unique index is partial even with all fields given, because the record
  // number at the end of its keys is not part of what is searched for.
  const bool partial = (fieldCount >= 1 && fieldCount < fields) || !k.unique ||
                       (fieldCount == 0 && partialLength > 0);
  bool hit;
  if (partial) {
    const int length = CompareLength(fieldCount, partialLength);
    // The part not given is filled with what stands first in index order, low values or, in a
    // descending key, high ones. The search for the first entry at or above it then lands at the
    // start of the entries that share the prefix.
    FillKey(key.data(), length, k.descending);
    SeekNearest(key.data(), false);
    hit = !bof_ && !eof_ && CompareKeys(curKey_.data(), key.data(), length) == 0;
  } else {
    const bool wasBof = bof_, wasEof = eof_;
    const int32_t wasRec = recNo_, wasSeq = seqNo_, wasPage = leafPage_, wasPos = leafPos_;
    std::array<uint8_t, kMaxKeyBytes> wasKey;
    std::memcpy(wasKey.data(), curKey_.data(), k.keySize);
    hit = SeekNearest(key.data(), false);
    if (!hit && !search.nearest) {
      bof_ = wasBof;
      eof_ = wasEof;
      recNo_ = wasRec;
      seqNo_ = wasSeq;
      leafPage_ = wasPage;
      leafPos_ = wasPos;
      std::memcpy(curKey_.data(), wasKey.data(), k.keySize);
      read.Done();
      return false;
    }
  }
  // The buffer receives the record landed on even when the key did not match; the return value
  // alone tells a hit from a neighbour.
  if (found != nullptr) {
    if (!bof_ && !eof_)
      LoadCurrentRecord(found, 1);
    else
      std::memset(found, 0, recordBufferSize_);
  }
  read.Done();
  return hit;
}

void TDataCursor::SetRange(bool fromRecord, const uint8_t* start, int startFields,
                           const uint8_t* end, int endFields) {
  if (!open_ || physical_) return;
  TCursorRead read(*this);
  const TKeyDesc& k = *key_;
  const int fields = static_cast<int>(k.fields.size());
  auto build = [&](const uint8_t* source, int count, bool high, std::vector<uint8_t>& out) {
    std::fill(out.begin(), out.end(), 0);
    // An absent side is open: the lowest (or highest) key in index order.
    if (source == nullptr) {
      // In a descending key the high bytes stand first in the index, so an open low side is filled
      // with 0xFF and an open high side with 0x00.
      std::fill(out.begin(), out.begin() + k.keySize, (high != k.descending) ? 0xFF : 0x00);
      return;
    }
    if (fromRecord)
      BuildKey(source, out.data());
    else
      std::memcpy(out.data(), source, k.keySize);
    if (!k.unique && count == 0) count = fields;
    // A bound on the leading fields has to take in all keys that share them: the low one is
    // completed with the first values in index order, the high one with the last. The same first
    // field on both sides thus gives a range of all entries with that value. Full keys of a
    // non-unique index need it for their record number.
    if ((count >= 1 && count < fields) || !k.unique)
      FillKey(out.data(), CompareLength(count, 0), high != k.descending);
  };
  build(start, startFields, false, rangeLow_);
  build(end, endFields, true, rangeHigh_);
  // The flag is set before the bounds are worked out, since ComputeRangeBounds and InRange pass
  // over the keys while it is off. The cursor is placed last because its search relies on the
  // bounds and the bitmap.
  rangeActive_ = true;
  ComputeRangeBounds();
  BuildVisibleBitmap();
  RefindCurrentKey();
  read.Done();
}

void TDataCursor::ResetRange() {
  if (!open_ || physical_) return;
  TCursorRead read(*this);
  // The bounds and the bitmap have to be free of the range before the cursor looks for its key
  // again. At BOF or EOF the cursor is left where it is.
  ClearRange();
  ComputeRangeBounds();
  BuildVisibleBitmap();
  RefindCurrentKey();
  read.Done();
}

// ---- repositioning after a change
// ------------------------------------------------------------------------

void TDataCursor::NoteRecordChange(int32_t recordNumber, int delta, const uint8_t* record,
                                   const uint8_t* before) {
  // The bitmap is brought up to date first, as in physical order the range bounds are taken from
  // the visible count. A negative delta means that the record was removed; a null record otherwise
  // leaves the bitmap alone.
  if (delta < 0)
    BitmapRecordRemoved(recordNumber);
  else if (record != nullptr)
    BitmapRecordChanged(recordNumber, record, before);
  if (physical_) {
    rangeFirst_ = 1;
    rangeLast_ = visibleCount_;
    return;
  }
  // Without a range the bounds move by the record added or taken; a changed
  // key may have left or joined a range.
  if (rangeActive_ || key_->countsOmitted)
    ComputeRangeBounds();
  else
    rangeLast_ = std::max(0, rangeLast_ + delta);
}

// Puts the cursor on a changed record, or near it. In physical order that is the nearest visible
// record, and within a range it takes a search, since the new key may lie outside.
void TDataCursor::RepositionAfterChange(int32_t recordNumber, const uint8_t* record) {
  if (physical_) {
    PlaceNearestVisible(recordNumber);
    return;
  }
  if (activeIndex_ == kIndexText) {
    // A record has a key per word there: no one key to stand on.
    ResetPosition();
    return;
  }
  if (!rangeActive_) {
    // The record's key is in the index: the cursor stands on it and finds
    // its leaf when it moves next, as after a delete, so a run of changes
    // makes no search each.
    BuildKey(record, curKey_.data());
    recNo_ = recordNumber;
    // A leaf page of 0 makes the next MoveBy search by the key instead of trusting the old
    // position, and the unknown place makes GetRecNo count if it is asked.
    leafPage_ = leafPos_ = 0;
    seqKnown_ = false;
    bof_ = eof_ = false;
    return;
  }
  uint8_t key[kMaxKeyBytes];
  BuildKey(record, key);
  // If the record has left the range, the search settles on the next entry inside it or on the
  // last one.
  SeekNearest(key, false);
}
