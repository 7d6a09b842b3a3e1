// Sessions of the dataset layer. A session is the unit of engine settings
// and of isolation between threads: each thread that uses the engine works
// through its own TKluisSession, which owns one engine session while it is
// active, keeps the table passwords, the lock-retry settings and the folder
// for temporary tables, and holds the databases opened through it. All
// sessions of the process are registered in one TKluisSessionList; the first
// one, "Default", exists from the first use of the list. The list is
// thread-safe; a session is used by one thread at a time, and the engine-wide
// session lock serialises starting, stopping and settings across sessions.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "dbengine/dataset/component.h"
#include "dbengine/dataset/fields.h"
#include "kluis/kluisSession.h"

class TDataDirectory;
class TDataSession;
class TKluisDatabase;
class TKluisSession;

enum TSessionType : uint8_t { stLocal, stRemote };

using TKluisPasswordEvent = std::function<void(TKluisSession& sender, bool& continueOpen)>;
using TComponentEvent = std::function<void(TComponent& sender)>;

class TKluisSessionList {
 public:
  // The first session added becomes the default session.
  void AddSession(TKluisSession* session);
  void RemoveSession(TKluisSession* session);
  // An empty name: the default session; otherwise the first session of that
  // name (any case); nullptr when none.
  TKluisSession* FindSession(const std::string& name);
  // FindSession; "Session name %s is not valid." when none.
  TKluisSession& GetSession(const std::string& name);
  // Frees every session, the last first; the next use makes a new default.
  void FreeAll();
  TKluisSession* Default();
  size_t Count();
  // The engine-wide session lock.
  std::recursive_mutex& EngineLock() { return engineLock_; }
  // The lowest free auto-session number, marked used; and back.
  int TakeAutoSessionNumber();
  void ReleaseAutoSessionNumber(int number);

 private:
  friend TKluisSessionList& Sessions();
  void EnsureDefault();

  std::recursive_mutex lock_;
  std::recursive_mutex engineLock_;
  std::vector<TKluisSession*> sessions_;
  TKluisSession* default_ = nullptr;
  bool makingDefault_ = false;
  std::vector<bool> autoNumbers_;
};

// The process's session list, with its default session, from the first call.
TKluisSessionList& Sessions();
TKluisSession& DefaultSession();

class TKluisSession : public TComponent {
 public:
  explicit TKluisSession(TComponent* owner = nullptr);
  ~TKluisSession() override;

  std::string EngineVersion() const { return "3.24"; }
  bool Active() const { return dataSession_ != nullptr; }
  void SetActive(bool on);
  bool IsDefault() const { return isDefault_; }
  bool AutoSessionName() const { return autoSessionName_; }
  void SetAutoSessionName(bool on);
  const std::string& SessionName() const { return sessionName_; }
  void SetSessionName(const std::string& name);
  void SetName(const std::string& name) override;

  // Settings: passed at once to an active session, else when it starts.
  bool ForceBufferFlush() const { return forceBufferFlush_; }
  void SetForceBufferFlush(bool v);
  bool StrictChangeDetection() const { return strictChangeDetection_; }
  void SetStrictChangeDetection(bool v);
  uint8_t LockRetryCount() const { return lockRetryCount_; }
  void SetLockRetryCount(uint8_t v);
  uint16_t LockWaitTime() const { return lockWaitTime_; }
  void SetLockWaitTime(uint16_t v);
  TLockProtocol LockProtocol() const { return lockProtocol_; }
  void SetLockProtocol(TLockProtocol v);
  // Above 100 is ignored.
  uint16_t ProgressSteps() const { return progressSteps_; }
  void SetProgressSteps(uint16_t v);
  // Where temporary tables go; empty keeps the engine's own temporary folder.
  const std::string& PrivateDir() const { return privateDir_; }
  void SetPrivateDir(const std::string& dir);
  TSessionType SessionType() const { return sessionType_; }
  void SetSessionType(TSessionType type);
  // The default KeepConnection of the databases the session makes.
  bool KeepConnections = true;
  // Buffer settings handed to the engine session when it starts.
  int32_t RecordBufferMemory = 16384;
  int32_t IndexBufferMemory = 16384;
  int32_t MaxRecordBuffers = 8192;
  int32_t BlobBufferMemory = 32768;
  int32_t MaxBlobBuffers = 8192;

  TKluisPasswordEvent OnPassword;
  TComponentEvent OnStartup;

  // Table passwords (cut to 255 characters); an inactive session starts.
  void AddPassword(const std::string& password);
  void RemovePassword(const std::string& password);
  void RemoveAllPasswords();
  std::vector<std::string> Passwords();
  // Asked by the engine for a table none of the passwords opens: OnPassword,
  // else the password hook; true makes the engine try the passwords again.
  bool AskPassword();

  // The engine-wide lock, nested cheaply; an inactive session starts.
  void LockSession();
  void UnlockSession();

  // ---- databases ----
  // The database of that name (a component, or one the session makes for a
  // folder or "Memory"), connected, with one more user.
  TKluisDatabase& OpenDatabase(const std::string& name, TComponent* owner);
  void CloseDatabase(TKluisDatabase* database);
  TKluisDatabase* FindDatabase(const std::string& name, TComponent* owner);
  TKluisDatabase* FindDatabaseByName(const std::string& name);
  TDataDirectory* FindSharedDirectory(const std::string& name);
  void AddDatabase(TKluisDatabase* database);
  void RemoveDatabase(TKluisDatabase* database);
  size_t DatabaseCount() const { return databases_.size(); }
  TKluisDatabase* Databases(size_t i) const { return databases_[i]; }

  void CheckInactive() const;
  void UpdateSessionNames();
  void Notification(TComponent* component, TOperation operation) override;
  // The engine session while active.
  TDataSession* DataSession() const { return dataSession_; }

 private:
  friend class TKluisSessionList;
  // The list's default session, named "Default".
  explicit TKluisSession(TKluisSessionList& list);
  void Initialise();
  void Start();
  void Stop();
  // Runs set with the engine session under the session lock when active.
  void PassOn(const std::function<void(TDataSession&)>& set);
  void MakeAutoSessionName();

  TDataSession* dataSession_ = nullptr;
  std::vector<TKluisDatabase*> databases_;
  bool isDefault_ = false;
  bool autoSessionName_ = false;
  bool autoNaming_ = false;
  int autoNumber_ = -1;
  int lockDepth_ = 0;
  std::string sessionName_;
  bool forceBufferFlush_ = false;
  bool strictChangeDetection_ = false;
  uint8_t lockRetryCount_ = 15;
  uint16_t lockWaitTime_ = 100;
  TLockProtocol lockProtocol_ = lpPessimistic;
  uint16_t progressSteps_ = 20;
  std::string privateDir_;
  TSessionType sessionType_ = stLocal;
};

// Takes the session lock for its scope.
class TSessionLock {
 public:
  explicit TSessionLock(TKluisSession& session) : session_(session) { session_.LockSession(); }
  ~TSessionLock() { session_.UnlockSession(); }
  TSessionLock(const TSessionLock&) = delete;
  TSessionLock& operator=(const TSessionLock&) = delete;

 private:
  TKluisSession& session_;
};

// What every table cursor and statement the datasets open gets as its
// password handler: the session's AskPassword.
bool SessionPasswordHandler(TKluisSession& session);

// The size rule of field definitions: ftString, ftFixedChar, ftBytes and
// ftVarBytes 1-250, ftBCD 0-32, every other type 0; else "Invalid field size".
void CheckFieldSize(TFieldType type, int size);
// True for an empty text and a text naming a folder (it holds a drive colon
// or a path delimiter).
bool IsPathName(const std::string& text);
