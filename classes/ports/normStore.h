// The data layer's side of the norm book: the program norms of a substrate
// and the user's own norms.
#pragma once

#include "classes/ports/dataStores.h"

class TBaseNormList;
class TUserNorm;
class Tondergrond;

class TNormStore {
 public:
  virtual ~TNormStore() = default;

  // Appends the program norms of the substrate.
  virtual void LoadOndergrondNormen(Tondergrond& ondergrond, TBaseNormList& list) = 0;
  // Appends every stored user norm; rows whose operation, building part or
  // formula is unknown are left out.
  virtual void LoadUserNorms(TBaseNormList& list) = 0;
  virtual void SaveNewUserNorm(TUserNorm& norm) = 0;
  virtual void UpdateUserNorm(TUserNorm& norm) = 0;
};

inline TNormStore& NormStore() { return DataStore(gDataStores.norms); }
