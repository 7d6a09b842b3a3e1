// TTableMaintenance: the work on a table as a whole, through a cursor set up
// for it (its table name, exclusive, read-only, in memory): creating,
// deleting, renaming, backing up and emptying the table, adding and dropping
// its indexes, verify and repair, optimize and restructure (the text index's
// settings with it), and the handlers that hear of that work. The cursor
// keeps navigation, editing and BLOBs; this type holds no state of its own
// (the cursor keeps the handlers until it closes), so one made for a single
// call serves as well as one kept. Bodies: create, delete, rename, backup,
// empty and indexes in kluisTableCreate.cpp, verify and repair in
// kluisRepair.cpp, optimize in kluisOptimize.cpp, restructure in
// kluisRestructure.cpp. Used by the cursor's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kluis/kluisCursor.h"
#include "kluis/kluisTypes.h"

// A table definition for TTableMaintenance::CreateTable.
struct TTableCreateArgs {
  uint16_t languageId = 0;
  uint16_t sortId = 0;
  uint16_t userMajorVersion = 0;
  uint16_t userMinorVersion = 0;
  bool encrypted = false;
  std::string password;
  std::string description;
  uint32_t blobBlockSize = 512;
  std::vector<TFieldDesc> fields;
  // Slot 0 the primary index (no key fields for a table without one), then
  // the secondary indexes.
  std::vector<TIndexDesc> indexes;
  TIndexDesc textIndex;  // key fields only; all zero for none
  bool allowEmptyPrimary = true;
  bool hasStopWords = false;  // stopWords replaces the default list
  std::vector<std::string> stopWords;
  TCharSet spaceChars;    // empty: the default set
  TCharSet includeChars;  // empty: the default set
  bool overwrite = false;
};

// What RepairTable does.
struct TRepairOptions {
  bool verifyOnly = false;         // report only; nothing changes
  bool forceIndexRebuild = false;  // the indexes are rebuilt even when they match
};

// What RepairTable found; true when the table was sound.
struct TRepairResult {
  bool sound = true;
  // Records the table held before a repair that it does not hold after it:
  // cut off with the end of its record file, left out of the indexes by an
  // error, or moved to the recovery table for a key they share with
  // another, or taken out as a record that held no value and no record ID.
  // Counted against the index header's record count where that header
  // passed its checks and belongs with the record file, else only those the
  // repair took out itself; 0 after a verify.
  int32_t recordsNotKept = 0;
  // BLOBs of records kept whose chain could not be followed: emptied (made
  // NULL), or cut to the bytes that could be; 0 after a verify.
  int32_t blobsEmptied = 0;
  int32_t blobsCut = 0;
  explicit operator bool() const { return sound; }
};

// A table's new structure for AlterTable: the definition as CreateTable takes
// it, where each field's number names the field of the table whose values it
// continues (a number the table does not use makes a new field) and the key
// fields of the indexes name these numbers. Without stop words
// (hasStopWords false) or character sets the text index keeps its settings.
struct TTableAlterArgs {
  TTableCreateArgs definition;
  int32_t lastAutoIncValue = -1;  // -1 keeps the table's value
  bool suppressBackups = false;   // the previous files are not kept as backups
};

class TTableMaintenance {
 public:
  using TProgressHandler = std::function<void(TDataCursor&, int percent)>;
  using TStepProgressHandler = std::function<void(TDataCursor&, const std::string&, int)>;
  using TLogHandler = std::function<void(TDataCursor&, const std::string&)>;
  using TDataLostHandler = std::function<void(TDataCursor&, int cause, bool& stopAsking,
                                              bool& continueRestructure, const std::string&)>;

  explicit TTableMaintenance(TDataCursor& cursor) : cursor_(cursor) {}

  // ---- the table ----
  // Each but EmptyTable needs a closed cursor (10031); CreateTable one set
  // up exclusive (10253) and not read-only (11013).
  void CreateTable(const TTableCreateArgs& args);
  void DeleteTable();
  void RenameTable(const std::string& newName);
  void BackupTable();
  // An open cursor, exclusive and not read-only: every record goes.
  void EmptyTable();

  // ---- indexes (an open cursor, exclusive and not read-only) ----
  // Builds the index over the table's records; a unique index over records
  // with equal keys fails with 9729 and leaves the table as it was.
  void AddSecondaryIndex(const TIndexDesc& desc);
  void DeleteIndex(const std::string& name);

  // ---- verify, repair, optimize, restructure ----
  // Each needs a closed cursor (10031) set up exclusive (10253) and, but for
  // verify, not read-only (11013); each opens and closes the table itself.
  // Verify (verifyOnly) or repair: every finding is one line to the repair
  // log.
  TRepairResult RepairTable(const TRepairOptions& options = {});
  // Rewrites the table in the order of the index (empty name: the primary
  // index); the previous files stay as .DBK, .IBK, .BBK unless suppressed.
  void OptimizeTable(const std::string& indexName, bool suppressBackups);
  // Changes the table's structure with the least work that reaches it. Data
  // that would be lost goes to the data-lost handler; when no handler takes
  // the loss, 9733 and the table stays as it was.
  void AlterTable(const TTableAlterArgs& args);

  // ---- handlers: kept with the cursor, for every maintenance on it ----
  void SetRepairProgressHandler(TStepProgressHandler h);
  void SetRepairLogHandler(TLogHandler h);
  void SetOptimizeProgressHandler(TProgressHandler h);
  void SetRestructureProgressHandler(TProgressHandler h);
  void SetIndexProgressHandler(TProgressHandler h);
  void SetDataLostHandler(TDataLostHandler h);

 private:
  TDataCursor& cursor_;
};
