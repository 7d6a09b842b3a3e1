// The project information dialog's input checks, before anything is stored:
// the wages (numbers, not negative; not asked of a time-and-material
// project) and the two glass minimum units (numbers).
// Thread-safety: none needed (pure functions).
#pragma once

#include <string>

struct TProjectInfoInvoer {
  std::string inkoopLoon;
  std::string verkoopLoon;
  std::string minEnkelGlas;
  std::string minDubbelGlas;
  bool regiewerk = false;
};

// The message of the first bad field and its number (0 purchase wage, 1 sales
// wage, 2 and 3 the glass units); empty text and -1 when all is well.
std::string ProjectInfoInvoerMelding(const TProjectInfoInvoer& invoer, int& veld);
