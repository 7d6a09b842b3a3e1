// BCD field values and currency amounts.
#include "dbengine/sql/fieldBcd.h"

#include <cstring>

namespace {
// Amounts are 64-bit counts of 1/10000, so 4 - decimals indexes the power of ten that separates
// them from a BCD value's scale. Writing rounds first and then packs digits; reading gathers the
// digits, rescales to four places and range-checks last.
constexpr int64_t kPow10[] = {1, 10, 100, 1000, 10000};
}

int64_t RoundCurrencyTo(int decimals, int64_t amount) {
  if (decimals >= 4) return amount;
  if (decimals < 0) decimals = 0;
  __int128 unit = kPow10[4 - decimals];
  __int128 a = amount;
  __int128 q = a / unit, r = a % unit;
  // The remainder takes the amount's sign, so at most one test fires: with two decimals, 12350
  // gives 12400 and -12350 gives -12400.
  if (r * 2 >= unit) ++q;
  if (r * 2 <= -unit) --q;
  __int128 v = q * unit;
  if (v > INT64_MAX) v -= unit;  // the nearest representable step in range
  if (v < INT64_MIN) v += unit;
  return static_cast<int64_t>(v);
}

void CurrToFieldBcd(int decimals, uint8_t* d, int64_t amount) {
  if (decimals < 0) decimals = 0;
  if (decimals > 4) decimals = 4;
  std::memset(d, 0, fieldbcd::kSize);
  int64_t rounded = RoundCurrencyTo(decimals, amount);
  bool negative = rounded < 0;
  // Negation happens in 128 bits because INT64_MIN has no positive 64-bit counterpart.
  unsigned __int128 magnitude =
      negative ? static_cast<unsigned __int128>(-static_cast<__int128>(rounded))
               : static_cast<unsigned __int128>(rounded);
  magnitude /= static_cast<unsigned __int128>(kPow10[4 - decimals]);
  d[0] = fieldbcd::kPrecision;
  // Testing the magnitude keeps an amount that rounds to zero from carrying a sign.
  d[1] = static_cast<uint8_t>((negative && magnitude != 0 ? 0x80 : 0) | decimals);
  // Digits fill from the last nibble backwards; the memset supplies the leading zeros.
  for (int digit = fieldbcd::kPrecision - 1; digit >= 0 && magnitude != 0; --digit) {
    uint8_t n = static_cast<uint8_t>(magnitude % 10);
    magnitude /= 10;
    uint8_t& b = d[2 + digit / 2];
    b = static_cast<uint8_t>(digit % 2 == 0 ? (b & 0x0F) | (n << 4) : (b & 0xF0) | n);
  }
}

bool FieldBcdToCurr(const uint8_t* bcd, int64_t& amount) {
  amount = 0;
  int precision = bcd[0];
  if (precision == 0) return true;
  if (precision > 64) return false;
  int places = bcd[1] & 0x3F;
  if (places > precision) return false;
  __int128 v = 0;
  for (int digit = 0; digit < precision; ++digit) {
    uint8_t b = bcd[2 + digit / 2];
    int n = digit % 2 == 0 ? b >> 4 : b & 0x0F;
    if (n > 9) return false;
    v = v * 10 + n;
    // This cap leaves headroom for the multiplication by up to 10000 below.
    if (v > (static_cast<__int128>(1) << 100)) return false;
  }
  if (places <= 4) {
    v *= kPow10[4 - places];
  } else {
    __int128 unit = 1;
    for (int i = 4; i < places; ++i)
      unit *= 10;
    __int128 q = v / unit, r = v % unit;
    if (r * 2 >= unit) ++q;
    v = q;
  }
  if (bcd[1] & 0x80) v = -v;
  // Checked after the sign is applied, so INT64_MIN is accepted.
  if (v > INT64_MAX || v < INT64_MIN) return false;
  amount = static_cast<int64_t>(v);
  return true;
}

int64_t FieldBcdToCurr(const uint8_t* bcd) {
  int64_t amount;
  // Callers cannot tell a failed conversion from a zero amount here.
  return FieldBcdToCurr(bcd, amount) ? amount : 0;
}
