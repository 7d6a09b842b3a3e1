// TKluisDatabase: names a database (a folder holding tables, or the in-memory
// database "Memory") for the datasets of one session. Connecting it has the
// session's engine session open (or share) the engine database of that
// folder; every dataset naming the database opens its cursors there, and the
// database closes them all before it disconnects. Transactions belong to the
// engine database: every database component of the session connected to the
// same folder shares one. Used by its session's thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dbengine/dataset/component.h"
#include "dbengine/dataset/sessions.h"

class TDataDirectory;
class TKluisDBDataSet;

class TKluisDatabase : public TComponent {
 public:
  // Owned by a session it belongs to that session, else to the default one.
  explicit TKluisDatabase(TComponent* owner = nullptr);
  ~TKluisDatabase() override;

  std::string EngineVersion() const { return "3.24"; }
  bool Connected() const { return handle_ != nullptr; }
  void SetConnected(bool on);
  void Open();
  void Close();
  const std::string& DatabaseName() const { return databaseName_; }
  void SetDatabaseName(const std::string& name);
  // The folder; only while closed.
  const std::string& Directory() const { return directory_; }
  void SetDirectory(const std::string& directory);
  // May share the engine database of another connected database of the
  // session with the same name.
  bool HandleShared = false;
  bool KeepConnection() const { return keepConnection_; }
  // Turned off while no dataset uses the database, it closes.
  void SetKeepConnection(bool on);
  const std::string& SessionName() const { return sessionName_; }
  void SetSessionName(const std::string& name);
  TComponentEvent BeforeConnect;

  virtual void StartTransaction();
  // flush: the tables' files are forced to disk.
  virtual void Commit(bool flush = false);
  virtual void Rollback();
  bool InTransaction() const;

  void CheckActive() const;
  void CheckInactive() const;
  void CheckDatabaseName() const;
  void BindSession(bool required);
  void CheckDatabaseNameUnique(const std::string& name);
  void CloseDataSets();

  TKluisSession* Session() const { return session_; }
  TDataDirectory* Handle() const { return handle_; }
  bool CreatedBySession() const { return createdBySession_; }
  // Closing its datasets: the last one's release must not free it.
  bool Closing() const { return closing_; }
  int32_t UseCount() const { return useCount_; }
  size_t DataSetCount() const { return dataSets_.size(); }
  void AddDataSet(TKluisDBDataSet* dataSet);
  void RemoveDataSet(TKluisDBDataSet* dataSet);

 private:
  friend class TKluisSession;
  void SetSession(TKluisSession* session);
  // Its session is being freed: closed, and bound to the default session
  // unless the default itself goes.
  void SessionGone(bool wasDefault);

  std::vector<TKluisDBDataSet*> dataSets_;
  bool createdBySession_ = false;
  bool sharedHandle_ = false;
  int32_t useCount_ = 0;
  TDataDirectory* handle_ = nullptr;
  TKluisSession* session_ = nullptr;
  std::string databaseName_;
  std::string directory_;
  std::string sessionName_;
  bool keepConnection_ = true;
  bool closing_ = false;
};
