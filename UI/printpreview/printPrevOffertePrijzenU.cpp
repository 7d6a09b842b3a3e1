/*
 * Paints the bodies of the price quotes. Each PaintQuoteLines asks for the kind of calculation it
 * can print, paints nothing when there is none, and otherwise walks from main part to part to line
 * and ends with the project totals. The quotes of full calculations add the system descriptions
 * after that. Some write paragraphs with tab stops, others fill a table painter. The price table
 * shares the form's current painter with the totals tables, whereas the quick calculations take a
 * painter of their own for each table and remove it after painting.
 */
#include "UI/printpreview/printPrevOffertePrijzenU.h"

#include <QTextCursor>

#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "UI/printpreview/core/alineaModelU.h"
#include "UI/printpreview/core/verbruikOverzichtU.h"
#include "UI/printpreview/printPrevOfferteVariantenU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "classes/eenheidU.h"
#include "classes/prjDeelWrapper.h"
#include "classes/projectdeelU.h"
#include "classes/sdCalcU.h"
#include "classes/systeemU.h"
#include "classes/totAfmeting.h"
#include "documents/rtfDocument.h"

namespace {

constexpr int kPrijsVerkoop = 1;  // every amount of a quote is a sales amount
constexpr TTabKind kPrijsLinks = TTabKind::Left;
constexpr TTabKind kPrijsDecimaal = TTabKind::Decimal;

// Column percentages are passed as fixed-point money values, so 40 becomes 40 * MoneyScale.
TMoney PrijsPct(int percent) {
  return static_cast<TMoney>(percent) * MoneyScale;
}

QString PrijsQ(const std::string& text) {
  return QString::fromStdString(text);
}

// The line's dimension totals: "12,50 m2/3 st." (a count without trailing
// zeros, the others with two decimals).
std::string MatenPerEenheid(TProjectDeelRegel* regel) {
  std::unique_ptr<TTotAfmetinglistO> totalen = regel->CreateTotAfmetingen(false);
  // Without totals the text is empty and the column stays blank.
  if (!totalen) return "";
  std::string tekst;
  for (TTotAfmeting* t : *totalen) {
    const bool aantal = t->GetResultClass() == TAantalAfmeting::StaticClass();
    // With the decimals the price per unit is worked out with.
    tekst += NumberText(t->GetWaarde(), aantal ? 0 : 2, 4) + " " +
             GetResultAfmetingEenheidTekst(t->GetResultClass()) + "/";
  }
  // Each total ends in a slash, so the last one is dropped: "12,50 m2/3 st./" becomes "12,50 m2/3
  // st.".
  if (!tekst.empty()) tekst.pop_back();
  return tekst;
}

// A one-cell table: the text in the marker's font, with an empty row.
void PrijsKopTabel(TprintPrevBaseOfferteForm& form, const std::string& tekst, int grootte) {
  // The painter added here is removed again at the end, so the form has its earlier one back. The
  // two calls must stay a pair.
  TRtfTablePainter* p = form.NewTablePainter();
  form.ApplyMarkerFont(*p);
  p->FitToPage();
  p->SetColCount(1);
  p->SetHasHeader(false);
  const int rij = p->AddRow({tekst});
  // Size 0 keeps the size of the marker's font.
  if (grootte > 0) p->GetCell(0, rij)->SetFontSize(grootte);
  p->GetCell(0, rij)->IncludeFontStyle(fsBold);
  p->GetCell(0, rij)->SetAlignment(taLeftJustify);
  p->AddEmptyRow();
  form.PaintTable(true);
  form.RemoveLastTablePainter();
}

// The table of a quick calculation's part, one row per line.
void SnelTabel(TprintPrevBaseOfferteForm& form, TBaseProjectDeel* deel,
               const std::vector<std::string>& koppen, const std::vector<int>& breedtes,
               const std::vector<int>& geld,
               const std::function<std::vector<std::string>(TSdProjectdeelRegel*)>& rij) {
  PrijsKopTabel(form, deel->GetName(), 0);
  TRtfTablePainter* p = form.NewTablePainter();
  form.ApplyMarkerFont(*p);
  p->FitToPage();
  p->SetHeaders(koppen);
  p->SetHasHeader(true);
  p->FormatHeader();
  std::vector<TMoney> procenten;
  for (int b : breedtes)
    procenten.push_back(PrijsPct(b));
  p->SetColPercentages(procenten);
  p->GetCol(0)->SetAlignment(taCenter);
  p->SetMoneyCols(geld);
  // A part of many lines runs on to the next page headed again.
  p->SetRepeatHeader(true);
  // A part of another kind has no quick lines and gives a table with its headers only.
  if (auto* snel = dynamic_cast<TSdProjectDeel*>(deel))
    for (int i = 0; i < snel->RegelCount(); ++i)
      p->AddRow(rij(snel->GetRegel(i)));
  // Columns as wide as their texts ("46,125 m2", a long description), each
  // header over its column's values (texts from where they start, amounts
  // ending where they end), not centred beside them.
  p->ShareWidth(p->TextNeeds());
  p->AlignHeadersWithColumns();
  p->AddEmptyRow();
  form.PaintTable(true);
  form.RemoveLastTablePainter();
  // The totals come after the table's painter is removed, so they are painted with the form's own.
  TProjectdeelWrapper wrapper(deel);
  form.PaintPartTotals(wrapper, true);
}

}  // namespace

// ---- Price per project part ----

TprintPrevPrijsPerPrjdeelForm::TprintPrevPrijsPerPrjdeelForm(QWidget* owner)
    : TprintPrevBaseOfferteForm(owner) {}

void TprintPrevPrijsPerPrjdeelForm::PaintQuoteLines() {
  TCalc* calc = GetFullCalc();
  if (calc == nullptr) return;
  for (int i = 0; i < calc->HoofdProjectdeelCount(); ++i)
    PaintHoofdProjectdeel(calc->GetHoofdProjectdeel(i));
  WriteParagraph(QString());
  PaintProjectTotals();
  PaintSysteembeschrijvingen();
}

void TprintPrevPrijsPerPrjdeelForm::PaintHoofdProjectdeel(THoofdProjectdeel* hoofd) {
  // A main part without a quantity is left out whole, with its name and its totals.
  if (hoofd->GetTotaalAantal() <= 0) return;
  WriteParagraph(PrijsQ(hoofd->GetName()), false, false, 12);
  WriteParagraph(QString());
  for (int i = 0; i < hoofd->ProjectdeelCount(); ++i)
    PaintProjectdeel(hoofd->GetProjectdeel(i));
  THoofdProjectdeelWrapper wrapper(hoofd);
  PaintPartTotals(wrapper, true);
  WriteParagraph(QString());
}

void TprintPrevPrijsPerPrjdeelForm::PaintProjectdeel(TBaseProjectDeel* deel) {
  if (deel->GetAantal() <= 0) return;
  WriteParagraph(QString());
  WriteParagraph(PrijsQ(deel->GetName()), false, false, 12);
  WriteParagraph(QString());
  // Only a Tprojectdeel has lines to paint here; another kind of part shows its name and totals.
  if (auto* volledig = dynamic_cast<Tprojectdeel*>(deel))
    for (int i = 0; i < volledig->RegelCount(); ++i)
      PaintRegel(volledig->GetRegel(i));
  TProjectdeelWrapper wrapper(deel);
  PaintPartTotals(wrapper, true);
  WriteParagraph(QString());
}

void TprintPrevPrijsPerPrjdeelForm::PaintRegel(TProjectDeelRegel* regel) {
  // Incomplete lines are not printed.
  if (regel->IsOnvolledig()) return;
  WriteParagraph(QStringLiteral("Bouwdeel\tm\tm2"), false, true, 0, {5000, 6000},
                 {kPrijsLinks, kPrijsLinks});
  std::string aantal, omtrek, oppervlak;
  regel->AfmetingenAsStrings(aantal, omtrek, oppervlak);
  float n = 0;
  int64_t omtrekWaarde = 0, oppervlakWaarde = 0;
  bool heeftOppervlak = false, heeftOmtrek = false;
  // The strings come from the call above; this one is made for the two flags, which tell whether
  // the line has a girth and an area at all.
  regel->GetAfmetingen(n, omtrekWaarde, oppervlakWaarde, heeftOppervlak, heeftOmtrek);
  // A missing dimension becomes an empty text but keeps its tab, so an area without a girth still
  // stands under "m2".
  WriteParagraph(PrijsQ(MetTabs({regel->GetName(), heeftOmtrek ? omtrek : "",
                                 heeftOppervlak ? oppervlak : ""})),
                 false, false, 0, {5000, 6000}, {kPrijsDecimaal, kPrijsDecimaal});
  PaintBewerkingen(regel);
}

void TprintPrevPrijsPerPrjdeelForm::PaintBewerkingen(TProjectDeelRegel* regel) {
  if (!regel->HasBewerkingen()) return;
  TSysteemList complete, incomplete;
  regel->SplitSystemen(complete, incomplete);
  // The system codes replace the operations only when the line has systems and all of them are
  // complete. Complete systems A and B print as "A, B" on one line. With B incomplete every
  // operation is listed by name, those of A too, because a code alone would not tell what is done.
  if (!incomplete.IsEmpty() || complete.IsEmpty()) {
    WriteParagraph(QString());
    WriteParagraph(QStringLiteral("Bewerkingen:"), false, false, 0, {1500}, {kPrijsLinks});
    for (int i = 0; i < regel->BewerkingCount(); ++i)
      WriteParagraph(PrijsQ(OfferteBewerkingNaam(regel->GetBewerking(i))));
    if (regel->HasLosseBewerkingen()) {
      WriteParagraph(QString());
      WriteParagraph(QStringLiteral("Bewerking(en) met m/m2/stuks die los staan van de meetstaat"));
      for (int i = 0; i < regel->LosseBewerkingCount(); ++i)
        WriteParagraph(PrijsQ(OfferteBewerkingNaam(regel->GetLosseBewerking(i))));
    }
  } else {
    std::string codes;
    for (TSysteem* s : complete)
      codes += (codes.empty() ? "" : ", ") + s->GetCode();
    WriteParagraph(PrijsQ("Bewerkingen:\t" + codes), false, false, 0, {1500}, {kPrijsLinks});
  }
  WriteParagraph(QString());
}

// ---- Price per unit ----

TprintPrevPrijsPerEenheidForm::TprintPrevPrijsPerEenheidForm(QWidget* owner)
    : TprintPrevBaseOfferteForm(owner) {}

void TprintPrevPrijsPerEenheidForm::PaintQuoteLines() {
  TCalc* calc = GetFullCalc();
  if (calc == nullptr) return;
  for (int i = 0; i < calc->HoofdProjectdeelCount(); ++i)
    if (calc->GetHoofdProjectdeel(i)->GetAantal() != 0)
      PaintHoofdProjectdeel(calc->GetHoofdProjectdeel(i));
  // The empty paragraph is written only when there were surcharges to separate from the totals.
  if (PaintProjectSurcharges(true)) WriteParagraph(QString());
  PaintProjectTotals();
  PaintSysteembeschrijvingen();
}

void TprintPrevPrijsPerEenheidForm::PaintHoofdProjectdeel(THoofdProjectdeel* hoofd) {
  if (hoofd->GetTotaalAantal() <= 0) return;
  WriteParagraph(PrijsQ(hoofd->GetName()), true, false, 14);
  WriteParagraph(QString());
  for (int i = 0; i < hoofd->ProjectdeelCount(); ++i)
    if (hoofd->GetProjectdeel(i)->GetAantal() != 0) PaintProjectdeel(hoofd->GetProjectdeel(i));
  WriteParagraph(QString());
  THoofdProjectdeelWrapper wrapper(hoofd);
  PaintPartTotals(wrapper, true);
}

void TprintPrevPrijsPerEenheidForm::PaintProjectdeel(TBaseProjectDeel* deel) {
  WriteParagraph(QString());
  WriteParagraph(QString());
  WriteParagraph(PrijsQ(deel->GetName()), true, false, 12);
  // Each part gets its own summary header, which PaintSamenvatting writes at the first line that
  // needs it. A part without summary lines so has no stray header.
  kopGeschreven_ = false;
  WriteParagraph(QString());
  if (auto* volledig = dynamic_cast<Tprojectdeel*>(deel))
    for (int i = 0; i < volledig->RegelCount(); ++i)
      PaintRegel(volledig->GetRegel(i));
  WriteParagraph(QString());
  TProjectdeelWrapper wrapper(deel);
  PaintPartTotals(wrapper, true);
  WriteParagraph(QString());
}

void TprintPrevPrijsPerEenheidForm::PaintRegel(TProjectDeelRegel* regel) {
  if (regel->IsOnvolledig()) return;
  TSysteemList systemen;
  regel->CollectSystemen(systemen);
  // Without a system there is nothing to summarise: each operation gets a row of its own, and the
  // line's total follows.
  if (systemen.IsEmpty()) {
    WriteParagraph(QString());
    WriteParagraph(PrijsQ(regel->GetName()));
    PaintBewerkingenKop();
    for (int i = 0; i < regel->BewerkingCount(); ++i)
      PaintBewerking(regel->GetBewerking(i));
    PaintRegelTotaal(regel);
    return;
  }
  // A line prints once for each of its systems. The mask 6 tests the bits 2 and 4 together: status
  // 1 gives 0 and leads to the one-row summary, while 3 gives 2 and 5 gives 4, which both lead to
  // the full list of operations.
  for (TSysteem* systeem : systemen) {
    // 2: operations of different dimensions, 4: loose operations.
    if ((regel->SysteemStatus(systeem) & 6) == 0) {
      PaintSamenvatting(regel, systeem);
      continue;
    }
    WriteParagraph(QString());
    WriteParagraph(PrijsQ(regel->GetName() + ". Systeem " + systeem->GetCode() +
                          ". Bewerkingen met verschillende afmetingen"));
    PaintBewerkingenKop();
    for (int i = 0; i < regel->BewerkingCount(); ++i)
      PaintBewerking(regel->GetBewerking(i));
    // The loose operations are listed with the others, under the same column header and before the
    // total.
    for (int i = 0; i < regel->LosseBewerkingCount(); ++i)
      PaintBewerking(regel->GetLosseBewerking(i));
    PaintRegelTotaal(regel);
  }
}

void TprintPrevPrijsPerEenheidForm::PaintSamenvatting(TProjectDeelRegel* regel, TSysteem* systeem) {
  if (!kopGeschreven_) {
    WriteParagraph(QString());
    WriteParagraph(QStringLiteral("Bouwdeel\tsyst\tafm.\tprijs\tprijs/eenh"), false, true, 0,
                   {5350, 6670, 8000, 8800}, {kPrijsLinks, kPrijsLinks, kPrijsLinks, kPrijsLinks});
    kopGeschreven_ = true;
  }
  const bool volledig = regel->IsSysteemVolledig(systeem);
  // An incomplete system shows its deviation in brackets behind the code, and the lists below then
  // spell it out.
  const std::string code =
      volledig ? systeem->GetCode()
               : systeem->GetCode() + " (" + regel->SysteemAfwijkingAsString(systeem) + ")";
  // The values stand at decimal stops, where the digits before the comma run to the left. These
  // stops therefore lie to the right of the header's left-aligned ones, such as 8200 against 8000
  // for the price.
  WriteParagraph(PrijsQ(MetTabs({regel->GetName(), code, MatenPerEenheid(regel),
                                 regel->TotaalKostenAsString(kPrijsVerkoop, BedragToeslagen),
                                 regel->PrijsPerAfmetingAsString(kPrijsVerkoop)})),
                 false, false, 0, {5300, 6800, 8200, 9100},
                 {kPrijsLinks, kPrijsDecimaal, kPrijsDecimaal, kPrijsDecimaal});
  if (volledig) return;
  WriteParagraph(QString());
  TBewerkingList extra, ontbrekend;
  // Both differences are collected in one call: what the line has beyond the system, and what it
  // lacks.
  regel->SysteemVerschil(systeem, &extra, &ontbrekend);
  auto lijst = [&](TBewerkingList& bewerkingen, const char* kop) {
    // An empty list prints no heading either.
    if (bewerkingen.IsEmpty()) return;
    WriteParagraph(PrijsQ(std::string(kop) + systeem->GetCode() + ":"));
    for (TBewerking* b : bewerkingen)
      WriteParagraph(PrijsQ(CapitalizeFirst(b->GetName())));
  };
  lijst(extra, "(+) Extra bewerkingen t.o.v. het systeem ");
  lijst(ontbrekend, "(-) Ontbrekende bewerkingen t.o.v. het systeem ");
}

// The dimension with all its decimals and its unit ("9,6754 m2") needs
// more room after its stop than two decimals did: the later columns stand
// further right.
void TprintPrevPrijsPerEenheidForm::PaintBewerkingenKop() {
  WriteParagraph(QStringLiteral("Bewerking\tafm.\tprijs\tprijs/eenh."), false, true, 0,
                 {4900, 6050, 7200}, {kPrijsLinks, kPrijsLinks, kPrijsLinks});
}

void TprintPrevPrijsPerEenheidForm::PaintBewerking(TconcrBewerking* b) {
  std::string waarde, eenheid;
  // Fills both the value and the unit; the unit is used again behind the price.
  b->AfmetingAsText(waarde, true, eenheid);
  // These amounts are without surcharges, while PaintRegelTotaal works with BedragToeslagen. The
  // rows need not add up to the total beneath them.
  WriteParagraph(PrijsQ(MetTabs({OfferteBewerkingNaam(b), waarde + " " + eenheid,
                                 ArbeidsPlusMateriaalAsString(*b, kPrijsVerkoop, GeenToeslagen),
                                 MoneyToStr(b->PrijsPerEenheid(kPrijsVerkoop)) + "/" + eenheid})),
                 false, false, 0, {5000, 6300, 7450},
                 {kPrijsDecimaal, kPrijsDecimaal, kPrijsDecimaal});
}

void TprintPrevPrijsPerEenheidForm::PaintRegelTotaal(TProjectDeelRegel* regel) {
  std::string tekst =
      "Totale kosten: \t" + regel->TotaalKostenAsString(kPrijsVerkoop, BedragToeslagen);
  // One price per unit has a meaning only when all operations share the same dimension. The stops
  // 6300 and 7450 are those of the two price columns in PaintBewerking, so the totals stand
  // beneath them.
  if (regel->AlleZelfdeAfmeting()) tekst += "\t" + regel->PrijsPerAfmetingAsString(kPrijsVerkoop);
  WriteParagraph(PrijsQ(tekst), false, false, 0, {6300, 7450}, {kPrijsDecimaal, kPrijsDecimaal});
}

// ---- Prices ----

TprintPrevPrijsForm::TprintPrevPrijsForm(QWidget* owner) : TprintPrevBaseOfferteForm(owner) {}

void TprintPrevPrijsForm::SetupTotalsTable() {
  // The base sets up the table first; only its column widths are replaced here.
  TprintPrevBaseOfferteForm::SetupTotalsTable();
  GetTablePainter()->SetColPercentages({PrijsPct(40), PrijsPct(40), PrijsPct(10)});
}

void TprintPrevPrijsForm::SetupProjectSurchargesTable() {
  TprintPrevBaseOfferteForm::SetupProjectSurchargesTable();
  GetTablePainter()->SetColPercentages({PrijsPct(40), PrijsPct(40), PrijsPct(10)});
}

void TprintPrevPrijsForm::SetupPrijsTabel() {
  TRtfTablePainter* p = GetTablePainter();
  // The painter is used again for each part, so the rows of the part before must go first.
  p->ClearRows();
  p->SetHasHeader(true);
  ApplyMarkerFont(*p);
  // Right is the general alignment, for the prices. The name and system columns, and the header of
  // the latter, are set to the left afterwards as exceptions.
  p->SetAlignment(taRightJustify);
  p->SetHeaders({"Bouwdeel", "systeem/bewerking", "prijs"});
  p->FormatHeader();
  p->GetHeaderCell(1)->SetAlignment(taLeftJustify);
  // The three widths add up to 100 percent.
  p->SetColPercentages({PrijsPct(60), PrijsPct(28), PrijsPct(12)});
  p->GetCol(0)->SetAlignment(taLeftJustify);
  p->GetCol(1)->SetAlignment(taLeftJustify);
  p->SetMoneyCols({2});
}

void TprintPrevPrijsForm::PaintQuoteLines() {
  TCalc* calc = GetFullCalc();
  if (calc == nullptr) return;
  SetupPrijsTabel();
  for (int i = 0; i < calc->HoofdProjectdeelCount(); ++i)
    PaintHoofdProjectdeel(calc->GetHoofdProjectdeel(i));
  WriteParagraph(QString());
  PaintProjectTotals();
  PaintSysteembeschrijvingen();
}

void TprintPrevPrijsForm::PaintHoofdProjectdeel(THoofdProjectdeel* hoofd) {
  if (hoofd->GetTotaalAantal() == 0) return;
  PaintTitle(hoofd->GetName(), GetMarkerFontName(), 14, fsBold, 1);
  for (int i = 0; i < hoofd->ProjectdeelCount(); ++i)
    PaintProjectdeel(hoofd->GetProjectdeel(i));
  WriteParagraph(QString());
  THoofdProjectdeelWrapper wrapper(hoofd);
  PaintPartTotals(wrapper, true);
  WriteParagraph(QString());
}

void TprintPrevPrijsForm::PaintProjectdeel(TBaseProjectDeel* deel) {
  if (deel->GetAantal() == 0) return;
  PaintTitle(deel->GetName(), GetMarkerFontName(), 12, fsBold, 0);
  // The totals tables are set up on the same painter with other columns, so the price table has to
  // be set up again for every part.
  SetupPrijsTabel();
  if (auto* volledig = dynamic_cast<Tprojectdeel*>(deel))
    for (int i = 0; i < volledig->RegelCount(); ++i)
      PaintRegel(volledig->GetRegel(i));
  // PaintRegel only adds rows; the table reaches the document here.
  PaintTable(true);
  WriteParagraph(QString());
  TProjectdeelWrapper wrapper(deel);
  PaintPartTotals(wrapper, true);
  WriteParagraph(QString());
}

void TprintPrevPrijsForm::PaintRegel(TProjectDeelRegel* regel) {
  TRtfTablePainter* p = GetTablePainter();
  // A line with a system is one row: labour with DoorberekendeToeslagen plus material, followed by
  // its deviations from the system. A line without one gives a row per operation instead, with the
  // name repeated and labour without surcharges, and no row at all when it has no operations.
  if (regel->HasSysteem()) {
    p->AddRow({regel->GetName(), regel->SystemenAsString(),
               MoneyToStr(regel->GetArbeidsKosten(kPrijsVerkoop, DoorberekendeToeslagen) +
                          regel->GetMatKosten(kPrijsVerkoop))});
    PaintSystemDeviations(regel);
    return;
  }
  for (int i = 0; i < regel->BewerkingCount(); ++i) {
    TconcrBewerking* b = regel->GetBewerking(i);
    p->AddRow({regel->GetName(), OfferteBewerkingNaam(b),
               MoneyToStr(b->GetArbeidsKosten(kPrijsVerkoop, GeenToeslagen) +
                          b->GetMatKosten(kPrijsVerkoop))});
  }
}

// ---- Quick calculations ----

TprintPrevSdUrenOfferteForm::TprintPrevSdUrenOfferteForm(QWidget* owner)
    : TprintPrevBaseOfferteForm(owner) {}

void TprintPrevSdUrenOfferteForm::PaintQuoteLines() {
  TSdUrenCalc* calc = GetSdUrenCalc();
  if (calc == nullptr) return;
  for (int i = 0; i < calc->HoofdProjectdeelCount(); ++i) {
    THoofdProjectdeel* hoofd = calc->GetHoofdProjectdeel(i);
    PrijsKopTabel(*this, hoofd->GetName(), 13);
    // A main part in which no part has a quantity shows its heading only.
    if (!hoofd->HasProjectdeelMetAantal()) continue;
    // The widths 8, 30, 20, 20, 11 and 11 make 100 percent. The money columns count from 0, so 4
    // and 5 are the time and the wage.
    for (int j = 0; j < hoofd->ProjectdeelCount(); ++j)
      SnelTabel(*this, hoofd->GetProjectdeel(j),
                {"Aantal", "Bouwdeel", "omschrijving", "bew./systeem", "tijd (u:m)", "loon"},
                {8, 30, 20, 20, 11, 11}, {4, 5}, [](TSdProjectdeelRegel* r) {
                  // One text per header, in the same order; a column added to one must be added to
                  // the other and to the widths.
                  return std::vector<std::string>{
                      r->AantalAsString(),
                      r->GetName(),
                      r->GetBeschrijving(),
                      r->GetBewerking(),
                      MinutesToHMText(r->GetTijd(DoorberekendeToeslagen)),
                      MoneyToStr(r->GetArbeidsKosten(kPrijsVerkoop, DoorberekendeToeslagen))};
                });
  }
  PaintProjectTotals();
}

TprintPrevSdPrijsPerEenhOfferteForm::TprintPrevSdPrijsPerEenhOfferteForm(QWidget* owner)
    : TprintPrevBaseOfferteForm(owner) {}

void TprintPrevSdPrijsPerEenhOfferteForm::PaintQuoteLines() {
  TsdPrijsPerEenhCalc* calc = GetSdPrijsPerEenhCalc();
  if (calc == nullptr) return;
  for (int i = 0; i < calc->HoofdProjectdeelCount(); ++i) {
    THoofdProjectdeel* hoofd = calc->GetHoofdProjectdeel(i);
    // A name of nothing but spaces gets no heading table.
    if (!TrimText(hoofd->GetName()).empty()) PrijsKopTabel(*this, hoofd->GetName(), 13);
    // This also skips the totals of the main part.
    if (!hoofd->HasProjectdeelMetAantal()) continue;
    // The widths 8, 22, 20, 20 and three times 10 make 100 percent; columns 4, 5 and 6 hold the
    // dimension, the unit price and the price.
    for (int j = 0; j < hoofd->ProjectdeelCount(); ++j)
      SnelTabel(*this, hoofd->GetProjectdeel(j),
                {"Aantal", "Bouwdeel", "Omschrijving", "Bew./systeem", "afmeting", "prijs/eenh.",
                 "prijs "},
                {8, 22, 20, 20, 10, 10, 10}, {4, 5, 6}, [](TSdProjectdeelRegel* r) {
                  // A line of another class has no dimension or unit price. Its two texts are then
                  // empty rather than left out, so that the total stays in the seventh column.
                  auto* p = dynamic_cast<TsdPrijsPerEenhRegel*>(r);
                  return std::vector<std::string>{
                      r->AantalAsString(),
                      r->GetName(),
                      r->GetBeschrijving(),
                      r->GetBewerking(),
                      p != nullptr ? p->AfmetingAsString() + " " + p->EenheidAsString() : "",
                      p != nullptr ? EenheidsPrijsTekst(p->GetPrijsPerEenheid(kPrijsVerkoop)) : "",
                      r->TotaalKostenAsString(kPrijsVerkoop, BedragToeslagen)};
                });
    // Comes on top of the totals SnelTabel already paints beneath each part.
    THoofdProjectdeelWrapper wrapper(hoofd);
    PaintPartTotals(wrapper, true);
  }
  PaintProjectTotals();
}
