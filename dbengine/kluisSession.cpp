// Engine sessions: settings, table passwords and the databases opened through
// them.
#include "kluis/kluisSession.h"

#include <algorithm>

#include "dbengine/kluisDataFile.h"
#include "dbengine/kluisFilePages.h"
#include "dbengine/kluisUtils.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "platform/osFile.h"

using namespace kluis;

// Keeps one directory object for each folder in use and hands out plain pointers to it, while the
// session stays the owner. OpenDatabase brings the folder text to one form, searches with it and
// adds a user to the entry found or made. CloseDatabase takes a user off and destroys the entry at
// zero, so each open needs its own close.
TDataSession::TDataSession(bool tracking)
    : tracking_(tracking),
      startDirectory_(AddTrailingDelimiter(osfile::GetCurrentDir())),
      privateDirectory_(AddTrailingDelimiter(osfile::GetTempDir())),
      filePages_(std::make_unique<TFilePageCache>(FilePageMemory)),
      recordBlocks_(std::make_unique<TRecordBlocks>()) {}

TDataSession::~TDataSession() {
  // The databases were given this session and their tables use its page cache, so they go while
  // the other members are still alive.
  databases_.clear();
}

void TDataSession::GetProgressStep(int& step, int& remainder) const {
  if (progressSteps_ == 0) {
    step = 100;
    remainder = 0;
    return;
  }
  // With 8 steps, step is 12 and remainder 4, since 8 * 12 + 4 = 100; zero steps left above,
  // before the division.
  step = 100 / progressSteps_;
  remainder = 100 % progressSteps_;
}

void TDataSession::SetRemote(bool remote) {
  if (remote) RaiseEngineError(KLUIS_REMOTECONNECT, TEngineErrorContext{});
}

void TDataSession::SetPrivateDir(const std::string& path) {
  privateDirectory_ = AddTrailingDelimiter(path);
}

std::string TDataSession::GetPrivateDir() const {
  if (!privateDirectory_.empty()) return privateDirectory_;
  // Result tables and sort runs go to a folder of this process's own, not to
  // whatever folder the program was started in.
  const std::string own = osfile::GetTempDir();
  return own.empty() ? startDirectory_ : own;
}

void TDataSession::AddPassword(const std::string& password) {
  if (password.empty() || FindPassword(password)) return;
  passwords_.push_back(Utf8Cut(password, 255));
}

void TDataSession::RemovePassword(const std::string& password) {
  auto it = std::find(passwords_.begin(), passwords_.end(), password);
  if (it != passwords_.end()) passwords_.erase(it);
}

bool TDataSession::FindPassword(const std::string& password) const {
  return std::find(passwords_.begin(), passwords_.end(), password) != passwords_.end();
}

TDataDirectory* TDataSession::OpenDatabase(const std::string& name, const std::string& directory) {
  const bool inMemory = SameName(name, "Memory");
  // One trailing delimiter, however many the text had.
  std::string key = AddTrailingDelimiter(RemoveTrailingDelimiters(directory));
  // For "/" removing the delimiters leaves nothing, so the root is put back here; otherwise the
  // next line would take it for no folder and use the start directory.
  if (key.empty() && !Trim(directory).empty()) key.push_back('/');
  if (key.empty() && !inMemory) key = startDirectory_;
  for (auto& db : databases_) {
    // An in-memory database and one on disk stay apart even when their folder texts match.
    if (db->InMemory() == inMemory && SameName(db->GetDirectory(), key)) {
      db->AddUser();
      return db.get();
    }
  }
  databases_.push_back(std::make_unique<TDataDirectory>(this, key, inMemory));
  databases_.back()->AddUser();
  databases_.back()->RemoveDeadSuperJournals();
  return databases_.back().get();
}

void TDataSession::CloseDatabase(TDataDirectory* database) {
  auto it = std::find_if(
      databases_.begin(), databases_.end(),
      [database](const std::unique_ptr<TDataDirectory>& d) { return d.get() == database; });
  if (database == nullptr || it == databases_.end()) return;
  // The count is tested first so that it never drops below zero; erasing destroys the object the
  // caller's pointer refers to.
  if ((*it)->Users() > 0 && (*it)->RemoveUser() == 0) databases_.erase(it);
}
