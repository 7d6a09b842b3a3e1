// The glass wizard's panes and their rules.
#include "UI/glass/core/vulGlasStandU.h"

#include <cmath>

#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "classes/Glas/glasGlobalsU.h"
#include "classes/Glas/glasProfielU.h"
#include "classes/Glas/ruitU.h"
#include "classes/glasCalculatorU.h"

// Keeps references to the calculator and the list and a plain pointer to the profile, so all of
// them must outlive this object.
TvulGlasStand::TvulGlasStand(TGlasCalculator& calculator, TconcrRuitList& ruiten, bool isolerend,
                             TGlasProfiel* profiel)
    : calculator_(calculator),
      ruiten_(ruiten),
      isolerend_(isolerend),
      profiel_(profiel),
      defGlasSoort_(GlasSoortGeen) {}

int TvulGlasStand::Aantal() const {
  return ruiten_.Count();
}

// The bounds check the row methods lean on: an invalid index, such as -1 for no selection, gives
// null, and callers turn that into an empty answer or no action.
TconcrRuit* TvulGlasStand::Ruit(int i) const {
  return ruiten_.ValidIndex(i) ? ruiten_.Get(i) : nullptr;
}

// The three property columns fall through to an empty text; their state comes from Gelaagd, Gehard
// and Gefigureerd.
std::string TvulGlasStand::CelTekst(int i, int kolom) const {
  const TconcrRuit* ruit = Ruit(i);
  if (ruit == nullptr) return "";
  switch (kolom) {
    case vgAantal:
      return std::to_string(ruit->GetAantal());
    case vgBreedte:
      return ruit->BreedteMMTekst();
    case vgHoogte:
      return ruit->HoogteMMTekst();
    case vgOppervlakte:
      return GlasTweeDecimalen(ruit->GetOppervlakte());
    case vgSoort:
      return ruit->GetRuitNaam();
    case vgNEN:
      return NENOordeelTekst(Oordeel(i), TeDik(i));
    default:
      return "";
  }
}

int TvulGlasStand::Oordeel(int i) const {
  const TconcrRuit* ruit = Ruit(i);
  return ruit ? calculator_.NENOordeel(ruit->GetRuit(), ruit->GetOppervlakte()) : 0;
}

bool TvulGlasStand::TeDik(int i) const {
  const TconcrRuit* ruit = Ruit(i);
  return ruit != nullptr && IsTeDik(calculator_, ruit->GetRuit(), ruit->GetOppervlakte());
}

bool TvulGlasStand::Gelaagd(int i) const {
  const TconcrRuit* ruit = Ruit(i);
  return ruit && ruit->GetRuit() ? ruit->IsGelaagd() : defGelaagd_;
}

bool TvulGlasStand::Gehard(int i) const {
  const TconcrRuit* ruit = Ruit(i);
  return (ruit && ruit->GetRuit() ? ruit->GetGlasSoort() : defGlasSoort_) == GlasSoortFT;
}

bool TvulGlasStand::Gefigureerd(int i) const {
  const TconcrRuit* ruit = Ruit(i);
  return ruit && ruit->GetRuit() ? ruit->IsFiguratief() : defGefigureerd_;
}

// Each case checks the text before converting it, so a refused text leaves the row as it was.
std::string TvulGlasStand::ZetCel(int i, int kolom, const std::string& tekst) {
  TconcrRuit* ruit = Ruit(i);
  if (ruit == nullptr) return "";
  std::string melding;
  switch (kolom) {
    case vgAantal:
      melding = CheckRuitAantal(tekst);
      if (melding.empty()) ruit->SetAantal(StrToInt(TrimText(tekst)));
      break;
    case vgBreedte:
      melding = CheckRuitBreedte(tekst);
      // The check lets "-0" through; fabs keeps a negative zero out of the pane.
      if (melding.empty()) ruit->SetBreedteMM(std::fabs(RuitMaatMM(tekst)));
      break;
    case vgHoogte:
      melding = CheckRuitHoogte(tekst);
      if (melding.empty()) ruit->SetHoogteMM(std::fabs(RuitMaatMM(tekst)));
      break;
    default:
      // Returns before StelVoor, so text for another column cannot replace the row's article.
      return "";
  }
  // Size and count changes both ask for a new proposal, which replaces the present article, even
  // one chosen by hand. Keuze still reads that article's properties, so the search is for the same
  // kind of glass.
  if (melding.empty()) StelVoor(i);
  return melding;
}

void TvulGlasStand::KlikEigenschap(int i, int kolom, bool aan) {
  TconcrRuit* ruit = Ruit(i);
  if (ruit == nullptr) return;
  // The article has to go first: while the row has one, Keuze takes the properties from it and
  // would ignore the default set below.
  ruit->SetRuit(nullptr);
  if (kolom == vgGelaagd) defGelaagd_ = aan;
  // A checkbox knows two positions, so clearing it always gives GlasSoortGeen.
  if (kolom == vgGehard) defGlasSoort_ = aan ? GlasSoortFT : GlasSoortGeen;
  if (kolom == vgGefigureerd) defGefigureerd_ = aan;
  StelVoor(i);
}

// Builds the profile's search key. Lamination, glass kind and figuring come from the row's article
// or, without one, from the window's defaults; the insulating flag is the window's in both cases.
TGlasKeuze TvulGlasStand::Keuze(const TconcrRuit& ruit) const {
  const bool heeft = ruit.GetRuit() != nullptr;
  TGlasKeuze keuze = MaakGlasKeuze(
      calculator_.GetLocatie(), isolerend_, heeft ? ruit.IsFiguratief() : defGefigureerd_,
      heeft ? ruit.GetGlasSoort() : defGlasSoort_, ruit.GetOppervlakte());
  // The laminated flag too: else checking "Gelaagd" would bring back the
  // same unlaminated pane and the box could never be checked.
  keuze.gelaagd = heeft ? ruit.IsGelaagd() : defGelaagd_;
  return keuze;
}

void TvulGlasStand::StelVoor(int i) {
  TconcrRuit* ruit = Ruit(i);
  if (ruit == nullptr) return;
  if (!KrijgtVoorstel(ruit->GetOppervlakte())) {
    ruit->SetRuit(nullptr);
    return;
  }
  // The key is built while the old article is still on the row. Without a profile or a matching
  // rule the row ends up with no article.
  TGlasProfielregel* regel = profiel_ ? profiel_->GetRegelVoor(Keuze(*ruit)) : nullptr;
  ruit->SetRuit(regel ? regel->GetRuit() : nullptr);
}

void TvulGlasStand::KiesArtikel(int i, TRuit* gekozen, bool opslaan) {
  TconcrRuit* ruit = Ruit(i);
  if (ruit == nullptr) return;
  ruit->SetRuit(gekozen);
  // Choosing nothing clears the row but leaves the defaults alone.
  if (gekozen == nullptr) return;
  defGelaagd_ = gekozen->IsGelaagd();
  defGlasSoort_ = gekozen->GetGlasSoort();
  defGefigureerd_ = gekozen->IsFiguratief();
  if (!opslaan || profiel_ == nullptr) return;
  // Unlike Keuze, this key describes the chosen article itself, including whether it is double
  // glass, so the profile stores it under its own properties.
  TGlasKeuze keuze =
      MaakGlasKeuze(calculator_.GetLocatie(), gekozen->IsDubbelGlas(), gekozen->IsFiguratief(),
                    gekozen->GetGlasSoort(), ruit->GetOppervlakte());
  keuze.gelaagd = gekozen->IsGelaagd();
  // MaxOppervlak gets a copy, so the key stored below stays as built. ZetKeuze receives the row,
  // which already holds the chosen article.
  TGlasKeuze grens = keuze;
  if (calculator_.MaxOppervlak(gekozen, grens)) profiel_->ZetKeuze(keuze, *ruit);
}

bool TvulGlasStand::IsCompleet(int i) const {
  const TconcrRuit* ruit = Ruit(i);
  if (ruit == nullptr) return true;
  // Both sizes must be 0 for an empty pane: 0 x 500 without an article is incomplete and blocks
  // NieuweRuit.
  return ruit->GetRuit() != nullptr || (ruit->GetBreedte() == 0 && ruit->GetHoogte() == 0);
}

int TvulGlasStand::NieuweRuit(int geselecteerd) {
  const TconcrRuit* bron = Ruit(geselecteerd);
  if (bron != nullptr && !IsCompleet(geselecteerd)) return -1;
  auto* nieuw = new TconcrRuit(-1, true);
  if (bron != nullptr) {
    nieuw->Assign(bron);
  } else {
    nieuw->SetAantal(1);
  }
  ruiten_.Add(nieuw);
  return ruiten_.Count() - 1;
}

int TvulGlasStand::VerwijderRuit(int i) {
  if (!ruiten_.ValidIndex(i)) return -1;
  if (ruiten_.OwnsItem()) {
    ruiten_.Delete(i);
  } else {
    ruiten_.Extract(i);
  }
  // The next row moves up into the freed index. Of three rows, removing 0 selects 0, removing 2
  // gives min(2, 1) = 1, and removing the sole row of a list gives -1.
  return std::min(i, ruiten_.Count() - 1);
}

void TvulGlasStand::VerwijderAlle() {
  while (ruiten_.Count() > 0)
    VerwijderRuit(ruiten_.Count() - 1);
}

int TvulGlasStand::EersteZonderArtikel() const {
  // Stricter than IsCompleet: an empty 0 x 0 pane without an article is reported as well.
  for (int i = 0; i < ruiten_.Count(); ++i)
    if (ruiten_.Get(i)->GetRuit() == nullptr) return i;
  return -1;
}

std::string TvulGlasStand::ZonderArtikelMelding(int i) const {
  const TconcrRuit* ruit = Ruit(i);
  if (ruit == nullptr) return "";
  return Format(
             "U heeft nog geen soort ruit (merk, dikte...) gekozen voor de ruit met breedte %s en "
             "hoogte %s.",
             GlasTweeDecimalen(ruit->GetBreedte()), GlasTweeDecimalen(ruit->GetHoogte())) +
         std::string(LineBreak) +
         "Klik in de kolom 'soort glas' en klik daarna op de drie puntjes om een soort ruit te "
         "kiezen";
}
