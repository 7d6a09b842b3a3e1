// The engine dataset's key buffers and key ranges, and Locate and Lookup:
// through the active index or a cloned cursor on a fitting index when there
// is one, through a temporary filter otherwise (kluisDataSetFilter.cpp). Both
// paths answer by one rule: the values compare whole, or with the partial-key
// option the last text is a prefix whose trailing "*" ends it; the case
// option decides on both.
#include <cstring>

#include "dbengine/dataset/kluisDataSet.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisError.h"

// ---- key buffers --------------------------------------------------------------

void TKluisDataSet::InitKeyBuffer(TKeyIndex i) {
  std::vector<uint8_t>& k = keyBuffers_[i];
  // Zeroing also resets the modified flag and the field count in the first 8 bytes. ClearRecord
  // then blanks the record image behind them; the size test skips a buffer not yet allocated, as a
  // 100-byte record needs 108 bytes.
  std::fill(k.begin(), k.end(), uint8_t(0));
  if (cursor_ != nullptr && k.size() >= 8u + recordSize_) cursor_->ClearRecord(k.data() + 8);
}

void TKluisDataSet::SetKeyBuffer(TKeyIndex i, bool clear) {
  CheckBrowseMode();
  keyBuffer_ = i;
  // Saved before any clearing, so kiSave holds the key as it was on entry.
  keyBuffers_[kiSave] = keyBuffers_[i];
  if (clear) InitKeyBuffer(i);
  SetState(dsSetKey);
  // A key kept from before counts as modified at once; a cleared one does not.
  SetModified(keyBuffers_[i][0] != 0);
  DataEvent(deDataSetChange);
}

TField& TKluisDataSet::GetIndexField(int i) {
  if (i < 0 || i >= keyFieldCount_) throw EDatabaseError("Field index out of range.");
  const int number = keyFields_[size_t(i)];
  TField* f = Fields().FieldByNumber(number);
  if (f == nullptr) {
    std::string name = std::to_string(number);
    // The message names the field by its definition, or by its number when no definition has it.
    for (size_t d = 0; d < FieldDefs().Count(); ++d)
      if (FieldDefs().Items(d).FieldNo == number) name = FieldDefs().Items(d).Name;
    throw EDatabaseError("Cannot access index field " + name + ".");
  }
  return *f;
}

void TKluisDataSet::SetIndexFieldValue(int i, const TField& source) {
  GetIndexField(i).Assign(source);
}

// ---- ranges -------------------------------------------------------------------

bool TKluisDataSet::KeyRangeInForce() const {
  // One modified side is enough for a range; a buffer not yet allocated counts as no range.
  return (!keyBuffers_[kiCurRangeStart].empty() && keyBuffers_[kiCurRangeStart][0] != 0) ||
         (!keyBuffers_[kiCurRangeEnd].empty() && keyBuffers_[kiCurRangeEnd][0] != 0);
}

bool TKluisDataSet::ApplyKeyRange() {
  auto& start = keyBuffers_[kiRangeStart];
  auto& end = keyBuffers_[kiRangeEnd];
  // The whole buffers are compared: flag, field count and key image. False tells the caller that
  // the records in view stay the same.
  if (start == keyBuffers_[kiCurRangeStart] && end == keyBuffers_[kiCurRangeEnd]) return false;
  const bool hasStart = start[0] != 0, hasEnd = end[0] != 0;
  // A side whose byte 0 is unset goes in as nullptr with 0 fields. A start key on two fields alone
  // thus passes its image from byte 8 and the count 2, and nothing for the end.
  cursor_->SetRange(true, hasStart ? start.data() + 8 : nullptr,
                    hasStart ? kluis::GetI32(start.data(), 4) : 0,
                    hasEnd ? end.data() + 8 : nullptr, hasEnd ? kluis::GetI32(end.data(), 4) : 0);
  // Recorded only after SetRange has returned, so on an exception these buffers still describe the
  // range before.
  keyBuffers_[kiCurRangeStart] = start;
  keyBuffers_[kiCurRangeEnd] = end;
  FreeIndexCursor();
  return true;
}

bool TKluisDataSet::ResetKeyRange() {
  if (!KeyRangeInForce()) return false;
  cursor_->ResetRange();
  // Only the current pair is cleared. kiRangeStart and kiRangeEnd keep their keys, so
  // ApplyKeyRange can put the same range back.
  InitKeyBuffer(kiCurRangeStart);
  InitKeyBuffer(kiCurRangeEnd);
  FreeIndexCursor();
  return true;
}

// Only fills the range buffers; ApplyKeyRange puts them in force. The temporary set-key state
// sends the assignments to the buffer chosen by keyBuffer_, which is why that is set first.
void TKluisDataSet::SetLinkRanges(const std::vector<TField*>& masterFields) {
  const TTempState saved = SetTempState(dsSetKey);
  try {
    keyBuffer_ = kiRangeStart;
    InitKeyBuffer(kiRangeStart);
    keyBuffers_[kiRangeStart][0] = 1;
    for (size_t i = 0; i < masterFields.size(); ++i)
      GetIndexField(static_cast<int>(i)).Assign(*masterFields[i]);
    kluis::PutI32(keyBuffers_[kiRangeStart].data(), 4, static_cast<int32_t>(masterFields.size()));
  } catch (...) {
    RestoreState(saved);
    throw;
  }
  RestoreState(saved);
  // Equal start and end leave just the records whose leading index fields hold the master's
  // values.
  keyBuffers_[kiRangeEnd] = keyBuffers_[kiRangeStart];
}

// ---- Locate and Lookup --------------------------------------------------------

bool TKluisDataSet::IndexMatchesFields(const std::vector<TField*>& fields,
                                       bool caseInsensitive) const {
  // The fields must be the leading index fields in the same order: an index on field numbers 3, 5,
  // 7 serves 3 or 3, 5, but not 5 or 5, 3. Case counts for text fields only.
  if (fields.empty() || int(fields.size()) > keyFieldCount_) return false;
  for (size_t i = 0; i < fields.size(); ++i) {
    const TFieldType t = fields[i]->DataType();
    if ((t == ftString || t == ftFixedChar) && indexCaseInsensitive_ != caseInsensitive)
      return false;
    if (fields[i]->FieldNo() != keyFields_[i]) return false;
  }
  return true;
}

namespace {
// The partial key's last text without the "*" that ends it.
std::string PartialText(std::string text) {
  if (!text.empty() && text.back() == '*') text.pop_back();
  return text;
}
}  // namespace

bool TKluisDataSet::LocateRecord(const std::string& keyFields,
                                 const std::vector<TFieldValue>& values, uint8_t options,
                                 bool moveCursor) {
  CheckBrowseMode();
  CursorPosChanged();
  uint8_t* buffer = TempBuffer();
  const std::vector<TField*> fields = GetFieldList(keyFields);
  if (values.size() != fields.size())
    throw EDatabaseError("The key values do not match the key fields '" + keyFields + "'");
  const bool caseInsensitive = (options & loCaseInsensitive) != 0;
  // The active index is tried first, since it needs no second cursor; the filter search is the
  // last resort.
  TDataCursor* search = IndexMatchesFields(fields, caseInsensitive)
                            ? cursor_
                            : GetIndexCursor(keyFields, caseInsensitive);
  if (search == nullptr) return LocateByFilter(fields, values, options, buffer);
  bool found = false;
  const TTempState saved = SetTempState(dsFilter);
  // In the dsFilter state the key values are written through the fields into this buffer, not into
  // the current record.
  filterBuffer_ = buffer;
  try {
    search->ClearRecord(buffer);
    for (size_t i = 0; i < fields.size(); ++i)
      fields[i]->SetAsVariant(values[i]);
    int fieldCount = static_cast<int>(fields.size());
    int partialLength = 0;
    TField* last = fields.back();
    // The prefix is taken out of the whole-field count: "Oslo" and "An*" on two fields give
    // fieldCount 1 and partialLength 2. When the last field or its value is not text, the option
    // has no effect here and the keys compare whole.
    if ((options & loPartialKey) != 0 &&
        (last->DataType() == ftString || last->DataType() == ftFixedChar) &&
        std::holds_alternative<std::string>(values.back())) {
      const std::string text = PartialText(std::get<std::string>(values.back()));
      last->SetAsString(text);
      --fieldCount;
      partialLength = static_cast<int>(text.size());
    }
    // One buffer serves as key and result; Lookup reads the found record from it.
    found =
        search->FindKey(buffer, buffer, {.fieldCount = fieldCount, .partialLength = partialLength});
  } catch (...) {
    RestoreState(saved);
    throw;
  }
  RestoreState(saved);
  // A search on cursor_ itself has already moved it; a hit on another cursor is carried over, for
  // Locate only.
  if (found && moveCursor && search != cursor_) cursor_->SetToCursor(*search);
  return found;
}

bool TKluisDataSet::Locate(const std::string& keyFields, const std::vector<TFieldValue>& values,
                           uint8_t options) {
  DoBeforeScroll();
  const bool found = LocateRecord(keyFields, values, options, true);
  if (found) {
    Resync(true, true);
    DoAfterScroll();
  }
  return found;
}

std::vector<TFieldValue> TKluisDataSet::Lookup(const std::string& keyFields,
                                               const std::vector<TFieldValue>& values,
                                               const std::string& resultFields) {
  std::vector<TFieldValue> result;
  if (!LocateRecord(keyFields, values, 0, false)) return result;
  // Calculated fields are computed first, so that they too can be result fields; the values are
  // then read from the temporary buffer in the dsCalcFields state.
  GetCalcFields(TempBuffer());
  const TTempState saved = SetTempState(dsCalcFields);
  SetCalcBuffer(TempBuffer());
  try {
    for (TField* f : GetFieldList(resultFields))
      result.push_back(f->AsVariant());
  } catch (...) {
    RestoreState(saved);
    throw;
  }
  RestoreState(saved);
  return result;
}
