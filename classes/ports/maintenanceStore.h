// The data layer's bulk work on stored rows: deleting by ids, archiving
// projects, and the clean-up after articles are removed or replaced.
#pragma once

#include <string>

#include "classes/ports/dataStores.h"

class TArtikel;
class TIdList;
class TIntList;
class TLogger;

class TMaintenanceStore {
 public:
  virtual ~TMaintenanceStore() = default;

  // Deletes the rows of the table (catalogue 0 zyl1, 1 zyl2) whose id is in
  // the list; the number deleted. The logger, when given, hears how many
  // ids, which, and how many rows went.
  virtual int DeleteByIds(const std::string& tableName, int catalogue, const TIntList& ids,
                          TLogger* logger) = 0;
  // Moves the stored projects of the list into the archive; the rows changed.
  virtual int ArchiveerProjecten(const TIdList& projecten) = 0;
  // Removes every work-profile line that names one of the articles, each
  // logged; count is the number of lines removed, errorText empty or the
  // failure's text (the failure is raised again).
  virtual void RemoveProfielRegelsVanArtikelen(const TIdList& artikelen, TLogger* logger,
                                               int& count, std::string& errorText) = 0;
  // Points the article bookings and calculation articles of the old article
  // at the new one; the numbers changed of each.
  virtual void ReplaceArtikelId(const TArtikel& oud, const TArtikel& nieuw, int& verbruikAantal,
                                int& concrAantal) = 0;
};

inline TMaintenanceStore& MaintenanceStore() { return DataStore(gDataStores.maintenance); }
