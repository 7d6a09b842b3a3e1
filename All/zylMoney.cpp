// Money, number and percentage helpers. Money is worked out on the exact
// stored integers; floating point only where a routine takes or gives one.
#include "All/zylMoney.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "All/Intlist.h"
#include "All/floatList.h"
#include "All/zylBase.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "platform/numberText.h"

namespace {

// Turns amounts held as integers with four implied decimals into text and back, and rounds,
// compares and splits them. The text forms run through ToFixed, which rounds and yields digit
// strings, and Joined, which adds the separator. Parsing runs the other way, from StrToMoney
// through StrToIntStrict to StrToInt, and reports bad text by throwing. Products are formed in 128
// bits and narrowed only after a range check. The separators are read from FormatSettings at each
// call, so changing them affects printing and parsing together.
const char* const kEmptyNumber = "Een lege regel kan geen getal voorstellen";
const char* const kInvalidChar = "Ongeldig karakter: ";
const char* const kNotOnlyNumbers = "%s bevat niet alleen getallen";
const char* const kNotAnInteger = "'%s' is not a valid integer value";
const char* const kOutOfRange = "Ongeldige berekening: de uitkomst valt buiten het bereik";
const char* const kVatShifted = "verlegd";
const char* const kEuroSign = "€";
const char* const kNoRatios = "Er zijn geen percentages in verdeelGetalViaProcenten";
const char* const kBadRatio =
    "In een verhouding mag geen negatief getal of 0 voorkomen (verdeelBedragVolgensVerhouding)";

[[noreturn]] void OutOfRange() {
  throw EConvertError(kOutOfRange);
}

// Negates in unsigned arithmetic, because the lowest int64_t has no positive counterpart and -v
// would overflow. It gives 2^63 for that value.
uint64_t Magnitude(int64_t v) {
  return v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

// Gives 1 for n <= 0. The result fits 64 bits up to n = 19, and callers must keep their exponent
// within that.
uint64_t Pow10(int n) {
  uint64_t p = 1;
  while (n-- > 0)
    p *= 10;
  return p;
}

int64_t ToInt64Checked(__int128 v) {
  if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min())
    OutOfRange();
  return static_cast<int64_t>(v);
}

// A floating value that must become a 64-bit integer.
void CheckRange(long double x) {
  // The limit lies a little inside the 64-bit range (about 9.223e18), so a caller can still round
  // up by one after this check. Converting NaN, an infinity or a too large value to an integer
  // would be undefined, hence the test before any cast.
  if (!std::isfinite(x) || x >= 9.2e18L || x <= -9.2e18L) OutOfRange();
}

// The decimal digits of magnitude / 10000 rounded to `decimals` decimals.
struct FixedDigits {
  std::string intPart;  // at least "0"
  std::string frac;     // exactly `decimals` digits
  // Looks at the digits after rounding, not at the amount. An amount of -0.004 shown with two
  // decimals counts as zero here, which lets the callers drop its minus sign.
  bool IsZero() const { return intPart == "0" && frac.find_first_not_of('0') == std::string::npos; }
};

// Takes a magnitude without sign; the callers put the minus back. halfEven only matters on an
// exact tie: 12.345 is stored as 123450, and with two decimals it leaves q = 1234 and r = 50. Half
// away from zero then gives 12.35, while half to even keeps the even 1234 and gives 12.34.
FixedDigits ToFixed(uint64_t magnitude, int decimals, bool halfEven) {
  FixedDigits d;
  // From four decimals on nothing is rounded: the four stored digits are written out and the rest
  // is filled with zeros.
  if (decimals >= 4) {
    d.intPart = std::to_string(magnitude / 10000);
    std::string f = std::to_string(magnitude % 10000);
    d.frac = std::string(4 - f.size(), '0') + f + std::string(decimals - 4, '0');
    return d;
  }
  uint64_t divisor = Pow10(4 - decimals);
  uint64_t q = magnitude / divisor, r = magnitude % divisor;
  if (2 * r > divisor || (2 * r == divisor && (!halfEven || (q & 1) != 0))) ++q;
  uint64_t unit = Pow10(decimals);
  d.intPart = std::to_string(q / unit);
  if (decimals > 0) {
    std::string f = std::to_string(q % unit);
    // The remainder loses its leading zeros as a number, so they are put back: 12.05 gives q =
    // 1205 and q % 100 = 5, which must become "05" and not "5".
    d.frac = std::string(decimals - f.size(), '0') + f;
  }
  return d;
}

std::string Joined(const FixedDigits& d, const std::string& intPart) {
  return d.frac.empty() ? intPart : intPart + DecimalSeparatorChar() + d.frac;
}

std::string PadLeft(const std::string& s, size_t width) {
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

}  // namespace

// Integer division truncates towards zero, so a negative numerator is first brought to floor form
// and one tie rule then serves both signs. For -5 / 2 the floor form is q = -3, r = 1; that is a
// tie with q odd, so q becomes -2. For -7 / 2 it is q = -4, r = 1, and the even -4 stays.
__int128 DivHalfEven(__int128 num, __int128 den) {
  __int128 q = num / den, r = num % den;
  if (r < 0) {  // make the remainder non-negative: floor division
    r += den;
    --q;
  }
  if (2 * r > den || (2 * r == den && (q & 1) != 0)) ++q;
  return q;
}

char DecimalSeparatorChar() {
  return FormatSettings().DecimalSeparator;
}

void SetDecimalSeparatorChar(char c) {
  FormatSettings().DecimalSeparator = c;
}

// ---- Text forms ----

std::string FormatMoneyPadded(int width, int decimals, bool thousands, TMoney amount) {
  ZYL_ASSERT(decimals >= 0, "FormatMoneyPadded: negatief aantal decimalen");
  if (decimals > 18) decimals = 18;
  size_t w = width > 0 ? static_cast<size_t>(width) : 0;
  FixedDigits d = ToFixed(Magnitude(amount), decimals, false);
  // A negative amount that rounds to zero prints as zero, not as "-0,00".
  if (amount < 0 && !d.IsZero()) return PadLeft("-" + Joined(d, d.intPart), w);
  std::string grouped = GroupThousands(d.intPart, FormatSettings().ThousandSeparator);
  // The blanks are counted against the grouped text even when the plain one is returned. With
  // width 10 and two decimals, 1234.50 is 8 characters as "1.234,50", so two blanks are added, and
  // the ungrouped result is 9 characters long.
  size_t full = Joined(d, grouped).size();
  std::string pad = full < w ? std::string(w - full, ' ') : std::string();
  return pad + Joined(d, thousands ? grouped : d.intPart);
}

std::string MoneyToText(int decimals, bool thousands, TMoney amount) {
  return TrimText(FormatMoneyPadded(20, decimals, thousands, amount));
}

std::string MoneyToStr(TMoney amount) {
  // The MoneyEqual tolerance is applied before rounding. An amount of 150 units (0.015) would
  // otherwise round up to 0,02, but it prints as 0,00.
  return MoneyToText(2, false, MoneyEqual(amount, 0) ? 0 : amount);
}

std::string MoneyToStrThousands(TMoney amount) {
  return MoneyToText(2, true, MoneyEqual(amount, 0) ? 0 : amount);
}

std::string MoneyToStrOrEmpty(TMoney amount) {
  // Tests for exactly 0, without the tolerance MoneyToStr uses, so an amount of 100 units gives
  // "0,00" and not the empty text.
  return amount == 0 ? "" : MoneyToStr(amount);
}

std::string MoneyToCurrencyText(TMoney amount) {
  return WithCurrencySymbol(MoneyToStr(amount));
}

std::string WithCurrencySymbol(const std::string& text) {
  return std::string(kEuroSign) + " " + text;
}

std::string MoneyToStrDec(bool strip, int decimals, TMoney amount) {
  ZYL_ASSERT(decimals >= 0, "MoneyToStrDec: negatief aantal decimalen");
  if (decimals > 18) decimals = 18;
  FixedDigits d = ToFixed(Magnitude(amount), decimals, true);
  // Zeros are taken from the decimals alone, so the whole part 100 keeps its own. 17.50 becomes
  // "17,5", and 21.00 becomes "21" because Joined leaves out the separator when no decimals
  // remain.
  if (strip) {
    while (!d.frac.empty() && d.frac.back() == '0')
      d.frac.pop_back();
  }
  std::string text = Joined(d, d.intPart);
  return amount < 0 && !d.IsZero() ? "-" + text : text;
}

std::string MoneyToStr2(TMoney amount) {
  return MoneyToStrDec(false, 2, amount);
}

namespace {

// Trailing zeros of a number text cut down to minDecimals decimals, or zeros
// added up to them.
std::string WithDecimals(std::string text, char separator, int minDecimals) {
  size_t pos = text.find(separator);
  if (pos == std::string::npos) {
    if (minDecimals <= 0) return text;
    // The separator is added first so that the padding loop below has a position to count decimals
    // from: "3" with minDecimals 2 goes through "3," to "3,00".
    text += separator;
    pos = text.size() - 1;
  }
  // Stops at minDecimals, or at a digit other than 0: "3.1400" with minDecimals 1 ends as "3.14".
  // The bound of at least 0 keeps the loop from running past the separator into the whole part.
  while (static_cast<int>(text.size() - pos - 1) > std::max(minDecimals, 0) && text.back() == '0')
    text.pop_back();
  while (static_cast<int>(text.size() - pos - 1) < minDecimals)
    text += '0';
  if (text.back() == separator) text.pop_back();
  return text;
}

}  // namespace

std::string NumberText(TMoney value, int minDecimals, int maxDecimals) {
  // MoneyToStrDec strips the decimals as far as it can, after which WithDecimals puts zeros back
  // up to minDecimals. 2.50 with a range of 2 to 4 goes through "2,5" to "2,50".
  return WithDecimals(MoneyToStrDec(true, maxDecimals, value), DecimalSeparatorChar(), minDecimals);
}

std::string NumberText(double value, int minDecimals, int maxDecimals) {
  // The decimals are adjusted while the text still has its point; the program's separator replaces
  // it only afterwards.
  std::string text = WithDecimals(platform::FixedText(value, maxDecimals), '.', minDecimals);
  if (const size_t point = text.find('.'); point != std::string::npos)
    text[point] = DecimalSeparatorChar();
  // A small negative value can lose its decimals and be left as "-0"; the sign is dropped then.
  if (text == "-0") text = "0";
  return text;
}

std::string PercentageText(bool keepZeros, TMoney percentage) {
  // Halves go to even here: 17.25 % prints as "17,2%".
  return MoneyToStrDec(!keepZeros, 1, percentage) + "%";
}

std::string BTWText(TMoney percentage) {
  // Only an exact 0 counts as shifted. A percentage that merely rounds to zero, such as 0.001,
  // prints as "BTW (0 %)".
  if (percentage == 0) return std::string("BTW (") + kVatShifted + ")";
  return "BTW (" + MoneyToStrDec(true, 2, percentage) + " %)";
}

void EmptyIfZeroText(std::string& text) {
  // A minus sign is not in the set, so "-0,00" is left alone.
  if (text.find_first_not_of("0,.") == std::string::npos) text.clear();
}

// ---- Parsing ----

bool IsDigitChar(char c) {
  return c >= '0' && c <= '9';
}

// Checks the characters and not their arrangement, so "1,,2" passes. StrToMoney refuses that text
// later, when the part after the first separator goes through StrToIntStrict.
bool IsNumberText(std::string_view text) {
  const char sep = DecimalSeparatorChar();
  for (char c : TrimText(text))
    if (!IsDigitChar(c) && c != '-' && c != sep) return false;
  return true;
}

// Leaves value untouched when it returns false. Blanks are accepted in front but not behind the
// digits.
bool TryStrToInt(std::string_view text, int& value) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigitChar(text[i])) return false;
    v = v * 10 + (text[i] - '0');
    // Stopping here keeps v from overflowing on a long row of digits. The bound lets 2147483648
    // itself through, because with a minus sign it is the lowest int; the check after the loop
    // refuses it as a positive number.
    if (v > int64_t{1} << 31) return false;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<int>::max()) return false;
  value = static_cast<int>(v);
  return true;
}

int StrToInt(std::string_view text) {
  int value;
  if (!TryStrToInt(text, value)) throw EConvertError(Format(kNotAnInteger, text));
  return value;
}

int StrToIntStrict(std::string_view text) {
  const std::string t = TrimText(text);
  if (t.empty()) throw Exception(kEmptyNumber);
  for (size_t i = 0; i < t.size(); ++i)
    if (!IsDigitChar(t[i]) && t[i] != '-') throw Exception(kInvalidChar + Utf8CharText(t, i));
  size_t zeros = 0;
  // The last digit is kept, so "000" becomes "0" and not an empty text that StrToInt would refuse.
  while (zeros + 1 < t.size() && t[zeros] == '0')
    ++zeros;
  return StrToInt(std::string_view(t).substr(zeros));
}

TMoney StrToMoney(std::string_view text) {
  const std::string trimmed = TrimText(text);
  // Each leading "-" negates what follows it, blanks after it ignored.
  bool negative = false;
  size_t start = 0;
  while (start < trimmed.size() && trimmed[start] == '-') {
    negative = !negative;
    ++start;
    while (start < trimmed.size() && static_cast<unsigned char>(trimmed[start]) <= ' ')
      ++start;
  }
  const std::string_view t = std::string_view(trimmed).substr(start);
  // The characters are checked on the text without its leading signs. A lone "-" leaves an empty
  // text, which passes here and is then refused by StrToIntStrict as an empty number.
  if (!IsNumberText(t)) throw Exception(Format(kNotOnlyNumbers, t));
  const size_t sep = t.find(DecimalSeparatorChar());
  int64_t value;
  if (sep == std::string_view::npos) {
    value = int64_t{StrToIntStrict(t)} * MoneyScale;
  } else {
    // ",5" is read as "0,5". Nothing similar is done behind the separator, so "5," is refused as
    // an empty number.
    std::string_view intText = sep == 0 ? std::string_view("0") : t.substr(0, sep);
    std::string_view fracText = t.substr(sep + 1);
    // A sign inside the decimals would subtract them from the whole part.
    size_t minus = fracText.find('-');
    if (minus != std::string_view::npos) throw Exception(kInvalidChar + std::string("-"));
    int64_t whole = StrToIntStrict(intText);
    int64_t fraction = StrToIntStrict(fracText);
    // The length of the text is needed besides its value, because leading zeros vanish in the
    // integer: "5" and "05" both give 5. "12,5" has one digit, so 5 × 10^3 = 5000 is added to
    // 120000, giving 125000. "0,12345" has five, and 12345 / 10 rounds to the even 1234.
    int digits = static_cast<int>(fracText.size());
    int64_t scaled;
    if (digits <= 4)
      scaled = fraction * static_cast<int64_t>(Pow10(4 - digits));
    else if (digits - 4 > 10)  // a 32-bit fraction below 10^-10 rounds to 0
      scaled = 0;
    else
      scaled = static_cast<int64_t>(DivHalfEven(fraction, Pow10(digits - 4)));
    // Rounding may carry into the whole part: "0,99999" gives scaled = 10000, and the sum is
    // exactly 1.
    value = whole * MoneyScale + scaled;
  }
  return negative ? -value : value;
}

TMoney StrToMoneyAfgerond(std::string_view text, int64_t mul, int64_t div, bool& afgerond) {
  // Called for its exceptions alone; the result is dropped. The loops below subtract '0' from each
  // character without checking it, so they depend on this call having refused other text first.
  StrToMoney(text);  // its message for a text that is no number
  const std::string trimmed = TrimText(text);
  bool negative = false;
  size_t start = 0;
  while (start < trimmed.size() && (trimmed[start] == '-' || trimmed[start] == ' ')) {
    if (trimmed[start] == '-') negative = !negative;
    ++start;
  }
  const std::string_view t = std::string_view(trimmed).substr(start);
  const size_t sep = t.find(DecimalSeparatorChar());
  std::string_view fraction = sep == std::string_view::npos ? "" : t.substr(sep + 1);
  // Decimals past sixteen change nothing a size or an amount can hold.
  const bool weggelaten = fraction.size() > 16;
  if (weggelaten) fraction = fraction.substr(0, 16);
  __int128 getal = 0;
  // The separator is left out and the digits are read as one integer; the number of decimals goes
  // into noemer instead. sep is npos when there is no separator, hence the min.
  for (char c : t.substr(0, std::min(sep, t.size())))
    getal = getal * 10 + (c - '0');
  for (char c : fraction)
    getal = getal * 10 + (c - '0');
  const __int128 teller = getal * mul * MoneyScale;
  const __int128 noemer = static_cast<__int128>(Pow10(static_cast<int>(fraction.size()))) * div;
  // The sign is held apart, so the quotient is not negative and rounding a tie up means away from
  // zero. "250" with mul 1 and div 100 gives 2500000 / 100 = 25000, that is 2.5. "1,00005" with
  // factors of 1 leaves a rest of exactly half and becomes 10001, where StrToMoney gives 10000.
  __int128 waarde = teller / noemer;
  const __int128 rest = teller % noemer;
  if (2 * rest >= noemer) ++waarde;
  afgerond = rest != 0 || weggelaten;
  if (waarde > INT64_MAX) throw EConvertError(kOutOfRange);
  return negative ? -static_cast<TMoney>(waarde) : static_cast<TMoney>(waarde);
}

bool IsMoneyText(std::string_view text) {
  return CheckMoneyText(text).empty();
}

// Runs the real conversion, so the check and StrToMoney cannot disagree about which texts are
// accepted.
std::string CheckMoneyText(std::string_view text) {
  try {
    StrToMoney(text);
    return "";
  } catch (const Exception& e) {
    return e.Message();
  }
}

// ---- Comparison and arithmetic ----

bool MoneyEqual(TMoney a, TMoney b) {
  // The larger minus the smaller in unsigned arithmetic fits even for amounts at opposite ends of
  // the range, where a signed difference would overflow.
  uint64_t diff = a >= b ? static_cast<uint64_t>(a) - static_cast<uint64_t>(b)
                         : static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
  // The tolerance does not carry over from pair to pair: 0 equals 150 and 150 equals 300, but 0
  // does not equal 300. For any two amounts exactly one of MoneyEqual, MoneyGreater and MoneyLess
  // holds.
  return diff < 200;
}

bool MoneyGreater(TMoney a, TMoney b) {
  return a > b && !MoneyEqual(a, b);
}

bool MoneyLess(TMoney a, TMoney b) {
  return a < b && !MoneyEqual(a, b);
}

bool IsZeroAmount(TMoney a) {
  // Narrower than MoneyEqual(a, 0): 100 units is equal to 0 there but is not a zero amount here.
  return a > -50 && a < 50;
}

TMoney MulDivToCents(TMoney amount, int64_t mul, int64_t div) {
  ZYL_ASSERT(div > 0, "MulDivToCents: deler moet positief zijn");
  // In cents: amount × mul / (div × 100), rounded half away from zero.
  const __int128 product = static_cast<__int128>(amount) * mul;
  const __int128 magnitude = product < 0 ? -product : product;
  const __int128 unit = static_cast<__int128>(div) * 100;
  // Adding half a unit before the division rounds ties up on the magnitude, so both signs round
  // alike. unit is a multiple of 100, so its half is exact. For 1 % of 12.50 the product is 125000
  // × 10000 and unit is 10^8: 12.5 cents becomes 13, stored as 1300.
  const __int128 stored = (magnitude + unit / 2) / unit * 100;
  return ToInt64Checked(product < 0 ? -stored : stored);
}

TMoney MoneyPercentage(TMoney amount, TMoney percentage, TPercentageAfronding afronding) {
  // amount/10^4 × (percentage/10^4) / 100, back in stored units.
  if (afronding == TPercentageAfronding::Centen)
    return MulDivToCents(amount, percentage, 100 * MoneyScale);
  // Keeps the four decimals: 1 % of 12.50 gives 1250 units (0.125), where Centen gives 1300
  // (0.13).
  return ToInt64Checked(DivHalfEven(static_cast<__int128>(amount) * percentage, 100 * MoneyScale));
}

// The denominator comes before the numerator, as in ScaleFloat; swapping them compiles without
// complaint.
TMoney ScaleMoney(double denominator, double numerator, TMoney amount) {
  if (denominator == 0) return 0;
  long double v = static_cast<long double>(amount) * numerator / denominator;
  CheckRange(v);
  return static_cast<TMoney>(std::nearbyintl(v));  // halves to even
}

double ScaleFloat(double denominator, double numerator, double value) {
  if (denominator == 0) return 0;
  return value * numerator / denominator;
}

double AddPercentage(double value, double percentage) {
  // The percentage is a plain number here, not the stored form: 200 with 21 gives 242.
  return value * (100 + percentage) / 100;
}

bool PercentageDifference(double& result, TMoney base, TMoney value) {
  // Set before the test, so a caller that ignores the answer still reads 0.
  result = 0;
  if (base <= 0) return false;
  result =
      (static_cast<double>(value) - static_cast<double>(base)) * 100 / static_cast<double>(base);
  return true;
}

namespace {
int64_t RoundHalfUpL(long double x) {
  CheckRange(x);
  // The part behind the whole number lies between -1 and 1, so twice that part truncates to -1, 0
  // or 1. 2.5 gives 2 + 1 = 3, and -2.5 gives -2 - 1 = -3.
  long double whole = std::truncl(x);
  return static_cast<int64_t>(whole) + static_cast<int64_t>(std::truncl(2 * (x - whole)));
}
}  // namespace

int64_t RoundHalfUp(double x) {
  return RoundHalfUpL(x);
}

TMoney RoundToCents(double x) {
  // Rounds the value the double really holds. 1.005 is stored slightly below that, so it gives 100
  // cents and not 101.
  int64_t cents = RoundHalfUpL(static_cast<long double>(x) * 100);
  // Checked before the multiplication by 100 below, which could otherwise overflow.
  if (cents > std::numeric_limits<int64_t>::max() / 100 ||
      cents < std::numeric_limits<int64_t>::min() / 100)
    OutOfRange();
  return cents * 100;
}

TMoney RoundMoneyToCents(TMoney amount) {
  uint64_t mag = Magnitude(amount);
  // Works on the magnitude so that halves move away from zero for both signs: 12350 becomes 12400
  // and -12350 becomes -12400.
  uint64_t cents = mag / 100 + (mag % 100 >= 50 ? 1 : 0);
  if (cents > static_cast<uint64_t>(std::numeric_limits<int64_t>::max() / 100)) OutOfRange();
  int64_t v = static_cast<int64_t>(cents) * 100;
  return amount < 0 ? -v : v;
}

bool IsSetValue(double x) {
  // The limit lies just above UnsetValue, so a marker that has become slightly inexact is still
  // recognised. Real values must stay above it. NaN fails the comparison and counts as unset.
  return x > -5999.99;
}

bool IsUnsetValue(double x) {
  return !IsSetValue(x);
}

std::string IntToDottedText(int64_t n) {
  std::string digits = std::to_string(Magnitude(n));
  // The point is fixed here and does not follow FormatSettings.
  return (n < 0 ? "-" : "") + GroupThousands(digits, '.');
}

std::string ZeroPad(int64_t n, int width) {
  return Format("%.*d", width, n);
}

int Sign(int64_t n) {
  return n > 0 ? 1 : n < 0 ? -1 : 0;
}

int ClampInt(int v, int low, int high) {
  // When low > high the result is high, unlike the Clamp template: ClampInt(5, 10, 3) gives 3,
  // Clamp gives 10.
  return std::min(std::max(v, low), high);
}

double ClampFloat(double v, double low, double high) {
  return std::min(std::max(v, low), high);
}

double ValueOrMiddle(double high, double low, double value) {
  if (low <= value && value <= high) return value;
  return (low + high) / 2;
}

int CompareDoubles(double a, double b) {
  return a > b ? 1 : a < b ? -1 : 0;
}

int CompareSingles(float a, float b) {
  return a > b ? 1 : a < b ? -1 : 0;
}

// ---- Splitting a total ----

void DistributeEvenly(int total, int n, TIntList& list) {
  ZYL_ASSERT(total >= 0, Format("DistributeEvenly: negatief totaal %d", total));
  ZYL_ASSERT(n >= 0, Format("DistributeEvenly: negatief aantal %d", n));
  if (n == 0) return;
  list.Clear();
  // total % n parts get one extra, counted from the end: 11 over 4 gives 2, 3, 3, 3.
  for (int i = 0; i < n; ++i)
    list.Add(total / n + (i >= n - total % n ? 1 : 0));
  int64_t sum = 0;
  for (int i = 0; i < n; ++i)
    sum += list.Get(i);
  ZYL_ASSERT(sum == total, "DistributeEvenly: de delen tellen niet op tot het totaal");
}

std::vector<TMoney> DistributeInHundredths(int n, TMoney amount) {
  ZYL_ASSERT(amount >= 0, "DistributePercentages: negatief percentage");
  ZYL_ASSERT(n >= 0, Format("DistributePercentages: negatief aantal %d", n));
  std::vector<TMoney> parts;
  if (n == 0) return parts;
  // The rounding comes before the split, so the parts add up to the rounded amount and not always
  // to the amount itself. 1.00 over 3 is 100 hundredths, giving 3300, 3300 and 3400.
  const int64_t hundredths = static_cast<int64_t>(DivHalfEven(amount, 100));
  for (int i = 0; i < n; ++i)
    parts.push_back((hundredths / n + (i >= n - hundredths % n ? 1 : 0)) * 100);
  return parts;
}

void DistributePercentages(int n, TFloatList& list, TMoney percentage) {
  // Clears even when n is 0, where DistributeEvenly leaves its list alone.
  list.Clear();
  for (TMoney part : DistributeInHundredths(n, percentage))
    list.Add(static_cast<float>(static_cast<double>(part) / MoneyScale));
}

void verdeelBedragVolgensVerhouding(int amount, const TIntList& ratios, TIntList& parts,
                                    std::string& message) {
  message.clear();
  if (ratios.Count() == 0) {
    message = kNoRatios;
    return;
  }
  // All ratios are checked before anything is added to parts. A positive sum also keeps the
  // division below from dividing by zero.
  for (int r : ratios) {
    if (r <= 0) {
      message = kBadRatio;
      return;
    }
  }
  // Worked out in 64 bits so that amount × ratio cannot overflow.
  const int64_t total = amount < 0 ? -int64_t{amount} : amount;
  int64_t sum = 0;
  for (int r : ratios)
    sum += r;
  const int count = ratios.Count();
  std::vector<int64_t> share(count);
  int64_t handedOut = 0;
  for (int i = 0; i < count; ++i) {
    share[i] = total * ratios.Get(i) / sum;
    handedOut += share[i];
  }
  // Each floor drops less than one unit, so fewer units are left than there are entries. For 10
  // over the ratios 1, 2, 4 the floors are 1, 2, 5 and 2 units are left.
  int64_t left = total - handedOut;
  ZYL_ASSERT(left >= 0 && left <= count, "verdeelBedragVolgensVerhouding: onjuiste rest");
  // Shortfall per unit of ratio: (total × r / sum − part) / r, compared as
  // exact fractions (total × r − sum × part) / r so that ties stay ties.
  auto shortfall = [&](int i) {
    // Handing a unit to an entry lowers its figure by sum and makes it negative, so that entry
    // drops behind those still short.
    return __int128{total} * ratios.Get(i) - __int128{sum} * share[i];
  };
  for (; left > 0; --left) {
    int best = count - 1;
    // Compares the fractions by cross-multiplying, which keeps the sign because the ratios are
    // positive. Scanning from the end with a strict > leaves a tie with the later entry. For 10
    // over 1, 2, 4 the shortfalls are 3, 6, 5, or 3, 3 and 1.25 per unit of ratio: the second
    // entry gets a unit, then the first, giving 2, 3, 5.
    for (int i = count - 2; i >= 0; --i)
      if (shortfall(i) * ratios.Get(best) > shortfall(best) * ratios.Get(i)) best = i;
    ++share[best];
  }
  for (int64_t part : share)
    parts.Add(static_cast<int32_t>(amount < 0 ? -part : part));
}
