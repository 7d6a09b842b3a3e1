// The older invoice letters' issued numbers with their amounts, kept in the
// project's document folder.
#include "classes/oudeFacturenU.h"

#include <charconv>
#include <filesystem>

#include "All/zylFormat.h"
#include "platform/iniFile.h"

namespace {

const char* const kBestand = "Facturen oude stijl.ini";
// Filled in order with the section, the file name and the key or part that could not be read.
const char* const kOnleesbaar = "Kan factuur %s in %s niet lezen: %s is geen geldige waarde";

// A whole decimal number; false for anything else.
bool LeesGetal(const std::string& tekst, int64_t& waarde) {
  // from_chars ignores the locale and stops at the first character that does not fit. The test on
  // rest therefore refuses "12,50", which would otherwise pass as 12. A minus sign is accepted, so
  // negative amounts can be read.
  const char* eind = tekst.data() + tekst.size();
  const auto [rest, fout] = std::from_chars(tekst.data(), eind, waarde);
  return fout == std::errc() && rest == eind && !tekst.empty();
}

}  // namespace

std::string TOudeFactuur::GetOmschrijving() const {
  return soort + " (oude stijl)";
}

std::string OudeFacturenBestand(const std::string& projectMap) {
  return projectMap + kBestand;
}

TOudeFacturen LeesOudeFacturen(const std::string& projectMap) {
  TOudeFacturen facturen;
  const std::string naam = OudeFacturenBestand(projectMap);
  if (!std::filesystem::exists(naam)) return facturen;
  TIniFile ini(naam);
  // One unreadable section ends the whole reading with an exception; no partial list is returned.
  for (const std::string& sectie : ini.ReadSections()) {
    auto factuur = std::make_unique<TOudeFactuur>();
    int64_t nummer = 0, bedrag = 0, btw = 0;
    auto lees = [&](const char* sleutel, int64_t& waarde) {
      const std::string tekst = ini.ReadString(sectie, sleutel, "");
      if (!LeesGetal(tekst, waarde))
        throw EZylException(Format(kOnleesbaar, sectie, naam, sleutel));
    };
    // The section name is itself the invoice number. The upper bound keeps the cast to int below
    // from changing the value.
    if (!LeesGetal(sectie, nummer) || nummer <= 0 || nummer > INT32_MAX)
      throw EZylException(Format(kOnleesbaar, sectie, naam, "het nummer"));
    lees("bedrag", bedrag);
    lees("btw", btw);
    const std::string datum = ini.ReadString(sectie, "datum", "");
    int64_t dag = 0;
    if (datum.size() != 8 || !LeesGetal(datum, dag))
      throw EZylException(Format(kOnleesbaar, sectie, naam, "datum"));
    factuur->datum = YMDTextToDate(datum);
    factuur->nummer = static_cast<int>(nummer);
    // The file holds whole cents and TMoney counts hundredths of a cent: 12550 in the file becomes
    // 1255000, which is 125.50.
    factuur->bedrag = bedrag * 100;
    factuur->btw = btw * 100;
    factuur->soort = ini.ReadString(sectie, "soort", "");
    // The project pointer is still null here, as this function knows just the folder.
    facturen.push_back(std::move(factuur));
  }
  return facturen;
}

void BewaarOudeFactuur(const std::string& projectMap, const TOudeFactuur& factuur) {
  TIniFile ini(OudeFacturenBestand(projectMap));
  const std::string sectie = factuur.GetCode();
  ini.WriteString(sectie, "soort", factuur.soort);
  // Rounded before the division, which would otherwise cut off the rest: 1255060 becomes 1255100
  // and is written as 12551, not 12550.
  ini.WriteString(sectie, "bedrag", std::to_string(RoundMoneyToCents(factuur.bedrag) / 100));
  ini.WriteString(sectie, "btw", std::to_string(RoundMoneyToCents(factuur.btw) / 100));
  ini.WriteString(sectie, "datum", DateToYMDText(factuur.datum));
}
