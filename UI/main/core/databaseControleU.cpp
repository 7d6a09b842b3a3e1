#include "UI/main/core/databaseControleU.h"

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
  return IsOpschoonDue(kind, bijStart, !bijStart,
                       settings.GetDate(settingsoffset::LaatsteOpschoning), nu);
}

TDubbelePrijzenResult ControleerDatabase(TProgramSession& session, bool toonStatus, bool dubbelen) {
  TDubbelePrijzenResult result;
  const std::vector<TRecordsNotKept> notKept = session.RepairDatabase(toonStatus, dubbelen, result);
  session.Settings().SetDate(settingsoffset::LaatsteOpschoning, Now());
  if (!notKept.empty()) WarningDlg("", NietBewaardeRecordsTekst(notKept));
  if (dubbelen && result.problems > 0 && DubbelePrijzenTotaal(result) > 0)
    WarningDlgLines("", {Format("Er zijn %d problemen gevonden.", result.problems),
                         Format("Palentor heeft %d wijzigingen in de database aangebracht",
                                DubbelePrijzenTotaal(result)),
                         "Het programma moet opnieuw gestart worden."});
  return result;
}

std::string NietBewaardeRecordsTekst(const std::vector<TRecordsNotKept>& notKept) {
  if (notKept.empty()) return std::string();
  std::string text = "Bij het herstellen konden niet alle records bewaard blijven:\n";
  for (const TRecordsNotKept& t : notKept)
    text += Format(t.records == 1 ? "- tabel %s: %d record\n" : "- tabel %s: %d records\n", t.table,
                   t.records);
  return text + "Zet met ZylBackup een backup terug om die records terug te krijgen.";
}
