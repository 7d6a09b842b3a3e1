// TDataDirectory: one database of one session: a directory of table trios, or
// the in-memory database. Keeps the tables open in it (one shared TDataTable
// per table and kind), opens, creates, renames and deletes tables for cursors,
// makes temporary table names and runs the database-wide transaction. Used by
// its session's thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "kluis/kluisError.h"
#include "kluis/kluisTableDefs.h"

class TDataSession;
class TDataTable;
class TSuperJournal;

// How a cursor opens a table.
struct TTableOpenOptions {
  bool inMemory = false;   // a table of the in-memory database
  bool exclusive = false;  // no other open of the table, in any process
  bool temporary = false;  // its buffers are dropped, not written, at close
  bool sqlSource = false;  // a statement reads or writes the table through it
  bool sqlResult = false;  // a statement's own cursor
  bool clone = false;      // a clone of an exclusive cursor joins its source
  bool repair = false;     // for verify and repair (TDataTable::SetRepairOpen)
};

struct TTableCreateOptions {
  bool inMemory = false;
  bool temporary = false;
};

// The same sqlSource and sqlResult as the open; discard drops the buffers of
// a temporary table instead of writing them.
struct TTableCloseOptions {
  bool discard = false;
  bool sqlSource = false;
  bool sqlResult = false;
};

class TDataDirectory {
 public:
  TDataDirectory(TDataSession* session, std::string directory, bool inMemory);
  ~TDataDirectory();
  TDataDirectory(const TDataDirectory&) = delete;
  TDataDirectory& operator=(const TDataDirectory&) = delete;

  TDataSession& Session() const { return *session_; }
  // With a trailing '/'; empty for the unnamed in-memory database.
  const std::string& GetDirectory() const { return directory_; }
  std::string GetDatabaseName() const { return directory_; }
  bool InMemory() const { return inMemory_; }
  bool InTransaction() const { return inTransaction_; }

  void AddUser() { ++users_; }
  // Never below 0; the answer is the count left.
  uint16_t RemoveUser() {
    if (users_ > 0) --users_;
    return users_;
  }
  uint16_t Users() const { return users_; }

  // Membership lists kept only when the session tracks (no ownership).
  void AddCursor(void* cursor);
  void RemoveCursor(void* cursor);
  void AddStatement(void* statement);
  void RemoveStatement(void* statement);
  size_t CursorCount() const { return cursors_.size(); }

  // Tables for cursors. Each raises EKluisEngineError naming the table and
  // the database; 11013 when the table is in use in a way that conflicts
  // (exclusive on either side, or a create, rename or delete of an open one).
  TDataTable* OpenTable(const std::string& name, const TTableOpenOptions& options);
  TDataTable* CreateTable(const std::string& name, const TTableDefinition& definition,
                          const TTableCreateOptions& options = {});
  // The table is let go also when its close fails.
  void CloseTable(TDataTable* table, const TTableCloseOptions& options = {});
  void RenameTable(const std::string& name, const std::string& newName, bool inMemory = false);
  // Renames the table's files to the same name with the extensions .DBK,
  // .IBK and .BBK.
  void BackupTable(const std::string& name, bool inMemory = false);
  void DeleteTable(const std::string& name, bool inMemory = false);
  bool TableExists(const std::string& name, bool inMemory);
  std::string MakeTempTableName(bool inMemory);
  // A file name of the directory (given a trailing '/') made of the thread-id
  // prefix, a counter from 0 and the extension, that exists nowhere yet.
  static std::string MakeTempFileName(const std::string& directory, const std::string& extension,
                                      bool inMemory);

  void StartTransaction();
  void Commit(const TCommitOptions& options = {});
  void Rollback();

  TDataTable* FindTable(const std::string& name, bool inMemory) const;
  // Super journals of dead commits that no journal names are removed (see
  // TDataTable::RemoveUnnamedSuperJournal); the session does it when it
  // opens the database.
  void RemoveDeadSuperJournals();
  size_t OpenTableCount() const { return tables_.size(); }

 private:
  void FreeTable(TDataTable* table);
  [[noreturn]] void RaiseFor(const std::string& table, uint16_t code) const;
  // The error again for the table as named by the caller, its remark kept.
  [[noreturn]] void RaiseFor(const std::string& table, const EKluisEngineError& e) const;
  // CloseTable with its failure handed back instead of raised.
  std::exception_ptr CloseTableCatching(TDataTable* table, const TTableCloseOptions& options);
  void RenameOrBackup(const std::string& name, bool inMemory, const std::string& newName,
                      bool backup);
  // A commit's super journal when more than one of its tables has changes
  // to write, written and named in their journals; none otherwise.
  void BeginSuperJournal(const std::vector<TDataTable*>& order,
                         std::unique_ptr<TSuperJournal>& super);
  // After the commit point the kept journals end; before it (a failure)
  // every table is put back and the super journal goes.
  void EndSuperJournal(const std::vector<TDataTable*>& order, TSuperJournal& super);

  TDataSession* session_;
  std::string directory_;
  bool inMemory_;
  std::vector<std::unique_ptr<TDataTable>> tables_;
  std::vector<void*> cursors_, statements_;
  uint16_t users_ = 0;
  bool inTransaction_ = false;
};

namespace kluis {
// The first five digits of the current thread's id, made positive.
std::string ThreadIdPrefix();
}  // namespace kluis
