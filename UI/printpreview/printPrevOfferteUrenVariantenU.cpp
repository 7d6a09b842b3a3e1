/*
 * Paints the bodies of two hours quotes on a shared base form, which calls the steps overridden
 * here in turn. The first form turns those steps into rows of one table: BeforeBody sets the table
 * up, the part and total steps add rows, and PaintQuoteLines paints the table at the end. The
 * second writes each step straight into the document as paragraphs, with the times of the parts at
 * a right tab. Both leave out parts without lines.
 */
#include "UI/printpreview/printPrevOfferteUrenVariantenU.h"

#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "classes/calcU.h"
#include "classes/projectdeelU.h"
#include "documents/rtfTablePainter.h"
#include "documents/textFinder.h"

namespace {

// The right tab of the times.
constexpr int kTijdTab = 8800;

// A part that is not a Tprojectdeel fails the cast and counts as one without lines, and so does a
// null pointer.
bool HeeftRegels(TBaseProjectDeel* deel) {
  auto* projectdeel = dynamic_cast<Tprojectdeel*>(deel);
  return projectdeel != nullptr && projectdeel->RegelCount() > 0;
}

}  // namespace

// ---- The totals table ----

TprintPrevOfferteUrenTotalenForm::TprintPrevOfferteUrenTotalenForm(QWidget* owner)
    : TprintPrevBaseOfferteUrenForm(owner) {}

// The base call runs the steps that fill the painter, so painting before it would miss their rows.
void TprintPrevOfferteUrenTotalenForm::PaintQuoteLines() {
  TprintPrevBaseOfferteUrenForm::PaintQuoteLines();
  if (GetCalc() != nullptr) PaintTable(true);
}

// Clear comes first, so rows left in the painter by an earlier run cannot be painted again.
void TprintPrevOfferteUrenTotalenForm::BeforeBody() {
  TRtfTablePainter* p = GetTablePainter();
  p->Clear();
  p->FitToPage();
  if (MarkerAttr().fontSize > 0) ApplyCharAttrToPainter(*p, MarkerAttr(), *Document());
  p->SetAlignment(taRightJustify);
  p->SetHeaders({"HoofdProjectdeel", "projectdeel", "uren (uu:mm)"});
  p->FormatHeader();
  // The hours heading goes right, above its times, and the two text headings go left.
  for (int c = 0; c < p->ColCount(); ++c) {
    TCell* kop = p->GetHeaderCell(c);
    kop->SetAlignment(c == 2 ? taRightJustify : taLeftJustify);
    kop->SetUnderlineTabs(true);
  }
  p->GetCol(0)->SetFontStyles(fsBold);
  // The shares are in units of MoneyScale and add up to 25 + 55 + 20 = 100.
  p->SetColPercentages({25 * MoneyScale, 55 * MoneyScale, 20 * MoneyScale});
  // The text columns override the right alignment set for the whole table, which leaves it to the
  // hours.
  p->GetCol(0)->SetAlignment(taLeftJustify);
  p->GetCol(1)->SetAlignment(taLeftJustify);
  p->UpdateCellPercentages();
}

void TprintPrevOfferteUrenTotalenForm::PaintHoofdProjectdeel(THoofdProjectdeel* deel) {
  GetTablePainter()->AddRow({deel->GetName(), "", ""});
  for (int i = 0; i < deel->ProjectdeelCount(); ++i)
    PaintProjectdeel(deel->GetProjectdeel(i));
  GetTablePainter()->AddEmptyRow();
  PaintHoofdProjectdeelTotal(deel);
}

void TprintPrevOfferteUrenTotalenForm::PaintProjectdeel(TBaseProjectDeel* deel) {
  if (!HeeftRegels(deel)) return;
  GetTablePainter()->AddRow(
      {"", deel->GetName(), MinutesToHMText(CorrectedTime(deel->GetTijd(DoorberekendeToeslagen)))});
}

void TprintPrevOfferteUrenTotalenForm::PaintHoofdProjectdeelTotal(THoofdProjectdeel* deel) {
  if (!ShowPartTotals(deel)) return;
  GetTablePainter()->AddRow(
      {"", Format("Totale tijd voor %s:", deel->GetName()),
       MinutesToHMText(CorrectedTime(deel->GetTijd(DoorberekendeToeslagen)))});
}

// Takes the time of the calculation itself, not the sum of the printed rows, so rounding can make
// the two differ.
void TprintPrevOfferteUrenTotalenForm::PaintGrandTotal() {
  TRtfTablePainter* p = GetTablePainter();
  p->AddEmptyRow();
  const int row = p->AddRow(
      {"", "Totaal gecalculeerde uren ", RoundedTime(GetCalc()->GetTijd(DoorberekendeToeslagen))});
  // Set per cell, because columns 0 and 1 are left-aligned and the label has to stand next to its
  // time.
  for (int c = 0; c < p->ColCount(); ++c) {
    TCell* cel = p->GetCell(c, row);
    cel->SetFontStyles(fsBold);
    cel->SetAlignment(taRightJustify);
  }
}

// ---- Hours per part ----

TprintPrevOfferteUrenPerPrjdeelForm::TprintPrevOfferteUrenPerPrjdeelForm(QWidget* owner)
    : TprintPrevBaseOfferteUrenForm(owner) {}

void TprintPrevOfferteUrenPerPrjdeelForm::PaintHoofdProjectdeel(THoofdProjectdeel* deel) {
  WriteParagraph(QString::fromStdString(deel->GetName()), true, false, 14);
  WriteParagraph(QString());
  for (int i = 0; i < deel->ProjectdeelCount(); ++i)
    PaintProjectdeel(deel->GetProjectdeel(i));
  WriteParagraph(QString());
  PaintHoofdProjectdeelTotal(deel);
}

void TprintPrevOfferteUrenPerPrjdeelForm::PaintProjectdeel(TBaseProjectDeel* deel) {
  if (!HeeftRegels(deel)) return;
  WriteParagraph(QString::fromStdString(deel->GetName() + "\t" +
                                        RoundedTime(deel->GetTijd(DoorberekendeToeslagen))),
                 false, false, 0, {kTijdTab}, {TTabKind::Right});
}

void TprintPrevOfferteUrenPerPrjdeelForm::PaintHoofdProjectdeelTotal(THoofdProjectdeel* deel) {
  if (!ShowPartTotals(deel)) return;
  WriteParagraph(
      QString::fromStdString(Format("Totale tijd voor %s: %s ", deel->GetName(),
                                    RoundedTime(deel->GetTijd(DoorberekendeToeslagen)) + " u")));
}

// The same tab as the part lines, so the grand total ends under their times.
void TprintPrevOfferteUrenPerPrjdeelForm::SetGrandTotalTabs(std::vector<int>& positions,
                                                            std::vector<TTabKind>& kinds) {
  positions = {kTijdTab};
  kinds = {TTabKind::Right};
}
