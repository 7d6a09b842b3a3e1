/*
 * Supplies the texts that fill in fields of letters and other documents: a macro has a code, and
 * its GetValue builds a text, mostly from a source object handed over by a getter. TMacrohandler
 * owns default customer, project, invoice, producer, staff and date objects, registers macros
 * against them and finds macros by code or class. Callers point a group of macros at a real object
 * with the source setters and back with the resets; TMacroBronGuard does the way back in its
 * destructor. The constructor registers a few general macros, which RegisterAll replaces once with
 * the full set. Tlogo loads the company logo through callbacks that share a state object, so the
 * picture may arrive after the request.
 */
#include "documents/macroHandlerU.h"

#include "All/dateRangeU.h"
#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "DataAccess/dataThreadsU.h"
#include "DataAccess/zylCodesU.h"
#include "DataAccess/zylSessionNawU.h"
#include "classes/btwU.h"
#include "classes/calcU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/klantU.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/producentU.h"
#include "classes/projectU.h"

namespace {

// The logo the company details print with.
constexpr int kMacroLicentieLogoId = 1;

// Look-ups compare codes in this form, so case and surrounding blanks do not matter: " klnaam "
// and "klNaam" both become "KLNAAM".
std::string MacroCodeNorm(std::string_view code) {
  return UpperCaseText(TrimText(code));
}

// Percentages are stored as TMoney, scaled by MoneyScale: a stored 21 * MoneyScale comes out as
// 21.0. The cast comes before the division so that a fraction such as 5.5 survives.
double MacroPercentage(TMoney percentage) {
  return static_cast<double>(percentage) / MoneyScale;
}

}  // namespace

// ---- Tlogo ----

struct Tlogo::TState {
  // Means the load has ended, with or without a picture; GetGraphic waits for this flag.
  bool geladen = false;
  // Set only by a load without error text that brought usable bytes; GetGraphic returns no picture
  // without it.
  bool heeftPlaatje = false;
  TLogoData logo;
  double breedte = 0;
  // Error text of a failed load, kept here until GetGraphic shows it.
  std::string fout;
};

// The state exists from the start, so the getters need no null check before Start is called.
Tlogo::Tlogo() : state_(std::make_shared<TState>()) {}
Tlogo::~Tlogo() = default;

bool Tlogo::IsGeladen() const {
  return state_->geladen;
}

// Stays 0 until a load reports a positive width, and drops back to 0 at each Start.
double Tlogo::GetBreedteCm() const {
  return state_->breedte;
}

// Begins a new load and drops the result of the previous one. The outcome arrives through the
// callback, so after this call the logo may still be loading.
void Tlogo::Start(const TLogoLevering& levering, int logoId) {
  // A fresh state instead of clearing the old one: a callback of an earlier load that is still
  // under way writes to the old state and cannot overwrite the new result.
  state_ = std::make_shared<TState>();
  levering_ = levering;
  // A new load may fail again, and its error must then be shown once more.
  foutGetoond_ = false;
  // Without a loader nothing will ever call back. Marking the load as ended keeps GetGraphic from
  // waiting for it, and it then returns nullptr.
  if (!levering_.laad) {
    state_->geladen = true;
    return;
  }
  // The callback holds the state itself and not this object, so it may run after the Tlogo is
  // destroyed or restarted.
  levering_.laad(logoId, [state = state_](const TLogoData& logo) {
    // The width is taken before the error check, so a failed load that still knows the width
    // passes it on.
    if (logo.breedte > 0) state->breedte = logo.breedte;
    if (IsBlank(logo.errorText)) {
      state->logo = logo;
      // A logo without error can still lack a picture: a negative class id or empty bytes count as
      // none.
      state->heeftPlaatje = logo.classId >= 0 && !logo.bytes.empty();
    } else {
      state->fout = logo.errorText;
    }
    // Set last, after the other fields are filled, because the waiting code takes this flag as the
    // sign that the result can be read.
    state->geladen = true;
  });
}

// Returns the picture bytes, waiting for a load that is still running, or nullptr when there is no
// picture. The pointer leads into the current state, so do not keep it across a new Start or
// beyond the life of this object.
const std::string* Tlogo::GetGraphic() {
  // The predicate holds the state too, so it keeps looking at the load it was started for. The
  // wait is given a timeout, so the load can still be unfinished afterwards; the check before the
  // return covers that.
  if (!state_->geladen && levering_.wacht)
    levering_.wacht([state = state_] { return state->geladen; }, timeout_);
  // The error is reported here and not in the load callback, so the user hears of it when the
  // picture is asked for, and once per Start however often the document asks.
  if (!state_->fout.empty() && !foutGetoond_) {
    foutGetoond_ = true;
    ShowMessageBeep(state_->fout);
  }
  if (!state_->geladen || !state_->heeftPlaatje) return nullptr;
  return &state_->logo.bytes;
}

// ---- TBaseMacro ----

void TBaseMacro::Assign(const TIDObject* other) {
  TIDObject::Assign(other);
  auto* macro = dynamic_cast<const TBaseMacro*>(other);
  // A source of another type gives only what the base Assign copies; the macro fields stay as they
  // were.
  if (macro == nullptr) return;
  code_ = macro->code_;
  description_ = macro->description_;
  caption_ = macro->caption_;
  bron_ = macro->bron_;
  // The copy keeps the value the other macro has at this moment as its fixed text. The cast is
  // needed because GetValue is not const, and it can do real work: for a quote number macro it may
  // assign a number to the project.
  fixedText_ = const_cast<TBaseMacro*>(macro)->GetValue();
}

// Orders the list by the caption the user sees, not by code; the list itself is changed.
void SortMacrosOpCaption(TMacroList& list) {
  list.Sort([](TBaseMacro* a, TBaseMacro* b) {
    return CompareTextCallback(a->GetCaption(), b->GetCaption());
  });
}

// Makes a separate list of clones, so the copies can be sorted or changed without touching the
// macros in the original list.
std::unique_ptr<TMacroListO> KopieerMacros(const TMacroList& list) {
  auto copy = std::make_unique<TMacroListO>();
  for (TBaseMacro* macro : list) {
    std::unique_ptr<TIDObject> clone = macro->Clone();
    // The clone is released from its unique_ptr because the list takes a raw pointer; from here on
    // the new list has to look after it. The cast relies on the clone of a macro being a macro.
    copy->Add(static_cast<TBaseMacro*>(clone.release()));
  }
  return copy;
}

// ---- Value rules: general, table markers ----

std::string TDatumMacro::GetValue() {
  // Takes today's date on each call and does not read the source it is registered with.
  return DateToDMYText(Today());
}
std::string TWeeknummerMacro::GetValue() {
  // Uses the current week, not the date range that is registered as its source.
  return std::to_string(CurrentWeekNumber());
}
std::string TWeekNummersWeekstaatMacro::GetValue() {
  auto* range = BronAls<TDateRange>();
  // Gives a text only while the source is a date range; with another source, such as the empty
  // project it is registered with, the result is empty.
  return range == nullptr ? "" : range->WeekNumbersText();
}
std::string TTellerMacro::GetValue() {
  // The number comes from a callback and not from a source object, and the callback runs at every
  // evaluation. Until SetTeller supplies one the text is empty.
  return teller_ ? std::to_string(teller_()) : "";
}
std::string TManagementMacro::GetValue() {
  // This and the fixed strings below are markers, not text for the reader. They do not depend on
  // the source, so changing one means changing whatever looks for it in the document as well.
  return "$++++$";
}
std::string TOfferteMacro::GetValue() {
  return "#@@@@@#";
}
std::string TOfferteArtikelenMacro::GetValue() {
  return "****###***";
}
std::string TOfferteEindBedrag::GetValue() {
  return "";
}
std::string TMeetStaatmacro::GetValue() {
  return "#@@#";
}
std::string TweekstaatMacro::GetValue() {
  return "#!!!!#";
}
std::string TProjectenResultatenMacro::GetValue() {
  return "&&X&&";
}
std::string TFacturenOverzichtMacro::GetValue() {
  return "$****$";
}
std::string TKlantRegelsMacro::GetValue() {
  return "#%%%%%%%#";
}
std::string TPersRegelsMacro::GetValue() {
  return "@++++++@";
}
std::string TProdRegelsMacro::GetValue() {
  return "";
}
std::string TPrjVerbruikRegels::GetValue() {
  // The same marker as TPrjUrenRegels returns, so the marker alone does not tell which of the two
  // macros produced it.
  return "&*****&";
}
std::string TPrjUrenRegels::GetValue() {
  return "&*****&";
}
std::string TPrjOpmerkingenMacro::GetValue() {
  return "#++**#";
}
std::string TMeerwerkOverzichtMacro::GetValue() {
  return "xxyxx";
}
std::string TWerkbonPersoneelRegelsMacro::GetValue() {
  return "&XXXXX&";
}
std::string TWerkbonArtikelRegelsMacro::GetValue() {
  return "&####&";
}
std::string TWerkbonOfferteRegelsMacro::GetValue() {
  return "&YYYYYY&";
}
std::string TFactuurMacro::GetValue() {
  // The same marker as TPrjOpmerkingenMacro returns. Classes derived from this one replace it with
  // their own value.
  return "#++**#";
}
std::string TRegiewerkFactuurMacro::GetValue() {
  return "#++#";
}
std::string TFactuurOverzichtMacro::GetValue() {
  return "TFactuurOverzichtMacro";
}

std::string TFactuurNummerMacro::GetValue() {
  auto* reeks = BronAls<TfactuurNummerCreater>();
  // Registered without a source, so the text is empty until a caller supplies the number series.
  if (reeks == nullptr) return "";
  // The series must be loaded before its number is read.
  reeks->EnsureLoaded();
  return std::to_string(reeks->GetNummer());
}

std::string TOfferteNummerMacro::GetValue() {
  // The handler's own empty project stands for "no project": it gets no
  // number. A project without one takes the next number, which its next save
  // stores with it: a letter's merge never saves the project (a save in the
  // middle of a letter could fail there, would store edits the painter has
  // not chosen to keep, and would write a project another workstation holds).
  auto* project = BronAls<TProject>();
  if (project == nullptr || Is<TEmptyProject>(project)) return "";
  // Zero or less means that the project has no number yet. The new number stays in the project
  // object, so a second evaluation prints the same one.
  if (project->GetOfferteNummer() <= 0) project->AssignNewOfferteNummer();
  return std::to_string(project->GetOfferteNummer());
}

// ---- Name and address ----

std::string TNAWNaamMacro::GetValue() {
  // Unlike the other name and address macros, this one insists on having a source at all. A source
  // that is present but of another type just gives an empty text.
  ZYL_ASSERT(HeeftBron(), "naammacro zonder bron");
  auto* naw = BronAls<TNawObject>();
  return naw == nullptr ? "" : naw->GetName();
}
std::string TNAWVoorvoegselMacro::GetValue() {
  auto* naw = BronAls<TNawObject>();
  return naw == nullptr ? "" : naw->GetVoorvoegsel();
}
std::string TNAWStraatMacro::GetValue() {
  auto* naw = BronAls<TNawObject>();
  if (naw == nullptr) return "";
  // The PO box goes before the street: with box "12" the line reads "Postbus 12".
  // TNAWPostcodeMacro makes the same choice, so street line and postcode belong together.
  return naw->HeeftPostbus() ? "Postbus " + naw->GetPostbus() : naw->GetStraat();
}
std::string TNAWPostbusMacro::GetValue() {
  auto* naw = BronAls<TNawObject>();
  // The software maker has its own PO box address text. The cast gives null for a null pointer, so
  // the null check can wait until the next line.
  if (auto* maker = dynamic_cast<TZylSoftware*>(naw)) return maker->GetPostbusAdres();
  return naw == nullptr ? "" : naw->GetPostbus();
}
std::string TNAWPostcodeMacro::GetValue() {
  auto* naw = BronAls<TNawObject>();
  if (naw == nullptr) return "";
  // Must follow the same test as TNAWStraatMacro, or a letter would show a PO box with the
  // postcode of the street.
  return naw->HeeftPostbus() ? naw->GetPostcodePostbus() : naw->GetPostcode();
}
std::string TNAWPlaatsMacro::GetValue() {
  auto* naw = BronAls<TNawObject>();
  return naw == nullptr ? "" : naw->GetPlaats();
}
std::string TNAWPostcodePlaatsMacro::GetValue() {
  auto* naw = BronAls<TNawObject>();
  if (naw == nullptr) return "";
  // Picks the postcode as TNAWPostcodeMacro does, so the combined field agrees with the separate
  // ones.
  const std::string postcode = naw->HeeftPostbus() ? naw->GetPostcodePostbus() : naw->GetPostcode();
  return ConcatTrimmed(postcode, naw->GetPlaats(), " ");
}
std::string TNAWTelefoonMacro::GetValue() {
  auto* naw = BronAls<TNawObject>();
  return naw == nullptr ? "" : naw->GetTelefoon();
}
std::string TNAWMobielMacro::GetValue() {
  auto* naw = BronAls<TNawObject>();
  return naw == nullptr ? "" : naw->GetMobiel();
}
std::string TNAWFaxMacro::GetValue() {
  auto* naw = BronAls<TNawObject>();
  return naw == nullptr ? "" : naw->GetFax();
}
std::string TNAWEmailMacro::GetValue() {
  auto* naw = BronAls<TNawObject>();
  return naw == nullptr ? "" : naw->GetEmail();
}
std::string TNAWRekeningNummerMacro::GetValue() {
  auto* naw = BronAls<TNawObject>();
  return naw == nullptr ? "" : naw->GetRekeningnummer();
}
std::string TNAWBTWNummerMacro::GetValue() {
  auto* lic = BronAls<TLicentieHouder>();
  // The VAT, chamber of commerce and G account numbers are read from a licence holder, so another
  // kind of name and address source gives an empty text here.
  return lic == nullptr ? "" : lic->GetBtwNummer();
}
std::string TNAWKvkNummerMacro::GetValue() {
  auto* lic = BronAls<TLicentieHouder>();
  return lic == nullptr ? "" : lic->GetKvkNummer();
}
std::string TNAWG_RekeningNummerMacro::GetValue() {
  auto* lic = BronAls<TLicentieHouder>();
  return lic == nullptr ? "" : lic->GetGRekening();
}
std::string TNAWKlantcodeMacro::GetValue() {
  auto* naw = BronAls<TNawObject>();
  return naw == nullptr ? "" : naw->GetCode();
}
std::string TNAWKlantFullnameMacro::GetValue() {
  auto* naw = BronAls<TNawObject>();
  return naw == nullptr ? "" : naw->GetVolledigeNaam();
}
std::string TKlantBTWNummerMacro::GetValue() {
  auto* klant = BronAls<TKlant>();
  return klant == nullptr ? "" : klant->GetBtwNr();
}
std::string TKlantPostbus::GetValue() {
  auto* naw = BronAls<TNawObject>();
  return naw == nullptr ? "" : naw->GetPostbus();
}

// Invoice address: the home address when the customer says so.
std::string TFctVoorvoegselMacro::GetValue() {
  auto* k = BronAls<TKlant>();
  if (k == nullptr) return "";
  // The flag decides between the customer's own fields and the separate invoice fields. It is a
  // choice for the whole address: an empty invoice field is not filled from the home address.
  return k->GetFktAdresIsAdres() ? k->GetVoorvoegsel() : k->GetFktVoorvoegsel();
}
std::string TFctNaamMacro::GetValue() {
  auto* k = BronAls<TKlant>();
  if (k == nullptr) return "";
  return k->GetFktAdresIsAdres() ? k->GetName() : k->GetFktNaam();
}
std::string TFctVnAnMacro::GetValue() {
  auto* k = BronAls<TKlant>();
  if (k == nullptr) return "";
  // Same choice as the separate prefix and name macros, with the two parts joined by a space.
  if (k->GetFktAdresIsAdres()) return ConcatTrimmed(k->GetVoorvoegsel(), k->GetName(), " ");
  return ConcatTrimmed(k->GetFktVoorvoegsel(), k->GetFktNaam(), " ");
}
std::string TFctStraatMacro::GetValue() {
  auto* k = BronAls<TKlant>();
  if (k == nullptr) return "";
  return k->GetFktAdresIsAdres() ? k->GetStraat() : k->GetFktStraat();
}
std::string TFctPostbusMacro::GetValue() {
  auto* k = BronAls<TKlant>();
  return k == nullptr ? "" : k->GetFktPostbus();
}
std::string TFctPostcodeMacro::GetValue() {
  auto* k = BronAls<TKlant>();
  if (k == nullptr) return "";
  if (!k->GetFktAdresIsAdres()) return k->GetFktPostcode();
  // For the home address a filled PO box decides: its postcode is used then, otherwise the
  // postcode of the street.
  return IsBlank(k->GetPostbus()) ? k->GetPostcode() : k->GetPostcodePostbus();
}
std::string TFctPlaatsMacro::GetValue() {
  auto* k = BronAls<TKlant>();
  if (k == nullptr) return "";
  return k->GetFktAdresIsAdres() ? k->GetPlaats() : k->GetFktPlaats();
}
std::string TFctPostcodePlaatsMacro::GetValue() {
  auto* k = BronAls<TKlant>();
  if (k == nullptr) return "";
  if (k->GetFktAdresIsAdres()) return ConcatTrimmed(k->GetPostcode(), k->GetPlaats(), " ");
  return ConcatTrimmed(k->GetFktPostcode(), k->GetFktPlaats(), " ");
}

// Producer: read directly, no PO box.
std::string TProdNaamMacro::GetValue() {
  auto* p = BronAls<Tproducent>();
  return p == nullptr ? "" : p->GetName();
}
std::string TProdAdresMacro::GetValue() {
  auto* p = BronAls<Tproducent>();
  return p == nullptr ? "" : p->GetStraat();
}
std::string TProdPostcodeMacro::GetValue() {
  auto* p = BronAls<Tproducent>();
  return p == nullptr ? "" : p->GetPostcode();
}
std::string TProdPlaatsMacro::GetValue() {
  auto* p = BronAls<Tproducent>();
  return p == nullptr ? "" : p->GetPlaats();
}
std::string TProdTelefoonMacro::GetValue() {
  auto* p = BronAls<Tproducent>();
  return p == nullptr ? "" : p->GetTelefoon();
}
std::string TProdTelefoon2Macro::GetValue() {
  auto* p = BronAls<Tproducent>();
  return p == nullptr ? "" : p->GetTelefoon2();
}
std::string TProdFaxMacro::GetValue() {
  auto* p = BronAls<Tproducent>();
  return p == nullptr ? "" : p->GetFax();
}
std::string TProdMobielMacro::GetValue() {
  auto* p = BronAls<Tproducent>();
  return p == nullptr ? "" : p->GetMobiel();
}
std::string TProdEmailMacro::GetValue() {
  auto* p = BronAls<Tproducent>();
  return p == nullptr ? "" : p->GetEmail();
}

// Staff.
std::string TPersSofiMacro::GetValue() {
  auto* p = BronAls<Tpersoneel>();
  return p == nullptr ? "" : p->GetSofinummer();
}
std::string TPersInDienstMacro::GetValue() {
  auto* p = BronAls<Tpersoneel>();
  return p == nullptr ? "" : DateToDMYText(p->GetInDienst());
}
std::string TPersUitDienstMacro::GetValue() {
  auto* p = BronAls<Tpersoneel>();
  return p == nullptr ? "" : DateToDMYText(p->GetUitDienst());
}

// ---- Project ----

std::string TPrjStartDatumMacro::GetValue() {
  auto* p = BronAls<TProject>();
  return p == nullptr ? "" : DateToDMYText(p->GetStartDatum());
}
std::string TPrjOmschrijvingMacro::GetValue() {
  auto* p = BronAls<TProject>();
  return p == nullptr ? "" : p->GetOmschrijving();
}
std::string TPrjCodeMacro::GetValue() {
  auto* p = BronAls<TProject>();
  return p == nullptr ? "" : p->GetCode();
}
std::string TPrjExtraInfo::GetValue() {
  auto* p = BronAls<TProject>();
  return p == nullptr ? "" : p->MemoAsString();
}
std::string TPrjWerkTelefoon::GetValue() {
  auto* p = BronAls<TProject>();
  return p == nullptr ? "" : p->GetTelefoon();
}
std::string TPrjWerkAdres::GetValue() {
  auto* p = BronAls<TProject>();
  return p == nullptr ? "" : p->GetWerkStraat();
}
std::string TPrjWerkPostcode::GetValue() {
  auto* p = BronAls<TProject>();
  return p == nullptr ? "" : p->GetWerkPostcode();
}
std::string TPrjWerkPlaats::GetValue() {
  auto* p = BronAls<TProject>();
  return p == nullptr ? "" : p->GetWerkPlaats();
}
std::string TPrjWerkContactPers::GetValue() {
  auto* p = BronAls<TProject>();
  return p == nullptr ? "" : p->GetContactpersoonNaam();
}
std::string TPrjWerkContactPersTel::GetValue() {
  auto* p = BronAls<TProject>();
  return p == nullptr ? "" : p->GetContactpersoonTel();
}

std::string TPrjFactuurBedrag::GetValue() {
  // The callback is asked at each evaluation, so a changed choice shows the next time the text is
  // built. Without a callback the amount is exclusive of VAT.
  const bool metBtw = metBtw_ ? metBtw_() : false;
  auto* p = BronAls<TProject>();
  // The handler's empty project has no amount to show, so the field gets a readable placeholder
  // instead of a zero.
  if (p == nullptr || Is<TEmptyProject>(p)) return "[Factuurbedrag]";
  TMoney bedrag = 0;
  TMoney perc = 0;
  // Work on a time and materials basis takes its amounts from the order, after discount; other
  // projects take them from the calculation. Amount, percentage and VAT must come from the same
  // one of the two.
  if (p->IsRegiewerk()) {
    TOrder* order = p->GetOrder();
    bedrag = order->GetTotaalNaKorting(1);
    perc = order->GetBtwPercentage();
    // The VAT is added as an amount from the order itself, not worked out here from the
    // percentage.
    if (metBtw) bedrag += order->GetBtwBedrag(1);
  } else {
    TBaseCalc* calc = p->GetCalc();
    bedrag = calc->GetTotaalExclBtw(1);
    perc = calc->GetBtwPerc();
    if (metBtw) bedrag += calc->GetBtwBedrag(1);
  }
  std::string text = MoneyToStr(bedrag);
  // Only an amount that includes VAT gets the addition in brackets. With 100 net and 21 VAT the
  // text is the amount 121, followed by the VAT text for 21 percent.
  if (metBtw) text += " (" + BtwInclToStr(MacroPercentage(perc)) + ")";
  return text;
}

// ---- Invoices ----

std::string TFactuurDatumVerstuurd::GetValue() {
  auto* f = BronAls<TFactuur>();
  // An invoice that has not been sent has no date to print, so the field stays empty.
  if (f == nullptr || !f->IsVerstuurd()) return "";
  return DateToDMYText(f->GetVerstuurdDatum());
}
std::string TMainFactuurBedragMacro::GetValue() {
  auto* f = BronAls<TFactuur>();
  return f == nullptr ? "" : f->GetBedragTekst(1, 1);
}
std::string TDeelFactuurBedragMacro::GetValue() {
  auto* f = BronAls<TFactuur>();
  // The error goes into the document as text, so a missing invoice is visible there.
  // TMainFactuurBedragMacro leaves its field empty in that case.
  return f == nullptr ? "Fout in macro deelfactuurbedrag" : f->GetBedragTekst(0, 1);
}
std::string TFactuurNummerMacroNew::GetValue() {
  auto* f = BronAls<TFactuur>();
  return f == nullptr ? "" : f->GetCode();
}
std::string TFactuurTotaalBedragMacro::GetValue() {
  auto* f = BronAls<TFactuur>();
  // Totals over several invoices are kept by the handler of the invoice, so both the invoice and
  // its handler must be there; without either the text is empty.
  TFactuurHandler* h = f == nullptr ? nullptr : f->GetHandler();
  return h == nullptr ? "" : MoneyToStr(h->GetTotaalGefactureerd(1));
}
std::string TFactuurResterendBedragMacro::GetValue() {
  auto* f = BronAls<TFactuur>();
  TFactuurHandler* h = f == nullptr ? nullptr : f->GetHandler();
  // Passes this invoice along, so the result depends on its place among the others and not just on
  // the total.
  return h == nullptr ? "" : MoneyToStr(h->GetTotaalNaFactuur(f));
}
std::string TFactuurIndexMacro::GetValue() {
  auto* f = BronAls<TFactuur>();
  TFactuurHandler* h = f == nullptr ? nullptr : f->GetHandler();
  // The index counts from zero and the printed number from one: the first invoice, at index 0,
  // prints as 1.
  return h == nullptr ? "" : std::to_string(h->IndexVanFactuur(f, 1) + 1);
}
std::string TFactuurAlGefactureerdMacro::GetValue() {
  auto* f = BronAls<TFactuur>();
  TFactuurHandler* h = f == nullptr ? nullptr : f->GetHandler();
  if (h == nullptr) return "";
  // Adds up the invoices that come before this one in the handler's order. With amounts 100, 200
  // and 300 and the third as source the result is 300; for the first it is 0.
  TMoney som = 0;
  for (int i = 0; i < h->AantalFacturen(0); ++i) {
    TFactuur* eerder = h->GetFactuur(i);
    // Stops before adding the invoice itself. Invoices are compared by address, so the source must
    // be the very object the handler holds; with another object the loop adds up the whole list.
    if (eerder == f) break;
    som += eerder->GetBedrag(1, 1);
  }
  return MoneyToStr(som);
}
std::string TFactuurAantalFacturenMacro::GetValue() {
  auto* f = BronAls<TFactuur>();
  TFactuurHandler* h = f == nullptr ? nullptr : f->GetHandler();
  if (h == nullptr) return "";
  TFactuurList list;
  // The count is taken from a list that the handler fills by its own selection, so it can differ
  // from the number of invoices it holds.
  h->GetFacturen(1, true, list);
  return std::to_string(list.Count());
}
std::string TFactuurOmschrijvingMacro::GetValue() {
  auto* f = BronAls<TFactuur>();
  // The class name in the text shows which macro lacked its invoice.
  return f == nullptr ? "Fout in macro " + ClassName() : f->GetName();
}
std::string TDeelFactuurBTWMacro::GetValue() {
  auto* f = BronAls<TFactuur>();
  return f == nullptr ? "Fout in macro deelfactuurBTW" : f->GetBtwBedragTekst(0);
}
std::string TDeelFactuurInclBTWMacro::GetValue() {
  auto* f = BronAls<TFactuur>();
  return f == nullptr ? "Fout in macro deelfactuurBTW" : f->GetBedragTekstDuizendtallen(0, 0);
}
std::string TDeelFactuurBTWAanhefMacro::GetValue() {
  auto* f = BronAls<TFactuur>();
  if (f == nullptr) return "Fout in macro deelfactuurBTWAanhef";
  TProject* p = f->GetProjectOf();
  // Two different texts tell a missing invoice from an invoice whose project cannot be found.
  if (p == nullptr) return "Kan project niet vinden in macro deelFactuurBtwAanhef";
  // The wording follows from the VAT percentage of the project, not from a field of the invoice.
  return BTWText(p->GetBtwPerc());
}

// ---- TLogoMacro ----

void TLogoMacro::LoadLogo(const TLogoLevering& levering, int logoId) {
  logoId_ = logoId;
  // Replacing the logo destroys the previous one, while the source getter still points at it.
  // Setting the source again just below must therefore stay part of the same step.
  logo_ = std::make_unique<Tlogo>();
  Tlogo* logo = logo_.get();
  // The getter holds a plain pointer to the logo that this macro owns, so it must not be used
  // after the macro is gone or after a next LoadLogo.
  SetBron([logo]() -> TObject* { return logo; });
  // The load starts last, when the macro already refers to the new logo. Until the result is in,
  // GetGraphic waits for it or returns nullptr.
  logo_->Start(levering, logoId);
}

// ---- TMacrohandler ----

TMacrohandler::TMacrohandler(TMacroSessie sessie)
    : sessie_(std::move(sessie)),
      klant_(std::make_unique<TKlant>()),
      project_(std::make_unique<TEmptyProject>()),
      factuur_(std::make_unique<TFactuur>()),
      producent_(std::make_unique<Tproducent>()),
      personeel_(std::make_unique<Tpersoneel>()),
      datum_(std::make_unique<TDateRange>()) {
  // The handler's own staff member is nobody in particular, so both dates of employment are
  // explicitly set to empty.
  personeel_->SetInDienst(EmptyDate);
  personeel_->SetUitDienst(EmptyDate);
  // Makes the date, counter and number macros available at once, without the session data that
  // RegisterAll needs.
  AddAlgemeen();
}

TMacrohandler::~TMacrohandler() = default;

// Fills in the macro and puts it in the list. It returns the macro so that a caller can set more
// on it or note it in a second list.
TBaseMacro* TMacrohandler::Add(TBaseMacro* macro, const std::string& code,
                               const std::string& caption, const std::string& description,
                               TMacroBron bron) {
  macro->SetMacroCode(code);
  // An empty caption becomes the code, so a macro always gets a caption that can be shown and
  // sorted on. An empty description stays empty.
  macro->SetCaption(caption.empty() ? code : caption);
  macro->SetDescription(description);
  macro->SetBron(std::move(bron));
  return macros_.Add(macro);
}

void TMacrohandler::AddAlgemeen() {
  TDateRange* datum = datum_.get();
  // The getter holds a plain pointer to an object the handler owns. The same goes for the
  // customer, project, producer, staff and invoice getters below, so they must not outlive the
  // handler.
  Add(new TDatumMacro, "Datum", "", "", [datum] { return datum; });
  // No source object: the counter gets its number through SetTeller. The two number macros below
  // start without a source as well and print nothing until they get one.
  Add(new TTellerMacro, "klTeller", "Klantteller", "Teller", nullptr);
  Add(new TFactuurNummerMacro, "fktNr", "Factuurnummer (oude stijl)", "", nullptr);
  Add(new TOfferteNummerMacro, "offNr", "Offertenummer (verouderd, projecode gebruiken)", "",
      nullptr);
}

// Builds the full set of macros the first time it is called; later calls do nothing, so sources
// set in the meantime stay in place.
void TMacrohandler::RegisterAll() {
  if (registered_) return;
  registered_ = true;
  // The general macros of the constructor are replaced by new ones. A counter or source set before
  // the first call is therefore lost and must be set again, and pointers to the earlier macros
  // must not be kept.
  macros_.Clear();
  // This list holds pointers to macros in the main list, so the two must be emptied together.
  klantMacros_.clear();
  AddAlgemeen();

  // Company details; the caption is the description too.
  const TMacroBron lic = [get = sessie_.licentieHouder]() -> TObject* {
    // The licence holder is fetched whenever the source is asked for, so a change in the session
    // comes through without registering again. Without a getter the source is null.
    return get ? get() : nullptr;
  };
  auto licMacro = [&](TBaseMacro* m, const char* code, const char* caption) {
    Add(m, code, caption, caption, lic);
  };
  licMacro(new TNAWNaamMacro, "licNaam", "Licentiehouder naam");
  licMacro(new TNAWVoorvoegselMacro, "licVoorvoegsel", "Licentiehouder voorvoegsel");
  licMacro(new TNAWStraatMacro, "licStraat", "Licentiehouder adres");
  licMacro(new TNAWPostbusMacro, "licPostbus", "Licentiehouder postbus");
  licMacro(new TNAWPostcodeMacro, "licPostcode", "Licentiehouder postcode");
  licMacro(new TNAWPlaatsMacro, "licPlaats", "Licentiehouder woonplaats");
  licMacro(new TNAWTelefoonMacro, "licTelefoon", "Licentiehouder telefoon");
  licMacro(new TNAWMobielMacro, "licMobiel", "Licentiehouder mobiel");
  licMacro(new TNAWEmailMacro, "licEmail", "Licentiehouder email");
  licMacro(new TNAWFaxMacro, "licFax", "Licentiehouder fax");
  licMacro(new TNAWBTWNummerMacro, "licBtwnummer", "Licentiehouder BTWnummer");
  licMacro(new TNAWRekeningNummerMacro, "licReknr", "Licentiehouder rekeningnummer");
  licMacro(new TNAWG_RekeningNummerMacro, "licGRekening", "Licentiehouder G_rekening");
  licMacro(new TNAWKvkNummerMacro, "licKvkNummer", "Licentiehouder Kvk-nummer");
  auto* logo = new TLogoMacro;
  Add(logo, "licBedrijfslogo", "Licentiehouder logo", "Licentiehouder logo", nullptr);
  // Must come after Add: LoadLogo sets the logo as the source, and Add would overwrite it with the
  // null source given above.
  logo->LoadLogo(sessie_.logo, kMacroLicentieLogoId);

  // The maker's contact data: code, caption and description alike.
  ZYL_ASSERT(sessie_.zylSoftware && sessie_.zylSoftware() != nullptr,
             "macro's registreren zonder gegevens van Zyl-software");
  // Calls the getter without a check, unlike the licence holder's one, because the assert above
  // has already required it.
  const TMacroBron zyl = [get = sessie_.zylSoftware]() -> TObject* { return get(); };
  auto zylMacro = [&](TBaseMacro* m, const char* code) { Add(m, code, code, code, zyl); };
  zylMacro(new TNAWNaamMacro, "Zyl-software");
  // With the maker as its source, this class prints the maker's own PO box address text instead of
  // the bare box number.
  zylMacro(new TNAWPostbusMacro, "postbus Zyl-software");
  zylMacro(new TNAWPostcodeMacro, "postcode Zyl-software");
  zylMacro(new TNAWPlaatsMacro, "plaats Zyl-software");
  zylMacro(new TNAWTelefoonMacro, "telefoon Zyl-software");
  zylMacro(new TNAWFaxMacro, "fax Zyl-software");
  zylMacro(new TNAWEmailMacro, "e-mail Zyl-software");
  zylMacro(new TOverzichtUrenTedoenMacro, "Overzicht uren te doen");
  zylMacro(new TProjectenResultatenMacro, "Projectresulaten");

  // Customer and invoice address.
  TKlant* klant = klant_.get();
  const TMacroBron kl = [klant] { return klant; };
  auto klMacro = [&](TBaseMacro* m, const char* code, const char* caption) {
    // Customer macros are also noted in their own list, because SetKlantSource cannot pick them by
    // class: TNAWNaamMacro, for one, serves the licence holder, the maker and the staff as well. A
    // customer macro registered without this would keep the default customer.
    klantMacros_.push_back(Add(m, code, caption, caption, kl));
  };
  klMacro(new TNAWVoorvoegselMacro, "klVoorv", "Klant voorvoegsel");
  klMacro(new TNAWNaamMacro, "klNaam", "Klant achternaam");
  klMacro(new TNAWStraatMacro, "klStraat", "Klant straat (of postbus)");
  klMacro(new TNAWPostcodeMacro, "klPostc", "Klant postcode (of postcode postbus)");
  klMacro(new TNAWPostcodePlaatsMacro, "klPostcPl", "Klant postcode(van postbus)+plaats");
  klMacro(new TKlantPostbus, "klPostbus", "Klant postbus");
  klMacro(new TNAWPlaatsMacro, "klPlaats", "Klant woonplaats");
  klMacro(new TNAWTelefoonMacro, "klTel", "Klant telefoon");
  klMacro(new TNAWFaxMacro, "klFax", "Klant fax");
  klMacro(new TNAWEmailMacro, "klEmail", "Klant e-mail");
  klMacro(new TNAWKlantcodeMacro, "klCode", "Klant code");
  klMacro(new TNAWKlantFullnameMacro, "klVnAn", "Klant voornaam+naam");
  // Registered by hand because it has no caption or description of its own, but it still has to go
  // into the customer list.
  klantMacros_.push_back(Add(new TKlantRegelsMacro, "Klantregels", "", "", kl));
  klMacro(new TKlantBTWNummerMacro, "klBTWNr", "Klant BTWNummer");
  TDateRange* datum = datum_.get();
  Add(new TWeeknummerMacro, "Weeknummer", "", "", [datum] { return datum; });
  klMacro(new TFctVoorvoegselMacro, "fctVoorv", "Factuurvoorvoegsel");
  klMacro(new TFctNaamMacro, "fctNaam", "Factuurachternaam");
  klMacro(new TFctVnAnMacro, "fctVnAn", "Factuur voorvoegsel + achternaam");
  klMacro(new TFctStraatMacro, "fctStraat", "Factuur straat");
  klMacro(new TFctPostbusMacro, "fctPostb", "Factuur postbus");
  klMacro(new TFctPostcodeMacro, "fctPostc", "Factuur postcode");
  klMacro(new TFctPlaatsMacro, "fctPlaats", "Factuur plaats");
  klMacro(new TFctPostcodePlaatsMacro, "fctPostcPlaats", "Factuur postcode+plaats");

  // Project: the fixed text and the description are the code.
  TEmptyProject* leeg = project_.get();
  const TMacroBron prj = [leeg] { return leeg; };
  auto prjMacro = [&](TBaseMacro* m, const char* code, const char* caption) {
    // Add returns the macro, which lets the fixed text be set in the same statement. It is the
    // code, for instance "prjStartDatum".
    Add(m, code, caption, code, prj)->SetFixedText(code);
  };
  prjMacro(new TPrjStartDatumMacro, "prjStartDatum", "Project datum");
  prjMacro(new TPrjOmschrijvingMacro, "prjOmschrijving", "Project omschrijving");
  prjMacro(new TPrjCodeMacro, "projectcode", "Project code");
  prjMacro(new TPrjFactuurBedrag, "factuurbedrag", "Project factuurbedrag");
  prjMacro(new TPrjExtraInfo, "extra info", "Project extra info");
  prjMacro(new TPrjWerkTelefoon, "prjWerkTel", "Project werktelefoon");
  prjMacro(new TPrjWerkAdres, "prjWerkAdres", "Project adres");
  prjMacro(new TPrjWerkPostcode, "prjWerkPostcode", "Project postcode");
  prjMacro(new TPrjWerkPlaats, "prjWerkPlaats", "Project plaats");
  prjMacro(new TPrjWerkContactPers, "prjWerkContactPers", "Project contactpersoon");
  prjMacro(new TPrjWerkContactPersTel, "prjWerkContactPersTel", "Project telefoon contactPersoon");
  prjMacro(new TPrjVerbruikRegels, "prjVerbrRgls", "Verbruikregels");
  prjMacro(new TPrjUrenRegels, "prjUrenRgls", "Urenregels");
  prjMacro(new TPrjOpmerkingenMacro, "prjOpmerkingen", "Projectopmerkingen");

  // Producer.
  Tproducent* producent = producent_.get();
  const TMacroBron prod = [producent] { return producent; };
  auto prodMacro = [&](TBaseMacro* m, const char* code, const char* caption) {
    Add(m, code, caption, caption, prod);
  };
  prodMacro(new TProdNaamMacro, "fabrNaam", "Fabrikant achternaam");
  prodMacro(new TProdAdresMacro, "fabrStraat", "Fabrikant straat");
  prodMacro(new TProdPostcodeMacro, "fabrPostc", "Fabrikant postcode");
  prodMacro(new TProdPlaatsMacro, "fabrPlaats", "Fabrikant woonplaats");
  prodMacro(new TProdTelefoonMacro, "fabrTel", "Fabrikant telefoon");
  prodMacro(new TProdTelefoon2Macro, "fabrTel2", "Fabrikant 2e telefoon");
  prodMacro(new TProdFaxMacro, "fabrFax", "Fabrikant fax");
  prodMacro(new TProdMobielMacro, "fabrMob", "Fabrikant mobiel");
  prodMacro(new TProdEmailMacro, "fabrEmail", "Fabrikant e-mail");
  prodMacro(new TProdRegelsMacro, "fabrRegels", "Fabrikant regels");

  // Staff.
  Tpersoneel* pers = personeel_.get();
  const TMacroBron prs = [pers] { return pers; };
  auto persMacro = [&](TBaseMacro* m, const char* code, const char* caption) {
    Add(m, code, caption, caption, prs);
  };
  persMacro(new TNAWVoorvoegselMacro, "persVoorv", "Personeelslid voorvoegsel");
  persMacro(new TNAWNaamMacro, "persNaam", "Personeelslid achternaam");
  persMacro(new TNAWStraatMacro, "persStraat", "Personeelslid straat");
  persMacro(new TNAWPostcodeMacro, "persPostc", "Personeelslid postcode");
  persMacro(new TNAWPlaatsMacro, "persPlaats", "Personeelslid woonplaats");
  persMacro(new TNAWTelefoonMacro, "persTel", "Personeelslid telefoon");
  persMacro(new TNAWFaxMacro, "persFax", "Personeelslid fax");
  persMacro(new TNAWEmailMacro, "persEmail", "Personeelslid e-mail");
  persMacro(new TPersRegelsMacro, "persRegels", "Personeelregels");
  persMacro(new TPersInDienstMacro, "persInDienst", "Personeelslid in dienst");
  persMacro(new TPersUitDienstMacro, "persUitDienst", "Personeelslid uit dienst");
  persMacro(new TPersSofiMacro, "persSofi", "Personeelslid sofi-nummer");
  // Starts with the empty project as its source, not the date range, so it gives no week numbers
  // until it is pointed at a range.
  Add(new TWeekNummersWeekstaatMacro, "Weeknummers", "Weeknummers", "Weeknummers (weekstaat)", prj);

  // Measurement statement, invoices.
  Add(new TMeetStaatmacro, "Meetstaat", "", "", nullptr);
  TFactuur* factuur = factuur_.get();
  // Default source for the invoice macros: an empty invoice of the handler. SetFactuurSource puts
  // a real one in its place.
  const TMacroBron fct = [factuur] { return factuur; };
  Add(new TFactuurDatumVerstuurd, "FctDtm", "Factuurdatum", "Datum waarop de factuur verstuurd is",
      fct);
  Add(new TRegiewerkFactuurMacro, "fctVerbrRegie", "Factuur (verbruikregels regiewerk)",
      "Factuur op basis van gemaakte kosten (regiewerk)", fct);
  Add(new TMainFactuurBedragMacro, "FctBdr", "Factuurbedrag (eerste factuur)",
      "Factuurbedrag eerste en misschien enige factuur", fct);
  Add(new TDeelFactuurBedragMacro, "FctDlBdr", "Factuurbedrag deelfactuur",
      "Factuurbedrag deelfactuur", fct);
  Add(new TFactuurNummerMacroNew, "FctNr", "Factuurnummer (nieuwe stijl)", "Factuurnummer", fct);
  Add(new TFactuurTotaalBedragMacro, "FctTotBdr", "Factuurbedrag (totaal)",
      "Factuurbedrag (totaal, dus inclusief de deelfacturen)", fct);
  Add(new TFactuurResterendBedragMacro, "FctRstBdr", "Factuur restbedrag",
      "Factuurbedrag resterend (= totaal factuurbedragen nog niet verstuurd", fct);
  Add(new TFactuurIndexMacro, "FctVolgNr", "Factuurvolgnummer",
      "Geeft aan welke factuur het is. 1e, 2e, 3e....", fct);
  Add(new TFactuurAlGefactureerdMacro, "FctAlGeFact", "Factuur, totaal facturen al verstuurd",
      "Het totale bedrag van de facturen die al verstuurd zijn.", fct);
  Add(new TFactuurAantalFacturenMacro, "FctAant", "Factuur, aantal facturen",
      "Het totaal aantal facturen dat verstuurd gaat worden (exclusief extra werk).", fct);
  Add(new TFactuurOverzichtMacro, "FctOverz", "Facturenoverzicht",
      "Overzicht facturen. Hoe wordt het te betalen bedrag verdeeld over de facturen.", fct);
  Add(new TFactuurOmschrijvingMacro, "FctOmschr", "Factuuromschrijving",
      "Omschrijving van de factuur", fct);
  Add(new TDeelFactuurBTWMacro, "FctBTWBedr", "Factuur BTW-bedrag",
      "BTW-bedag over alleen de huidige factuur", fct);
  Add(new TDeelFactuurInclBTWMacro, "fctBedrIncBTW", "Factuur BTW-bedrag inclusief BTW",
      "Totaal bedrag inclusief BTW voor alleen de huidige factuur", fct);
  Add(new TDeelFactuurBTWAanhefMacro, "fctAanhefBTW", "Factuur aanhef BTW",
      "Aanhef btw voor factuur. Bv. 'BTW verlegd'", fct);
  Add(new TFacturenOverzichtMacro, "fctOverz", "Facturenoverzicht", "Facturenoverzicht", fct);

  // Quote, week statement, work order, extra work.
  Add(new TOfferteMacro, "Offerteregels", "", "", nullptr);
  Add(new TOfferteArtikelenMacro, "Offerte artikelen", "", "Alle artikelen van een offerte",
      nullptr);
  Add(new TOfferteEindBedrag, "OfferteEindbedrag", "", "", nullptr);
  Add(new TweekstaatMacro, "Weekstaat", "", "", prj);
  Add(new TWerkbonPersoneelRegelsMacro, "WerkbonPersoneelregels", "", "", prj);
  Add(new TWerkbonArtikelRegelsMacro, "WerkbonArtikelRegels", "", "", prj);
  Add(new TWerkbonOfferteRegelsMacro, "WerkbonOfferteInfo", "", "", prj);
  Add(new TMeerwerkOverzichtMacro, "meerwerkOverz", "Meerwerk overzicht", "Meerwerk overzicht",
      fct);

  // The numbers are given out after all macros are in the list, so they follow the order of
  // registration; a macro added after this loop would get none.
  for (TBaseMacro* m : macros_)
    m->SetID(NextNumber());
}

// ---- Look-ups ----

TBaseMacro* TMacrohandler::FindMacroIn(const TMacroList& list, std::string_view code) {
  // The wanted code is normalised once, before the loop; each macro's code is normalised as it is
  // compared.
  const std::string wanted = MacroCodeNorm(code);
  // The first match wins, so when two codes differ only in case or surrounding blanks the one
  // registered earlier is returned.
  for (TBaseMacro* m : list)
    if (MacroCodeNorm(m->GetMacroCode()) == wanted) return m;
  return nullptr;
}

TBaseMacro* TMacrohandler::FindMacro(std::string_view code) const {
  return FindMacroIn(macros_, code);
}

std::string TMacrohandler::GetMacroTextIn(const TMacroList& list, std::string_view code) {
  TBaseMacro* m = FindMacroIn(list, code);
  // An unknown code gives an empty text, just like a known macro without a value. Use FindMacro to
  // tell the two apart.
  return m == nullptr ? "" : m->GetValue();
}

std::string TMacrohandler::GetMacroText(std::string_view code) const {
  return GetMacroTextIn(macros_, code);
}

// Returns the first macro, in order of registration, that is of this class or derived from it, or
// nullptr. Asking for a base class therefore gives whichever of its descendants was registered
// first.
TBaseMacro* TMacrohandler::FindMacroByClass(TClass cls) const {
  for (TBaseMacro* m : macros_)
    if (m->InheritsFrom(cls)) return m;
  return nullptr;
}

TTellerMacro* TMacrohandler::FindTellerMacro() const {
  // The cast holds because the search returns only macros that inherit from this class; a null
  // result stays null. The other finders by class below rest on the same rule.
  return static_cast<TTellerMacro*>(FindMacroByClass(TTellerMacro::StaticClass()));
}

TRegiewerkFactuurMacro* TMacrohandler::FindRegiewerkFactuurMacro() const {
  return static_cast<TRegiewerkFactuurMacro*>(
      FindMacroByClass(TRegiewerkFactuurMacro::StaticClass()));
}

TFactuurNummerMacro* TMacrohandler::FindFactuurNummerMacro() const {
  return static_cast<TFactuurNummerMacro*>(FindMacroByClass(TFactuurNummerMacro::StaticClass()));
}

TLogoMacro* TMacrohandler::GetLogoMacro() const {
  // Null until RegisterAll has run, since the constructor does not register a logo macro.
  return static_cast<TLogoMacro*>(FindMacroByClass(TLogoMacro::StaticClass()));
}

// ---- Collectors ----

void TMacrohandler::GetMacrosOfClass(TClass cls, TMacroList& list) const {
  // Adds to the list without emptying it first, so several collectors can fill the same list.
  // Macros of derived classes come along too.
  ForEach(cls, [&](TBaseMacro* m) { list.Add(m); });
}

void TMacrohandler::GetLicentiehouderMacros(TMacroList& list) const {
  // Fetched once before the loop, because the source of each macro is compared with this object.
  TObject* lic = sessie_.licentieHouder ? sessie_.licentieHouder() : nullptr;
  const bool metLogo = sessie_.logoInDocumenten && sessie_.logoInDocumenten();
  for (TBaseMacro* m : macros_) {
    // The class alone is not enough, as the same name and address classes also serve customer and
    // staff; the source must be the licence holder itself. Without a licence holder no such macro
    // is added.
    if (Is<TNAWMacro>(m) && m->HeeftBron() && lic != nullptr && m->GetBron() == lic)
      list.Add(m);
    else if (auto* logo = dynamic_cast<TLogoMacro*>(m);
             logo != nullptr && logo->GetLogoId() == kMacroLicentieLogoId && metLogo)
      list.Add(m);
  }
}

void TMacrohandler::GetAlgemeneMacros(TMacroList& list) const {
  GetLicentiehouderMacros(list);
  // Week number and date follow the company details, so the list is in this order until the caller
  // sorts it.
  GetMacrosOfClass(TWeeknummerMacro::StaticClass(), list);
  GetMacrosOfClass(TDatumMacro::StaticClass(), list);
}

void TMacrohandler::GetKlantMacros(TMacroList& list) const {
  // Selects by the current source, not by the list of customer macros: one whose getter returns no
  // customer at this moment is left out.
  for (TBaseMacro* m : macros_)
    if (m->HeeftBron() && Is<TKlant>(m->GetBron())) list.Add(m);
}

void TMacrohandler::GetProjectMacros(TMacroList& list) const {
  GetMacrosOfClass(TprojectMacro::StaticClass(), list);
}
void TMacrohandler::GetPersMacros(TMacroList& list) const {
  GetMacrosOfClass(TPersMacro::StaticClass(), list);
}
void TMacrohandler::GetMeetstaatMacros(TMacroList& list) const {
  GetMacrosOfClass(TMeetStaatmacro::StaticClass(), list);
}
void TMacrohandler::GetWerkbonMacros(TMacroList& list) const {
  GetMacrosOfClass(TwerkbonMacro::StaticClass(), list);
}
void TMacrohandler::GetResultatenMacros(TMacroList& list) const {
  GetMacrosOfClass(TProjectenResultatenMacro::StaticClass(), list);
}
void TMacrohandler::GetFactuurMacros(TMacroList& list) const {
  GetMacrosOfClass(TFactuurMacro::StaticClass(), list);
}
void TMacrohandler::AddTellerMacroTo(TMacroList& list) const {
  // Leaves the list unchanged when there is no counter macro, so no null pointer gets into it.
  if (TTellerMacro* teller = FindTellerMacro()) list.Add(teller);
}

// ---- Sources ----

void TMacrohandler::SetKlantSource(TMacroBron getter) {
  // Each macro gets its own copy of the getter, which is why it is not moved. Before RegisterAll
  // the customer list is empty and this does nothing.
  for (TBaseMacro* m : klantMacros_)
    m->SetBron(getter);
}

void TMacrohandler::ResetKlantSource() {
  TKlant* klant = klant_.get();
  // Back to the handler's own customer, not to a source that was set earlier.
  SetKlantSource([klant] { return klant; });
}

void TMacrohandler::SetProjectSource(TMacroBron getter) {
  // Invoice macros are project macros too and move along. Whoever needs both sources must set the
  // invoice source after this one, or it is overwritten.
  ForEach(TprojectMacro::StaticClass(), [&](TBaseMacro* m) { m->SetBron(getter); });
}

void TMacrohandler::ResetProjectSource() {
  TEmptyProject* leeg = project_.get();
  // This moves the invoice macros to the empty project as well; call ResetFactuurSource afterwards
  // to give them their invoice back.
  SetProjectSource([leeg] { return leeg; });
}

void TMacrohandler::SetPersSource(TMacroBron getter) {
  ForEach(TPersMacro::StaticClass(), [&](TBaseMacro* m) { m->SetBron(getter); });
}

void TMacrohandler::ResetPersSource() {
  Tpersoneel* pers = personeel_.get();
  SetPersSource([pers] { return pers; });
}

void TMacrohandler::SetFactuurSource(TMacroBron getter) {
  // Touches just the invoice macros, so the other project macros keep the source they have.
  ForEach(TFactuurMacro::StaticClass(), [&](TBaseMacro* m) { m->SetBron(getter); });
}

void TMacrohandler::ResetFactuurSource() {
  TFactuur* factuur = factuur_.get();
  SetFactuurSource([factuur] { return factuur; });
}

void TMacrohandler::SetFactuurBedragSource(std::function<bool()> metBtw, TObject* form) {
  // Sets the VAT choice of the invoice amount macro and leaves its project source alone; that one
  // goes through SetProjectSource. When the macro is not registered the call has no effect.
  if (auto* m = static_cast<TPrjFactuurBedrag*>(FindMacroByClass(TPrjFactuurBedrag::StaticClass())))
    m->SetMetBtw(std::move(metBtw), form);
}

void TMacrohandler::ResetFactuurBedragSource() {
  // The invoice amount depends on both the project and the VAT choice, so both go back. Clearing
  // the callback makes the amount exclusive of VAT again.
  ResetProjectSource();
  SetFactuurBedragSource(nullptr, nullptr);
}

void TMacrohandler::SetTeller(std::function<int()> teller) {
  // An empty function switches the counter off: its macro then gives an empty text.
  if (TTellerMacro* m = FindTellerMacro()) m->SetTeller(std::move(teller));
}

void TMacrohandler::ReloadLogo() {
  // Loads the same logo id again into a new Tlogo, so graphic pointers obtained earlier are no
  // longer valid. Without a logo macro nothing happens.
  if (TLogoMacro* logo = GetLogoMacro()) logo->LoadLogo(sessie_.logo, kMacroLicentieLogoId);
}

Tpersoneel* TMacrohandler::GetPersoneel() const {
  ZYL_ASSERT(personeel_ != nullptr, "macrohandler zonder personeelslid");
  // The handler stays the owner; the caller gets a plain pointer to the default staff member.
  return personeel_.get();
}

// ---- TMacroBronGuard ----

TMacroBronGuard::~TMacroBronGuard() {
  // The invoice macros are project macros too: whatever moved them goes
  // back to the handler's invoice after the project macros went back.
  if (bedrag_) handler_.ResetFactuurBedragSource();
  // Resets go to the handler's own objects and not to the source that was there before the guard.
  // A guard inside another one therefore also ends the outer guard's source of the same kind.
  if (project_) handler_.ResetProjectSource();
  if (bedrag_ || project_ || factuur_) handler_.ResetFactuurSource();
  if (pers_) handler_.ResetPersSource();
  if (klant_) handler_.ResetKlantSource();
}

void TMacroBronGuard::SetKlantSource(TMacroBron getter) {
  // The flag is set before the handler is called, so the destructor still resets the macros if the
  // call throws after changing some of them. The other setters of the guard keep the same order.
  klant_ = true;
  handler_.SetKlantSource(std::move(getter));
}

void TMacroBronGuard::SetProjectSource(TMacroBron getter) {
  project_ = true;
  handler_.SetProjectSource(std::move(getter));
}

void TMacroBronGuard::SetPersSource(TMacroBron getter) {
  pers_ = true;
  handler_.SetPersSource(std::move(getter));
}

void TMacroBronGuard::SetFactuurSource(TMacroBron getter) {
  factuur_ = true;
  handler_.SetFactuurSource(std::move(getter));
}

void TMacroBronGuard::SetFactuurBedragSource(std::function<bool()> metBtw, TObject* form) {
  // This flag makes the destructor reset the project and invoice sources too, even if they were
  // not set through this guard.
  bedrag_ = true;
  handler_.SetFactuurBedragSource(std::move(metBtw), form);
}
