// TKluisDatabaseAdminStore: the data layer's TDatabaseAdminStore over the shared connection.
// The program's administration of the tables: the projects' locks, the
// check and repair of every table, emptying tables and the invoice counter
// for the maker's reset (kluisDataMaintenance.cpp, kluisDataFactuur.cpp).
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "DataAccess/kluisConnection.h"
#include "classes/ports/databaseAdminStore.h"

class TKluisDatabaseAdminStore : public TDatabaseAdminStore {
 public:
  explicit TKluisDatabaseAdminStore(TKluisConnection& db) : db_(db) {}
  TKluisDatabaseAdminStore(const TKluisDatabaseAdminStore&) = delete;
  TKluisDatabaseAdminStore& operator=(const TKluisDatabaseAdminStore&) = delete;

  TProjectSloten* ProjectSloten() override { return db_.ProjectSloten(); }
  TKluisTable& Table(int catalogue) override { return db_.Table(catalogue); }
  TKluisQuery& Query(int catalogue) override { return db_.Query(catalogue); }
  // Every table file of both lists: a missing .dat (else a missing .idx) is
  // one message, reported through progress at fromPercent; all of them shown
  // at once at the end.
  void CheckDatabaseFiles(int fromPercent, const TProgressCallback& progress);
  // Repairs and optimises every table of the catalogue's list, widening and
  // re-indexing the two zyl2 tables that need it; the tables that lost
  // records are added to notKept.
  void CheckAndRepairTables(int catalogue, int fromPercent, int toPercent,
                            const TProgressCallback& progress,
                            std::vector<TRecordsNotKept>* notKept = nullptr);
  // Both catalogues (0-30 %, 30-100 %), through the session's progress text
  // window when showStatus is set. The duplicate-price repair that may
  // follow belongs to the session (TZylSession::RepairDatabase).
  std::vector<TRecordsNotKept> RepairDatabase(bool showStatus) override;
  // Empties and optimises each named table, reporting through callback.
  void EmptyTables(int catalogue, const std::vector<std::string>& names,
                   const std::function<void(const std::string&)>& callback) override;
  void UpdateFactuurNummer(int nummer) override;

 private:
  TKluisConnection& db_;
};
