// What the main window's three project grids show, without widgets: per tab
// the columns and the kind of each column for project rows and invoice rows,
// the cell texts of each kind, which cells can be edited, the sort of tabs 1
// and 2 that keeps every invoice under its project, and the captions of the
// recent-projects menu. The window (UI/main) puts this into its grids.
// Thread-safety: GUI thread only (it reads the session's projects).
#pragma once

#include <string>

#include <vector>
#include "All/zylDates.h"

class TObject;
class TProject;
class TFactuur;

namespace MainGrid {

inline constexpr int TabCount = 3;
// The grid tags under which each tab's layout is remembered.
inline constexpr int GridTags[TabCount] = {10, 23, 24};
// The help context of each tab.
inline constexpr int HelpContexts[TabCount] = {3, 48, 49};
// The project state each tab shows is the tab's number.
const std::vector<std::string>& TabCaptions();

struct TKolommen {
  std::vector<std::string> titels;
  std::vector<int> projectSoorten;
  // Empty for tab 0, which has no invoice rows.
  std::vector<int> factuurSoorten;
  // Per cent of the grid's width.
  std::vector<int> breedtes;
};
const TKolommen& Kolommen(int tab);

std::string ProjectTekst(TProject& project, int soort);
std::string FactuurTekst(TFactuur& factuur, int soort);
// The text of a row object's cell in the tab's column; an object that is
// neither project nor invoice is an assertion.
std::string CelTekst(int tab, TObject& rij, int kolom);
bool IsProjectRij(TObject& rij);
// Project kind of the column; -1 outside the table.
int ProjectSoort(int tab, int kolom);
int FactuurSoort(int tab, int kolom);

bool IsEditable(int tab, TObject& rij, int kolom);
// The date sort style of the grid (kinds 2, 5, 6); false: plain text.
bool IsDatumSoort(int soort);

// The date a date cell's text stands for: today for an empty text, and
// today with geldig false for a text that is no date.
TDateTime CelDatum(const std::string& text, bool& geldig);

// What a double click on a row does: the name of the action to run
// ("ToonKlant" opens the row's customer in the customer form, "" nothing).
// dx is the distance of the click from the cell's left edge.
struct TDubbelKlik {
  int tab = 0;
  bool factuurRij = false;
  int kolom = 0;
  int dx = 0;
  bool heeftMeerwerk = false;
  bool regie = false;
};
std::string DubbelKlikActie(const TDubbelKlik& klik);

// -1, 0 or 1 by the sort key of the project kind.
int VergelijkProjecten(TProject& a, TProject& b, int soort);
// Stable ascending; descending is the exact reverse of ascending, equal keys
// included.
void SorteerProjecten(std::vector<TProject*>& projecten, int soort, bool oplopend);
// The rows of tabs 1 and 2: each project followed by its invoices sorted by
// prefix and number (which sorts the project's invoice list).
std::vector<TObject*> ProjectenMetFacturen(const std::vector<TProject*>& projecten);

// The projects of one state in the session's order, archived ones left out.
std::vector<TProject*> ProjectenInStatus(int state);

// What the grids of tabs 1 and 2 draw over a cell's text: the extra-work
// picture at the left of the amount of a project with extra work, and the
// sent-state picture of an invoice.
bool ToontMeerwerkPlaatje(int tab, TObject& rij, int kolom);
// 0 sent, 1 not sent; -1 for a cell without the picture.
int VerstuurdPlaatje(int tab, TObject& rij, int kolom);

// The hint of a cell of tab 1 or 2, dx pixels from its left edge, and how
// far it moves from the grid's own place; an empty text shows none.
struct TCelHint {
  std::string tekst;
  int dx = 0;
  int dy = 0;
};
TCelHint CelHint(int tab, TObject& rij, int kolom, int dx);

// "1. Schuur (offerte)": the number from 1, the description and the kind of
// the state.
std::string RecentCaption(int nummer, TProject& project);

}  // namespace MainGrid
