// The tables of a print as text lines, so a test compares what is printed
// with its underlines and bold cells in one look.
#pragma once

#include <string>
#include <vector>

#include "UI/printpreview/core/verbruikOverzichtU.h"

// One line per row: the cells joined with " | ", an underlined cell between
// underscores, a bold one (or one of a bold table) between stars; a table's
// header row first, in brackets.
inline std::vector<std::string> VerbruikRegels(const TVerbruikTabellen& tabellen) {
  std::vector<std::string> regels;
  for (const TVerbruikTabel& t : tabellen) {
    if (!t.koppen.empty()) {
      std::string kop;
      for (const std::string& k : t.koppen)
        kop += (kop.empty() ? "[" : " | ") + k;
      regels.push_back(kop + "]");
    }
    for (const TVerbruikRij& rij : t.rijen) {
      std::string regel;
      for (size_t c = 0; c < rij.size(); ++c) {
        std::string cel = rij[c].tekst;
        if (rij[c].onderstreept) cel = "_" + cel + "_";
        if ((rij[c].vet || t.vet) && !cel.empty()) cel = "*" + cel + "*";
        regel += (c > 0 ? " | " : "") + cel;
      }
      regels.push_back(regel);
    }
  }
  return regels;
}

inline std::string VerbruikTekst(const TVerbruikTabellen& tabellen) {
  std::string tekst;
  for (const std::string& r : VerbruikRegels(tabellen))
    tekst += r + "\n";
  return tekst;
}
