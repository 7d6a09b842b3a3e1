/*
 * Keeps the period chooser's state in a memento and judges the period it yields. Loading builds
 * defaults from the caller's date and week, then overlays the stored values of the mode named by
 * the stored booleans. Saving writes the mode and that mode's list, so the other mode's list keeps
 * what it held. The remaining functions keep no state.
 */
#include "UI/weekstaat/core/datumRangeKeuzeU.h"

#include <algorithm>

#include "All/dateRangeU.h"
#include "classes/memento/memento.h"

bool IsValidStoredDate(TDateTime date) {
  int jaar = 0, maand = 0, dag = 0;
  if (!TryDecodeDate(date, jaar, maand, dag)) return false;
  return jaar >= 2001 && jaar <= 2499;
}

TDatumRangeKeuze LaadDatumRangeKeuze(TMemento& memento, TDateTime nu, int huidigeWeek,
                                     int huidigJaar) {
  TDatumRangeKeuze k;
  k.start = nu;
  k.eind = nu;
  k.week = std::max(0, huidigeWeek - 2);
  k.jaar = huidigJaar;
  if (!MementoBoolShapeIs(memento, {2})) {
    SetMementoBoolArray(memento, 0, {k.weekModus, !k.weekModus});
    return k;
  }
  k.weekModus = memento.BoolList(0)->Get(0);
  if (k.weekModus) {
    if (MementoIntShapeIs(memento, {2})) {
      const TIntList& l = *memento.IntList(0);
      if (l.Get(0) >= 1) k.week = l.Get(0);
      k.jaar = l.Get(1);
    } else {
      SetMementoIntArray(memento, 0, {k.week});
    }
  } else if (MementoFloatShapeIs(memento, {4, 2})) {
    const TFloatList& l = *memento.FloatList(1);
    // The two dates are judged separately: an unusable start falls back to now while a usable end
    // is still taken.
    if (IsValidStoredDate(l.Get(0))) k.start = l.Get(0);
    if (IsValidStoredDate(l.Get(1))) k.eind = l.Get(1);
  } else {
    SetMementoFloatList(memento, 1, TFloatList{static_cast<float>(nu), static_cast<float>(nu)});
  }
  return k;
}

void BewaarDatumRangeKeuze(TMemento& memento, const TDatumRangeKeuze& keuze) {
  SetMementoBoolArray(memento, 0, {keuze.weekModus, !keuze.weekModus});
  if (keuze.weekModus)
    SetMementoIntArray(memento, 0, {keuze.week, keuze.jaar});
  else
    SetMementoFloatList(
        memento, 1, TFloatList{static_cast<float>(keuze.start), static_cast<float>(keuze.eind)});
}

std::string ControleerDatumRange(TDateTime start, TDateTime eind) {
  // A tenth of a day is 2.4 hours, so an end of 10:00 against a start of 12:00 on the same day
  // still passes.
  return eind + 0.1 < start ? "De einddatum moet later zijn dan de startdatum" : "";
}

std::string SubtotaalSoortTekst(int soort) {
  switch (soort) {
    case 0:
      return "geen subtotalen";
    case 1:
      return "subtotaal per week";
    case 2:
      return "subtotaal per maand";
    default:
      return "";
  }
}

uint8_t ToegestaneSubtotaalSoorten(const TDateRange& periode) {
  uint8_t soorten = 1;
  const int dagen = periode.DayCount();
  TIntList weken;
  // Eight days in a row must touch two weeks, so the week numbers are looked up just for shorter
  // periods. Sunday plus Monday is two days in two weeks and gives 1 | 2 = 3.
  if (dagen < 8) periode.WeekNumbers(weken);
  if (dagen >= 8 || weken.Count() > 1) soorten |= 2;
  TIntList maanden;
  if (dagen < 27) periode.MonthNumbers(maanden);
  if (dagen >= 27 || maanden.Count() > 1) soorten |= 4;
  return soorten;
}
