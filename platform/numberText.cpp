// Floating-point texts through std::to_chars, which always writes the C
// locale's form, whatever setlocale was given.
#include "platform/numberText.h"

#include <charconv>
#include <stdexcept>

namespace platform {

namespace {

std::string ToChars(double value, std::chars_format format, int precision) {
  if (precision < 0) precision = 6;  // as printf takes a negative precision
  // The fixed form of the largest double has 309 digits before the point;
  // sign, point and exponent need a few more.
  std::string text(static_cast<size_t>(precision) + 330, '\0');
  auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
  if (ec != std::errc()) throw std::length_error("number text longer than its buffer");
  text.resize(static_cast<size_t>(end - text.data()));
  return text;
}

}  // namespace

std::string FixedText(double value, int decimals) {
  return ToChars(value, std::chars_format::fixed, decimals);
}

std::string ScientificText(double value, int decimals) {
  return ToChars(value, std::chars_format::scientific, decimals);
}

std::string GeneralText(double value, int significant) {
  return ToChars(value, std::chars_format::general, significant);
}

}  // namespace platform
