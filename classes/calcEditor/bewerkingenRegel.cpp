/*
 * Works out what an operation's row in the editor shows and stores: the colour of its norm, the
 * height of the panel with own dimensions, and a price typed per display unit.
 */
#include "classes/calcEditor/bewerkingenRegel.h"

#include <algorithm>
#include <cmath>

#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/concrArtikelU.h"
#include "classes/normBoekU.h"
#include "classes/prijsU.h"
#include "classes/verpakkingObjWrapper.h"

TColor NormKleur(TconcrBewerking& bewerking, TColor alleenLezen) {
  const TClass soort = bewerking.GetNormSoort();
  TConcrArtikel* artikel = bewerking.GetConcrArtikel();
  // Only a user norm on an article with a group needs the norm book; other kinds have their own
  // colour.
  if (soort != TUserNorm::StaticClass() || artikel == nullptr ||
      artikel->GetArtikelGroep() == nullptr)
    return GetNormKleur(soort);
  TArtikelGroep* groep = artikel->GetArtikelGroep();
  TBaseNorm* norm = NormBoek().GetNorm(bewerking.GetBewerking(), bewerking.GetBouwdeel(), 0, groep);
  if (Is<TForbiddenNorm>(norm))
    norm = NormBoek().GetNorm(bewerking.GetBewerking(), bewerking.GetBouwdeel(), 0,
                              groep->GetHoofdArtikelGroep());
  if (norm == nullptr || Is<TForbiddenNorm>(norm)) return alleenLezen;
  const auto* user = dynamic_cast<const TUserNorm*>(norm);
  if (user == nullptr) return GetNormKleur(norm->ClassType());
  // An unchanged time shows the colour of the underlying program norm.
  if (user->IsNormTijdGewijzigd() || user->GetProgNorm() == nullptr)
    return GetNormKleur(TUserNorm::StaticClass());
  return GetNormKleur(user->GetProgNorm()->ClassType());
}

int EigenAfmetingPanelHoogte(int aantal, int rijHoogte, double schaal) {
  const auto ontwerp = [schaal](int pixels) {
    return static_cast<int>(std::lround(pixels * schaal));
  };
  // At scale 1 with rows of 20, ten items give 6 * 20 + 80 = 200; one item gives 80, raised to
  // 100.
  return std::max(std::min(aantal - 1, 6) * rijHoogte + ontwerp(80), ontwerp(100));
}

void ZetPrijsPerToonEenheid(TConcrArtikel& artikel, TMoney perToonEenheid, TMoney& oudPerEenheid,
                            TMoney& nieuwPerEenheid) {
  // Read before the new price overwrites it.
  oudPerEenheid = artikel.GetPrijs(PrijsVerkoop);
  SetVerpakkingPrijs(&artikel, PrijsVerkoop, perToonEenheid);
  nieuwPerEenheid = artikel.GetPrijs(PrijsVerkoop);
}
