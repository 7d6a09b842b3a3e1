// The clean-up kinds: when the main window runs the periodic database
// clean-up, and the rule that says whether it is due.
#pragma once

#include "All/zylDates.h"

// The stored code of a kind is its number.
enum TOpschoonKind : int {
  okBijStarten = 0,    // at every program start
  okNooit = 1,         // never: by hand only
  okBijAfsluiten = 2,  // at every program close
  okNaZevenDagen = 3,  // at a start when 7 or more whole days have passed
  okAndereDag = 4,     // at a start on another day than the last run
  okAndereMaand = 5,   // at a start in another month or year
};

int OpschoonkindToCode(TOpschoonKind kind);
// Codes 0..5; another code raises Exception "onbekend opschoonkind".
TOpschoonKind CodeToOpschoonkind(int code);

// Whether the clean-up is due now, asked at the program's start (atStart) or
// at its close (atClose). A last run that is not in the past, or lies 400 or
// more days back, makes it due whatever the kind; a date that cannot be
// decoded makes it not due.
bool IsOpschoonDue(TOpschoonKind kind, bool atStart, bool atClose, TDateTime lastRun,
                   TDateTime now = Now());
