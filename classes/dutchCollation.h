// Names in the Dutch collation of ICU: one collator per strength for the whole
// program, so every sort by name and every case-insensitive name search agree.
// Thread-safety: the collators are made once and only read; any thread may
// compare.
#pragma once

#include <string_view>

// -1, 0 or 1. Case-sensitive (tertiary strength): "a" before "A" before "b".
int CompareNamesNl(std::string_view a, std::string_view b);
// Without regard to case (secondary strength): accents still count.
int CompareNamesNlNoCase(std::string_view a, std::string_view b);
inline bool SameNameNl(std::string_view a, std::string_view b) {
  return CompareNamesNlNoCase(a, b) == 0;
}
