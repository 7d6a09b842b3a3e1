// Databases: the open tables of a directory, table files by name, temporary
// names and the database-wide transaction.
#include "kluis/kluisDirectory.h"

#include <cerrno>
#include "dbengine/kluisTable.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include "dbengine/kluisFileList.h"
#include "dbengine/kluisSuperJournal.h"
#include "dbengine/kluisUtils.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"
#include "platform/scopeGuard.h"

using namespace kluis;

std::string kluis::ThreadIdPrefix() {
  long id = syscall(SYS_gettid);
  if (id < 0) id = -id;
  return std::to_string(id).substr(0, 5);
}

TDataDirectory::TDataDirectory(TDataSession* session, std::string directory, bool inMemory)
    : session_(session), directory_(std::move(directory)), inMemory_(inMemory) {}

TDataDirectory::~TDataDirectory() {
  try {
    Rollback();
  } catch (const EKluisEngineError&) {
    // The tables are closed below whatever the rollback met.
  }
  cursors_.clear();
  statements_.clear();
  tables_.clear();
}

void TDataDirectory::AddCursor(void* cursor) {
  if (session_->Tracking()) cursors_.push_back(cursor);
}
void TDataDirectory::RemoveCursor(void* cursor) {
  std::erase(cursors_, cursor);
}
void TDataDirectory::AddStatement(void* statement) {
  if (session_->Tracking()) statements_.push_back(statement);
}
void TDataDirectory::RemoveStatement(void* statement) {
  std::erase(statements_, statement);
}

TDataTable* TDataDirectory::FindTable(const std::string& name, bool inMemory) const {
  for (const auto& t : tables_)
    if (t->InMemory() == inMemory && SameName(t->TableName(), name)) return t.get();
  return nullptr;
}

void TDataDirectory::FreeTable(TDataTable* table) {
  std::erase_if(tables_,
                [table](const std::unique_ptr<TDataTable>& t) { return t.get() == table; });
}

void TDataDirectory::RaiseFor(const std::string& table, uint16_t code) const {
  RaiseTableError(code, table, GetDatabaseName());
}

void TDataDirectory::RaiseFor(const std::string& table, const EKluisEngineError& e) const {
  // A remark (what to do about a damaged table, which file was refused),
  // the file and the system's error stay with the error.
  TEngineErrorContext context;
  context.database = GetDatabaseName();
  context.table = table;
  context.text = e.ErrorText;
  context.file = e.ErrorFileName;
  errno = e.OSErrorCode;
  RaiseEngineError(e.ErrorCode, context);
}

TDataTable* TDataDirectory::OpenTable(const std::string& rawName,
                                      const TTableOpenOptions& options) {
  const std::string name = RemoveExtension(Trim(rawName), ".DAT");
  TDataTable* t = FindTable(name, options.inMemory);
  if (t != nullptr && t->Users() > 0 && (t->IsExclusive() || options.exclusive) && !options.clone)
    RaiseFor(rawName, KLUIS_OSEACCES);
  try {
    if (t != nullptr && (t->Users() > 0 || t->InTransaction())) {
      t->Open();
    } else {
      // A table no one uses takes this open's modes; a new one joins the list
      // once it is open.
      std::unique_ptr<TDataTable> fresh;
      if (t == nullptr) {
        fresh = std::make_unique<TDataTable>(this);
        fresh->SetTableName(name);
        t = fresh.get();
      }
      t->SetExclusive(options.exclusive);
      t->SetInMemory(options.inMemory);
      t->SetTemporary(options.temporary);
      t->SetHeldResult(options.sqlResult);
      t->SetRepairOpen(options.repair);
      t->Open();
      if (inTransaction_) t->StartTransaction();
      if (fresh) tables_.push_back(std::move(fresh));
    }
  } catch (const EKluisEngineError& e) {
    RaiseFor(rawName, e);
  }
  if (options.sqlSource == options.sqlResult) t->AddVisibleUser();
  return t;
}

TDataTable* TDataDirectory::CreateTable(const std::string& rawName,
                                        const TTableDefinition& definition,
                                        const TTableCreateOptions& options) {
  const std::string name = RemoveExtension(Trim(rawName), ".DAT");
  TDataTable* t = FindTable(name, options.inMemory);
  if (t != nullptr && (t->Users() > 0 || t->InTransaction())) RaiseFor(rawName, KLUIS_OSEACCES);
  std::unique_ptr<TDataTable> fresh;
  if (t == nullptr) {
    fresh = std::make_unique<TDataTable>(this);
    fresh->SetTableName(name);
    t = fresh.get();
  }
  t->SetExclusive(true);
  t->SetInMemory(options.inMemory);
  t->SetTemporary(options.temporary);
  try {
    t->CreateFiles(definition);
  } catch (const EKluisEngineError& e) {
    if (!fresh) FreeTable(t);
    RaiseFor(rawName, e);
  }
  if (fresh) tables_.push_back(std::move(fresh));
  return t;
}

std::exception_ptr TDataDirectory::CloseTableCatching(TDataTable* table,
                                                      const TTableCloseOptions& options) {
  auto it =
      std::find_if(tables_.begin(), tables_.end(),
                   [table](const std::unique_ptr<TDataTable>& t) { return t.get() == table; });
  // A table that is not listed here is not touched: it may be gone.
  const std::string name = it != tables_.end() ? table->TableName() : std::string();
  std::exception_ptr failure;
  try {
    if (it == tables_.end()) RaiseFor(name, KLUIS_OSENOENT);
    if (table->IsOpen()) {
      try {
        table->Close(options.discard);
      } catch (const EKluisEngineError& e) {
        RaiseFor(name, e.ErrorCode);
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (it == tables_.end()) return failure;
  if (table->Users() == 0 && !table->InTransaction())
    FreeTable(table);
  else if (options.sqlSource == options.sqlResult)
    table->RemoveVisibleUser();
  return failure;
}

void TDataDirectory::CloseTable(TDataTable* table, const TTableCloseOptions& options) {
  if (std::exception_ptr failure = CloseTableCatching(table, options))
    std::rethrow_exception(failure);
}

void TDataDirectory::RenameOrBackup(const std::string& rawName, bool inMemory,
                                    const std::string& newName, bool backup) {
  const std::string name = RemoveExtension(Trim(rawName), ".DAT");
  TDataTable* t = FindTable(name, inMemory);
  // A table open here (a transaction keeps one without users) is in use.
  if (t != nullptr && (t->Users() > 0 || t->IsOpen())) RaiseFor(rawName, KLUIS_OSEACCES);
  try {
    if (t != nullptr) {
      t->RenameFiles(newName, backup);
      FreeTable(t);
    } else {
      TDataTable transient(this);
      transient.SetTableName(name);
      transient.SetInMemory(inMemory);
      transient.RenameFiles(newName, backup);
    }
  } catch (const EKluisEngineError& e) {
    RaiseFor(rawName, e);
  }
}

void TDataDirectory::RenameTable(const std::string& name, const std::string& newName,
                                 bool inMemory) {
  RenameOrBackup(name, inMemory, newName, false);
}

void TDataDirectory::BackupTable(const std::string& name, bool inMemory) {
  RenameOrBackup(name, inMemory, std::string(), true);
}

void TDataDirectory::DeleteTable(const std::string& rawName, bool inMemory) {
  const std::string name = RemoveExtension(Trim(rawName), ".DAT");
  TDataTable* t = FindTable(name, inMemory);
  if (t != nullptr && (t->Users() > 0 || t->IsOpen())) RaiseFor(rawName, KLUIS_OSEACCES);
  try {
    if (t != nullptr) {
      t->DeleteFiles();
      FreeTable(t);
    } else {
      TDataTable transient(this);
      transient.SetTableName(name);
      transient.SetInMemory(inMemory);
      transient.DeleteFiles();
    }
  } catch (const EKluisEngineError& e) {
    RaiseFor(rawName, e);
  }
}

bool TDataDirectory::TableExists(const std::string& name, bool inMemory) {
  return EngineFileList().FileExists(directory_ + ForceExtension(name, ".DAT", ".DAT"), inMemory);
}

std::string TDataDirectory::MakeTempTableName(bool inMemory) {
  const std::string prefix = ThreadIdPrefix();
  for (uint32_t n = 0;; ++n) {
    std::string candidate = prefix + std::to_string(n) + ".DAT";
    if (!TableExists(candidate, inMemory)) return candidate;
  }
}

std::string TDataDirectory::MakeTempFileName(const std::string& directory,
                                             const std::string& extension, bool inMemory) {
  const std::string dir = AddTrailingDelimiter(directory);
  const std::string prefix = ThreadIdPrefix();
  TFileList& files = EngineFileList();
  for (uint32_t n = 0;; ++n) {
    std::string candidate = dir + prefix + std::to_string(n) + extension;
    if (!files.FileExists(candidate, inMemory) && !files.FileExists(candidate, !inMemory))
      return candidate;
  }
}

void TDataDirectory::StartTransaction() {
  if (inTransaction_) return;
  auto rollBack = platform::OnFailure([this] {
    for (auto& t : tables_) {
      try {
        t->Rollback();
      } catch (const EKluisEngineError&) {
        // The failure that ends the start is the one to report.
      }
    }
  });
  for (auto& t : tables_)
    t->StartTransaction();
  inTransaction_ = true;
}

// A transaction that changed more than one table commits through a super
// journal (kluisSuperJournal.h): written before the first table's flush,
// named by every table journal begun while it exists, and deleted once all
// the flushes are complete; that deletion is the commit point. A failure
// before it puts back every table; one after it is reported with the
// transaction committed.
void TDataDirectory::Commit(const TCommitOptions& options) {
  std::exception_ptr failure;
  std::vector<TDataTable*> order;
  for (auto it = tables_.rbegin(); it != tables_.rend(); ++it)
    order.push_back(it->get());
  std::unique_ptr<TSuperJournal> super;
  try {
    for (TDataTable* t : order)
      t->CommitWriteLock();
    BeginSuperJournal(order, super);
    for (TDataTable* t : order) {
      try {
        t->CommitBuffers(options);
      } catch (const EKluisEngineError& e) {
        // A table committed whose disk did not confirm it: the others commit
        // as well, and the error says the transaction is committed.
        if (e.ErrorCode != KLUIS_COMMITNOTDURABLE) throw;
        if (!failure) failure = std::current_exception();
      }
    }
    if (super) super->Remove(session_->ForceBufferFlush() || options.flush);
  } catch (...) {
    failure = std::current_exception();
  }
  if (super) EndSuperJournal(order, *super);
  // Every table ends its commit, also after a failed step.
  for (TDataTable* t : order) {
    try {
      t->EndCommit(options.end);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    if (t->Users() == 0 && !t->InTransaction()) CloseTableCatching(t, {});
  }
  // An interim commit keeps the transaction open.
  if (options.end) inTransaction_ = false;
  if (failure) std::rethrow_exception(failure);
}

void TDataDirectory::BeginSuperJournal(const std::vector<TDataTable*>& order,
                                       std::unique_ptr<TSuperJournal>& super) {
  TDataTable* first = nullptr;  // a changed table whose journal is not open yet
  TDataTable* named = nullptr;  // the table its errors name
  int changed = 0;
  for (auto t = order.begin(); t != order.end() && changed < 2; ++t) {
    if (!(*t)->Journalled() || !(*t)->HasChangesToCommit()) continue;
    ++changed;
    if (named == nullptr) named = *t;
    if (first == nullptr && !(*t)->Journal().Active()) first = *t;
  }
  // One table's flush is atomic by its own journal.
  if (changed < 2) return;
  std::vector<TDataTable*> journalled;
  std::vector<std::string> journals;
  for (TDataTable* t : order) {
    if (!t->Journalled()) continue;
    journalled.push_back(t);
    journals.push_back(t->Journal().Path());
  }
  // Known to the commit before anything is written, so that a failure from
  // here on puts every table back.
  super = std::make_unique<TSuperJournal>(ExtractFileDir(journals.front()), named->TableName(),
                                          GetDatabaseName());
  // A journal names it before it exists, so that none is ever left that no
  // journal names: until it is written, that journal is stale and holds no
  // region.
  if (first != nullptr) first->Journal().SetSuperJournal(super->Path(), true);
  super->Write(journals, session_->ForceBufferFlush());
  for (TDataTable* t : journalled)
    if (t != first) t->Journal().SetSuperJournal(super->Path());
}

void TDataDirectory::EndSuperJournal(const std::vector<TDataTable*>& order, TSuperJournal& super) {
  for (TDataTable* t : order) {
    if (!t->Journalled()) continue;
    try {
      if (super.Gone())
        t->Journal().EndKept();
      else
        t->AbandonCommit();
    } catch (const EKluisEngineError&) {
      // A journal that could not be put back stays hot with the super journal.
    }
    t->Journal().SetSuperJournal(std::string());
  }
  // This process is the committer: no lock to ask.
  if (!super.Gone() && SuperJournalUnnamed(super.Path(), super.Journals()))
    DeleteSuperJournal(super.Path());
}

void TDataDirectory::RemoveDeadSuperJournals() {
  if (inMemory_) return;
  for (const std::string& superJournal : SuperJournalsIn(directory_)) {
    try {
      TDataTable::RemoveUnnamedSuperJournal(this, superJournal);
    } catch (const EKluisEngineError&) {
      // It stays for a later open.
    }
  }
}

void TDataDirectory::Rollback() {
  std::exception_ptr failure;
  std::vector<TDataTable*> order;
  for (auto it = tables_.rbegin(); it != tables_.rend(); ++it)
    order.push_back(it->get());
  for (TDataTable* t : order) {
    try {
      t->Rollback();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    if (t->Users() == 0) CloseTableCatching(t, {});
  }
  inTransaction_ = false;
  if (failure) std::rethrow_exception(failure);
}
