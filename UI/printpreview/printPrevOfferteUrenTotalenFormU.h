// The hours quote as one table of totals: per main part its project parts
// with their times and the main part's total, then the calculation's total.
// The table is built while the body is walked and painted at its end.
// Thread-safety: GUI thread only.
#pragma once

#include "UI/printpreview/printPrevBaseOfferteUrenFormU.h"

class TRtfTablePainter;

class TprintPrevOfferteUrenTotalenForm : public TprintPrevBaseOfferteUrenForm {
  ZYL_FORM(TprintPrevOfferteUrenTotalenForm, TprintPrevBaseOfferteUrenForm, 2031)
 public:
  explicit TprintPrevOfferteUrenTotalenForm(QWidget* owner = nullptr);

  // The base's body, then the table.
  void PaintQuoteLines() override;
  // A new table: "HoofdProjectdeel", "projectdeel", "uren (uu:mm)".
  void BeforeBody() override;
  // The main part's row, its parts, an empty row and its total.
  void PaintHoofdProjectdeel(THoofdProjectdeel* deel) override;
  // Nothing for a part without lines.
  void PaintProjectdeel(TBaseProjectDeel* deel) override;
  void PaintHoofdProjectdeelTotal(THoofdProjectdeel* deel) override;
  // An empty row and the bold total row; no paragraph.
  void PaintGrandTotal() override;

 private:
  TRtfTablePainter* tabel_ = nullptr;
};
