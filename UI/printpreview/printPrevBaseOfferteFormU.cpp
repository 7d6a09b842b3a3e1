/*
 * Turns a project's calculation into the text and tables of a quotation. Execute stores the
 * calculation and the code of the quote-total macro before the base preview runs, and MacroToText
 * and the painters rely on both. PaintAtMarkers starts the painting, first at the quote-lines
 * markers and then at the articles markers. The row methods write into the current table painter,
 * so a caller must have one ready; PaintPartTotals and PaintProjectTotals add their own and remove
 * it again. Text and tables share the editor's cursor and the marker's attributes. The session's
 * macro handler holds a callback into this form, which the destructor has to take away.
 */
#include "UI/printpreview/printPrevBaseOfferteFormU.h"

#include "UI/printpreview/urenOfferteSchrijverU.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <algorithm>
#include <cmath>

#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/bewerkingU.h"
#include "classes/calcU.h"
#include "classes/prjDeelWrapper.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "classes/sdCalcU.h"
#include "classes/systeemU.h"
#include "classes/toeslagU.h"
#include "classes/toeslagenHandlerU.h"
#include "documents/ZylhufuRich.h"
#include "documents/macroHandlerU.h"
#include "documents/sessieMacrosU.h"
#include "documents/textFinder.h"

namespace {

constexpr int kVerkoop = 1;  // every amount of a quote is a sales amount
const char* const kOfferteUnit = "UI\\printpreview\\printPrevBaseOfferteFormU";

// Widths are given to the painter in money's fixed-point scale, so 40 becomes 40 times MoneyScale.
TMoney Pct(int percent) {
  return static_cast<TMoney>(percent) * MoneyScale;
}

}  // namespace

TprintPrevBaseOfferteForm::TprintPrevBaseOfferteForm(QWidget* owner)
    : TprintPrevBasePrjForm(owner) {}

TprintPrevBaseOfferteForm::~TprintPrevBaseOfferteForm() {
  // No macro may point at a closed preview.
  ResetMacroSources();
}

void TprintPrevBaseOfferteForm::ResetMacroSources() {
  // The form can outlive the session's macro handler or be made without one; then there is no
  // source to reset.
  if (SessionMacroHandler() == nullptr) return;
  TMacrohandler& handler = Handler();
  handler.ResetProjectSource();
  handler.ResetKlantSource();
  handler.ResetFactuurBedragSource();
}

void TprintPrevBaseOfferteForm::done(int result) {
  TprintPrevBasePrjForm::done(result);
}

int TprintPrevBaseOfferteForm::Execute(TPrjComp* project, TBrief* brief) {
  ZYL_ASSERT(project != nullptr, Format("%s: een offerte zonder project", kOfferteUnit));
  SetBrief(brief);
  calc_ = project->GetCalcOf();
  // The code is looked up for each run and stays empty when the macro is not there; MacroToText
  // then leaves every code to the base.
  TBaseMacro* eindBedrag = Handler().FindMacroByClass(TOfferteEindBedrag::StaticClass());
  quoteTotalCode_ = eindBedrag != nullptr ? eindBedrag->GetMacroCode() : std::string();
  // Only a full calculation has its lines checked here; the other kinds go straight on. A failed
  // check answers mrCancel before the base preview is started.
  if (dynamic_cast<TCalc*>(calc_) != nullptr &&
      !CheckCalculationLines("Fouten in de meetstaat en/of bewerkingen", calc_, true))
    return mrCancel;
  return TprintPrevBasePrjForm::Execute(project, brief);
}

int TprintPrevBaseOfferteForm::CanShow() {
  return AskVat();
}

void TprintPrevBaseOfferteForm::PrepareMacros() {
  TprintPrevBasePrjForm::PrepareMacros();
  TMacrohandler& handler = Handler();
  // Both macros end up last in the list, in this order. A list of A, the quote-lines macro and B
  // becomes A, B, the quote-lines macro, the quote-total macro. Deleting before adding keeps a
  // macro from being offered twice.
  for (TClass cls : {TOfferteMacro::StaticClass(), TOfferteEindBedrag::StaticClass()}) {
    TBaseMacro* macro = nullptr;
    // The exact class: the quote-lines macro's descendants are macros of
    // their own.
    for (int i = 0; i < handler.MacroCount() && macro == nullptr; ++i)
      if (handler.GetMacro(i)->ClassType() == cls) macro = handler.GetMacro(i);
    ZYL_ASSERT(macro != nullptr, Format("%s: macro %s ontbreekt", kOfferteUnit, cls->name));
    // A macro already offered moves to its later place.
    const int i = Macros().IndexOf(macro);
    if (i >= 0) Macros().Delete(i);
    Macros().Add(macro);
  }
  // The callback reads the VAT answer when it is called, not now, so a later answer counts too. It
  // holds this form's pointer and must be reset before the form is gone.
  handler.SetFactuurBedragSource([this] { return ShowVat(); }, nullptr);
}

TMergeValue TprintPrevBaseOfferteForm::MacroToText(const QString& code) {
  // The empty-code test matters: without it an empty code would match a quote total that was never
  // found.
  if (calc_ != nullptr && !quoteTotalCode_.empty() && code.toStdString() == quoteTotalCode_)
    return TMergeValue::Text(QuoteEndAmountText());
  return TprintPrevBasePrjForm::MacroToText(code);
}

// Loads the calculation before reading its total. The VAT answer decides first, so a quote without
// VAT never looks at the rate; a rate of 0 gets the wording for reverse-charged VAT instead of a
// percentage.
std::string TprintPrevBaseOfferteForm::QuoteEndAmountText() {
  calc_->load();
  const TMoney totaal = calc_->GetTotaalExclBtw(kVerkoop);
  if (!ShowVat()) return MoneyToStr(totaal) + " (excl. BTW)";
  const TMoney bedrag = calc_->InclBtw(totaal);
  const TMoney perc = calc_->GetBtwPerc();
  if (perc == 0) return MoneyToStr(bedrag) + " (BTW verlegd)";
  // Trailing zeros are stripped from the rate, so 21 prints without decimals; the doubled percent
  // sign prints as one.
  return MoneyToStr(bedrag) + Format(" (inclusief %s%% BTW)", MoneyToStrDec(true, 2, perc));
}

void TprintPrevBaseOfferteForm::PaintAtMarkers() {
  PaintQuoteLinesAtMarkers();
  ReplaceArticlesMarkers();
}

void TprintPrevBaseOfferteForm::PaintQuoteLinesAtMarkers() {
  ReplaceMacroMarker(TOfferteMacro::StaticClass(), [this] { PaintQuoteLines(); });
}

void TprintPrevBaseOfferteForm::ReplaceArticlesMarkers() {
  std::string marker;
  // Searches from the end, so with several articles macros the last one that has a value supplies
  // the marker. Descendants of the articles macro count as well, unlike in PrepareMacros, which
  // wants the exact class.
  for (int i = Macros().Count() - 1; i >= 0 && marker.empty(); --i)
    if (Macros().Get(i)->InheritsFrom(TOfferteArtikelenMacro::StaticClass()))
      marker = Macros().Get(i)->GetValue();
  if (marker.empty()) return;
  ReplaceMarker(*Document(), QString::fromStdString(marker),
                [this](QTextCursor& at, const TCharAttr& attr) {
                  SetMarkerAttr(attr);
                  // The painters write at the editor's own cursor. The marker's position is
                  // therefore put into the editor first and read back after painting, so that the
                  // replacing goes on behind what was painted.
                  Editor()->setTextCursor(at);
                  PaintArticlesAtMarker();
                  at = Editor()->textCursor();
                });
}

// ---- Totals of an element ----

bool TprintPrevBaseOfferteForm::ShowPartTotals(TCalcElt* element) {
  return ShowQuotePartTotals(calc_, element);
}

// Lays out the current painter as description, calculation and amount, with 40, 40 and 20 percent
// of the width. It adds no painter itself, so one must exist before the call.
void TprintPrevBaseOfferteForm::SetupTotalsTable() {
  TRtfTablePainter* p = GetTablePainter();
  ApplyMarkerFont(*p);
  p->SetColCount(3);
  p->GetCol(0)->SetAlignment(taLeftJustify);
  p->SetHasHeader(false);
  p->SetColPercentages({Pct(40), Pct(40), Pct(20)});
  p->FitToPage();
  p->SetMoneyCols({2});
}

bool TprintPrevBaseOfferteForm::HasPartSurcharges(TPrjDeelWrapper& wrapper, bool passedOnAsHours) {
  // Variants may ask this before there is a calculation; the answer is then no surcharges.
  if (calc_ == nullptr) return false;
  TToeslagList toeslagen;
  calc_->GetToeslagenHandler()->GetToeslagenVoor(wrapper.GetElement(), toeslagen);
  return passedOnAsHours ? toeslagen.HasDoorberekend() : toeslagen.HasBedrag();
}

// Prints the surcharges that are charged as extra working time, each with its hours, the sales
// hourly wage and the labour cost. Without a project the wage stays blank but the rows still
// appear. Needs calc_ to be set.
void TprintPrevBaseOfferteForm::PaintHoursSurcharges(TPrjDeelWrapper& wrapper) {
  TToeslagList toeslagen;
  calc_->GetToeslagenHandler()->GetToeslagenVoor(wrapper.GetElement(), toeslagen);
  toeslagen.FilterOp(DoorberekendeToeslagen);
  TProject* project = calc_->GetProject();
  const std::string uurloon = project != nullptr ? project->UurloonAsString(kVerkoop) : "";
  for (TToeslag* t : toeslagen)
    GetTablePainter()->AddRow(
        {t->GetName(), Format("%su. a %s", MinutesToHMText(t->GetDoorberekendeMinuten()), uurloon),
         MoneyToStr(t->GetDoorberekendeArbeidsKosten(kVerkoop))});
}

void TprintPrevBaseOfferteForm::PaintSurchargeRow(TPrjDeelWrapper& wrapper, TToeslag* toeslag) {
  (void)wrapper;
  TRtfTablePainter* p = GetTablePainter();
  const int rij = p->AddEmptyRow();
  p->GetCell(0, rij)->SetText(toeslag->GetName());
  // A fixed amount has no percentage or basis to explain, so its middle cell stays empty. Any
  // other kind is printed as a percentage of its basis, for example 10% of a basis of 500.
  if (dynamic_cast<TToeslagVastBedrag*>(toeslag) != nullptr) {
    p->GetCell(2, rij)->SetText(MoneyToStr(toeslag->GetBedragPerStuk(kVerkoop)));
    return;
  }
  p->GetCell(1, rij)->SetText(MoneyToStrDec(true, 1, toeslag->GetWaarde()) + "% " +
                              toeslag->BasisOmschrijving() + " a " +
                              MoneyToStrDec(false, 2, toeslag->GetBasisPerStuk(kVerkoop)));
  p->GetCell(2, rij)->SetText(MoneyToStrDec(false, 2, toeslag->GetBedragPerStuk(kVerkoop)));
}

bool TprintPrevBaseOfferteForm::PaintAmountSurcharges(TPrjDeelWrapper& wrapper) {
  TCalcElt* element = wrapper.GetElement();
  ZYL_ASSERT(element != nullptr, Format("%s: toeslagen zonder element", kOfferteUnit));
  TToeslagList toeslagen;
  calc_->GetToeslagenHandler()->GetToeslagenVoor(element, toeslagen);
  toeslagen.RemoveNulBedragen();
  toeslagen.FilterOp(BedragToeslagen);
  // With quantity 0 no rows are painted, yet the answer below still follows the filtered list: it
  // is true when amount surcharges other than zero remain. A caller can't read it as a count of
  // rows.
  if (element->GetAantal() != 0)
    for (TToeslag* t : toeslagen)
      PaintSurchargeRow(wrapper, t);
  return !toeslagen.IsEmpty();
}

void TprintPrevBaseOfferteForm::PaintPartTotals(TPrjDeelWrapper& wrapper, bool trailingEmptyRow) {
  TCalcElt* element = wrapper.GetElement();
  ZYL_ASSERT(element != nullptr, Format("%s: een totaalblok zonder element", kOfferteUnit));
  // This return must stay before NewTablePainter, since a painter added and not removed would
  // remain the current one for whatever is painted next.
  if (!ShowPartTotals(element)) return;
  TRtfTablePainter* p = NewTablePainter();
  // The test includes the surcharges passed on as hours, so a part whose only labour comes from
  // such a surcharge still gets its labour rows.
  const bool loon = !IsZeroAmount(wrapper.GetArbeidsKosten(kVerkoop, DoorberekendeToeslagen));
  const bool materiaal = !IsZeroAmount(wrapper.GetMatKosten(kVerkoop));
  const bool toeslagen = HasPartSurcharges(wrapper, false);
  const bool meervoudig = element->IsMeervoudig();
  SetupTotalsTable();
  // A part without a name (the main part "Standaard calculatie" makes) gets
  // no title: no " (per stuk)" alone.
  const int kop = p->AddEmptyRow();
  if (!TrimText(element->GetName()).empty())
    p->GetCell(0, kop)->SetText(CapitalizeFirst(element->GetName()) +
                                (meervoudig ? " (per stuk)" : ""));
  p->GetCell(0, kop)->IncludeFontStyle(fsBold);
  // The labour amount is asked without surcharges, because PaintHoursSurcharges puts the passed-on
  // ones in rows of their own directly below it.
  if (loon) {
    TProject* project = calc_->GetProject();
    p->AddRow({"Loonkosten",
               element->TijdPerStukAsString(BedragToeslagen) + "u. a " +
                   (project != nullptr ? project->UurloonAsString(kVerkoop) : ""),
               element->ArbeidsKostenPerStukAsString(kVerkoop, GeenToeslagen)});
    PaintHoursSurcharges(wrapper);
  }
  if (materiaal)
    p->AddRow({"Materiaalkosten", "", element->MateriaalKostenPerStukAsString(kVerkoop)});
  if (toeslagen) {
    p->AddEmptyRow();
    const int rij = p->AddEmptyRow();
    p->GetCell(0, rij)->SetText(TrimText(wrapper.GetNaam()).empty()
                                    ? std::string("Toeslag(en)")
                                    : Format("Toeslag(en) op %s", wrapper.GetNaam()));
    p->GetCell(0, rij)->IncludeFontStyle(fsBold);
    PaintAmountSurcharges(wrapper);
  }
  // Underlining goes before the total row is added, as it works on the last row present; moved
  // down, the line would come under the total instead of above it.
  p->UnderlineLastCell();
  p->SetHasHeader(false);
  p->SetMoneyCols({2});
  p->AddRow({std::string("Totaal") + (meervoudig ? " (per stuk)" : ""), "",
             element->TotaalKostenPerStukAsString(kVerkoop, DoorberekendeToeslagen)});
  // Only a multiple element gets this second total. With quantity 2 inside a part of quantity 3
  // the factor printed is 6x.
  if (meervoudig) {
    p->AddEmptyRow();
    // The factor the total is worked out with: the element's quantity
    // times those of the parts it is in.
    const int rij =
        p->AddRow({"Totaal met factor (" + std::to_string(element->GetTotaalAantal()) + "x)", "",
                   element->TotaalKostenTotaalAsString(kVerkoop, BedragToeslagen)});
    p->GetCell(0, rij)->IncludeFontStyle(fsBold);
  }
  if (trailingEmptyRow) p->AddEmptyRow();
  PaintTable(true);
  RemoveLastTablePainter();
}

// ---- The whole project ----

void TprintPrevBaseOfferteForm::SetupProjectSurchargesTable() {
  // The font is set on the painter itself, apart from the table layout, which a variant may
  // replace through SetupTotalsTable.
  ApplyMarkerFont(*GetTablePainter());
  SetupTotalsTable();
}

void TprintPrevBaseOfferteForm::SetProjectSurchargesTitle() {
  TRtfTablePainter* p = GetTablePainter();
  // The title belongs in row 0. PaintProjectSurcharges clears the rows just before, so an empty
  // row is added here for it, and the surcharges follow below.
  if (p->RowCount() == 0) p->AddEmptyRow();
  p->GetCell(0, 0)->SetText("Toeslagen op het hele project");
  p->GetCell(0, 0)->IncludeFontStyle(fsBold);
}

// Uses the painter that is already current and wipes its rows, so a caller must have painted
// anything it still needs from it. Answers false, with nothing touched, when the calculation
// itself carries no surcharge.
bool TprintPrevBaseOfferteForm::PaintProjectSurcharges(bool withTotal) {
  if (calc_ == nullptr || !calc_->HasToeslagOpCalc()) return false;
  TRtfTablePainter* p = GetTablePainter();
  p->ClearRows();
  SetupProjectSurchargesTable();
  SetProjectSurchargesTitle();
  TCalcWrapper wrapper(calc_);
  PaintAmountSurcharges(wrapper);
  if (withTotal) {
    p->UnderlineLastCell();
    // The list is fetched anew for the sum. Surcharges of zero are not removed here, as they do
    // not change the total.
    TToeslagList toeslagen;
    calc_->GetToeslagenHandler()->GetToeslagenVoor(calc_, toeslagen);
    toeslagen.FilterOp(BedragToeslagen);
    const int rij = p->AddEmptyRow();
    p->GetCell(0, rij)->SetText("Totaal ");
    // Takes the last column instead of a fixed 2, so that a variant with another table layout
    // still gets its total at the right edge.
    p->GetCell(p->ColCount() - 1, rij)->SetText(MoneyToStr(toeslagen.GetTotaalBedrag(kVerkoop)));
  }
  p->AddEmptyRow();
  PaintTable(true);
  return true;
}

void TprintPrevBaseOfferteForm::AddTotaalRow(TMoney amount) {
  GetTablePainter()->AddRow({"", "Totaal", MoneyToStr(amount)});
}

void TprintPrevBaseOfferteForm::AddVatRow() {
  GetTablePainter()->AddRow(
      {"", BTWText(calc_->GetBtwPerc()), MoneyToStr(calc_->GetBtwBedrag(kVerkoop))});
}

// A positive discount lowers the price and prints with a minus; a negative one raises it and
// prints with a plus. So 25 gives "Korting" with - and 25, and -0.40 gives "Afronding" with + and
// 0.40. A reason entered replaces the label only, not the sign.
void TprintPrevBaseOfferteForm::PaintDiscountRow() {
  const TMoney korting = calc_->GetKorting();
  if (korting == 0) return;
  std::string label = korting >= 0 ? "Korting" : "Afronding";
  const std::string teken = korting >= 0 ? "-" : "+";
  if (!calc_->GetRedenKorting().empty()) label = calc_->GetRedenKorting();
  GetTablePainter()->AddRow(
      {label, "", teken + " " + MoneyToStr(RoundMoneyToCents(korting >= 0 ? korting : -korting))});
}

void TprintPrevBaseOfferteForm::PaintProjectTotals() {
  if (calc_ == nullptr) return;
  TRtfTablePainter* p = NewTablePainter();
  SetupTotalsTable();
  PaintTitle("Totalen hele project", GetMarkerFontName(), 12, fsBold, 0);
  TProject* project = calc_->GetProject();
  // The project's kind of calculation goes before the calculation's own, which serves only when
  // there is no project.
  const int soort = project != nullptr ? project->GetCalcSoort() : calc_->GetCalcSoort();
  // A calculation by price per unit charges no site factor.
  const TMoney bouwplaats = soort == 2 ? 0 : calc_->BouwplaatsToeslag(kVerkoop);
  const bool toeslagen = calc_->GetToeslagenHandler()->HasToeslagen();
  const TMoney excl = calc_->GetTotaalExclBtw(kVerkoop);
  // The total already has the discount taken off and the surcharges in it, so the base is worked
  // back from it. With a total of 1150, a discount of 50 and surcharges of 200 the base is 1000,
  // and the rows 1000 + 200 - 50 give 1150 again.
  if (soort == 2) {
    // The price lines (with their parts' surcharges counted below, not
    // here), so that the rows add up to the total.
    p->AddRow({"Basiskosten", "",
               MoneyToStr(excl + calc_->GetKorting() -
                          (toeslagen ? calc_->ToeslagBedrag(kVerkoop) : 0))});
  } else {
    // Amount and hours both include the passed-on surcharges here, so they belong together; no
    // separate rows for those follow, unlike in a part's block.
    const TMoney loon = calc_->GetArbeidsKosten(kVerkoop, DoorberekendeToeslagen);
    const std::string uurloon = project != nullptr ? project->UurloonAsString(kVerkoop) : "";
    if (loon > 0)
      p->AddRow({"Loonkosten",
                 MinutesToHMText(calc_->GetTijd(DoorberekendeToeslagen)) + "u. a " + uurloon,
                 MoneyToStr(loon)});
    const TMoney materiaal = calc_->GetMatKosten(kVerkoop);
    if (materiaal > 0) {
      // A quick calculation on hours prints how the percentage makes the
      // amount, and the amount the total adds.
      if (soort == 1)
        p->AddRow({"Materiaalkosten",
                   MoneyToStrDec(true, 1, project != nullptr ? project->GetPercMatKosten() : 0) +
                       "% van de loonkosten a " + MoneyToStr(loon),
                   MoneyToStr(materiaal)});
      else
        p->AddRow({"Materiaalkosten", "", MoneyToStr(materiaal)});
    }
  }
  if (bouwplaats != 0) p->AddRow({"Bouwplaatsfactoren", "", MoneyToStr(bouwplaats)});
  if (toeslagen) p->AddRow({"Toeslagen", "", MoneyToStr(calc_->ToeslagBedrag(kVerkoop))});
  PaintDiscountRow();
  p->UnderlineLastCell();
  // With VAT three rows close the table: for 1000 at 21% these are 1000, 210 and 1210. Without VAT
  // the amount excluding VAT is the only one.
  if (ShowVat()) {
    AddTotaalRow(excl);
    // The amount alone: the word comes with the total below.
    p->GetCell(1, p->LastRow())->SetText("");
    AddVatRow();
    p->UnderlineLastCell();
    AddTotaalRow(calc_->GetTotaalInclBtw(kVerkoop));
  } else {
    AddTotaalRow(excl);
  }
  // Whichever branch ran, the last row is now the final total, so the bold style has to come after
  // both.
  for (int col = 0; col < p->ColCount(); ++col)
    p->GetCell(col, p->LastRow())->IncludeFontStyle(fsBold);
  PaintTable(true);
  RemoveLastTablePainter();
}

// ---- Systems ----

void TprintPrevBaseOfferteForm::WriteParagraph(const QString& text, bool bold, bool underline,
                                               double fontSize, const std::vector<int>& tabs,
                                               const std::vector<TTabKind>& kinds) {
  // Qt hands out a copy of the cursor, so the moved copy must be set back or the next paragraph
  // would land in the old place.
  QTextCursor c = Editor()->textCursor();
  WriteQuoteParagraph(c, MarkerAttr(), text, bold, underline, fontSize, tabs, kinds);
  Editor()->setTextCursor(c);
}

void TprintPrevBaseOfferteForm::PaintSysteembeschrijvingen() {
  auto* calc = GetFullCalc();
  if (calc == nullptr) return;
  TSysteemList systemen;
  calc->CollectSystemen(systemen);
  if (systemen.IsEmpty()) return;
  // The empty paragraph takes the page break, so that the quote's own last paragraph is not pushed
  // to the new page. The earlier returns keep a quote without systems from getting an empty last
  // page.
  WriteParagraph(QString());
  QTextCursor c = Editor()->textCursor();
  QTextBlockFormat pagina;
  pagina.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  c.mergeBlockFormat(pagina);
  WriteParagraph(QStringLiteral("Systeembeschrijvingen"), true, true);
  WriteParagraph(QString());
  for (int i = 0; i < systemen.Count(); ++i) {
    if (i > 0) WriteParagraph(QString());
    PaintSysteem(systemen.Get(i));
  }
}

void TprintPrevBaseOfferteForm::PaintSysteem(TSysteem* systeem) {
  WriteParagraph(QString::fromStdString(systeem->GetCode()), true);
  WriteParagraph(QString::fromStdString("Korte omschrijving: " + systeem->GetName()));
  const QString lang = QString::fromStdString(systeem->GetLangtekst());
  // The pair \r\n stands first in the pattern so that it counts as one line end; otherwise it
  // would leave an extra empty paragraph. Blank lines in the text are kept as empty paragraphs.
  for (const QString& regel : lang.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
    WriteParagraph(regel);
}

// Only adds rows to the current painter; painting the table is left to the caller. A false answer
// can mean either no system or an incomplete one.
bool TprintPrevBaseOfferteForm::PaintSystemDeviations(TProjectDeelRegel* line) {
  TSysteem* systeem = line->FirstSysteem();
  if (systeem == nullptr) return false;
  if (line->IsSysteemVolledig(systeem)) return true;
  TBewerkingList extra, ontbrekend;
  line->SysteemVerschil(systeem, &extra, &ontbrekend);
  TRtfTablePainter* p = GetTablePainter();
  auto lijst = [&](TBewerkingList& bewerkingen, const char* kop) {
    // An empty list adds nothing, not even its heading or the blank rows around it.
    if (bewerkingen.IsEmpty()) return;
    p->AddEmptyRow();
    p->AddRow({std::string(kop) + systeem->GetCode() + ":"});
    for (TBewerking* b : bewerkingen)
      p->AddRow({"- " + CapitalizeFirst(b->GetName())});
    p->AddEmptyRow();
  };
  lijst(extra, "(+) Extra bewerkingen t.o.v. het systeem ");
  lijst(ontbrekend, "(-) Ontbrekende bewerkingen t.o.v. het systeem ");
  return false;
}

// ---- Amount rows ----

double TprintPrevBaseOfferteForm::QuantityFactor(TPrjDeelWrapper& wrapper, TCalcElt* element) {
  // A part counts with its own quantity and a main part with its total quantity, while a line's
  // amounts are taken as they are. A new element type needs a case here, or it runs into the
  // assert.
  if (dynamic_cast<TBaseProjectDeel*>(element) != nullptr) return wrapper.GetAantal();
  if (dynamic_cast<THoofdProjectdeel*>(element) != nullptr) return wrapper.GetTotaalAantal();
  if (dynamic_cast<TBaseProjectdeelRegel*>(element) != nullptr) return 1;
  ZYL_ASSERT(false, Format("%s: QuantityFactor van een onbekend element", kOfferteUnit));
  return 1;
}

std::string TprintPrevBaseOfferteForm::FormatAmountFactor(bool show, bool stripZeros, double factor,
                                                          TMoney value) {
  if (!show) return "";
  // The product is rounded to the nearest unit of the money scale before it is formatted: 12.50
  // times 3 gives 37.50.
  return MoneyToStrDec(stripZeros, 2, static_cast<TMoney>(std::llround(value * factor)));
}

std::string TprintPrevBaseOfferteForm::FormatSizeFactor(bool show, double factor, TMoney value) {
  if (!show) return "";
  return NumberText(static_cast<TMoney>(std::llround(value * factor)), 2, 4);
}

void TprintPrevBaseOfferteForm::PaintQuoteRow(const std::string& label, TPrjDeelWrapper& wrapper,
                                              TCalcElt* element) {
  const double factor = QuantityFactor(wrapper, element);
  float aantal = 0;
  int64_t omtrek = 0, oppervlak = 0;
  bool heeftOppervlak = false, heeftOmtrek = false;
  // Only a project line supplies sizes. For other elements both flags stay false, so the m and m2
  // cells are empty instead of showing 0.
  if (auto* regel = dynamic_cast<TProjectDeelRegel*>(element))
    regel->GetAfmetingen(aantal, omtrek, oppervlak, heeftOppervlak, heeftOmtrek);
  const TMoney loon = element->GetArbeidsKosten(kVerkoop, DoorberekendeToeslagen);
  const TMoney materiaal = element->GetMatKosten(kVerkoop);
  TRtfTablePainter* p = GetTablePainter();
  // The last amount multiplies the sum of labour and material and rounds once, rather than adding
  // the two rounded cells.
  const int rij = p->AddRow({label, FormatSizeFactor(heeftOmtrek, factor, omtrek),
                             FormatSizeFactor(heeftOppervlak, factor, oppervlak),
                             FormatAmountFactor(true, false, factor, loon),
                             FormatAmountFactor(true, false, factor, materiaal),
                             FormatAmountFactor(true, false, factor, loon + materiaal)});
  // A variant may have set fewer than six columns; with four, column 3 is passed instead of 5.
  p->SetRowMoney(rij, std::min(5, p->ColCount() - 1));
  p->GetCell(0, rij)->SetAlignment(taLeftJustify);
}

void TprintPrevBaseOfferteForm::PaintLooseOperationsTitle() {
  GetTablePainter()->AddRow(
      {"Bewerking(en) waar het aantal m/m2/stuks los staat van de meetstaat"});
}

// Like the two getters below, answers null when the calculation is of another kind or not set yet,
// so callers must test the result.
TCalc* TprintPrevBaseOfferteForm::GetFullCalc() const {
  return dynamic_cast<TCalc*>(calc_);
}

TSdUrenCalc* TprintPrevBaseOfferteForm::GetSdUrenCalc() const {
  return dynamic_cast<TSdUrenCalc*>(calc_);
}

TsdPrijsPerEenhCalc* TprintPrevBaseOfferteForm::GetSdPrijsPerEenhCalc() const {
  return dynamic_cast<TsdPrijsPerEenhCalc*>(calc_);
}

void TprintPrevBaseOfferteForm::SetDimensionTabs(QTextBlockFormat& format) {
  SetParTabs(format, {7000, 8000}, {TTabKind::Right, TTabKind::Decimal});
}
