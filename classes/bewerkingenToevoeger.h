// The one piece of code that puts operations on a calculation line: catalogue
// operations, chosen one by one or taken from a system, become concrete
// operations with formula, norm and article. Every question goes through the
// session's user interface, and what the owning window must refresh is told
// to its owner interface, so each flow also runs without windows.
#pragma once

#include <string>

#include "classes/bewerkingU.h"

class QWidget;
class TArtikel;
class TIntList;
class TNamedIDlist;
class TNormCalculator;
class TProject;
class TProjectDeelRegel;
class TSysteem;

// What the owner must refresh, in the order the adder sends it; a window turns
// each into a queued call so the order holds (Einde always comes last).
enum TToevoegerMelding : int {
  MeldBewerkingenGewijzigd = 1032,  // refill everything of the line's operations
  MeldRegelInfo = 1033,             // the line and its system information
  MeldSelecteer = 1034,             // select the operation that comes with it
  MeldHertekenRijen = 1035,         // redraw the rows of the operations grid
  MeldEinde = 1036,                 // dimensions and totals; the end of every run
};

class TToevoegerEigenaar {
 public:
  virtual ~TToevoegerEigenaar() = default;
  virtual void ToevoegerMelding(TToevoegerMelding melding, TconcrBewerking* bewerking) = 0;
  // The window conditional warnings are shown over; none by default.
  virtual QWidget* ToevoegerVenster() { return nullptr; }
};

// The ways VoegToe adds the operations chosen.
enum : int { ToevoegenUitSysteem = 10, ToevoegenLos = 11 };

// The catalogue operation that places a glass pane: the glass forms choose its
// pane later, so no article is asked for it here.
constexpr int GlasZettenBewerkingId = 220;

// The two questions of a run as the session's user interface finds them on
// the forms that ask them (it knows the forms only by their registered name).
class TOngeldigeBewerkingenVraag {
 public:
  virtual ~TOngeldigeBewerkingenVraag() = default;
  // 1: go on with the valid operations; 2: with none.
  virtual int ExecuteOngeldig(TBewerkingList& bewerkingen, const TIntList& ongeldig,
                              TBouwdeel* bouwdeel, bool uitSysteem) = 0;
};
class TBewerkingenKopieVraag {
 public:
  virtual ~TBewerkingenKopieVraag() = default;
  // 0 overwrite, 1 add, 2 cancelled.
  virtual int ExecuteKopie(int soort, TSysteem* systeem, bool heeftBewerkingen) = 0;
};

class TBewerkingenToevoeger {
 public:
  TBewerkingenToevoeger() = default;
  ~TBewerkingenToevoeger();
  TBewerkingenToevoeger(const TBewerkingenToevoeger&) = delete;
  TBewerkingenToevoeger& operator=(const TBewerkingenToevoeger&) = delete;

  void Init(TToevoegerEigenaar* eigenaar, TProjectDeelRegel* regel, bool alsDialoog);
  void SetRegel(TProjectDeelRegel* regel);
  TProjectDeelRegel* GetRegel() const { return regel_; }

  // Asks which valid operations of the line's building part to add.
  void KiesBewerkingen();
  // Applies the system, or asks one for the line's substrate when none.
  void PasSysteemToe(TSysteem* systeem);
  // Lets the user replace the article; 1 when one was chosen, else 2.
  int WijzigArtikel(TConcrArtikel* artikel);

  // Adds what is waiting to be added: ToevoegenUitSysteem or ToevoegenLos.
  void VoegToe(int soort);
  // The explanation of operations with own dimensions, for the current run.
  void ToonEigenAfmetingenUitleg();

  // The operation chooser's callback: takes the chosen operations and adds
  // them, unless the chooser was cancelled.
  void BewerkingenGekozen();

  const TBewerkingList& TeVoegen() const { return teVoegen_; }
  const TconcrBewerkingList& Toegevoegd() const { return toegevoegd_; }

 private:
  void Meld(TToevoegerMelding melding, TconcrBewerking* bewerking = nullptr);
  void VerwijderZonderArtikel();
  bool ControleerSysteemArtikelen(TSysteem* systeem);
  void VoegBewerkingenToe(bool uitSysteem);
  bool ControleerGeldigheid(bool uitSysteem);
  void VerwijderOngeldige();
  bool KiesArtikelen();
  int KiesArtikel(TconcrBewerking* bewerking, TNormCalculator* calculator,
                  TNamedIDlist& groepen);
  void PasNormenToe();
  void HaalVanRegel(TconcrBewerking* bewerking, bool queueDelete);
  void MaakRunOngedaan(bool queueDelete);
  void VerwijderBestaande();
  void MeldEigenAfmetingen(bool uitSysteem);
  void CondWaarschuwing(int n, const std::string& caption);

  TToevoegerEigenaar* eigenaar_ = nullptr;
  bool alsDialoog_ = false;
  TSysteem* systeem_ = nullptr;
  bool overschrijven_ = false;  // the line's operations go once the run succeeds
  TProjectDeelRegel* regel_ = nullptr;
  TProject* project_ = nullptr;
  TBewerkingList teVoegen_;
  TconcrBewerkingList toegevoegd_;
};
