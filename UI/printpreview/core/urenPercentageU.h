// The correction percentage of the hours quotes: every time they print is
// raised or lowered by it. What may be typed, how a remembered value is
// taken back, and the corrected times.
#pragma once

#include <string>
#include <string_view>

#include "All/zylMoney.h"

inline constexpr float kUrenPercentageMin = 50;
inline constexpr float kUrenPercentageMax = 150;
inline constexpr float kUrenPercentageStandaard = 100;

// The message for a typed percentage (not a number, above the maximum,
// below the minimum); empty when it is accepted, and then value holds it.
std::string CheckUrenPercentage(std::string_view text, float& value);
// A remembered percentage within the bounds.
float ClampUrenPercentage(float percentage);
// One decimal, trailing zeros stripped: "100", "112,5".
std::string UrenPercentageText(float percentage);
// percentage × minutes / 100.
double CorrectedMinutes(double minutes, float percentage);
// The corrected minutes rounded to whole minutes, as h:mm.
std::string RoundedCorrectedTime(double minutes, float percentage);
