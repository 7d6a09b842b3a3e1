// Floating-point numbers as text in the one form that files, SQL and the
// engine use: a point before the decimals, no grouping, "e" before the
// exponent. The process's C locale (a Dutch desktop gives LC_NUMERIC a decimal
// comma) never changes them, unlike printf and strtod. Read them back with
// std::from_chars.
#pragma once

#include <string>

namespace platform {

// printf's "%.*f": `decimals` digits after the point, rounded from the exact
// binary value.
std::string FixedText(double value, int decimals);

// printf's "%.*e": one digit, the point, `decimals` digits, "e", the sign and
// at least two exponent digits ("1.50e+03").
std::string ScientificText(double value, int decimals);

// printf's "%.*g": at most `significant` significant digits, trailing zeros
// dropped, in scientific form when the exponent is below -4 or not below
// `significant`.
std::string GeneralText(double value, int significant);

}  // namespace platform
