/*
 * Decides whether a database check is due, runs it and words its outcome. IsControleDue only reads
 * the settings; ControleerDatabase repairs through the session and writes the date that the next
 * IsControleDue call compares with. NietBewaardeRecordsTekst builds its message from the counts
 * per table alone, without touching the session.
 */
#include "UI/main/core/databaseControleU.h"

#include <string>
#include <vector>

#include "All/opschonen.h"
#include "All/zylFormat.h"
#include "DataAccess/programSessionU.h"
#include "classes/ports/baseSessionUIu.h"

bool IsControleDue(TProgramSession& session, bool bijStart, TDateTime nu) {
  TZylSettingsRecord& settings = session.Settings();
  TOpschoonKind kind{};
  try {
    kind = CodeToOpschoonkind(settings.GetByte(settingsoffset::OpschoonInterval));
  } catch (const Exception&) {
    // A stored interval the program does not know asks for no check.
    return false;
  }
  // The start and close flags are each other's opposite, so one call asks about exactly one of the
  // two moments.
  return IsOpschoonDue(kind, bijStart, !bijStart,
                       settings.GetDate(settingsoffset::LaatsteOpschoning), nu);
}

TDubbelePrijzenResult ControleerDatabase(TProgramSession& session, bool toonStatus, bool dubbelen) {
  TDubbelePrijzenResult result;
  const std::vector<TRecordsNotKept> notKept = session.RepairDatabase(toonStatus, dubbelen, result);
  // Stored only after the repair has returned: if it throws, the old date stays and the check is
  // not counted as done.
  session.Settings().SetDate(settingsoffset::LaatsteOpschoning, Now());
  if (!notKept.empty()) WarningDlg("", NietBewaardeRecordsTekst(notKept));
  // Problems without changes give no warning: with 3 problems and a total of 0 there is no reason
  // to restart.
  if (dubbelen && result.problems > 0 && DubbelePrijzenTotaal(result) > 0)
    WarningDlgLines("", {Format("Er zijn %d problemen gevonden.", result.problems),
                         Format("Palentor heeft %d wijzigingen in de database aangebracht",
                                DubbelePrijzenTotaal(result)),
                         "Het programma moet opnieuw gestart worden."});
  return result;
}

std::string NietBewaardeRecordsTekst(const std::vector<TRecordsNotKept>& notKept) {
  if (notKept.empty()) return std::string();
  bool memos = false;
  // One table with an emptied or cut memo is enough to change the wording of the whole message,
  // including its last sentence.
  for (const TRecordsNotKept& t : notKept)
    memos = memos || t.memosEmptied > 0 || t.memosCut > 0;
  // Records alone keep their own words; memos make it "gegevens".
  const char* what = memos ? "gegevens" : "records";
  std::string text = Format("Bij het herstellen konden niet alle %s bewaard blijven:\n", what);
  for (const TRecordsNotKept& t : notKept) {
    std::vector<std::string> parts;
    if (t.records > 0)
      parts.push_back(Format(t.records == 1 ? "%d record" : "%d records", t.records));
    if (t.memosEmptied > 0)
      parts.push_back(Format(t.memosEmptied == 1 ? "%d memo leeggemaakt" : "%d memo's leeggemaakt",
                             t.memosEmptied));
    if (t.memosCut > 0)
      parts.push_back(
          Format(t.memosCut == 1 ? "%d memo ingekort" : "%d memo's ingekort", t.memosCut));
    // Joins the parts that are not zero with commas: 2 records and 1 cut memo become "2 records, 1
    // memo ingekort".
    std::string line;
    for (const std::string& p : parts)
      line += (line.empty() ? "" : ", ") + p;
    text += Format("- tabel %s: %s\n", t.table, line);
  }
  return text + Format("Zet met ZylBackup een backup terug om die %s terug te krijgen.", what);
}
