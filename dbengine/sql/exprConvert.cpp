// Value conversion between the engine's data types.
#include "dbengine/sql/exprConvert.h"

#include <cmath>
#include <cstring>

#include "dbengine/kluisUtils.h"
#include "dbengine/sql/exprTypes.h"
#include "dbengine/sql/fieldBcd.h"
#include "dbengine/sql/sqlLiterals.h"
#include "kluis/kluisError.h"
#include "platform/utf8.h"

using namespace exprtype;

namespace {

// A number on its way between types: exact integers, currency amounts or floats.
struct TNumber {
  // The kind decides which field counts: f for kFloat, i for the other two. ReadNumber relies on
  // the kInt default for whole types.
  enum { kInt, kCurr, kFloat } kind = kInt;
  int64_t i = 0;  // kInt: the value; kCurr: the amount x 10000
  double f = 0;
};

// Answers false for a type that is not a number and for a BCD value that FieldBcdToCurr rejects.
bool ReadNumber(uint8_t type, const uint8_t* v, TNumber& n) {
  switch (type) {
    case kdtBoolean:
      n.i = NormalizeWordBool(kluis::GetU16(v, 0));
      return true;
    case kdtSmallInt:
      n.i = kluis::GetI16(v, 0);
      return true;
    case kdtWord:
      n.i = kluis::GetU16(v, 0);
      return true;
    case kdtInteger:
      n.i = kluis::GetI32(v, 0);
      return true;
    case kdtLargeInt:
      n.i = kluis::GetI64(v, 0);
      return true;
    case kdtFloat:
      n.kind = TNumber::kFloat;
      n.f = kluis::GetF64(v, 0);
      return true;
    case kdtBcd:
      n.kind = TNumber::kCurr;
      return FieldBcdToCurr(v, n.i);
    default:
      return false;
  }
}

std::string NumberText(const TNumber& n) {
  switch (n.kind) {
    case TNumber::kInt:
      return std::to_string(n.i);
    case TNumber::kCurr:
      return CurrToSqlStr(n.i);
    default:
      return FloatToSqlStr(n.f);
  }
}

// The whole number a number truncates to; false outside [lo, hi].
bool TruncateTo(const TNumber& n, int64_t lo, int64_t hi, int64_t& out) {
  switch (n.kind) {
    case TNumber::kInt:
      out = n.i;
      break;
    case TNumber::kCurr:
      // Integer division drops the fraction toward zero: the amount 19999 (1.9999) gives 1 and
      // -19999 gives -1.
      out = n.i / 10000;
      break;
    default: {
      if (!std::isfinite(n.f)) return false;
      long double t = std::trunc(static_cast<long double>(n.f));
      // The range is checked before the cast because converting a float that does not fit the
      // integer type is undefined. The check follows the truncation, so 32767.9 still passes with
      // hi at 32767.
      if (t < static_cast<long double>(lo) || t > static_cast<long double>(hi)) return false;
      out = static_cast<int64_t>(t);
      return true;
    }
  }
  return out >= lo && out <= hi;
}

bool ToCurrency(const TNumber& n, int64_t& amount) {
  switch (n.kind) {
    case TNumber::kCurr:
      amount = n.i;
      return true;
    case TNumber::kInt:
      // Scaling by 10000 can overflow for whole numbers beyond about 922 trillion; that is
      // reported as a failed conversion.
      return !__builtin_mul_overflow(n.i, int64_t{10000}, &amount);
    default: {
      if (!std::isfinite(n.f)) return false;
      // For example 0.03125 scales to 312.5 and becomes the amount 312, that is 0.0312.
      long double scaled =
          std::nearbyint(static_cast<long double>(n.f) * 10000.0L);  // halves to even
      // The upper bound is exclusive because 2^63 itself does not fit int64_t.
      if (scaled < -9223372036854775808.0L || scaled >= 9223372036854775808.0L) return false;
      amount = static_cast<int64_t>(scaled);
      return true;
    }
  }
}

double ToDouble(const TNumber& n) {
  switch (n.kind) {
    case TNumber::kInt:
      return static_cast<double>(n.i);
    case TNumber::kCurr:
      return static_cast<double>(static_cast<long double>(n.i) / 10000.0L);
    default:
      return n.f;
  }
}

// The target size includes the closing zero: size 5 leaves room for 4 bytes, so "abcdef" is stored
// as "abcd" and a zero. A size of 0 or less means no limit, and the buffer becomes the text plus
// its zero.
void PutText(std::vector<uint8_t>& buffer, const std::string& text, int32_t targetSize) {
  size_t room = targetSize > 0 ? static_cast<size_t>(targetSize - 1) : text.size();
  size_t n = utf8::FitBytes(text, room);
  buffer.assign(std::max<size_t>(static_cast<size_t>(std::max(targetSize, 1)), n + 1), 0);
  std::memcpy(buffer.data(), text.data(), n);
}

// Serves both as the text of a string source and as the value quoted in failure messages. A string
// ends at its first zero byte or at size, whichever comes first.
std::string SourceText(uint8_t type, const std::vector<uint8_t>& src, int32_t size) {
  const uint8_t* v = src.data();
  TNumber n;
  switch (type) {
    case kdtString:
    case kdtBlob: {
      const char* p = reinterpret_cast<const char*>(v);
      return std::string(p, strnlen(p, static_cast<size_t>(std::max(size, 0))));
    }
    case kdtDate:
      return sqldate::DayNumberToSqlStr(kluis::GetI32(v, 0));
    case kdtTime:
      return sqldate::MsOfDayToSqlStr(kluis::GetI32(v, 0));
    case kdtTimeStamp:
      return FloatToSqlStr(kluis::GetF64(v, 0));
    case kdtBoolean:
      return BoolToSqlStr(kluis::GetU16(v, 0) != 0);
    default:
      // Byte types and BCD values that cannot be read are shown as a question mark.
      return ReadNumber(type, v, n) ? NumberText(n) : std::string("?");
  }
}

}  // namespace

std::string TypeKeyword(uint8_t type) {
  switch (type) {
    case kdtString:
      return "VARCHAR";
    case kdtDate:
      return "DATE";
    case kdtBlob:
      return "BLOB";
    case kdtBoolean:
      return "BOOLEAN";
    case kdtSmallInt:
      return "SMALLINT";
    case kdtInteger:
      return "INTEGER";
    case kdtFloat:
      return "FLOAT";
    case kdtBcd:
      return "DECIMAL";
    case kdtBytes:
      return "BYTES";
    case kdtTime:
      return "TIME";
    case kdtTimeStamp:
      return "TIMESTAMP";
    case kdtWord:
      return "WORD";
    case kdtVarBytes:
      return "VARBYTES";
    case kdtLargeInt:
      return "LARGEINT";
    default:
      return "NULL";
  }
}

// Converts in place: buffer holds the source value on entry and the target value on return. On
// failure it holds a neutral value of the target type, and the reason goes into failure when that
// is given.
bool ConvertFieldValue(uint8_t st, int32_t sourceSize, uint8_t /*sourceScale*/,
                       std::vector<uint8_t>& buffer, uint8_t targetScale, int32_t targetSize,
                       uint8_t tt, std::string* failure) {
  // A short buffer is widened so that the 8-byte reads below stay inside it.
  if (buffer.size() < 8) buffer.resize(8, 0);
  // The helpers below clear buffer before they write the result, so the source has to be read from
  // this copy.
  const std::vector<uint8_t> src = buffer;
  const uint8_t* v = src.data();
  const int32_t needed = std::max(targetSize, FixedSizeOf(tt));
  // At least 8 bytes are kept whatever the target size, which leaves room for the widest value
  // putWhole and putDouble write.
  auto reset = [&] { buffer.assign(static_cast<size_t>(std::max(needed, 8)), 0); };
  auto fail = [&]() {
    if (failure)
      *failure = "Cannot convert '" + SourceText(st, src, sourceSize) + "' to " + TypeKeyword(tt);
    reset();
    // Zero is the neutral value of the other types, but dates and timestamps fall back to
    // 1899-12-30, the engine's date-time 0.
    if (tt == kdtDate) kluis::PutI32(buffer.data(), 0, sqldate::kDayNumberOf18991230);
    if (tt == kdtTimeStamp)
      kluis::PutF64(buffer.data(), 0,
                    static_cast<double>(sqldate::kDayNumberOf18991230) * sqldate::kMsPerDay);
    return false;
  };
  auto rawBytes = [&]() {
    // Only the bytes both sizes share are copied; a longer target keeps zeros behind them.
    int32_t n = std::min(sourceSize, targetSize);
    reset();
    if (n > 0) std::memcpy(buffer.data(), v, static_cast<size_t>(std::min<size_t>(n, src.size())));
    return true;
  };
  // The casts cut off high bits silently, so callers check the range of the target type first.
  auto putWhole = [&](int64_t x) {
    reset();
    switch (tt) {
      case kdtSmallInt:
        kluis::PutI16(buffer.data(), 0, static_cast<int16_t>(x));
        break;
      case kdtWord:
      case kdtBoolean:
        kluis::PutU16(buffer.data(), 0, static_cast<uint16_t>(x));
        break;
      case kdtInteger:
        kluis::PutI32(buffer.data(), 0, static_cast<int32_t>(x));
        break;
      default:
        kluis::PutI64(buffer.data(), 0, x);
        break;
    }
    return true;
  };
  auto putDouble = [&](double x) {
    reset();
    kluis::PutF64(buffer.data(), 0, x);
    return true;
  };
  auto putCurrency = [&](int64_t amount) {
    reset();
    CurrToFieldBcd(targetScale, buffer.data(), amount);
    return true;
  };
  auto putText = [&](const std::string& text) {
    PutText(buffer, text, targetSize);
    return true;
  };

  // Equal types still need work when the sizes can differ: a string is cut to the target size and
  // byte values are cut or padded. The remaining types keep their bytes, and targetScale is not
  // applied.
  if (st == tt) {
    if (st == kdtString) return putText(SourceText(st, src, sourceSize));
    if (IsBytesType(st)) return rawBytes();
    return true;
  }
  // A byte target takes the stored bytes of the source, not its text. BLOB and untyped sources go
  // on to the default branch, which leaves them unchanged.
  if (IsBytesType(tt) && st != kdtBlob && st != kdtNone) return rawBytes();

  switch (st) {
    case kdtString: {
      std::string text = SourceText(st, src, sourceSize);
      int32_t day, ms;
      int64_t whole, amount;
      double f;
      switch (tt) {
        case kdtDate:
          if (!sqldate::ParseSqlDate(text, day)) return fail();
          reset();
          kluis::PutI32(buffer.data(), 0, day);
          return true;
        case kdtTime:
          if (!sqldate::ParseSqlTime(text, ms)) return fail();
          reset();
          kluis::PutI32(buffer.data(), 0, ms);
          return true;
        case kdtTimeStamp:
          if (!sqldate::ParseSqlDateTime(text, day, ms)) return fail();
          // A text that yields day 0 is placed on 1899-12-30, the same day a TIME source gets when
          // it becomes a timestamp.
          if (day == 0) day = sqldate::kDayNumberOf18991230;
          return putDouble(static_cast<double>(day) * sqldate::kMsPerDay + ms);
        case kdtBoolean:
          // SqlStrToBoolean reports a bad text by exception; it is turned into the ordinary
          // failure result here so that callers see one kind of error.
          try {
            return putWhole(SqlStrToBoolean(text) ? 1 : 0);
          } catch (const EKluisConvertError&) {
            return fail();
          }
        case kdtSmallInt:
        case kdtWord:
        case kdtInteger:
        case kdtLargeInt: {
          int64_t lo, hi;
          WholeRange(tt, lo, hi);
          // A number outside the target range fails instead of being cut: 70000 as SMALLINT would
          // otherwise be stored as 4464.
          if (!sqldate::ParseSqlInteger(text, whole) || whole < lo || whole > hi) return fail();
          return putWhole(whole);
        }
        case kdtFloat:
          if (!sqldate::ParseSqlFloat(text, f)) return fail();
          return putDouble(f);
        case kdtBcd:
          if (!sqldate::ParseSqlCurr(text, amount)) return fail();
          return putCurrency(amount);
        default:
          return fail();
      }
    }
    case kdtDate: {
      int32_t day = kluis::GetI32(v, 0);
      if (tt == kdtString) {
        std::string text = sqldate::DayNumberToSqlStr(day);
        // An empty text means the day number has no date form, which counts as a failure.
        return text.empty() ? fail() : putText(text);
      }
      if (tt == kdtTimeStamp) return putDouble(static_cast<double>(day) * sqldate::kMsPerDay);
      return fail();
    }
    case kdtTime: {
      int32_t ms = kluis::GetI32(v, 0);
      if (tt == kdtString) return putText(sqldate::MsOfDayToSqlStr(ms));
      if (tt == kdtTimeStamp)
        return putDouble(static_cast<double>(sqldate::kDayNumberOf18991230) * sqldate::kMsPerDay +
                         ms);
      return fail();
    }
    case kdtTimeStamp: {
      double ts = kluis::GetF64(v, 0);
      // Rejects infinities, NaN and huge values first, because the casts to day and milliseconds
      // below are defined only for results that fit.
      if (!std::isfinite(ts) || std::fabs(ts) > 1e18) return fail();
      // Rounding down instead of toward zero keeps the time part from going negative: -1 ms
      // becomes day -1 with 86399999 ms, not day 0 with -1.
      double dayPart = std::floor(ts / sqldate::kMsPerDay);
      int64_t day = static_cast<int64_t>(dayPart);
      int32_t ms = static_cast<int32_t>(ts - dayPart * sqldate::kMsPerDay);
      if (tt == kdtString) {
        // The range check also protects the narrowing cast to int32_t. A day outside it leaves the
        // date empty and the conversion fails.
        std::string date = day >= 1 && day <= sqldate::kMaxDayNumber
                               ? sqldate::DayNumberToSqlStr(static_cast<int32_t>(day))
                               : std::string();
        return date.empty() ? fail() : putText(date + " " + sqldate::MsOfDayToSqlStr(ms));
      }
      if (tt == kdtDate) {
        if (day < 1 || day > sqldate::kMaxDayNumber) return fail();
        reset();
        kluis::PutI32(buffer.data(), 0, static_cast<int32_t>(day));
        return true;
      }
      // The day is ignored, so a timestamp whose day is out of range still gives its time.
      if (tt == kdtTime) {
        reset();
        kluis::PutI32(buffer.data(), 0, ms);
        return true;
      }
      return fail();
    }
    case kdtBoolean:
    case kdtSmallInt:
    case kdtWord:
    case kdtInteger:
    case kdtLargeInt:
    case kdtFloat:
    case kdtBcd: {
      TNumber n;
      if (!ReadNumber(st, v, n)) return fail();
      // A boolean is written as a word, not as its number. It has no conversion to FLOAT, though
      // whole types and BCD accept it.
      if (st == kdtBoolean && tt == kdtString) return putText(BoolToSqlStr(n.i != 0));
      if (st == kdtBoolean && tt == kdtFloat) return fail();
      switch (tt) {
        case kdtString:
          return putText(NumberText(n));
        case kdtBoolean:
          if (n.kind == TNumber::kFloat) return fail();
          // For BCD n.i is the amount times 10000, so even 0.0001 counts as true.
          return putWhole(n.i != 0 ? 1 : 0);
        case kdtSmallInt:
        case kdtWord:
        case kdtInteger:
        case kdtLargeInt: {
          int64_t lo, hi, whole;
          WholeRange(tt, lo, hi);
          // Fractions are dropped, not rounded: BCD 12.9 becomes 12. Only a result outside the
          // target range fails.
          if (!TruncateTo(n, lo, hi, whole)) return fail();
          return putWhole(whole);
        }
        case kdtFloat:
          return putDouble(ToDouble(n));
        case kdtBcd: {
          int64_t amount;
          if (!ToCurrency(n, amount)) return fail();
          return putCurrency(amount);
        }
        default:
          return fail();
      }
    }
    case kdtBytes:
    case kdtVarBytes:
      if (tt == kdtBlob) return fail();
      // Byte targets were served above, so this hands the leading source bytes unconverted to a
      // target of another type.
      return rawBytes();
    default:
      return true;  // BLOB and untyped sources stay as they are
  }
}

// An empty text passes for every type, and so does any text for a type not listed here. The
// CURRENT_ keywords are accepted besides real literals, and a timestamp takes all three of them.
bool IsValidFieldLiteral(const std::string& text, uint8_t type) {
  if (text.empty()) return true;
  auto keyword = [&](std::string_view k) { return SameKeyword(text, k); };
  switch (type) {
    case kdtDate:
      return keyword("CURRENT_DATE") || kluis::IsSqlDate(text);
    case kdtTime:
      return keyword("CURRENT_TIME") || kluis::IsSqlTime(text);
    case kdtTimeStamp:
      return keyword("CURRENT_TIMESTAMP") || keyword("CURRENT_DATE") || keyword("CURRENT_TIME") ||
             kluis::IsSqlDateTime(text);
    case kdtBoolean:
      return kluis::IsBooleanText(text);
    case kdtSmallInt:
      return kluis::IsSmallIntText(text);
    case kdtWord:
      return kluis::IsWordText(text);
    case kdtInteger:
      return kluis::IsIntegerText(text);
    case kdtLargeInt:
      return kluis::IsLargeIntText(text);
    case kdtFloat:
      return kluis::IsSqlFloat(text);
    case kdtBcd:
      return kluis::IsSqlCurr(text);
    default:
      return true;
  }
}

// Copies the value of source into target, converted to the target's own data type, which does not
// change. A null source sets only the flag and leaves the old value bytes in place.
void AssignTokenValue(TExpToken* target, const TExpToken* source) {
  if (source->IsNull) {
    target->IsNull = true;
    return;
  }
  target->IsNull = false;
  if (target->DataType == kdtBlob || source->DataType == kdtBlob) {
    // A BLOB on either side means a plain byte copy and the target takes over the source's size.
    // Only a string target gets text, cut to its own size.
    if (target->DataType != kdtString) {
      target->SetDataSize(source->DataSize);
      target->ZeroValue(target->ReservedBytes());
      if (source->DataSize > 0)
        std::memcpy(target->Value(), source->Value(), static_cast<size_t>(source->DataSize));
      return;
    }
    std::string text = source->ValueText();
    std::vector<uint8_t> buffer;
    PutText(buffer, text, target->DataSize);
    target->ZeroValue(target->ReservedBytes());
    std::memcpy(target->Value(), buffer.data(),
                std::min<size_t>(buffer.size(), static_cast<size_t>(target->ReservedBytes())));
    // An empty string counts as null, here and in the conversion path below.
    target->IsNull = target->ValueText().empty();
    return;
  }
  // ConvertFieldValue overwrites its buffer, so it works on a copy and the source token stays
  // unchanged.
  std::vector<uint8_t> buffer(source->Value(), source->Value() + std::max(source->DataSize, 0));
  std::string failure;
  // The target's value bytes have not been touched when a failed conversion is raised as an SQL
  // error.
  if (!ConvertFieldValue(source->DataType, source->DataSize, source->Scale, buffer, target->Scale,
                         target->DataSize, target->DataType, &failure))
    RaiseSqlError(failure);
  // A target without a size takes that of the converted value: "abc" gives 4 bytes, its closing
  // zero included.
  int32_t size = target->DataSize > 0 ? target->DataSize : static_cast<int32_t>(buffer.size());
  target->SetDataSize(size);
  target->ZeroValue(target->ReservedBytes());
  std::memcpy(target->Value(), buffer.data(),
              std::min<size_t>(buffer.size(), static_cast<size_t>(size)));
  if (target->DataType == kdtString) {
    // Raw bytes from a byte source can fill the whole string, so the last byte is forced to zero
    // before ValueText reads it.
    target->Value()[size - 1] = 0;
    target->IsNull = target->ValueText().empty();
  }
}
