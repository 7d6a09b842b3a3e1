// The invoices drawn up on the basis of the quote (older layout, running
// number): at the invoice marker the line of what is billed, the VAT line
// and the total with VAT; for the whole quote ("Volgens offerte") or, in the
// older partial invoice, a percentage of it asked before the letter is
// filled. No registered macro is a plain invoice macro, so the marker
// reaches a letter through the project-remarks field, which yields the same
// marker text.
// Thread-safety: GUI thread only.
#pragma once

#include <string>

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
  bool GefactureerdBedrag(TMoney& bedrag, TMoney& btw) override;
  // What is billed: the line's text and the amount excluding VAT (the
  // quote's total, "Volgens offerte"); false without a calculation.
  virtual bool FactuurRegel(std::string& tekst, TMoney& bedrag);
  // The invoiced project's VAT rate.
  TMoney BtwPercentage();
};

// The older partial invoice (letter class 3044): the quote invoice for the
// percentage of the quote asked first; "Afbreken" there shows no letter and
// issues no number.
class TPrintPrevDeelFactuurOudForm : public TPrintPrevOfferteFactuurForm {
  ZYL_FORM(TPrintPrevDeelFactuurOudForm, TPrintPrevOfferteFactuurForm, 2045)
 public:
  using TPrintPrevOfferteFactuurForm::TPrintPrevOfferteFactuurForm;
  int Percentage() const { return percentage_; }

 protected:
  // The percentage, asked once the project is this workstation's.
  int VraagVooraf(TProject& project) override;
  bool FactuurRegel(std::string& tekst, TMoney& bedrag) override;

 private:
  int percentage_ = 0;
};
