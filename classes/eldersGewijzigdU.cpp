/*
 * Builds the Dutch text for a store that was refused, and turns stored column names into the names
 * the user sees for them. The constructor of EEldersGewijzigd has Melding compose the message, and
 * Melding asks VeldNaam for the label of each column it lists. VeldNaam searches a fixed table and
 * falls back on the words in the column name itself. That table is built on first use and only
 * read afterwards.
 */
#include "classes/eldersGewijzigdU.h"

#include <map>

namespace {

// At most this many columns are named; the rest are counted.
constexpr size_t kGenoemdeKolommen = 8;

std::string Klein(std::string naam) {
  // Only A to Z are changed; other bytes, such as those of accented letters, stay as they are.
  for (char& c : naam)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return naam;
}

// The stored columns by the names the windows give their fields (column
// names in lower case). The project row's copy of its customer is named
// through the customer's own ("kl..." and, for the invoice address,
// "klFkt...").
const std::map<std::string, std::string>& Namen() {
  static const std::map<std::string, std::string> namen = {
      {"naam", "Naam"},
      {"voorvoegsel", "Aanhef"},
      {"code", "Code"},
      {"straat", "Straat"},
      {"postcode", "Postcode"},
      {"plaats", "Plaats"},
      {"land", "Land"},
      {"postbus", "Postbus"},
      {"postcodepostbus", "Postcode postbus"},
      {"telefoon", "Telefoon"},
      {"telefoon2", "Telefoon 2"},
      {"mobiel", "Mobiel"},
      {"fax", "Fax"},
      {"email", "E-mail"},
      {"btwnr", "Btw-nummer"},
      {"omschrijving", "Omschrijving"},
      {"status", "Status"},
      {"korting", "Korting"},
      {"redenkorting", "Reden korting"},
      {"btw", "Btw-percentage"},
      {"startdatum", "Startdatum"},
      {"aanbestedingdatum", "Aanbestedingsdatum"},
      {"uitvoerdatum", "Uitvoerdatum"},
      {"uurlooninkoop", "Uurloon inkoop"},
      {"uurloonverkoop", "Uurloon verkoop"},
      {"percmatkosten", "Materiaalkosten (%)"},
      {"offertenummer", "Offertenummer"},
      {"profiel", "Profiel"},
      {"regiewerk", "Regiewerk"},
      {"archief", "Archief"},
      {"contactpersoon", "Contactpersoon"},
      {"contactpersoontel", "Telefoon contactpersoon"},
      {"contactpersoonemail", "E-mail contactpersoon"},
      {"mwaangenomen", "Meerwerk aangenomen"},
      {"mwaangenomenbedrag", "Aangenomen bedrag meerwerk"},
      {"mwaangenomenrgl", "Aangenomen meerwerk"},
      {"meerwerkapartefactuur", "Meerwerk op aparte factuur"},
      {"calcbedrink", "Calculatie inkoop"},
      {"calcbedrverk", "Calculatie verkoop"},
      {"verbrbedrink", "Verbruik inkoop"},
      {"verbrbedrverk", "Verbruik verkoop"},
      {"meerwerkink", "Meerwerk inkoop"},
      {"meerwerkverk", "Meerwerk verkoop"},
      {"sgmineenh", "Minimum eenheid enkel glas"},
      {"nsgmineenh", "Minimum eenheid dubbel glas"},
  };
  return namen;
}

}  // namespace

std::string VeldNaam(const std::string& kolom) {
  std::string sleutel = Klein(kolom);
  std::string voor;
  // Tested before "kl", because a name with this prefix starts with "kl" too. "klFktPlaats"
  // becomes "Factuuradres klant, plaats".
  if (sleutel.rfind("klfkt", 0) == 0 && sleutel.size() > 5) {
    voor = "Factuuradres klant, ";
    sleutel.erase(0, 5);
  } else if (sleutel.rfind("kl", 0) == 0 && Namen().count(sleutel.substr(2)) > 0) {
    // This prefix only counts when the rest is in the table, so a column that merely begins with
    // "kl" keeps its whole name.
    voor = "Klant, ";
    sleutel.erase(0, 2);
  }
  const auto it = Namen().find(sleutel);
  // After a prefix the label continues a phrase and loses its capitals: "klNaam" gives "Klant,
  // naam", plain "naam" gives "Naam".
  if (it != Namen().end()) return voor + (voor.empty() ? it->second : Klein(it->second));
  // Not named by a window: its words, split where the name's capitals stand.
  std::string woorden;
  // Walks the original name, as the capitals are gone from sleutel. "prijsPerUur" reads "prijs per
  // uur"; a capital at the very start adds no space.
  for (char c : kolom) {
    if (c >= 'A' && c <= 'Z' && !woorden.empty()) woorden += ' ';
    woorden += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return voor + woorden;
}

// The base class is initialised before the members, so Melding reads the arguments while they are
// still whole; the moves come after it.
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
    // With ten columns, eight are written out and the line below adds "en 2 gegevens meer".
    for (size_t i = 0; i < kolommen.size() && i < kGenoemdeKolommen; ++i)
      tekst += "\n  " + VeldNaam(kolommen[i].kolom) + ": \"" + kolommen[i].waarde + "\"";
    if (kolommen.size() > kGenoemdeKolommen)
      tekst += "\n  en " + std::to_string(kolommen.size() - kGenoemdeKolommen) + " gegevens meer";
  }
  tekst +=
      "\nDe gegevens van de andere plek zijn ingelezen; wat u zelf wijzigde staat er nog. "
      "Controleer ze en sla opnieuw op.";
  return tekst;
}
