// The invoice numbering's rules and the checks of its dialogs.
#include "classes/factuurNummeringU.h"

#include <algorithm>

#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/invoiceStore.h"

namespace FactuurNummering {

namespace {
constexpr const char* kNegatief = "De factuurnummering mag geen negatief getal zijn";
constexpr const char* kDoorElkaar =
    "De oude factuurnummering en de nieuwe kunnen door elkaar lopen.\r\n"
    "Kies een beginnend factuurnummer groter dan %d";
constexpr const char* kTeKort =
    "De laatste code moet %d posities lang zijn.\r\nS.v.p. voor aanvullen met nullen.";
constexpr const char* kTeLang = "De laatste code mag niet langer dan %d posities zijn";
constexpr const char* kAlUitgegeven =
    "Het factuurnummer %s is intussen al uitgegeven. De factuur krijgt code %s.";
}  // namespace

int SerieJaar(int modus, int jaar) {
  return modus == kPerJaar ? jaar : 0;
}

bool VraagBovenOudNummer(int oudNummer) {
  return oudNummer != 0;
}

int ReserveerNummer(const TFactuurHandler& houder, const std::string& prefix, int modus, int jaar,
                    int hoogsteInProject, int gewenst) {
  TInvoiceStore& store = InvoiceStore();
  const int serie = SerieJaar(modus, jaar);
  int nummer = 0;
  // One step for every running program: what is stored, what the others
  // reserved and the older letters' number are read, and the number
  // reserved, under one hold of the numbering lock.
  store.MetNummering([&] {
    // A number the older letters printed is never given again: they print
    // it without a year, so it is taken in every year's series.
    const int oud = SessionInvoicing().GetOudFactuurNummer();
    if (gewenst > 0 && gewenst > hoogsteInProject && gewenst > oud &&
        store.ReserveerFactuurNummer(houder, prefix, serie, gewenst)) {
      nummer = gewenst;
      return;
    }
    nummer = std::max({store.HoogsteFactuurNummer(prefix, serie), hoogsteInProject, oud});
    do {
      ++nummer;
    } while (!store.ReserveerFactuurNummer(houder, prefix, serie, nummer));
  });
  return nummer;
}

int VolgendOudNummer(int laatsteOud, int modus, const std::string& prefix) {
  // Above the newer series too: under yearly numbering this year's, since
  // the older letters print their number without a year.
  return std::max(laatsteOud,
                  InvoiceStore().HoogsteFactuurNummer(prefix, SerieJaar(modus, CurrentYear()))) +
         1;
}

int GeefOudNummerUit(int modus, const std::string& prefix) {
  return InvoiceStore().GeefOudNummerUit(
      [&](int laatste) { return VolgendOudNummer(laatste, modus, prefix); });
}

bool NeemOudNummerTerug(int nummer) {
  return InvoiceStore().NeemOudNummerTerug(nummer);
}

int EersteNummerVoorstel(int oudNummer) {
  return std::max(1, oudNummer + 1);
}

std::string AlUitgegevenMelding(const std::string& code, const std::string& nieuweCode) {
  return Format(kAlUitgegeven, SingleQuoted(code), SingleQuoted(nieuweCode));
}

std::string ControleerStartNummer(std::string_view tekst, int hoogsteOud, int& nummer) {
  std::string melding = CheckIntText(tekst);
  if (!melding.empty()) return melding;
  int waarde = 0;
  TryStrToInt(tekst, waarde);
  if (waarde < 0) return kNegatief;
  if (hoogsteOud > 0 && waarde <= hoogsteOud) return Format(kDoorElkaar, hoogsteOud);
  nummer = waarde;
  return "";
}

int StartNummerOndergrens(int hoogsteOud) {
  return std::max(0, hoogsteOud);
}

std::string ControleerNummer(TFactuur& factuur, int jaar, std::string_view tekst, int& nummer) {
  std::string melding = CheckNonNegativeIntText(tekst);
  if (!melding.empty()) return melding;
  int waarde = 0;
  TryStrToInt(tekst, waarde);
  TFactuurHandler* handler = factuur.GetHandler();
  ZYL_ASSERT(handler != nullptr, "factuurnummer bewerken zonder factuurhandler");
  handler->GetCodeHandler()->ControleerCode(factuur, jaar, waarde, melding);
  if (!melding.empty()) return melding;
  // The digits as typed: "0012" is four positions, "12" two.
  const int lengte = static_cast<int>(TrimText(tekst).size());
  if (lengte < factuur.GetCodeLengte()) return Format(kTeKort, factuur.GetCodeLengte());
  if (lengte > factuur.GetCodeLengte()) return Format(kTeLang, factuur.GetCodeLengte());
  nummer = waarde;
  return "";
}

std::vector<int> OverzichtJaren(int huidigJaar) {
  std::vector<int> jaren;
  for (int jaar = huidigJaar + 1; jaar >= huidigJaar - 5; --jaar)
    jaren.push_back(jaar);
  return jaren;
}

std::vector<int> JarenVoorNummer(int huidigJaar, int eigenJaar) {
  std::vector<int> jaren = OverzichtJaren(huidigJaar);
  if (std::find(jaren.begin(), jaren.end(), eigenJaar) == jaren.end()) {
    jaren.push_back(eigenJaar);
    std::sort(jaren.rbegin(), jaren.rend());
  }
  return jaren;
}

std::string NummerEditorTitel(int modus) {
  std::string titel = "Bewerk factuurnummer";
  if (modus == 0) titel += " (doorlopende factuurnummers)";
  if (modus == 1) titel += " (ieder jaar opnieuw beginnen met factuurnummers)";
  return titel;
}

}  // namespace FactuurNummering
