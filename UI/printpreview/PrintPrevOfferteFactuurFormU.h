// The invoice drawn up on the basis of the quote (older layout, running
// number): at the invoice marker "Volgens offerte" with the quote's total,
// the VAT line and the total with VAT. No registered macro is a plain
// invoice macro, so its marker reaches a letter through the project-remarks
// field, which yields the same marker text.
// Thread-safety: GUI thread only.
#pragma once

#include "UI/printpreview/printPrevBaseFactuurFormU.h"

class TPrintPrevOfferteFactuurForm : public TPrintPrevBaseOfferteFactuurForm {
  ZYL_FORM(TPrintPrevOfferteFactuurForm, TPrintPrevBaseOfferteFactuurForm, 2004)
 public:
  explicit TPrintPrevOfferteFactuurForm(QWidget* owner = nullptr);
  // The quote invoice's macros without the time-and-material invoice's.
  void PrepareMacros() override;

 protected:
  // The base's markers, then the invoice marker's text itself.
  void PaintAtMarkers() override;
  void PaintInvoiceAtMarker() override;
};
