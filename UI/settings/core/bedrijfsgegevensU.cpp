// The check of the company's own details.
#include "UI/settings/core/bedrijfsgegevensU.h"

#include <functional>

#include "All/zylText.h"
#include "All/zylValidate.h"
#include "DataAccess/zylSessionNawU.h"
#include "classes/veldRegels.h"

TBedrijfsgegevensFout ControleerBedrijfsgegevens(const TLicentieHouder& houder) {
  try {
    houder.Controleer();
  } catch (const EZylException& e) {
    // Controleer names the last blank one; the dialog goes to that field.
    std::string veld;
    for (const auto& [key, tekst] :
         {std::pair<const char*, const std::string&>{"naam", houder.GetName()},
          {"straat", houder.GetStraat()},
          {"postcode", houder.GetPostcode()},
          {"plaats", houder.GetPlaats()}})
      if (IsBlank(tekst)) veld = key;
    return {e.what(), veld};
  }
  struct TNummer {
    const char* veld;
    const char* kop;
    const std::string& tekst;
    std::function<std::string(std::string_view)> check;
  };
  // The details are kept in an ini file: a phone number or address has no
  // column that limits its length.
  const auto telefoon = [](std::string_view t) { return CheckTelefoonVeld(t, 0); };
  const auto email = [](std::string_view t) { return CheckEmailVeld(t, 0); };
  const TNummer nummers[] = {
      {"telefoon", "Telefoon", houder.GetTelefoon(), telefoon},
      {"mobiel", "Mobiel", houder.GetMobiel(), telefoon},
      {"fax", "Fax", houder.GetFax(), telefoon},
      {"email", "E-mail", houder.GetEmail(), email},
      {"rekeningnummer", "Rekeningnummer", houder.GetRekeningnummer(), CheckRekeningNummer},
      {"G_Rekening", "G-rekening", houder.GetGRekening(), CheckRekeningNummer},
      {"btwnummer", "BTW-nummer", houder.GetBtwNummer(), CheckBtwNummer},
      {"kvkNummer", "KvK-nummer", houder.GetKvkNummer(), CheckKvkNummer}};
  for (const TNummer& n : nummers) {
    if (IsBlank(n.tekst)) continue;
    const std::string melding = n.check(TrimText(n.tekst));
    if (!melding.empty()) return {std::string(n.kop) + ": " + melding, n.veld};
  }
  return {};
}
