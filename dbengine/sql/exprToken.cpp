// The expression node and the engine-wide token pool.
#include "dbengine/sql/exprToken.h"

#include <algorithm>
#include <cstring>

#include "dbengine/kluisUtils.h"
#include "dbengine/sql/exprText.h"

TExpToken::TExpToken() {
  ReserveValue(kDefaultReserve - 5);
}

void TExpToken::ResizeValue(int32_t n) {
  kluis::GrowMem(n, 256, value_);
}

void TExpToken::SetDataSize(int32_t n) {
  if (n == DataSize) return;
  // A token in use always keeps a buffer: writers put values without asking.
  ReserveValue(n < 1 ? 1 : n);
  DataSize = n;
}

void TExpToken::Clear() {
  // Copied, not moved, from a new node: the texts and the argument list keep
  // their storage for the next use.
  static const TExpTokenNode kNew;
  static_cast<TExpTokenNode&>(*this) = kNew;
  LeftOffset = RightOffset = WritePosition = ReadPosition = 0;
  if (ReservedBytes() == kDefaultReserve) {
    std::fill(value_.begin(), value_.end(), 0);
  } else {
    ReserveValue(0);
    ReserveValue(kDefaultReserve);
  }
}

void TExpToken::Assign(const TExpToken& s) {
  if (&s == this) return;
  static_cast<TExpTokenNode&>(*this) = s;
  ReserveValue(s.ReservedBytes());
  std::copy(s.value_.begin(), s.value_.end(), value_.begin());
}

void TExpToken::ClearAndAssign(const TExpToken& s) {
  // Clear leaves the default reserve, zeroed; an enlarged buffer takes the
  // long way.
  if (&s == this || ReservedBytes() != kDefaultReserve) {
    Clear();
    Assign(s);
    return;
  }
  static_cast<TExpTokenNode&>(*this) = s;
  LeftOffset = RightOffset = WritePosition = ReadPosition = 0;
  // Reserves are whole steps of 256 or none, so the source's bytes cover
  // this buffer (or it is released with the source's).
  ReserveValue(s.ReservedBytes());
  std::copy(s.value_.begin(), s.value_.end(), value_.begin());
}

void TExpToken::SetArgument(size_t i, TExpToken* t) {
  if (i >= Arguments.size()) Arguments.resize(i + 1, nullptr);
  Arguments[i] = t;
}

bool TExpToken::IsSameAs(const TExpToken& o) const {
  if (Kind != o.Kind || OpCode != o.OpCode || IsParameter != o.IsParameter ||
      CompareLength != o.CompareLength || CaseInsensitive != o.CaseInsensitive ||
      DataType != o.DataType || SubType != o.SubType || DataSize != o.DataSize || Scale != o.Scale)
    return false;
  if (!ExprSameName(ColumnName, o.ColumnName) || !ExprSameName(TableName, o.TableName))
    return false;
  if (Kind == ekConstant) {
    if (IsNull != o.IsNull) return false;
    if (DataSize > 0 && std::memcmp(Value(), o.Value(), static_cast<size_t>(DataSize)) != 0)
      return false;
  }
  return true;
}

std::string TExpToken::ValueText() const {
  if (DataSize <= 0) return std::string();
  size_t limit = std::min(static_cast<size_t>(DataSize), value_.size());
  const char* p = reinterpret_cast<const char*>(value_.data());
  return std::string(p, strnlen(p, limit));
}

void TExpToken::PutText(std::string_view text) {
  int32_t size = static_cast<int32_t>(text.size()) + 1;
  ReserveValue(size);
  DataSize = size;
  std::memcpy(value_.data(), text.data(), text.size());
  value_[text.size()] = 0;
  IsNull = text.empty();
}

void TExpToken::ZeroValue(int32_t n) {
  if (n > 0) std::fill_n(value_.begin(), std::min(static_cast<size_t>(n), value_.size()), 0);
}

TExpTokenStack& ExpTokenPool() {
  static TExpTokenStack pool;
  return pool;
}

TExpToken* PopExpToken() {
  return ExpTokenPool().Pop();
}

TExpToken* PopExpTokenCopy(const TExpToken& source) {
  TExpToken* t = ExpTokenPool().PopUnreset();
  if (t == nullptr) {
    t = new TExpToken();
    t->Assign(source);
  } else {
    t->ClearAndAssign(source);
  }
  return t;
}

void PushExpToken(TExpToken*& t) {
  ExpTokenPool().Push(t);
}

bool IsUpperOfColumn(const TExpToken* t) {
  return t && t->Kind == ekFunction && t->OpCode == eoUpper && t->Arguments.size() == 1 &&
         t->Arguments[0] && t->Arguments[0]->Kind == ekColumn;
}

bool IsTextSearch(const TExpToken* t) {
  return t && t->Kind == ekFunction && t->OpCode == eoTextSearch;
}
