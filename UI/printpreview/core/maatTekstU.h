// Measures as the editor's dialogs show and read them: centimetres with one
// or two decimals (either separator is read, the program's is written) and
// the tab-stop list "2,5 L; 8 R; 12 D" (L left, R right, C centre, D
// decimal). Numbers never follow the C locale.
// Thread-safety: pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kTwipsPerCm = 567;

// Twips of a centimetre text; none for a text that is no number or lies
// outside [-100, 100] cm.
std::optional<int> LeesCm(std::string_view text);
// The twips as centimetres with at most two decimals, the separator given.
std::string CmTekst(int twips, char decimalSeparator);

struct TTabSpec {
  int twips = 0;
  char kind = 'L';
  bool operator==(const TTabSpec&) const = default;
};
// The stops in the order given; none when one is not understood (an empty
// text is no stops at all).
std::optional<std::vector<TTabSpec>> LeesTabs(std::string_view text);
std::string TabsTekst(const std::vector<TTabSpec>& tabs, char decimalSeparator);
