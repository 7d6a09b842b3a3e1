// TDataDirectory: one database of one session: a directory of table trios, or
// the in-memory database. Keeps the tables open in it (one shared TDataTable
// per table and kind), opens, creates, renames and deletes tables for cursors,
// makes temporary table names and runs the database-wide transaction. Used by
// its session's thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dbengine/kluisTable.h"

class TDataSession;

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

  // Each answers 0 or a negative engine error code (the cursor raises it).
  int32_t OpenTable(const std::string& name, bool inMemory, bool exclusive, bool temporary,
                    bool sqlSource, bool sqlResult, bool clone, TDataTable*& table);
  int32_t CreateTable(const std::string& name, bool inMemory, bool temporary,
                      const TTableDefinition& definition, TDataTable*& table);
  int32_t CloseTable(TDataTable* table, bool closeFlag, bool sqlSource, bool sqlResult);
  int32_t RenameTable(const std::string& name, bool inMemory, const std::string& newName,
                      bool backup);
  int32_t DeleteTable(const std::string& name, bool inMemory);
  bool TableExists(const std::string& name, bool inMemory);
  std::string MakeTempTableName(bool inMemory);
  // A file name of the directory (given a trailing '/') made of the thread-id
  // prefix, a counter from 0 and the extension, that exists nowhere yet.
  static std::string MakeTempFileName(const std::string& directory, const std::string& extension,
                                      bool inMemory);

  void StartTransaction();
  void Commit(bool end, bool flush);
  void Rollback();

  TDataTable* FindTable(const std::string& name, bool inMemory) const;
  size_t OpenTableCount() const { return tables_.size(); }

 private:
  void FreeTable(TDataTable* table);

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
