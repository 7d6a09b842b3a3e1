// Expression tree utilities: freeing, copying, comparing and structural tests.
#include "dbengine/sql/exprTree.h"

#include "dbengine/sql/exprText.h"

void FreeExpTokenTree(TExpToken*& token) {
  if (token == nullptr) return;
  FreeExpTokenTree(token->Left);
  FreeExpTokenTree(token->Right);
  for (TExpToken*& arg : token->Arguments)
    FreeExpTokenTree(arg);
  token->Arguments.clear();
  PushExpToken(token);
}

TExpToken* CopyExpTokenTree(const TExpToken* token) {
  if (token == nullptr) return nullptr;
  TExpTreePtr copy(PopExpToken());
  copy->Assign(*token);
  // Detach the borrowed children first, so that a failure below frees only copies.
  copy->Left = copy->Right = nullptr;
  copy->Arguments.assign(token->Arguments.size(), nullptr);
  copy->Left = CopyExpTokenTree(token->Left);
  copy->Right = CopyExpTokenTree(token->Right);
  for (size_t i = 0; i < token->Arguments.size(); ++i)
    copy->Arguments[i] = CopyExpTokenTree(token->Arguments[i]);
  return copy.release();
}

bool ExpTokenTreesEqual(const TExpToken* a, const TExpToken* b) {
  if (a == nullptr || b == nullptr) return a == b;
  if (!ExpTokenTreesEqual(a->Left, b->Left) || !ExpTokenTreesEqual(a->Right, b->Right))
    return false;
  if (a->Arguments.size() != b->Arguments.size()) return false;
  for (size_t i = 0; i < a->Arguments.size(); ++i)
    if (!ExpTokenTreesEqual(a->Arguments[i], b->Arguments[i])) return false;
  return a->IsSameAs(*b);
}

namespace {
bool AnyArgument(const TExpToken* t, bool (*test)(const TExpToken*)) {
  for (const TExpToken* a : t->Arguments)
    if (a && test(a)) return true;
  return false;
}

bool IsAggregateCode(uint8_t op) {
  return op >= eoSum && op <= eoAvg;
}
}  // namespace

bool HasColumnReference(const TExpToken* t) {
  if (t == nullptr) return false;
  switch (t->Kind) {
    case ekColumn:
      return true;
    case ekUnaryOperator:
      return HasColumnReference(t->Left);
    case ekBinaryOperator:
      return HasColumnReference(t->Left) || HasColumnReference(t->Right);
    case ekFunction:
    case ekPredicate:
      return AnyArgument(t, HasColumnReference);
    default:
      return false;
  }
}

bool HasAggregate(const TExpToken* t) {
  if (t == nullptr) return false;
  switch (t->Kind) {
    case ekUnaryOperator:
      return HasAggregate(t->Left);
    case ekBinaryOperator:
      return HasAggregate(t->Left) || HasAggregate(t->Right);
    case ekFunction:
      return IsAggregateCode(t->OpCode) || AnyArgument(t, HasAggregate);
    case ekPredicate:
      return AnyArgument(t, HasAggregate);
    default:
      return false;
  }
}

TExpToken* FirstColumnToken(TExpToken* t) {
  if (t == nullptr) return nullptr;
  switch (t->Kind) {
    case ekColumn:
      return t;
    case ekUnaryOperator:
      return FirstColumnToken(t->Left);
    case ekBinaryOperator: {
      TExpToken* c = FirstColumnToken(t->Left);
      return c ? c : FirstColumnToken(t->Right);
    }
    case ekFunction:
    case ekPredicate:
      for (TExpToken* a : t->Arguments)
        if (TExpToken* c = FirstColumnToken(a)) return c;
      return nullptr;
    default:
      return nullptr;
  }
}

bool IsOrCondition(const TExpToken* t) {
  if (t == nullptr) return false;
  if (t->Kind == ekBinaryOperator) return t->OpCode == eoOr;
  if (t->Kind == ekUnaryOperator && t->OpCode == eoNot) return !IsOrCondition(t->Left);
  return false;
}

bool IsUnderNot(const TExpToken* t) {
  if (t == nullptr) return false;
  if (t->Kind == ekUnaryOperator && t->OpCode == eoNot) return true;
  if (t->Kind == ekBinaryOperator) return IsUnderNot(t->Parent);
  return false;
}

uint8_t AggregateCodeOfName(const std::string& name) {
  static const struct {
    const char* name;
    uint8_t code;
  } kAggregates[] = {{"SUM", eoSum}, {"RUNSUM", eoRunSum}, {"AVG", eoAvg},
                     {"MIN", eoMin}, {"MAX", eoMax},       {"COUNT", eoCount}};
  for (const auto& a : kAggregates)
    if (ExprSameName(name, a.name)) return a.code;
  return 0;
}

bool HasOnlyTrailingWildcards(uint16_t languageId, uint16_t sortId, const std::string& text,
                              char wildcard) {
  if (text.empty()) return false;
  size_t first = text.find(wildcard);
  if (first == std::string::npos) return false;
  if (first == text.size() - 1) return true;
  const std::string one(1, wildcard);
  for (size_t i = first; i < text.size(); ++i)
    if (ExprCompareText(languageId, sortId, std::string_view(text).substr(i, 1), false, 0, one) !=
        0)
      return false;
  return true;
}
