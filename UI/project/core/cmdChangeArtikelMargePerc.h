// Changing a full calculation's extra article margin: a trial works out what
// the new margin does to material cost, surcharges, site factors and the
// total, the user is shown the figures, and only an accepted change re-prices
// the articles. The trial leaves every price, the margin and the
// calculation's saving state as they were, so a refusal changes nothing.
// Thread-safety: GUI thread only (the calculation is the session's).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classes/calcU.h"
#include "classes/prijsVergelijkingU.h"

class TCmdChangeArtikelMargePerc {
 public:
  // Shows the figures to the user and answers the modal result.
  using TWaarschuwing = std::function<int(TCmdChangeArtikelMargePerc& cmd)>;

  // The calculation must be given (assertion); it is loaded.
  explicit TCmdChangeArtikelMargePerc(TCalc* calc);
  ~TCmdChangeArtikelMargePerc();

  // The trial, the warning, and on 1 or 6 the margin applied; the modal result.
  int Apply(TMoney nieuweMarge, const TWaarschuwing& waarschuwing);
  // The trial alone: the groups and the figures before and after.
  void Proef(TMoney nieuweMarge);
  // Sets the new margin and re-prices every article.
  void Toepassen();

  // Index 0 before, 1 after the change; at sales prices.
  TMoney GetMatKosten(int i) const { return matKosten_[i]; }
  TMoney GetToeslagBedrag(int i) const { return toeslagen_[i]; }
  TMoney GetTotaalExclBtw(int i) const { return totaal_[i]; }
  TMoney GetBouwplaatsToeslag(int i) const { return bouwplaats_[i]; }
  // Index 0 the old margin, 1 the new one.
  TMoney GetMarge(int i) const { return marge_[i]; }
  TCalc* GetCalc() const { return calc_; }
  TConcrArtikelGroupListO& GetGroepen() { return groepen_; }

 private:
  void Meet(int i);

  TCalc* calc_;
  TConcrArtikelGroupListO groepen_;
  TMoney matKosten_[2] = {0, 0};
  TMoney toeslagen_[2] = {0, 0};
  TMoney totaal_[2] = {0, 0};
  TMoney bouwplaats_[2] = {0, 0};
  TMoney marge_[2] = {0, 0};
};

// One line of the warning's table: the cost item and its texts (the euro
// sign, a blank and the amount) before, after and the difference.
struct TMargeWijziging {
  std::string kostenpost;
  std::string oud;
  std::string nieuw;
  std::string verschil;
};
// The table's rows 1 to 5 (row 4 stays empty: all texts blank).
std::vector<TMargeWijziging> MargeWijzigingRegels(const TCmdChangeArtikelMargePerc& cmd);

// The nine texts of a details row for a group of concrete articles, with the
// calculation's current and the new extra margin.
inline constexpr const char* kVerkoopOnderBrutoTekst =
    "De verkoopprijs is lager dan de brutoprijs leverancier";
std::vector<std::string> ExtraMargeDetailRegel(TConcrArtikelGroup& groep, TMoney huidigeMarge,
                                               TMoney nieuweMarge);

// The margin text and the remembered margin differ by 0.02 or more; a text
// that is no number counts as changed.
bool ExtraMargeGewijzigd(const std::string& tekst, TMoney onthouden);
