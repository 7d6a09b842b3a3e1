// What the session's user interface asks of forms that later folders
// register under a placeholder's name: it creates the form through the
// registry and, when the form has the interface, hands it the caller's data.
// A placeholder has none and answers as a placeholder does.
// Thread-safety: GUI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TCalc;
class TconcrRuitList;
class TProjectDeelRegel;
class TFactuurList;
class TProjectList;

class TBaseCalc;
class TObject;

// The calculation editors ("TcalcForm", "TsdCalcUrenForm",
// "TsdCalcPrijsPerEenheidForm") on the calculation, with the start object's
// row current and, for a column of 0 or more, that grid column too.
class TCalcEditorVenster {
 public:
  virtual ~TCalcEditorVenster() = default;
  virtual int ExecuteOpPlek(TBaseCalc& calc, bool readOnly, TObject* start, int kolom) = 0;
};

// The name the editor of a calculation kind is registered under (0 full, 1
// quick by hours, 2 quick by price per unit); nullptr for any other kind.
inline const char* CalcEditorNaam(int soort) {
  static const char* const namen[] = {"TcalcForm", "TsdCalcUrenForm", "TsdCalcPrijsPerEenheidForm"};
  return soort >= 0 && soort <= 2 ? namen[soort] : nullptr;
}

// "TchoseOldPrjsForm": the candidates with the minimum age; the chosen
// projects stay valid until the form is freed.
class TOudeProjectenKiezer {
 public:
  virtual ~TOudeProjectenKiezer() = default;
  virtual int Execute(TProjectList& kandidaten, int dagen) = 0;
  virtual TProjectList& GetChosen() = 0;
};

// "TEditSettingsRemoveOldPrjsForm": edits the check's 32-byte block; on 1 or
// 6 the edited block is written back.
class TOudeProjectenInstellingenEditor {
 public:
  virtual ~TOudeProjectenInstellingenEditor() = default;
  virtual int Execute(uint8_t (&block)[32]) = 0;
};

// "TwarnNoChoiceForm": a warning with only "Ok".
class TWaarschuwingZonderKeuze {
 public:
  virtual ~TWaarschuwingZonderKeuze() = default;
  virtual int Execute(const std::string& caption, const std::vector<std::string>& lines) = 0;
};

// "TInstellingenForm": the settings dialog on a page (0..5, -1 the remembered
// one) under a caption (empty: "Instellingen"). Opened without it (through
// ExecuteFormByName) it shows the remembered page and writes back on "Ok" by
// itself.
class TInstellingenVenster {
 public:
  virtual ~TInstellingenVenster() = default;
  virtual int Execute(int page, const std::string& caption) = 0;
};

// "TLicentieHouderForm": the company's own details (the sender of every
// letter), saved on "Ok" (1); at first use its cancel button offers to fill
// them in later (2). Opened without it (by name) it edits them all the same.
class TBedrijfsgegevensVenster {
 public:
  virtual ~TBedrijfsgegevensVenster() = default;
  virtual int ExecuteBedrijfsgegevens(bool eersteGebruik) = 0;
};

class TProject;
class TErrorVisitor;

// "TprojectPartErrorForm": the errors a project check collected (mode 0
// information only, 1 with "Afbreken"; scope CheckCalculatie and/or
// CheckVerbruik). Answers the modal result.
class TProjectFoutenVenster {
 public:
  virtual ~TProjectFoutenVenster() = default;
  virtual int ExecuteFouten(TErrorVisitor& visitor, TProject& project, int mode, int scope) = 0;
};

// The results panels ("TResultatenOffOrdForm" and its kin): one project's
// plan against its real cost. Embedded: shown without waiting, answers 1;
// else the modal result.
class TResultatenVenster {
 public:
  virtual ~TResultatenVenster() = default;
  virtual int Execute(TProject& project, bool embedded) = 0;
};

class TBrief;
class TIDObject;

// A letter's preview (its viewer class): fills the letter for the object it
// is run for (nullptr: the session's current project, for a project letter)
// and shows it modally; the modal result.
class TBriefVenster {
 public:
  virtual ~TBriefVenster() = default;
  virtual int ExecuteBrief(TBrief& brief, TIDObject* object) = 0;
};

// "TGlasInfoForm": the glass information of a full calculation (mode 1
// leaves the height and the surroundings as they are); on "Sluit" the
// information goes back into the calculation.
class TGlasInfoVenster {
 public:
  virtual ~TGlasInfoVenster() = default;
  virtual int Execute(TCalc& calc, int mode) = 0;
};

// "TvulGlasInForm": the glass wizard for a line of a glass building part;
// fills the empty pane list with the chosen panes (on 1 or 6).
class TGlasWizardVenster {
 public:
  virtual ~TGlasWizardVenster() = default;
  virtual int Execute(const std::string& caption, TProjectDeelRegel& regel,
                      TconcrRuitList& ruiten) = 0;
};

// "TprintPrevFacturenOverzichtForm": prints a list of invoices with the
// session's invoices-overview letter; the modal result.
class TFacturenLijstPrinter {
 public:
  virtual ~TFacturenLijstPrinter() = default;
  virtual int ExecuteFacturen(TFactuurList& facturen) = 0;
};

// "TPrintPrevProjForm" (1006): prints a list of projects, a line each.
class TProjectenLijstPrinter {
 public:
  virtual ~TProjectenLijstPrinter() = default;
  virtual int ExecuteProjecten(TProjectList& projecten) = 0;
};

class TFactuur;
class TFactuurHandler;
class TFactuurList;

// The invoice editors ("TdeelFacturenForm", "TRegieWerkFactuurForm"): the
// project's invoices, the invoice to select (nullptr: none), read-only or
// not; saved on OK, put back as they were on Cancel. The modal result.
class TFacturenVenster {
 public:
  virtual ~TFacturenVenster() = default;
  virtual int Execute(TProject& project, TFactuur* selecteer, bool readOnly) = 0;
};

// "TStartFactuurNumbering" and "TStartFactuurNumberingWithOldStyleForm": the
// first number of a new invoice series, shown in nummer; on 1 or 6 the
// number typed comes back in it. The older-series form shows hoogsteOud
// (above 0) and proposes the next; the plain form ignores it.
class TStartFactuurNummerVenster {
 public:
  virtual ~TStartFactuurNummerVenster() = default;
  virtual int ExecuteStart(int hoogsteOud, int& nummer) = 0;
};

// "TeditFactuurNummerForm": edits the year and number of an unsent invoice;
// gewijzigd tells whether its code changed (only on 1 or 6).
class TFactuurNummerVenster {
 public:
  virtual ~TFactuurNummerVenster() = default;
  virtual int Execute(TFactuur& factuur, bool& gewijzigd) = 0;
};

// "ToverzichtFacturenForm": the invoices of a year across every project,
// those of the handler's project taken from the handler itself.
class TFacturenOverzichtVenster {
 public:
  virtual ~TFacturenOverzichtVenster() = default;
  virtual int Execute(int jaar, TFactuurHandler& handler) = 0;
};

// "TKiesFactuurSoortForm": before an invoice of a quoted project is made:
// on 1 or 6 whether it is based on time and material, or a partial invoice
// (neither: on the quote).
class TFactuurSoortKiezer {
 public:
  virtual ~TFactuurSoortKiezer() = default;
  virtual int Execute(bool& regiewerk, bool& deelfactuur) = 0;
};

class TBaseVerbruik;

// "TverdeelVerbruikOverFacturenForm" opened on one booking: when the booking
// is on no invoice and its project has invoices, the distribution of the
// bookings over the invoices opens on the project's first invoice with the
// booking selected among those not yet invoiced; otherwise a message and
// Cancel. The modal result.
class TVerbruikVerdeelVenster {
 public:
  virtual ~TVerbruikVerdeelVenster() = default;
  virtual int ExecuteForBoeking(TBaseVerbruik& boeking, bool readOnly) = 0;
};

class TBaseCalc;
class TToeslagenHandler;
class TBaseVerbruikHandler;
struct TClassInfo;

// "TprjToeslagenForm": the calculation's surcharges in its handler under the
// caption, with the target classes and kinds the calculation permits; the
// modal result.
class TToeslagenVenster {
 public:
  virtual ~TToeslagenVenster() = default;
  virtual int ExecuteToeslagen(const std::string& caption, TBaseCalc& calc,
                               TToeslagenHandler& handler,
                               const std::vector<const TClassInfo*>& klassen,
                               const std::vector<const TClassInfo*>& soorten, bool readOnly) = 0;
};

// "TverbruikForm": the bookings of the handler, with the booking to show
// (nullptr: none) and the column for the cursor (-1: none); the modal
// result. The form saves the handler when it closes.
class TVerbruikVenster {
 public:
  virtual ~TVerbruikVenster() = default;
  virtual int ExecuteVerbruik(TBaseVerbruikHandler& handler, bool readOnly, bool fixedProject,
                              TBaseVerbruik* booking, int column) = 0;
};
