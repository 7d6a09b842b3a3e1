// A database for SQL tests, built by code: tables defined by their columns and
// indexes, filled through the cursor with rows written as literal texts, and
// statements run to a plain table of texts (or the error they raise). Shared
// by the SQL tests and the logic-test runner.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/tempFolder.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisSession.h"
#include "kluis/kluisTypes.h"

class TQueryStatement;

struct TSqlColumn {
  std::string name = {};
  uint8_t type = kdtInteger;
  uint8_t size = 0;  // declared size of CHAR and BYTES
  uint8_t decimals = 0;
  uint8_t subType = 0;
};

struct TSqlIndex {
  std::string name = {};              // empty: the primary index
  std::vector<int16_t> fields = {};   // field numbers
  std::vector<bool> descending = {};  // per field (may be shorter)
  bool unique = false;
  bool caseInsensitive = false;
};

using TSqlValue = std::optional<std::string>;  // nullopt is NULL
using TSqlRow = std::vector<TSqlValue>;

// A result read whole: names, types and rows of texts (NULL reads "NULL").
struct TSqlResult {
  std::vector<std::string> names;
  std::vector<uint8_t> types;
  std::vector<std::vector<std::string>> rows;
  bool live = false;
  int32_t rowsAffected = 0;
};

struct TSqlRunOptions {
  bool requestLive = false;
  int32_t maxRowCount = -1;
  std::vector<TSqlValue> params = {};  // bound as text or NULL, typed by paramTypes
  std::vector<uint8_t> paramTypes = {};
  std::function<void(TQueryStatement&, int, bool&)> progress = {};
};

class TSqlTestDb {
 public:
  TSqlTestDb();
  // Under root (a memory file system makes many small tables cheap).
  explicit TSqlTestDb(const std::string& root);
  ~TSqlTestDb();

  void CreateTable(const std::string& name, const std::vector<TSqlColumn>& columns,
                   const std::vector<TSqlIndex>& indexes = {});
  void AddIndex(const std::string& table, const TSqlIndex& index);
  void Insert(const std::string& table, const std::vector<TSqlRow>& rows);
  void DropTable(const std::string& table);
  bool HasTable(const std::string& table);

  TSqlResult Query(const std::string& sql, const TSqlRunOptions& options = {});
  // The engine error a statement raises: its code and text ("" when none).
  std::string Error(const std::string& sql, const TSqlRunOptions& options = {});
  uint16_t ErrorCode(const std::string& sql, const TSqlRunOptions& options = {});

  TTempFolder folder;
  std::unique_ptr<TDataSession> session;
  TDataDirectory* db;
};

// The value of a field of a record as text (NULL reads "NULL"): numbers in
// the C form, dates yyyy-mm-dd, booleans TRUE/FALSE, BLOBs read whole.
std::string FieldText(TDataCursor& cursor, int position, uint8_t* record);
// Stores a literal text in a field of a record buffer (BLOBs through the
// cursor); nullopt stores NULL.
void PutFieldText(TDataCursor& cursor, int position, uint8_t* record, const TSqlValue& value);
// Reads every record of a result cursor.
TSqlResult ReadResult(TDataCursor& cursor);
// A statement's rows as "a|b|c" texts.
std::vector<std::string> QueryRows(TSqlTestDb& db, const std::string& sql);
