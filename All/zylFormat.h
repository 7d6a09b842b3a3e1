// The one text formatter of the program, with the class library's Format
// rules, and the program-wide number separators it uses. Separators come from
// the program's own settings, never from the C locale, so every machine gives
// the same texts.
//
// Specifier: "%" [index ":"] ["-"] [width] ["." precision] type, where width
// and precision may be "*" (taken from the arguments) and type is one of
//   d  integer; precision = minimum number of digits (zero padded)
//   u  unsigned integer
//   x  hexadecimal (upper case); precision = minimum number of digits
//   s  text; precision = maximum number of characters (UTF-8 aware)
//   f  fixed point; precision = decimals (default 2)
//   n  as f, with thousands separators
//   m  money: the currency symbol, as n (default 2 decimals)
//   e  scientific; precision = significant digits (default 15)
//   g  shortest of f and e; precision = significant digits (default 15)
// "%%" is a percent sign. A specifier that does not fit its argument raises
// EConvertError. Not thread-safe to change the separators while formatting.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

struct TZylFormatSettings {
  char DecimalSeparator = ',';
  char ThousandSeparator = '.';
  std::string CurrencyString = "€";
};

// The program-wide settings; the session sets them from its own settings.
TZylFormatSettings& FormatSettings();

// One argument of Format: an integer, a floating-point value or a text.
class FormatArg {
 public:
  enum class Kind { Int, UInt, Float, Text, Char };

  template <class T>
    requires(std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, char>)
  FormatArg(T v) : kind_(Kind::Int), i_(v) {}
  template <class T>
    requires(std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>)
  FormatArg(T v) : kind_(Kind::UInt), u_(v) {}
  FormatArg(bool v) : kind_(Kind::Int), i_(v ? 1 : 0) {}
  FormatArg(char c) : kind_(Kind::Char), s_(1, c) {}
  FormatArg(double v) : kind_(Kind::Float), f_(v) {}
  FormatArg(float v) : kind_(Kind::Float), f_(v) {}
  FormatArg(const char* s) : kind_(Kind::Text), s_(s ? s : "") {}
  FormatArg(std::string_view s) : kind_(Kind::Text), s_(s) {}
  FormatArg(const std::string& s) : kind_(Kind::Text), s_(s) {}

  Kind kind() const { return kind_; }
  int64_t AsInt() const { return kind_ == Kind::UInt ? static_cast<int64_t>(u_) : i_; }
  uint64_t AsUInt() const { return kind_ == Kind::UInt ? u_ : static_cast<uint64_t>(i_); }
  double AsFloat() const { return f_; }
  const std::string& AsText() const { return s_; }

 private:
  Kind kind_;
  int64_t i_ = 0;
  uint64_t u_ = 0;
  double f_ = 0;
  std::string s_;
};

std::string FormatV(std::string_view format, std::initializer_list<FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  return FormatV(format, {FormatArg(args)...});
}

// A run of decimal digits with the separator between every group of three
// from the right ("1234567" gives "1.234.567"); %n, %m and the number helpers.
std::string GroupThousands(std::string_view digits, char separator);
