// Type checking of expression trees: resolves column references, checks the
// operand and argument types of every operator and predicate (and of every
// function through its type rule in the function table, exprFunctions.h), turns
// date and time literals written as text into values, and stores each node's
// result type, subtype, size and scale. Raises the caller's engine error code
// with the dialect's messages.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dbengine/sql/exprHost.h"
#include "dbengine/sql/exprToken.h"

struct TTypeCheckSettings {
  uint16_t ErrorCode = 0;  // 11949 for SQL, 10051 for filters
  std::string DatabaseName;
  std::string TableName;
  bool QuotedNames = false;   // a string constant may name a column
  bool WrapBooleans = false;  // a boolean standing alone in a condition reads "= True"
  // Fills FieldNumber, SourceTable, DataType, SubType, DataSize and Scale of a
  // column token; false when there is no such column. Empty for INSERT values.
  std::function<bool(TExpToken*)> Resolver;
  // SQL statements attach the table named by LASTAUTOINC/IDENT_CURRENT; empty
  // for filters.
  std::function<TExprSource*(const std::string& tableName)> AttachAuxTable;
  std::string ContextName;
};

void CheckExpressionTypes(const TTypeCheckSettings& settings, TExpToken* parent, TExpToken* token);

bool UnaryOperandAllowed(uint8_t op, uint8_t type);
uint8_t UnaryResultType(uint8_t op, uint8_t type);
uint8_t UnaryResultSubType(uint8_t op, uint8_t type, uint8_t subType);
bool BinaryOperandsAllowed(uint8_t op, uint8_t leftType, uint8_t leftSubType, uint8_t rightSubType,
                           uint8_t rightType);
uint8_t BinaryResultType(uint8_t op, uint8_t leftType, uint8_t rightType);
uint8_t BinaryResultSubType(uint8_t op, uint8_t leftType, uint8_t leftSubType, uint8_t rightSubType,
                            uint8_t rightType);
void SetBinaryResultType(TExpToken* token, const TExpToken* left, const TExpToken* right);
bool CastAllowed(uint8_t targetType, uint8_t sourceType);
// Sizes a CAST target or a column type of CREATE TABLE from its type arguments
// (Arguments[1] and [2]); Arguments[0], when present, is the source value.
void SetCastTargetSize(const TTypeCheckSettings& settings, TExpToken* token);
void CheckAlternativeArguments(const std::string& name, const TTypeCheckSettings& settings,
                               TExpToken* token, size_t first);
// token becomes (copy of token) = True, in place.
void WrapAsTrueComparison(TExpToken* token);
// Parses a text constant as a DATE, TIME or TIMESTAMP literal and stores the
// value in that type; false (token unchanged) when it is no such literal.
bool ConvertDateTimeLiteralInPlace(TExpToken* token, uint8_t type);

namespace exprtype {
inline bool IsIntegerType(uint8_t t) {
  return t == kdtSmallInt || t == kdtInteger || t == kdtWord;
}
inline bool IsWholeType(uint8_t t) {
  return IsIntegerType(t) || t == kdtLargeInt;
}
// The values a whole-number type holds; false for the other types.
inline bool WholeRange(uint8_t t, int64_t& lo, int64_t& hi) {
  switch (t) {
    case kdtSmallInt:
      lo = INT16_MIN, hi = INT16_MAX;
      return true;
    case kdtWord:
      lo = 0, hi = UINT16_MAX;
      return true;
    case kdtInteger:
      lo = INT32_MIN, hi = INT32_MAX;
      return true;
    case kdtLargeInt:
      lo = INT64_MIN, hi = INT64_MAX;
      return true;
    default:
      lo = 0, hi = -1;  // empty
      return false;
  }
}
inline bool IsNumericType(uint8_t t) {
  return IsWholeType(t) || t == kdtFloat || t == kdtBcd;
}
inline bool IsBytesType(uint8_t t) {
  return t == kdtBytes || t == kdtVarBytes;
}
inline bool IsDateTimeType(uint8_t t) {
  return t == kdtDate || t == kdtTime || t == kdtTimeStamp;
}
inline bool IsStringOrMemo(uint8_t t, uint8_t sub) {
  return t == kdtString || (t == kdtBlob && sub == kstMemo);
}
// Value size of a fixed-size type; 0 for the others.
int32_t FixedSizeOf(uint8_t t);

// Shared by the checker and the function table's type rules (exprFunctions.h).
// Raises the settings' error code with message and the context names.
[[noreturn]] void Reject(const TTypeCheckSettings& s, const std::string& message);
void TypeAs(TExpToken* t, uint8_t type, uint8_t subType, int32_t size, uint8_t scale = 0);
// "expression", "column", "constant", "function" or "" for messages.
std::string KindWord(const TExpToken* t);
bool IsNullConstant(const TExpToken* t);
bool IsStringConstant(const TExpToken* t);
bool IsIntegerConstant(const TExpToken* t);
// String, or memo.
bool StrMemo(const TExpToken* t);
TTypeCheckSettings WithoutQuotedNames(const TTypeCheckSettings& s);
// The boolean wrap of a BOOLEAN value standing alone in a condition.
void MaybeWrapBoolean(const TTypeCheckSettings& s, TExpToken* t);
}  // namespace exprtype
