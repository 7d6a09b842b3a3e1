// The engine dataset's filters: the Filter text and OnFilterRecord as engine
// filters of the cursor, FindRecord through them, and the temporary filter
// of a Locate or Lookup that no index serves.
#include "dbengine/dataset/kluisDataSet.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/exprToken.h"
#include "dbengine/sql/exprTree.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisError.h"

// ---- the filters ----------------------------------------------------------------

TFilter* TKluisDataSet::NewExprFilter(const std::string& text, uint8_t options) {
  // An empty text gives nullptr, which ReplaceFilter stores as an empty slot, so clearing the
  // Filter text removes the engine filter.
  if (text.empty()) return nullptr;
  TFilterOptions o;
  o.noPartialCompare = (options & foNoPartialCompare) != 0;
  o.caseInsensitive = (options & foCaseInsensitive) != 0;
  o.allowCostDecisions = true;
  o.estimateCosts = true;
  o.evaluateLast = false;
  o.ownsExpression = true;
  return cursor_->SetFilter(text.c_str(), o);
}

TFilter* TKluisDataSet::NewCallbackFilter() {
  if (!OnFilterRecord()) return nullptr;
  TFilterOptions o;
  o.allowCostDecisions = true;
  o.estimateCosts = true;
  o.evaluateLast = true;
  o.ownsExpression = false;
  o.userData = this;
  // The lambda captures nothing: the dataset comes back through userData, which is why userData
  // holds this.
  o.callback = [](void* dataSet, TDataCursor&, const uint8_t* record, int32_t) {
    return static_cast<TKluisDataSet*>(dataSet)->FilterRecord(record);
  };
  return cursor_->SetFilter(nullptr, o);
}

// Runs the OnFilterRecord handler on the engine's own record, with filterBuffer_ pointing at it
// and the state at dsFilter for the time of the call. A handler that leaves accept alone lets the
// record through, and an exception it raises goes to InternalHandleException rather than straight
// up into the engine.
bool TKluisDataSet::FilterRecord(const uint8_t* record) {
  const TTempState saved = SetTempState(dsFilter);
  filterBuffer_ = const_cast<uint8_t*>(record);
  bool accept = true;
  try {
    OnFilterRecord()(*this, accept);
  } catch (...) {
    InternalHandleException();
  }
  RestoreState(saved);
  return accept;
}

// Swaps the filter in one of the two slots. While Filtered is off the new filter is attached but
// stays inactive until ActivateFilters; nullptr just empties the slot.
void TKluisDataSet::ReplaceFilter(TFilter*& slot, TFilter* filter) {
  if (Filtered()) {
    CursorPosChanged();
    FreeIndexCursor();
  }
  TFilter* old = slot;
  // The slot is emptied before the drop, so it does not point at a filter being dropped if
  // DropFilter raises.
  slot = nullptr;
  if (old != nullptr) cursor_->DropFilter(old);
  slot = filter;
  if (filter != nullptr && Filtered()) cursor_->ActivateFilter(filter);
}

void TKluisDataSet::ActivateFilters() {
  if (cursor_ == nullptr) return;
  if (exprFilter_ != nullptr) cursor_->ActivateFilter(exprFilter_);
  if (callbackFilter_ != nullptr) cursor_->ActivateFilter(callbackFilter_);
}

// Takes the filters off in the reverse of the order in which ActivateFilters puts them on.
void TKluisDataSet::DeactivateFilters() {
  if (cursor_ == nullptr) return;
  if (callbackFilter_ != nullptr) cursor_->DeactivateFilter(callbackFilter_);
  if (exprFilter_ != nullptr) cursor_->DeactivateFilter(exprFilter_);
}

void TKluisDataSet::SetFilterData(const std::string& text, uint8_t options) {
  if (Active()) {
    CheckBrowseMode();
    // A wrong text raises here, before the property changes.
    if (text != Filter() || options != FilterOptions())
      ReplaceFilter(exprFilter_, NewExprFilter(text, options));
  }
  SetFilterTextValue(text);
  // The base class is named on purpose: the override in this class calls SetFilterData and would
  // recurse without end.
  TDataSet::SetFilterOptions(options);
  // The current record may not pass the new filter, so the dataset goes back to the first one that
  // does.
  if (Active() && Filtered()) First();
}

void TKluisDataSet::SetFilterText(const std::string& text) {
  SetFilterData(text, FilterOptions());
}

void TKluisDataSet::SetFilterOptions(uint8_t options) {
  SetFilterData(Filter(), options);
}

void TKluisDataSet::SetFiltered(bool on) {
  if (!Active()) {
    SetFilteredFlag(on);
    return;
  }
  CheckBrowseMode();
  if (on != Filtered()) {
    // An index cursor made earlier does not follow the change of filters, so it is given up first.
    FreeIndexCursor();
    if (on)
      ActivateFilters();
    else
      DeactivateFilters();
    // The flag changes last: when activating or deactivating raises, Filtered() still gives the
    // old value.
    SetFilteredFlag(on);
  }
  First();
}

void TKluisDataSet::SetOnFilterRecord(TFilterRecordEvent handler) {
  if (!Active()) {
    SetOnFilterRecordValue(std::move(handler));
    return;
  }
  CheckBrowseMode();
  // The handler has to be stored first, because NewCallbackFilter looks at OnFilterRecord() to
  // decide whether there is a filter at all. An empty handler therefore ends with an empty slot.
  SetOnFilterRecordValue(std::move(handler));
  ReplaceFilter(callbackFilter_, NewCallbackFilter());
  if (Filtered()) First();
}

// Steps to the next or prior record that passes the filters, even while Filtered is off: they are
// then switched on for this one step only. Without restart the search goes on from the cursor's
// position, so UpdateCursorPos comes before it.
bool TKluisDataSet::FindRecord(bool restart, bool goForward) {
  CheckBrowseMode();
  DoBeforeScroll();
  SetFound(false);
  UpdateCursorPos();
  CursorPosChanged();
  const bool filtered = Filtered();
  if (!filtered) ActivateFilters();
  bool found = false;
  try {
    if (goForward) {
      if (restart) cursor_->SetToBegin();
      found = cursor_->GetNextRecord(nullptr);
    } else {
      if (restart) cursor_->SetToEnd();
      found = cursor_->GetPriorRecord(nullptr);
    }
  } catch (...) {
    if (!filtered) DeactivateFilters();
    throw;
  }
  // The borrowed filters go before Resync, so that the buffers are filled under the dataset's
  // normal view.
  if (!filtered) DeactivateFilters();
  if (found) {
    Resync(true, true);
    SetFound(true);
    DoAfterScroll();
  }
  return found;
}

// ---- Locate without an index ------------------------------------------------------

namespace {

TExpToken* NewToken(uint8_t kind, const std::string& text) {
  TExpToken* t = PopExpToken();
  t->Kind = kind;
  t->Text = text;
  return t;
}

TExpToken* Join(TExpToken* parent, TExpToken* left, TExpToken* right) {
  parent->Left = left;
  parent->Right = right;
  left->Parent = parent;
  right->Parent = parent;
  return parent;
}

}  // namespace

// Builds a tree that leans left: fields a, b, c give AND(AND(a = 1, b = 2), c = 3), and a single
// field gives its comparison alone. The caller takes over the returned raw pointer. Until then
// TExpTreePtr holds the tree, so a missing field or a failed conversion frees what was built so
// far.
TExpToken* TKluisDataSet::BuildLocateFilter(const std::vector<TField*>& fields,
                                            const std::vector<TFieldValue>& values,
                                            uint8_t options) {
  TExpTreePtr tree;
  for (size_t i = 0; i < fields.size(); ++i) {
    const TField& field = *fields[i];
    TFieldDesc desc;
    if (!cursor_->FindFieldDesc(field.FieldName(), desc))
      throw EDatabaseError("Field '" + field.FieldName() + "' not found");
    const TEngineFieldType type = EngineFieldType(field.DataType());
    TExpTreePtr compare(NewToken(ekCompareWithOptions, "="));
    compare->OpCode = eoEqual;
    compare->DataType = kdtBoolean;
    compare->SetDataSize(2);
    compare->CaseInsensitive = (options & loCaseInsensitive) != 0;
    TExpToken* column = NewToken(ekColumn, field.FieldName());
    column->ColumnName = field.FieldName();
    column->FieldNumber = static_cast<uint16_t>(desc.FieldNumber());
    column->DataType = type.type;
    column->SubType = type.subType;
    column->DataSize = desc.PhysicalSize();
    if (field.DataType() == ftBCD) column->Scale = static_cast<uint8_t>(field.Size());
    TExpToken* constant = NewToken(ekConstant, std::string());
    // Joined before the value is set, so that compare already owns both tokens when SetTokenValue
    // raises.
    Join(compare.get(), column, constant);
    constant->DataType = type.type;
    constant->SubType = type.subType;
    const bool last = i + 1 == fields.size();
    // Only the last field can be partial; the earlier ones compare whole. LocateRecord has checked
    // that there is one value per field.
    SetTokenValue(*compare, *constant, field, (options & loPartialKey) != 0 && last, values[i]);
    tree = tree == nullptr ? std::move(compare)
                           : TExpTreePtr(Join(NewToken(ekBinaryOperator, "AND"), tree.release(),
                                              compare.release()));
    // The first pass leaves a bare comparison on top; from the second on the top is a new AND
    // token that still needs its operator and type.
    if (tree->Kind == ekBinaryOperator) {
      tree->OpCode = eoAnd;
      tree->DataType = kdtBoolean;
      tree->SetDataSize(2);
    }
  }
  return tree.release();
}

void TKluisDataSet::SetTokenValue(TExpToken& compare, TExpToken& constant, const TField& field,
                                  bool partial, const TFieldValue& value) {
  if (IsNullValue(value)) {
    constant.Text = "NULL";
    constant.IsNull = true;
    constant.SetDataSize(0);
    return;
  }
  const uint8_t type = constant.DataType;
  if (type == kdtString || type == kdtBlob || type == kdtBytes || type == kdtVarBytes) {
    std::string text = ValueText(value);
    constant.Text = text;
    // An empty text is searched as null, with the same zero size as a null value.
    if (text.empty()) {
      constant.IsNull = true;
      constant.SetDataSize(0);
      return;
    }
    // With the partial option "Ams*" and "Ams" both compare as "Ams" with CompareLength 3.
    if (partial) {
      if (text.back() == '*') text.pop_back();
      compare.CompareLength = exprtext::Utf8Length(text);
    }
    constant.PutText(text);
    if (type != kdtString && constant.SubType != kstMemo)
      constant.SetDataSize(static_cast<int32_t>(text.size()));
    return;
  }
  constant.Text = ValueText(value);
  // The value gets room beyond the field's size, zeroed before the conversion: a 4-byte field has
  // size 8 and reserves 16 bytes, while the token's data size is still set to 4.
  const int size = std::max(field.DataSize(), 8);
  constant.ReserveValue(size + 8);
  constant.ZeroValue(constant.ReservedBytes());
  ValueToNative(field.DataType(), field.Size(), value, constant.Value(), field.DisplayName());
  constant.SetDataSize(field.DataSize());
  if (field.DataType() == ftBCD) constant.Scale = static_cast<uint8_t>(field.Size());
}

bool TKluisDataSet::LocateByFilter(const std::vector<TField*>& fields,
                                   const std::vector<TFieldValue>& values, uint8_t options,
                                   uint8_t* buffer) {
  TFilterOptions o;
  o.allowCostDecisions = true;
  o.estimateCosts = true;
  o.ownsExpression = true;
  // The tree is not freed here: ownsExpression passes it on together with the filter.
  o.expression = BuildLocateFilter(fields, values, options);
  TFilter* filter = cursor_->SetFilter(nullptr, o);
  bool found = false;
  try {
    cursor_->ActivateFilter(filter);
    cursor_->SetToBegin();
    found = cursor_->GetNextRecord(buffer);
  } catch (...) {
    // An engine error from this drop is swallowed, so that the caller gets the exception that
    // ended the search.
    try {
      cursor_->DropFilter(filter);
    } catch (const EKluisEngineError&) {
    }
    throw;
  }
  cursor_->DropFilter(filter);
  return found;
}
