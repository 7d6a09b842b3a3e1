// The progress of merging the winter-painting letter once per chosen
// customer: a step per customer with its full name, then reading the joined
// document back.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kWinterschilderVoortgang = "Genereren van winterschilderbrieven";

struct TVoortgangStap {
  std::string tekst;
  int procent = 0;
  bool operator==(const TVoortgangStap&) const = default;
};

// Customer i of n at 90 × (i + 1) / n per cent (whole numbers).
TVoortgangStap WinterschilderKlantStap(const std::string& naam, int index, int aantal);
// After the last letter: reading the joined document (92), then read (98).
std::vector<TVoortgangStap> WinterschilderSlotStappen();
