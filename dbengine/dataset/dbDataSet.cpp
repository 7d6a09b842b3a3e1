// The database-bound dataset: holding the database by use bits.
#include "dbengine/dataset/dbDataSet.h"

#include "dbengine/dataset/database.h"
#include "dbengine/dataset/sessions.h"
#include "dbengine/kluisUtils.h"
#include "kluis/kluisError.h"
#include "platform/scopeGuard.h"

// Keeps a dataset attached to its database for as long as at least one use bit is set.
// SetDatabaseUse does the work: the first bit binds, opens and registers with the database, and
// clearing the last one unregisters and hands the database back to the session. The cursor methods
// and TDatabaseHold set and clear their bits through it.
TKluisDBDataSet::TKluisDBDataSet(TComponent* owner) : TKluisDataSet(owner) {}

TKluisDBDataSet::~TKluisDBDataSet() {
  // The derived destructor closed the dataset; nothing may hold the database.
  if (useBits_ != 0) {
    // Folds the remaining bits into bit 0 so that one call clears them: bits 3 and 5 (0x28) become
    // 1, and clearing duCursor leaves 0.
    useBits_ = 1;
    try {
      SetDatabaseUse(duCursor, false);
    } catch (const std::exception&) {
      // A destructor reports nothing; the database is let go regardless.
    }
  }
}

TKluisDBDataSet::TDatabaseHold::~TDatabaseHold() {
  try {
    dataSet_.SetDatabaseUse(bit_, false);
  } catch (const std::exception&) {
    // Letting go of a database reports nothing here.
  }
}

TKluisSession& TKluisDBDataSet::DBSession() const {
  return Sessions().GetSession(sessionName_);
}

void TKluisDBDataSet::SetDatabaseName(const std::string& name) {
  const std::string normal = kluis::NormalizePathDelimiters(name);
  if (normal == databaseName_) return;
  CheckInactive();
  // Runs before the test of database_, giving an override the chance to let go of the database
  // first.
  DatabaseNameChanging();
  if (database_ != nullptr)
    throw EDatabaseError("Cannot perform this operation on an open database.");
  databaseName_ = normal;
  DatabaseNameChanged();
  DataEvent(dePropertyChange);
}

void TKluisDBDataSet::SetSessionName(const std::string& name) {
  CheckInactive();
  sessionName_ = name;
  DataEvent(dePropertyChange);
}

void TKluisDBDataSet::SetDatabaseUse(int bit, bool on) {
  const uint16_t mask = static_cast<uint16_t>(1u << bit);
  if (on == ((useBits_ & mask) != 0)) return;
  if (on) {
    if (useBits_ == 0) {
      BindDatabase();
      database_ = &GetDatabase();
      database_->AddDataSet(this);
    }
    // Set only once the database is open, so an exception from GetDatabase leaves the bits at 0.
    useBits_ |= mask;
    return;
  }
  useBits_ &= static_cast<uint16_t>(~mask);
  if (useBits_ != 0) return;
  // The dataset forgets the database and leaves its list before the session gets db, so nothing
  // here refers to it afterwards.
  TKluisDatabase* db = database_;
  database_ = nullptr;
  db->RemoveDataSet(this);
  if (db->Session() != nullptr) db->Session()->CloseDatabase(db);
}

void TKluisDBDataSet::BindDatabase() {
  if (databaseName_.empty() || sessionName_.empty()) return;
  TKluisSession* session = Sessions().FindSession(sessionName_);
  if (session == nullptr || session->FindDatabase(databaseName_, Owner()) != nullptr) return;
  // The named session does not know the database; if the default session holds one whose own
  // SessionName differs, that one is moved to the session it names.
  TKluisDatabase* db = DefaultSession().FindDatabase(databaseName_, Owner());
  if (db != nullptr && !kluis::SameName(db->SessionName(), DefaultSession().SessionName()))
    db->BindSession(false);
}

TKluisDatabase& TKluisDBDataSet::GetDatabase() {
  return DBSession().OpenDatabase(databaseName_, Owner());
}

void TKluisDBDataSet::OpenCursor() {
  SetDatabaseUse(duCursor, true);
  TKluisDataSet::OpenCursor();
}

void TKluisDBDataSet::CloseCursor() {
  // The guard runs on leaving, also after an exception, so the cursor closes while the database is
  // still held.
  auto release = platform::OnExit([this] { SetDatabaseUse(duCursor, false); });
  TKluisDataSet::CloseCursor();
}
