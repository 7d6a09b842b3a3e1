// TDataQuery: one parsed statement of an SQL text, the model that the parser
// fills and that binding and execution work on, with the small items it owns
// (select-list columns, ORDER BY and GROUP BY items, the targets and values of
// INSERT and UPDATE, the columns and indexes of the table statements). Parsing
// is sqlParser.cpp; source tables and joins sqlSource.h; SELECT execution
// sqlSelect.cpp; joins and WHERE sqlJoins.cpp; result columns, grouping and
// ordering sqlColumns.cpp. A query belongs to its statement and is used by the
// statement's thread only.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dbengine/kluisRecordSort.h"
#include "dbengine/sql/exprEval.h"
#include "dbengine/sql/exprHost.h"
#include "dbengine/sql/exprTree.h"
#include "dbengine/sql/sqlSource.h"
#include "kluis/kluisTypes.h"

class EKluisEngineError;
class TDataCursor;
class TDataDirectory;
class TQueryStatement;
class TSourceTable;
class TDataQuery;
struct TEvalContext;

enum TQueryKind : uint8_t {
  qkUnknown = 0,
  qkSelect = 1,
  qkInsert = 2,
  qkUpdate = 3,
  qkDelete = 4,
  qkCreateTable = 5,
  qkAlterTable = 6,
  qkDropTable = 7,
  qkCreateIndex = 8,
  qkDropIndex = 9,
  qkStartTransaction = 10,
  qkRollback = 11,
  qkCommit = 12,
};

enum TAggregateKind : uint8_t {
  akNone = 0,
  akSum = 1,
  akRunSum = 2,
  akMin = 3,
  akMax = 4,
  akAvg = 5,
  akCount = 6,
};

// One select-list item.
struct TResultField {
  explicit TResultField(TDataQuery* query) : Query(query) {}
  TDataQuery* Query;
  TSourceTable* SourceTable = nullptr;
  std::string ColumnName;
  std::string CorrelationName;
  std::string Alias;
  bool AliasIsDefault = true;
  bool IsExpression = false;
  uint8_t Aggregate = akNone;
  std::string ExpressionText;
  TExpTreePtr Expression;
  // Set by binding.
  uint16_t SourceFieldNumber = 0;
  uint8_t DataType = 0, SubType = 0;
  int32_t Size = 0;  // a string's size counts its terminating zero
  uint8_t Decimals = 0;
  uint16_t FieldNumber = 0;
  uint8_t ResultType = 0, ResultSubType = 0;
  int32_t ResultSize = 0;
  uint8_t ResultDecimals = 0;
  uint16_t CountColumn = 0;  // the hidden count column of an AVG
  bool CountStar = false;

  // The column name, which becomes the alias too while none is written.
  void SetColumnName(const std::string& name);
};

struct TOrderByField {
  explicit TOrderByField(TDataQuery* query) : Query(query) {}
  TDataQuery* Query;
  std::string ColumnName;
  std::string CorrelationName;
  uint16_t ColumnNumber = 0;  // 1-based; 0 until written or bound
  bool Descending = false;
};

struct TGroupByField {
  explicit TGroupByField(TDataQuery* query) : Query(query) {}
  TDataQuery* Query;
  std::string ColumnName;
  std::string CorrelationName;
  uint16_t ColumnNumber = 0;
};

// A target column of INSERT or UPDATE.
struct TUpdateField {
  explicit TUpdateField(TDataQuery* query) : Query(query) {}
  TDataQuery* Query;
  std::string ColumnName;
  std::string CorrelationName;
  std::string SourceText;
  TExpTreePtr Expression;
  // Set by binding: the target table's field.
  TSourceTable* SourceTable = nullptr;
  uint16_t SourceFieldNumber = 0;
  uint8_t DataType = 0, SubType = 0;
  int32_t Size = 0;
  uint8_t Decimals = 0;
};

// A value of INSERT or UPDATE.
struct TUpdateValue {
  explicit TUpdateValue(TDataQuery* query) : Query(query) {}
  TDataQuery* Query;
  std::string SourceText;
  TExpTreePtr Expression;
};

// A column of CREATE TABLE or ALTER TABLE.
struct TCreateField {
  explicit TCreateField(TDataQuery* query) : Query(query) {}
  TDataQuery* Query;
  std::string ColumnName;
  std::string NewName;
  uint16_t FieldNumber = 0;
  uint8_t DataType = 0, SubType = 0, Size = 0, Decimals = 0;
  std::string Description;
  bool DescriptionGiven = false;
  bool Required = false;
  bool RequiredGiven = false;
  uint8_t CharCase = 0;
  bool CharCaseGiven = false;
  std::string MinValue;
  bool MinGiven = false;
  std::string MaxValue;
  bool MaxGiven = false;
  std::string DefaultValue;
  bool DefaultGiven = false;
  bool IsAdd = false, IsRedefine = false, IsDrop = false;
  int16_t Position = 0;
  std::string SourceText;
  TExpTreePtr Column;

  // Name, number, type and size from the parsed column token.
  void AssignFromColumn(uint16_t fieldNumber);
};

// An index of CREATE INDEX, PRIMARY KEY or TEXT INDEX.
struct TCreateIndex {
  explicit TCreateIndex(TDataQuery* query) : Query(query) {}
  TDataQuery* Query;
  std::string IndexName;
  std::vector<std::string> ColumnNames;
  bool Descending = false;
  bool Unique = false;
  bool NoCase = false;
  uint8_t Compression = 0;
  bool IsAdd = false, IsRedefine = false, IsDrop = false;
  std::string ColumnText;
  TExpTreePtr Columns;  // chained through their left operands

  // One name per column token: its column name, or a string constant's text.
  void BuildColumnNames();
};

class TDataQuery : public TExprSubQuery {
 public:
  explicit TDataQuery(TQueryStatement* statement);
  ~TDataQuery() override;
  TDataQuery(const TDataQuery&) = delete;
  TDataQuery& operator=(const TDataQuery&) = delete;

  // ---- the statement model ----
  TQueryStatement* Statement;
  TDataDirectory* ResultDatabase = nullptr;
  bool Executed = false;
  bool IsSubQuery = false;
  uint8_t Kind = qkUnknown;
  bool Parenthesized = false;
  double ExecutionTime = 0;
  bool RequestLive = false;
  int32_t RowsAffected = 0;
  int32_t MaxRowCount = -1;
  bool Distinct = false;
  bool HasAverage = false;
  bool HasExpressionColumns = false;
  bool MultiTable = false;
  bool NoJoinOptimize = false;
  bool HasCondition = false;
  bool HasHaving = false;
  bool HasOrderBy = false;
  std::vector<std::unique_ptr<TOrderByField>> OrderBy;
  bool OrderByNoCase = false;
  bool HasGroupBy = false;
  std::vector<std::unique_ptr<TGroupByField>> GroupBy;
  bool AggregateOnly = false;
  bool CountStarOnly = false;
  bool HavingGiven = false;
  bool LiveResult = false;
  bool ResultIsSourceCursor = false;
  bool IntoMemory = false;
  bool InsertFromSelect = false;
  TDataQuery* InsertSource = nullptr;
  bool IsUnionMember = false;
  bool HasUnion = false;
  bool UnionAll = true;
  TDataQuery* NextUnion = nullptr;
  TDataQuery* UnionParent = nullptr;
  std::string TargetTableName;
  std::string IndexName;
  TDataCursor* ResultCursor = nullptr;
  bool WithLocks = false;
  TSourceTable* DrivingTable = nullptr;
  std::vector<std::unique_ptr<TSourceTable>> SourceTables;
  std::vector<std::unique_ptr<TSourceTable>> IdentityTables;
  std::vector<std::unique_ptr<TResultField>> ResultColumns;
  std::vector<std::unique_ptr<TUpdateField>> UpdateColumns;
  std::vector<std::unique_ptr<TUpdateValue>> UpdateValues;
  std::vector<std::unique_ptr<TCreateField>> CreateColumns;
  std::vector<std::unique_ptr<TCreateIndex>> CreateIndexes;
  std::unique_ptr<TCreateIndex> TextIndex;
  TExpTreePtr Condition;
  TExpTreePtr HavingCondition;
  bool Encrypted = false;
  std::string Password;
  uint16_t LanguageId = 0;
  uint16_t SortId = 0;
  uint16_t BlobBlockSize = 512;
  std::string Description;
  uint16_t UserMajorVersion = 1;
  uint16_t UserMinorVersion = 0;
  int32_t LastAutoInc = -1;
  bool NoAutoInc = false;
  bool NoBackup = false;
  int32_t CommitInterval = 0;
  bool CommitFlush = false;
  bool EncryptionGiven = false, LanguageGiven = false, SortGiven = false,
       BlobBlockSizeGiven = false, DescriptionGiven = false, UserMajorVersionGiven = false,
       UserMinorVersionGiven = false, CommitIntervalGiven = false;
  int32_t TopCount = -1;
  bool IfExists = false, IfNotExists = false;
  std::vector<std::string> StopWords;
  bool StopWordsGiven = false;
  std::bitset<256> SpaceChars, IncludeChars;
  bool SelectAll = false;

  // ---- execution state ----
  TExpTreePtr RowCondition;
  bool HasRowCondition = false;
  TExpTreePtr PostFilterCondition;
  bool HasPostFilter = false;
  bool HasBlobExpression = false;
  bool HasBlobColumns = false;
  bool OrderByIndexFound = false;
  uint8_t OrderByIndex = 255;
  bool OrderByHasExpression = false;
  bool OrderSatisfied = false;
  uint16_t HiddenColumnCount = 0;
  bool FirstGroupRow = false;
  TFilter* ResultFilter = nullptr;  // on ResultCursor: the comparison of IN (SELECT ...)

  // ---- model operations ----
  void Reset();
  static std::string StatementName(uint8_t kind);
  int GetProgressStep() const;
  // Closes and frees a canned result (a live one belongs to its source table)
  // and lets go of the result's database.
  void FreeResultCursor();

  // ---- parsing (sqlParser.cpp) ----
  void ParseStatement(bool isSubQuery, bool isUnionMember, TDataQuery* unionParent);

  // ---- binding and execution ----
  void Bind();
  // The result cursor of a SELECT (nil for the other kinds).
  TDataCursor* Execute();
  void ExecuteUnion();
  void ApplyOrderBy();

  // ---- TExprSubQuery: the query as the sub-select of IN ----
  int ResultColumnCount() override;
  bool ResolveSubSelectColumn(TExpToken* token) override;
  bool HasMatchingRow(TExpToken* comparison) override;
  // The distinct values of the result column, ascending, when they answer
  // "operand IN (this query)" for every outer row of this execution as a
  // list of constants would; nullptr otherwise.
  const std::vector<int64_t>* InValues(const TExpToken* operand, const TExpToken* column);

  // ---- shared by the units of the SQL engine ----
  // Whether an error names a file this query made for its own work: its
  // result table (not one INTO names) or a sort run in the session's
  // private folder.
  bool NamesOwnFile(const EKluisEngineError& e) const;
  // The table a failure of such a file is reported about: the first table
  // the statement names (the one it changes, or the first of FROM); nil
  // when it names none.
  const TSourceTable* UserTable() const { return TargetSource(); }
  TSourceTable* FindSourceTable(const std::string& correlationName) const;
  // The source table a column reference names (ambiguous names raise); nil
  // when none has it.
  TSourceTable* ResolveColumnReference(const std::string& correlation, const std::string& column,
                                       uint16_t& fieldNumber) const;
  // Binds a column token to its source table and field (the type checker's resolver).
  bool ResolveSourceColumn(TExpToken* token) const;
  bool IsMainQuery() const;
  // TOP and, for the main query, MaxRowCount: the rows the result may hold
  // (-1: all).
  int32_t ResultLimit() const;
  // The table a LASTAUTOINC or IDENT_CURRENT names, opened on first use.
  TSourceTable* AttachIdentityTable(const std::string& name);
  // The context of an evaluation on the current joined row.
  TEvalContext SourcesContext();
  TExpToken* EvaluateOnSources(const TExpToken* tree);
  // The same into a token the caller keeps from row to row.
  void EvaluateOnSourcesInto(const TExpToken* tree, TExpToken& result);
  TExpToken* EvaluateConstant(const TExpToken* tree);
  // Evaluates a condition on the current joined row: true only for TRUE.
  bool TestOnSources(const TExpToken* condition);
  void ReportProgress(int percent, bool& abort);
  // The column value callback of the expression evaluator over source tables.
  static void SourceColumnValue(void* context, void* row, TExpToken* result);

 private:
  // sqlParser.cpp
  void ParseEndOfStatement();
  void ParseSelect();
  void ParseResultColumn(TResultField& item);
  void ParseAlias(TResultField& item);
  void ParseInto();
  void CountOpenParentheses(int& count);
  std::string ParseTableReference(bool& inMemory, const std::string& missingMessage);
  void ParseCorrelationName(TSourceTable& table, const std::vector<const char*>& endWords);
  void ParseFromList(const std::vector<const char*>& endWords);
  void ParseJoins(uint16_t& tableNumber, int& openParentheses);
  void ParseWhere();
  TExpToken* ParseCondition(bool allowSubSelects);
  void ParseGroupBy();
  void ParseHaving();
  void ParseOrderBy();
  void ParseSelectOptions();

 public:
  void ParseTop();

 private:
  void ParseUnion();
  void ParseLanguage();
  void ParseEncryption();
  void CheckCorrelationName(const std::string& name, const TSourceTable* table) const;
  [[noreturn]] void RaiseExpected(const std::string& prefix) const;
  // INSERT, UPDATE, DELETE
  TSourceTable& AddTargetTable(TExpressionParser& p, const std::string& missing);
  void ParseInsert();
  void ParseParenthesizedSubSelect();
  void ParseUpdate();
  void ParseDelete();
  void ParseTargetColumn(TUpdateField& item, bool primaryOnly);
  void ParseValue(TUpdateValue& item);
  void ParseCommitOptions();
  // CREATE, ALTER, DROP
  void ParseIfNotExists();
  void ParseIfExists();
  void ParseTargetTable(const std::string& missing);
  std::string ParseValueToken();
  uint8_t ParseCharCase();
  void SkipConstraintName();
  void ParsePrimaryKeyWords();
  void ParseCreateTable();
  void ParseCreateIndex();
  void ParseAlterTable();
  void ParseAlterColumnOptions(TCreateField& field);
  void ParseDropTable();
  void ParseDropIndex();
  void ParseIndexName();
  void ParseColumnDefinition(TCreateField& field, bool typeRequired);
  void ParseIndexOptions(TCreateIndex& index);
  void ParseIndexColumn(TCreateIndex& index);
  void ParseIndexColumns(TCreateIndex& index);
  void ParseCompression(TCreateIndex& index);
  std::string ParseConstantText(const char* context, const char* empty);
  void ParseTableOptions();

  // sqlChange.cpp: INSERT, UPDATE and DELETE
  TSourceTable* TargetSource() const;
  // Whether this query, a sub-select of an UPDATE or DELETE, reads the table
  // the statement changes: its result is then made once, before the first
  // change, so every row is judged against the table as it was.
  bool ReadsChangedTable() const;
  // Whether this UPDATE or DELETE reads its target again under another name
  // in its FROM list: its rows are then all found before the first change
  // (ExecuteChangesAfterWalk).
  bool JoinsChangedTable() const;
  // Whether a table of this query other than skip is change's target.
  bool NamesTargetOf(const TDataQuery& change, const TSourceTable* skip) const;
  void BindChange();
  void BindTargetColumns();
  void BindInsertSelectValues();
  void CheckValueTypes();
  void ExecuteChange();
  void ExecuteInsertValues();
  void ExecuteInsertSelect();
  void ExecuteUpdate();
  void ExecuteDelete();
  void ExecuteChangesAfterWalk();
  // When every record the cursor shows is one the statement changes (one
  // table, no condition tested row by row): their locks taken ahead.
  void LockChangedRecordsAhead(TSourceTable& target);
  void PrepareChangeRows();
  void StoreValue(TDataCursor& cursor, const TUpdateField& column, const TUpdateValue& value,
                  TExpToken* v, uint8_t* record);

  // sqlTableStatements.cpp: CREATE, ALTER, DROP and the transaction statements
  void BindTableStatement();
  void ExecuteTableStatement();
  void ExecuteCreateTable();
  void ExecuteCreateIndex();
  void ExecuteAlterTable();
  void ExecuteDropTable();
  void ExecuteDropIndex();
  void ExecuteTransactionStatement();

  // sqlSelect.cpp
  void OpenSourceTables();
  void OpenIdentityTables();
  void RefreshSourceTables();
  void AllocateSourceRecords();
  bool CanReturnLiveResult() const;
  void FindOrderByIndex();
  void MapLiveResultColumns();
  void CreateResultCursor();
  void CreateResultTable();
  void ExecuteSelect();
  void ExecuteCannedSelect();
  void ExecuteAggregateSelect();
  void RemoveUnionDuplicates();
  void ClearSourceFilters();
  void BuildResultRow(uint8_t* record);
  void CopySourceColumns(uint8_t* record);
  void ComputeExpressionColumns(uint8_t* record);
  void LockSourceTables();
  void UnlockSourceTables();
  void FreeSourceBlobs();
  bool RowAccepted();
  template <class Row>
  void ForEachRow(Row row);
  // A condition of whole-number columns compared with constants (joined by
  // AND), tested on the source records' bytes instead of by the evaluator.
  // Compiled for one row loop, whose trees it points into.
  struct TQuickCondition {
    struct TComparison {
      const TSourceTable* table;
      const TFieldDesc* field;
      uint8_t op;
      int64_t value;
    };
    std::vector<TComparison> comparisons;
    bool usable = false;
    void Compile(const TExpToken* condition);
    bool Test() const;
  };
  TQuickCondition quickRow_, quickPost_;
  // How a result column that is not an expression is filled from its source.
  struct TCopyColumn {
    const TResultField* column = nullptr;
    TFieldDesc source;
    TFieldDesc result;
    // A number of the same type and size: its bytes are copied as they are.
    bool sameBytes = false;
  };
  void CopyBlob(TSourceTable& table, const TCopyColumn& column, uint8_t* record);
  void WriteResultBlob(const TFieldDesc& field, uint8_t* record, const void* data, uint32_t size);
  std::vector<TCopyColumn> copyPlan_;
  // StoreValue's buffer, kept for the next value.
  std::vector<uint8_t> storeBuffer_;
  // The operands of the row evaluations, kept from row to row.
  TEvalScratch evalScratch_;
  std::unique_ptr<TDataCursor> ownedResult_;  // a canned result

  // The sub-select's values for IN, gathered once per execution (sqlQuery.cpp):
  // where the outer value and the result column are whole numbers of one type
  // and the statement changes none of the tables the sub-select reads, the
  // result is the same for every outer row, and a value matches a row exactly
  // when it equals the column. Otherwise each test filters the result.
  enum TMatchSetState : uint8_t { msUnknown, msBuilt, msUnusable };
  TMatchSetState matchSetState_ = msUnknown;
  std::vector<int64_t> matchValues_;  // ascending, without NULLs
  bool matchHasNull_ = false;         // the result column holds a NULL
  void ForgetMatchSet();
  bool MatchSetAllowed(const TExpToken* operand, const TExpToken* column) const;
  void BuildMatchSet(const TExpToken* column);
  // True when the set answers IN for the operand (built on the first call).
  bool MatchSetReady(const TExpToken* operand, const TExpToken* column);

  // sqlJoins.cpp
  void AddDefaultJoins();
  void AnalyzeWhere();
  void SortSourceTables();
  void CheckJoins();
  void CheckConditions();
  void OptimizeWhere(int pass, bool bothPasses);
  bool ShouldReorderJoins();
  void ReorderJoins();
  bool FindFirstRow();
  bool FindNextRow();
  TSourceTable* reorderCandidate_ = nullptr;

 public:
  // sqlColumns.cpp (also used by the other units)
  void BindResultColumns();
  bool IsAggregateOnly() const;
  bool IsCountStarOnly() const;
  void BindOrderBy();
  void BindGroupBy();
  void CheckDistinct();
  void ComputeOrderSatisfied();
  void CheckHavingCondition();
  void BindHaving();
  TResultField* FindResultColumn(bool aggregatesAllowed, const std::string& name,
                                 const std::string& correlation) const;
  // The sort of the result table by columns (number, descending).
  TRecordSortRequest SortRequest(const std::vector<std::pair<uint16_t, bool>>& keys,
                                 bool noCase) const;
  TRecordSortRequest OrderByRequest() const;
  // An ORDER BY the rows can be sorted on their way into the result table;
  // the result's sorter for it, null when the result table cannot take one.
  bool SortOnFill() const;
  // Whether the rows may go to the statement's own table in one fill.
  bool FillInOrder() const;
  std::unique_ptr<TRecordSorter> StartSortedFill();
  // What SortResult sorts by; the grouping calls back into this query.
  TRecordSortRequest ResultSortRequest(const std::vector<std::pair<uint16_t, bool>>& keys,
                                       int32_t limit, bool distinct, bool grouping, bool noCase);
  // The sort of a result filled in arrival order: DISTINCT, then GROUP BY.
  TRecordSortRequest FillSortRequest(int32_t limit);
  void SortResult(const std::vector<std::pair<uint16_t, bool>>& keys, int32_t limit, bool distinct,
                  bool grouping, bool noCase);
  void AccumulateGroupRow(bool startsGroup, const uint8_t* row, uint8_t* group);
  void AccumulateAggregate(const TResultField& column, const TFieldDesc& field, uint8_t* group,
                           const uint8_t* row);
  // The column value callback over records of the result table.
  static void ResultColumnValue(void* context, void* row, TExpToken* result);
  void FinishGroupAverages(uint8_t* group);
  bool TestHaving(uint8_t* group);
  // Result record access by column (descriptors of the result table).
  const TFieldDesc& ResultDesc(uint16_t fieldNumber) const;
  std::vector<TFieldDesc> ResultDescs;  // every column of the result table, hidden ones too

  // Conditions: the join and filter machinery of sqlJoins.cpp.
  std::vector<TFilter*> PushDownFilters;
  uint8_t ConditionTables(const TExpToken* token, std::string& table);
  // The conditions went through the type check: each text constant that
  // names a column is that column by now, and one left a constant is text.
  bool conditionsTyped_ = false;
  // Each "column IN (sub-select)" of a source's condition whose sub-select
  // gives its values (InValues) as the list of those values, where an index
  // of the source then answers it.
  void ExpandInSelects(TExpToken* condition, TDataCursor& cursor);
  void PushDownCondition(int pass, bool bothPasses, const TExpToken* condition,
                         TSourceTable* table);
  // The conditions the first of two passes found an index answers: the
  // second pass leaves them without planning them again.
  std::vector<const TExpToken*> indexedInFirstPass_;
  void AddRowCondition(TExpToken* node);
  void AddPostFilterCondition(TExpToken* condition);
  TSourceTable* FindSourceTableOrRaise(const std::string& name) const;
};

// One change check per execution: each source table's read lock is taken when
// the execution starts (reading the headers another writer may have changed)
// and held until it ends, so the record and page reads in between need not ask
// again. A writer elsewhere waits for the statement, as it does for any read.
// A change statement holds it while it picks its rows (the filters it builds
// read index pages), not while it writes.
class TSourceReads {
 public:
  explicit TSourceReads(const TDataQuery& q);
  ~TSourceReads();
  TSourceReads(const TSourceReads&) = delete;
  TSourceReads& operator=(const TSourceReads&) = delete;

 private:
  std::vector<TDataCursor*> held_;
};
