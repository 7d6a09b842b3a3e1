// The expression node: one fat token class for every kind of node (operator,
// constant, column, function, predicate, sub-select) with its value buffer and
// the marks later passes write, and the engine-wide pool of idle tokens.
// A token tree belongs to one owner and has no lock; the pool is thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbengine/sql/idlePool.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisTypes.h"

class TExprSource;
class TExprSubQuery;

enum TExpTokenKind : uint8_t {
  ekNone = 0,
  ekUnaryOperator = 1,
  ekBinaryOperator = 2,
  ekCompareWithOptions = 3,
  ekColumn = 4,
  ekConstant = 5,
  ekSubSelect = 6,
  ekFunction = 10,
  ekPredicate = 12,
};

enum TExpOpCode : uint8_t {
  eoNone = 0,
  eoIsNull = 1,  // unary NULL tests: accepted by the type tables, never parsed
  eoIsNotNull = 2,
  eoEqual = 3,
  eoNotEqual = 4,
  eoGreater = 5,
  eoLess = 6,
  eoGreaterOrEqual = 7,
  eoLessOrEqual = 8,
  eoNot = 9,
  eoAnd = 10,
  eoOr = 11,
  eoNegate = 15,
  eoUnaryPlus = 16,
  eoAdd = 17,
  eoSubtract = 18,
  eoMultiply = 19,
  eoDivide = 20,
  eoSum = 23,
  eoRunSum = 24,
  eoCount = 25,
  eoMin = 26,
  eoMax = 27,
  eoAvg = 28,
  eoLike = 32,
  eoIn = 33,
  eoInSelect = 34,
  eoUpper = 36,
  eoLower = 37,
  eoBetween = 41,
  eoNotBetween = 42,
  eoNotLike = 43,
  eoNotIn = 44,
  eoNotInSelect = 45,
  eoSubstring = 46,
  eoReplace = 47,
  eoPos = 48,
  eoOccurs = 49,
  eoTrimLeading = 50,
  eoTrimTrailing = 51,
  eoTrimBoth = 52,
  eoLength = 53,
  eoCast = 54,
  eoExtractYear = 55,
  eoExtractMonth = 56,
  eoExtractWeek = 57,
  eoExtractDay = 58,
  eoExtractDayOfWeek = 59,
  eoExtractDayOfYear = 60,
  eoExtractHour = 61,
  eoExtractMinute = 62,
  eoExtractSecond = 63,
  eoIf = 64,
  eoCoalesce = 65,
  eoIfNull = 66,
  eoAbs = 67,
  eoRound = 68,
  eoTextSearch = 69,
  eoTextOccurs = 70,
  eoLastAutoInc = 71,
  eoIdentCurrent = 72,
};

class TExpToken;

// The fields of a node that Assign copies and Clear resets, with the values of
// a new token.
struct TExpTokenNode {
  std::string Text;
  uint8_t Kind = ekNone;
  uint8_t OpCode = eoNone;
  uint8_t OptimizeLevel = 0;
  uint8_t OptimizeDeferred = 0;
  uint8_t DeferredLevel = 0;
  int32_t EstimatedCount = -1;
  int32_t EstimatedCost = -1;
  uint8_t JoinRole = 0;
  uint8_t JoinChecked = 0;
  std::string ColumnName;
  uint16_t FieldNumber = 0;
  std::string TableName;
  TExprSource* SourceTable = nullptr;
  TExprSubQuery* SubQuery = nullptr;
  bool IsNull = false;
  bool IsParameter = false;
  int32_t CompareLength = 0;
  bool CaseInsensitive = false;
  uint8_t DataType = kdtNone;
  uint8_t SubType = kstNone;
  int32_t DataSize = 0;
  uint8_t Scale = 0;
  bool HasSavedType = false;
  uint8_t SavedType = 0;
  uint8_t SavedSubType = 0;
  int32_t SavedSize = 0;
  uint8_t SavedScale = 0;
  TExpToken* Parent = nullptr;
  TExpToken* Left = nullptr;          // owned
  TExpToken* Right = nullptr;         // owned
  std::vector<TExpToken*> Arguments;  // owned; entries may be nil
};

class TExpToken : public TExpTokenNode {
 public:
  static constexpr int32_t kDefaultReserve = 256;

  TExpToken();
  ~TExpToken() = default;
  TExpToken(const TExpToken&) = delete;
  TExpToken& operator=(const TExpToken&) = delete;

  // Value buffer in 256-byte steps; old bytes kept, new ones zeroed; n < 1 releases it.
  void ReserveValue(int32_t n) {
    // The buffer only grows in whole steps, so a size it covers needs nothing.
    if (n < 1 || n > ReservedBytes()) ResizeValue(n);
  }
  void SetDataSize(int32_t n);
  // Back to the state of a new token; an enlarged buffer shrinks to 256 zeroed bytes.
  void Clear();
  // Copies every field of source (children and arguments by reference, not
  // copies) except the remote-layout fields.
  void Assign(const TExpToken& source);
  // As Clear() and then Assign(source), without first clearing what the
  // copy overwrites.
  void ClearAndAssign(const TExpToken& source);
  TExpToken* GetArgument(size_t i) const { return i < Arguments.size() ? Arguments[i] : nullptr; }
  void SetArgument(size_t i, TExpToken* t);
  size_t ArgumentCount() const { return Arguments.size(); }
  // Node equality without the children (kind, operator, names ignoring case,
  // type, and for constants the NULL flag and the value bytes).
  bool IsSameAs(const TExpToken& other) const;

  uint8_t* Value() { return value_.data(); }
  const uint8_t* Value() const { return value_.data(); }

  // Typed access to the start of the value buffer.
  int16_t ValueI16() const { return kluis::GetI16(Value(), 0); }
  uint16_t ValueU16() const { return kluis::GetU16(Value(), 0); }
  int32_t ValueI32() const { return kluis::GetI32(Value(), 0); }
  int64_t ValueI64() const { return kluis::GetI64(Value(), 0); }
  double ValueF64() const { return kluis::GetF64(Value(), 0); }
  // The zero-terminated text held in the value (within DataSize).
  std::string ValueText() const;
  void PutI16(int16_t v) { kluis::PutI16(Value(), 0, v); }
  void PutU16(uint16_t v) { kluis::PutU16(Value(), 0, v); }
  void PutI32(int32_t v) { kluis::PutI32(Value(), 0, v); }
  void PutI64(int64_t v) { kluis::PutI64(Value(), 0, v); }
  void PutF64(double v) { kluis::PutF64(Value(), 0, v); }
  // Stores text and its zero byte, DataSize = length + 1; empty text is NULL.
  void PutText(std::string_view text);
  // Zero-fills the first n value bytes (within the reserve).
  void ZeroValue(int32_t n);

  // Remote-layout fields: neither copied by Assign nor all reset by Clear.
  TExpToken* ThirdOperand = nullptr;
  int32_t LeftOffset = 0, RightOffset = 0, ThirdOffset = 0, ArgumentsOffset = 0;
  int32_t WritePosition = 0, ReadPosition = 0;

  int32_t ReservedBytes() const { return static_cast<int32_t>(value_.size()); }

 private:
  void ResizeValue(int32_t n);

  std::vector<uint8_t> value_;  // its size is the reserve
};

// Engine-wide pool of idle tokens (at most 256 kept); a popped token is cleared.
using TExpTokenStack = TIdlePool<TExpToken, 256, &TExpToken::Clear>;

TExpTokenStack& ExpTokenPool();
TExpToken* PopExpToken();
// As PopExpToken() and then Assign(source).
TExpToken* PopExpTokenCopy(const TExpToken& source);
void PushExpToken(TExpToken*& t);

// A function token UPPER(column): the filter optimiser serves it from a
// case-insensitive index.
bool IsUpperOfColumn(const TExpToken* t);
bool IsTextSearch(const TExpToken* t);
