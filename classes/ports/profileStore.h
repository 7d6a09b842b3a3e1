// The data layer's side of work profiles (table Profiel and its lines).
#pragma once

#include "classes/ports/dataStores.h"

class TProfielRegel;
class Tprofiel;
class TprofielHandler;

class TProfileStore {
 public:
  virtual ~TProfileStore() = default;

  // Every row of table Profiel into new visible user profiles added to the
  // handler.
  virtual void LoadProfielen(TprofielHandler& handler) = 0;
  // The profile's lines through Tprofiel::AddProfielRegel (no check, not
  // new); rows whose operation, building part or article is unknown are
  // skipped.
  virtual void LoadProfielRegels(Tprofiel& profiel) = 0;
  virtual void SaveNewProfiel(Tprofiel& profiel) = 0;
  virtual void UpdateProfiel(Tprofiel& profiel) = 0;
  virtual void DeleteProfiel(Tprofiel& profiel) = 0;
  virtual void SaveNewProfielRegel(TProfielRegel& regel) = 0;
  virtual void UpdateProfielRegel(TProfielRegel& regel) = 0;
  virtual void DeleteProfielRegel(TProfielRegel& regel) = 0;
};

inline TProfileStore& ProfileStore() { return DataStore(gDataStores.profiles); }
