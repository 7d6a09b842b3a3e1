// Expression evaluation: the frame, the operators, the predicates and the
// functions of the dialect.
#include "dbengine/sql/exprEval.h"

#include <cmath>
#include <cstring>

#include "dbengine/kluisError.h"
#include "dbengine/kluisUtils.h"
#include "dbengine/sql/exprConvert.h"
#include "dbengine/sql/exprHost.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/exprTypes.h"
#include "dbengine/sql/fieldBcd.h"
#include "dbengine/sql/sqlLiterals.h"

using namespace exprtype;

namespace {

struct TEvalContext {
  void* row;
  void* callbackContext;
  uint16_t sortId;
  uint16_t languageId;
  TColumnValueCallback columnValue;
};

TExpTreePtr Evaluate(const TExpToken* token, const TEvalContext& c);

[[noreturn]] void RaiseOverflow(const std::string& what) {
  RaiseSqlError("Arithmetic overflow in the expression " + what);
}

void SetNull(TExpToken* r) {
  r->IsNull = true;
  r->ZeroValue(std::max(r->DataSize, 8));
}

void SetBool(TExpToken* r, bool b) {
  r->IsNull = false;
  r->PutU16(b ? 1 : 0);
}

bool Truth(const TExpToken* t) {
  return t->ValueU16() != 0;
}

// The whole value of an integer, date or time token.
int64_t Whole(const TExpToken* t) {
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

int64_t Amount(const TExpToken* t) {
  return FieldBcdToCurr(t->Value());
}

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
    if (lt == kdtBcd || rt == kdtBcd) {
      long double a = lt == kdtBcd ? Amount(l) : NumericValue(l) * 10000.0L;
      long double b = rt == kdtBcd ? Amount(r) : NumericValue(r) * 10000.0L;
      return Sign(a - b);
    }
    if (lt == kdtFloat || rt == kdtFloat) return Sign(NumericValue(l) - NumericValue(r));
    int64_t a = Whole(l), b = Whole(r);
    return a < b ? -1 : a > b ? 1 : 0;
  }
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
  if (lt == kdtBoolean && rt == kdtBoolean) return (Truth(l) == Truth(r)) ? 0 : 1;
  if (IsBytesType(lt) && IsBytesType(rt)) {
    int32_t n = std::max(l->DataSize, 0);
    if (n > r->ReservedBytes()) return 1;
    int c = std::memcmp(l->Value(), r->Value(), static_cast<size_t>(n));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  return -2;
}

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
      if (c == -2) return false;
      equal = c == 0;
    }
    return op == eoEqual ? equal : !equal;
  }
  if (!textual && l->IsNull != r->IsNull) return false;
  if (l->DataType == kdtBoolean || IsBytesType(l->DataType)) return false;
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

int64_t CheckedWhole(__int128 v, uint8_t type, const TExpToken* node) {
  int64_t lo = type == kdtLargeInt ? INT64_MIN : INT32_MIN,
          hi = type == kdtLargeInt ? INT64_MAX : INT32_MAX;
  if (v < lo || v > hi) RaiseOverflow("'" + node->Text + "'");
  return static_cast<int64_t>(v);
}

int32_t CheckedDay(__int128 day, const TExpToken* node) {
  if (day < 1 || day > sqldate::kMaxDayNumber) RaiseOverflow("'" + node->Text + "'");
  return static_cast<int32_t>(day);
}

int32_t WrapTime(__int128 ms) {
  __int128 r = ms % sqldate::kMsPerDay;
  return static_cast<int32_t>(r < 0 ? r + sqldate::kMsPerDay : r);
}

// The day number of a timestamp; a value no calendar holds is an overflow.
int64_t StampDay(double ts, const TExpToken* node) {
  if (!std::isfinite(ts) || std::fabs(ts) > 1e18) RaiseOverflow("'" + node->Text + "'");
  return static_cast<int64_t>(std::floor(ts / sqldate::kMsPerDay));
}

// The whole operand moving a date or time, negated for a subtraction.
__int128 Moved(uint8_t op, const TExpToken* x) {
  return op == eoSubtract ? -static_cast<__int128>(Whole(x)) : static_cast<__int128>(Whole(x));
}

// Amount a / b rounded to the nearest unit, halves to even.
__int128 DivideRounded(__int128 a, __int128 b) {
  __int128 q = a / b, r = a % b;
  __int128 twice = (r < 0 ? -r : r) * 2, absB = b < 0 ? -b : b;
  if (twice > absB || (twice == absB && (q & 1) != 0)) q += ((a < 0) != (b < 0)) ? -1 : 1;
  return q;
}

void PutCurrency(TExpToken* r, __int128 amount, const TExpToken* node) {
  if (amount > INT64_MAX || amount < INT64_MIN) RaiseOverflow("'" + node->Text + "'");
  r->SetDataSize(kluis::kBcdSize);
  CurrToFieldBcd(r->Scale, r->Value(), static_cast<int64_t>(amount));
}

void Arithmetic(uint8_t op, const TExpToken* l, const TExpToken* r, TExpToken* res) {
  const uint8_t lt = l->DataType, rt = r->DataType, type = res->DataType;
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
      if (op == eoSubtract && lt == kdtTime && rt == kdtTime) {
        res->PutI32(l->ValueI32() - r->ValueI32());
        return;
      }
      if (op == eoSubtract && lt == kdtTimeStamp && rt == kdtDate) {
        int64_t day = static_cast<int64_t>(std::floor(l->ValueF64() / sqldate::kMsPerDay));
        res->PutI32(static_cast<int32_t>(
            CheckedWhole(static_cast<__int128>(day) - r->ValueI32(), kdtInteger, res)));
        return;
      }
      if (op == eoSubtract && lt == kdtTimeStamp && rt == kdtTime) {
        double ts = l->ValueF64();
        int64_t ms =
            static_cast<int64_t>(ts - static_cast<double>(StampDay(ts, res)) * sqldate::kMsPerDay);
        res->PutI32(static_cast<int32_t>(ms - r->ValueI32()));
        return;
      }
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
      if (op == eoSubtract && lt == kdtTimeStamp && rt == kdtTimeStamp) {
        res->PutF64(l->ValueF64() - r->ValueF64());
        return;
      }
      long double a = NumericValue(l), b = NumericValue(r), v;
      if (op == eoDivide) {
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
          v = DivideRounded(a * b, 10000);
          break;
        default:
          if (b == 0) {
            SetNull(res);
            return;
          }
          v = DivideRounded(a * 10000, b);
          break;
      }
      PutCurrency(res, v, res);
      return;
    }
    case kdtDate: {
      const TExpToken* date = lt == kdtDate ? l : r;
      const TExpToken* days = lt == kdtDate ? r : l;
      res->PutI32(CheckedDay(date->ValueI32() + Moved(op, days), res));
      return;
    }
    case kdtTime: {
      const TExpToken* time = lt == kdtTime ? l : r;
      const TExpToken* ms = lt == kdtTime ? r : l;
      res->PutI32(WrapTime(time->ValueI32() + Moved(op, ms)));
      return;
    }
    case kdtTimeStamp: {
      const TExpToken* stamp = lt == kdtTimeStamp ? l : r;
      const TExpToken* days = lt == kdtTimeStamp ? r : l;
      __int128 n = Moved(op, days);
      double ts = stamp->ValueF64();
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
  const bool negate = op == eoNegate;
  switch (o->DataType) {
    case kdtSmallInt: {
      int64_t v = negate ? -Whole(o) : Whole(o);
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
      r->PutI32(negate ? CheckedDay(-static_cast<int64_t>(o->ValueI32()), r) : o->ValueI32());
      return;
    case kdtTime:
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

// ---------------------------------------------------------------- functions

std::string TextOf(const TExpToken* t) {
  return t->IsNull ? std::string() : t->ValueText();
}

void PutTextResult(TExpToken* r, const std::string& text) {
  r->PutText(text);  // an empty result is NULL
  if (r->DataType == kdtNone) r->DataType = kdtString;
}

void EvaluateFunction(const TExpToken* t, TExpToken* r, const TEvalContext& c) {
  auto eval = [&](size_t i) {
    const TExpToken* a = t->GetArgument(i);
    if (a == nullptr) RaiseSqlError("Internal error: Argument missing in '" + t->Text + "'");
    return Evaluate(a, c);
  };
  switch (t->OpCode) {
    case eoSum:
    case eoRunSum:
    case eoCount:
    case eoMin:
    case eoMax:
    case eoAvg: {
      TExpTreePtr a = eval(0);
      r->IsNull = a->IsNull;
      r->DataType = a->DataType;
      r->SetDataSize(a->DataSize);
      if (a->DataSize > 0) std::memcpy(r->Value(), a->Value(), static_cast<size_t>(a->DataSize));
      return;
    }
    case eoUpper:
    case eoLower: {
      TExpTreePtr a = eval(0);
      if (a->IsNull) {
        SetNull(r);
        return;
      }
      std::string text = a->ValueText();
      r->PutText(t->OpCode == eoUpper ? ExprUpperCase(c.languageId, c.sortId, text)
                                      : ExprLowerCase(c.languageId, c.sortId, text));
      return;
    }
    case eoSubstring: {
      std::string text;
      {
        TExpTreePtr a = eval(0);
        text = TextOf(a.get());
      }
      int64_t start;
      {
        TExpTreePtr n = eval(1);
        start = n->IsNull ? 1 : n->ValueI32();
      }
      if (start < 1) start = 1;
      int64_t length = exprtext::Utf8Length(text);
      int64_t count = length - start + 1;
      if (t->GetArgument(2)) {
        TExpTreePtr m = eval(2);
        count = m->IsNull ? 0 : m->ValueI32();
      }
      if (count < 0) count = 0;
      std::string result;
      if (start <= length) {
        size_t from = exprtext::Utf8Offset(text, static_cast<int32_t>(start - 1));
        std::string_view rest = std::string_view(text).substr(from);
        result = std::string(
            exprtext::Utf8Prefix(rest, static_cast<int32_t>(std::min<int64_t>(count, length))));
      }
      PutTextResult(r, result);
      return;
    }
    case eoReplace: {
      std::string text, replacement, search;
      {
        TExpTreePtr a = eval(2);
        text = TextOf(a.get());
      }
      {
        TExpTreePtr a = eval(1);
        replacement = TextOf(a.get());
      }
      {
        TExpTreePtr a = eval(0);
        search = TextOf(a.get());
      }
      PutTextResult(r, StrReplaceAll(search, replacement, text));
      return;
    }
    case eoPos:
    case eoOccurs: {
      TExpTreePtr text = eval(1);
      if (text->IsNull) {
        SetNull(r);
        return;
      }
      TExpTreePtr search = eval(0);  // evaluated, so a column or expression searches for its value
      std::string needle = TextOf(search.get()), haystack = text->ValueText();
      r->IsNull = false;
      r->PutI32(t->OpCode == eoPos ? StrPosition(needle, haystack)
                                   : StrOccurrences(needle, haystack));
      return;
    }
    case eoTrimLeading:
    case eoTrimTrailing:
    case eoTrimBoth: {
      TExpTreePtr text = eval(1);
      if (text->IsNull) {
        SetNull(r);
        return;
      }
      std::string ch;
      {
        TExpTreePtr a = eval(0);
        std::string chars = TextOf(a.get());
        ch = std::string(exprtext::Utf8Prefix(chars, 1));
      }
      std::string s = text->ValueText();
      PutTextResult(r, t->OpCode == eoTrimLeading    ? TrimCharLeft(s, ch)
                       : t->OpCode == eoTrimTrailing ? TrimCharRight(s, ch)
                                                     : TrimCharBoth(s, ch));
      return;
    }
    case eoLength: {
      TExpTreePtr a = eval(0);
      if (a->IsNull) {
        SetNull(r);
        return;
      }
      r->IsNull = false;
      r->PutI32(exprtext::Utf8Length(a->ValueText()));
      return;
    }
    case eoCast: {
      TExpTreePtr a = eval(0);
      AssignTokenValue(r, a.get());
      return;
    }
    case eoExtractYear:
    case eoExtractMonth:
    case eoExtractWeek:
    case eoExtractDay:
    case eoExtractDayOfWeek:
    case eoExtractDayOfYear:
    case eoExtractHour:
    case eoExtractMinute:
    case eoExtractSecond: {
      TExpTreePtr a = eval(0);
      if (a->IsNull) {
        SetNull(r);
        return;
      }
      int32_t day = sqldate::kDayNumberOf18991230, ms = 0;
      if (a->DataType == kdtDate) {
        day = a->ValueI32();
      } else if (a->DataType == kdtTime) {
        ms = a->ValueI32();
      } else {
        double ts = a->ValueF64();
        day = CheckedDay(StampDay(ts, t), t);
        ms = static_cast<int32_t>(ts - static_cast<double>(day) * sqldate::kMsPerDay);
      }
      int32_t y = 0, m = 0, d = 0;
      if (a->DataType != kdtTime) sqldate::DecodeDayNumber(day, y, m, d);
      int32_t v = 0;
      switch (t->OpCode) {
        case eoExtractYear:
          v = y;
          break;
        case eoExtractMonth:
          v = m;
          break;
        case eoExtractDay:
          v = d;
          break;
        case eoExtractWeek:
          v = sqldate::WeekOfYear(day);
          break;
        case eoExtractDayOfWeek:
          v = sqldate::DayOfWeekMondayFirst(day);
          break;
        case eoExtractDayOfYear:
          v = sqldate::DayOfYearOf(day);
          break;
        case eoExtractHour:
          v = ms / 3600000;
          break;
        case eoExtractMinute:
          v = ms / 60000 % 60;
          break;
        default:
          v = ms / 1000 % 60;
          break;
      }
      r->IsNull = false;
      r->SetDataSize(4);
      r->PutI32(v);
      return;
    }
    case eoIf: {
      bool choose;
      {
        TExpTreePtr cond = eval(0);
        choose = Truth(cond.get());
      }
      TExpTreePtr chosen = eval(choose ? 1 : 2);
      AssignTokenValue(r, chosen.get());
      return;
    }
    case eoIfNull: {
      bool isNull;
      {
        TExpTreePtr x = eval(0);
        isNull = x->IsNull;
      }
      TExpTreePtr chosen = eval(isNull ? 1 : 2);
      AssignTokenValue(r, chosen.get());
      return;
    }
    case eoCoalesce:
      for (size_t i = 0; i < t->ArgumentCount(); ++i) {
        TExpTreePtr a = eval(i);
        if (!a->IsNull) {
          AssignTokenValue(r, a.get());
          return;
        }
      }
      SetNull(r);
      return;
    case eoAbs: {
      TExpTreePtr a = eval(0);
      if (a->IsNull) {
        SetNull(r);
        return;
      }
      r->IsNull = false;
      switch (a->DataType) {
        case kdtSmallInt:
          if (a->ValueI16() == INT16_MIN) RaiseOverflow("'" + t->Text + "'");
          r->PutI16(static_cast<int16_t>(std::abs(a->ValueI16())));
          break;
        case kdtInteger:
          if (a->ValueI32() == INT32_MIN) RaiseOverflow("'" + t->Text + "'");
          r->PutI32(std::abs(a->ValueI32()));
          break;
        case kdtLargeInt:
          if (a->ValueI64() == INT64_MIN) RaiseOverflow("'" + t->Text + "'");
          r->PutI64(std::llabs(a->ValueI64()));
          break;
        case kdtWord:
          r->PutU16(a->ValueU16());
          break;
        case kdtFloat:
          r->PutF64(std::fabs(a->ValueF64()));
          break;
        case kdtBcd:
          PutCurrency(
              r, Amount(a.get()) < 0 ? -static_cast<__int128>(Amount(a.get())) : Amount(a.get()),
              r);
          break;
        default:
          SetNull(r);
          break;
      }
      return;
    }
    case eoRound: {
      TExpTreePtr a = eval(0);
      if (a->IsNull) {
        SetNull(r);
        return;
      }
      int32_t decimals = 0;
      if (t->GetArgument(1)) {
        TExpTreePtr n = eval(1);
        decimals = n->IsNull ? 0 : n->ValueI32();
      }
      r->IsNull = false;
      if (a->DataType == kdtBcd) {
        PutCurrency(r, RoundCurrencyTo(decimals, Amount(a.get())), r);
        return;
      }
      r->PutF64(kluis::RoundFloat(a->ValueF64(), decimals));
      return;
    }
    case eoTextSearch:
    case eoTextOccurs: {
      std::string words, text;
      TExprSource* source = nullptr;
      {
        TExpTreePtr w = eval(0);
        words = TextOf(w.get());
      }
      {
        TExpTreePtr col = eval(1);
        text = TextOf(col.get());
        source = col->SourceTable;
      }
      r->IsNull = false;
      if (t->OpCode == eoTextSearch) {
        SetBool(r, source != nullptr && source->TextContainsWords(words, text));
      } else {
        r->SetDataSize(4);
        r->PutI32(source ? source->CountTextOccurrences(words, text) : 0);
      }
      return;
    }
    case eoLastAutoInc:
    case eoIdentCurrent:
      r->IsNull = false;
      r->PutI32(t->SourceTable ? t->SourceTable->LastAutoIncValue() : 0);
      return;
    default:
      SetNull(r);
      return;
  }
}

void EvaluatePredicate(const TExpToken* t, TExpToken* r, const TEvalContext& c) {
  auto eval = [&](size_t i) {
    const TExpToken* a = t->GetArgument(i);
    if (a == nullptr) RaiseSqlError("Internal error: Argument missing in '" + t->Text + "'");
    return Evaluate(a, c);
  };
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
      if (subToken->SubQuery == nullptr) break;
      TExpTreePtr comparison(PopExpToken());
      comparison->Kind = ekBinaryOperator;
      comparison->OpCode = eoEqual;
      comparison->Text = "=";
      comparison->DataType = kdtBoolean;
      comparison->DataSize = 2;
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

TExpTreePtr Evaluate(const TExpToken* t, const TEvalContext& c) {
  // Every operand is read through here, so this one test keeps the empty value
  // of a "?" that nothing was bound to from being read as a value.
  if (t->Kind == ekConstant && t->IsParameter && t->DataType == kdtNone)
    RaiseSqlError("No value for parameter '" + t->Text + "'");
  TExpTreePtr r(PopExpToken());
  r->Assign(*t);
  // The result never owns the evaluated tree's children.
  r->Left = r->Right = nullptr;
  r->Arguments.clear();
  // Readers copy and compare a result over its whole declared size, NULL or
  // not; a value of no size (the NULL literal) is still read as a zero word.
  r->ReserveValue(std::max(r->DataSize, 8));
  switch (t->Kind) {
    case ekUnaryOperator: {
      TExpTreePtr o = Evaluate(t->Left, c);
      EvaluateUnaryOperator(t->OpCode, o.get(), r.get());
      break;
    }
    case ekBinaryOperator:
      if (t->OpCode == eoAnd || t->OpCode == eoOr) {
        TExpTreePtr right = Evaluate(t->Right, c);
        bool decided = t->OpCode == eoAnd ? !Truth(right.get()) : Truth(right.get());
        if (decided) {
          r->IsNull = right->IsNull;
          r->PutU16(NormalizeWordBool(right->ValueU16()));
          break;
        }
        TExpTreePtr left = Evaluate(t->Left, c);
        EvaluateBinaryOperator(t->OpCode, left.get(), right.get(), c.sortId, c.languageId, r.get());
      } else {
        TExpTreePtr left = Evaluate(t->Left, c);
        TExpTreePtr right = Evaluate(t->Right, c);
        SetBinaryResultType(r.get(), left.get(), right.get());
        r->ReserveValue(std::max(r->DataSize, 8));
        EvaluateBinaryOperator(t->OpCode, left.get(), right.get(), c.sortId, c.languageId, r.get());
      }
      break;
    case ekCompareWithOptions: {
      TExpTreePtr left = Evaluate(t->Left, c);
      TExpTreePtr right = Evaluate(t->Right, c);
      if (IsText(left.get()))
        EvaluateCompareWithOptions(t->OpCode, t->CompareLength, t->CaseInsensitive, c.sortId,
                                   c.languageId, r.get(), right.get(), left.get());
      else
        EvaluateBinaryOperator(t->OpCode, left.get(), right.get(), c.sortId, c.languageId, r.get());
      break;
    }
    case ekColumn:
      if (c.columnValue) {
        c.columnValue(c.callbackContext, c.row, r.get());
      } else if (!t->HasSavedType) {
        RaiseSqlError("Internal error: Column '" + t->ColumnName + "'" + " specified illegally");
      }
      break;
    case ekFunction:
      EvaluateFunction(t, r.get(), c);
      break;
    case ekPredicate:
      EvaluatePredicate(t, r.get(), c);
      break;
    default:
      break;
  }
  r->Kind = t->Kind == ekSubSelect ? ekColumn : ekConstant;
  r->Left = r->Right = nullptr;
  r->Arguments.clear();
  return r;
}

}  // namespace

long double NumericValue(const TExpToken* t) {
  if (t->DataType == kdtFloat) return t->ValueF64();
  if (t->DataType == kdtBcd) return static_cast<long double>(Amount(t)) / 10000.0L;
  return static_cast<long double>(Whole(t));
}

TExpToken* EvaluateExpression(const TExpToken* token, void* rowObject, void* callbackContext,
                              uint16_t sortId, uint16_t languageId,
                              TColumnValueCallback columnValue) {
  TEvalContext c{rowObject, callbackContext, sortId, languageId, columnValue};
  return Evaluate(token, c).release();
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
    default:
      SetBool(result, Compare(op, l, r, sortId, languageId));
      return;
  }
}

void EvaluateCompareWithOptions(uint8_t op, int32_t compareLength, bool caseInsensitive,
                                uint16_t sortId, uint16_t languageId, TExpToken* result,
                                const TExpToken* right, const TExpToken* left) {
  bool equal;
  if (left->IsNull || right->IsNull) {
    equal = left->IsNull && right->IsNull;
  } else {
    equal = ExprCompareText(languageId, sortId, left->ValueText(), caseInsensitive, compareLength,
                            right->ValueText()) == 0;
  }
  SetBool(result, op == eoNotEqual ? !equal : equal);
}
