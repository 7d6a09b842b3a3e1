// The hours quote per project part: per main part its heading, a line per
// project part with its time, and the main part's total; then the
// calculation's total.
// Thread-safety: GUI thread only.
#pragma once

#include "UI/printpreview/printPrevBaseOfferteUrenFormU.h"

class TprintPrevOfferteUrenPerPrjdeelForm : public TprintPrevBaseOfferteUrenForm {
  ZYL_FORM(TprintPrevOfferteUrenPerPrjdeelForm, TprintPrevBaseOfferteUrenForm, 2034)
 public:
  explicit TprintPrevOfferteUrenPerPrjdeelForm(QWidget* owner = nullptr);

  // Its name (14 points, bold), its parts without empty lines between them,
  // its total.
  void PaintHoofdProjectdeel(THoofdProjectdeel* deel) override;
  // Nothing for a part without lines; else name, tab, time.
  void PaintProjectdeel(TBaseProjectDeel* deel) override;
  void PaintHoofdProjectdeelTotal(THoofdProjectdeel* deel) override;
  void SetGrandTotalTabs(std::vector<int>& positions, std::vector<TTabKind>& kinds) override;
};
