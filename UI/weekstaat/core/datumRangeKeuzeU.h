// The period chooser's rules: what it shows from its remembered state (a
// week of a year, or a start and end date), what it remembers, when a date
// period may close, and which subtotal kinds a period allows.
// Thread-safety: GUI thread only (the mementos are the session's).
#pragma once

#include <cstdint>
#include <string>

#include "All/zylDates.h"

class TDateRange;
class TMemento;

// The chooser's state: week mode (a week number of a year) or date mode.
struct TDatumRangeKeuze {
  bool weekModus = true;
  int week = 0;
  int jaar = 0;
  TDateTime start = 0;
  TDateTime eind = 0;
};

// A remembered date is taken only within the years 2001 to 2499.
bool IsValidStoredDate(TDateTime date);

// The state the chooser opens with: its defaults (start and end now, two
// weeks before the current week, the current year, week mode) with what the
// memento holds in the expected shape. A memento of another shape is set to
// the defaults where it was wrong, as the form would save them.
TDatumRangeKeuze LaadDatumRangeKeuze(TMemento& memento, TDateTime nu, int huidigeWeek,
                                     int huidigJaar);
// Boolean list 0 [week mode, date mode]; in week mode integer list 0 [week,
// year], else float list 1 [start, end].
void BewaarDatumRangeKeuze(TMemento& memento, const TDatumRangeKeuze& keuze);

// The refusal of a date period whose end lies more than a tenth of a day
// before its start; empty when it may close.
std::string ControleerDatumRange(TDateTime start, TDateTime eind);

// Subtotal kinds: 0 none, 1 per week, 2 per month; their captions.
std::string SubtotaalSoortTekst(int soort);
// The allowed kinds as bits (1 none, 2 week, 4 month): none always; week
// from 8 days on or when the days fall in more than one week; month from 27
// days on or when they fall in more than one month.
uint8_t ToegestaneSubtotaalSoorten(const TDateRange& periode);
inline bool SubtotaalSoortToegestaan(uint8_t soorten, int soort) {
  return (soorten & (1u << soort)) != 0;
}
