// TDataTable: one open table of one database, shared by every cursor of the
// session that has it open. Owns the record, index and BLOB files and is the
// one place of the multi-user protocol: shared read locks, the write lock,
// record locks with retries, the transaction lock, change detection through
// the header change counters, buffer flushing and discarding, and the table's
// part of a transaction. Used by one thread at a time (its session's); other
// sessions and processes meet it only through the lock bytes and counters.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dbengine/kluisBlobFile.h"
#include "dbengine/kluisDataFile.h"
#include "dbengine/kluisIndexFile.h"
#include "dbengine/kluisJournal.h"
#include "kluis/kluisTableDefs.h"
#include "kluis/kluisTypes.h"

class TDataDirectory;
class TDataSession;
class TRecordsBitmap;

class TDataTable {
 public:
  explicit TDataTable(TDataDirectory* database);
  ~TDataTable();
  TDataTable(const TDataTable&) = delete;
  TDataTable& operator=(const TDataTable&) = delete;

  // ---- lifecycle ----
  void Open();
  void Close(bool closeFlag);
  void CreateFiles(const TTableDefinition& definition);
  // A table that is not open: its files deleted, or renamed to newName (a
  // bare name goes to the database directory) or with backup to the same
  // name with the extensions .DBK, .IBK and .BBK. A disk table is first
  // taken whole (HoldTrio): an open elsewhere refuses it with 11013 and
  // nothing changes. A drop deletes the record file first, a rename moves
  // it last and moves back what moved before a failure, so the table never
  // opens split.
  void DeleteFiles();
  void RenameFiles(const std::string& newName, bool backup);
  void EmptyFiles();
  void BackupIndex();
  void RestoreIndexBackup(const TIndexRestoreOptions& options);

  void SetTableName(const std::string& name) { tableName_ = name; }
  const std::string& TableName() const { return tableName_; }
  void SetExclusive(bool v) { exclusive_ = v; }
  bool IsExclusive() const { return exclusive_; }
  void SetInMemory(bool v) { inMemory_ = v; }
  bool InMemory() const { return inMemory_; }
  void SetTemporary(bool v) { temporary_ = v; }
  bool Temporary() const { return temporary_; }
  // A statement's own temporary result: each of its files keeps its bytes
  // in memory while they come to at most HeldResultBytes() (TPhysicalFile::
  // Hold), so a small result is written and read back without system calls.
  void SetHeldResult(bool v) { heldResult_ = v; }
  static int64_t HeldResultBytes();
  // For tests: another limit for the results opened after it (0: none held).
  static void SetHeldResultBytes(int64_t bytes);
  bool IsOpen() const { return open_; }
  bool ReadOnly() const { return readOnly_; }
  bool ReadOnlyAttribute() const { return readOnlyAttribute_; }
  bool IndexRecreated() const { return indexRecreated_; }
  // The seals of the open index and BLOB files as the record file's header
  // names them; whether it does (always for a table that binds no files).
  uint32_t TrioSeal() const;
  bool FilesBelongTogether() const {
    return !BindsFiles() || dataFile_->GetTrioSeal() == TrioSeal();
  }
  // Opened for verify and repair: the files check only their versions, so a
  // damaged header can be reported and fixed, and a missing BLOB file is
  // left closed (the repair makes it anew).
  void SetRepairOpen(bool v) { repairOpen_ = v; }
  bool RepairOpen() const { return repairOpen_; }

  void AddUser() { ++users_; }
  void RemoveUser() {
    if (users_ > 0) --users_;
  }
  uint16_t Users() const { return users_; }
  void AddVisibleUser() { ++visibleUsers_; }
  void RemoveVisibleUser() {
    if (visibleUsers_ > 0) --visibleUsers_;
  }
  uint16_t VisibleUsers() const { return visibleUsers_; }

  TDataDirectory* Database() const { return database_; }
  TDataSession& Session() const;
  // The database's directory, which error messages name as the database.
  std::string GetDatabaseName() const;
  // The table's file names: directory + name with the extension forced.
  std::string FileNameFor(const std::string& extension) const;

  // ---- locking ----
  // Each "changed" answer is true when another writer changed the table since
  // this table last looked: the caller must reposition.
  bool LockRecord(int32_t recordNumber);
  void UnlockRecord(int32_t recordNumber);
  void ReleaseRecordLocks(bool onlyHeldBack);
  // The records a statement will change, under the transaction lock: each
  // run of neighbouring records not locked here yet takes its lock bytes in
  // one attempt and holds them to the commit, as each record's own lock
  // would. A run that meets another's lock is left to the records' own
  // locks and their retries. Nothing outside the transaction lock.
  void LockRecordsAhead(const TRecordsBitmap& records);
  // A record appended at the end under the transaction lock, where no other
  // writer appends: it and the record numbers after it take their lock bytes
  // in one run, held to the commit, so the appends that follow take none.
  void LockNewRecordsAhead(int32_t recordNumber);
  bool ReadLockTable();
  void ReadUnlockTable();
  bool BeginRead();
  void EndRead();
  bool WriteLockTable();
  void WriteUnlockTable();
  void BeginTransactionLock();
  void EndTransactionLock();

  // Record locks of this table and of the cursors of this process.
  void MarkRecordLocked(int32_t n);
  bool IsRecordLockedHere(int32_t n);
  void ForgetRecordLock(int32_t n);
  void MarkCursorLock(int32_t n);
  bool IsCursorLocked(int32_t n);
  void ForgetCursorLock(int32_t n);

  bool HoldsReadLock() const { return readLockHeld_; }
  bool HoldsTableReadLock() const { return tableReadLockHeld_; }
  bool HoldsWriteLock() const { return writeLockHeld_; }
  bool HoldsTransactionLock() const { return transactionLockHeld_; }

  // ---- buffers and transactions ----
  bool CheckForChanges();
  void FlushBuffers(const TFlushOptions& options);
  void DiscardBuffers(const TDiscardOptions& options);
  void StartTransaction();
  void Rollback();
  void CommitWriteLock();
  void CommitBuffers(const TCommitOptions& options);
  void EndCommit(bool end);
  // A commit over several tables (TDataDirectory::Commit). Journalled: the
  // table's writes in this transaction are journalled. HasChangesToCommit:
  // the commit's flush has something to write. AbandonCommit, after a
  // failure before the commit point: what the flush wrote is put back, and
  // every buffer of the transaction dropped, also those it did not reach.
  bool Journalled() const;
  bool HasChangesToCommit();
  void AbandonCommit();
  // A super journal that no journal names (its committer died before any
  // named it, or its tables were rolled back): deleted once the write lock
  // of a table of the database that it lists can be taken at once, as a
  // living committer holds them all. False when it stays.
  static bool RemoveUnnamedSuperJournal(TDataDirectory* database, const std::string& superJournal);
  bool InTransaction() const { return transactionMode_; }
  bool WrittenSinceOpen() const { return written_; }
  void MarkWritten() { written_ = true; }

  // ---- the files and their header values ----
  TDataFile& DataFile() { return *dataFile_; }
  TIndexFile& IndexFile() { return *indexFile_; }
  TBlobFile& BlobFile() { return *blobFile_; }
  TTableJournal& Journal() { return journal_; }
  bool HasBlobs() const { return dataFile_->GetBlobFieldCount() > 0; }
  bool IsEncrypted() const { return dataFile_->GetEncrypted(); }
  bool IsRemote() const { return false; }
  // The last auto-increment value + 1; raises "table full" past the largest
  // 32-bit value instead of starting again at 1.
  int32_t NextAutoIncValue() { return dataFile_->NextRecordID(); }
  // Writes what every open file of the table holds in the session's page
  // cache (TTableFile::WriteHeldPages). For room, only the pages held
  // longest ago (TFilePageCache::HeldMark), or all of the table's when
  // none of those is its own. True when something was written.
  bool WriteHeldPages(bool forRoom = false);

 private:
  // The lock bitmaps grown to the record file; NeedBits only when record n
  // is past one of them (a bit inside reads and changes the same either way).
  void ResizeBitmaps();
  void NeedBits(int32_t n);
  void ConfigureFiles(bool exclusive);
  bool UsesBlobFile() const;
  [[noreturn]] void Raise(uint16_t code) const;
  void TakeReadSlots(uint16_t& indexSlot, uint16_t& blobSlot);
  void ReleaseReadSlots(uint16_t& indexSlot, uint16_t& blobSlot);
  // Journals: a dead writer's rolled back before the files are read at
  // open, under the write lock; this process's own after a failed flush.
  // RecoverJournal waits for the locks as an open does; without wait (a
  // table of a dead transaction that no one asked for) it tries them once
  // and answers false when they are taken, or when the files cannot be had.
  bool RecoverJournal(bool wait = true);
  bool RollBackHotJournal();
  void RollBackOwnJournal();
  // A dead transaction over several tables whose journal here was put back:
  // its other tables follow, and its super journal goes once no journal
  // names it.
  void RollBackTransaction(const std::string& superJournal);
  // Another table of this database, by its journal's path, through handles
  // of its own: its journal rolled back when its locks can be had at once.
  bool RollBackOtherTable(const std::string& journal);
  // A table object of this database that is not open: named after a
  // journal's path, false when no table of this database has that journal.
  bool BindToJournal(const std::string& journal);
  // The files opened through the handlers (nothing read), the write lock
  // taken (waiting as an open does, or one attempt each) and action run
  // under it; false, nothing run, when without wait a lock is taken or a
  // file cannot be opened.
  bool UnderRawWriteLock(bool wait, const std::function<void()>& action);
  // The files that exist opened exclusively through the handlers (nothing
  // read), after a swap or a dead writer's journal was settled: no other
  // open of the table, here or in another process, until ReleaseTrio.
  // withoutRecords: the record file is gone (a drop cut off half-way).
  void HoldTrio(bool withoutRecords = false);
  void ReleaseTrio();
  void CheckIndexCounts();
  [[noreturn]] void RaiseDamaged(uint16_t code, const char* remark,
                                 const std::string& file = std::string()) const;
  // Sealing: a table of the disk (not temporary) binds its files together.
  // Each flush that changes the index or BLOB file gives it a new seal, and
  // the record file's header names both (TrioSeal); an open that finds
  // another pair (a copy's file, an older one) refuses the table.
  bool BindsFiles() const { return !inMemory_ && !temporary_; }
  void SealFiles(const TFlushOptions& options);
  // After a failed CreateFiles: closed, and the files it made deleted.
  void DropCreatedFiles();
  // The files' pages in the session's cache outlive a sound close and serve
  // the next open while the files and their counters are the same.
  bool KeepsFilePages() const;
  std::array<int32_t, 3> ChangeCounters() const;
  void KeepFilePages();
  void TakeKeptPages();
  // The record and index files, and the BLOB file when it is open.
  template <class Visit>
  void ForEachOpenFile(Visit visit) {
    visit(*dataFile_);
    visit(*indexFile_);
    if (blobFile_->IsOpen()) visit(*blobFile_);
  }

  TDataDirectory* database_;
  std::unique_ptr<TDataFile> dataFile_;
  std::unique_ptr<TIndexFile> indexFile_;
  std::unique_ptr<TBlobFile> blobFile_;
  TTableJournal journal_{*this};
  TRecordsBitmap* lockedHere_;    // OS locks this table holds
  TRecordsBitmap* cursorLocked_;  // records locked by a cursor of this process
  TRecordsBitmap* heldBack_;      // unlocks held back until the transaction ends
  std::string tableName_;
  uint16_t users_ = 0;
  uint16_t visibleUsers_ = 0;
  bool open_ = false;
  bool exclusive_ = false;
  bool readOnly_ = false;
  bool readOnlyAttribute_ = false;
  bool inMemory_ = false;
  bool temporary_ = false;
  bool heldResult_ = false;
  bool indexRecreated_ = false;
  bool repairOpen_ = false;
  bool tableReadLockHeld_ = false;
  bool readLockHeld_ = false;
  bool writeLockHeld_ = false;
  bool transactionLockHeld_ = false;
  bool transactionMode_ = false;
  bool written_ = false;
  uint16_t readIndexSlot_ = 0, readBlobSlot_ = 0;
  uint16_t tableReadIndexSlot_ = 0, tableReadBlobSlot_ = 0;
};
