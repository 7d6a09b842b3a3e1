// Evaluation of a typed expression tree for the current row: the frame, the
// operators and the predicates; each function's evaluator is its entry in the
// function table (exprFunctions.h). The tree is only read; each
// node's result is a fresh token from the pool, and the caller gives the
// returned result back with PushExpToken (or holds it in a TExpTreePtr).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dbengine/sql/exprToken.h"
#include "dbengine/sql/exprTree.h"

// Raises engine error 11949 for a column that cannot be read and for
// arithmetic that leaves its type's range; other failures give NULL or zero.
TExpToken* EvaluateExpression(const TExpToken* token, void* rowObject, void* callbackContext,
                              uint16_t sortId, uint16_t languageId,
                              TColumnValueCallback columnValue);

// The value of a whole-number, float or BCD token.
long double NumericValue(const TExpToken* t);

// Tokens kept from one row to the next for the operands an operator reads
// and lets go before it returns, so that a caller evaluating the same trees
// row after row takes none from the pool for them (nor its lock). Taken and
// given back strictly in reverse order, as the operands of nested operators
// are; one caller (thread) at a time.
class TEvalScratch {
 public:
  TExpToken* Take() {
    if (used_ == tokens_.size()) tokens_.emplace_back(PopExpToken());
    return tokens_[used_++].get();
  }
  void Give() { --used_; }

 private:
  std::vector<TExpTreePtr> tokens_;
  size_t used_ = 0;
};

// What the evaluator hands down the recursion, to the function table's
// evaluators too (exprFunctions.h).
struct TEvalContext {
  void* row;
  void* callbackContext;
  uint16_t sortId;
  uint16_t languageId;
  TColumnValueCallback columnValue;
  TEvalScratch* scratch = nullptr;  // the operators' operands; nil: the pool
};

// One node's result for the context's row.
TExpTreePtr EvaluateNode(const TExpToken* token, const TEvalContext& context);
// The same into a token the caller keeps (whatever it held before), so that
// a row loop takes no token from the pool per row.
void EvaluateNodeInto(const TExpToken* token, const TEvalContext& context, TExpToken& result);
// The result of token's argument i; a missing argument raises 11949.
TExpTreePtr EvaluateArgument(const TExpToken* token, size_t i, const TEvalContext& context);

// Writing and reading result values, shared by the operators and the functions.
namespace exprvalue {
// Raises 11949 "Arithmetic overflow in the expression " + what.
[[noreturn]] void RaiseOverflow(const std::string& what);
// NULL with a zero value over the declared size.
void SetNull(TExpToken* r);
void SetBool(TExpToken* r, bool b);
bool Truth(const TExpToken* t);
// A BCD value in 1/10000 units.
int64_t Amount(const TExpToken* t);
// Stores an amount in 1/10000 units at r's scale; beyond 64 bits raises the
// overflow error naming node.
void PutCurrency(TExpToken* r, __int128 amount, const TExpToken* node);
// The day number, when a calendar holds it; otherwise the overflow error naming node.
int32_t CheckedDay(__int128 day, const TExpToken* node);
// The day number of a timestamp; a value no calendar holds is the overflow error.
int64_t StampDay(double ts, const TExpToken* node);
}  // namespace exprvalue

// These write Result's value and NULL flag; its type and size are set beforehand.
void EvaluateUnaryOperator(uint8_t op, const TExpToken* operand, TExpToken* result);
void EvaluateBinaryOperator(uint8_t op, const TExpToken* left, const TExpToken* right,
                            uint16_t sortId, uint16_t languageId, TExpToken* result);
void EvaluateCompareWithOptions(uint8_t op, int32_t compareLength, bool caseInsensitive,
                                uint16_t sortId, uint16_t languageId, TExpToken* result,
                                const TExpToken* right, const TExpToken* left);
