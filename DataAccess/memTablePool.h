// The memory-table pool: in-memory tables of ids (one integer field memID
// with a primary index) that statements join with through "memory
// memIDs_<n>", so the children of many parents are read with one statement.
// Tables are numbered in the order they are made and handed out again,
// empty. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

class TKluisTable;

class TMemTablePool {
 public:
  explicit TMemTablePool(std::string sessionName);
  ~TMemTablePool();
  TMemTablePool(const TMemTablePool&) = delete;
  TMemTablePool& operator=(const TMemTablePool&) = delete;

  // The first free table, else a new one; open and marked in use.
  TKluisTable& AcquireTable();
  // The table must come from the pool (assertion); it is emptied and free.
  void ReleaseTable(TKluisTable& table);
  size_t Count() const { return tables_.size(); }

 private:
  struct TMemTable;
  std::string sessionName_;
  int counter_ = 0;
  std::vector<std::unique_ptr<TMemTable>> tables_;
};
