// The articles of the quotation (2013): a quote preview that writes, at the
// "Offerte artikelen" marker, a paragraph per article the calculation needs.
// Thread-safety: GUI thread only.
#pragma once

#include "UI/printpreview/printPrevBaseOfferteFormU.h"

class TprintPrevOffArtikelenForm : public TprintPrevBaseOfferteForm {
  ZYL_FORM(TprintPrevOffArtikelenForm, TprintPrevBaseOfferteForm, 2013)
 public:
  using TprintPrevBaseOfferteForm::TprintPrevBaseOfferteForm;
  // The quote's macros and the articles marker, without which the marker
  // would print empty.
  void PrepareMacros() override;
  void PaintArticlesAtMarker() override;
};
