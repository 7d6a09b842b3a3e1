/*
 * Collects the hours of the calculation in one three-column table instead of writing paragraphs.
 * BeforeBody creates the table, the Paint methods for the parts and the grand total only add rows
 * to it, and PaintQuoteLines paints it once the base has finished. The shared pointer tabel_ is
 * set only between those two moments, and the row methods do nothing while it is null.
 */
#include "UI/printpreview/printPrevOfferteUrenTotalenFormU.h"

#include "All/zylDates.h"
#include "All/zylText.h"
#include "classes/calcU.h"
#include "classes/projectdeelU.h"
#include "documents/rtfTablePainter.h"
#include "documents/textFinder.h"

TprintPrevOfferteUrenTotalenForm::TprintPrevOfferteUrenTotalenForm(QWidget* owner)
    : TprintPrevBaseOfferteUrenForm(owner) {}

void TprintPrevOfferteUrenTotalenForm::PaintQuoteLines() {
  TprintPrevBaseOfferteUrenForm::PaintQuoteLines();
  if (tabel_ == nullptr) return;
  PaintTable(true);
  RemoveLastTablePainter();
  // Cleared along with the removal of the painter, so the null checks hold until BeforeBody makes
  // a new one.
  tabel_ = nullptr;
}

void TprintPrevOfferteUrenTotalenForm::BeforeBody() {
  tabel_ = NewTablePainter();
  TRtfTablePainter& p = *tabel_;
  p.Clear();
  p.FitToPage();
  // The marker's character format is taken over only if it has a font size.
  if (MarkerAttr().fontSize > 0) ApplyCharAttrToPainter(p, MarkerAttr(), *Document());
  p.SetAlignment(taRightJustify);
  p.SetHeaders({"HoofdProjectdeel", "projectdeel", "uren (uu:mm)"});
  p.FormatHeader();
  for (int c = 0; c < p.ColCount(); ++c) {
    TCell* kop = p.GetHeaderCell(c);
    kop->SetAlignment(c == 2 ? taRightJustify : taLeftJustify);
    kop->SetUnderlineTabs(true);
  }
  p.GetCol(0)->IncludeFontStyle(fsBold);
  // The shares add up to 25 + 55 + 20 = 100, each multiplied by MoneyScale.
  p.SetColPercentages({25 * MoneyScale, 55 * MoneyScale, 20 * MoneyScale});
  p.SetColAlignments({taLeftJustify, taLeftJustify, taRightJustify});
  p.UpdateCellPercentages();
}

void TprintPrevOfferteUrenTotalenForm::PaintHoofdProjectdeel(THoofdProjectdeel* deel) {
  if (tabel_ == nullptr) return;
  // The name stands alone in the bold first column; the rows of its parts leave that column empty.
  tabel_->AddRow({deel->GetName(), "", ""});
  for (int i = 0; i < deel->ProjectdeelCount(); ++i)
    PaintProjectdeel(deel->GetProjectdeel(i));
  tabel_->AddEmptyRow();
  PaintHoofdProjectdeelTotal(deel);
}

void TprintPrevOfferteUrenTotalenForm::PaintProjectdeel(TBaseProjectDeel* deel) {
  auto* projectdeel = dynamic_cast<Tprojectdeel*>(deel);
  if (tabel_ == nullptr || projectdeel == nullptr || projectdeel->RegelCount() == 0) return;
  tabel_->AddRow({"", deel->GetName(),
                  MinutesToHMText(CorrectedTime(deel->GetTijd(DoorberekendeToeslagen)))});
}

void TprintPrevOfferteUrenTotalenForm::PaintHoofdProjectdeelTotal(THoofdProjectdeel* deel) {
  if (tabel_ == nullptr || !ShowPartTotals(deel)) return;
  const std::string voor =
      TrimText(deel->GetName()).empty() ? "" : " voor " + TrimText(deel->GetName());
  // The label goes in the middle column, so it is not bold like the main part's name.
  tabel_->AddRow({"", Format("Totale tijd%s:", voor),
                  MinutesToHMText(CorrectedTime(deel->GetTijd(DoorberekendeToeslagen)))});
}

void TprintPrevOfferteUrenTotalenForm::PaintGrandTotal() {
  if (tabel_ == nullptr) return;
  tabel_->AddEmptyRow();
  // AddRow returns the row's index, which the loop needs to format this row alone.
  const int rij = tabel_->AddRow(
      {"", "Totaal gecalculeerde uren ", RoundedTime(GetCalc()->GetTijd(DoorberekendeToeslagen))});
  for (int c = 0; c < tabel_->ColCount(); ++c) {
    TCell* cel = tabel_->GetCell(c, rij);
    cel->IncludeFontStyle(fsBold);
    // Overrides the left alignment of the first two columns, so the label stands against its time.
    cel->SetAlignment(taRightJustify);
  }
}
