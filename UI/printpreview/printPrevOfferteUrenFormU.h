// The hours quote per line: per part a table of building part, system or
// operation and time, with the part's and main part's totals.
// Thread-safety: GUI thread only.
#pragma once

#include "UI/printpreview/printPrevBaseOfferteUrenFormU.h"

class TProjectDeelRegel;

class TprintPrevOfferteUrenForm : public TprintPrevBaseOfferteUrenForm {
  ZYL_FORM(TprintPrevOfferteUrenForm, TprintPrevBaseOfferteUrenForm, 2020)
 public:
  explicit TprintPrevOfferteUrenForm(QWidget* owner = nullptr);

  // As the base; the total only when the main part gets one.
  void PaintHoofdProjectdeel(THoofdProjectdeel* deel) override;
  // Nothing for a part without lines.
  void PaintProjectdeel(TBaseProjectDeel* deel) override;
  void PaintColumnHeader() override;
  void PaintProjectdeelTotal(TBaseProjectDeel* deel) override;
  void PaintHoofdProjectdeelTotal(THoofdProjectdeel* deel) override;
  void SetGrandTotalTabs(std::vector<int>& positions, std::vector<TTabKind>& kinds) override;

 private:
  // The rows of a line: each system it uses completely with its time, then
  // every operation that no such system shows.
  void PaintRegel(TProjectDeelRegel* regel, bool laatsteRegel);
};
