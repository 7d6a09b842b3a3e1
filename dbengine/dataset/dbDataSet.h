// TKluisDBDataSet: an engine dataset tied to a database component of a
// session by the names DatabaseName and SessionName. It holds the database
// while it needs it: while its cursor is open or a statement runs (use bit
// 0), for a table operation (3) and while it reads field (4) or index (5)
// definitions of a closed table. Used by its session's thread.
#pragma once

#include <cstdint>
#include <string>

#include "dbengine/dataset/kluisDataSet.h"

class TKluisDatabase;
class TKluisSession;

enum TDatabaseUse : int { duCursor = 0, duTableOperation = 3, duFieldDefs = 4, duIndexDefs = 5 };

class TKluisDBDataSet : public TKluisDataSet {
 public:
  explicit TKluisDBDataSet(TComponent* owner = nullptr);
  ~TKluisDBDataSet() override;

  // A database component's name, a folder, or "Memory"; only while closed.
  const std::string& DatabaseName() const { return databaseName_; }
  void SetDatabaseName(const std::string& name);
  // Empty: the default session.
  const std::string& SessionName() const { return sessionName_; }
  void SetSessionName(const std::string& name);
  // The database while the dataset holds it.
  TKluisDatabase* Database() const { return database_; }
  // The session SessionName names ("Session name %s is not valid.").
  TKluisSession& DBSession() const;
  // The database asks its datasets to close before it disconnects.
  virtual void CloseForDatabase() { Close(); }
  virtual void SetDatabaseUse(int bit, bool on);
  bool HoldsDatabase() const { return useBits_ != 0; }
  uint16_t UseBits() const { return useBits_; }

 protected:
  friend class TKluisSession;
  void OpenCursor() override;
  void CloseCursor() override;
  void BindDatabase();
  TKluisDatabase& GetDatabase();
  // A property the database depends on changes (the query lets go of its
  // statement first).
  virtual void DatabaseNameChanging() {}
  virtual void DatabaseNameChanged() {}
  void SetSessionNameValue(const std::string& name) { sessionName_ = name; }

  // Holds the database with a use bit for a scope.
  class TDatabaseHold {
   public:
    TDatabaseHold(TKluisDBDataSet& dataSet, int bit) : dataSet_(dataSet), bit_(bit) {
      dataSet_.SetDatabaseUse(bit_, true);
    }
    ~TDatabaseHold();
    TDatabaseHold(const TDatabaseHold&) = delete;
    TDatabaseHold& operator=(const TDatabaseHold&) = delete;

   private:
    TKluisDBDataSet& dataSet_;
    int bit_;
  };

 private:
  uint16_t useBits_ = 0;
  TKluisDatabase* database_ = nullptr;
  std::string databaseName_;
  std::string sessionName_;
};
