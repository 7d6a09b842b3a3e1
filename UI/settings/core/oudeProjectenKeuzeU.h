// The old-projects dialogs' rules without widgets: which candidates are
// ticked beforehand, the cells of their rows, the list of chosen projects in
// the order they were ticked (and the sort on it), and the working copy of
// the check's settings block with its limits.
// Thread-safety: GUI thread only.
#pragma once

#include <string>
#include <vector>

#include "All/zylDates.h"
#include "DataAccess/oudeProjectenU.h"
#include "classes/projectU.h"

namespace OudeProjecten {

inline constexpr int kLeeftijdMin = 14, kLeeftijdMax = 100;
inline constexpr int kIntervalMin = 1, kIntervalMax = 100;

// The columns of the candidates' grid.
enum TKolom : int {
  kolNaarArchief,
  kolCode,
  kolAanmaakdatum,
  kolOmschrijving,
  kolKlant,
  kolRegiewerk,
  kolMelding
};
inline constexpr int kKolomCount = 7;
const std::vector<std::string>& KolomKoppen();
const std::vector<int>& KolomAandelen();  // per cent of the grid's width

std::string Kop(int dagen);
// Ticked beforehand: no unsent invoice, or time-and-material work.
bool VoorafGekozen(TProject& project);
// The text of a data cell (the tick column has none).
std::string Cel(TProject& project, int kolom);

// The chosen projects, in the order they were ticked.
class TKeuze {
 public:
  // The candidates ticked beforehand, in candidate order.
  void Vul(TProjectList& kandidaten);
  bool IsGekozen(TProject* project) const { return gekozen_.IndexOf(project) >= 0; }
  void Zet(TProject* project, bool gekozen);
  void Wissel(TProject* project) { Zet(project, !IsGekozen(project)); }
  void OntvinkAlles() { gekozen_.Clear(); }
  TProjectList& Gekozen() { return gekozen_; }
  // The order of the tick column: by the position in the chosen list, the
  // unchosen first; -1, 0 or 1 (descending is the caller's reverse).
  int Vergelijk(TProject* a, TProject* b) const;

 private:
  TProjectList gekozen_;
};

// -1, 0 or 1 by the start dates (date and time).
int VergelijkAanmaakdatum(TProject* a, TProject* b);

// The settings dialog's working copy of the block: the caller's block, or
// the standard settings when it is not valid.
TOudeProjectenSettings InstellingenBijOpenen(const TOldPrjsBlock& block, TDateTime now);
// What the confirmation writes back: the flag set, the switch, age and
// interval from the controls, clamped to the up-downs' limits; the last
// check and the reserved bytes stay.
void SchrijfTerug(TOldPrjsBlock& block, const TOudeProjectenSettings& werk, bool aan, int leeftijd,
                  int interval);

}  // namespace OudeProjecten
