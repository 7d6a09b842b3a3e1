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
  // Every table file of both lists: a missing .dat (else a missing .idx) is
  // one message, reported through progress at fromPercent; all of them shown
  // at once at the end.
  void CheckDatabaseFiles(int fromPercent, const TProgressCallback& progress);
  // Repairs and optimises every table of the catalogue's list, widening and
  // re-indexing the two zyl2 tables that need it.
  void CheckAndRepairTables(int catalogue, int fromPercent, int toPercent,
                            const TProgressCallback& progress);
  // Both catalogues (0-30 %, 30-100 %), through the session's progress text
  // window when showStatus is set. The duplicate-price repair that may
  // follow belongs to the session (TZylSession::RepairDatabase).
  void RepairDatabase(bool showStatus);
  // Empties and optimises each named table, reporting through callback.
  void EmptyTables(int catalogue, const std::vector<std::string>& names,
                   const std::function<void(const std::string&)>& callback);

 private:
  TKluisConnection& db_;
  // The catalogues whose tempIds an operation holds.
  bool tempIdsInGebruik_[2] = {false, false};
  friend class TTempIdsHouder;
};
