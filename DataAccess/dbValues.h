// Values between the model and stored fields: money and rates are kept in
// float fields as currency units (the fixed-point value / 10000) and read
// back as the nearest whole of the stored value x 10000. One pair of helpers
// for every writer and reader, so a stored amount always comes back exact.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "All/zylDates.h"
#include "All/zylMoney.h"

inline double MoneyToStored(TMoney value) {
  return static_cast<double>(value) / 10000.0;
}

inline TMoney StoredToMoney(double stored) {
  return static_cast<TMoney>(std::llround(stored * 10000.0));
}

// A date as stored text, yyyymmdd; the empty date (or any date that does not
// decode) as the empty text.
inline std::string DateToStoredText(TDateTime date) {
  return IsValidDate(date) ? DateToYMDText(date) : std::string();
}
