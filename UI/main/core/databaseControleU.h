// The check and repair of both databases that the main window runs at start,
// at close and on request, and that the reset before distribution runs: the
// data layer's repair, then (when asked) the duplicate-price repair, and the
// time of the check stored. A repair that could not keep every record says
// so.
// Thread-safety: GUI thread only.
#pragma once

#include <string>
#include <vector>

#include "All/zylDates.h"
#include "DataAccess/dubbelePrijzenU.h"
#include "classes/ports/databaseAdminStore.h"

class TProgramSession;

// Whether the settings' clean-up kind makes the check due now, at the
// program's start or at its close (an unknown kind: never).
bool IsControleDue(TProgramSession& session, bool bijStart, TDateTime nu = Now());

// Repairs both databases and, with dubbelen, the duplicate prices; stores
// now as the time of the last check. Records the repair could not keep are
// shown (NietBewaardeRecordsTekst). With dubbelen, problems found and
// changes made, the warning that the program must start again is shown.
TDubbelePrijzenResult ControleerDatabase(TProgramSession& session, bool toonStatus, bool dubbelen);

// What a check and repair could not keep, in the program's words: a line per
// table with its number of records, and how to get them back (a backup);
// empty when every record was kept.
std::string NietBewaardeRecordsTekst(const std::vector<TRecordsNotKept>& notKept);
