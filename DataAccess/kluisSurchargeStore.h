// TKluisSurchargeStore: the data layer's TSurchargeStore over the shared connection.
// The user's surcharges and a calculation's, with the rows read ahead for
// several calculations (kluisDataNormen.cpp).
// Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "DataAccess/kluisConnection.h"
#include "classes/ports/surchargeStore.h"

class TKluisSurchargeStore : public TSurchargeStore {
 public:
  // Forgets the rows read ahead when a project save rolls back.
  explicit TKluisSurchargeStore(TKluisConnection& db);
  TKluisSurchargeStore(const TKluisSurchargeStore&) = delete;
  TKluisSurchargeStore& operator=(const TKluisSurchargeStore&) = delete;

  // A row whose class id names no surcharge kind is reported and skipped.
  void LoadGebruikerToeslagen(TSessionToeslagenHandler& handler) override;
  // A calculation's surcharge row as LoadProjectToeslagen reads it.
  struct TOfferteToeslagRij {
    int id = -1;
    int soort = 0;  // berekeningWijze, the class id of the kind
    std::string naam;
    bool doorberekenen = false;
    double bedrag = 0;
    int projectdeel = 0;
    int projectdeelClass = 0;
  };
  void LoadProjectToeslagen(TprojectToeslagenHandler& handler) override;
  void LeesProjectToeslagenVooruit(const std::vector<int>& calcIds) override;
  void VergeetVooruitGelezenToeslagen() override { vooruitToeslagen_.clear(); }
  void SaveNewOfferteToeslag(TToeslag& toeslag) override;
  void UpdateOfferteToeslag(TToeslag& toeslag) override;
  void SaveNewGebruikerToeslag(TToeslag& toeslag) override;
  // Name, kind and the pass-on flag (once a changed flag was never written).
  void UpdateGebruikerToeslag(TToeslag& toeslag) override;
  void DeleteOfferteToeslag(TToeslag& toeslag) override;
  void DeleteGebruikerToeslag(TToeslag& toeslag) override;

 private:
  TKluisConnection& db_;
  // The rows read ahead per calculation id.
  std::map<int, std::vector<TOfferteToeslagRij>> vooruitToeslagen_;
};
