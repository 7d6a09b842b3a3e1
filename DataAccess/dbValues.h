// Values between the model and stored fields: money and rates are kept in
// float fields as currency units (the fixed-point value / 10000) and read
// back as the nearest whole of the stored value x 10000. One pair of helpers
// for every writer and reader, so a stored amount always comes back exact.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "All/zylBase.h"
#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "platform/numberText.h"

inline double MoneyToStored(TMoney value) {
  return static_cast<double>(value) / 10000.0;
}

// A stored value that is no number or lies beyond what an amount can hold
// (a damaged field) raises EConvertError: it never reads as some amount.
inline TMoney StoredToMoney(double stored) {
  if (!std::isfinite(stored)) throw EConvertError("De opgeslagen waarde is geen getal");
  if (std::abs(stored) >= 9.2e14)
    throw EConvertError(Format("De opgeslagen waarde %s is te groot voor een bedrag",
                               platform::GeneralText(stored, 6)));
  return static_cast<TMoney>(std::llround(stored * 10000.0));
}

// A date as stored text, yyyymmdd; the empty date (or any date that does not
// decode) as the empty text.
inline std::string DateToStoredText(TDateTime date) {
  return IsValidDate(date) ? DateToYMDText(date) : std::string();
}

// Reads one stored field of a record; a value that cannot be read raises an
// error naming the field and the record ("project met id 12 en code 'A1'"),
// with the reason's message and code, so the caller never takes it for an
// empty or default value that a later save would write over the stored one.
// Internal faults pass unchanged.
template <class F>
auto LeesVeld(const std::string& field, const std::string& record, F&& read) -> decltype(read()) {
  try {
    return read();
  } catch (const EZylAssertion&) {
    throw;
  } catch (const EZylError& e) {
    throw EZylException(Format("Kan het veld %s van %s niet lezen: %s", field, record, e.what()),
                        e.Code(), e.Cause());
  }
}
