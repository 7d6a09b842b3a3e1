// The function table: for every function of the dialect its argument reader,
// its type rule and its evaluator side by side, and the table that names them.
#include "dbengine/sql/exprFunctions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "dbengine/kluisUtils.h"
#include "dbengine/sql/exprConvert.h"
#include "dbengine/sql/exprEval.h"
#include "dbengine/sql/exprHost.h"
#include "dbengine/sql/exprParser.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/exprTypes.h"
#include "dbengine/sql/fieldBcd.h"
#include "dbengine/sql/sqlLiterals.h"

using namespace exprtype;
using namespace exprvalue;

namespace {

// ---------------------------------------------------------------- shared pieces

// Past the name and the left parenthesis.
void OpenArguments(TExpressionParser& p, const TExprFunction& f) {
  // The current token must still be the function's name here: it is skipped without a look, and
  // only the parenthesis after it is tested.
  p.NextToken();
  p.ExpectToken(
      '(', "Left parentheses expected after " + std::string(f.Name) + " keyword, instead found '");
}

// Past the right parenthesis; what is "argument" or "arguments" as the message says it.
void CloseArguments(TExpressionParser& p, const TExprFunction& f, const char* what) {
  p.ExpectToken(')', "Right parentheses expected after " + std::string(f.Name) + " function " +
                         what + ", instead found '");
}

// Past the keyword that follows an argument (ordinal: "first", "second").
void ExpectAfterArgument(TExpressionParser& p, const char* keyword, const char* ordinal,
                         const TExprFunction& f) {
  p.ExpectKeyword(keyword, std::string(keyword) + " keyword expected after " + ordinal + " " +
                               f.Name + " function argument, instead found '");
}

// Argument i typed with the settings (quoted names off when asked); a missing
// argument is rejected as the parser would.
TExpToken* CheckArgument(const TTypeCheckSettings& s, TExpToken* t, size_t i,
                         bool quotedNames = true) {
  // GetArgument gives null for a slot that the reader left empty, so an optional argument has to
  // be tested by the caller first. The code after the test counts on Reject not returning.
  TExpToken* a = t->GetArgument(i);
  if (a == nullptr) Reject(s, "Unknown or unexpected symbol '' found in " + s.ContextName);
  if (quotedNames)
    CheckExpressionTypes(s, t, a);
  else
    CheckExpressionTypes(WithoutQuotedNames(s), t, a);
  return a;
}

// NULL and empty text become the same thing here. An evaluator that must answer NULL for a NULL
// argument therefore tests IsNull itself before it asks for the text.
std::string TextOf(const TExpToken* t) {
  return t->IsNull ? std::string() : t->ValueText();
}

// The evaluated token lives only until this returns. The text is handed back as a string of its
// own, so nothing points into the released token.
std::string ArgumentText(const TExpToken* t, size_t i, const TEvalContext& c) {
  TExpTreePtr a = EvaluateArgument(t, i, c);
  return TextOf(a.get());
}

void PutTextResult(TExpToken* r, const std::string& text) {
  r->PutText(text);  // an empty result is NULL
  // A result that has no type yet becomes a string; one that was already typed, as a memo for
  // instance, keeps its type.
  if (r->DataType == kdtNone) r->DataType = kdtString;
}

// ---------------------------------------------------------------- aggregates
// Accumulating over rows is the SQL executor's; a row gives its own value.

void ReadAggregate(TExpressionParser& p, TExpToken* t, uint32_t flags, const TExprFunction&) {
  // Whether an aggregate may stand here is decided by the caller's flags, before any token is
  // consumed. The refusal thus comes at the aggregate's name and not somewhere inside its
  // argument.
  if (!(flags & pfAggregates))
    p.RaiseParseError("Aggregate functions are not allowed in " + p.ContextName);
  p.NextToken();
  // The messages use the token's own text, because all aggregates share this reader.
  p.ExpectToken(
      '(', "Left parentheses expected after aggregate function '" + t->Text + "', instead found '");
  t->SetArgument(0, p.ParseSum(flags));
  p.ExpectToken(')', "Right parentheses expected after aggregate " + t->Text +
                         " function argument, instead found '");
}

// The result takes over the type, subtype, size and scale of the argument, so a SUM or AVG over an
// integer column is typed as an integer too.
void CheckAggregate(const TTypeCheckSettings& s, TExpToken* t, const TExprFunction&) {
  TExpToken* a = CheckArgument(s, t, 0);
  if (!IsDateTimeType(a->DataType) && !IsNumericType(a->DataType))
    Reject(s, t->Text + " aggregate function " +
                  "must contain a numeric, date, time, or timestamp expression in " +
                  s.ContextName);
  TypeAs(t, a->DataType, a->SubType, a->DataSize, a->Scale);
}

// MIN and MAX also order texts (by the query's collation) and booleans.
void CheckMinMax(const TTypeCheckSettings& s, TExpToken* t, const TExprFunction&) {
  TExpToken* a = CheckArgument(s, t, 0);
  if (a->DataType != kdtString && a->DataType != kdtBoolean && !IsDateTimeType(a->DataType) &&
      !IsNumericType(a->DataType))
    Reject(s, t->Text + " aggregate function " +
                  "must contain a numeric, date, time, or timestamp expression in " +
                  s.ContextName);
  TypeAs(t, a->DataType, a->SubType, a->DataSize, a->Scale);
}

// Any argument type will do, as only the result is fixed: a four-byte integer. The argument is
// still checked, so that an invalid expression inside COUNT is rejected.
void CheckCount(const TTypeCheckSettings& s, TExpToken* t, const TExprFunction&) {
  CheckArgument(s, t, 0);
  TypeAs(t, kdtInteger, 0, 4);
}

// Copies the argument's raw bytes, which works for any type because type and size are copied with
// them. The size is set before Value() is asked for the place to write to, and a size of zero
// copies nothing.
void EvaluateAggregate(const TExpToken* t, TExpToken* r, const TEvalContext& c) {
  TExpTreePtr a = EvaluateArgument(t, 0, c);
  r->IsNull = a->IsNull;
  r->DataType = a->DataType;
  r->SetDataSize(a->DataSize);
  if (a->DataSize > 0) std::memcpy(r->Value(), a->Value(), static_cast<size_t>(a->DataSize));
}

// ---------------------------------------------------------------- one argument

void ReadOneArgument(TExpressionParser& p, TExpToken* t, uint32_t flags, const TExprFunction& f) {
  OpenArguments(p, f);
  // The argument goes to slot 0, where the type rules and evaluators of UPPER, LOWER, LENGTH and
  // ABS look for it.
  t->SetArgument(0, p.ParseSum(flags));
  CloseArguments(p, f, "argument");
}

// UPPER, LOWER
void CheckCaseMapping(const TTypeCheckSettings& s, TExpToken* t, const TExprFunction& f) {
  TExpToken* a = CheckArgument(s, t, 0);
  if (!StrMemo(a))
    Reject(s, std::string("Type mismatch between ") + f.Name +
                  " function and function argument in " + s.ContextName);
  TypeAs(t, a->DataType, a->SubType, a->DataSize);
}

// One evaluator serves both functions and tells them apart by the operation code. The mapping
// follows the language and sort order of the evaluation context, so the same text may map
// differently under another collation.
void EvaluateCaseMapping(const TExpToken* t, TExpToken* r, const TEvalContext& c) {
  TExpTreePtr a = EvaluateArgument(t, 0, c);
  if (a->IsNull) {
    SetNull(r);
    return;
  }
  const std::string text = a->ValueText();
  r->PutText(t->OpCode == eoUpper ? ExprUpperCase(c.languageId, c.sortId, text)
                                  : ExprLowerCase(c.languageId, c.sortId, text));
}

void CheckLength(const TTypeCheckSettings& s, TExpToken* t, const TExprFunction&) {
  if (!StrMemo(CheckArgument(s, t, 0)))
    Reject(s, "Type mismatch between LENGTH function and function argument in " + s.ContextName);
  TypeAs(t, kdtInteger, 0, 4);
}

// Counts characters and not bytes: a two-letter text whose second letter takes two bytes in UTF-8
// is three bytes long and gives 2. A NULL text gives NULL and not 0.
void EvaluateLength(const TExpToken* t, TExpToken* r, const TEvalContext& c) {
  TExpTreePtr a = EvaluateArgument(t, 0, c);
  if (a->IsNull) {
    SetNull(r);
    return;
  }
  r->IsNull = false;
  r->PutI32(exprtext::Utf8Length(a->ValueText()));
}

void CheckAbs(const TTypeCheckSettings& s, TExpToken* t, const TExprFunction&) {
  TExpToken* x = CheckArgument(s, t, 0);
  if (!IsNumericType(x->DataType))
    Reject(s,
           "Expression argument of ABS function must be an integer, floating-point, or BCD "
           "type in " +
               s.ContextName);
  // The result keeps the argument's type, so ABS never widens. That is why the evaluator has to
  // deal with the lowest value of each signed integer type.
  TypeAs(t, x->DataType, x->SubType, x->DataSize, x->Scale);
}

void EvaluateAbs(const TExpToken* t, TExpToken* r, const TEvalContext& c) {
  TExpTreePtr a = EvaluateArgument(t, 0, c);
  if (a->IsNull) {
    SetNull(r);
    return;
  }
  r->IsNull = false;
  switch (a->DataType) {
    case kdtSmallInt:
      // The lowest value has no positive counterpart in the same width: -32768 would need 32768,
      // while 16 bits end at 32767. It raises an overflow instead of wrapping back to a negative
      // number.
      if (a->ValueI16() == INT16_MIN) RaiseOverflow("'" + t->Text + "'");
      r->PutI16(static_cast<int16_t>(std::abs(a->ValueI16())));
      break;
    case kdtInteger:
      // The test must come before std::abs, whose result for the lowest 32-bit value is undefined
      // in C++. The 64-bit case below needs its test for the same reason.
      if (a->ValueI32() == INT32_MIN) RaiseOverflow("'" + t->Text + "'");
      r->PutI32(std::abs(a->ValueI32()));
      break;
    case kdtLargeInt:
      if (a->ValueI64() == INT64_MIN) RaiseOverflow("'" + t->Text + "'");
      r->PutI64(std::llabs(a->ValueI64()));
      break;
    case kdtWord:
      // An unsigned value is its own absolute value.
      r->PutU16(a->ValueU16());
      break;
    case kdtFloat:
      r->PutF64(std::fabs(a->ValueF64()));
      break;
    case kdtBcd:
      // The amount is widened to 128 bits before its sign is turned, so that even the lowest
      // 64-bit amount has a positive counterpart at this point.
      PutCurrency(
          r, Amount(a.get()) < 0 ? -static_cast<__int128>(Amount(a.get())) : Amount(a.get()), r);
      break;
    default:
      SetNull(r);
      break;
  }
}

// ---------------------------------------------------------------- SUBSTRING

void ReadSubstring(TExpressionParser& p, TExpToken* t, uint32_t flags, const TExprFunction& f) {
  OpenArguments(p, f);
  // The form is SUBSTRING(text FROM start FOR count), with the slots in that order. Without FOR,
  // slot 2 stays empty, and both the type rule and the evaluator test for that.
  t->SetArgument(0, p.ParseSum(flags));
  ExpectAfterArgument(p, "FROM", "first", f);
  t->SetArgument(1, p.ParseSum(flags));
  if (p.IsKeyword("FOR")) {
    p.NextToken();
    t->SetArgument(2, p.ParseSum(flags));
  }
  CloseArguments(p, f, "arguments");
}

void CheckSubstring(const TTypeCheckSettings& s, TExpToken* t, const TExprFunction&) {
  const std::string& C = s.ContextName;
  TExpToken* a = CheckArgument(s, t, 0);
  if (!StrMemo(a))
    Reject(s, "Expression argument of SUBSTRING function must be a string or memo in " + C);
  // Only the plain integer type passes, not the smaller or larger ones, because the evaluator
  // reads both numbers with ValueI32.
  if (CheckArgument(s, t, 1, false)->DataType != kdtInteger)
    Reject(s, "FROM argument of SUBSTRING function must be an integer value in " + C);
  // The slot is tested first, since CheckArgument would reject a missing argument and FOR may be
  // left out.
  if (t->GetArgument(2) && CheckArgument(s, t, 2, false)->DataType != kdtInteger)
    Reject(s, "FOR argument of SUBSTRING function must be an integer value in " + C);
  TypeAs(t, a->DataType, a->SubType, a->DataSize);
}

// Positions and counts are in characters and start at 1. A NULL text becomes empty text, for which
// no start lies within the length, so the result is empty and is stored as NULL.
void EvaluateSubstring(const TExpToken* t, TExpToken* r, const TEvalContext& c) {
  const std::string text = ArgumentText(t, 0, c);
  int64_t start;
  {
    TExpTreePtr n = EvaluateArgument(t, 1, c);
    // The sums are done in 64 bits, so that a start near the end of the 32-bit range cannot
    // overflow them. A NULL start counts as 1.
    start = n->IsNull ? 1 : n->ValueI32();
  }
  // A start before the text is moved to the first character without shortening the count: for
  // 'abcdef' FROM -2 FOR 3 the start becomes 1 and the result is 'abc'.
  if (start < 1) start = 1;
  const int64_t length = exprtext::Utf8Length(text);
  // Without FOR everything up to the end is taken: 'abcdef' FROM 4 gives 6 - 4 + 1 = 3 characters,
  // 'def'. A start of 8 gives -1, which is raised to 0 below.
  int64_t count = length - start + 1;
  if (t->GetArgument(2)) {
    TExpTreePtr m = EvaluateArgument(t, 2, c);
    // A NULL count takes no characters, which makes the result NULL in the end.
    count = m->IsNull ? 0 : m->ValueI32();
  }
  if (count < 0) count = 0;
  std::string result;
  if (start <= length) {
    // Characters have to be turned into a byte offset before cutting, or a multi-byte character
    // could be split. The start lies within the length here, so start - 1 fits the 32-bit
    // parameter.
    size_t from = exprtext::Utf8Offset(text, static_cast<int32_t>(start - 1));
    std::string_view rest = std::string_view(text).substr(from);
    result = std::string(
        exprtext::Utf8Prefix(rest, static_cast<int32_t>(std::min<int64_t>(count, length))));
  }
  PutTextResult(r, result);
}

// ---------------------------------------------------------------- REPLACE

void ReadReplace(TExpressionParser& p, TExpToken* t, uint32_t flags, const TExprFunction& f) {
  OpenArguments(p, f);
  // The form is REPLACE(search WITH replacement IN text), so the text being changed is in slot 2
  // and not in slot 0. The type rule and the evaluator rely on this order.
  t->SetArgument(0, p.ParseSum(flags));
  ExpectAfterArgument(p, "WITH", "first", f);
  t->SetArgument(1, p.ParseSum(flags));
  ExpectAfterArgument(p, "IN", "second", f);
  t->SetArgument(2, p.ParseSum(flags));
  CloseArguments(p, f, "arguments");
}

void CheckReplace(const TTypeCheckSettings& s, TExpToken* t, const TExprFunction&) {
  const std::string& C = s.ContextName;
  TExpToken* text = CheckArgument(s, t, 2);
  if (!StrMemo(text)) Reject(s, "IN argument of REPLACE function must be a string or memo in " + C);
  if (CheckArgument(s, t, 0, false)->DataType != kdtString)
    Reject(s, "Type mismatch between REPLACE function and search string argument in " + C);
  if (CheckArgument(s, t, 1, false)->DataType != kdtString)
    Reject(s, "Type mismatch between REPLACE function and replacement string argument in " + C);
  // The result is typed after the text that is searched, so replacing within a memo gives a memo.
  // The search and replacement arguments must be strings and have no say in it.
  TypeAs(t, text->DataType, text->SubType, text->DataSize);
}

// NULL arguments are taken as empty text, so a NULL replacement does not by itself make the result
// NULL. An empty outcome does become NULL in PutTextResult.
void EvaluateReplace(const TExpToken* t, TExpToken* r, const TEvalContext& c) {
  const std::string text = ArgumentText(t, 2, c);
  const std::string replacement = ArgumentText(t, 1, c);
  const std::string search = ArgumentText(t, 0, c);
  PutTextResult(r, StrReplaceAll(search, replacement, text));
}

// ---------------------------------------------------------------- POS, OCCURS

void ReadSearchIn(TExpressionParser& p, TExpToken* t, uint32_t flags, const TExprFunction& f) {
  OpenArguments(p, f);
  // The searched-for text goes to slot 0 and the text to search to slot 1.
  t->SetArgument(0, p.ParseSum(flags));
  ExpectAfterArgument(p, "IN", "first", f);
  t->SetArgument(1, p.ParseSum(flags));
  CloseArguments(p, f, "arguments");
}

void CheckSearchIn(const TTypeCheckSettings& s, TExpToken* t, const TExprFunction& f) {
  const std::string name = f.Name;
  if (!StrMemo(CheckArgument(s, t, 1)))
    Reject(s, "Type mismatch between " + name + " function and IN argument in " + s.ContextName);
  if (CheckArgument(s, t, 0, false)->DataType != kdtString)
    Reject(s, "Type mismatch between " + name + " function and search string argument in " +
                  s.ContextName);
  TypeAs(t, kdtInteger, 0, 4);
}

// Only a NULL in the text to search makes the result NULL; a NULL search string is searched for as
// empty text. The operation code selects between the position for POS and the number of
// occurrences for OCCURS.
void EvaluateSearchIn(const TExpToken* t, TExpToken* r, const TEvalContext& c) {
  TExpTreePtr text = EvaluateArgument(t, 1, c);
  if (text->IsNull) {
    SetNull(r);
    return;
  }
  // Evaluated, so a column or expression searches for its value.
  const std::string needle = ArgumentText(t, 0, c), haystack = text->ValueText();
  r->IsNull = false;
  r->PutI32(t->OpCode == eoPos ? StrPosition(needle, haystack) : StrOccurrences(needle, haystack));
}

// ---------------------------------------------------------------- TRIM

void ReadTrim(TExpressionParser& p, TExpToken* t, uint32_t flags, const TExprFunction& f) {
  OpenArguments(p, f);
  if (p.IsKeyword("LEADING")) {
    // The direction is kept in the operation code and not in an argument. The table entry for TRIM
    // spans the codes from eoTrimLeading to eoTrimBoth, so each of them still leads back to this
    // function.
    t->OpCode = eoTrimLeading;
  } else if (p.IsKeyword("TRAILING")) {
    t->OpCode = eoTrimTrailing;
  } else if (p.IsKeyword("BOTH")) {
    t->OpCode = eoTrimBoth;
  } else {
    p.Expected("LEADING, TRAILING, or BOTH keyword expected after TRIM keyword, instead found '");
  }
  p.NextToken();
  // The trim character goes to slot 0 and the text to slot 1, the order in which they are written.
  t->SetArgument(0, p.ParsePrimary(flags));
  ExpectAfterArgument(p, "FROM", "second", f);
  t->SetArgument(1, p.ParseSum(flags));
  CloseArguments(p, f, "arguments");
}

void CheckTrim(const TTypeCheckSettings& s, TExpToken* t, const TExprFunction&) {
  const std::string& C = s.ContextName;
  TExpToken* text = CheckArgument(s, t, 1);
  if (!StrMemo(text)) Reject(s, "FROM argument of TRIM function must be a string or memo in " + C);
  TExpToken* ch = CheckArgument(s, t, 0, false);
  // One character, which in UTF-8 may take more than one byte.
  if (!IsStringConstant(ch) || ch->IsNull || exprtext::Utf8Length(ch->ValueText()) != 1)
    Reject(s,
           "Trim character argument of TRIM function must be a single character constant in " + C);
  TypeAs(t, text->DataType, text->SubType, text->DataSize);
}

void EvaluateTrim(const TExpToken* t, TExpToken* r, const TEvalContext& c) {
  TExpTreePtr text = EvaluateArgument(t, 1, c);
  if (text->IsNull) {
    SetNull(r);
    return;
  }
  const std::string chars = ArgumentText(t, 0, c);
  // Takes the first character with all its bytes, so a multi-byte trim character is matched as a
  // whole.
  const std::string ch(exprtext::Utf8Prefix(chars, 1));
  const std::string s = text->ValueText();
  // A text made up entirely of the trim character ends up empty and so becomes NULL; 'xxaxx'
  // trimmed of 'x' on both sides gives 'a'.
  PutTextResult(r, t->OpCode == eoTrimLeading    ? TrimCharLeft(s, ch)
                   : t->OpCode == eoTrimTrailing ? TrimCharRight(s, ch)
                                                 : TrimCharBoth(s, ch));
}

// ---------------------------------------------------------------- CAST

void ReadCast(TExpressionParser& p, TExpToken* t, uint32_t flags, const TExprFunction& f) {
  OpenArguments(p, f);
  t->SetArgument(0, p.ParseSum(flags));
  ExpectAfterArgument(p, "AS", "first", f);
  // The target type is written to the CAST token itself and takes no argument slot. The type rule
  // reads it back from there as the type to cast to.
  p.ParseDataType(t, flags, false);
  CloseArguments(p, f, "arguments");
}

// A NULL constant may be cast to any target, since it has no value to convert; everything else
// must be a pair that CastAllowed accepts. The target's size is settled only after that.
void CheckCast(const TTypeCheckSettings& s, TExpToken* t, const TExprFunction&) {
  TExpToken* x = CheckArgument(s, t, 0);
  if (!IsNullConstant(x) && !CastAllowed(t->DataType, x->DataType))
    Reject(s, "Type mismatch between " + KindWord(x) + " " + "'" + x->Text + "'" +
                  " and AS argument in " + s.ContextName);
  SetCastTargetSize(s, t);
  MaybeWrapBoolean(s, t);
}

// NULL is not treated apart: the argument goes to AssignTokenValue whatever it holds.
void EvaluateCast(const TExpToken* t, TExpToken* r, const TEvalContext& c) {
  TExpTreePtr a = EvaluateArgument(t, 0, c);
  AssignTokenValue(r, a.get());
}

// ---------------------------------------------------------------- EXTRACT

struct TExtractPart {
  const char* name;
  uint8_t op;
};

// The codes must all lie between eoExtractYear and eoExtractSecond, the range of the EXTRACT entry
// in the function table. A part with a code outside it would be parsed, but FunctionOfCode would
// not find EXTRACT for it.
constexpr TExtractPart kExtractParts[] = {
    {"YEAR", eoExtractYear}, {"MONTH", eoExtractMonth},         {"WEEK", eoExtractWeek},
    {"DAY", eoExtractDay},   {"DAYOFWEEK", eoExtractDayOfWeek}, {"DAYOFYEAR", eoExtractDayOfYear},
    {"HOUR", eoExtractHour}, {"MINUTE", eoExtractMinute},       {"SECOND", eoExtractSecond},
};

void ReadExtract(TExpressionParser& p, TExpToken* t, uint32_t flags, const TExprFunction& f) {
  OpenArguments(p, f);
  const TExtractPart* part = nullptr;
  for (const auto& x : kExtractParts)
    if (p.IsKeyword(x.name)) part = &x;
  if (part == nullptr)
    p.Expected(
        "YEAR, MONTH, WEEK, DAY, DAYOFWEEK, DAYOFYEAR, HOUR, MINUTE, or SECOND keyword "
        "expected after EXTRACT "
        "keyword, instead found '");
  // From here on the part to extract exists only as the operation code. The keyword takes no slot,
  // so the date or time argument is number 0 although the messages call the part the first one.
  t->OpCode = part->op;
  p.NextToken();
  ExpectAfterArgument(p, "FROM", "second", f);
  t->SetArgument(0, p.ParseSum(flags));
  CloseArguments(p, f, "arguments");
}

void CheckExtract(const TTypeCheckSettings& s, TExpToken* t, const TExprFunction&) {
  TExpToken* x = CheckArgument(s, t, 0);
  // A string constant is tried as a date, then a time, then a timestamp, stopping at the first
  // form that fits. The conversion changes the argument itself, and whether it worked shows in the
  // type test that follows. Parameters are not converted.
  if (x->DataType == kdtString && x->Kind == ekConstant && !x->IsParameter)
    (void)(ConvertDateTimeLiteralInPlace(x, kdtDate) || ConvertDateTimeLiteralInPlace(x, kdtTime) ||
           ConvertDateTimeLiteralInPlace(x, kdtTimeStamp));
  if (!IsDateTimeType(x->DataType))
    Reject(s, "FROM argument of EXTRACT function must be a date, time, or timestamp in " +
                  s.ContextName);
  TypeAs(t, kdtInteger, 0, 4);
}

// The value is split into a day number and the milliseconds within that day, and the requested
// part is taken from one of the two. A date has 0 milliseconds, so its hour, minute and second are
// 0.
void EvaluateExtract(const TExpToken* t, TExpToken* r, const TEvalContext& c) {
  TExpTreePtr a = EvaluateArgument(t, 0, c);
  if (a->IsNull) {
    SetNull(r);
    return;
  }
  // A time carries no date, so this day stands in for it in the week and weekday parts. Year,
  // month and day are not decoded for a time and stay 0.
  int32_t day = sqldate::kDayNumberOf18991230, ms = 0;
  if (a->DataType == kdtDate) {
    day = a->ValueI32();
  } else if (a->DataType == kdtTime) {
    ms = a->ValueI32();
  } else {
    double ts = a->ValueF64();
    // The day is range-checked before it is used, as a double can hold values far beyond any valid
    // day. Taking the whole days off the stamp leaves the milliseconds of the day.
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
      // With 3723000 ms the hour is 1, the minute is 62 % 60 = 2 and the second is 3723 % 60 = 3.
      // The divisions drop the remainder, so fractions of a second are cut off and not rounded.
      v = ms / 3600000;
      break;
    case eoExtractMinute:
      v = ms / 60000 % 60;
      break;
    default:
      // The remaining code of the range is eoExtractSecond.
      v = ms / 1000 % 60;
      break;
  }
  r->IsNull = false;
  r->SetDataSize(4);
  r->PutI32(v);
}

// ---------------------------------------------------------------- ROUND

void ReadRound(TExpressionParser& p, TExpToken* t, uint32_t flags, const TExprFunction& f) {
  OpenArguments(p, f);
  t->SetArgument(0, p.ParseSum(flags));
  // The table gives ROUND no type of its own, so the token borrows the argument's while parsing.
  // CheckRound sets it again once the argument has been checked.
  t->DataType = t->Arguments[0]->DataType;
  t->DataSize = t->Arguments[0]->DataSize;
  t->Scale = t->Arguments[0]->Scale;
  if (p.IsKeyword("TO")) {
    p.NextToken();
    t->SetArgument(1, p.ParsePrimary(flags));
  }
  CloseArguments(p, f, "arguments");
}

void CheckRound(const TTypeCheckSettings& s, TExpToken* t, const TExprFunction&) {
  const std::string& C = s.ContextName;
  TExpToken* x = CheckArgument(s, t, 0);
  // Integer arguments are refused, so the evaluator needs to tell only BCD from floating point.
  if (x->DataType != kdtFloat && x->DataType != kdtBcd)
    Reject(s, "Expression argument of ROUND function must be a floating-point or BCD type in " + C);
  if (t->GetArgument(1)) {
    TExpToken* n = CheckArgument(s, t, 1, false);
    // The number of places must be a constant so that its range, 0 to 32, can be tested once here
    // and not for each row.
    if (!IsIntegerConstant(n))
      Reject(s, "Decimal places argument of ROUND function must be an integer constant in " + C);
    if (n->ValueI32() < 0 || n->ValueI32() > 32)
      Reject(s,
             "Decimal places argument of ROUND function must be an integer constant between 0 "
             "and 32 in " +
                 C);
  }
  TypeAs(t, x->DataType, 0, x->DataSize, x->Scale);
}

void EvaluateRound(const TExpToken* t, TExpToken* r, const TEvalContext& c) {
  TExpTreePtr a = EvaluateArgument(t, 0, c);
  if (a->IsNull) {
    SetNull(r);
    return;
  }
  // Without TO the value is rounded to a whole number; a NULL number of places does the same.
  int32_t decimals = 0;
  if (t->GetArgument(1)) {
    TExpTreePtr n = EvaluateArgument(t, 1, c);
    decimals = n->IsNull ? 0 : n->ValueI32();
  }
  r->IsNull = false;
  // A BCD amount is rounded as an amount and never passes through a double, which could not hold
  // every decimal fraction exactly.
  if (a->DataType == kdtBcd) {
    PutCurrency(r, RoundCurrencyTo(decimals, Amount(a.get())), r);
    return;
  }
  r->PutF64(kluis::RoundFloat(a->ValueF64(), decimals));
}

// ---------------------------------------------------------------- IF, IFNULL, COALESCE

// (first THEN|, second ELSE|, third); IF's first argument may hold predicates.
void ReadChoice(TExpressionParser& p, TExpToken* t, uint32_t firstFlags, uint32_t flags,
                const TExprFunction& f) {
  OpenArguments(p, f);
  // The slots are the same for IF and IFNULL: 0 is tested, 1 is the THEN alternative and 2 the
  // ELSE alternative. A comma may replace either keyword, and the two styles may be mixed in one
  // call.
  t->SetArgument(0, p.ParseExpression(firstFlags));
  if (!p.IsKeyword("THEN") && !p.IsToken(','))
    p.Expected("THEN keyword or comma expected after first " + std::string(f.Name) +
               " function argument, instead found '");
  p.NextToken();
  t->SetArgument(1, p.ParseSum(flags));
  if (!p.IsKeyword("ELSE") && !p.IsToken(','))
    p.Expected("ELSE keyword or comma expected after second " + std::string(f.Name) +
               " function argument, instead found '");
  p.NextToken();
  t->SetArgument(2, p.ParseSum(flags));
  CloseArguments(p, f, "arguments");
}

// Predicates are let in for the condition only; the alternatives are read with the caller's own
// flags.
void ReadIf(TExpressionParser& p, TExpToken* t, uint32_t flags, const TExprFunction& f) {
  ReadChoice(p, t, flags | pfPredicates, flags, f);
}

void ReadIfNull(TExpressionParser& p, TExpToken* t, uint32_t flags, const TExprFunction& f) {
  ReadChoice(p, t, flags, flags, f);
}

void CheckIf(const TTypeCheckSettings& s, TExpToken* t, const TExprFunction&) {
  if (CheckArgument(s, t, 0)->DataType != kdtBoolean)
    Reject(s,
           "First expression argument of IF function must be a boolean type in " + s.ContextName);
  CheckArgument(s, t, 1);
  CheckArgument(s, t, 2);
  // The last argument is the slot of the first alternative. Slot 0 is the condition and must not
  // take part in finding the common type.
  CheckAlternativeArguments("IF", s, t, 1);
}

void CheckIfNull(const TTypeCheckSettings& s, TExpToken* t, const TExprFunction&) {
  CheckArgument(s, t, 0);
  CheckArgument(s, t, 1);
  CheckArgument(s, t, 2);
  // The tested value is left out here as well, since IFNULL never returns it.
  CheckAlternativeArguments("IFNULL", s, t, 1);
}

// The chosen alternative is the only one evaluated.
void EvaluateIf(const TExpToken* t, TExpToken* r, const TEvalContext& c) {
  bool choose;
  {
    // The inner block releases the condition's token before the alternative is evaluated.
    TExpTreePtr cond = EvaluateArgument(t, 0, c);
    choose = Truth(cond.get());
  }
  TExpTreePtr chosen = EvaluateArgument(t, choose ? 1 : 2, c);
  AssignTokenValue(r, chosen.get());
}

// Unlike a two-argument IFNULL, this one chooses between two alternatives: IFNULL(x THEN 1 ELSE 2)
// gives 1 when x is NULL and 2 otherwise, never x itself.
void EvaluateIfNull(const TExpToken* t, TExpToken* r, const TEvalContext& c) {
  bool isNull;
  {
    TExpTreePtr x = EvaluateArgument(t, 0, c);
    isNull = x->IsNull;
  }
  TExpTreePtr chosen = EvaluateArgument(t, isNull ? 1 : 2, c);
  AssignTokenValue(r, chosen.get());
}

void ReadCoalesce(TExpressionParser& p, TExpToken* t, uint32_t flags, const TExprFunction& f) {
  OpenArguments(p, f);
  t->SetArgument(0, p.ParseSum(flags));
  while (p.IsToken(',')) {
    p.NextToken();
    // Setting the slot just past the last one appends, so the list may have any length. At least
    // one argument is always read.
    t->SetArgument(t->ArgumentCount(), p.ParseSum(flags));
  }
  p.ExpectToken(')',
                "Expected right parentheses after COALESCE expression arguments, instead found '");
}

// Every argument can be the result, so the common type is sought from slot 0 on. Quoted names are
// switched off for all of them alike.
void CheckCoalesce(const TTypeCheckSettings& s, TExpToken* t, const TExprFunction&) {
  const TTypeCheckSettings plain = WithoutQuotedNames(s);
  for (TExpToken* a : t->Arguments)
    CheckExpressionTypes(plain, t, a);
  CheckAlternativeArguments("COALESCE", s, t, 0);
}

// Stops at the first value that is not NULL.
void EvaluateCoalesce(const TExpToken* t, TExpToken* r, const TEvalContext& c) {
  // COALESCE(NULL, 5, x) skips slot 0, assigns 5 from slot 1 and returns, so x is never evaluated
  // for that row. Only when all arguments are NULL does the loop run out.
  for (size_t i = 0; i < t->ArgumentCount(); ++i) {
    TExpTreePtr a = EvaluateArgument(t, i, c);
    if (!a->IsNull) {
      AssignTokenValue(r, a.get());
      return;
    }
  }
  SetNull(r);
}

// ---------------------------------------------------------------- TEXTSEARCH, TEXTOCCURS

void ReadTextSearch(TExpressionParser& p, TExpToken* t, uint32_t flags, const TExprFunction& f) {
  OpenArguments(p, f);
  t->SetArgument(0, p.ParseSum(flags));
  ExpectAfterArgument(p, "IN", "first", f);
  // The words go to slot 0 and the column to slot 1.
  t->SetArgument(1, p.ParsePrimary(flags));
  CloseArguments(p, f, "argument");
}

void CheckTextSearch(const TTypeCheckSettings& s, TExpToken* t, const TExprFunction& f) {
  const std::string& C = s.ContextName;
  const std::string name = f.Name;
  TExpToken* words = CheckArgument(s, t, 0, false);
  if (!StrMemo(words))
    Reject(s,
           "Type mismatch between " + name + " function and search text function argument in " + C);
  if (words->Kind != ekConstant || words->IsParameter)
    Reject(s, name + " search text function argument must be a string constant in " + C);
  TExpToken* column = CheckArgument(s, t, 1);
  // A real column is required, not just any text expression, because the evaluator gets the object
  // that does the search from the column's SourceTable.
  if (column->Kind != ekColumn)
    Reject(s, name + " function column argument must be a valid column name in " + C);
  if (!StrMemo(column))
    Reject(s, "Type mismatch between " + name + " function and column function argument in " + C);
  // The two functions share everything but the result: TEXTSEARCH answers yes or no, TEXTOCCURS
  // counts. Only the boolean may need wrapping.
  if (t->OpCode == eoTextSearch) {
    TypeAs(t, kdtBoolean, 0, 2);
    MaybeWrapBoolean(s, t);
  } else {
    TypeAs(t, kdtInteger, 0, 4);
  }
}

// The column's supplier answers; without one nothing matches.
void EvaluateTextSearch(const TExpToken* t, TExpToken* r, const TEvalContext& c) {
  const std::string words = ArgumentText(t, 0, c);
  std::string text;
  TExprSource* source = nullptr;
  {
    TExpTreePtr col = EvaluateArgument(t, 1, c);
    text = TextOf(col.get());
    // Text and source are both taken out before the column's token is released. The source is only
    // borrowed.
    source = col->SourceTable;
  }
  // The result is never NULL: a NULL column is searched as empty text.
  r->IsNull = false;
  if (t->OpCode == eoTextSearch) {
    SetBool(r, source != nullptr && source->TextContainsWords(words, text));
  } else {
    r->SetDataSize(4);
    r->PutI32(source ? source->CountTextOccurrences(words, text) : 0);
  }
}

// ---------------------------------------------------------------- LASTAUTOINC, IDENT_CURRENT

void ReadTableName(TExpressionParser& p, TExpToken* t, uint32_t flags, const TExprFunction& f) {
  OpenArguments(p, f);
  t->SetArgument(0, p.ParsePrimary(flags));
  CloseArguments(p, f, "argument");
}

// SQL statements attach the named table here; filters attach none.
void CheckTableName(const TTypeCheckSettings& s, TExpToken* t, const TExprFunction& f) {
  const std::string name = f.Name;
  TExpToken* table = CheckArgument(s, t, 0, false);
  if (table->DataType != kdtString)
    Reject(s, "Type mismatch between " + name + " function and " +
                  "table name function argument in " + s.ContextName);
  // The table is attached during the type check, before any row is evaluated, so its name must be
  // a fixed, non-NULL string by then.
  if (table->Kind != ekConstant || table->IsParameter || table->IsNull)
    Reject(s, name + " table name function argument must " + "be a string constant in " +
                  s.ContextName);
  // The callback is optional. Without it SourceTable is not set here, and the evaluator answers 0
  // for a token that has none.
  if (s.AttachAuxTable) t->SourceTable = s.AttachAuxTable(table->ValueText());
  TypeAs(t, kdtInteger, 0, 4);
}

// The argument is not evaluated: the table was attached when the token was checked.
void EvaluateLastAutoInc(const TExpToken* t, TExpToken* r, const TEvalContext&) {
  // The value is asked of the table at each evaluation, so it is not frozen at the moment of the
  // check. Both LASTAUTOINC and IDENT_CURRENT end here.
  r->IsNull = false;
  r->PutI32(t->SourceTable ? t->SourceTable->LastAutoIncValue() : 0);
}

// ---------------------------------------------------------------- the table

// name, parser's code, last variant code, aggregate, parsed type, reader, type rule, evaluator
constexpr TExprFunction kFunctions[] = {
    {"SUM", eoSum, eoSum, true, kdtNone, ReadAggregate, CheckAggregate, EvaluateAggregate},
    {"RUNSUM", eoRunSum, eoRunSum, true, kdtNone, ReadAggregate, CheckAggregate, EvaluateAggregate},
    {"AVG", eoAvg, eoAvg, true, kdtNone, ReadAggregate, CheckAggregate, EvaluateAggregate},
    {"MIN", eoMin, eoMin, true, kdtNone, ReadAggregate, CheckMinMax, EvaluateAggregate},
    {"MAX", eoMax, eoMax, true, kdtNone, ReadAggregate, CheckMinMax, EvaluateAggregate},
    {"COUNT", eoCount, eoCount, true, kdtNone, ReadAggregate, CheckCount, EvaluateAggregate},
    {"UPPER", eoUpper, eoUpper, false, kdtString, ReadOneArgument, CheckCaseMapping,
     EvaluateCaseMapping},
    {"LOWER", eoLower, eoLower, false, kdtString, ReadOneArgument, CheckCaseMapping,
     EvaluateCaseMapping},
    {"LENGTH", eoLength, eoLength, false, kdtInteger, ReadOneArgument, CheckLength, EvaluateLength},
    {"SUBSTRING", eoSubstring, eoSubstring, false, kdtString, ReadSubstring, CheckSubstring,
     EvaluateSubstring},
    {"REPLACE", eoReplace, eoReplace, false, kdtString, ReadReplace, CheckReplace, EvaluateReplace},
    {"POS", eoPos, eoPos, false, kdtInteger, ReadSearchIn, CheckSearchIn, EvaluateSearchIn},
    {"OCCURS", eoOccurs, eoOccurs, false, kdtInteger, ReadSearchIn, CheckSearchIn,
     EvaluateSearchIn},
    {"CAST", eoCast, eoCast, false, kdtNone, ReadCast, CheckCast, EvaluateCast},
    {"TRIM", eoTrimLeading, eoTrimBoth, false, kdtString, ReadTrim, CheckTrim, EvaluateTrim},
    {"EXTRACT", eoExtractYear, eoExtractSecond, false, kdtInteger, ReadExtract, CheckExtract,
     EvaluateExtract},
    {"ABS", eoAbs, eoAbs, false, kdtNone, ReadOneArgument, CheckAbs, EvaluateAbs},
    {"ROUND", eoRound, eoRound, false, kdtNone, ReadRound, CheckRound, EvaluateRound},
    {"IF", eoIf, eoIf, false, kdtNone, ReadIf, CheckIf, EvaluateIf},
    {"IFNULL", eoIfNull, eoIfNull, false, kdtNone, ReadIfNull, CheckIfNull, EvaluateIfNull},
    {"COALESCE", eoCoalesce, eoCoalesce, false, kdtNone, ReadCoalesce, CheckCoalesce,
     EvaluateCoalesce},
    {"TEXTSEARCH", eoTextSearch, eoTextSearch, false, kdtBoolean, ReadTextSearch, CheckTextSearch,
     EvaluateTextSearch},
    {"TEXTOCCURS", eoTextOccurs, eoTextOccurs, false, kdtWord, ReadTextSearch, CheckTextSearch,
     EvaluateTextSearch},
    {"LASTAUTOINC", eoLastAutoInc, eoLastAutoInc, false, kdtInteger, ReadTableName, CheckTableName,
     EvaluateLastAutoInc},
    {"IDENT_CURRENT", eoIdentCurrent, eoIdentCurrent, false, kdtInteger, ReadTableName,
     CheckTableName, EvaluateLastAutoInc},
};

}  // namespace

// Walks the table in order and returns a pointer into it, valid as long as the program runs, or
// null when the name is no function. Aggregates and other functions are compared by different
// rules, so the entry's Aggregate flag picks the comparison.
const TExprFunction* FunctionNamed(std::string_view name) {
  for (const TExprFunction& f : kFunctions)
    if (f.Aggregate ? ExprSameName(name, f.Name) : SameKeyword(name, f.Name)) return &f;
  return nullptr;
}

// Leads from a token's operation code back to its table entry, including the variant codes that
// the TRIM and EXTRACT readers put in. A code that belongs to no function gives null.
const TExprFunction* FunctionOfCode(uint8_t opCode) {
  // Looked up for every function node of every row evaluated: an index, built once.
  static const std::array<const TExprFunction*, 256> kByCode = [] {
    // The braces set every slot to null first. An entry then fills its whole range of codes, so
    // the ranges must not overlap or the later entry would win. Counting in an int lets a range
    // end at 255 without the counter wrapping round.
    std::array<const TExprFunction*, 256> byCode{};
    for (const TExprFunction& f : kFunctions)
      for (int code = f.OpCode; code <= f.LastOpCode; ++code)
        byCode[static_cast<size_t>(code)] = &f;
    return byCode;
  }();
  // The code is eight bits wide and the array has 256 slots, so no bounds test is needed.
  return kByCode[opCode];
}
