// TKluisMaintenanceStore: the data layer's TMaintenanceStore over the shared connection.
// Deleting and archiving by id lists through tempIds, and the tables' check,
// repair and emptying (kluisDataIdLists.cpp, kluisDataMaintenance.cpp).
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "DataAccess/kluisConnection.h"
#include "classes/ports/maintenanceStore.h"

class TKluisMaintenanceStore : public TMaintenanceStore {
 public:
  explicit TKluisMaintenanceStore(TKluisConnection& db) : db_(db) {}
  TKluisMaintenanceStore(const TKluisMaintenanceStore&) = delete;
  TKluisMaintenanceStore& operator=(const TKluisMaintenanceStore&) = delete;

  // tempIds of a catalogue carries the ids of one operation at a time: the
  // guard that fills it holds the table's write lock until it is emptied
  // again (also on failure), so that no other process mixes its ids in; a
  // nested use is a programming error.
  void ClearTempIds(int catalogue);
  // Statement 87 with the ids the holder of tempIds put there (asserted);
  // the rows deleted.
  int DeleteByTempIds(const std::string& tableName, int catalogue);
  int DeleteByIds(const std::string& tableName, int catalogue, const TIntList& ids,
                  TLogger* logger) override;
  int ArchiveerProjecten(const TIdList& projecten) override;
  void RemoveProfielRegelsVanArtikelen(const TIdList& artikelen, TLogger* logger, int& count,
                                       std::string& errorText) override;
  void ReplaceArtikelId(const TArtikel& oud, const TArtikel& nieuw, int& verbruikAantal,
                        int& concrAantal) override;

 private:
  TKluisConnection& db_;
  // The catalogues whose tempIds an operation holds.
  bool tempIdsInGebruik_[2] = {false, false};
  friend class TTempIdsHouder;
};
