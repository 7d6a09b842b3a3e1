// The data layer's side of the user's parties and rates: customers, staff
// and the VAT values.
#pragma once

#include "classes/ports/dataStores.h"

class TBTW;
class TKlant;
class Tpersoneel;

class TRelationStore {
 public:
  virtual ~TRelationStore() = default;

  // The customer's row; a missing row raises "Kan klant met id: %d niet
  // vinden".
  virtual void LoadKlant(TKlant& klant) = 0;
  // Insert (the customer gets its id) or update the row in table klant, with
  // the extra info.
  virtual void SaveNewKlant(TKlant& klant) = 0;
  virtual void UpdateKlant(TKlant& klant) = 0;
  virtual void DeleteKlant(TKlant& klant) = 0;
  // Insert or update the row in table personeel.
  virtual void SaveNewPersoneel(Tpersoneel& personeel) = 0;
  virtual void UpdatePersoneel(Tpersoneel& personeel) = 0;
  virtual void DeletePersoneel(Tpersoneel& personeel) = 0;
  // The user's VAT values (zyl2): insert gives the value its id.
  virtual void SaveNewBtw(TBTW& btw) = 0;
  virtual void DeleteBtw(TBTW& btw) = 0;
};

inline TRelationStore& RelationStore() { return DataStore(gDataStores.relations); }
