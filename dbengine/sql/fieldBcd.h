// The engine's 34-byte BCD field value and its conversion from and to currency
// amounts (64-bit counts of 1/10000).
//
// offset | size | meaning
// -------+------+--------------------------------------------------------------
//      0 |    1 | precision: number of digits held (0 = empty value)
//      1 |    1 | bit 7 sign (1 = negative), bits 0-5 decimal places
//      2 |   32 | digits as packed nibbles, high nibble first, precision of them
#pragma once

#include <cstdint>

#include "kluis/kluisTypes.h"

namespace fieldbcd {
constexpr int kSize = kluis::kBcdSize;
constexpr int kPrecision = 32;
}  // namespace fieldbcd

// Writes amount with 0 to 4 decimals (precision 32); an amount with more
// decimals than that is rounded half away from zero.
void CurrToFieldBcd(int decimals, uint8_t* destination, int64_t amount);
// The currency amount of a BCD value; an empty value (precision 0) gives 0.
// False when the value does not fit a currency amount.
bool FieldBcdToCurr(const uint8_t* bcd, int64_t& amount);
int64_t FieldBcdToCurr(const uint8_t* bcd);
// Rounds amount to decimals (above 4 count as 4), halves away from zero.
int64_t RoundCurrencyTo(int decimals, int64_t amount);
