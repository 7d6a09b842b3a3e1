/*
 * Calculates new purchase prices, reads and checks the typed percentages and package sizes, and
 * builds the article lists and their texts. Prices and percentages are fixed-point numbers scaled
 * by MoneyScale; only the package size is a double. The check functions answer a message, empty
 * when the text is valid, while the conversion functions answer 0 for text they cannot read. The
 * list functions append to the caller's list and do not clear it first.
 */
#include "classes/artikelPrijsRegelsU.h"

#include <algorithm>
#include <charconv>

#include "All/invoerU.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "classes/artikelU.h"
#include "classes/prijsU.h"

namespace {

constexpr TMoney kHonderdProcent = 100 * MoneyScale;
constexpr TMoney kLaagstePercentage = -1000 * MoneyScale;
constexpr TMoney kHoogstePercentage = 10000 * MoneyScale;

}  // namespace

TMoney VerhoogdeInkoop(TMoney inkoop, TMoney percentage) {
  // With a purchase price of 2.50 and 10 percent the factor is 110, and 2.50 × 110 / 100 gives
  // 2.75. The product of two scaled numbers can outgrow 64 bits, hence the 128-bit steps.
  const __int128 factor = static_cast<__int128>(kHonderdProcent) + percentage;
  const __int128 nieuw =
      DivHalfEven(static_cast<__int128>(inkoop) * factor, static_cast<__int128>(kHonderdProcent));
  // A percentage below -100 makes the factor negative; the price then stops at 0.
  return nieuw <= 0 ? 0 : static_cast<TMoney>(nieuw);
}

TMoney BegrensPercentage(TMoney percentage) {
  return std::clamp(percentage, kLaagstePercentage, kHoogstePercentage);
}

std::string PercentageVraagTekst(TMoney percentage) {
  return NumberText(BegrensPercentage(percentage), 0, 2);
}

std::string PercentageFout(std::string_view tekst) {
  const std::string fout = CheckFloatText(tekst);
  return fout.empty() ? std::string() : "Het percentage is niet geldig: " + fout;
}

TMoney PercentageVanTekst(std::string_view tekst) {
  const std::string t = TrimText(tekst);
  // The 0 for unreadable text makes WijzigPrijzenInGroep change nothing and open no undo group.
  return IsMoneyText(t) ? StrToMoney(t) : 0;
}

std::string ControleerVerpakking(std::string_view grootte, bool heeftEenheid, bool heeftSoort) {
  const std::string fout = CheckFloatText(grootte);
  if (!fout.empty()) return "Fout bij de grootte van de verpakking: " + fout;
  if (VerpakkingGrootte(grootte) <= 0) return "De verpakking mag niet grootte 0 of minder hebben";
  if (!heeftEenheid) return "Er is geen eenheid geselecteerd";
  if (!heeftSoort) return "Er is geen soort verpakking geselecteerd";
  return "";
}

double VerpakkingGrootte(std::string_view grootte) {
  std::string t = TrimText(grootte);
  // from_chars knows only the point as decimal separator, whatever the program's setting is.
  std::replace(t.begin(), t.end(), DecimalSeparatorChar(), '.');
  double waarde = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), waarde);
  // The whole text has to be used up: with a comma as separator "2,5" gives 2.5, but "2,5 l" gives
  // 0.
  return ec == std::errc() && end == t.data() + t.size() ? waarde : 0;
}

int ArtikelHistorie(const TArtikel& artikel) {
  const TArtikelPrijs* prijs = artikel.GetPrijs();
  const bool artikelGewijzigd = artikel.IsChangedProgramItem();
  // An article without a price is judged on its own state alone; here the missing price counts as
  // not changed, and below as unchanged.
  const bool prijsGewijzigd = prijs != nullptr && prijs->IsChangedProgramItem();
  if (artikelGewijzigd || prijsGewijzigd) return 2;
  const bool prijsOngewijzigd = prijs == nullptr || prijs->IsProgramItem();
  return artikel.IsProgramItem() && prijsOngewijzigd ? 0 : 1;
}

std::string ArtikelHistorieTekst(int historie) {
  switch (historie) {
    case 0:
      return "ongegewijzigd";
    case 2:
      return "door gebruiker gewijzigd";
    default:
      return "door gebruiker gemaakt";
  }
}

std::string ArtikelHistorieHint(int historie) {
  switch (historie) {
    case 0:
      return "Bij installatie al aanwezig in Palentor. Daarna niet meer gewijzigd";
    case 2:
      return "Bij installatie al aanwezig in Palentor. Daarna door de gebruiker gewijzigd";
    default:
      return "Door de gebruiker toegevoegd.";
  }
}

bool ArtikelInLijst(const TArtikel& artikel, bool alleArtikelen) {
  if (artikel.IsVisible()) return true;
  return alleArtikelen && !artikel.IsProgramItem();
}

std::string ArtikelLijstTekst(const TArtikel& artikel) {
  std::string tekst = artikel.GetName();
  if (IsInvoerModus()) tekst += " " + std::to_string(artikel.GetID());
  if (artikel.IsUserItem()) tekst += "XXX";
  return tekst;
}

void GroepArtikelen(const TArtikelGroep& groep, bool alleArtikelen, TArtikelList& lijst) {
  for (int i = 0; i < groep.AantalArtikelen(); ++i)
    if (ArtikelInLijst(*groep.GetArtikel(i), alleArtikelen)) lijst.Add(groep.GetArtikel(i));
}

void GesorteerdeGroepen(const THoofdArtikelGroep* hoofdgroep, TArtikelGroepList& lijst) {
  GroepenVanHoofdgroep(hoofdgroep, lijst);
  lijst.SortByName();
}

void ArtikelZoekLijst(const THoofdArtikelGroepList& hoofdgroepen, bool alleArtikelen,
                      TNamedIDlist& lijst) {
  for (THoofdArtikelGroep* hoofd : hoofdgroepen) {
    TArtikelGroepList groepen;
    GesorteerdeGroepen(hoofd, groepen);
    for (TArtikelGroep* groep : groepen) {
      TArtikelList artikelen;
      // The flag is turned round because GetArtikelen asks for "visible only". With all articles
      // asked for, hidden unchanged program items come along too, which ArtikelInLijst would leave
      // out.
      groep->GetArtikelen(artikelen, !alleArtikelen);
      artikelen.SortByName();
      for (TArtikel* artikel : artikelen)
        lijst.Add(artikel);
    }
  }
}
