// Operations on whole expression trees: freeing and copying through the token
// pool, comparing, the structural questions the planner asks, and preparing a
// condition for use as a cursor filter (constants folded once into the column's
// type, prefix comparisons an index can serve).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dbengine/sql/exprToken.h"

// Gives a whole tree back to the token pool (children, then the node); nil is
// allowed. Sub-queries and source tables are not touched.
void FreeExpTokenTree(TExpToken*& token);
TExpToken* CopyExpTokenTree(const TExpToken* token);
bool ExpTokenTreesEqual(const TExpToken* a, const TExpToken* b);

// The six comparisons: =, <>, >, <, >=, <=.
bool IsComparisonOperator(uint8_t op);
// The comparison with its operands exchanged: > and < trade places, and so
// do >= and <=; = and <> stay.
uint8_t MirroredComparison(uint8_t op);

bool HasColumnReference(const TExpToken* token);
bool HasAggregate(const TExpToken* token);
TExpToken* FirstColumnToken(TExpToken* token);
bool IsOrCondition(const TExpToken* token);
bool IsUnderNot(const TExpToken* token);

// The operator code of SUM, RUNSUM, AVG, MIN, MAX or COUNT (ignoring case), 0 otherwise.
uint8_t AggregateCodeOfName(const std::string& name);

// Holds a tree while it is built or used, so that an error on the way gives
// every token back to the pool.
struct TExpTreeDeleter {
  void operator()(TExpToken* t) const { FreeExpTokenTree(t); }
};
using TExpTreePtr = std::unique_ptr<TExpToken, TExpTreeDeleter>;

// Adds a condition to the tree a holder keeps: the condition itself when the
// holder is empty, else a new AND of the old tree and the condition.
void AddAndCondition(TExpTreePtr& holder, TExpToken* condition);

class TExpToken;
// Reads a column's value for the current row into the result token (a copy of
// the column token); see EvaluateExpression.
using TColumnValueCallback = void (*)(void* callbackContext, void* rowObject, TExpToken* result);

// A new tree prepared for filtering; the input tree is left unchanged.
TExpToken* PrepareFilterTree(const TExpToken* token, void* context,
                             TColumnValueCallback columnValue, bool noPartialCompare,
                             bool caseInsensitive, uint16_t sortId, uint16_t languageId);
// Operand evaluated once (without a row) and converted to target's type.
TExpToken* FoldConstantOperand(const TExpToken* target, const TExpToken* operand, void* context,
                               uint16_t sortId, uint16_t languageId,
                               TColumnValueCallback columnValue);
bool HasOnlyTrailingWildcards(uint16_t languageId, uint16_t sortId, const std::string& text,
                              char wildcard);
