// The profit on general costs of time-and-material work: the percentage as
// typed (with its default) and the sales total it gives on a purchase total.
// Free functions without state.
#pragma once

#include <string_view>

#include "All/zylMoney.h"

// The percentage in use when the typed one is no amount.
inline constexpr TMoney WinstPercentageStandaard = 20 * MoneyScale;

// inkoop × (100 + percentage) / 100, worked out exactly on the stored amounts
// and rounded to cents with halves away from zero (a float would decide a
// half cent by its binary fraction). Note the order: percentage first.
TMoney AddPercentage(TMoney percentage, TMoney inkoop);

// The typed percentage when the money check accepts it, else
// WinstPercentageStandaard.
TMoney WinstPercentageVanTekst(std::string_view text);
