// Money, number and percentage helpers: the fixed-point money type, its text
// forms and parsing, money comparison with its tolerance, rounding, and the
// routines that split a total into parts; the rule for a percentage of an
// amount (VAT amounts: classes/btwU.h). Free functions without state; the separators are those of
// FormatSettings() (All/zylFormat.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TIntList;
class TFloatList;

// Money and percentages: the value times 10000 (four implied decimals), so
// 12.50 is 125000 and 21 % is 210000. Never hold money in a float.
using TMoney = int64_t;
inline constexpr TMoney MoneyScale = 10000;

// The program-wide decimal separator of every number, money and percentage
// routine: FormatSettings().DecimalSeparator, which the setter changes too, so
// Format and these helpers always agree.
char DecimalSeparatorChar();
void SetDecimalSeparatorChar(char c);

// ---- Text forms of amounts ----

// The amount rounded to `decimals` (half away from zero), right-aligned with
// blanks to `width`; thousands separators when `thousands`. Without them the
// padding is worked out as if they stood there, so the text may be shorter
// than the width. A negative amount is written as "-" and its absolute value
// without thousands separators.
std::string FormatMoneyPadded(int width, int decimals, bool thousands, TMoney amount);
// FormatMoneyPadded with width 20, trimmed.
std::string MoneyToText(int decimals, bool thousands, TMoney amount);
// Two decimals, no thousands separators; amounts MoneyEqual to 0 print as 0.
std::string MoneyToStr(TMoney amount);
// MoneyToStr with thousands separators.
std::string MoneyToStrThousands(TMoney amount);
// MoneyToStr, but the empty text for exactly 0.
std::string MoneyToStrOrEmpty(TMoney amount);
// WithCurrencySymbol(MoneyToStr(amount)).
std::string MoneyToCurrencyText(TMoney amount);
// The euro sign, a blank and the text.
std::string WithCurrencySymbol(const std::string& text);
// The amount rounded to `decimals` with halves to even on the exact stored
// value; with `strip`, trailing zeros and then a trailing separator go.
std::string MoneyToStrDec(bool strip, int decimals, TMoney amount);
// MoneyToStrDec without stripping, two decimals.
std::string MoneyToStr2(TMoney amount);
// The program's one text of a number with a given range of decimals: the
// value (four implied decimals, or a plain number) rounded to at most
// maxDecimals as MoneyToStrDec rounds, trailing zeros stripped down to
// minDecimals, with the program's decimal separator ("1 to 4 decimals").
std::string NumberText(TMoney value, int minDecimals, int maxDecimals);
std::string NumberText(double value, int minDecimals, int maxDecimals);
// The percentage with one decimal (trailing zeros stripped unless keepZeros)
// followed by "%".
std::string PercentageText(bool keepZeros, TMoney percentage);
// "BTW (21 %)", "BTW (17,5 %)"; "BTW (verlegd)" for 0 % (VAT shifted).
std::string BTWText(TMoney percentage);
// Clears a text made only of "0", "," and ".".
void EmptyIfZeroText(std::string& text);

// ---- Parsing and testing ----

// Text to amount with DecimalSeparatorChar; a leading "-" negates. Raises
// Exception with the Dutch message for anything else.
TMoney StrToMoney(std::string_view text);
// The text times mul / div (mul, div > 0; a unit's factor, 1 / 100 for
// centimetres in metres), worked out exactly from every decimal typed and
// rounded once to the money unit with halves away from zero, as printed
// figures round; `afgerond` tells whether that rounding changed the value.
// A text StrToMoney refuses raises its message.
TMoney StrToMoneyAfgerond(std::string_view text, int64_t mul, int64_t div, bool& afgerond);
bool IsMoneyText(std::string_view text);
// The empty text when StrToMoney accepts the text, else its message.
std::string CheckMoneyText(std::string_view text);
// After trimming every character is a digit, "-" or DecimalSeparatorChar (the
// empty text counts as a number text).
bool IsNumberText(std::string_view text);
bool IsDigitChar(char c);
// Trims; refuses the empty text and any character other than a digit or "-"
// with a Dutch message, strips leading zeros, then StrToInt.
int StrToIntStrict(std::string_view text);
// The class library's text-to-integer conversion: optional leading blanks, an
// optional sign and decimal digits within the 32-bit range; anything else
// raises EConvertError "'<text>' is not a valid integer value".
int StrToInt(std::string_view text);
bool TryStrToInt(std::string_view text, int& value);

// ---- Comparison and arithmetic ----

// Two amounts within 0.02 of each other (a difference below 200 stored units).
bool MoneyEqual(TMoney a, TMoney b);
bool MoneyGreater(TMoney a, TMoney b);
bool MoneyLess(TMoney a, TMoney b);
// The amount rounds to 0.00: strictly between -50 and 50 stored units.
bool IsZeroAmount(TMoney a);
// num / den rounded to an integer, halves to even (den > 0).
__int128 DivHalfEven(__int128 num, __int128 den);
// How a percentage of an amount is rounded.
enum class TPercentageAfronding {
  // Money: whole cents, halves away from zero, as the VAT rule rounds; what
  // a window shows, a letter prints or a record stores.
  Centen,
  // A figure carried on at four decimals before it is shown (a quick
  // calculation's material cost, a progress position): a whole stored
  // unit, halves to even.
  Opslag,
};
// The rule for a percentage of an amount: amount × percentage / 100, both
// with four implied decimals, worked out exactly and then rounded once.
// Surcharges, building-site factors, partial invoices and VAT (classes/btwU)
// all take their percentages here. A result outside the money range raises
// EConvertError.
TMoney MoneyPercentage(TMoney amount, TMoney percentage,
                       TPercentageAfronding afronding = TPercentageAfronding::Centen);
// amount × mul / div rounded to whole cents with halves away from zero,
// exactly (div > 0); a result outside the money range raises EConvertError.
TMoney MulDivToCents(TMoney amount, int64_t mul, int64_t div);
// amount × numerator / denominator rounded to a whole stored unit; 0 when the
// denominator is 0.
TMoney ScaleMoney(double denominator, double numerator, TMoney amount);
double ScaleFloat(double denominator, double numerator, double value);
// value × (100 + percentage) / 100.
double AddPercentage(double value, double percentage);
// When base > 0: result = (value − base) × 100 / base and true; else 0, false.
bool PercentageDifference(double& result, TMoney base, TMoney value);
// x rounded to an integer with halves away from zero.
int64_t RoundHalfUp(double x);
// A computed value (in units, not stored form) rounded to cents with halves
// away from zero, answered as an amount.
TMoney RoundToCents(double x);
// The same rounding done exactly on an amount already in stored form; use it
// for money so that no binary fraction decides a half cent.
TMoney RoundMoneyToCents(TMoney amount);

// The marker of a number that is not available.
inline constexpr double UnsetValue = -6000;
bool IsSetValue(double x);
bool IsUnsetValue(double x);

// 12345678 gives 12.345.678; a minus sign stays outside the groups.
std::string IntToDottedText(int64_t n);
// n left-padded with zeros to `width` digits.
std::string ZeroPad(int64_t n, int width);
int Sign(int64_t n);

// v limited to [low, high]; below low gives low even when low > high.
template <class T>
T Clamp(T v, T low, T high) {
  if (v < low) return low;
  if (v > high) return high;
  return v;
}
// min(max(v, low), high).
int ClampInt(int v, int low, int high);
double ClampFloat(double v, double low, double high);
// The value when low <= value <= high, else (low + high) / 2 (also for NaN).
double ValueOrMiddle(double high, double low, double value);

inline std::string IfStr(bool flag, const std::string& a, const std::string& b) {
  return flag ? a : b;
}
inline int IfInt(bool flag, int a, int b) {
  return flag ? a : b;
}
inline int64_t IfInt64(bool flag, int64_t a, int64_t b) {
  return flag ? a : b;
}
inline double IfFloat(bool flag, double a, double b) {
  return flag ? a : b;
}

// Sort callbacks, ascending: 1, -1 or 0.
int CompareDoubles(double a, double b);
int CompareSingles(float a, float b);

// ---- Splitting a total ----

// n whole parts of a total (>= 0) that differ by at most one, the larger
// parts last; n = 0 leaves the list as it is.
void DistributeEvenly(int total, int n, TIntList& list);
// The percentage (>= 0, stored form) rounded to hundredths and split into n
// parts of whole hundredths, the extra hundredths going to the last entries
// first; each part as a single-precision value.
void DistributePercentages(int n, TFloatList& list, TMoney percentage);
// The same split kept exact: n amounts in stored form, each a whole number of
// hundredths. Use it where the parts are money; a single cannot hold every
// cent of a large amount.
std::vector<TMoney> DistributeInHundredths(int n, TMoney amount);
// Splits a whole amount in proportion to positive ratios by largest
// remainder: each part the floor of its share, the units left over one at a
// time to the entry with the largest shortfall per unit of ratio (the later
// entry on a tie). A negative amount is split as its opposite and negated.
// The parts are appended; bad input gives a Dutch message and no parts.
void verdeelBedragVolgensVerhouding(int amount, const TIntList& ratios, TIntList& parts,
                                    std::string& message);
