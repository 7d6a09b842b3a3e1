// The winter-painting letter (2021): a customer letter merged once for every
// chosen customer, the letters joined page after page into one document.
// Thread-safety: GUI thread only.
#pragma once

#include <string>

#include "UI/printpreview/core/winterschilderU.h"
#include "UI/printpreview/printPrevBaseKlantFormU.h"

class TprintPrevWinterschilderForm : public TPrintPrevBaseKlantForm {
  ZYL_FORM(TprintPrevWinterschilderForm, TPrintPrevBaseKlantForm, 2021)
 public:
  using TPrintPrevBaseKlantForm::TPrintPrevBaseKlantForm;

  // The customers are chosen ("Kies klanten"; anything but OK answers 2
  // before any letter is made), the letter is merged for each of them in
  // turn and the joined document shown; answers its modal result. The
  // customer argument is not used.
  int PaintKlanten(TKlant* klant, TBrief* brief) override;
  // The unmerged letter: loaded, kept as the template of every customer's
  // letter; the customer macros read the customer being merged.
  void Fill() override;
  // The progress window closes once the joined document is shown.
  void Initialise() override;

  // The customer being merged (the macros' source); nullptr between runs.
  TKlant* HuidigeKlant() const;

 protected:
  virtual void Voortgang(const TVoortgangStap& stap);

 private:
  std::string sjabloon_;
  int index_ = 0;
  bool bezig_ = false;
};
