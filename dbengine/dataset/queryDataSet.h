// TKluisQuery: SQL text run against a database. It keeps the text and the
// parameters named in it, prepares a statement handle, passes the parameter
// values and runs it; a statement that gives rows opens the query on its
// result, which reads (and, for a live result, edits the source table) like a
// table. A data source ties the parameters without a value to the master's
// fields of the same name, and the query runs again when the master moves.
// Used by its session's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dbengine/dataset/dataLinks.h"
#include "dbengine/dataset/dbDataSet.h"
#include "dbengine/dataset/params.h"

class TKluisQuery;
class TQueryStatement;

using TQueryProgressEvent =
    std::function<void(TKluisQuery& sender, uint16_t percentDone, bool& abortQuery)>;

// The link of a parameterised query to its master's data source.
class TKluisQueryDataLink : public TDetailDataLink {
 public:
  explicit TKluisQueryDataLink(TKluisQuery& query) : query_(query) {}
  TDataSet* GetDetailDataSet() override;

 protected:
  void ActiveChanged() override;
  void RecordChanged(TField* field) override;
  void CheckBrowseMode() override;

 private:
  TKluisQuery& query_;
};

class TKluisQuery : public TKluisDBDataSet {
 public:
  explicit TKluisQuery(TComponent* owner = nullptr);
  ~TKluisQuery() override;

  std::string EngineVersion() const { return "3.24"; }

  // The SQL text (lines joined by line breaks). A new text closes and
  // unprepares the query and parses the parameters again, keeping the values
  // of those whose names stay.
  const std::string& SQL() const { return sql_; }
  void SetSQL(const std::string& text);
  // The text the engine gets: each named parameter replaced by "?".
  const std::string& Text() const { return sqlText_; }
  // Parse ":name" parameters out of the text (else the text goes unchanged).
  bool ParamCheck() const { return paramCheck_; }
  void SetParamCheck(bool on) { paramCheck_ = on; }
  TParams& Params() { return params_; }
  // Copies the values of the parameters of the same name.
  void SetParams(const TParams& other) { params_.AssignValues(other); }
  TParam& ParamByName(const std::string& name) { return params_.ParamByName(name); }

  // Ask for a live result: the source table's own records, editable.
  bool RequestLive = false;
  int32_t MaxRowCount() const { return maxRowCount_; }
  void SetMaxRowCount(int32_t n);
  // Refuse edits; becomes true when the engine hands back a read-only result
  // and stays so until the caller sets it back (while closed).
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool on);

  bool Prepared() const { return statement_ != nullptr; }
  // Prepares (parses and binds) the text, or lets the statement go; only
  // while closed.
  void SetPrepared(bool on);
  void Prepare() { SetPrepared(true); }
  // Lets the statement go, and the database when only the statement held it.
  void UnPrepare();

  // Runs the text: a statement that gives rows leaves the query open on its
  // result; any other leaves it closed and unprepared.
  void ExecSQL();
  // Rows changed (or given) by the last run, and the seconds it took.
  int32_t RowsAffected() const { return rowsAffected_; }
  double ExecutionTime() const { return executionTime_; }

  // ---- master/detail ----
  TDataSource* DataSource() const { return dataLink_.DataSource(); }
  // "Circular data links are not allowed." for a source that leads back here.
  void SetDataSource(TDataSource* source);
  TDataSource* GetDataSource() const override { return dataLink_.DataSource(); }
  // For each parameter named after a master field: that field, and this
  // query's field of the same name when there is one.
  void GetDetailLinkFields(std::vector<TField*>& masterFields, std::vector<TField*>& detailFields);

  TQueryProgressEvent OnQueryProgress;

  void CloseForDatabase() override;
  void SetDatabaseUse(int bit, bool on) override;

 protected:
  TDataCursor* CreateCursor() override;
  void InitFieldDefs() override;
  bool GetCanModify() const override;
  void DatabaseNameChanging() override;

 private:
  friend class TKluisQueryDataLink;
  void QueryChanged();
  void PrepareStatement();
  TDataCursor* PrepareAndExecute(bool opening);
  void SetParamsFromMaster();
  TDataCursor* Execute();
  // The master moved or changed: the query runs again with its values.
  void RefreshParams();

  std::unique_ptr<TQueryStatement> statement_;
  std::string sql_;
  std::string sqlText_;
  // The parameter of each "?" of the text, in order; or, for a text taken
  // without the parse, the parameters in list order.
  std::vector<size_t> placeholders_;
  bool bindInOrder_ = false;
  TParams params_;
  TKluisQueryDataLink dataLink_;
  int32_t maxRowCount_ = -1;
  int32_t rowsAffected_ = 0;
  double executionTime_ = 0;
  bool paramCheck_ = true;
  bool readOnly_ = false;
  // ExecSQL opens the query on the cursor it already has.
  bool executing_ = false;
  TDataCursor* executedCursor_ = nullptr;
};
