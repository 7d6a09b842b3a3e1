// Evaluation of a typed expression tree for the current row: operators,
// predicates and every function of the dialect. The tree is only read; each
// node's result is a fresh token from the pool, and the caller gives the
// returned result back with PushExpToken (or holds it in a TExpTreePtr).
#pragma once

#include <cstdint>

#include "dbengine/sql/exprToken.h"
#include "dbengine/sql/exprTree.h"

// Raises engine error 11949 for a column that cannot be read and for
// arithmetic that leaves its type's range; other failures give NULL or zero.
TExpToken* EvaluateExpression(const TExpToken* token, void* rowObject, void* callbackContext,
                              uint16_t sortId, uint16_t languageId,
                              TColumnValueCallback columnValue);

// The value of a whole-number, float or BCD token.
long double NumericValue(const TExpToken* t);

// These write Result's value and NULL flag; its type and size are set beforehand.
void EvaluateUnaryOperator(uint8_t op, const TExpToken* operand, TExpToken* result);
void EvaluateBinaryOperator(uint8_t op, const TExpToken* left, const TExpToken* right,
                            uint16_t sortId, uint16_t languageId, TExpToken* result);
void EvaluateCompareWithOptions(uint8_t op, int32_t compareLength, bool caseInsensitive,
                                uint16_t sortId, uint16_t languageId, TExpToken* result,
                                const TExpToken* right, const TExpToken* left);
