// Expression type checking.
#include "dbengine/sql/exprTypes.h"

#include <algorithm>

#include "dbengine/sql/exprFunctions.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/exprTree.h"
#include "dbengine/sql/sqlLiterals.h"
#include "kluis/kluisError.h"
#include "platform/utf8.h"

using namespace exprtype;

namespace exprtype {
// A result of 0 means the type has no fixed size. SetBinaryResultType then keeps the node's
// DataSize, so test for 0 before using the result as a size.
int32_t FixedSizeOf(uint8_t t) {
  // A value's size is its stored size, except where the value is not the
  // stored bytes (texts, BLOBs) or the type has no values in expressions.
  if (t == kdtString || t == kdtBlob || t == kdtInt32 || t == kdtTenBytes) return 0;
  return kluis::PhysicalSizeOf(t, 0);
}

// Does not return: RaiseEngineError leaves by raising, and code after a Reject relies on that, for
// instance when it dereferences a pointer that was just tested for null. The message is shortened
// to fit 255 bytes.
void Reject(const TTypeCheckSettings& s, const std::string& message) {
  TEngineErrorContext c;
  c.database = s.DatabaseName;
  c.table = s.TableName;
  c.text = message.substr(0, utf8::FitBytes(message, 255));
  RaiseEngineError(s.ErrorCode, c);
}

std::string KindWord(const TExpToken* t) {
  switch (t->Kind) {
    case ekUnaryOperator:
    case ekBinaryOperator:
      return "expression";
    case ekColumn:
      return "column";
    case ekConstant:
      return "constant";
    case ekFunction:
      return "function";
    default:
      return "";
  }
}

// A parameter is not a NULL constant even while its IsNull is set, so CheckAlternativeArguments
// counts it as a possible value.
bool IsNullConstant(const TExpToken* t) {
  return t->Kind == ekConstant && t->IsNull && !t->IsParameter;
}
bool IsStringConstant(const TExpToken* t) {
  return t->Kind == ekConstant && t->DataType == kdtString && !t->IsParameter;
}
// Accepts nullptr, so callers can pass an optional type argument directly; a missing one is
// reported like one of the wrong kind.
bool IsIntegerConstant(const TExpToken* t) {
  return t && t->Kind == ekConstant && t->DataType == kdtInteger && !t->IsNull && !t->IsParameter;
}
bool StrMemo(const TExpToken* t) {
  return IsStringOrMemo(t->DataType, t->SubType);
}

// Used for operands where a text constant must stay text, such as LIKE patterns and IN lists, even
// if a column has the same name.
TTypeCheckSettings WithoutQuotedNames(const TTypeCheckSettings& s) {
  TTypeCheckSettings copy = s;
  copy.QuotedNames = false;
  return copy;
}

// Writes only the descriptive fields; the value bytes stay as they are, so a caller that changes
// how a value is stored must rewrite the value itself.
void TypeAs(TExpToken* t, uint8_t type, uint8_t subType, int32_t size, uint8_t scale) {
  t->DataType = type;
  t->SubType = subType;
  t->DataSize = size;
  t->Scale = scale;
}

// Only a boolean at the root or directly under NOT, AND or OR is wrapped. In "Flag = True" the
// parent of Flag is a comparison, so it stays a plain column and is not turned into "(Flag = True)
// = True". Parent must be set before this runs.
void MaybeWrapBoolean(const TTypeCheckSettings& s, TExpToken* t) {
  if (!s.WrapBooleans || t->DataType != kdtBoolean) return;
  const TExpToken* p = t->Parent;
  bool conditionPosition =
      p == nullptr || (p->Kind == ekUnaryOperator && p->OpCode == eoNot) ||
      (p->Kind == ekBinaryOperator && (p->OpCode == eoAnd || p->OpCode == eoOr));
  if (conditionPosition) WrapAsTrueComparison(t);
}

}  // namespace exprtype

namespace {

// Depends on the six comparison codes being contiguous, with eoEqual first and eoLessOrEqual last;
// reordering the codes would break this test.
bool IsComparison(uint8_t op) {
  return op >= eoEqual && op <= eoLessOrEqual;
}

void RestoreSavedType(TExpToken* t) {
  TypeAs(t, t->SavedType, t->SavedSubType, t->SavedSize, t->SavedScale);
}

// Undoes the quoted-name resolution made in CheckExpressionTypes. That step changes Kind and the
// descriptive fields but does not rewrite the literal, so restoring the saved type is enough to
// make it a text constant again.
void RevertToConstant(TExpToken* t) {
  t->Kind = ekConstant;
  t->ColumnName.clear();
  t->FieldNumber = 0;
  t->SourceTable = nullptr;
  RestoreSavedType(t);
  t->HasSavedType = false;
}

// "*" names no single column and passes unresolved. Without a resolver the column token is also
// left as it is, with no error.
void CheckColumn(const TTypeCheckSettings& s, TExpToken* t) {
  if (t->ColumnName == "*" || !s.Resolver) return;
  if (!s.Resolver(t))
    Reject(s, "Invalid column name '" + t->ColumnName + "'" + " or table correlation name " + "'" +
                  t->TableName + "'" + " specified in " + s.ContextName);
}

// Step 2 of a binary operator and of the predicates: a text constant beside a
// date, time or timestamp becomes a value of that type.
void ConvertDateLiteralBeside(const TTypeCheckSettings& s, const TExpToken* typed,
                              TExpToken* text) {
  // Both predicates and binary operators come here, so the literal ends up with the same type,
  // subtype and scale as the operand it stands beside. Text that does not parse raises an error
  // and never falls back to a string comparison.
  if (!ConvertDateTimeLiteralInPlace(text, typed->DataType))
    Reject(s, "Date, time, or timestamp expression expected, instead found '" + text->Text +
                  "' in " + s.ContextName);
  text->SubType = typed->SubType;
  text->Scale = typed->Scale;
}

void CheckPredicate(const TTypeCheckSettings& s, TExpToken* t);

// Works bottom-up: the operands are typed first, then ambiguous quoted names are settled, then
// date literals converted, and only then is the type pair checked. The order matters because each
// step changes the types the next one reads.
void CheckBinary(const TTypeCheckSettings& s, TExpToken* t) {
  CheckExpressionTypes(s, t, t->Left);
  CheckExpressionTypes(s, t, t->Right);
  TExpToken* l = t->Left;
  TExpToken* r = t->Right;
  auto columnish = [](TExpToken* x) {
    return x->Kind == ekColumn || (x->Kind == ekFunction && HasColumnReference(x));
  };
  // With quoted names on, a text constant that matches a column name has become a column. If both
  // sides now read as columns, one is turned back: in City = 'Name', with a column called Name,
  // the right side becomes the text 'Name' again. The right side is tried first and at most one
  // side reverts. Nodes with JoinChecked set keep both columns.
  if (columnish(l) && columnish(r) && (IsComparison(t->OpCode) || t->OpCode == eoAdd) &&
      !t->JoinChecked) {
    TExpToken* lc = FirstColumnToken(l);
    TExpToken* rc = FirstColumnToken(r);
    if (rc && rc->HasSavedType) {
      RevertToConstant(rc);
    } else if (lc && lc->HasSavedType) {
      RevertToConstant(lc);
    }
  }
  // Runs after the reversal above, because a literal that was just turned back into a constant may
  // itself be a date to convert.
  if (l->Kind == ekConstant || r->Kind == ekConstant) {
    if (IsDateTimeType(l->DataType) && r->DataType == kdtString && r->Kind == ekConstant)
      ConvertDateLiteralBeside(s, l, r);
    else if (IsDateTimeType(r->DataType) && l->DataType == kdtString && l->Kind == ekConstant)
      ConvertDateLiteralBeside(s, r, l);
  }
  // Mind the argument order: left type, left subtype, right subtype, right type. All four are
  // uint8_t, so the compiler will not notice a swap.
  if (!BinaryOperandsAllowed(t->OpCode, l->DataType, l->SubType, r->SubType, r->DataType))
    Reject(s, "Type mismatch between " + KindWord(l) + " '" + l->Text + "' and " + KindWord(r) +
                  " '" + r->Text + "' in " + s.ContextName);
  SetBinaryResultType(t, l, r);
}

void CheckUnary(const TTypeCheckSettings& s, TExpToken* t) {
  CheckExpressionTypes(s, t, t->Left);
  TExpToken* o = t->Left;
  if (!UnaryOperandAllowed(t->OpCode, o->DataType))
    Reject(s, "Type mismatch between '" + t->Text + "'" + " operator and " + "'" + o->Text + "'" +
                  " in " + s.ContextName);
  // NOT yields a 2-byte boolean with scale 0, while a sign keeps the operand's type, size and
  // scale.
  TypeAs(t, UnaryResultType(t->OpCode, o->DataType),
         UnaryResultSubType(t->OpCode, o->DataType, o->SubType),
         t->OpCode == eoNot ? 2 : o->DataSize, t->OpCode == eoNot ? 0 : o->Scale);
}

}  // namespace

// Entry point and recursive step. It links the node to its parent, tries a text constant as a
// column name where that is allowed, then hands over by node kind to the routine that checks the
// children and stores the result type. Nodes are rewritten in place, so pointers held by the
// parent stay valid. Errors leave through Reject.
void CheckExpressionTypes(const TTypeCheckSettings& s, TExpToken* parent, TExpToken* t) {
  if (t == nullptr) return;
  // Set before any check, because MaybeWrapBoolean decides from the parent whether a boolean
  // stands alone.
  t->Parent = parent;
  if (s.QuotedNames && t->Kind == ekConstant && t->DataType == kdtString && !t->IsParameter) {
    std::string text = t->ValueText();
    t->ColumnName = text;
    bool resolved = false;
    if (text != "*" && !text.empty()) {
      // The resolver overwrites the type fields with those of the column, so the literal's own are
      // kept here, both for a failed lookup and for a later RevertToConstant.
      t->SavedType = t->DataType;
      t->SavedSubType = t->SubType;
      t->SavedSize = t->DataSize;
      t->SavedScale = t->Scale;
      if (s.Resolver && s.Resolver(t)) {
        t->Kind = ekColumn;
        t->HasSavedType = true;
        resolved = true;
      } else {
        RestoreSavedType(t);  // a resolver that said no may have written type fields
      }
    }
    // ColumnName was filled only for the lookup; clearing it leaves an ordinary constant.
    if (!resolved) t->ColumnName.clear();
  }
  switch (t->Kind) {
    case ekUnaryOperator:
      CheckUnary(s, t);
      break;
    case ekBinaryOperator:
      CheckBinary(s, t);
      break;
    case ekColumn:
      CheckColumn(s, t);
      MaybeWrapBoolean(s, t);
      break;
    case ekSubSelect:
      // A missing sub-query gets the same message as one with too many columns, and the call below
      // depends on Reject not returning.
      if (t->SubQuery == nullptr || t->SubQuery->ResultColumnCount() != 1)
        Reject(s, "More than 1 column for sub-select  specified in " + s.ContextName);
      if (!t->SubQuery->ResolveSubSelectColumn(t))
        Reject(s, "Invalid column name '" + t->ColumnName + "'" + " or table correlation name " +
                      "'" + t->TableName + "'" + " specified in " + s.ContextName);
      break;
    case ekFunction:
      // Function nodes are typed by the rule in their table entry; a code without an entry leaves
      // the node's type unchanged.
      if (const TExprFunction* f = FunctionOfCode(t->OpCode)) f->CheckTypes(s, t, *f);
      break;
    case ekPredicate:
      CheckPredicate(s, t);
      break;
    default:
      break;
  }
}

namespace {

// Argument 0 is the tested operand and the rest are what it is tested against. The operand may
// still be a quoted column name, whereas patterns and listed values are checked with that turned
// off. Every accepted predicate ends as a 2-byte boolean.
void CheckPredicate(const TTypeCheckSettings& s, TExpToken* t) {
  const TTypeCheckSettings plain = WithoutQuotedNames(s);
  const std::string& C = s.ContextName;
  TExpToken* operand = t->GetArgument(0);
  if (operand == nullptr) Reject(s, "Unknown or unexpected symbol '' found in " + C);
  CheckExpressionTypes(s, t, operand);
  switch (t->OpCode) {
    case eoLike:
    case eoNotLike: {
      const std::string name = t->OpCode == eoLike ? "LIKE" : "NOT LIKE";
      TExpToken* pattern = t->GetArgument(1);
      CheckExpressionTypes(plain, t, pattern);
      if (!StrMemo(operand))
        Reject(s, "Type mismatch between " + name + " operator and expression " + "'" +
                      operand->Text + "'" + " in " + C);
      // The operand may be a string or a memo, but the pattern must be a string; it need not be a
      // constant.
      if (pattern == nullptr || pattern->DataType != kdtString)
        Reject(s, "Type mismatch between " + name + " operator and expression " + "'" +
                      (pattern ? pattern->Text : std::string()) + "'" + " in " + C);
      break;
    }
    case eoInSelect:
    case eoNotInSelect: {
      TExpToken* sub = t->GetArgument(1);
      // The sub-select is checked first because that gives it the type of its single result
      // column, which is then compared with the operand under the rules for "=".
      CheckExpressionTypes(s, t, sub);
      if (sub == nullptr || !BinaryOperandsAllowed(eoEqual, operand->DataType, operand->SubType,
                                                   sub->SubType, sub->DataType))
        Reject(s, std::string("Type mismatch between ") +
                      (t->OpCode == eoInSelect ? "IN" : "NOT IN") + " operator and expression " +
                      "'" + (sub ? sub->Text : std::string()) + "'" + " in " + C);
      break;
    }
    default: {  // IN, NOT IN with a value list; BETWEEN, NOT BETWEEN
      const char* name = t->OpCode == eoIn        ? "IN"
                         : t->OpCode == eoNotIn   ? "NOT IN"
                         : t->OpCode == eoBetween ? "BETWEEN"
                                                  : "NOT BETWEEN";
      for (size_t i = 1; i < t->ArgumentCount(); ++i) {
        TExpToken* a = t->Arguments[i];
        if (a == nullptr) continue;
        CheckExpressionTypes(plain, t, a);
        // Must come before the type test: a date and a string do not match there, so DateCol IN
        // ('...') would be refused if the literal were still text.
        if (IsDateTimeType(operand->DataType) && IsStringConstant(a))
          ConvertDateLiteralBeside(s, operand, a);
        // The operand is passed as the left side, so an untyped value in the list is accepted
        // while an untyped operand is refused.
        if (!BinaryOperandsAllowed(eoEqual, operand->DataType, operand->SubType, a->SubType,
                                   a->DataType))
          Reject(s, std::string("Type mismatch between ") + name + " operator and expression " +
                        "'" + a->Text + "'" + " in " + C);
      }
      break;
    }
  }
  TypeAs(t, kdtBoolean, 0, 2);
}

}  // namespace

bool UnaryOperandAllowed(uint8_t op, uint8_t type) {
  switch (op) {
    case eoNot:
    case eoIsNull:
    case eoIsNotNull:
      return type == kdtBoolean;
    case eoNegate:
    case eoUnaryPlus:
      // A sign keeps its operand's type, and a word holds only 0 to 65535, so minus has no valid
      // result and only plus is accepted.
      if (type == kdtWord) return op == eoUnaryPlus;
      return type == kdtNone || type == kdtDate || type == kdtSmallInt || type == kdtInteger ||
             type == kdtFloat || type == kdtBcd || type == kdtTime || type == kdtTimeStamp ||
             type == kdtLargeInt;
    default:
      return false;
  }
}

uint8_t UnaryResultType(uint8_t op, uint8_t type) {
  return (op == eoNot || op == eoIsNull || op == eoIsNotNull) ? static_cast<uint8_t>(kdtBoolean)
                                                              : type;
}

uint8_t UnaryResultSubType(uint8_t op, uint8_t, uint8_t subType) {
  return (op == eoNot || op == eoIsNull || op == eoIsNotNull) ? 0 : subType;
}

// The test is not symmetric: an untyped left side is always refused, while an untyped right side
// is accepted wherever the left type supports the operator. Exchanging the operands can therefore
// change the answer.
bool BinaryOperandsAllowed(uint8_t op, uint8_t lt, uint8_t lsub, uint8_t rsub, uint8_t rt) {
  if (lt == kdtNone) return false;
  const bool strL = IsStringOrMemo(lt, lsub), strR = IsStringOrMemo(rt, rsub);
  const bool otherBlobL = lt == kdtBlob && !strL;
  auto orUntyped = [&](bool allowed) { return allowed || rt == kdtNone; };
  switch (op) {
    case eoEqual:
    case eoNotEqual:
    case eoGreater:
    case eoLess:
    case eoGreaterOrEqual:
    case eoLessOrEqual: {
      // Booleans and byte values can be tested for equality but have no order here, so <, >, <=
      // and >= are refused for them.
      const bool ordering = op != eoEqual && op != eoNotEqual;
      if (lt == kdtDate || lt == kdtTimeStamp)
        return orUntyped(rt == kdtDate || rt == kdtTimeStamp);
      if (lt == kdtTime) return orUntyped(rt == kdtTime);
      if (strL) return orUntyped(strR);
      // A BLOB that is not a memo cannot be compared with any typed value, not even another BLOB.
      if (otherBlobL) return rt == kdtNone;
      if (lt == kdtBoolean) return !ordering && orUntyped(rt == kdtBoolean);
      if (IsBytesType(lt)) return !ordering && orUntyped(IsBytesType(rt));
      if (IsNumericType(lt)) return orUntyped(IsNumericType(rt));
      return false;
    }
    case eoAnd:
    case eoOr:
      return lt == kdtBoolean && orUntyped(rt == kdtBoolean);
    case eoAdd:
      // Adding to a date, time or timestamp takes a whole number. The reverse order is accepted
      // further down, so 1 + DateCol passes, but a float or BCD left side does not.
      if (IsDateTimeType(lt)) return orUntyped(IsWholeType(rt));
      if (strL) return orUntyped(strR);
      if (otherBlobL) return rt == kdtNone;
      if (IsWholeType(lt)) return orUntyped(IsNumericType(rt) || IsDateTimeType(rt));
      if (lt == kdtFloat || lt == kdtBcd) return orUntyped(IsNumericType(rt));
      return false;
    case eoSubtract:
      if (lt == kdtDate) return orUntyped(rt == kdtDate || IsWholeType(rt));
      if (lt == kdtTime) return orUntyped(rt == kdtTime || IsWholeType(rt));
      // A timestamp may have any date, time or timestamp subtracted from it; a plain date or time
      // accepts only its own type. Whole numbers are fine for all three.
      if (lt == kdtTimeStamp) return orUntyped(IsDateTimeType(rt) || IsWholeType(rt));
      if (IsNumericType(lt)) return orUntyped(IsNumericType(rt));
      return false;
    case eoMultiply:
    case eoDivide:
      return IsNumericType(lt) && orUntyped(IsNumericType(rt));
    default:
      return false;
  }
}

// Returns kdtNone when no result type is defined. Comparisons, AND and OR come first, so they are
// boolean even with an untyped right side; arithmetic with an untyped right side stays untyped.
uint8_t BinaryResultType(uint8_t op, uint8_t lt, uint8_t rt) {
  if (IsComparison(op) || op == eoAnd || op == eoOr) return kdtBoolean;
  if (rt == kdtNone) return kdtNone;
  switch (op) {
    case eoAdd:
      if (lt == kdtString) return rt == kdtString ? kdtString : rt == kdtBlob ? kdtBlob : kdtNone;
      if (lt == kdtBlob) return (rt == kdtString || rt == kdtBlob) ? kdtBlob : kdtNone;
      if (IsDateTimeType(lt)) return IsWholeType(rt) ? lt : static_cast<uint8_t>(kdtNone);
      // The right side decides when it is a date, float or BCD. Otherwise one large integer makes
      // the result large, and the smaller types widen: small integer plus word gives integer.
      if (IsWholeType(lt)) {
        if (IsDateTimeType(rt) || rt == kdtFloat || rt == kdtBcd) return rt;
        if (rt == kdtLargeInt || lt == kdtLargeInt) return IsWholeType(rt) ? kdtLargeInt : kdtNone;
        return IsIntegerType(rt) ? kdtInteger : kdtNone;
      }
      break;
    case eoSubtract:
      // Subtracting two dates gives an integer, while date minus a whole number is again a date.
      if (lt == kdtDate) return rt == kdtDate ? kdtInteger : IsWholeType(rt) ? kdtDate : kdtNone;
      if (lt == kdtTime) return rt == kdtTime ? kdtInteger : IsWholeType(rt) ? kdtTime : kdtNone;
      if (lt == kdtTimeStamp) {
        if (rt == kdtDate || rt == kdtTime) return kdtInteger;
        if (rt == kdtTimeStamp) return kdtFloat;
        return IsWholeType(rt) ? kdtTimeStamp : kdtNone;
      }
      // Every date and time left side has returned by now, so only numeric subtraction falls
      // through to share the rules of multiplication.
      [[fallthrough]];
    case eoMultiply:
      if (IsWholeType(lt)) {
        if (rt == kdtFloat || rt == kdtBcd) return rt;
        if (rt == kdtLargeInt || lt == kdtLargeInt) return IsWholeType(rt) ? kdtLargeInt : kdtNone;
        return IsIntegerType(rt) ? kdtInteger : kdtNone;
      }
      break;
    case eoDivide:
      // Whole numbers divide into a float, so 7 / 2 is not typed as an integer; only a BCD divisor
      // gives BCD.
      if (IsWholeType(lt)) return rt == kdtBcd ? kdtBcd : IsNumericType(rt) ? kdtFloat : kdtNone;
      break;
    default:
      return kdtNone;
  }
  // Reached with a float or BCD left side for all four arithmetic operators. Float wins over BCD
  // on either side.
  if (lt == kdtFloat) return IsNumericType(rt) ? kdtFloat : kdtNone;
  if (lt == kdtBcd) return rt == kdtFloat ? kdtFloat : IsNumericType(rt) ? kdtBcd : kdtNone;
  return kdtNone;
}

// Money carries over from either side in + and *, but only from the left in - and /. With Price as
// money, Price * 2 and 2 * Price are both money, whereas 10 - Price is not. Joining text with a
// memo gives a memo.
uint8_t BinaryResultSubType(uint8_t op, uint8_t lt, uint8_t lsub, uint8_t rsub, uint8_t rt) {
  if (op == eoAdd && ((lt == kdtString && rt == kdtBlob) || lt == kdtBlob)) return kstMemo;
  if (op == eoAdd || op == eoMultiply) {
    if (lsub == kstNone) return rsub == kstMoney ? kstMoney : kstNone;
    if (lsub == kstMoney && IsNumericType(rt)) return kstMoney;
    return kstNone;
  }
  if (op == eoSubtract || op == eoDivide)
    return (lsub == kstMoney && IsNumericType(rt)) ? kstMoney : kstNone;
  return kstNone;
}

void SetBinaryResultType(TExpToken* t, const TExpToken* l, const TExpToken* r) {
  uint8_t type = BinaryResultType(t->OpCode, l->DataType, r->DataType);
  t->DataType = type;
  t->SubType = BinaryResultSubType(t->OpCode, l->DataType, l->SubType, r->SubType, r->DataType);
  auto textual = [](uint8_t x) { return x == kdtString || x == kdtBlob; };
  bool bothText = textual(l->DataType) && textual(r->DataType);
  if (t->OpCode == eoAdd && bothText) {
    // String sizes include one extra byte, which must be counted once: 10 characters (size 11)
    // joined with 5 (size 6) gives 11 + 6 - 1 = 16, room for 15 characters.
    t->DataSize = l->DataSize + r->DataSize - 1;
    t->Scale = 0;
    return;
  }
  if (type == kdtNone) return;
  // BCD takes the larger scale of the two operands, also for * and /: scales 2 and 4 give 4.
  t->Scale = type == kdtBcd ? std::max(l->Scale, r->Scale) : 0;
  if (int32_t size = FixedSizeOf(type)) t->DataSize = size;
}

// The lists are deliberately specific per target: a date cannot become a time or the reverse, a
// boolean casts to small integer and word but not to integer, and BCD casts to boolean while float
// does not. Text and byte targets accept any source.
bool CastAllowed(uint8_t target, uint8_t source) {
  auto in = [&](std::initializer_list<uint8_t> types) {
    return std::find(types.begin(), types.end(), source) != types.end();
  };
  switch (target) {
    case kdtString:
    case kdtBlob:
    case kdtBytes:
    case kdtVarBytes:
      return true;
    case kdtDate:
      return in({kdtNone, kdtString, kdtDate, kdtBytes, kdtTimeStamp, kdtVarBytes});
    case kdtTime:
      return in({kdtNone, kdtString, kdtBytes, kdtTime, kdtTimeStamp, kdtVarBytes});
    case kdtTimeStamp:
      return in({kdtNone, kdtString, kdtDate, kdtBytes, kdtTime, kdtTimeStamp, kdtVarBytes});
    case kdtBoolean:
      return in({kdtNone, kdtString, kdtBoolean, kdtSmallInt, kdtInteger, kdtBcd, kdtBytes, kdtWord,
                 kdtVarBytes, kdtLargeInt});
    case kdtSmallInt:
    case kdtWord:
      return in({kdtNone, kdtString, kdtBoolean, kdtSmallInt, kdtInteger, kdtFloat, kdtBcd,
                 kdtBytes, kdtWord, kdtVarBytes, kdtLargeInt});
    case kdtInteger:
    case kdtFloat:
    case kdtBcd:
    case kdtLargeInt:
      return in({kdtNone, kdtString, kdtSmallInt, kdtInteger, kdtFloat, kdtBcd, kdtBytes, kdtWord,
                 kdtVarBytes, kdtLargeInt});
    default:
      return false;
  }
}

// DataType must already hold the target type, since it selects which arguments are read. Invalid
// arguments raise an error.
void SetCastTargetSize(const TTypeCheckSettings& s, TExpToken* t) {
  const std::string& C = s.ContextName;
  const TExpToken* source = t->GetArgument(0);
  const TExpToken* a1 = t->GetArgument(1);
  const TExpToken* a2 = t->GetArgument(2);
  switch (t->DataType) {
    case kdtString:
    case kdtBytes:
    case kdtVarBytes: {
      // A string needs one byte beyond its characters, so a length of 20 is stored as 21 for a
      // string and 20 for a byte type.
      int32_t extra = t->DataType == kdtString ? 1 : 0;
      if (a1) {
        if (!IsIntegerConstant(a1)) Reject(s, "Length argument must be an integer in " + C);
        int32_t length = a1->ValueI32();
        // The limit comes from kMaxStringSize, but the 250 in this message and the one below is
        // fixed text; change them together.
        if (length < 1 || length > kluis::kMaxStringSize)
          Reject(s, "Length argument must be an integer greater than 0 and less than or equal to " +
                        std::string("250") + " in " + C);
        t->DataSize = length + extra;
      } else {
        // Without a length the source's size is used. With no source either, the default is 10,
        // stored as 11 for a string.
        t->DataSize = source ? source->DataSize : 10 + extra;
        if (t->DataType != kdtString && (t->DataSize < 1 || t->DataSize > kluis::kMaxStringSize))
          Reject(s, "Length argument must be an integer greater than 0 and less than or equal to " +
                        std::string("250") + " in " + C);
      }
      t->Scale = 0;
      break;
    }
    case kdtBcd:
      t->DataSize = kluis::kBcdSize;
      t->Scale = 0;
      // The scale is read only when both arguments are present; with one argument it stays 0. The
      // first argument's value is not examined here.
      if (a1 && a2) {
        if (!IsIntegerConstant(a2)) Reject(s, "Scale argument must be an integer in " + C);
        int32_t scale = a2->ValueI32();
        if (scale < 0 || scale > 4)
          Reject(s,
                 "Scale argument must be an integer less than or equal to 4 but greater than or "
                 "equal to 0 for the "
                 "BCD data type " +
                     C);
        t->Scale = static_cast<uint8_t>(scale);
      }
      break;
    case kdtBlob:
      if (source) t->DataSize = source->DataSize;
      // A subtype that is already set takes precedence, and the type arguments are then not looked
      // at.
      if (t->SubType != kstNone) break;
      if (a1 || a2) {
        // The two arguments must come as a pair, as a missing one fails this test too. The first
        // is checked for its kind only; the second selects the subtype.
        if (!IsIntegerConstant(a1))
          Reject(s, "First BLOB type argument must be an integer in " + C);
        if (!IsIntegerConstant(a2)) Reject(s, "BLOB type argument must be an integer in " + C);
        int32_t kind = a2->ValueI32();
        if (kind != 1 && kind != 2 && kind != 3 && kind != 5 && kind != 7)
          Reject(s, "BLOB type argument must be an integer with a value of 1,2,3,5, or 7 in " + C);
        // The accepted numbers map to subtypes by a fixed offset: 1 becomes 22 and 7 becomes 28.
        t->SubType = static_cast<uint8_t>(21 + kind);
      }
      break;
    default:
      t->DataSize = FixedSizeOf(t->DataType);
      t->Scale = 0;
      break;
  }
}

// Types a function that returns one of several arguments, starting at index first. The arguments
// must already be typed, because this reads their types without checking them.
void CheckAlternativeArguments(const std::string& name, const TTypeCheckSettings& s, TExpToken* t,
                               size_t first) {
  const std::string& C = s.ContextName;
  bool anyValue = false;
  for (size_t i = first; i < t->ArgumentCount(); ++i)
    if (t->Arguments[i] && !IsNullConstant(t->Arguments[i])) anyValue = true;
  if (!anyValue)
    Reject(s, "At least one of the " + name + " expression " + "arguments in " + C +
                  " must be a non-NULL value");
  // Only neighbours are compared, under the rules for "=", with the earlier argument as the left
  // side.
  for (size_t i = first; i + 1 < t->ArgumentCount(); ++i) {
    const TExpToken* a = t->Arguments[i];
    const TExpToken* b = t->Arguments[i + 1];
    if (!a || !b ||
        !BinaryOperandsAllowed(eoEqual, a->DataType, a->SubType, b->SubType, b->DataType))
      Reject(s, "Type mismatch between " + name + " expression arguments in " + C);
  }
  // Cannot be null here: a lone argument was proved present by the non-NULL test, and with two or
  // more the pair test rejected missing ones. The result takes this first argument's type.
  const TExpToken* f = t->Arguments[first];
  TypeAs(t, f->DataType, f->SubType, f->DataSize, f->Scale);
  if (f->DataType == kdtString) {
    bool anyBlob = false;
    for (size_t i = first; i < t->ArgumentCount(); ++i)
      if (t->Arguments[i]->DataType == kdtBlob) anyBlob = true;
    // The result must have room for whichever string is returned, so sizes 6 and 11 give 11. When
    // a BLOB is among the arguments, the first argument's size is kept.
    if (!anyBlob)
      for (size_t i = first; i < t->ArgumentCount(); ++i) {
        t->DataSize = std::max(t->DataSize, t->Arguments[i]->DataSize);
        t->Scale = std::max(t->Scale, t->Arguments[i]->Scale);
      }
  }
  MaybeWrapBoolean(s, t);
}

// The node itself becomes the comparison and its old content moves to a new left child, so the
// parent's link to it needs no change. The holders give the new tokens back to the pool if an
// error occurs before they are attached.
void WrapAsTrueComparison(TExpToken* t) {
  TExpTreePtr copy(PopExpToken());
  copy->Assign(*t);  // takes over the children and arguments
  TExpTreePtr truth(PopExpToken());
  truth->Kind = ekConstant;
  truth->Text = "True";
  TypeAs(truth.get(), kdtBoolean, 0, 2);
  truth->PutU16(1);
  // Saved before Clear and put back afterwards, so the rewritten node remains linked to its place
  // in the tree.
  TExpToken* parent = t->Parent;
  t->Clear();
  t->Kind = ekBinaryOperator;
  t->OpCode = eoEqual;
  t->Text = "=";
  TypeAs(t, kdtBoolean, 0, 2);
  t->Parent = parent;
  copy->Parent = t;
  truth->Parent = t;
  // The moved children still point to t as their parent; they now belong one level lower, under
  // the copy.
  for (TExpToken* a : copy->Arguments)
    if (a) a->Parent = copy.get();
  if (copy->Left) copy->Left->Parent = copy.get();
  if (copy->Right) copy->Right->Parent = copy.get();
  // Ownership passes from the holders to the tree only at the end, when nothing further can fail.
  t->Left = copy.release();
  t->Right = truth.release();
}

bool ConvertDateTimeLiteralInPlace(TExpToken* t, uint8_t type) {
  if (!IsDateTimeType(type)) return true;
  // Copied out first, because the value bytes it is read from are zeroed and overwritten below.
  std::string text = t->ValueText();
  int32_t day = 0, ms = 0;
  switch (type) {
    case kdtDate:
      // Parsing comes before any change to the token, which is what keeps it intact on failure. A
      // date is stored as a 4-byte day number and a time as 4 bytes of milliseconds.
      if (!sqldate::ParseSqlDate(text, day)) return false;
      t->SetDataSize(4);
      t->ZeroValue(t->ReservedBytes());
      t->PutI32(day);
      break;
    case kdtTime:
      if (!sqldate::ParseSqlTime(text, ms)) return false;
      t->SetDataSize(4);
      t->ZeroValue(t->ReservedBytes());
      t->PutI32(ms);
      break;
    default:
      if (!sqldate::ParseSqlDateTime(text, day, ms)) return false;
      // A day number of 0 is replaced by that of 30 December 1899, so the timestamp always has a
      // usable date part.
      if (day == 0) day = sqldate::kDayNumberOf18991230;
      t->SetDataSize(8);
      t->ZeroValue(t->ReservedBytes());
      // The value is the milliseconds of all days plus those within the day. The day is made a
      // double before multiplying, since 25 days are already 2,160,000,000 ms, beyond a 32-bit
      // integer.
      t->PutF64(static_cast<double>(day) * sqldate::kMsPerDay + ms);
      break;
  }
  // Subtype and scale are left alone; ConvertDateLiteralBeside copies them from the neighbouring
  // operand.
  t->DataType = type;
  t->IsNull = false;
  return true;
}
