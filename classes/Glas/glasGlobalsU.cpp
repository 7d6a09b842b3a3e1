// Texts of the glass enumerations.
#include "classes/Glas/glasGlobalsU.h"

// Turns the stored glass bytes into texts without failing: the switches answer the empty text for
// an unlisted value, GlasSoortGeen included, while an unknown coating counts as uncoated.
std::string GlasSoortToStr(uint8_t soort) {
  switch (soort) {
    case GlasSoortFT:
      // TGlasBlad::GetCode writes this text into the leaf code, so it must stay equal to the
      // suffix LeesBlad recognises.
      return "FT";
    case GlasSoortHS:
      return "HS";
    default:
      return "";
  }
}

std::string GlasBladSoortToStr(uint8_t soort) {
  return GlasSoortToStr(soort);
}

std::string GlasTypeToStr(uint8_t type) {
  switch (type) {
    case GlasTypeFloat:
      return "Float";
    case GlasTypeFiguurglas:
      return "Figuurglas";
    case GlasTypeGeemailleerd:
      return "Geemailleerd";
    case GlasTypeGeemailleerdGefigureerd:
      return "GeEmailleerd en gefigureerd glas";
    default:
      return "";
  }
}

std::string CoatingToStr(uint8_t coating) {
  return coating == CoatingGecoat ? "Gecoat" : "Ongecoat";
}
