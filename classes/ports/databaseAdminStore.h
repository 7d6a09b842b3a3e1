// The data layer as the program's administration reaches it: the projects'
// edit locks, the check and repair of every table, and the maker's reset
// before distribution (tables emptied, the invoice counter set, a table
// counted and closed).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "classes/ports/dataStores.h"

class TProjectSloten;
class TKluisTable;
class TKluisQuery;

// A table whose check and repair could not keep everything it held: the
// records it took out (cut off with a damaged file, set apart for a key
// another record has, left without any value) and the memos of records it
// kept that it emptied or cut (their chain of blocks damaged or another
// copy's), each counted.
struct TRecordsNotKept {
  std::string table;
  int records = 0;
  int memosEmptied = 0;
  int memosCut = 0;
};

class TDatabaseAdminStore {
 public:
  virtual ~TDatabaseAdminStore() = default;
  // The projects' edit locks and save stamps; none before the data layer
  // opened.
  virtual TProjectSloten* ProjectSloten() = 0;
  // Both catalogues checked and repaired, through the session's progress
  // window when showStatus is set; the tables that lost records, in the
  // order of the run.
  virtual std::vector<TRecordsNotKept> RepairDatabase(bool showStatus) = 0;
  // Empties and optimises each named table, reporting through callback.
  virtual void EmptyTables(int catalogue, const std::vector<std::string>& names,
                           const std::function<void(const std::string&)>& callback) = 0;
  virtual void UpdateFactuurNummer(int nummer) = 0;
  // The catalogue's own table and query.
  virtual TKluisTable& Table(int catalogue) = 0;
  virtual TKluisQuery& Query(int catalogue) = 0;
};

inline TDatabaseAdminStore& DatabaseAdminStore() {
  return DataStore(gDataStores.admin);
}
