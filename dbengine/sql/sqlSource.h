// Source tables and joins of a statement: the tables a statement reads, where
// their references may point, their cursors and current records, and the
// nested loops that enumerate joined rows (for each row of a table, each of
// its joins filters its target's cursor with the join condition, the row's
// values standing in as constants). Used by the statement's thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dbengine/sql/exprHost.h"
#include "dbengine/sql/exprTree.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisTypes.h"

class TDataCursor;
class TDataDirectory;
class TFilter;
class TDataQuery;
class TSourceTable;

enum TJoinKind : uint8_t { jkPlain = 0, jkInner = 1, jkLeftOuter = 2, jkRightOuter = 3 };

// Where a table reference leads: a table of the statement's database, of the
// in-memory database, or of another database folder the session has open (or
// its private folder). Anything else raises 11949 naming the reference.
struct TTableLocation {
  std::string directory;  // with a trailing '/'; empty for the in-memory database
  std::string table;      // without directory and extension ".DAT"
  bool inMemory = false;
};
TTableLocation LocateTable(TDataDirectory& statementDatabase, const std::string& reference,
                           bool inMemory);
// Whether two folders of table locations are one (links resolved).
bool SameFolder(const std::string& a, const std::string& b);

// A record's field into an evaluation result token: value, size and NULL flag
// (a BLOB read whole through the cursor; an AUTOINC field of a zero-filled
// record, a table at its end, is NULL).
void ReadRecordField(TDataCursor& cursor, const TFieldDesc& field, uint8_t* record,
                     TExpToken* result);

// The whole-number types (SMALLINT, WORD, INTEGER, LARGEINT) and a value of
// one of them read from its bytes.
bool IsWholeNumberType(uint8_t type);
int64_t WholeNumberAt(uint8_t type, const uint8_t* value);

// The whole BLOB of a record's field (by position), opened with the options
// and freed again, also after an error.
std::string ReadRecordBlob(TDataCursor& cursor, int position, uint8_t* record,
                           const TBlobOpenOptions& options = {});

class TTableJoin {
 public:
  TTableJoin(TSourceTable* source, TSourceTable* target, TExpToken* condition, uint8_t kind);
  ~TTableJoin();
  TTableJoin(const TTableJoin&) = delete;
  TTableJoin& operator=(const TTableJoin&) = delete;

  TSourceTable* Source;
  uint8_t Kind;
  TSourceTable* Target;
  TExpTreePtr Condition;
  TFilter* Filter = nullptr;  // on the target's cursor

  void AddCondition(uint8_t kind, TExpToken* condition);
  void ReverseCondition();
  // A copy of the condition with the source side evaluated into constants.
  TExpToken* BuildFilterExpression() const;
  // The expression (taken over) as the target cursor's filter.
  void ApplyFilter(TExpToken* expression);
  void DropFilter();
  bool FindMatch();

 private:
  // Positions the target for the source's current row: by the records of the
  // expression's key range where an index answers it with one range and the
  // target has no other filter (the rows and their order a filter would give),
  // else through the filter.
  void PositionTarget();
  bool SeekTarget(const TExpToken* expression);
};

class TSourceTable : public TExprSource {
 public:
  explicit TSourceTable(TDataQuery* query);
  ~TSourceTable() override;
  TSourceTable(const TSourceTable&) = delete;
  TSourceTable& operator=(const TSourceTable&) = delete;

  TDataQuery* Query;
  TDataDirectory* Database = nullptr;
  std::unique_ptr<TDataCursor> Cursor;
  bool InMemory = false;
  uint16_t JoinLevel = 0;
  uint16_t TableNumber = 0;
  std::string Reference;  // as written
  std::string DatabaseName;
  std::string TableName;
  std::string CorrelationName;
  uint16_t RecordSize = 0;
  std::vector<uint8_t> RecordBuffer;
  std::vector<std::unique_ptr<TTableJoin>> Joins;
  bool AtEnd = false;
  // Set by the join that positions this table through an index: the records
  // of the current positioning (ascending) and the next one to read.
  bool Seeking = false;
  std::vector<int32_t> SeekRecords;
  size_t SeekNext = 0;

  void SetTableName(const std::string& reference);
  void SetCorrelationName(const std::string& name);
  void Open(bool requestLive);
  void AllocRecordBuffer();
  void FreeRecordBuffer();
  // The table's field by name (ignoring case) or number; false when absent.
  bool FindField(const std::string& name, TFieldDesc& desc) const;
  bool FieldByNumber(uint16_t number, TFieldDesc& desc) const;
  // The field itself (no copy), or nullptr.
  const TFieldDesc* FieldOfNumber(uint16_t number) const;
  bool FirstColumn(TFieldDesc& desc) const;
  // The field's value in the record buffer into a token (type, size, NULL).
  void ReadColumn(TExpToken* result);

  void AddJoin(uint8_t kind, TExpToken* condition, TSourceTable* target);
  void SetJoinLevels();
  bool HasJoinTo(const TSourceTable* table) const;

  void First();
  void Next();
  bool FindFirst(uint8_t kind);
  bool FindNext();
  bool FindFromCurrent();

  // TExprSource
  bool TextContainsWords(const std::string& words, const std::string& text) override;
  int32_t CountTextOccurrences(const std::string& words, const std::string& text) override;
  int32_t LastAutoIncValue() override;

 private:
  bool AdvanceJoins(int i);
  bool MatchJoins();
  void PositionJoinsAtEnd();
  std::vector<TFieldDesc> fields_;         // by position
  std::vector<int16_t> positionOfNumber_;  // field number -> position, 0 when none
};
