// Rules of booking consumption that need no window: the days a range of
// dates books (weekends left out on request), the week numbers of a range,
// the remembered range of the multi-staff dialog, and a sales total from a
// purchase total and a profit percentage.
// Thread-safe (pure functions).
#pragma once

#include <string>
#include <vector>

#include "All/zylDates.h"
#include "All/zylMoney.h"

// The longest range the day picker selects.
inline constexpr int MaxBoekDagen = 31;

// Every whole day from start to end, in order, without Saturdays and/or
// Sundays when asked; empty when end lies before start.
std::vector<int> BoekDagen(TDateTime start, TDateTime end, bool zonderZaterdag, bool zonderZondag);
// The distinct ISO week numbers of the days from start to end, in order of
// first appearance, joined by commas ("52,1").
std::string WeekNummersTekst(TDateTime start, TDateTime end);

// A remembered range brought back: a start of 0.1 or less becomes today, an
// end before 0.1 or before the start becomes the start. Answers false (and
// today to today) when the range is longer than the picker's largest.
bool HerstelBoekPeriode(double start, double end, TDateTime today, TDateTime& van, TDateTime& tot);

// amount × (100 + percentage) / 100 in fixed point, rounded to cents with
// halves away from zero.
TMoney AddPercentageMoney(TMoney percentage, TMoney amount);
