// TKluisProfileStore: the data layer's TProfileStore over the shared connection.
// Work profiles and their lines (kluisDataNormen.cpp).
// Main thread only.
#pragma once

#include "DataAccess/kluisConnection.h"
#include "classes/ports/profileStore.h"

class TKluisProfileStore : public TProfileStore {
 public:
  explicit TKluisProfileStore(TKluisConnection& db) : db_(db) {}
  TKluisProfileStore(const TKluisProfileStore&) = delete;
  TKluisProfileStore& operator=(const TKluisProfileStore&) = delete;

  void LoadProfielen(TprofielHandler& handler) override;
  void LoadProfielRegels(Tprofiel& profiel) override;
  void SaveNewProfiel(Tprofiel& profiel) override;
  void UpdateProfiel(Tprofiel& profiel) override;
  void DeleteProfiel(Tprofiel& profiel) override;
  void SaveNewProfielRegel(TProfielRegel& regel) override;
  void UpdateProfielRegel(TProfielRegel& regel) override;
  void DeleteProfielRegel(TProfielRegel& regel) override;

 private:
  TKluisConnection& db_;
};
