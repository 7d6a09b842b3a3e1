#include "UI/main/core/databaseControleU.h"

#include "All/opschonen.h"
#include "All/zylFormat.h"
#include "classes/ports/baseSessionUIu.h"
#include "DataAccess/zylSessionU.h"

bool IsControleDue(TZylSession& session, bool bijStart, TDateTime nu) {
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

TDubbelePrijzenResult ControleerDatabase(TZylSession& session, bool toonStatus, bool dubbelen) {
  TDubbelePrijzenResult result;
  session.RepairDatabase(toonStatus, dubbelen, result);
  session.Settings().SetDate(settingsoffset::LaatsteOpschoning, Now());
  if (dubbelen && result.problems > 0 && DubbelePrijzenTotaal(result) > 0)
    WarningDlgLines("", {Format("Er zijn %d problemen gevonden.", result.problems),
                         Format("Palentor heeft %d wijzigingen in de database aangebracht",
                                DubbelePrijzenTotaal(result)),
                         "Het programma moet opnieuw gestart worden."});
  return result;
}
