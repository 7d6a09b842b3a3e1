// The session list, sessions and the component utility routines.
#include "dbengine/dataset/sessions.h"

#include <algorithm>

#include "dbengine/dataset/database.h"
#include "dbengine/dataset/dbDataSet.h"
#include "dbengine/dataset/passwordDialog.h"
#include "dbengine/kluisUtils.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisEngine.h"
#include "kluis/kluisError.h"

// ---- the session list ---------------------------------------------------------

TKluisSessionList& Sessions() {
  // Made on first use and never torn down at exit: its sessions may outlive
  // any static of the program, and the engine closes its tables itself.
  static TKluisSessionList* list = new TKluisSessionList();
  // Checked at each call, not only the first: after FreeAll, or once the default session is
  // destroyed, the next call makes a new one.
  list->EnsureDefault();
  return *list;
}

TKluisSession& DefaultSession() {
  return *Sessions().Default();
}

void TKluisSessionList::EnsureDefault() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  // The mutex is recursive, so a call to Sessions() by the same thread while the default is being
  // made gets this far; makingDefault_ keeps it from making a second one. Other threads wait at
  // the lock.
  if (default_ != nullptr || makingDefault_) return;
  makingDefault_ = true;
  try {
    new TKluisSession(*this);  // registers itself; freed by FreeAll
  } catch (...) {
    // Reset on failure, or no later call would try again.
    makingDefault_ = false;
    throw;
  }
  makingDefault_ = false;
}

void TKluisSessionList::AddSession(TKluisSession* session) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  // The first session, or the first one added while there is no default, takes that role.
  if (sessions_.empty() || default_ == nullptr) {
    default_ = session;
    session->isDefault_ = true;
  }
  sessions_.push_back(session);
}

void TKluisSessionList::RemoveSession(TKluisSession* session) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  sessions_.erase(std::remove(sessions_.begin(), sessions_.end(), session), sessions_.end());
  if (default_ == session) default_ = nullptr;
}

TKluisSession* TKluisSessionList::FindSession(const std::string& name) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  // An empty name means the default session, which may be null here.
  if (name.empty()) return default_;
  for (TKluisSession* s : sessions_)
    if (kluis::SameName(s->SessionName(), name)) return s;
  return nullptr;
}

TKluisSession& TKluisSessionList::GetSession(const std::string& name) {
  TKluisSession* s = FindSession(name);
  if (s == nullptr) throw EDatabaseError("Session name " + name + " is not valid.");
  return *s;
}

void TKluisSessionList::FreeAll() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  // The loop ends because each session's destructor takes it out of the list through
  // RemoveSession, which enters the recursive lock again. Going from the back normally leaves the
  // default session, added first, until last; the others run on the engine it started.
  while (!sessions_.empty()) {
    TKluisSession* s = sessions_.back();
    FreeAndNil(s);
  }
  default_ = nullptr;
}

TKluisSession* TKluisSessionList::Default() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  return default_;
}

size_t TKluisSessionList::Count() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  return sessions_.size();
}

// Gives the lowest free number, growing the list only when none is free. With 0, 1 and 2 taken and
// 1 released, the next call gives 1 again.
int TKluisSessionList::TakeAutoSessionNumber() {
  std::lock_guard<std::recursive_mutex> guard(engineLock_);
  for (size_t i = 0; i < autoNumbers_.size(); ++i)
    if (!autoNumbers_[i]) {
      autoNumbers_[i] = true;
      return static_cast<int>(i);
    }
  autoNumbers_.push_back(true);
  return static_cast<int>(autoNumbers_.size() - 1);
}

void TKluisSessionList::ReleaseAutoSessionNumber(int number) {
  std::lock_guard<std::recursive_mutex> guard(engineLock_);
  // A number outside the list is ignored, such as the -1 of a session without an automatic name.
  if (number >= 0 && size_t(number) < autoNumbers_.size()) autoNumbers_[size_t(number)] = false;
}

// ---- sessions -----------------------------------------------------------------

TKluisSession::TKluisSession(TComponent* owner) : TComponent(owner) {
  // Checked before the session joins the list: a constructor that throws runs no destructor, so
  // nothing would take the session out again.
  if (owner != nullptr)
    for (size_t i = 0; i < owner->ComponentCount(); ++i) {
      auto* other = dynamic_cast<TKluisSession*>(owner->Components(i));
      if (other != nullptr && other != this && other->AutoSessionName())
        throw EDatabaseError("This auto-session already exists.");
    }
  // The default session comes first, whatever is made.
  Sessions().AddSession(this);
  AnnounceInsert();
}

// For the default session only. It gets the list as an argument because it is made from inside
// EnsureDefault, which Sessions() itself calls.
TKluisSession::TKluisSession(TKluisSessionList& list) : TComponent(nullptr) {
  sessionName_ = "Default";
  list.AddSession(this);
}

TKluisSession::~TKluisSession() {
  BeginDestroy();
  try {
    SetActive(false);
  } catch (const std::exception&) {
    // A destructor reports nothing; the engine has let go of what it could.
  }
  if (autoSessionName_) Sessions().ReleaseAutoSessionNumber(autoNumber_);
  Sessions().RemoveSession(this);
  // Walks a copy, so databases_ may change while the databases are told; one that has moved to
  // another session by then is passed over.
  for (TKluisDatabase* db : std::vector<TKluisDatabase*>(databases_))
    if (db->session_ == this) db->SessionGone(isDefault_);
}

void TKluisSession::CheckInactive() const {
  if (Active()) throw EDatabaseError("Cannot perform this operation on an active session.");
}

void TKluisSession::SetActive(bool on) {
  if (on == Active()) return;
  if (on)
    Start();
  else
    Stop();
}

void TKluisSession::Start() {
  std::lock_guard<std::recursive_mutex> guard(Sessions().EngineLock());
  // Asked again under the lock, as another thread may have started the session since SetActive
  // looked.
  if (Active()) return;
  // Runs before the name is checked and while the session is still inactive, so the handler can
  // still give it a name.
  if (OnStartup) OnStartup(*this);
  if (sessionName_.empty()) throw EDatabaseError("Session name is missing.");
  // Only the default session starts the engine, so it must be active before another can create its
  // data session.
  if (!isDefault_) DefaultSession().SetActive(true);
  try {
    if (isDefault_) {
      StartEngine();
      dataSession_ = GetEngineSession();
    } else {
      dataSession_ = CreateDataSession();
    }
    // Values set while the session was inactive were only stored, as PassOn does nothing then;
    // here they reach the engine.
    TDataSession& s = *dataSession_;
    if (!privateDir_.empty()) s.SetPrivateDir(kluis::Utf8Cut(privateDir_, 255));
    s.SetStrictChangeDetection(strictChangeDetection_);
    s.SetForceBufferFlush(forceBufferFlush_);
    s.SetLockRetryCount(lockRetryCount_);
    s.SetLockWaitTime(lockWaitTime_);
    s.SetLockProtocol(lockProtocol_);
    s.SetProgressSteps(progressSteps_);
    s.RecordBufferMemory = RecordBufferMemory;
    s.IndexBufferMemory = IndexBufferMemory;
    s.MaxRecordBuffers = MaxRecordBuffers;
    s.BlobBufferMemory = BlobBufferMemory;
    s.MaxBlobBuffers = MaxBlobBuffers;
    s.SetRemote(sessionType_ == stRemote);
  } catch (...) {
    // Takes back a start that failed halfway; without a data session Stop returns at once.
    Stop();
    throw;
  }
}

void TKluisSession::Stop() {
  std::lock_guard<std::recursive_mutex> guard(Sessions().EngineLock());
  if (dataSession_ == nullptr) return;
  // The engine works on one current session at a time; closing the databases below must act on
  // this one.
  SetEngineSession(dataSession_);
  for (size_t i = databases_.size(); i-- > 0;) {
    // Closing one database may remove others from the list too. With five, if handling index 4
    // removes two, three are left: index 3 is skipped and the loop goes on at 2.
    if (i >= databases_.size()) continue;
    TKluisDatabase* db = databases_[i];
    // A database the session made for itself is freed; one made by the program is only closed, as
    // it belongs to its owner.
    if (db->CreatedBySession())
      FreeAndNil(db);
    else
      db->Close();
  }
  if (isDefault_) {
    StopEngine();
  } else {
    FreeDataSession(dataSession_);
    TKluisSession* d = Sessions().Default();
    // The freed data session must not stay the engine's current one, so the default's takes its
    // place.
    SetEngineSession(d != nullptr ? d->dataSession_ : nullptr);
  }
  dataSession_ = nullptr;
}

void TKluisSession::LockSession() {
  if (lockDepth_ > 0) {
    ++lockDepth_;
    return;
  }
  std::recursive_mutex& engine = Sessions().EngineLock();
  engine.lock();
  lockDepth_ = 1;
  try {
    // Either way the session is active when the lock is held, so code under a TSessionLock can use
    // dataSession_ at once. Locking an inactive session therefore starts it.
    if (Active())
      SetEngineSession(dataSession_);
    else
      SetActive(true);
  } catch (...) {
    // A failed start leaves nothing locked, so the caller must not unlock after an exception.
    lockDepth_ = 0;
    engine.unlock();
    throw;
  }
}

void TKluisSession::UnlockSession() {
  // An unlock without a lock is ignored; of nested ones, only the last lets go of the engine.
  if (lockDepth_ <= 0) return;
  if (--lockDepth_ == 0) Sessions().EngineLock().unlock();
}

void TKluisSession::PassOn(const std::function<void(TDataSession&)>& set) {
  // An inactive session must not be started just for a setting: the setter has stored the value,
  // and Start passes it on.
  if (!Active()) return;
  TSessionLock lock(*this);
  set(*dataSession_);
}

void TKluisSession::SetForceBufferFlush(bool v) {
  if (v == forceBufferFlush_) return;
  forceBufferFlush_ = v;
  PassOn([v](TDataSession& s) { s.SetForceBufferFlush(v); });
}

void TKluisSession::SetStrictChangeDetection(bool v) {
  if (v == strictChangeDetection_) return;
  strictChangeDetection_ = v;
  PassOn([v](TDataSession& s) { s.SetStrictChangeDetection(v); });
}

void TKluisSession::SetLockRetryCount(uint8_t v) {
  if (v == lockRetryCount_) return;
  lockRetryCount_ = v;
  PassOn([v](TDataSession& s) { s.SetLockRetryCount(v); });
}

void TKluisSession::SetLockWaitTime(uint16_t v) {
  if (v == lockWaitTime_) return;
  lockWaitTime_ = v;
  PassOn([v](TDataSession& s) { s.SetLockWaitTime(v); });
}

void TKluisSession::SetLockProtocol(TLockProtocol v) {
  if (v == lockProtocol_) return;
  lockProtocol_ = v;
  PassOn([v](TDataSession& s) { s.SetLockProtocol(v); });
}

void TKluisSession::SetProgressSteps(uint16_t v) {
  // Steps above 100 are ignored without an error, and the old value stays.
  if (v > 100 || v == progressSteps_) return;
  progressSteps_ = v;
  PassOn([v](TDataSession& s) { s.SetProgressSteps(v); });
}

void TKluisSession::SetPrivateDir(const std::string& dir) {
  if (dir == privateDir_) return;
  privateDir_ = dir;
  PassOn([&dir](TDataSession& s) { s.SetPrivateDir(kluis::Utf8Cut(dir, 255)); });
}

void TKluisSession::SetSessionType(TSessionType type) {
  CheckInactive();
  sessionType_ = type;
}

void TKluisSession::SetSessionName(const std::string& name) {
  // While automatic naming is on, only MakeAutoSessionName may change the name; it sets
  // autoNaming_ around its call.
  if (autoSessionName_ && !autoNaming_)
    throw EDatabaseError("Cannot perform this operation on the active auto-session.");
  CheckInactive();
  if (!name.empty()) {
    TKluisSession* other = Sessions().FindSession(name);
    // Finding this session itself is no clash, so setting the name it already has passes.
    if (other != nullptr && other != this)
      throw EDatabaseError("Session name " + name + " already exists.");
  }
  sessionName_ = name;
}

void TKluisSession::SetName(const std::string& name) {
  TComponent::SetName(name);
  // The automatic name is built from the component's name and has to follow it.
  if (autoSessionName_) MakeAutoSessionName();
}

void TKluisSession::MakeAutoSessionName() {
  autoNaming_ = true;
  try {
    // The number counts from 0 but the name from 1: a component "Session" with number 0 gets
    // "Session_1".
    SetSessionName(Name() + "_" + std::to_string(autoNumber_ + 1));
  } catch (...) {
    autoNaming_ = false;
    throw;
  }
  autoNaming_ = false;
  UpdateSessionNames();
}

void TKluisSession::SetAutoSessionName(bool on) {
  if (on == autoSessionName_) return;
  if (on) {
    CheckInactive();
    if (Owner() != nullptr)
      for (size_t i = 0; i < Owner()->ComponentCount(); ++i) {
        auto* other = dynamic_cast<TKluisSession*>(Owner()->Components(i));
        if (other != nullptr && other != this)
          throw EDatabaseError("The active auto-session can be the only active session.");
      }
    // Taken only after the checks, so a refused call uses up no number.
    autoNumber_ = Sessions().TakeAutoSessionNumber();
    autoSessionName_ = true;
    MakeAutoSessionName();
  } else {
    // The session keeps its last automatic name; only the number becomes free for another session.
    Sessions().ReleaseAutoSessionNumber(autoNumber_);
    autoNumber_ = -1;
    autoSessionName_ = false;
  }
}

void TKluisSession::UpdateSessionNames() {
  if (Owner() == nullptr) return;
  for (size_t i = 0; i < Owner()->ComponentCount(); ++i) {
    TComponent* c = Owner()->Components(i);
    if (auto* ds = dynamic_cast<TKluisDBDataSet*>(c)) {
      // Those already on this session's name are left alone, so they are not set again for
      // nothing.
      if (!kluis::SameName(ds->SessionName(), sessionName_)) ds->SetSessionName(sessionName_);
    } else if (auto* db = dynamic_cast<TKluisDatabase*>(c)) {
      if (!kluis::SameName(db->SessionName(), sessionName_)) db->SetSessionName(sessionName_);
    }
  }
}

void TKluisSession::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Covers components added after the name was made; UpdateSessionNames handles those already
  // there. Only components of the same owner follow the session.
  if (!autoSessionName_ || operation != opInsert || component == nullptr ||
      component->Owner() != Owner())
    return;
  if (auto* ds = dynamic_cast<TKluisDBDataSet*>(component))
    ds->SetSessionNameValue(sessionName_);
  else if (auto* db = dynamic_cast<TKluisDatabase*>(component))
    db->SetSession(this);
}

// ---- passwords ----------------------------------------------------------------

void TKluisSession::AddPassword(const std::string& password) {
  // The lock also starts an inactive session, without which dataSession_ would be null. The same
  // goes for the other password methods.
  TSessionLock lock(*this);
  dataSession_->AddPassword(kluis::Utf8Cut(password, 255));
}

void TKluisSession::RemovePassword(const std::string& password) {
  TSessionLock lock(*this);
  dataSession_->RemovePassword(kluis::Utf8Cut(password, 255));
}

void TKluisSession::RemoveAllPasswords() {
  TSessionLock lock(*this);
  dataSession_->RemoveAllPasswords();
}

std::vector<std::string> TKluisSession::Passwords() {
  TSessionLock lock(*this);
  return dataSession_->Passwords();
}

bool TKluisSession::AskPassword() {
  if (OnPassword) {
    // A handler that leaves the flag alone has answered no. With a handler set, the process-wide
    // hook is not asked.
    bool cont = false;
    OnPassword(*this, cont);
    return cont;
  }
  return ShowPasswordDialog(*this);
}

bool SessionPasswordHandler(TKluisSession& session) {
  return session.AskPassword();
}

// ---- databases ----------------------------------------------------------------

TKluisDatabase& TKluisSession::OpenDatabase(const std::string& name, TComponent* owner) {
  TSessionLock lock(*this);
  // Reuses a database that fits and otherwise makes one owned by the session. Each successful call
  // adds one to the use count, which a CloseDatabase call must take back.
  TKluisDatabase* db = FindDatabase(name, owner);
  bool created = false;
  if (db == nullptr) {
    db = &CreateOwned<TKluisDatabase>(*this);
    created = true;
    db->createdBySession_ = true;
    try {
      db->SetDatabaseName(name);
      // Except for "Memory", the name of a database made here is also its directory.
      if (!kluis::SameName(name, "Memory")) db->SetDirectory(name);
      db->SetKeepConnection(KeepConnections);
    } catch (...) {
      FreeAndNil(db);
      throw;
    }
  }
  try {
    db->Open();
  } catch (...) {
    // Only a database made by this call is freed; one found in the list stays, closed or not.
    if (created) FreeAndNil(db);
    throw;
  }
  ++db->useCount_;
  return *db;
}

void TKluisSession::CloseDatabase(TKluisDatabase* database) {
  if (database == nullptr) return;
  // After two OpenDatabase calls the count is 2: the first close lowers it to 1 and returns, the
  // second reaches 0 and closes or frees the database, unless it keeps its connection.
  if (database->useCount_ > 0) --database->useCount_;
  if (database->useCount_ > 0 || database->KeepConnection()) return;
  if (database->CreatedBySession()) {
    // A database already being destroyed or closed may arrive here from its own teardown; freeing
    // it then would destroy it twice.
    if (!database->Destroying() && !database->Closing()) FreeAndNil(database);
  } else {
    database->Close();
  }
}

TKluisDatabase* TKluisSession::FindDatabase(const std::string& name, TComponent* owner) {
  // A shared database with the same owner as the caller wins over another of the same name; only
  // then does the name alone decide.
  for (TKluisDatabase* db : databases_)
    if (db->HandleShared && db->Owner() == owner && kluis::SameName(db->DatabaseName(), name))
      return db;
  return FindDatabaseByName(name);
}

TKluisDatabase* TKluisSession::FindDatabaseByName(const std::string& name) {
  const std::string wanted = kluis::NormalizePathDelimiters(name);
  for (TKluisDatabase* db : databases_) {
    // A database the program has not named yet must not match an empty name.
    if (db->DatabaseName().empty() && !db->CreatedBySession()) continue;
    if (kluis::SameName(db->DatabaseName(), wanted)) return db;
  }
  return nullptr;
}

TDataDirectory* TKluisSession::FindSharedDirectory(const std::string& name) {
  for (TKluisDatabase* db : databases_)
    if (db->Connected() && db->HandleShared && kluis::SameName(db->DatabaseName(), name))
      return db->Handle();
  return nullptr;
}

void TKluisSession::AddDatabase(TKluisDatabase* database) {
  // Adding a database twice leaves one entry, so loops over the list meet it once.
  if (std::find(databases_.begin(), databases_.end(), database) == databases_.end())
    databases_.push_back(database);
}

void TKluisSession::RemoveDatabase(TKluisDatabase* database) {
  databases_.erase(std::remove(databases_.begin(), databases_.end(), database), databases_.end());
}

// ---- utilities ----------------------------------------------------------------

void CheckFieldSize(TFieldType type, int size) {
  bool ok;
  switch (type) {
    case ftString:
    case ftFixedChar:
    case ftBytes:
    case ftVarBytes:
      ok = size >= 1 && size <= 250;
      break;
    case ftBCD:
      ok = size >= 0 && size <= 32;
      break;
    default:
      // Types of fixed length take no size: an ftInteger with size 4 is refused, with 0 it passes.
      ok = size == 0;
      break;
  }
  if (!ok) throw EDatabaseError("Invalid field size");
}

bool IsPathName(const std::string& text) {
  return kluis::HasPath(text);
}
