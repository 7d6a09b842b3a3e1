// The query pool: ready-prepared queries on either catalogue, so a statement
// can run while the catalogue's own query is busy (nested loading, updates
// inside a loop). Queries are kept for the whole run and handed out again;
// zyl1's and zyl2's are never shared. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DataAccess/SQLstatements.h"

class TKluisQuery;

class TQueryPool {
 public:
  // statementText answers the text of a numbered statement (failing the
  // assertion for an unknown number).
  TQueryPool(std::string sessionName, std::function<std::string(int)> statementText);
  ~TQueryPool();
  TQueryPool(const TQueryPool&) = delete;
  TQueryPool& operator=(const TQueryPool&) = delete;

  void SetDatabaseDirs(const std::string& folder0, const std::string& folder1);
  // The first free query of the catalogue (a new one when none is free),
  // closed, live, holding statement n filled with args and marked in use.
  TKluisQuery& AcquireQuery(int catalogue, int n, const TSqlArgs& args);
  // The query must come from the pool (assertion); it is closed and free.
  void ReleaseQuery(TKluisQuery* query);
  size_t Count() const { return elts_.size(); }

 private:
  struct TElt;
  void PrepareElt(TElt& elt, int n, const TSqlArgs& args);

  std::string sessionName_;
  std::function<std::string(int)> statementText_;
  std::string folders_[2];
  std::vector<std::unique_ptr<TElt>> elts_;
};

// Fills the query's parameters, in order, with the values.
void BindStatementParams(TKluisQuery& query, const std::vector<TFieldValue>& values, int n);
