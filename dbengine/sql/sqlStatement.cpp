// The statement handle: preparing, binding parameters and running a script.
#include "dbengine/sql/sqlStatement.h"

#include <cstring>

#include "dbengine/sql/sqlQuery.h"
#include "dbengine/sql/sqlSource.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"
#include "platform/scopeGuard.h"

// Runs a script of one or more SQL statements through a list of queries. Prepare parses and binds
// the first statement; Execute runs it, then parses, binds and runs the following ones from the
// same parser until the text ends, so Prepare has to come first. The front of the list is the main
// query, with sub-selects and UNION members behind it, and binding and execution go from back to
// front so that the main query finds their results ready. Parameter tokens are collected during
// parsing and receive their values just before each run.
TQueryStatement::TQueryStatement(TDataDirectory* database) : Database(database), Parser(this) {
  NewMainQuery();
}

TQueryStatement::~TQueryStatement() {
  // Sub-selects and UNION members (later in the list) before the queries using them.
  while (!Queries.empty())
    Queries.pop_back();
  Parameters.clear();
  Parser.ReleaseText();
}

// Expects an empty list, because the main query is taken from its front; with an older query left
// there, MainQuery would point to that one.
void TQueryStatement::NewMainQuery() {
  Queries.push_back(std::make_unique<TDataQuery>(this));
  MainQuery = Queries.front().get();
}

// Each query is allocated on its own, so the pointer stays valid while the list grows.
TDataQuery* TQueryStatement::AddQuery() {
  Queries.push_back(std::make_unique<TDataQuery>(this));
  return Queries.back().get();
}

void TQueryStatement::SetMaxRowCount(int32_t n) {
  if (n == MaxRowCount) return;
  MaxRowCount = n;
  if (MainQuery != nullptr) MainQuery->MaxRowCount = n;
}

bool TQueryStatement::RequestPassword() {
  // Without a handler the answer is false: no password is supplied.
  return password_ ? password_() : false;
}

void TQueryStatement::DoProgress(int percent, bool& abort) {
  if (progress_) progress_(*this, percent, abort);
}

int TQueryStatement::GetProgressStep() const {
  int step, remainder;
  Database->Session().GetProgressStep(step, remainder);
  return step;
}

bool TQueryStatement::ReturnsRows() const {
  return Kind == qkSelect;
}

namespace {
const char* const kPasswordMask = "********";
}  // namespace

// A token that starts at a recorded position is shown as the mask, so an error message does not
// repeat a password. The end token has no text to hide and is exempt.
std::string TQueryStatement::ErrorTokenText() const {
  const size_t at = Parser.TokenStart();
  for (size_t masked : MaskedTokens)
    if (masked == at && !Parser.IsToken(tkEnd)) return kPasswordMask;
  return Parser.GetTokenText();
}

void TQueryStatement::RaiseMasked(const EKluisEngineError& e) const {
  // The lexer's message on an unclosed quote or bracket echoes the rest of
  // the text: the password itself.
  std::string text = e.ErrorText;
  // The mask replaces what stands between the first " after '" (8 characters) and the last "' in
  // ", so a password that contains the closing words itself is still covered whole. A message such
  // as "Missing ' after 'abc' in x" becomes "Missing ' after '********' in x"; others pass
  // unchanged.
  const size_t from = text.find(" after '");
  const size_t to = text.rfind("' in ");
  if (text.rfind("Missing ", 0) == 0 && from != std::string::npos && to != std::string::npos &&
      to >= from + 8)
    text = text.substr(0, from + 8) + kPasswordMask + text.substr(to);
  TEngineErrorContext c;
  c.database = e.ErrorDatabaseName;
  c.table = e.ErrorTableName;
  c.text = text;
  RaiseEngineError(e.ErrorCode, c);
}

void TQueryStatement::AddParameter(TExpToken* token) {
  Parameters.push_back(token);
}

// The new query is appended behind the one being parsed, so it is bound and executed before it.
// The list keeps ownership of the pointer returned.
TExprSubQuery* TQueryStatement::ParseSubSelect(TExpressionParser&) {
  TDataQuery* query = AddQuery();
  query->RequestLive = true;
  query->ParseStatement(true, false, nullptr);
  return query;
}

void TQueryStatement::Prepare(std::string_view sql) {
  Parser.ErrorCode = KLUIS_SQLPARSE;
  Parser.ErrorTableName.clear();
  Parser.ContextName = "SQL statement";
  // A statement prepared again starts from an empty query list.
  if (Queries.size() != 1 || MainQuery->Kind != qkUnknown) {
    while (!Queries.empty())
      Queries.pop_back();
    NewMainQuery();
  }
  MaskedTokens.clear();
  Parser.SetText(sql);
  // Loads the first token, since ParseStatement starts at the current one.
  Parser.NextToken();
  Parameters.clear();
  // Stands outside the try block: parse errors leave unchanged, and only binding errors may be
  // redirected to the user's table.
  MainQuery->ParseStatement(false, false, nullptr);
  try {
    BindQueries();
  } catch (const EKluisEngineError& e) {
    RaiseAboutUserTable(e);
  }
}

// An error about a file that one of the queries made for itself would name a table the user does
// not know. It is raised again about the main query's user table; if there is none, or no query
// owns the file, the error goes on as it came.
void TQueryStatement::RaiseAboutUserTable(const EKluisEngineError& e) const {
  for (const auto& q : Queries) {
    if (!q->NamesOwnFile(e)) continue;
    const TSourceTable* user = MainQuery->UserTable();
    if (user == nullptr) break;
    RaiseEngineErrorAbout(e, user->TableName, user->DatabaseName);
  }
  throw e;
}

void TQueryStatement::BindQueries() {
  Kind = MainQuery->Kind;
  if (Kind == qkSelect) {
    MainQuery->RequestLive = RequestLive;
    MainQuery->MaxRowCount = MaxRowCount;
  } else {
    // The row limit and the choice of a live result apply to a SELECT only; other statements run
    // live and with -1 in place of the limit.
    MainQuery->RequestLive = true;
    MainQuery->MaxRowCount = -1;
  }
  for (size_t i = Queries.size(); i-- > 0;)
    Queries[i]->Bind();
  // Copied after the loop, once the main query has been bound.
  LiveResult = MainQuery->LiveResult;
  ResultIsSourceCursor = MainQuery->ResultIsSourceCursor;
  SelectAll = MainQuery->SelectAll;
}

// Fills tokens from the value at index first onward and stops when either the values or the tokens
// run out, so a shortage has to be checked by the caller.
uint16_t TQueryStatement::SetParams(const TParamValues& params, int first) {
  for (size_t i = 0; first + int(i) < params.count && i < Parameters.size(); ++i) {
    TExpToken* t = Parameters[i];
    const TFieldDesc& d = params.descriptors[first + int(i)];
    const uint8_t* at = params.values + uint16_t(d.Offset());
    t->DataType = d.Type();
    t->SubType = d.SubType();
    t->IsNull = at[0] == 0;
    if (d.Type() != kdtBlob) {
      t->SetDataSize(d.PhysicalSize());
      t->Scale = d.Scale();
      std::memcpy(t->Value(), at + 1, d.PhysicalSize());
      continue;
    }
    uint32_t length;
    const uint8_t* data;
    // A BLOB parameter holds a 4-byte length after the flag byte and then a pointer to the data,
    // which must stay valid during this call. Both are copied out with memcpy because they need
    // not be aligned.
    std::memcpy(&length, at + 1, 4);
    std::memcpy(&data, at + 5, sizeof data);
    const bool memo = d.SubType() == kstMemo;
    t->SetDataSize(static_cast<int32_t>(length + (memo ? 1 : 0)));
    // The zero fill supplies the memo's terminator: a length of 5 gives a size of 6 with a zero
    // last byte.
    t->ZeroValue(t->ReservedBytes());
    t->Scale = 0;
    if (length > 0) std::memcpy(t->Value(), data, length);
  }
  return 0;
}

TDataCursor* TQueryStatement::Execute(const TParamValues& params) {
  try {
    return ExecuteScript(params);
  } catch (const EKluisEngineError& e) {
    RaiseAboutUserTable(e);
  }
}

TDataCursor* TQueryStatement::ExecuteScript(const TParamValues& params) {
  if (params.count > 0) SetParams(params);
  TDataCursor* result = ExecuteQueries();
  int32_t rows = RowsAffected;
  // The total to which a ROLLBACK returns. After 3 rows, START TRANSACTION and 5 more, the total
  // is 8, and ROLLBACK sets it back to 3.
  int32_t checkpoint = rows;
  double time = ExecutionTime;
  // Values given beyond the first statement's parameters belong to the
  // statements after it, in order.
  size_t used = Parameters.size();
  while (!Parser.IsToken(tkEnd)) {
    while (!Queries.empty())
      Queries.pop_back();
    NewMainQuery();
    Parameters.clear();
    // The parser's text is not set again, so parsing goes on at the token where the previous
    // statement stopped.
    MainQuery->ParseStatement(false, false, nullptr);
    BindQueries();
    // With 5 values and 2 used by the first statement, a second one may take up to 3. A shortage
    // raises before that statement runs.
    if (used + Parameters.size() > size_t(std::max(params.count, 0)))
      RaiseSqlError("No value for parameter '?'");
    SetParams(params, static_cast<int>(used));
    used += Parameters.size();
    // ExecuteQueries leaves the failed statement's own count in RowsAffected; the guard adds the
    // rows of the statements before it.
    auto tellRows = platform::OnFailure([&] { RowsAffected += rows; });
    result = ExecuteQueries();
    tellRows.Dismiss();
    if (Kind == qkStartTransaction) {
      checkpoint = rows;
    } else if (Kind == qkRollback) {
      rows = checkpoint;
    } else {
      rows += RowsAffected;
    }
    time += ExecutionTime;
    ExecutionTime = time;
    RowsAffected = rows;
  }
  return result;
}

TDataCursor* TQueryStatement::ExecuteQueries() {
  double time = 0;
  int32_t rows;
  RowsAffected = 0;
  bool unions = false;
  for (const auto& q : Queries)
    unions = unions || q->HasUnion || q->IsUnionMember;
  // Runs from the last query down to index 1 and leaves the main query for later. The members of a
  // UNION stand behind its head, so they have run by the time the head merges them, and the order
  // is applied to the merged rows.
  for (size_t i = Queries.size(); i-- > 1;) {
    TDataQuery& q = *Queries[i];
    q.Execute();
    if (unions && q.HasUnion && !q.IsUnionMember) {
      q.ExecuteUnion();
      q.ApplyOrderBy();
    }
    time += q.ExecutionTime;
  }
  TDataCursor* result;
  auto tellRows = platform::OnFailure([this] {
    // What a failed statement left is still to be told (the rows it
    // committed, or holds in an enclosing transaction).
    RowsAffected = MainQuery->Kind == qkSelect ? 0 : MainQuery->RowsAffected;
  });
  result = MainQuery->Execute();
  tellRows.Dismiss();
  if (MainQuery->Kind == qkSelect && MainQuery->HasUnion && !MainQuery->IsUnionMember) {
    MainQuery->ExecuteUnion();
    MainQuery->ApplyOrderBy();
  }
  time += MainQuery->ExecutionTime;
  // The rows of the statement's own result: a UNION's once its members are
  // merged and their duplicates gone.
  rows = MainQuery->RowsAffected;
  ExecutionTime = time;
  RowsAffected = rows;
  return result;
}
