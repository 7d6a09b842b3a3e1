// Expression tree utilities: freeing, copying, comparing and structural tests.
#include "dbengine/sql/exprTree.h"

#include <algorithm>
#include <cmath>

#include "dbengine/sql/exprEval.h"
#include "dbengine/sql/exprFunctions.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/exprTypes.h"
#include "dbengine/sql/fieldBcd.h"
#include "dbengine/sql/sqlLiterals.h"

// Works bottom-up: both operands and the arguments go back to the pool before the token itself.
// The pool is shared by all threads, so once a token is pushed another thread may pop it, and
// nothing of it may be read afterwards. SourceTable and SubQuery are not released here.
void FreeExpTokenTree(TExpToken*& token) {
  if (token == nullptr) return;
  FreeExpTokenTree(token->Left);
  FreeExpTokenTree(token->Right);
  for (TExpToken*& arg : token->Arguments)
    FreeExpTokenTree(arg);
  // The entries refer to tokens already handed back, so the list is emptied before the token joins
  // them in the pool.
  token->Arguments.clear();
  PushExpToken(token);
}

// Returns a tree the caller owns, or nil for nil. Only tokens are duplicated: SourceTable and
// SubQuery in the copy point to the same objects as in the source.
TExpToken* CopyExpTokenTree(const TExpToken* token) {
  if (token == nullptr) return nullptr;
  TExpTreePtr copy(PopExpTokenCopy(*token));
  // Detach the borrowed children first, so that a failure below frees only copies.
  copy->Left = copy->Right = nullptr;
  // Keeps the argument count with nil entries, so positions stay the same and a half-filled list
  // can still be freed.
  copy->Arguments.assign(token->Arguments.size(), nullptr);
  copy->Left = CopyExpTokenTree(token->Left);
  copy->Right = CopyExpTokenTree(token->Right);
  for (size_t i = 0; i < token->Arguments.size(); ++i)
    copy->Arguments[i] = CopyExpTokenTree(token->Arguments[i]);
  return copy.release();
}

// Compares by structure, not by meaning: operands must stand in the same order, so "a AND b"
// differs from "b AND a". Two nil trees are equal, a nil and a non-nil one are not. The node test
// comes last, after all children have matched, and it does not look at Text.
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
// Nil entries are legal in an argument list and count as not matching.
bool AnyArgument(const TExpToken* t, bool (*test)(const TExpToken*)) {
  for (const TExpToken* a : t->Arguments)
    if (a && test(a)) return true;
  return false;
}

bool IsAggregateCode(uint8_t op) {
  const TExprFunction* f = FunctionOfCode(op);
  return f != nullptr && f->Aggregate;
}
}  // namespace

// Takes ownership of condition. Calls build a left-deep chain: adding A, B and C in turn gives (A
// AND B) AND C.
void AddAndCondition(TExpTreePtr& holder, TExpToken* condition) {
  if (!holder) {
    holder.reset(condition);
    return;
  }
  TExpToken* op = PopExpToken();
  op->Text = "AND";
  op->Kind = ekBinaryOperator;
  op->OpCode = eoAnd;
  op->DataType = kdtBoolean;
  // DataSize can be set directly because a popped token already has its 256-byte reserve, far more
  // than the two bytes of a Boolean.
  op->DataSize = 2;
  op->Left = holder.release();
  op->Right = condition;
  holder.reset(op);
}

// Relies on the six comparison codes being consecutive, eoEqual (3) to eoLessOrEqual (8). A new
// operator code must not be placed between them.
bool IsComparisonOperator(uint8_t op) {
  return op >= eoEqual && op <= eoLessOrEqual;
}

// The operator to use when the two operands change sides, not its negation: 5 < Qty becomes Qty >
// 5. Equality and inequality are symmetric and come back unchanged, as does any code that is not a
// comparison.
uint8_t MirroredComparison(uint8_t op) {
  switch (op) {
    case eoGreater:
      return eoLess;
    case eoLess:
      return eoGreater;
    case eoGreaterOrEqual:
      return eoLessOrEqual;
    case eoLessOrEqual:
      return eoGreaterOrEqual;
    default:
      return op;
  }
}

// Decides whether an operand can be folded without a row. Sub-selects and ekCompareWithOptions
// nodes fall to the default and answer false, so ask this of the tree before Prepare has rewritten
// it.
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
      // The function's own code is tested first, then its arguments, so an aggregate nested in an
      // ordinary function, as in ROUND(SUM(x)), is found too.
      return IsAggregateCode(t->OpCode) || AnyArgument(t, HasAggregate);
    case ekPredicate:
      return AnyArgument(t, HasAggregate);
    default:
      return false;
  }
}

// Searches depth first, left before right and arguments in list order. The result still belongs to
// the tree and must not be freed on its own.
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
  // NOT inverts the answer of its operand, following De Morgan: NOT (a AND b) counts as an OR
  // condition, NOT (a OR b) does not. Any other operand that is not an OR, such as a single
  // comparison, also gives true under NOT.
  if (t->Kind == ekUnaryOperator && t->OpCode == eoNot) return !IsOrCondition(t->Left);
  return false;
}

// Climbs the Parent links, so these must be set before the call. The climb passes through binary
// operators only and ends with false at any other kind of node; a NOT token passed in directly
// counts as well.
bool IsUnderNot(const TExpToken* t) {
  if (t == nullptr) return false;
  if (t->Kind == ekUnaryOperator && t->OpCode == eoNot) return true;
  if (t->Kind == ekBinaryOperator) return IsUnderNot(t->Parent);
  return false;
}

// Zero, the value of eoNone, stands for both an unknown name and a function that is not an
// aggregate.
uint8_t AggregateCodeOfName(const std::string& name) {
  const TExprFunction* f = FunctionNamed(name);
  return f != nullptr && f->Aggregate ? f->OpCode : 0;
}

// True when nothing but wildcards follows the first one: "AB*" and "AB**" qualify, "A*B*" does not
// because B follows the wildcard at index 1. A text without a wildcard gives false.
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

// ---------------------------------------------------------------- filter preparation

namespace {

// Filled by position in PrepareFilterTree and FoldConstantOperand. The two ids have the same type,
// so changing their order here would compile and silently exchange them.
struct TFoldContext {
  void* context;
  TColumnValueCallback columnValue;
  uint16_t sortId;
  uint16_t languageId;
};

// A folded comparison constant: the constant in the target's type with the
// operator to use, or a fixed outcome for every row (fixed 0 or 1).
struct TFolded {
  TExpTreePtr constant;
  uint8_t op = eoNone;
  // At -1 the constant and op are to be used; at 0 or 1 they are to be ignored and the whole
  // comparison replaced.
  int fixed = -1;
};

// Places the constant c on the grid of values the target type can hold (whole
// numbers, BCD steps of its scale, whole days): x is c in grid steps, lo..hi
// the grid's range. False for pairs without such a grid.
bool OnGrid(const TExpToken* target, const TExpToken* c, long double& x, long double& lo,
            long double& hi) {
  using namespace exprtype;
  const uint8_t tt = target->DataType, ct = c->DataType;
  if (IsWholeType(tt) && IsNumericType(ct)) {
    x = NumericValue(c);
    int64_t low = 0, high = 0;
    WholeRange(tt, low, high);
    lo = static_cast<long double>(low), hi = static_cast<long double>(high);
    // Infinity and NaN have no place on the grid, and rounding or clamping them would invent a
    // bound.
    return std::isfinite(static_cast<double>(x));
  }
  if (tt == kdtBcd && IsNumericType(ct)) {
    int scale = std::min<int>(target->Scale, 4);
    // A FLOAT becomes the nearest 1/10000 first, as a BCD value holds it:
    // 12.34 is 1234 hundredths, not a hair below.
    long double units = NumericValue(c) * 10000.0L;
    if (ct == kdtFloat) units = std::nearbyint(units);
    // Units are ten-thousandths, so a target scale of 2 divides by 100: 2.5 is 25000 units and 250
    // steps. The limits below are the int64 range of units, divided the same way.
    x = units / std::pow(10.0L, 4 - scale);
    hi = static_cast<long double>(INT64_MAX) / std::pow(10.0L, 4 - scale);
    lo = -hi;
    return std::isfinite(static_cast<double>(x));
  }
  if (tt == kdtDate && ct == kdtTimeStamp) {
    // The time of day becomes the fraction of x, so a timestamp at noon lies halfway between two
    // dates and equals neither.
    x = static_cast<long double>(c->ValueF64()) / sqldate::kMsPerDay;
    lo = 1, hi = sqldate::kMaxDayNumber;
    return std::isfinite(static_cast<double>(x));
  }
  return false;
}

// Writes grid step v as a value of the target's type into c.
void PutOnGrid(const TExpToken* target, long double v, TExpToken* c) {
  c->DataType = target->DataType;
  c->SubType = target->SubType;
  c->Scale = target->Scale;
  c->IsNull = false;
  // The old value may be longer than the new one, for example an 8-byte FLOAT replaced by a 2-byte
  // integer, so its bytes are cleared first. Whatever is needed from the old value must have been
  // read by now.
  c->ZeroValue(c->ReservedBytes());
  switch (target->DataType) {
    case kdtSmallInt:
      c->SetDataSize(2);
      c->PutI16(static_cast<int16_t>(v));
      break;
    case kdtWord:
      c->SetDataSize(2);
      c->PutU16(static_cast<uint16_t>(v));
      break;
    case kdtInteger:
    case kdtDate:
      c->SetDataSize(4);
      c->PutI32(static_cast<int32_t>(v));
      break;
    case kdtLargeInt:
      c->SetDataSize(8);
      c->PutI64(static_cast<int64_t>(v));
      break;
    case kdtBcd: {
      int scale = std::min<int>(target->Scale, 4);
      c->SetDataSize(kluis::kBcdSize);
      // Turns steps back into ten-thousandths, the reverse of OnGrid: 250 steps at scale 2 are
      // 25000. Rounding in the multiplication may pass the int64 limit, hence the clamp before the
      // cast.
      long double amount = v * std::pow(10.0L, 4 - scale);
      amount = std::clamp(amount, -9223372036854775807.0L, 9223372036854775807.0L);
      CurrToFieldBcd(scale, c->Value(), static_cast<int64_t>(amount));
      break;
    }
    default:
      break;
  }
}

// The remaining conversions between compatible comparison operands, all exact.
void ConvertFoldedConstant(const TExpToken* target, TExpToken* c) {
  using namespace exprtype;
  if (target->DataType == kdtTimeStamp && c->DataType == kdtDate) {
    // The value is read before the buffer is rewritten, since source and result share the same
    // bytes.
    double ts = static_cast<double>(c->ValueI32()) * sqldate::kMsPerDay;
    c->SetDataSize(8);
    c->PutF64(ts);
  } else if (target->DataType == kdtFloat && IsNumericType(c->DataType)) {
    double f = static_cast<double>(NumericValue(c));
    c->SetDataSize(8);
    c->PutF64(f);
  } else {
    return;  // other pairs keep their value bytes
  }
  // Reached only when the bytes were rewritten. Giving the target's type to untouched bytes would
  // make them read as something else.
  c->DataType = target->DataType;
  c->SubType = target->SubType;
  c->Scale = target->Scale;
}

// Folds the constant side of "target op operand" so that it keeps the
// comparison's meaning: Qty >= 2.5 on whole numbers reads Qty >= 3, Qty = 2.5
// holds for no row, and a bound beyond the type's range clamps to it.
TFolded FoldForComparison(uint8_t op, const TExpToken* target, const TExpToken* operand,
                          const TFoldContext& f) {
  TFolded out;
  out.op = op;
  // No row is passed, so operand must not refer to a column; the callers in Prepare check this
  // with HasColumnReference.
  out.constant.reset(
      EvaluateExpression(operand, nullptr, f.context, f.sortId, f.languageId, f.columnValue));
  TExpToken* c = out.constant.get();
  // NULL, text and values already in the target's type go back as evaluated, with the operator
  // unchanged. A NULL therefore never leads to a fixed outcome.
  if (c->IsNull || c->DataType == kdtString || c->DataType == target->DataType ||
      c->DataType == kdtNone)
    return out;
  long double x, lo, hi;
  if (!OnGrid(target, c, x, lo, hi)) {
    ConvertFoldedConstant(target, c);
    return out;
  }
  const long double down = std::floor(x), up = std::ceil(x);
  // Moves out away, so its result has to be returned at once.
  auto fixed = [&](bool value) {
    out.fixed = value ? 1 : 0;
    return std::move(out);
  };
  long double bound;
  switch (op) {
    case eoEqual:
    case eoNotEqual:
      // A fraction or a value out of range can equal no value of the type, so "=" fails and "<>"
      // holds throughout.
      if (down != x || x < lo || x > hi) return fixed(op == eoNotEqual);
      bound = x;
      break;
    case eoGreater:
      // Rounding down keeps a strict bound exact: Qty > 2.5 becomes Qty > 2, which still admits 3.
      // At or above the top of the range nothing greater exists.
      if (down >= hi) return fixed(false);
      if (down < lo) {
        // A bound below the range cannot be stored in the type, and "> lo" would lose lo itself,
        // so the operator changes to include it. For a range of -32768 to 32767, Qty > -40000
        // becomes Qty >= -32768.
        out.op = eoGreaterOrEqual;
        bound = lo;
      } else {
        bound = down;
      }
      break;
    case eoGreaterOrEqual:
      if (up > hi) return fixed(false);
      bound = std::max(up, lo);
      break;
    case eoLess:
      // The mirror image of eoGreater: Qty < 2.5 becomes Qty < 3, and a bound above the range
      // becomes "<= hi".
      if (up <= lo) return fixed(false);
      if (up > hi) {
        out.op = eoLessOrEqual;
        bound = hi;
      } else {
        bound = up;
      }
      break;
    default:  // eoLessOrEqual
      if (down < lo) return fixed(false);
      bound = std::min(down, hi);
      break;
  }
  PutOnGrid(target, bound, c);
  return out;
}

TExpToken* BooleanConstant(bool value) {
  TExpToken* t = PopExpToken();
  t->Kind = ekConstant;
  t->Text = value ? "True" : "False";
  t->DataType = kdtBoolean;
  t->DataSize = 2;
  t->PutU16(value ? 1 : 0);
  return t;
}

bool IsComparisonOp(uint8_t op) {
  return op >= eoEqual && op <= eoLessOrEqual;
}

TExpToken* Prepare(const TExpToken* t, const TFoldContext& f, bool noPartialCompare,
                   bool caseInsensitive);

// Arguments that depend on a row are prepared recursively; the rest are evaluated now and brought
// to the type of target, which must not be nil in that case.
TExpToken* PrepareOrFold(const TExpToken* arg, const TExpToken* target, const TFoldContext& f,
                         bool noPartial, bool caseInsensitive) {
  if (arg == nullptr) return nullptr;
  if (HasColumnReference(arg)) return Prepare(arg, f, noPartial, caseInsensitive);
  return FoldConstantOperand(target, arg, f.context, f.sortId, f.languageId, f.columnValue);
}

// Builds a new tree that the caller owns and leaves t unchanged. Constants are folded on the right
// of comparisons, in function arguments and in predicate operands after the first; a constant on
// the left of a comparison is only copied.
TExpToken* Prepare(const TExpToken* t, const TFoldContext& f, bool noPartial,
                   bool caseInsensitive) {
  if (t == nullptr) return nullptr;
  TExpTreePtr r(PopExpToken());
  r->Assign(*t);
  // Assign copied the child pointers, which still belong to the source tree. They must be dropped
  // before anything can free r, or the source's nodes would go to the pool with it.
  r->Left = r->Right = nullptr;
  r->Arguments.clear();
  switch (t->Kind) {
    case ekUnaryOperator:
      r->Left = Prepare(t->Left, f, noPartial, caseInsensitive);
      break;
    case ekBinaryOperator:
      if (!IsComparisonOp(t->OpCode)) {
        r->Left = Prepare(t->Left, f, noPartial, caseInsensitive);
        r->Right = Prepare(t->Right, f, noPartial, caseInsensitive);
        break;
      }
      r->Left = Prepare(t->Left, f, noPartial, caseInsensitive);
      if (HasColumnReference(t->Right)) {
        r->Right = Prepare(t->Right, f, noPartial, caseInsensitive);
      } else {
        TFolded folded = FoldForComparison(t->OpCode, t->Left, t->Right, f);
        // Returning here also frees r with the left operand already built for it.
        if (folded.fixed >= 0) return BooleanConstant(folded.fixed == 1);
        // The operator changes only from ">" or "<" to the form that includes the bound, so these
        // two texts are enough. Text is set before OpCode because the test needs the old code.
        if (folded.op != r->OpCode) r->Text = folded.op == eoGreaterOrEqual ? "> =" : "< =";
        r->OpCode = folded.op;
        r->Right = folded.constant.release();
      }
      // Looks at the folded operand, so a text expression without columns counts as a constant
      // here. A constant marked as a parameter is left alone, and a "*" at its end is not taken as
      // a wildcard.
      if ((r->OpCode == eoEqual || r->OpCode == eoNotEqual) && r->Right->Kind == ekConstant &&
          r->Right->DataType == kdtString && !r->Right->IsParameter) {
        std::string text = r->Right->ValueText();
        bool wildcard = HasOnlyTrailingWildcards(f.languageId, f.sortId, text, '*');
        if (caseInsensitive || wildcard) {
          r->Kind = ekCompareWithOptions;
          r->CaseInsensitive = caseInsensitive;
          r->CompareLength = 0;
          // Name = 'AB*' becomes a comparison with 'AB' over 2 characters. With partial comparison
          // switched off the "*" stays in the text and length 0 compares the whole of it.
          if (!noPartial && wildcard) {
            while (!text.empty() && text.back() == '*')
              text.pop_back();
            r->Right->PutText(text);
            r->CompareLength = exprtext::Utf8Length(text);
          }
        }
      }
      break;
    case ekFunction:
      // Each argument is its own target, so a constant expression is folded towards the type it
      // already declares.
      for (const TExpToken* a : t->Arguments)
        r->Arguments.push_back(PrepareOrFold(a, a, f, noPartial, caseInsensitive));
      break;
    case ekPredicate: {
      const TExpToken* operand = t->GetArgument(0);
      r->Arguments.push_back(Prepare(operand, f, noPartial, caseInsensitive));
      switch (t->OpCode) {
        case eoLike:
        case eoNotLike: {
          r->Arguments.push_back(
              PrepareOrFold(t->GetArgument(1), operand, f, noPartial, caseInsensitive));
          TExpToken* pattern = r->Arguments[1];
          if (pattern && pattern->Kind == ekConstant && pattern->DataType == kdtString &&
              !pattern->IsParameter) {
            std::string text = pattern->ValueText();
            std::string prefix = text;
            while (!prefix.empty() && prefix.back() == '%')
              prefix.pop_back();
            // "_" inside the prefix matches any character: no prefix comparison then.
            if (HasOnlyTrailingWildcards(f.languageId, f.sortId, text, '%') && !prefix.empty() &&
                prefix.find('_') == std::string::npos) {
              r->Kind = ekCompareWithOptions;
              r->OpCode = t->OpCode == eoLike ? eoEqual : eoNotEqual;
              r->Left = r->Arguments[0];
              r->Right = r->Arguments[1];
              // The two tokens now belong to Left and Right. Leaving them in the list as well
              // would free them twice.
              r->Arguments.clear();
              r->Right->PutText(prefix);
              r->CompareLength = exprtext::Utf8Length(prefix);
              // LIKE ignores case under language 0; the prefix comparison must too.
              r->CaseInsensitive = f.languageId == 0;
            }
          }
          break;
        }
        case eoIn:
        case eoNotIn: {
          for (size_t i = 1; i < t->ArgumentCount(); ++i) {
            const TExpToken* a = t->Arguments[i];
            if (a == nullptr || HasColumnReference(a)) {
              r->Arguments.push_back(Prepare(a, f, noPartial, caseInsensitive));
              continue;
            }
            // Values are tested as for "=": on a whole-number column, IN (1, 2.5, 3) keeps 1 and
            // 3. A NULL is never fixed and stays in the list.
            TFolded folded = FoldForComparison(eoEqual, operand, a, f);
            if (folded.fixed < 0) r->Arguments.push_back(folded.constant.release());
            // a value the operand can never equal drops out of the list
          }
          // Only the tested operand is left, so no value can match: IN is false and NOT IN is
          // true.
          if (r->Arguments.size() == 1) return BooleanConstant(t->OpCode == eoNotIn);
          break;
        }
        case eoBetween:
        case eoNotBetween: {
          const uint8_t ops[] = {eoGreaterOrEqual, eoLessOrEqual};
          for (size_t i = 1; i <= 2; ++i) {
            const TExpToken* a = t->GetArgument(i);
            if (a == nullptr || HasColumnReference(a)) {
              r->Arguments.push_back(Prepare(a, f, noPartial, caseInsensitive));
              continue;
            }
            // Each bound is folded as its own comparison, so BETWEEN 2.5 AND 7.5 on whole numbers
            // becomes 3 and 7. These two operators are never changed by folding and never give a
            // fixed 1, so only 0, a bound no value can meet, needs handling.
            TFolded folded = FoldForComparison(ops[i - 1], operand, a, f);
            if (folded.fixed == 0) return BooleanConstant(t->OpCode == eoNotBetween);
            r->Arguments.push_back(folded.constant.release());
          }
          break;
        }
        default:  // IN and NOT IN with a sub-select
          for (size_t i = 1; i < t->ArgumentCount(); ++i)
            r->Arguments.push_back(Prepare(t->Arguments[i], f, noPartial, caseInsensitive));
          break;
      }
      break;
    }
    default:
      break;
  }
  return r.release();
}

}  // namespace

// The result is a separate tree that the caller must free. Pass a tree that has not been prepared
// before: ekCompareWithOptions nodes are copied without their operands.
TExpToken* PrepareFilterTree(const TExpToken* token, void* context,
                             TColumnValueCallback columnValue, bool noPartialCompare,
                             bool caseInsensitive, uint16_t sortId, uint16_t languageId) {
  TFoldContext f{context, columnValue, sortId, languageId};
  return Prepare(token, f, noPartialCompare, caseInsensitive);
}

// Folds as for "=" because that accepts only exact conversions, where the ordering operators would
// round. The caller owns the result and must check its DataType: 2.5 against a whole-number target
// comes back as 2.5 in its own type.
TExpToken* FoldConstantOperand(const TExpToken* target, const TExpToken* operand, void* context,
                               uint16_t sortId, uint16_t languageId,
                               TColumnValueCallback columnValue) {
  TFoldContext f{context, columnValue, sortId, languageId};
  TFolded folded = FoldForComparison(eoEqual, target, operand, f);
  if (folded.fixed >= 0) {
    // No value of the target's type equals it: keep the value as it is, so a
    // comparison with it still answers exactly.
    return EvaluateExpression(operand, nullptr, context, sortId, languageId, columnValue);
  }
  return folded.constant.release();
}
