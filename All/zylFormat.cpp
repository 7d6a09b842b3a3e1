// The Format formatter.
#include "All/zylFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "All/zylBase.h"
#include "platform/numberText.h"
#include "platform/utf8.h"

// Turns a format string and a list of typed arguments into one text. FormatV scans the format from
// left to right, copies plain characters, and for a specifier reads index, width and precision,
// takes the argument and renders it by type. Floating-point digits come from a decimal form:
// ToDecimal splits the value, RoundDigits rounds it, and FixedDigits, Scientific or General lays
// it out. Separators and currency text come from the one shared settings object, created at the
// first call. A misfit ends in Invalid, which throws, so no partial text is returned.
TZylFormatSettings& FormatSettings() {
  static TZylFormatSettings settings;
  return settings;
}

namespace {

// Because this never returns, callers can use it as the last branch of a check and leave their
// result variable unset there.
[[noreturn]] void Invalid(std::string_view spec) {
  throw EConvertError("Format '" + std::string(spec) + "' invalid or incompatible with argument");
}

// Decimal digits and exponent of a finite |value| with 17 significant digits,
// so that rounding to fewer digits happens on the decimal form (half away from
// zero), as the class library does, instead of on the binary value.
struct Decimal {
  std::string digits;  // without leading zeros, at least one digit
  int exponent;        // value = 0.digits × 10^exponent
};

// The value must be finite, and its sign is dropped, so callers read the sign bit themselves.
// 1234.5 is written as 1.2345000000000000e+03 and becomes digits 12345000000000000 with exponent
// 4.
Decimal ToDecimal(double value) {
  // "d.dddddddddddddddde±xx"; the C locale's form, whatever LC_NUMERIC says.
  const std::string text = platform::ScientificText(std::fabs(value), 16);
  const size_t e = text.find('e');
  Decimal d;
  d.digits = text.substr(0, 1) + text.substr(2, e - 2);
  std::string_view exponent = std::string_view(text).substr(e + 1);
  // std::from_chars accepts a minus sign but no plus sign, so the plus has to go first.
  if (exponent.front() == '+') exponent.remove_prefix(1);
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), d.exponent);
  // The text has one digit before the point, the struct has none, so the exponent is one higher.
  ++d.exponent;
  // Zero gets exponent 1 so that its single digit stands before the decimal separator.
  if (d.digits.find_first_not_of('0') == std::string::npos) {
    d.digits = "0";
    d.exponent = 1;
  }
  return d;
}

// Rounds d to keep `keep` digits (may be <= 0), half away from zero.
void RoundDigits(Decimal& d, int keep) {
  // Short digits are left as they are; the callers supply the missing zeros when they lay out the
  // number.
  if (keep >= static_cast<int>(d.digits.size())) return;
  // The value is below a tenth of the last kept place, so it cannot round up: 0.004 to one decimal
  // has exponent -2 and keep -1.
  if (keep < 0) {
    d.digits = "0";
    d.exponent = 1;
    return;
  }
  // The first dropped digit decides alone, and must be read before the resize removes it. With
  // keep 0 that is the leading digit: 0.6 to no decimals becomes 1.
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0)
      ++d.digits[i];
    else {
      // All kept digits were nines, or none were kept, so the carry adds a digit in front: 9.996
      // to two decimals goes from 999 to 1000 with exponent 2, which reads 10.00.
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  if (d.digits.empty()) {
    d.digits = "0";
    d.exponent = 1;
  }
}

// Returns the text without a sign and reports the sign in negative, because the caller places it
// differently for money. 0.125 to two decimals keeps digits 12, sees the 5 and gives 0,13.
std::string FixedDigits(double value, int decimals, bool thousands, char decSep, char thouSep,
                        bool& negative) {
  negative = std::signbit(value) && value != 0;
  if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : "INF";
  Decimal d = ToDecimal(value);
  RoundDigits(d, d.exponent + decimals);
  std::string intPart, fracPart;
  // An exponent beyond the available digits is filled with zeros, as for 1e20; an exponent of 0 or
  // less leaves this part empty.
  for (int i = 0; i < d.exponent; ++i)
    intPart.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0');
  if (intPart.empty()) intPart = "0";
  for (int i = 0; i < decimals; ++i) {
    int idx = d.exponent + i;
    // A negative index stands for a zero between the separator and the first digit: 0.05 has
    // exponent -1, so its first decimal is 0 and its second is 5.
    fracPart.push_back(idx >= 0 && idx < static_cast<int>(d.digits.size()) ? d.digits[idx] : '0');
  }
  size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
  // A negative value that rounds to nothing loses its sign, so -0.001 with two decimals shows
  // 0,00.
  if (negative && intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos)
    negative = false;
  if (thousands) intPart = GroupThousands(intPart, thouSep);
  return decimals > 0 ? intPart + decSep + fracPart : intPart;
}

// As %f writes them; they have no digits to round.
std::string NonFinite(double value) {
  return std::isnan(value) ? "NAN" : std::signbit(value) ? "-INF" : "INF";
}

std::string Scientific(double value, int precision, char decSep) {
  if (!std::isfinite(value)) return NonFinite(value);
  // A missing, zero or too large precision falls back to 15 instead of raising an error.
  if (precision <= 0 || precision > 18) precision = 15;
  bool neg = std::signbit(value) && value != 0;
  Decimal d = ToDecimal(value);
  RoundDigits(d, precision);
  while (static_cast<int>(d.digits.size()) < precision) d.digits.push_back('0');
  // Back to one digit before the separator, hence one less; zero carries exponent 1 in its decimal
  // form and is set to 0 here.
  int exp = value == 0 ? 0 : d.exponent - 1;
  std::string out = neg ? "-" : "";
  out += d.digits[0];
  if (precision > 1) out += decSep + d.digits.substr(1);
  char e[16];
  std::snprintf(e, sizeof e, "E%c%03d", exp < 0 ? '-' : '+', std::abs(exp));
  return out + e;
}

std::string General(double value, int precision, char decSep) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (precision <= 0 || precision > 18) precision = 15;
  if (value == 0) return "0";
  bool neg = std::signbit(value);
  Decimal d = ToDecimal(value);
  RoundDigits(d, precision);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  int exp = d.exponent;
  std::string out = neg ? "-" : "";
  // Very large or small values switch to exponent form: with precision 15, 0.00001234 (exponent
  // -4) stays 0,00001234, while 0.000001234 (exponent -5) becomes 1,234E-06.
  if (exp > precision || exp < -4) {
    out += d.digits[0];
    if (d.digits.size() > 1) out += decSep + d.digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exp - 1 < 0 ? '-' : '+', std::abs(exp - 1));
    return out + e;
  }
  if (exp <= 0) {
    out += "0";
    out += decSep;
    out += std::string(-exp, '0') + d.digits;
    return out;
  }
  // Trailing zeros were stripped above, so whole numbers get them back here: 1200 arrives as 12
  // with exponent 4.
  std::string digits = d.digits;
  while (static_cast<int>(digits.size()) < exp) digits.push_back('0');
  out += digits.substr(0, exp);
  if (static_cast<int>(digits.size()) > exp) out += decSep + digits.substr(exp);
  return out;
}

}  // namespace

std::string GroupThousands(std::string_view digits, char separator) {
  // The first group takes the remainder, or a full three when the length divides evenly, so no
  // separator comes first. Empty input gives empty output.
  size_t lead = digits.size() % 3;
  if (lead == 0) lead = 3;
  std::string out(digits.substr(0, lead));
  for (size_t i = lead; i < digits.size(); i += 3) {
    out += separator;
    out += digits.substr(i, 3);
  }
  return out;
}

std::string FormatV(std::string_view format, std::initializer_list<FormatArg> argList) {
  const FormatArg* args = argList.begin();
  const size_t argCount = argList.size();
  const TZylFormatSettings& settings = FormatSettings();
  std::string out;
  size_t next = 0;  // next argument
  size_t i = 0;
  // Arguments for "*" and for the value itself come from this one counter, so in "%*.*f" the width
  // and precision precede the value.
  auto takeArg = [&](std::string_view spec) -> const FormatArg& {
    if (next >= argCount) Invalid(spec);
    return args[next++];
  };
  while (i < format.size()) {
    char c = format[i];
    if (c != '%') {
      out.push_back(c);
      ++i;
      continue;
    }
    size_t start = i++;
    if (i < format.size() && format[i] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    auto readNumber = [&](int& value) -> bool {
      if (i < format.size() && format[i] == '*') {
        ++i;
        const FormatArg& a = takeArg(format.substr(start, i - start));
        if (a.kind() != FormatArg::Kind::Int && a.kind() != FormatArg::Kind::UInt)
          Invalid(format.substr(start, i - start));
        value = static_cast<int>(a.AsInt());
        return true;
      }
      bool any = false;
      value = 0;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        value = value * 10 + (format[i++] - '0');
        // The cap keeps the next multiplication by ten within int, however many digits the format
        // holds.
        if (value > 100000) value = 100000;
        any = true;
      }
      return any;
    };
    int number = 0;
    bool have = readNumber(number);
    if (have && i < format.size() && format[i] == ':') {  // argument index
      // The index moves the counter itself, so later specifiers continue from there: after "%0:s"
      // a plain "%s" takes argument 1.
      next = static_cast<size_t>(number);
      ++i;
      have = false;
    }
    bool left = false;
    if (i < format.size() && format[i] == '-') {
      left = true;
      ++i;
    }
    int width = -1;
    // A number read before without a colon after it was already the width; a new one is read only
    // after an index or when none was found.
    if (!have) have = readNumber(number);
    if (have) width = number;
    int precision = -1;
    if (i < format.size() && format[i] == '.') {
      ++i;
      int p = 0;
      // A bare "." means precision 0, unlike no "." at all, which stays -1 and selects the default
      // of the type.
      if (readNumber(p)) precision = p;
      else precision = 0;
    }
    if (i >= format.size()) Invalid(format.substr(start));
    char type = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i++])));
    std::string_view spec = format.substr(start, i - start);
    const FormatArg& a = takeArg(spec);
    std::string text;
    bool isInt = a.kind() == FormatArg::Kind::Int || a.kind() == FormatArg::Kind::UInt;
    switch (type) {
      case 'd':
      case 'u': {
        if (!isInt) Invalid(spec);
        bool neg = false;
        uint64_t magnitude;
        if (type == 'd' && a.kind() == FormatArg::Kind::Int && a.AsInt() < 0) {
          neg = true;
          // Adding 1 before negating avoids overflow for the smallest 64-bit integer, whose
          // positive counterpart does not fit in int64_t.
          magnitude = static_cast<uint64_t>(-(a.AsInt() + 1)) + 1;
        } else if (type == 'u' && a.kind() == FormatArg::Kind::Int) {
          magnitude = static_cast<uint32_t>(a.AsInt());  // as the 32-bit library does
        } else {
          magnitude = a.AsUInt();
        }
        std::string digits = std::to_string(magnitude);
        if (precision > 0 && static_cast<int>(digits.size()) < precision)
          digits.insert(0, precision - digits.size(), '0');
        // The sign is added after zero padding and does not count as a digit: -5 with "%.3d" gives
        // -005.
        text = neg ? "-" + digits : digits;
        break;
      }
      case 'x': {
        if (!isInt) Invalid(spec);
        uint64_t v = a.AsUInt();
        // A signed value that fits 32 bits is shown in 32 bits, so -1 gives FFFFFFFF instead of
        // sixteen F's.
        if (a.kind() == FormatArg::Kind::Int && a.AsInt() >= INT32_MIN && a.AsInt() <= INT32_MAX)
          v = static_cast<uint32_t>(a.AsInt());
        char buf[32];
        std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
        text = buf;
        if (precision > 0 && static_cast<int>(text.size()) < precision)
          text.insert(0, precision - text.size(), '0');
        break;
      }
      case 's':
        if (a.kind() != FormatArg::Kind::Text && a.kind() != FormatArg::Kind::Char) Invalid(spec);
        text = a.AsText();
        // Precision counts characters while resize counts bytes, hence the conversion.
        if (precision >= 0) text.resize(utf8::Offset(text, static_cast<size_t>(precision)));
        break;
      case 'f':
      case 'n':
      case 'm':
      case 'e':
      case 'g': {
        double v;
        // Integers are not converted: "%f" with an integer argument raises the error.
        if (a.kind() == FormatArg::Kind::Float) v = a.AsFloat();
        else Invalid(spec);
        if (type == 'e') text = Scientific(v, precision, settings.DecimalSeparator);
        else if (type == 'g') text = General(v, precision, settings.DecimalSeparator);
        else {
          int decimals = precision >= 0 ? precision : 2;
          if (decimals > 18) decimals = 18;
          bool neg;
          // With the default settings, -1234.5 gives "€ -1.234,50" for m, "-1.234,50" for n and
          // "-1234,50" for f.
          std::string body = FixedDigits(v, decimals, type != 'f', settings.DecimalSeparator,
                                         settings.ThousandSeparator, neg);
          if (type == 'm')
            text = settings.CurrencyString + (neg ? " -" : " ") + body;
          else
            text = neg ? "-" + body : body;
        }
        break;
      }
      default:
        Invalid(spec);
    }
    if (width > 0) {
      // Width is a minimum counted in characters, so multi-byte text still lines up; longer text
      // is never cut, and a negative "*" width adds no padding.
      size_t len = utf8::Length(text);
      if (len < static_cast<size_t>(width)) {
        std::string pad(width - len, ' ');
        text = left ? text + pad : pad + text;
      }
    }
    out += text;
  }
  return out;
}
