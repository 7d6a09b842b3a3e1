// The customer list (2014): a customer letter whose customer-rows marker is
// replaced by a table of the customers' names, home addresses and phones;
// every customer sorted by name for a letter meant for all of them, else
// the one customer it was run for.
// Thread-safety: GUI thread only.
#pragma once

#include <string>
#include <vector>

#include "UI/printpreview/printPrevBaseKlantFormU.h"

class TPrintPreviewKlantenForm : public TPrintPrevBaseKlantForm {
  ZYL_FORM(TPrintPreviewKlantenForm, TPrintPrevBaseKlantForm, 2014)
 public:
  explicit TPrintPreviewKlantenForm(QWidget* owner = nullptr);

  // 2 without a customer for a letter not meant for all (nothing shown);
  // 1 when a letter for all finds no customers (nothing shown); otherwise
  // the modal result of the filled preview.
  int PaintKlanten(TKlant* klant, TBrief* brief) override;
  // The template loaded and merged for the handler's own customer, the
  // table painted at every customer-rows marker.
  void Fill() override;
  // The rows painted again after designing; the document stays unmodified.
  void EditTemplate() override;
  void SetupKlantTable();
  void AddKlantRow(TKlant& klant);
  void PaintKlantRegels();

 protected:
  void PaintAtMarkers() override;
};

// The six cells of a customer's row: full name, street, postcode, place,
// phone and mobile.
std::vector<std::string> KlantRijTeksten(const TKlant& klant);
