// TQueryStatement: the handle that runs SQL text against one database. The
// text may hold several statements separated by ";" (a script): Prepare parses
// and binds the first; Execute gives it its parameter values, runs it, then
// parses, binds and runs each further statement in turn. Parameters are bound
// by position across the whole script: each statement takes the values after
// those of the statements before it. A statement and everything it owns is
// used by one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "dbengine/sql/exprHost.h"
#include "dbengine/sql/exprParser.h"
#include "kluis/kluisTypes.h"

class TDataCursor;
class TDataDirectory;
class TDataQuery;

// The parameter values Execute binds: descriptor i gives parameter i's type,
// subtype, size (byte 88), scale (byte 89) and the offset of its value in the
// value buffer (bytes 90-91). At that offset: a byte, 1 for a value and 0 for
// NULL, then the value in record format, or for a BLOB a 32-bit length and a
// pointer to the bytes.
struct TParamValues {
  int count = 0;
  const TFieldDesc* descriptors = nullptr;
  const uint8_t* values = nullptr;
};

class TQueryStatement : public TExprParserOwner {
 public:
  using TPasswordCallback = std::function<bool()>;
  using TProgressCallback = std::function<void(TQueryStatement&, int percent, bool& abort)>;

  explicit TQueryStatement(TDataDirectory* database);
  ~TQueryStatement() override;
  TQueryStatement(const TQueryStatement&) = delete;
  TQueryStatement& operator=(const TQueryStatement&) = delete;

  TDataDirectory* Database;
  TExpressionParser Parser;
  TDataQuery* MainQuery = nullptr;
  std::vector<std::unique_ptr<TDataQuery>> Queries;
  std::vector<TExpToken*> Parameters;  // of the current statement, in text order
  uint8_t Kind = 0;
  double ExecutionTime = 0;
  bool RequestLive = false;
  int32_t MaxRowCount = -1;
  bool LiveResult = false;
  bool ResultIsSourceCursor = false;
  bool SelectAll = false;
  int32_t RowsAffected = 0;

  void SetMaxRowCount(int32_t n);
  void SetPasswordCallback(TPasswordCallback callback) { password_ = std::move(callback); }
  void SetProgressCallback(TProgressCallback callback) { progress_ = std::move(callback); }
  bool RequestPassword();
  void DoProgress(int percent, bool& abort);
  // The session's progress step (100 when it asks for none).
  int GetProgressStep() const;

  // Parses and binds the first statement of the text; nothing changes yet.
  // Kind then tells the statement's kind.
  void Prepare(std::string_view sql);
  // Whether the text holds further statements after the prepared one.
  bool HasMoreStatements() const { return !Parser.IsToken(tkEnd); }
  // A statement that gives rows (a SELECT) rather than a count.
  bool ReturnsRows() const;
  // Runs the prepared statement and the rest of the script; the result cursor
  // of the last statement when it was a SELECT, else nil. The cursor belongs
  // to the statement.
  TDataCursor* Execute(const TParamValues& params = {});
  // Copies values into the parameter tokens of the current statement, from
  // value first on; 0.
  uint16_t SetParams(const TParamValues& params, int first = 0);
  TDataQuery* AddQuery();

  // Positions of tokens that may be a password (ENCRYPTED WITH): a message
  // shows a mask instead of their text.
  std::vector<size_t> MaskedTokens;
  // The current token's text for a message, masked where it may be a password.
  std::string ErrorTokenText() const;
  // Raises the error again with any echo of the statement text masked.
  [[noreturn]] void RaiseMasked(const EKluisEngineError& e) const;

  // TExprParserOwner
  void AddParameter(TExpToken* token) override;
  TExprSubQuery* ParseSubSelect(TExpressionParser& parser) override;

 private:
  void NewMainQuery();
  void BindQueries();
  TDataCursor* ExecuteQueries();
  TDataCursor* ExecuteScript(const TParamValues& params);
  // Raises e again: naming the user's table when it names a file of the
  // statement's own work (a full temporary folder), else as it is.
  [[noreturn]] void RaiseAboutUserTable(const EKluisEngineError& e) const;

  TPasswordCallback password_;
  TProgressCallback progress_;
};
