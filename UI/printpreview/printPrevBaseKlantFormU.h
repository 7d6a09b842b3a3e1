// The base of every customer document: a one-part customer letter loaded
// into the preview for a list of customers the form keeps (not owning
// them), with the general and customer macros and the customer counter.
// Descendants paint their own markers and run their own merge.
// Thread-safety: GUI thread only.
#pragma once

#include <string>

#include "UI/printpreview/printPrevLosBriefFormU.h"
#include "UI/sessionFormInterfacesU.h"
#include "classes/klantU.h"

class TPrintPrevBaseKlantForm : public TPrintPrevLosBriefForm, public TBriefVenster {
  ZYL_FORM(TPrintPrevBaseKlantForm, TPrintPrevLosBriefForm, -1)
 public:
  explicit TPrintPrevBaseKlantForm(QWidget* owner = nullptr);

  // Fills the letter for the customer (or for every customer) and shows it;
  // answers 1, 2 or the modal result as the descendant decides.
  virtual int PaintKlanten(TKlant* klant, TBrief* brief) = 0;
  // Run from the customer window's letter menu for its current customer.
  int ExecuteBrief(TBrief& brief, TIDObject* object) override;
  // The session's customers in session order offered in "Kies klanten";
  // the form's list keeps only the chosen ones, whatever the answer.
  int ChooseKlanten();

  void PrepareMacros() override;
  // The letter's first text into the cleared document, without a merge.
  void Fill() override;

  TKlantList& Klanten() { return klanten_; }
  void done(int result) override;

 protected:
  // The letter's first part into the cleared document.
  void LaadKlantSjabloon();

 private:
  TKlantList klanten_;
};
