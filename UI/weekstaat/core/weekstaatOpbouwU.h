// The time sheets as tables: staff hours grouped per staff member, project
// and period (none, ISO week, month), cut into periods, each period listed
// by staff member with a subtotal for a member with more than one entry,
// and a grand total. A week is keyed by its ISO week-year and number and
// titled with that week's own dates, so a week across New Year is one
// period; a month is keyed by its year and month. The preview writes each
// table with the document's table painter.
// Thread-safety: GUI thread only (reads the session's staff and projects).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "UI/printpreview/core/verbruikOverzichtU.h"

class TDateRange;
class TGewerkt;
class TGewerktList;
class TGroupByPersProjTijdVak;
class Tpersoneel;

// 0 ungrouped, 1 per week, 2 per month.
enum TWeekstaatSoort : int { wsGeen = 0, wsWeek = 1, wsMaand = 2 };

// "Gewerkte uren", "Gewerkt per week", "Gewerkt per maand".
std::string WeekstaatRapportTitel(int soort);

// Deletes, from the last row to the first, every row whose staff member is
// not among the chosen.
void HoudGekozenPersoneelUren(TGewerktList& rijen, const std::vector<Tpersoneel*>& gekozen);
// Every row into the cleared grouping of the kind (hours of one member on
// one project in one period summed into one entry), then sorted by date,
// staff name and project code, all ascending.
void GroepeerUren(const TGewerktList& rijen, int soort, TGroupByPersProjTijdVak& groep);

// The key of an entry's period: -1 ungrouped, ISO week-year × 100 + week,
// year × 100 + month.
int64_t WeekstaatPeriodeSleutel(const TGewerkt& entry, int soort);
// The grouped entries cut where the period key changes, each period sorted
// by staff name (case-insensitive), then date.
std::vector<std::vector<TGewerkt*>> WeekstaatPerioden(const TGewerktList& groep, int soort);

// The staff member's full name, with " (number)" when he has a
// social-fiscal number.
std::string WeekstaatNaam(const Tpersoneel* personeel);

struct TWeekstaatOpmaak {
  std::string lettertype;  // the marker's font name
  int grootte = 10;        // the marker's size in points
};

// The whole report: its title with the period's dates and weeks, every
// period (with its title in the week and month reports) and the grand total.
TVerbruikTabellen BouwWeekstaat(const TGewerktList& groep, int soort, const TDateRange& periode,
                                const TWeekstaatOpmaak& opmaak);
