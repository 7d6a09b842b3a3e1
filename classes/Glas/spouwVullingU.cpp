// Cavity fillings and their codes.
#include "classes/Glas/spouwVullingU.h"

#include "All/zylText.h"

// Translates the byte for a cavity filling to a gas code or a name, and a code back to the byte.
std::string SpouwVullingCode(uint8_t vulling) {
  switch (vulling) {
    case SpouwArgon:
      return "Ar";
    case SpouwNeon:
      return "Ne";
    case SpouwKrypton:
      return "Kr";
    default:
      return "";
  }
}

std::string SpouwVullingToStr(uint8_t vulling) {
  static const char* const names[] = {"Onbekend", "Lucht", "Aragon", "Neon", "Krypton"};
  return vulling <= SpouwKrypton ? names[vulling] : "";
}

uint8_t SpouwVullingVanCode(std::string_view code) {
  const std::string wanted = TrimUpper(code);
  // Starts at air, not at unknown, which also has an empty code: "" gives 1, " kr " gives 4.
  for (uint8_t vulling = SpouwLucht; vulling <= SpouwKrypton; ++vulling)
    if (UpperCaseText(SpouwVullingCode(vulling)) == wanted) return vulling;
  return SpouwOnbekend;
}
