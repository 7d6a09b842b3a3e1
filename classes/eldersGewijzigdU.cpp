#include "classes/eldersGewijzigdU.h"

namespace {

// At most this many columns are named; the rest are counted.
constexpr size_t kGenoemdeKolommen = 8;

}  // namespace

EEldersGewijzigd::EEldersGewijzigd(std::string soort, std::string naam,
                                   std::vector<TEldersGewijzigdeKolom> kolommen)
    : EZylException(Melding(soort, naam, kolommen)),
      soort_(std::move(soort)),
      naam_(std::move(naam)),
      kolommen_(std::move(kolommen)) {}

std::string EEldersGewijzigd::Melding(const std::string& soort, const std::string& naam,
                                      const std::vector<TEldersGewijzigdeKolom>& kolommen) {
  std::string tekst = "De gegevens van " + soort;
  if (!naam.empty()) tekst += " \"" + naam + "\"";
  tekst +=
      " zijn intussen op een andere plek gewijzigd en opgeslagen. Uw wijzigingen zijn niet "
      "opgeslagen.";
  if (!kolommen.empty()) {
    tekst += "\nDaar gewijzigd:";
    for (size_t i = 0; i < kolommen.size() && i < kGenoemdeKolommen; ++i)
      tekst += "\n  " + kolommen[i].kolom + ": \"" + kolommen[i].waarde + "\"";
    if (kolommen.size() > kGenoemdeKolommen)
      tekst += "\n  en " + std::to_string(kolommen.size() - kGenoemdeKolommen) + " gegevens meer";
  }
  tekst +=
      "\nDe gegevens van de andere plek zijn ingelezen; wat u zelf wijzigde staat er nog. "
      "Controleer ze en sla opnieuw op.";
  return tekst;
}
