// The database component: naming, binding to a session, connecting and the
// transaction of its engine database.
#include "dbengine/dataset/database.h"

#include <algorithm>

#include "dbengine/dataset/dbDataSet.h"
#include "dbengine/kluisUtils.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"

// Ties a named database component to one session and keeps its engine database in handle_, where a
// non-null pointer means connected. Open binds the session first, then borrows a shared handle or
// opens its own. Close first closes the registered datasets, then gives back the handle only if it
// was not borrowed. The setters for name, directory and session refuse a change while the handle
// is open, and the transaction calls need an open one.
TKluisDatabase::TKluisDatabase(TComponent* owner) : TComponent(owner) {
  auto* ownerSession = dynamic_cast<TKluisSession*>(owner);
  session_ = ownerSession != nullptr ? ownerSession : &DefaultSession();
  sessionName_ = session_->SessionName();
  session_->AddDatabase(this);
  AnnounceInsert();
}

TKluisDatabase::~TKluisDatabase() {
  BeginDestroy();
  try {
    // Comes before RemoveDatabase because Close still needs session_ to reach the engine session
    // that takes the handle back.
    Close();
  } catch (const std::exception&) {
    // A destructor reports nothing; the engine database is let go regardless.
  }
  if (session_ != nullptr) session_->RemoveDatabase(this);
}

void TKluisDatabase::SetSession(TKluisSession* session) {
  if (session == session_) return;
  if (session_ != nullptr) session_->RemoveDatabase(this);
  session_ = session;
  if (session_ != nullptr) session_->AddDatabase(this);
}

void TKluisDatabase::SessionGone(bool wasDefault) {
  try {
    Close();
  } catch (const std::exception&) {
    // The session is going; its engine session goes with it.
  }
  // Cleared before BindSession, so that SetSession does not call RemoveDatabase on the session
  // being freed.
  session_ = nullptr;
  if (wasDefault) return;
  // Another session's database falls back to the default session.
  sessionName_.clear();
  try {
    BindSession(false);
  } catch (const EDatabaseError&) {
    // Its name is taken there: it stays without a name.
  }
}

void TKluisDatabase::CheckActive() const {
  if (handle_ == nullptr)
    throw EDatabaseError("Cannot perform this operation on a closed database.");
}

void TKluisDatabase::CheckInactive() const {
  if (handle_ != nullptr)
    throw EDatabaseError("Cannot perform this operation on an open database.");
}

void TKluisDatabase::CheckDatabaseName() const {
  if (databaseName_.empty() && !createdBySession_)
    throw EDatabaseError("Database name is missing.");
}

void TKluisDatabase::SetConnected(bool on) {
  if (on)
    Open();
  else
    Close();
}

void TKluisDatabase::SetDatabaseName(const std::string& name) {
  const std::string normal = kluis::NormalizePathDelimiters(name);
  if (normal == databaseName_) return;
  CheckInactive();
  // Only a database marked createdBySession_ may have a path as its name; for such a name Open
  // passes an empty alias and relies on directory_.
  if (!normal.empty() && IsPathName(normal) && !createdBySession_)
    throw EDatabaseError("Database name " + normal + " is not valid.");
  CheckDatabaseNameUnique(normal);
  databaseName_ = normal;
}

void TKluisDatabase::SetDirectory(const std::string& directory) {
  CheckInactive();
  directory_ = kluis::NormalizePathDelimiters(kluis::Utf8Cut(directory, 255));
}

void TKluisDatabase::SetKeepConnection(bool on) {
  if (on == keepConnection_) return;
  keepConnection_ = on;
  if (!on && useCount_ == 0) Close();
}

void TKluisDatabase::SetSessionName(const std::string& name) {
  if (name == sessionName_) return;
  CheckInactive();
  sessionName_ = name;
  BindSession(false);
}

// Moves the database to the session that sessionName_ names. Without required, an unknown name
// leaves the current session in place; with it, the session is also activated. The database name
// is checked again because it may be taken in the new session, and then it is cleared before the
// exception goes on.
void TKluisDatabase::BindSession(bool required) {
  TKluisSession* found =
      required ? &Sessions().GetSession(sessionName_) : Sessions().FindSession(sessionName_);
  if (found != nullptr && found != session_) SetSession(found);
  try {
    CheckDatabaseNameUnique(databaseName_);
  } catch (...) {
    databaseName_.clear();
    throw;
  }
  if (required && session_ != nullptr) session_->SetActive(true);
}

void TKluisDatabase::CheckDatabaseNameUnique(const std::string& name) {
  if (name.empty() || session_ == nullptr) return;
  TKluisDatabase* other = session_->FindDatabaseByName(name);
  if (other == nullptr || other == this) return;
  // Two components may carry one name only if both have HandleShared set.
  if (other->HandleShared && HandleShared) return;
  // An unused database that the session made itself gives way: it is freed and its name can be
  // taken.
  if (other->createdBySession_ && other->useCount_ == 0) {
    FreeAndNil(other);
    return;
  }
  throw EDatabaseError("Database name " + name + " already exists.");
}

void TKluisDatabase::Open() {
  if (handle_ != nullptr) return;
  if (BeforeConnect) BeforeConnect(*this);
  CheckDatabaseName();
  // Has to precede the lookups below, since it can replace session_ and activates the session
  // whose DataSession() opens the database.
  BindSession(true);
  if (HandleShared) {
    if (TDataDirectory* shared = session_->FindSharedDirectory(databaseName_)) {
      handle_ = shared;
      // Marks the handle as borrowed, so that Close merely drops the pointer and the component
      // that opened it keeps its database.
      sharedHandle_ = true;
      return;
    }
  }
  TSessionLock lock(*session_);
  const std::string alias = IsPathName(databaseName_) ? std::string() : databaseName_;
  handle_ = session_->DataSession()->OpenDatabase(alias, directory_);
}

void TKluisDatabase::Close() {
  // If closing a dataset leads back here, closing_ makes the inner call return at once. After an
  // exception the flag is reset and the handle kept, so Close can be called again.
  if (handle_ == nullptr || closing_) return;
  closing_ = true;
  try {
    CloseDataSets();
  } catch (...) {
    closing_ = false;
    throw;
  }
  closing_ = false;
  if (sharedHandle_) {
    sharedHandle_ = false;
  } else if (session_ != nullptr && session_->DataSession() != nullptr) {
    session_->DataSession()->CloseDatabase(handle_);
  }
  handle_ = nullptr;
  useCount_ = 0;
}

void TKluisDatabase::CloseDataSets() {
  while (!dataSets_.empty()) {
    // The list is read afresh each round because a closing dataset normally calls RemoveDataSet,
    // which would invalidate an iterator.
    TKluisDBDataSet* last = dataSets_.back();
    last->CloseForDatabase();
    // A dataset that could not let go leaves the list all the same.
    if (!dataSets_.empty() && dataSets_.back() == last) dataSets_.pop_back();
  }
}

void TKluisDatabase::AddDataSet(TKluisDBDataSet* dataSet) {
  if (std::find(dataSets_.begin(), dataSets_.end(), dataSet) == dataSets_.end())
    dataSets_.push_back(dataSet);
}

void TKluisDatabase::RemoveDataSet(TKluisDBDataSet* dataSet) {
  // Finding nothing is fine: CloseDataSets may have dropped the dataset already.
  dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), dataSet), dataSets_.end());
}

bool TKluisDatabase::InTransaction() const {
  return handle_ != nullptr && handle_->InTransaction();
}

void TKluisDatabase::StartTransaction() {
  CheckActive();
  // Transactions do not nest. The engine database is asked, so one begun through another component
  // with the same handle counts too.
  if (handle_->InTransaction())
    throw EDatabaseError("Database " + databaseName_ + " already has an active transaction.");
  handle_->StartTransaction();
}

void TKluisDatabase::Commit(bool flush) {
  CheckActive();
  if (!handle_->InTransaction())
    throw EDatabaseError("Database " + databaseName_ + " has no active transaction.");
  handle_->Commit({.end = true, .flush = flush});
}

void TKluisDatabase::Rollback() {
  CheckActive();
  if (!handle_->InTransaction())
    throw EDatabaseError("Database " + databaseName_ + " has no active transaction.");
  handle_->Rollback();
}
