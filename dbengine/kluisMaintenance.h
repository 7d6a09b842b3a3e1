// What the table maintenance operations (create, verify and repair,
// optimize, restructure) share: the checks of a definition, comparing and
// freeing indexes, the progress step rule, the time stamp of log lines,
// copying one record with its BLOBs, and building a table's new trio beside
// it and swapping it in. Used by one thread (the cursor's).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kluis/kluisCursor.h"
#include "kluis/kluisTableMaintenance.h"

class EKluisEngineError;
class TDataSession;
struct TTableDefinition;

namespace kluis {

class TTableSwap;

// Every check of a definition for the cursor's table, before any file is
// touched; def receives the definition as the files will hold it.
void PrepareTableDefinition(const TDataCursor& c, const TTableCreateArgs& args,
                            TTableDefinition& def);
// Whether two fields differ in anything the stored records depend on.
bool FieldDefsDiffer(const TFieldDesc& a, const TFieldDesc& b);
// Whether two index descriptors of the cursor's table differ in their keys.
bool IndexDefsDiffer(const TDataCursor& c, const TIndexDesc& a, const TIndexDesc& b);
// Frees every page of an index's tree (not its data pages).
void FreeIndexPages(TDataCursor& c, int slot);
// Moves the free pages of an index that goes away onto the free chain of
// the record-ID index, so the file keeps using them.
void GiveBackIndexPages(TDataCursor& c, int slot);
// The text-index keys of a stored record's words (its memos read whole from
// the file): added to the index, or whether each is there for the record.
void AddRecordTextWords(TDataCursor& c, uint8_t* record);
bool VerifyTextIndexWords(TDataCursor& c, uint8_t* record);

// The time stamp of a log line in one fixed form, whatever the locale:
// day-month-year and the 24-hour time ("31-12-2024 23:59:59").
std::string MaintenanceTimestamp();

// A percentage is reported only when it has grown by the session's progress
// step (100 divided by ProgressSteps; 100 when that is 0) since the last
// report; Finish reports 100 when the last report was below it.
class TProgressSteps {
 public:
  explicit TProgressSteps(const TDataSession& session);
  // Starts a stage: nothing reported yet (as if 0 had been).
  void Start() { last_ = 0; }
  // The percentage to report, or -1 for none.
  int Next(int64_t done, int64_t total);
  int Finish();

 private:
  int step_ = 5;
  int last_ = 0;
};

}  // namespace kluis

// Builds the new trio of a table under a temporary name in the table's own
// database (its folder, or the in-memory database) and puts it in the
// table's place. Abandoned (destroyed without Commit), the new trio is
// deleted and the table is as it was.
class TTableRebuild {
 public:
  // source: the table, open and exclusive.
  explicit TTableRebuild(TDataCursor& source);
  ~TTableRebuild();
  TTableRebuild(const TTableRebuild&) = delete;
  TTableRebuild& operator=(const TTableRebuild&) = delete;

  // Creates the new table and opens it exclusively; its cursor.
  TDataCursor& Create(const TTableCreateArgs& args);
  TDataCursor& Target() { return *target_; }
  // Closes both tables and swaps: the old files become backups (kept, or
  // deleted with suppressBackups; an in-memory table keeps none).
  void Commit(bool suppressBackups);

  // The definition of the open table as CreateTable takes it, its text-index
  // settings with it.
  static TTableCreateArgs DefinitionOf(TDataCursor& table);
  // Copies a record of from (its image) into buffer of to, a table with the
  // same fields: the fields that hold a value, BLOBs opened anew in buffer
  // (engine-owned), and the record ID. NULL fields keep to's defaults.
  static void CopyRecord(TDataCursor& from, uint8_t* image, TDataCursor& to, uint8_t* buffer);
  // Raises e again: naming the table rebuilt when it names the new trio (a
  // full disk while it is made), else as it is.
  [[noreturn]] void Reraise(const EKluisEngineError& e) const;

 private:
  void DropTarget();

  TDataCursor& source_;
  std::unique_ptr<kluis::TTableSwap> swap_;
  std::unique_ptr<TDataCursor> target_;
  std::string targetName_;
  bool created_ = false;
};
