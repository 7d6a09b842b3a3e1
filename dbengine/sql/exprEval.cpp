// Expression evaluation: the frame, the operators and the predicates.
#include "dbengine/sql/exprEval.h"

#include <cmath>
#include <cstring>

#include "dbengine/kluisUtils.h"
#include "dbengine/sql/exprConvert.h"
#include "dbengine/sql/exprFunctions.h"
#include "dbengine/sql/exprHost.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/exprTypes.h"
#include "dbengine/sql/fieldBcd.h"
#include "dbengine/sql/sqlLiterals.h"
#include "kluis/kluisError.h"
#include "platform/scopeGuard.h"

using namespace exprtype;

namespace exprvalue {

void RaiseOverflow(const std::string& what) {
  RaiseSqlError("Arithmetic overflow in the expression " + what);
}

// At least eight bytes are zeroed even when the declared size is smaller, so reading a NULL of no
// size as a 64-bit number, a double or a flag finds zero.
void SetNull(TExpToken* r) {
  r->IsNull = true;
  r->ZeroValue(std::max(r->DataSize, 8));
}

// Writes only the flag and the value word; the caller has to have given the result its BOOLEAN
// type and size.
void SetBool(TExpToken* r, bool b) {
  r->IsNull = false;
  r->PutU16(b ? 1 : 0);
}

// IsNull is not consulted. A NULL made by SetNull still reads as false, because its value bytes
// are zero.
bool Truth(const TExpToken* t) {
  return t->ValueU16() != 0;
}

int64_t Amount(const TExpToken* t) {
  return FieldBcdToCurr(t->Value());
}

// The amount arrives in 128 bits so that callers can add, multiply or negate first and leave the
// one range check to this place. An amount of 123400 stands for 12.34.
void PutCurrency(TExpToken* r, __int128 amount, const TExpToken* node) {
  if (amount > INT64_MAX || amount < INT64_MIN) RaiseOverflow("'" + node->Text + "'");
  r->SetDataSize(kluis::kBcdSize);
  CurrToFieldBcd(r->Scale, r->Value(), static_cast<int64_t>(amount));
}

// The test is made in 128 bits before narrowing, so a huge offset is reported instead of wrapping
// round to a day that looks valid.
int32_t CheckedDay(__int128 day, const TExpToken* node) {
  if (day < 1 || day > sqldate::kMaxDayNumber) RaiseOverflow("'" + node->Text + "'");
  return static_cast<int32_t>(day);
}

// Floor, not truncation, keeps instants before day 0 on their own day: -1 ms belongs to day -1.
// The finite and 1e18 tests come first because converting NaN or too large a double to an integer
// is undefined. The day may still lie outside the calendar; CheckedDay tests that.
int64_t StampDay(double ts, const TExpToken* node) {
  if (!std::isfinite(ts) || std::fabs(ts) > 1e18) RaiseOverflow("'" + node->Text + "'");
  return static_cast<int64_t>(std::floor(ts / sqldate::kMsPerDay));
}

}  // namespace exprvalue

using namespace exprvalue;

namespace {

// The whole value of an integer, date or time token.
int64_t Whole(const TExpToken* t) {
  // WORD and BOOLEAN are read unsigned, so 65535 stays positive. Everything not listed is read as
  // 32 bits, which fits INTEGER, DATE and TIME but not a float or BCD value; callers sort those
  // out first.
  switch (t->DataType) {
    case kdtSmallInt:
      return t->ValueI16();
    case kdtWord:
    case kdtBoolean:
      return t->ValueU16();
    case kdtLargeInt:
      return t->ValueI64();
    default:
      return t->ValueI32();
  }
}

// Goes by the data type alone, whereas IsStringOrMemo, used for comparisons, also looks at the
// subtype.
bool IsText(const TExpToken* t) {
  return t->DataType == kdtString || t->DataType == kdtBlob;
}

int Sign(long double d) {
  return d < 0 ? -1 : d > 0 ? 1 : 0;
}

// -2 when the two values cannot be compared.
int CompareValues(const TExpToken* l, const TExpToken* r, uint16_t sortId, uint16_t languageId) {
  uint8_t lt = l->DataType, rt = r->DataType;
  if (IsStringOrMemo(lt, l->SubType) && IsStringOrMemo(rt, r->SubType))
    return ExprCompareText(languageId, sortId, l->ValueText(), false, 0, r->ValueText());
  if (IsNumericType(lt) && IsNumericType(rt)) {
    // With a BCD value on either side both are compared in 1/10000 units, so the BCD side stays a
    // whole number: BCD 1.5 against INTEGER 2 becomes 15000 - 20000, giving -1.
    if (lt == kdtBcd || rt == kdtBcd) {
      long double a = lt == kdtBcd ? Amount(l) : NumericValue(l) * 10000.0L;
      long double b = rt == kdtBcd ? Amount(r) : NumericValue(r) * 10000.0L;
      return Sign(a - b);
    }
    if (lt == kdtFloat || rt == kdtFloat) return Sign(NumericValue(l) - NumericValue(r));
    // Compared directly rather than by the sign of a difference, which could overflow for two
    // LARGEINT values far apart.
    int64_t a = Whole(l), b = Whole(r);
    return a < b ? -1 : a > b ? 1 : 0;
  }
  // Puts a date on the timestamp's millisecond scale, so a date compares as the first instant of
  // its day.
  auto stamp = [](const TExpToken* t) {
    return t->DataType == kdtDate ? static_cast<long double>(t->ValueI32()) * sqldate::kMsPerDay
                                  : static_cast<long double>(t->ValueF64());
  };
  if ((lt == kdtDate || lt == kdtTimeStamp) && (rt == kdtDate || rt == kdtTimeStamp)) {
    if (lt == kdtDate && rt == kdtDate)
      return Sign(static_cast<long double>(l->ValueI32()) - r->ValueI32());
    return Sign(stamp(l) - stamp(r));
  }
  if (lt == kdtTime && rt == kdtTime)
    return Sign(static_cast<long double>(l->ValueI32()) - r->ValueI32());
  // The 1 means only "different", not "greater"; Compare turns down ordering operators for a
  // BOOLEAN left side before it gets here.
  if (lt == kdtBoolean && rt == kdtBoolean) return (Truth(l) == Truth(r)) ? 0 : 1;
  if (IsBytesType(lt) && IsBytesType(rt)) {
    // The left operand's size sets the length compared. A right buffer shorter than that counts as
    // different at once, which keeps memcmp from reading past its end.
    int32_t n = std::max(l->DataSize, 0);
    if (n > r->ReservedBytes()) return 1;
    int c = std::memcmp(l->Value(), r->Value(), static_cast<size_t>(n));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  return -2;
}

// Two-valued comparison: the outcome is true or false, never unknown. For equality NULL matches
// NULL, so NULL = NULL is true, NULL = 5 is false and NULL <> 5 is true. For the ordering
// operators a single NULL among non-text operands gives false, while text goes on to CompareValues
// with whatever ValueText returns.
bool Compare(uint8_t op, const TExpToken* l, const TExpToken* r, uint16_t sortId,
             uint16_t languageId) {
  const bool textual =
      IsStringOrMemo(l->DataType, l->SubType) && IsStringOrMemo(r->DataType, r->SubType);
  if (op == eoEqual || op == eoNotEqual) {
    bool equal;
    if (l->IsNull || r->IsNull) {
      equal = l->IsNull && r->IsNull;
    } else {
      int c = CompareValues(l, r, sortId, languageId);
      // Leaves before the negation below, so values that cannot be compared are false for both =
      // and <>.
      if (c == -2) return false;
      equal = c == 0;
    }
    return op == eoEqual ? equal : !equal;
  }
  if (!textual && l->IsNull != r->IsNull) return false;
  // BOOLEAN and byte values have equality but no order.
  if (l->DataType == kdtBoolean || IsBytesType(l->DataType)) return false;
  // Two NULLs compare their zero values, whatever the type: a NULL column
  // against the NULL literal (which has none) is as against a typed NULL.
  if (!textual && l->IsNull) return op == eoGreaterOrEqual || op == eoLessOrEqual;
  int c = CompareValues(l, r, sortId, languageId);
  if (c == -2) return false;
  switch (op) {
    case eoGreater:
      return c > 0;
    case eoLess:
      return c < 0;
    case eoGreaterOrEqual:
      return c >= 0;
    default:
      return c <= 0;
  }
}

// Only LARGEINT gets the 64-bit bounds, any other type the 32-bit ones: 2147483647 + 1 raises the
// error for INTEGER but is stored for LARGEINT.
int64_t CheckedWhole(__int128 v, uint8_t type, const TExpToken* node) {
  int64_t lo = type == kdtLargeInt ? INT64_MIN : INT32_MIN,
          hi = type == kdtLargeInt ? INT64_MAX : INT32_MAX;
  if (v < lo || v > hi) RaiseOverflow("'" + node->Text + "'");
  return static_cast<int64_t>(v);
}

// The remainder takes the sign of the dividend, so a negative one is moved up by a day: 01:00 less
// two hours is -3600000 ms, which becomes 82800000, or 23:00.
int32_t WrapTime(__int128 ms) {
  __int128 r = ms % sqldate::kMsPerDay;
  return static_cast<int32_t>(r < 0 ? r + sqldate::kMsPerDay : r);
}

// The whole operand moving a date or time, negated for a subtraction.
__int128 Moved(uint8_t op, const TExpToken* x) {
  // The value is widened before the minus sign is applied, because the lowest LARGEINT has no
  // 64-bit negative.
  return op == eoSubtract ? -static_cast<__int128>(Whole(x)) : static_cast<__int128>(Whole(x));
}

// Amount a / b rounded to the nearest unit, halves to even.
__int128 DivideRounded(__int128 a, __int128 b) {
  // b must not be zero. The direction comes from the operands' signs, since q may be 0 and carry
  // none. 25 / 10 leaves a tie on the even 2 and stays 2; 35 / 10 ties on 3 and goes to 4; -6 / 10
  // has q = 0 and goes to -1.
  __int128 q = a / b, r = a % b;
  __int128 twice = (r < 0 ? -r : r) * 2, absB = b < 0 ? -b : b;
  if (twice > absB || (twice == absB && (q & 1) != 0)) q += ((a < 0) != (b < 0)) ? -1 : 1;
  return q;
}

// The result's type, settled before the call, picks the branch; the operand types then choose the
// case within it. Each branch works in a wider type and checks the range before it stores.
void Arithmetic(uint8_t op, const TExpToken* l, const TExpToken* r, TExpToken* res) {
  const uint8_t lt = l->DataType, rt = r->DataType, type = res->DataType;
  // Joining texts comes before the NULL test, so a NULL text operand is joined as whatever
  // ValueText returns for it instead of taking the SetNull path below.
  if (op == eoAdd && IsText(l) && IsText(r)) {
    if (type == kdtNone) {
      res->IsNull = true;
      return;
    }
    res->PutText(l->ValueText() + r->ValueText());
    return;
  }
  if (type == kdtNone || l->IsNull || r->IsNull) {
    SetNull(res);
    return;
  }
  res->IsNull = false;
  switch (type) {
    case kdtInteger:
    case kdtLargeInt: {
      if (op == eoSubtract && lt == kdtDate && rt == kdtDate) {
        res->PutI32(l->ValueI32() - r->ValueI32());
        return;
      }
      // The difference in milliseconds is not wrapped and may be negative: 08:00 - 09:00 gives
      // -3600000.
      if (op == eoSubtract && lt == kdtTime && rt == kdtTime) {
        res->PutI32(l->ValueI32() - r->ValueI32());
        return;
      }
      // Counts whole days: the floor drops the time of day, so day 100 at 18:00 less day 98 gives
      // 2.
      if (op == eoSubtract && lt == kdtTimeStamp && rt == kdtDate) {
        int64_t day = static_cast<int64_t>(std::floor(l->ValueF64() / sqldate::kMsPerDay));
        res->PutI32(static_cast<int32_t>(
            CheckedWhole(static_cast<__int128>(day) - r->ValueI32(), kdtInteger, res)));
        return;
      }
      // Only the timestamp's time of day takes part: what remains after removing its whole days,
      // less the time. Any day at 06:00 less 05:00 gives 21600000 - 18000000 = 3600000 ms.
      if (op == eoSubtract && lt == kdtTimeStamp && rt == kdtTime) {
        double ts = l->ValueF64();
        int64_t ms =
            static_cast<int64_t>(ts - static_cast<double>(StampDay(ts, res)) * sqldate::kMsPerDay);
        res->PutI32(static_cast<int32_t>(ms - r->ValueI32()));
        return;
      }
      // The product of two 64-bit values fits in 128 bits, so the result is exact until
      // CheckedWhole tests it against the result type.
      __int128 a = Whole(l), b = Whole(r), v;
      v = op == eoAdd ? a + b : op == eoSubtract ? a - b : a * b;
      int64_t checked = CheckedWhole(v, type, res);
      if (type == kdtInteger)
        res->PutI32(static_cast<int32_t>(checked));
      else
        res->PutI64(checked);
      return;
    }
    case kdtFloat: {
      // Handled before the general case because NumericValue does not know timestamps and would
      // read one as a 32-bit integer. The result is in milliseconds.
      if (op == eoSubtract && lt == kdtTimeStamp && rt == kdtTimeStamp) {
        res->PutF64(l->ValueF64() - r->ValueF64());
        return;
      }
      long double a = NumericValue(l), b = NumericValue(r), v;
      if (op == eoDivide) {
        // Division by zero gives NULL, not an error; the BCD branch does the same.
        if (b == 0) {
          SetNull(res);
          return;
        }
        v = a / b;
      } else {
        v = op == eoAdd ? a + b : op == eoSubtract ? a - b : a * b;
      }
      res->PutF64(static_cast<double>(v));
      return;
    }
    case kdtBcd: {
      // Both sides are brought to 1/10000 units; an operand that is not BCD is read as a whole
      // number.
      __int128 a = lt == kdtBcd ? Amount(l) : static_cast<__int128>(Whole(l)) * 10000;
      __int128 b = rt == kdtBcd ? Amount(r) : static_cast<__int128>(Whole(r)) * 10000;
      __int128 v;
      switch (op) {
        case eoAdd:
          v = a + b;
          break;
        case eoSubtract:
          v = a - b;
          break;
        case eoMultiply:
          // Amounts reach 2^63 and a LARGEINT operand counts 10^4 times its
          // value, so the product can leave 128 bits; its result then
          // certainly leaves the BCD range.
          if (__builtin_mul_overflow(a, b, &v)) RaiseOverflow("'" + res->Text + "'");
          // The product of two amounts carries the factor 10000 twice, so one is divided out: 1.5
          // * 2 is 15000 * 20000 = 300000000, which becomes 30000, or 3.
          v = DivideRounded(v, 10000);
          break;
        default:
          if (b == 0) {
            SetNull(res);
            return;
          }
          // Scaling the dividend up first keeps the four decimals: 1 / 3 is 100000000 / 30000,
          // rounded to 3333, or 0.3333. Dividing first would lose them.
          v = DivideRounded(a * 10000, b);
          break;
      }
      PutCurrency(res, v, res);
      return;
    }
    case kdtDate: {
      // The date may stand on either side, as in 5 + date, so the operands are told apart by type.
      // The time and timestamp branches do likewise.
      const TExpToken* date = lt == kdtDate ? l : r;
      const TExpToken* days = lt == kdtDate ? r : l;
      res->PutI32(CheckedDay(date->ValueI32() + Moved(op, days), res));
      return;
    }
    case kdtTime: {
      const TExpToken* time = lt == kdtTime ? l : r;
      const TExpToken* ms = lt == kdtTime ? r : l;
      // Times wrap round midnight instead of raising an error: 23:00 plus 7200000 ms is 01:00.
      res->PutI32(WrapTime(time->ValueI32() + Moved(op, ms)));
      return;
    }
    case kdtTimeStamp: {
      const TExpToken* stamp = lt == kdtTimeStamp ? l : r;
      const TExpToken* days = lt == kdtTimeStamp ? r : l;
      __int128 n = Moved(op, days);
      double ts = stamp->ValueF64();
      // Called only for the error it raises; its result is dropped. It has to precede the store so
      // that no timestamp outside the calendar is written.
      CheckedDay(StampDay(ts, res) + n, res);
      res->PutF64(ts + static_cast<double>(n) * sqldate::kMsPerDay);
      return;
    }
    default:
      SetNull(res);
      return;
  }
}

void Unary(uint8_t op, const TExpToken* o, TExpToken* r) {
  switch (op) {
    // These three operators come before the NULL test because they give TRUE or FALSE for a NULL
    // operand too.
    case eoNot:
      SetBool(r, !Truth(o));
      return;
    case eoIsNull:
      SetBool(r, o->IsNull);
      return;
    case eoIsNotNull:
      SetBool(r, !o->IsNull);
      return;
    default:
      break;
  }
  if (o->IsNull || o->DataType == kdtNone) {
    SetNull(r);
    return;
  }
  r->IsNull = false;
  // Any operator other than negation that reaches this point copies the value unchanged.
  const bool negate = op == eoNegate;
  switch (o->DataType) {
    case kdtSmallInt: {
      int64_t v = negate ? -Whole(o) : Whole(o);
      // The upper bound is enough: only negating -32768 leaves the range, giving 32768, while no
      // result can fall below -32768.
      if (v > INT16_MAX) RaiseOverflow("'" + r->Text + "'");
      r->PutI16(static_cast<int16_t>(v));
      return;
    }
    case kdtWord:
      r->PutU16(o->ValueU16());
      return;
    case kdtInteger:
      r->PutI32(static_cast<int32_t>(
          CheckedWhole(negate ? -static_cast<__int128>(Whole(o)) : Whole(o), kdtInteger, r)));
      return;
    case kdtLargeInt:
      r->PutI64(CheckedWhole(negate ? -static_cast<__int128>(Whole(o)) : Whole(o), kdtLargeInt, r));
      return;
    case kdtDate:
      // A day number from 1 up turns negative here, so negating a calendar date ends in the
      // overflow error.
      r->PutI32(negate ? CheckedDay(-static_cast<int64_t>(o->ValueI32()), r) : o->ValueI32());
      return;
    case kdtTime:
      // A negated time counts back from midnight: -(01:00) becomes 23:00.
      r->PutI32(negate ? WrapTime(-static_cast<int64_t>(o->ValueI32())) : o->ValueI32());
      return;
    case kdtFloat:
    case kdtTimeStamp:
      r->PutF64(negate ? -o->ValueF64() : o->ValueF64());
      return;
    case kdtBcd:
      PutCurrency(r, negate ? -static_cast<__int128>(Amount(o)) : Amount(o), r);
      return;
    default:
      SetNull(r);
      return;
  }
}

// Each NOT form sets negated and shares the positive form's code. The inversion at the end also
// turns a false caused by NULL or by incomparable values into TRUE, so NULL NOT LIKE 'a%' is TRUE.
void EvaluatePredicate(const TExpToken* t, TExpToken* r, const TEvalContext& c) {
  auto eval = [&](size_t i) { return EvaluateArgument(t, i, c); };
  TExpTreePtr operand = eval(0);
  bool outcome = false;
  bool negated = false;
  switch (t->OpCode) {
    case eoNotLike:
      negated = true;
      [[fallthrough]];
    case eoLike: {
      TExpTreePtr pattern = eval(1);
      outcome = !operand->IsNull && !pattern->IsNull &&
                ExprMatchesLike(c.languageId, c.sortId, operand->ValueText(), pattern->ValueText());
      break;
    }
    case eoNotIn:
      negated = true;
      [[fallthrough]];
    case eoIn:
      // Stops at the first match, so later list items are not evaluated and cannot raise errors.
      // Through Compare, a NULL in the list matches a NULL operand.
      for (size_t i = 1; i < t->ArgumentCount() && !outcome; ++i) {
        TExpTreePtr v = eval(i);
        outcome = Compare(eoEqual, operand.get(), v.get(), c.sortId, c.languageId);
      }
      break;
    case eoNotInSelect:
      negated = true;
      [[fallthrough]];
    case eoInSelect: {
      TExpTreePtr sub = eval(1);
      const TExpToken* subToken = t->GetArgument(1);
      // Without a subquery the outcome stays false, which makes IN false and NOT IN true.
      if (subToken->SubQuery == nullptr) break;
      // Builds the test "operand = subquery column" for HasMatchingRow to apply. The left side is
      // already a constant; the right side was marked as a column when EvaluateCopy finished the
      // subselect node.
      TExpTreePtr comparison(PopExpToken());
      comparison->Kind = ekBinaryOperator;
      comparison->OpCode = eoEqual;
      comparison->Text = "=";
      comparison->DataType = kdtBoolean;
      comparison->DataSize = 2;
      // Ownership of both results passes to the comparison; operand is empty from here on and must
      // not be read again.
      comparison->Left = operand.release();
      comparison->Right = sub.release();
      outcome = subToken->SubQuery->HasMatchingRow(comparison.get());
      break;
    }
    case eoNotBetween:
      negated = true;
      [[fallthrough]];
    case eoBetween: {
      TExpTreePtr low = eval(1);
      outcome = Compare(eoGreaterOrEqual, operand.get(), low.get(), c.sortId, c.languageId);
      // The upper bound is evaluated only once the lower one holds.
      if (outcome) {
        TExpTreePtr high = eval(2);
        outcome = Compare(eoLessOrEqual, operand.get(), high.get(), c.sortId, c.languageId);
      }
      break;
    }
    default:
      break;
  }
  r->DataType = kdtBoolean;
  r->DataSize = 2;
  SetBool(r, negated ? !outcome : outcome);
}

}  // namespace

namespace {

// An operator's operand. A constant of the tree is read where it stands: its
// evaluated copy would hold the same fields and value bytes, and the operators
// only read their operands. Any other node is evaluated into a pool token.
// With the context's scratch, the result goes into a token kept there.
class TOperand {
 public:
  // If evaluation throws, the destructor of this unfinished object does not run, so UndoOnFailure
  // gives the scratch token back. For the same reason scratch_ is set only after success. The
  // token's address stays valid while nested operands enlarge the scratch, because its vector
  // holds pointers.
  TOperand(const TExpToken* t, const TEvalContext& c) {
    if (ReadsInPlace(t)) {
      value_ = t;
    } else if (c.scratch != nullptr) {
      TExpToken* into = c.scratch->Take();
      platform::UndoOnFailure([&] { EvaluateNodeInto(t, c, *into); }, [&] { c.scratch->Give(); });
      scratch_ = c.scratch;
      value_ = into;
    } else {
      owned_ = EvaluateNode(t, c);
      value_ = owned_.get();
    }
  }
  // Locals are destroyed in reverse order of construction, which gives the scratch the last-in,
  // first-out order it depends on.
  ~TOperand() {
    if (scratch_ != nullptr) scratch_->Give();
  }
  // A copy would give the same scratch token back twice.
  TOperand(const TOperand&) = delete;
  TOperand& operator=(const TOperand&) = delete;
  const TExpToken* get() const { return value_; }
  const TExpToken* operator->() const { return value_; }

 private:
  // What EvaluateNode would make of it: no missing parameter, no children to
  // drop, and a value buffer that already covers the size readers read.
  static bool ReadsInPlace(const TExpToken* t) {
    return t->Kind == ekConstant && !(t->IsParameter && t->DataType == kdtNone) &&
           t->Left == nullptr && t->Right == nullptr && t->Arguments.empty() &&
           t->ReservedBytes() >= std::max(t->DataSize, 8);
  }

  TExpTreePtr owned_;
  // Set only while a scratch token is held, and so tells the destructor whether there is one to
  // give back.
  TEvalScratch* scratch_ = nullptr;
  const TExpToken* value_ = nullptr;
};

// Every operand is read through here, so this one test keeps the empty value
// of a "?" that nothing was bound to from being read as a value.
void CheckBound(const TExpToken* t) {
  if (t->Kind == ekConstant && t->IsParameter && t->DataType == kdtNone)
    RaiseSqlError("No value for parameter '" + t->Text + "'");
}

// The result never owns the evaluated tree's children.
void DetachChildren(TExpToken* r) {
  r->Left = r->Right = nullptr;
  r->Arguments.clear();
}

// t's value into r, a copy of t without its children.
void EvaluateCopy(const TExpToken* t, const TEvalContext& c, TExpToken* r);

}  // namespace

// The copy at first shares t's child pointers, so they are detached before evaluation starts;
// otherwise releasing r after an error could reach into the tree.
TExpTreePtr EvaluateNode(const TExpToken* t, const TEvalContext& c) {
  CheckBound(t);
  TExpTreePtr r(PopExpTokenCopy(*t));
  DetachChildren(r.get());
  EvaluateCopy(t, c, r.get());
  return r;
}

// The result must not be t itself, since detaching its children would strip the tree.
void EvaluateNodeInto(const TExpToken* t, const TEvalContext& c, TExpToken& result) {
  CheckBound(t);
  // As a token taken from the pool unreset: the copy overwrites what it held.
  // It borrows t's children until they are detached, even when the copy fails.
  platform::UndoOnFailure([&] { result.ClearAndAssign(*t); }, [&] { DetachChildren(&result); });
  DetachChildren(&result);
  EvaluateCopy(t, c, &result);
}

namespace {

void EvaluateCopy(const TExpToken* t, const TEvalContext& c, TExpToken* r) {
  // Readers copy and compare a result over its whole declared size, NULL or
  // not; a value of no size (the NULL literal) is still read as a zero word.
  r->ReserveValue(std::max(r->DataSize, 8));
  // As r starts as a copy of t, a node kind without a case here, such as a constant, already holds
  // its value.
  switch (t->Kind) {
    case ekUnaryOperator: {
      const TOperand o(t->Left, c);
      EvaluateUnaryOperator(t->OpCode, o.get(), r);
      break;
    }
    case ekBinaryOperator:
      if (t->OpCode == eoAnd || t->OpCode == eoOr) {
        // The right side is evaluated first, and the left only when the right leaves the outcome
        // open. With FALSE on the right of an AND, the left is not evaluated at all, nor are its
        // errors raised.
        const TOperand right(t->Right, c);
        bool decided = t->OpCode == eoAnd ? !Truth(right.get()) : Truth(right.get());
        if (decided) {
          // The result keeps the deciding side's NULL flag, and its word is brought to 0 or 1.
          r->IsNull = right->IsNull;
          r->PutU16(NormalizeWordBool(right->ValueU16()));
          break;
        }
        const TOperand left(t->Left, c);
        EvaluateBinaryOperator(t->OpCode, left.get(), right.get(), c.sortId, c.languageId, r);
      } else {
        const TOperand left(t->Left, c);
        const TOperand right(t->Right, c);
        // The type is settled anew from the evaluated operands, whose types may differ from those
        // the tree was built with. The size may change with it, so the buffer is reserved again
        // before the operator writes.
        SetBinaryResultType(r, left.get(), right.get());
        r->ReserveValue(std::max(r->DataSize, 8));
        EvaluateBinaryOperator(t->OpCode, left.get(), right.get(), c.sortId, c.languageId, r);
      }
      break;
    case ekCompareWithOptions: {
      const TOperand left(t->Left, c);
      const TOperand right(t->Right, c);
      // Length and case options apply only to text; other types fall back to the plain comparison.
      // Mind the argument order: the right operand goes before the left.
      if (IsText(left.get()))
        EvaluateCompareWithOptions(t->OpCode, t->CompareLength, t->CaseInsensitive, c.sortId,
                                   c.languageId, r, right.get(), left.get());
      else
        EvaluateBinaryOperator(t->OpCode, left.get(), right.get(), c.sortId, c.languageId, r);
      break;
    }
    case ekColumn:
      // The callback writes the current row's value into r. Without a callback, a column with a
      // saved type keeps the value copied from its node, and any other column is an error.
      if (c.columnValue) {
        c.columnValue(c.callbackContext, c.row, r);
      } else if (!t->HasSavedType) {
        RaiseSqlError("Internal error: Column '" + t->ColumnName + "'" + " specified illegally");
      }
      break;
    case ekFunction:
      if (const TExprFunction* f = FunctionOfCode(t->OpCode))
        f->Evaluate(t, r, c);
      else
        SetNull(r);
      break;
    case ekPredicate:
      EvaluatePredicate(t, r, c);
      break;
    default:
      break;
  }
  // A finished result reads as a constant, so it can serve as an operand in place. A subselect
  // becomes a column instead, which the comparison built for IN relies on.
  r->Kind = t->Kind == ekSubSelect ? ekColumn : ekConstant;
  DetachChildren(r);
}

}  // namespace

TExpTreePtr EvaluateArgument(const TExpToken* t, size_t i, const TEvalContext& c) {
  const TExpToken* a = t->GetArgument(i);
  if (a == nullptr) RaiseSqlError("Internal error: Argument missing in '" + t->Text + "'");
  return EvaluateNode(a, c);
}

long double NumericValue(const TExpToken* t) {
  // A BCD amount is scaled back to its true value, 12500 becoming 1.25. Other types go through
  // Whole, so text and timestamps must not be passed.
  if (t->DataType == kdtFloat) return t->ValueF64();
  if (t->DataType == kdtBcd) return static_cast<long double>(Amount(t)) / 10000.0L;
  return static_cast<long double>(Whole(t));
}

TExpToken* EvaluateExpression(const TExpToken* token, void* rowObject, void* callbackContext,
                              uint16_t sortId, uint16_t languageId,
                              TColumnValueCallback columnValue) {
  // No scratch is given, so operands come from the pool. The release hands the result token over
  // to the caller.
  TEvalContext c{rowObject, callbackContext, sortId, languageId, columnValue};
  return EvaluateNode(token, c).release();
}

void EvaluateUnaryOperator(uint8_t op, const TExpToken* operand, TExpToken* result) {
  Unary(op, operand, result);
}

void EvaluateBinaryOperator(uint8_t op, const TExpToken* l, const TExpToken* r, uint16_t sortId,
                            uint16_t languageId, TExpToken* result) {
  switch (op) {
    case eoAnd:
      SetBool(result, Truth(l) && Truth(r));
      return;
    case eoOr:
      SetBool(result, Truth(l) || Truth(r));
      return;
    case eoAdd:
    case eoSubtract:
    case eoMultiply:
    case eoDivide:
      Arithmetic(op, l, r, result);
      return;
    // Every operator not listed above is treated as a comparison.
    default:
      SetBool(result, Compare(op, l, r, sortId, languageId));
      return;
  }
}

void EvaluateCompareWithOptions(uint8_t op, int32_t compareLength, bool caseInsensitive,
                                uint16_t sortId, uint16_t languageId, TExpToken* result,
                                const TExpToken* right, const TExpToken* left) {
  // NULLs follow the same rule as in Compare: two are equal, one alone is different. Any operator
  // other than eoNotEqual is answered as equality; there is no ordering here.
  bool equal;
  if (left->IsNull || right->IsNull) {
    equal = left->IsNull && right->IsNull;
  } else {
    equal = ExprCompareText(languageId, sortId, left->ValueText(), caseInsensitive, compareLength,
                            right->ValueText()) == 0;
  }
  SetBool(result, op == eoNotEqual ? !equal : equal);
}
