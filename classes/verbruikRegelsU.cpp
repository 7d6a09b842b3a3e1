/*
 * Works out booking days, week numbers, a restored date range and a percentage added to money,
 * from the arguments alone. The week text is built on the day list, so both treat the ends of a
 * range alike.
 */
#include "classes/verbruikRegelsU.h"

#include <cmath>

std::vector<int> BoekDagen(TDateTime start, TDateTime end, bool zonderZaterdag, bool zonderZondag) {
  std::vector<int> dagen;
  // Floor drops the time of day, so a range from 10.5 to 12.2 books days 10, 11 and 12.
  const int eerste = static_cast<int>(std::floor(start));
  const int laatste = static_cast<int>(std::floor(end));
  for (int dag = eerste; dag <= laatste; ++dag) {
    const int weekdag = DayOfTheWeek(dag);  // 1 Monday .. 7 Sunday
    if ((weekdag == 6 && zonderZaterdag) || (weekdag == 7 && zonderZondag)) continue;
    dagen.push_back(dag);
  }
  return dagen;
}

std::string WeekNummersTekst(TDateTime start, TDateTime end) {
  std::vector<int> weken;
  for (int dag : BoekDagen(start, end, false, false)) {
    int jaar = 0;
    const int week = WeekNumber(dag, jaar);
    bool gezien = false;
    for (int w : weken)
      gezien |= w == week;
    if (!gezien) weken.push_back(week);
  }
  std::string tekst;
  for (int w : weken)
    tekst += (tekst.empty() ? "" : ",") + std::to_string(w);
  return tekst;
}

bool HerstelBoekPeriode(double start, double end, TDateTime today, TDateTime& van, TDateTime& tot) {
  van = start <= 0.1 ? today : std::floor(start);
  tot = end < 0.1 || end < van ? van : std::floor(end);
  // Both ends count, hence the + 1: day 1 to 31 is 31 days and passes, day 1 to 32 falls back to
  // today.
  if (tot - van + 1 > MaxBoekDagen) {
    van = tot = today;
    return false;
  }
  return true;
}

TMoney AddPercentageMoney(TMoney percentage, TMoney amount) {
  // Exact: amount × (100 % + p) over 100 %, then to whole cents in one
  // rounding, halves away from zero, as every percentage of money rounds.
  return MulDivToCents(amount, 100 * MoneyScale + percentage, 100 * MoneyScale);
}
