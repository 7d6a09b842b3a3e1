// The statement model's own operations: defaults, names, freeing the result,
// binding by kind, the execution frame and evaluation over the current rows,
// and the query as the sub-select of IN.
#include "dbengine/sql/sqlQuery.h"

#include <algorithm>
#include <chrono>

#include "dbengine/kluisCursorGuards.h"
#include "dbengine/kluisTable.h"
#include "dbengine/sql/exprEval.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/sqlSource.h"
#include "dbengine/sql/sqlStatement.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"

// Carries one statement from its defaults through binding and execution to its result, and lets a
// query answer IN as a sub-select. Bind settles where a SELECT's rows come from, either the
// driving table's own cursor or a separate result table, and Execute then runs the statement and
// hands back ResultCursor. Conditions and expressions are evaluated through one shared context,
// whose callback reads the current rows of the source tables. An IN test looks in a sorted set of
// whole numbers gathered from the result, or else filters the result cursor. Both depend on that
// cursor, so FreeResultCursor drops them with it.
TDataQuery::TDataQuery(TQueryStatement* statement) : Statement(statement) {}

TDataQuery::~TDataQuery() {
  StopWords.clear();
  // Every table loses its joins before the first table is destroyed, so no join is left while the
  // tables go one by one.
  for (auto& t : SourceTables)
    t->Joins.clear();
  // A live result is the driving table's cursor: it goes with the table.
  FreeResultCursor();
  SourceTables.clear();
  IdentityTables.clear();
}

// Without a parsed column nothing changes. A string's DataSize counts its terminating zero, so 21
// becomes a Size of 20; byte types keep their size, and other types get 0.
void TCreateField::AssignFromColumn(uint16_t fieldNumber) {
  if (!Column) return;
  ColumnName = Column->ColumnName;
  FieldNumber = fieldNumber;
  DataType = Column->DataType;
  SubType = Column->SubType;
  int32_t size = 0;
  if (DataType == kdtString) size = Column->DataSize - 1;
  if (DataType == kdtBytes || DataType == kdtVarBytes) size = Column->DataSize;
  Size = static_cast<uint8_t>(size);
  if (DataType == kdtBcd) Decimals = Column->Scale;
  // In a redefinition with a left operand, the token itself carries the new name and its left
  // operand the existing one, so ColumnName is overwritten with the name to look up.
  if (IsRedefine && Column->Left != nullptr) {
    NewName = Column->ColumnName;
    ColumnName = Column->Left->ColumnName;
  }
}

// The names follow the order of the chain through Left. The list is rebuilt from empty, so calling
// this twice adds no duplicates.
void TCreateIndex::BuildColumnNames() {
  ColumnNames.clear();
  for (const TExpToken* t = Columns.get(); t != nullptr; t = t->Left) {
    if (t->Kind == ekConstant && t->DataType == kdtString && !t->IsParameter)
      ColumnNames.push_back(t->ValueText());
    else
      ColumnNames.push_back(t->ColumnName);
  }
}

// Only flags, options and the links to other queries go back to their defaults. The lists of
// tables and columns, the condition trees and ResultCursor keep what they hold.
void TDataQuery::Reset() {
  Executed = false;
  IsSubQuery = false;
  Kind = qkUnknown;
  Parenthesized = false;
  ExecutionTime = 0;
  RequestLive = false;
  RowsAffected = 0;
  // -1 stands for no limit, here and in TopCount, because 0 is a real limit that ResultLimit
  // passes on.
  MaxRowCount = -1;
  Distinct = HasAverage = HasExpressionColumns = MultiTable = NoJoinOptimize = false;
  HasCondition = HasHaving = HasOrderBy = OrderByNoCase = HasGroupBy = false;
  AggregateOnly = CountStarOnly = HavingGiven = LiveResult = ResultIsSourceCursor = false;
  IntoMemory = InsertFromSelect = false;
  InsertSource = nullptr;
  IsUnionMember = HasUnion = false;
  UnionAll = true;
  NextUnion = UnionParent = nullptr;
  TargetTableName.clear();
  IndexName.clear();
  WithLocks = false;
  Encrypted = false;
  Password.clear();
  LanguageId = SortId = 0;
  BlobBlockSize = 512;
  Description.clear();
  UserMajorVersion = 1;
  UserMinorVersion = 0;
  LastAutoInc = -1;
  NoAutoInc = NoBackup = false;
  CommitInterval = 0;
  CommitFlush = false;
  EncryptionGiven = LanguageGiven = SortGiven = BlobBlockSizeGiven = DescriptionGiven = false;
  UserMajorVersionGiven = UserMinorVersionGiven = CommitIntervalGiven = false;
  TopCount = -1;
  IfExists = IfNotExists = false;
  StopWords.clear();
  StopWordsGiven = false;
  SpaceChars.reset();
  IncludeChars.reset();
  SelectAll = false;
}

std::string TDataQuery::StatementName(uint8_t kind) {
  // The order must follow the values of TQueryKind: 5 gives CREATE TABLE and 12 COMMIT.
  static const char* const kNames[] = {
      "UNKNOWN",           "SELECT",      "INSERT",     "UPDATE",       "DELETE",
      "CREATE TABLE",      "ALTER TABLE", "DROP TABLE", "CREATE INDEX", "DROP INDEX",
      "START TRANSACTION", "ROLLBACK",    "COMMIT"};
  // A kind past the table, such as 13, reads as UNKNOWN instead of running off the array.
  return kind < std::size(kNames) ? kNames[kind] : kNames[0];
}

int TDataQuery::GetProgressStep() const {
  return Statement->GetProgressStep();
}

bool TDataQuery::IsMainQuery() const {
  return this == Statement->MainQuery;
}

int32_t TDataQuery::ResultLimit() const {
  int32_t limit = TopCount;
  // The smaller limit wins: TOP 10 with a MaxRowCount of 5 gives 5. A missing TOP is tested apart,
  // since the minimum of -1 and 5 would be -1, which means all rows.
  if (IsMainQuery() && MaxRowCount >= 0)
    limit = limit < 0 ? MaxRowCount : std::min(limit, MaxRowCount);
  return limit;
}

// Only a result held in ownedResult_ is closed here; for a live one just the pointer is dropped.
// All pointers end up null, so a second call does nothing more.
void TDataQuery::FreeResultCursor() {
  if (ownedResult_) {
    try {
      // The destructor comes through here too, and an exception leaving a destructor would end the
      // process.
      ownedResult_->Close();
    } catch (const EKluisEngineError&) {
      // Freeing cannot report; a temporary table goes when its files close.
    }
    ownedResult_.reset();
  }
  ResultCursor = nullptr;
  ResultFilter = nullptr;
  // The gathered IN values describe the rows of the result just dropped, so the next result must
  // not be tested against them.
  ForgetMatchSet();
  if (ResultDatabase != nullptr) {
    ResultDatabase->Session().CloseDatabase(ResultDatabase);
    ResultDatabase = nullptr;
  }
}

// ---- binding -----------------------------------------------------------------------------------

void TDataQuery::Bind() {
  switch (Kind) {
    case qkSelect:
      break;
    case qkInsert:
    case qkUpdate:
    case qkDelete:
      BindChange();
      return;
    default:
      BindTableStatement();
      return;
  }
  if (Distinct && HasGroupBy) Distinct = false;
  // The order matters: columns are bound against open tables, and the aggregate tests below look
  // at bound columns.
  OpenSourceTables();
  BindResultColumns();
  OpenIdentityTables();
  if (!HasGroupBy) {
    // This test comes before AggregateOnly can set HasGroupBy, so SELECT SUM(x) with HAVING but no
    // GROUP BY is still refused.
    if (HasHaving) RaiseSqlError("A GROUP BY clause must exist in order to use the HAVING clause");
    AggregateOnly = IsAggregateOnly();
    // A select list of aggregates alone counts as grouped from here on. AggregateOnly then keeps
    // BindGroupBy from running, as there are no GROUP BY columns to bind.
    if (AggregateOnly) HasGroupBy = true;
    CountStarOnly = IsCountStarOnly();
  }
  if (RequestLive) FindOrderByIndex();
  if (CanReturnLiveResult()) {
    LiveResult = ResultIsSourceCursor = true;
    if (HasCondition) AnalyzeWhere();
    SortSourceTables();
    // The rows of a sub-select or union member are used up inside the statement, so its cursor is
    // not marked as a result handed to a user.
    if (!IsSubQuery && !IsUnionMember) {
      DrivingTable->Cursor->SetQueryResult(true);
      // Closing a query result takes a visible user off the table.
      DrivingTable->Cursor->Table()->AddVisibleUser();
    }
    MapLiveResultColumns();
    // The cursor is borrowed from the driving table and ownedResult_ stays empty, which keeps
    // FreeResultCursor from closing it.
    ResultCursor = DrivingTable->Cursor.get();
    ResultCursor->SetIndexNumber(OrderByIndexFound ? OrderByIndex : 255);
    return;
  }
  // From here the result gets a cursor and table of its own, created last, once columns, grouping
  // and ordering are settled.
  LiveResult = ResultIsSourceCursor = false;
  AllocateSourceRecords();
  AddDefaultJoins();
  if (HasCondition) AnalyzeWhere();
  if (HasHaving) {
    CheckHavingCondition();
    BindHaving();
  }
  SortSourceTables();
  CheckJoins();
  if (HasOrderBy) BindOrderBy();
  if (HasGroupBy && !AggregateOnly) {
    BindGroupBy();
  } else if (Distinct) {
    CheckDistinct();
  }
  CreateResultCursor();
  CreateResultTable();
}

// ---- execution ---------------------------------------------------------------------------------

TDataCursor* TDataQuery::Execute() {
  // A steady clock is not moved by changes to the system time. ExecutionTime is in seconds, and an
  // exception leaves its earlier value in place.
  const auto start = std::chrono::steady_clock::now();
  switch (Kind) {
    case qkSelect:
      ExecuteSelect();
      break;
    case qkInsert:
    case qkUpdate:
    case qkDelete:
      ExecuteChange();
      break;
    default:
      ExecuteTableStatement();
      break;
  }
  if (Kind != qkSelect) {
    ExecutionTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return nullptr;
  }
  ExecutionTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return ResultCursor;
}

void TDataQuery::ReportProgress(int percent, bool& abort) {
  Statement->DoProgress(percent, abort);
  // A cancelled statement has no complete result to give.
  if (abort) RaiseSqlError("Execution of the " + StatementName(Kind) + " statement was aborted");
}

// Being static, the callback finds its table through the token, where binding put it. The row
// argument goes unused because each source table reads its own current record.
void TDataQuery::SourceColumnValue(void* context, void*, TExpToken* result) {
  auto* source = static_cast<TSourceTable*>(result->SourceTable);
  if (source == nullptr) {
    (void)context;
    RaiseSqlError("Invalid column name '" + result->ColumnName + "'");
  }
  source->ReadColumn(result);
}

// The context points at this query and its evalScratch_, so it must not outlive the query.
TEvalContext TDataQuery::SourcesContext() {
  return {nullptr, this, SortId, LanguageId, SourceColumnValue, &evalScratch_};
}

// The caller owns the returned token and must free it, as TestOnSources does through TExpTreePtr.
TExpToken* TDataQuery::EvaluateOnSources(const TExpToken* tree) {
  return EvaluateNode(tree, SourcesContext()).release();
}

void TDataQuery::EvaluateOnSourcesInto(const TExpToken* tree, TExpToken& result) {
  EvaluateNodeInto(tree, SourcesContext(), result);
}

TExpToken* TDataQuery::EvaluateConstant(const TExpToken* tree) {
  return EvaluateExpression(tree, nullptr, this, SortId, LanguageId, SourceColumnValue);
}

bool TDataQuery::TestOnSources(const TExpToken* condition) {
  TExpTreePtr v(EvaluateOnSources(condition));
  // A NULL condition rejects the row: with x NULL, x = 5 is neither true nor false, and only TRUE
  // passes.
  return !v->IsNull && exprvalue::Truth(v.get());
}

TSourceTable* TDataQuery::AttachIdentityTable(const std::string& name) {
  for (const auto& t : IdentityTables)
    if (ExprSameName(t->Reference, name)) return t.get();
  // The list holds pointers, so a table handed out earlier keeps its address when the list grows.
  IdentityTables.push_back(std::make_unique<TSourceTable>(this));
  TSourceTable& t = *IdentityTables.back();
  t.SetTableName(name);
  t.Open(false);
  return &t;
}

// ---- the query as a sub-select -----------------------------------------------------------------

int TDataQuery::ResultColumnCount() {
  return static_cast<int>(ResultColumns.size());
}

bool TDataQuery::ResolveSubSelectColumn(TExpToken* token) {
  if (ResultColumns.empty()) return false;
  const TResultField& c = *ResultColumns.front();
  // The rows of a live result are records of the source table, so the token gets the source
  // field's number and type. Otherwise it gets those of the result table's column.
  if (LiveResult) {
    TFieldDesc f;
    if (c.SourceTable == nullptr || !c.SourceTable->FieldByNumber(c.SourceFieldNumber, f))
      return false;
    token->FieldNumber = static_cast<uint16_t>(f.FieldNumber());
    token->TableName = c.CorrelationName;
    token->DataType = f.Type();
    token->SubType = f.SubType();
    token->DataSize = f.IsAutoInc() ? 4 : f.PhysicalSize();
    token->Scale = f.Type() == kdtBcd ? f.Decimals() : 0;
    return true;
  }
  token->FieldNumber = c.FieldNumber;
  token->TableName = c.CorrelationName;
  token->DataType = c.ResultType;
  token->SubType = c.ResultSubType;
  token->DataSize = c.ResultSize;
  token->Scale = c.ResultDecimals;
  return true;
}

void TDataQuery::ForgetMatchSet() {
  matchSetState_ = msUnknown;
  matchValues_.clear();
  matchHasNull_ = false;
}

namespace {
// The cursor's field of the number, as a filter on it reads the field.
bool CursorField(TDataCursor& cursor, uint16_t number, TFieldDesc& f) {
  // Fields are fetched by position but looked up by number, and the two need not agree. When
  // nothing matches, f is left holding the last field read.
  for (int p = 1; p <= cursor.GetFieldCount(); ++p) {
    cursor.GetFieldDesc(p, f);
    if (f.FieldNumber() == int16_t(number)) return true;
  }
  return false;
}
}  // namespace

bool TDataQuery::MatchSetAllowed(const TExpToken* operand, const TExpToken* column) const {
  // A filter of an earlier test narrows the result.
  if (ResultFilter != nullptr || !IsWholeNumberType(column->DataType) ||
      operand->DataType != column->DataType)
    return false;
  TFieldDesc f;
  if (!CursorField(*ResultCursor, column->FieldNumber, f) || f.Type() != column->DataType ||
      f.Computed())
    return false;
  // A live result tests its rows again as they change. A change statement
  // changes only its target, and a sub-select reading that has a result of
  // its own, made before the first change (ReadsChangedTable).
  const TDataQuery& main = *Statement->MainQuery;
  // INSERT is not among the kinds accepted, so a sub-select under it filters the result for each
  // test.
  if (main.Kind == qkSelect) return !main.LiveResult;
  return main.Kind == qkUpdate || main.Kind == qkDelete;
}

void TDataQuery::BuildMatchSet(const TExpToken* column) {
  TDataCursor& cursor = *ResultCursor;
  TFieldDesc f;
  CursorField(cursor, column->FieldNumber, f);
  std::vector<uint8_t> record(cursor.RecordBufferSize());
  {
    TCursorRead read(cursor);
    cursor.SetToBegin();
    while (cursor.GetNextRecord(record.data())) {
      // As a filter reads it: an AUTOINC field is never NULL.
      const uint8_t* at = record.data() + f.Offset();
      // Other fields start with a byte that is zero for NULL, with the value right behind it; an
      // AUTOINC value is read from its own fixed place in the record.
      if (f.IsAutoInc())
        matchValues_.push_back(kluis::GetI32(record.data(), kluis::kAutoIncOffset));
      else if (at[0] != 0)
        matchValues_.push_back(WholeNumberAt(f.Type(), at + 1));
      else
        matchHasNull_ = true;
    }
    cursor.SetToBegin();
    read.Done();
  }
  // Removing duplicates and the later binary search both need ascending order. Rows 7, 3, NULL, 7
  // leave the values 3 and 7, with matchHasNull_ set.
  std::sort(matchValues_.begin(), matchValues_.end());
  matchValues_.erase(std::unique(matchValues_.begin(), matchValues_.end()), matchValues_.end());
  matchSetState_ = msBuilt;
}

bool TDataQuery::MatchSetReady(const TExpToken* operand, const TExpToken* column) {
  if (ResultCursor == nullptr) return false;
  // The first operand decides for the whole execution: msUnusable stays until ForgetMatchSet, so
  // the checks and the reading of the result are not repeated for each outer row.
  if (matchSetState_ == msUnknown) {
    if (MatchSetAllowed(operand, column)) {
      BuildMatchSet(column);
    } else {
      matchSetState_ = msUnusable;
    }
  }
  // The type is compared again because a later operand may differ from the one the set was built
  // for.
  return matchSetState_ == msBuilt && operand->DataType == column->DataType;
}

// The list still belongs to this query and holds good only until ForgetMatchSet empties it.
const std::vector<int64_t>* TDataQuery::InValues(const TExpToken* operand,
                                                 const TExpToken* column) {
  // A NULL operand matches what the filter says a NULL matches, which the
  // values alone cannot tell where the result holds NULLs.
  return MatchSetReady(operand, column) && !matchHasNull_ ? &matchValues_ : nullptr;
}

bool TDataQuery::HasMatchingRow(TExpToken* comparison) {
  if (ResultCursor == nullptr || comparison == nullptr || comparison->Right == nullptr)
    return false;
  const TExpToken* operand = comparison->Left;
  // A NULL is no number: the filter says what it matches.
  if (MatchSetReady(operand, comparison->Right) && !operand->IsNull)
    return std::binary_search(matchValues_.begin(), matchValues_.end(),
                              WholeNumberAt(operand->DataType, operand->Value()));
  // (result column) = (outer value) as a filter of the result: an index of a
  // live result answers it.
  TExpTreePtr test(PopExpToken());
  test->Kind = ekBinaryOperator;
  test->OpCode = comparison->OpCode;
  test->Text = comparison->Text;
  test->DataType = kdtBoolean;
  test->DataSize = 2;
  // The sides are exchanged: the result column goes to the left and the outer value to the right.
  test->Left = PopExpToken();
  test->Left->Assign(*comparison->Right);
  test->Left->Kind = ekColumn;
  // The copy must stand as a plain column of the result, so links to operands, source table and
  // sub-query are cleared.
  test->Left->Left = test->Left->Right = nullptr;
  test->Left->Arguments.clear();
  test->Left->SourceTable = nullptr;
  test->Left->SubQuery = nullptr;
  test->Right = PopExpToken();
  test->Right->Assign(*comparison->Left);
  // The outer value is fixed as a constant, so the tree serves one outer row and is built again
  // for the next.
  test->Right->Kind = ekConstant;
  test->Right->Left = test->Right->Right = nullptr;
  test->Right->Arguments.clear();
  test->Left->Parent = test->Right->Parent = test.get();
  TExpToken* prepared =
      PrepareFilterTree(test.get(), this, ResultColumnValue, true, false, SortId, LanguageId);
  TDataCursor& cursor = *ResultCursor;
  // The first test adds the filter, and later ones only exchange its expression, so filters do not
  // pile up on the cursor.
  if (ResultFilter != nullptr) {
    cursor.SetFilterExpression(prepared, ResultFilter);
  } else {
    TFilterOptions options;
    options.allowCostDecisions = false;
    options.estimateCosts = false;
    options.evaluateLast = true;
    options.expression = prepared;
    ResultFilter = cursor.SetFilter(nullptr, options);
    cursor.ActivateFilter(ResultFilter);
  }
  // With the filter active, the count covers only matching rows, so one is enough for IN to hold.
  return cursor.GetRecordCount() > 0;
}
