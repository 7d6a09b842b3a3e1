// TKluisGlassStore: the data layer's TGlassStore over the shared connection.
// Glass information, the NEN table and glass-profile lines (kluisDataGlas.cpp).
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "DataAccess/kluisConnection.h"
#include "classes/ports/glassStore.h"

class TDataSet;
class TIsolatieKlasseList;

class TKluisGlassStore : public TGlassStore {
 public:
  explicit TKluisGlassStore(TKluisConnection& db) : db_(db) {}
  TKluisGlassStore(const TKluisGlassStore&) = delete;
  TKluisGlassStore& operator=(const TKluisGlassStore&) = delete;

  // Glass (kluisDataGlas.cpp).
  void LoadGlasInfo(TRuit& ruit) override;
  void ReadGlasInfo(TDataSet& ds, TRuit& ruit);
  // Every glasInfo row at start-up; progress gets "Initialiseren
  // glasinformatie" and a position in [van, tot] every 100 panes.
  void LoadAllGlasInfo(int van, int tot, const TProgressCallback& progress);
  void SaveNewGlasInfo(TRuit& ruit) override;
  void UpdateGlasInfo(TRuit& ruit) override;
  // The build-up codes of the NEN table's columns, sorted by column name.
  void LoadNenGlasCodes(TXStringList& codes);
  // Each build-up code with its column; a code the standard panes' check
  // refuses is shown and keeps the column name.
  std::vector<std::pair<std::string, std::string>> NenKolommen();
  void LoadGlasNenTabel(TGlasNenTable& tabel) override;
  void LoadGlasProfielRegels(TGlasProfiel& profiel,
                             std::vector<TGlasProfielRegelRij>& rijen) override;
  void SaveNewGlasProfielRegel(TGlasProfielregel& regel) override;
  void UpdateGlasProfielRegel(TGlasProfielregel& regel) override;
  void DeleteGlasProfielRegel(TGlasProfielregel& regel) override;
  void DeleteGlasProfielRegels(TGlasProfiel& profiel) override;
  int DeleteGlasProfielRegelsVan(TGlasProfiel& profiel);
  void LoadIsolatieKlassen(TIsolatieKlasseList& list);

 private:
  TKluisConnection& db_;
};
