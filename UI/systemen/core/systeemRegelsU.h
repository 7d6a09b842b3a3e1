// The rules of the systems editor that need no window: the checks of a typed
// system code, who may change a system, the pinboard of copied system
// operations, and what a drop, a delete or a move does to a system's
// operations.
// Thread-safety: one thread (the GUI thread) at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TSysteem;
class TSysteemBewerking;
class TSessionRecords;

// Whether a system with the typed code (trimmed, upper-cased) exists.
using TCodeBestaat = std::function<bool(const std::string& code)>;
// The session's systems looked up by code.
TCodeBestaat CodeBestaatIn(TSessionRecords& session);

// The code edit of the new-system dialog: every blank out, upper case; the
// caret stays where it was, but never past the end.
std::string CodeZonderBlanco(const std::string& code);
int CaretNaOpschonen(int caret, const std::string& opgeschoond);

// Every refusal of the new-system dialog, in the order they are shown (empty
// when the system may be made); lengte: the characters the column keeps
// behind the prefix (0: any), a longer code refused whole.
std::vector<std::string> NieuwSysteemFouten(const std::string& prefix, const std::string& code,
                                            const std::string& omschrijving,
                                            const TCodeBestaat& bestaat, int lengte = 0);
// The refusal of the copy dialog's code (empty when it may be used); lengte
// as above, the column's whole.
std::string KopieSysteemFout(const std::string& code, const TCodeBestaat& bestaat, int lengte = 0);
// The edit dialog warns while the typed code is another existing system's.
bool EditCodeBestaatAl(const std::string& code, const std::string& startCode,
                       const TCodeBestaat& bestaat);

// A program system changes only in the data-entry mode.
bool MagSysteemWijzigen(const TSysteem& systeem);
bool MagSysteemBewerkingWeg(const TSysteemBewerking& bewerking);
// The protection message, as its two lines.
std::vector<std::string> SysteemBeschermdRegels();
// The protection message shown with a beep.
void ToonSysteemBeschermd();

using TSysteemBewerkingen = std::vector<std::unique_ptr<TSysteemBewerking>>;

// Copies of system operations waiting to be pasted into a system; each copy
// still names the system it came from.
class TPrikbord {
 public:
  // The previous contents are dropped first.
  void Vul(const std::vector<TSysteemBewerking*>& bewerkingen);
  void Leeg() { items_.clear(); }
  bool IsLeeg() const { return items_.empty(); }
  int Count() const { return static_cast<int>(items_.size()); }
  TSysteemBewerking* Get(int i) const { return items_[static_cast<size_t>(i)].get(); }
  // A removed system: its copies here no longer name it.
  void VergeetSysteem(const TSysteem* systeem);
  // The operations' names, one a line.
  std::string HintTekst() const;
  // A copy of every entry, in the pinboard's order, each owned by the system
  // (the pinboard keeps its own, so it can be pasted again).
  TSysteemBewerkingen DropLijst(TSysteem& doel) const;

 private:
  TSysteemBewerkingen items_;
};

// The doubles question: the names asked about with one tick each (all on);
// answers false when cancelled, else the ticks as left.
using TVraagDubbelen =
    std::function<bool(const std::vector<std::string>& namen, std::vector<bool>& vinkjes)>;

enum class TDropUitkomst { Toegevoegd, Afgebroken, VerkeerdeOndergrond };

// Puts the drop list into the system: doubles of the system's operations are
// asked about (cancel drops everything), then every entry's operation must
// have the system's substrate, else nothing is added and the report names
// the last mismatch. Entries are added in the list's order, the ticked
// doubles after the rest. Entries not added are freed.
TDropUitkomst VoegDropToe(TSysteem& doel, TSysteemBewerkingen dropLijst,
                          const TVraagDubbelen& vraag, std::string& rapport);

// Deleting the selected operations (ascending indexes), from the last to the
// first, stops at the first protected one.
struct TVerwijderPlan {
  std::vector<int> weg;    // the indexes removed, last first
  bool beschermd = false;  // a protected one stopped it
};
TVerwijderPlan PlanVerwijderen(const std::vector<int>& geselecteerd,
                               const std::function<bool(int index)>& magWeg);
// The item selected after a delete: the first formerly selected index,
// capped at the new last index (-1 for an empty list).
int SelectieNaVerwijderen(const std::vector<int>& geselecteerd, int nieuwAantal);

// The refusal of a move within the list by the number selected (empty: one).
std::string VerplaatsFout(int aantalGeselecteerd);
// Moves the operation and renumbers the system's operations; false (nothing
// changes) when both indexes are the same or one is out of range.
bool VerplaatsSysteemBewerking(TSysteem& systeem, int van, int naar);

// Stores every system of the session that changed or whose operations were
// read (a removed operation is deleted then).
void SlaSystemenOp(TSessionRecords& session);
