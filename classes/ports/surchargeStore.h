// The data layer's side of surcharges: the user's templates (table
// gebruikerToeslag) and the calculations' surcharges (table offerteToeslag).
#pragma once

#include <vector>

#include "classes/ports/dataStores.h"

class TToeslag;
class TprojectToeslagenHandler;
class TSessionToeslagenHandler;

class TSurchargeStore {
 public:
  virtual ~TSurchargeStore() = default;

  // The user's templates into the session's handler and the calculation's
  // surcharges into its handler, each with its target found in the
  // calculation; insert, update and delete of either row.
  virtual void LoadGebruikerToeslagen(TSessionToeslagenHandler& handler) = 0;
  virtual void LoadProjectToeslagen(TprojectToeslagenHandler& handler) = 0;
  // Reads the surcharge rows of these stored calculations with one
  // statement; LoadProjectToeslagen then takes a calculation's rows from
  // there, once, instead of running a statement of its own. Rows read
  // earlier and not yet taken are dropped, as they are by
  // VergeetVooruitGelezenToeslagen and by any write of a surcharge row.
  virtual void LeesProjectToeslagenVooruit(const std::vector<int>& calcIds) = 0;
  virtual void VergeetVooruitGelezenToeslagen() = 0;
  virtual void SaveNewOfferteToeslag(TToeslag& toeslag) = 0;
  virtual void SaveNewGebruikerToeslag(TToeslag& toeslag) = 0;
  virtual void UpdateOfferteToeslag(TToeslag& toeslag) = 0;
  virtual void UpdateGebruikerToeslag(TToeslag& toeslag) = 0;
  virtual void DeleteOfferteToeslag(TToeslag& toeslag) = 0;
  virtual void DeleteGebruikerToeslag(TToeslag& toeslag) = 0;
};

inline TSurchargeStore& SurchargeStore() { return DataStore(gDataStores.surcharges); }
