// The two other hours quotes: one table of the hour totals per main part and
// part, and a line per part with its time. Both correct every time by the
// percentage the hours quotes remember.
// Thread-safety: GUI thread only.
#pragma once

#include "UI/printpreview/printPrevBaseOfferteUrenFormU.h"

// One table: main part | part | hours (h:mm), with a total per main part
// that gets one and the calculation's rounded total as its last, bold row.
class TprintPrevOfferteUrenTotalenForm : public TprintPrevBaseOfferteUrenForm {
  ZYL_FORM(TprintPrevOfferteUrenTotalenForm, TprintPrevBaseOfferteUrenForm, 2031)
 public:
  explicit TprintPrevOfferteUrenTotalenForm(QWidget* owner = nullptr);

  // The base's steps fill the table's rows; the table is painted after them.
  void PaintQuoteLines() override;
  void BeforeBody() override;
  void PaintHoofdProjectdeel(THoofdProjectdeel* deel) override;
  // Nothing for a part without lines.
  void PaintProjectdeel(TBaseProjectDeel* deel) override;
  void PaintHoofdProjectdeelTotal(THoofdProjectdeel* deel) override;
  // An empty row and the grand total's row; no paragraph.
  void PaintGrandTotal() override;
};

// Per main part its name, a line per part with its time and the main part's
// total when it gets one.
class TprintPrevOfferteUrenPerPrjdeelForm : public TprintPrevBaseOfferteUrenForm {
  ZYL_FORM(TprintPrevOfferteUrenPerPrjdeelForm, TprintPrevBaseOfferteUrenForm, 2034)
 public:
  explicit TprintPrevOfferteUrenPerPrjdeelForm(QWidget* owner = nullptr);

  void PaintHoofdProjectdeel(THoofdProjectdeel* deel) override;
  // Nothing for a part without lines.
  void PaintProjectdeel(TBaseProjectDeel* deel) override;
  void PaintHoofdProjectdeelTotal(THoofdProjectdeel* deel) override;
  void SetGrandTotalTabs(std::vector<int>& positions, std::vector<TTabKind>& kinds) override;
};
