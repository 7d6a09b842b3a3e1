/*
 * Converts centimetre measures and tab-stop lists to twips and back. The list functions go through
 * the single-measure ones, so a stop's position gets the same syntax, limits and rounding as a
 * lone measure.
 */
#include "UI/printpreview/core/maatTekstU.h"

#include <charconv>
#include <cmath>

namespace {

std::string_view TrimMaat(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<int> LeesCm(std::string_view text) {
  std::string s(TrimMaat(text));
  // A bare "cm" is too short for the cut and then fails as a number.
  if (s.size() > 2 && s.substr(s.size() - 2) == "cm")
    s = std::string(TrimMaat(s.substr(0, s.size() - 2)));
  for (char& c : s)
    if (c == ',') c = '.';
  if (s.empty()) return std::nullopt;
  double cm = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), cm);
  // The whole text must be used up, so "2,5x" is refused instead of read as 2,5. from_chars also
  // accepts "nan", which would slip through both range comparisons without the isfinite test.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(cm) || cm < -100 ||
      cm > 100)
    return std::nullopt;
  return static_cast<int>(std::lround(cm * kTwipsPerCm));
}

std::string CmTekst(int twips, char decimalSeparator) {
  // Rounding to hundredths comes before the split, so a carry reaches the whole centimetres: 1417
  // twips give 250, printed as "2,5".
  const long honderdsten = std::lround(twips * 100.0 / kTwipsPerCm);
  const long heel = std::labs(honderdsten) / 100;
  long rest = std::labs(honderdsten) % 100;
  // The sign is written apart because a whole part of 0 would lose it, as in "-0,5".
  std::string t = (honderdsten < 0 ? "-" : "") + std::to_string(heel);
  if (rest != 0) {
    std::string dec = std::to_string(rest);
    if (dec.size() < 2) dec.insert(0, "0");
    if (dec.back() == '0') dec.pop_back();
    t += decimalSeparator + dec;
  }
  return t;
}

std::optional<std::vector<TTabSpec>> LeesTabs(std::string_view text) {
  std::vector<TTabSpec> tabs;
  while (!TrimMaat(text).empty()) {
    const size_t eind = text.find(';');
    std::string_view deel = TrimMaat(text.substr(0, eind));
    text = eind == std::string_view::npos ? std::string_view() : text.substr(eind + 1);
    // Empty pieces are skipped, so a trailing ";" does no harm.
    if (deel.empty()) continue;
    TTabSpec tab;
    const char laatste = deel.back();
    const char soort = static_cast<char>(laatste >= 'a' && laatste <= 'z' ? laatste - 32 : laatste);
    // Without a letter the stop keeps the default 'L'; "8 r" becomes R at 8 cm.
    if (soort == 'L' || soort == 'R' || soort == 'C' || soort == 'D') {
      tab.kind = soort;
      deel.remove_suffix(1);
    }
    const std::optional<int> plaats = LeesCm(deel);
    // LeesCm accepts negative measures, but a stop may not be negative; one bad stop rejects the
    // entire list.
    if (!plaats || *plaats < 0) return std::nullopt;
    tab.twips = *plaats;
    tabs.push_back(tab);
  }
  return tabs;
}

std::string TabsTekst(const std::vector<TTabSpec>& tabs, char decimalSeparator) {
  std::string t;
  for (const TTabSpec& tab : tabs) {
    if (!t.empty()) t += "; ";
    t += CmTekst(tab.twips, decimalSeparator) + ' ' + tab.kind;
  }
  return t;
}
