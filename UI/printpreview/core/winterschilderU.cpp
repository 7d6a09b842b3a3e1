/*
 * Divides the progress bar of a letter run into whole per cents.
 */
#include "UI/printpreview/core/winterschilderU.h"

#include "All/zylBase.h"

TVoortgangStap WinterschilderKlantStap(const std::string& naam, int index, int aantal) {
  // With three customers the steps are 30, 60 and 90.
  ZYL_ASSERT(aantal > 0 && index >= 0 && index < aantal, "een klant buiten de gekozen klanten");
  return {naam, 90 * (index + 1) / aantal};
}

std::vector<TVoortgangStap> WinterschilderSlotStappen() {
  return {{"Inlezen gegenereerd bestand", 92}, {"Inlezen gegenereerd bestand", 98}};
}
