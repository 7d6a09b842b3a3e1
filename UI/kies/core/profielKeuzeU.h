// The rules of the profile and building-part windows that need no window:
// the names a new or copied profile gets, the check of an edited name, and the
// building parts offered for the chosen substrates.
// Thread-safety: one thread (the GUI thread) at a time.
#pragma once

#include <string>
#include <vector>

class TprofielHandler;
class Tprofiel;
class TBouwdeel;
class Tondergrond;

// "Profiel_" and the lowest number from 2 up that no profile has (names
// compared without case).
std::string NieuweProfielNaam(const TprofielHandler& handler);
// The name followed by the lowest number from 1 up that no profile has.
std::string KopieProfielNaam(const TprofielHandler& handler, const std::string& naam);
// The refusal of a name typed for the profile (empty when it may be used):
// trimmed it may not be empty nor another profile's name.
std::string ProfielNaamFout(const TprofielHandler& handler, const Tprofiel* profiel,
                            const std::string& naam);

struct TBouwdeelKeuzeItem {
  TBouwdeel* bouwdeel;
  std::string tekst;
};
// With exactly one substrate its building parts by name; otherwise every
// building part, its substrate's name in parentheses after its name.
// bouwdelen: the session's building parts, sorted by name.
std::vector<TBouwdeelKeuzeItem> BouwdelenVoorOndergronden(
    const std::vector<TBouwdeel*>& bouwdelen, const std::vector<Tondergrond*>& ondergronden);
