// The shared open table: its files, the multi-user lock protocol, change
// detection, buffer flushing and the table's part of a transaction.
#include "dbengine/kluisTable.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "dbengine/kluisDisk.h"
#include "dbengine/kluisIndexCache.h"
#include "dbengine/kluisLocks.h"
#include "dbengine/kluisSuperJournal.h"
#include "dbengine/kluisTableSwap.h"
#include "dbengine/kluisUtils.h"
#include "dbengine/sql/recordsBitmap.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"
#include "platform/scopeGuard.h"

using namespace kluis;

namespace {
constexpr int32_t kInitialBitmapRecords = 8192;
constexpr const char* kMissingIndexRemark = "The index file is missing: repair the table";
constexpr const char* kForeignFilesRemark =
    "The index or BLOB file is not the one the record file was written with (another copy's, or "
    "an older one): repair the table";
// A result of a few thousand rows stays in memory; a larger one is written
// to its files as before.
std::atomic<int64_t> gHeldResultBytes{int64_t(1) << 20};
}  // namespace

int64_t TDataTable::HeldResultBytes() {
  return gHeldResultBytes.load(std::memory_order_relaxed);
}

void TDataTable::SetHeldResultBytes(int64_t bytes) {
  gHeldResultBytes.store(bytes, std::memory_order_relaxed);
}

TDataTable::TDataTable(TDataDirectory* database)
    : database_(database),
      dataFile_(std::make_unique<TDataFile>(this)),
      indexFile_(std::make_unique<TIndexFile>(this)),
      blobFile_(std::make_unique<TBlobFile>(this)),
      lockedHere_(PopRecordsBitmap()),
      cursorLocked_(PopRecordsBitmap()),
      heldBack_(PopRecordsBitmap()) {
  for (TRecordsBitmap* b : {lockedHere_, cursorLocked_, heldBack_}) {
    b->ClearAll();
    b->SetSize(kInitialBitmapRecords);
  }
}

TDataTable::~TDataTable() {
  try {
    while (open_ && users_ > 1)
      RemoveUser();
    Close(true);
  } catch (const EKluisEngineError&) {
    // Destruction cannot report; the files are closed by their handlers below.
  }
  for (TRecordsBitmap** b : {&lockedHere_, &cursorLocked_, &heldBack_}) {
    (*b)->ClearAll();
    PushRecordsBitmap(*b);
  }
}

TDataSession& TDataTable::Session() const {
  return database_->Session();
}

std::string TDataTable::GetDatabaseName() const {
  return database_->GetDirectory();
}

std::string TDataTable::FileNameFor(const std::string& extension) const {
  return database_->GetDirectory() + ForceExtension(tableName_, ".DAT", extension);
}

void TDataTable::Raise(uint16_t code) const {
  RaiseTableError(code, tableName_, GetDatabaseName());
}

bool TDataTable::UsesBlobFile() const {
  return HasBlobs() && blobFile_->IsOpen();
}

void TDataTable::NeedBits(int32_t n) {
  if (n > lockedHere_->Size() || n > cursorLocked_->Size() || n > heldBack_->Size())
    ResizeBitmaps();
}

void TDataTable::ResizeBitmaps() {
  // Only an open record file has a header that was checked.
  if (!dataFile_->IsOpen()) return;
  const int32_t size = std::max(dataFile_->GetNextRecordNumber(), 1);
  for (TRecordsBitmap* b : {lockedHere_, cursorLocked_, heldBack_})
    if (b->Size() < size) b->SetSize(size);
}

// ---- lifecycle -------------------------------------------------------------------

// Names the trio's files after the table and gives them the table's modes.
void TDataTable::ConfigureFiles(bool exclusive) {
  const std::pair<TFileHandler*, const char*> files[] = {
      {dataFile_.get(), ".DAT"}, {indexFile_.get(), ".IDX"}, {blobFile_.get(), ".BLB"}};
  for (const auto& [file, extension] : files) {
    file->SetFileName(FileNameFor(extension));
    file->SetExclusive(exclusive);
    file->SetInMemory(inMemory_);
    file->SetTemporary(temporary_);
    file->SetHoldBytes(heldResult_ && temporary_ && !inMemory_ ? HeldResultBytes() : 0);
  }
  // A temporary table is never journalled: its journal's name, which takes
  // a look through the folder while the table is being made, is not needed.
  if (!journal_.Active() && !inMemory_ && !temporary_) journal_.SetPathFor(FileNameFor(".DAT"));
  journal_.SetEnabled(!inMemory_ && !temporary_);
}

void TDataTable::Open() {
  AddUser();
  if (open_) return;
  indexRecreated_ = false;
  open_ = true;
  ConfigureFiles(exclusive_);
  auto closeOnFailure = platform::OnFailure([this] { Close(true); });
  // A temporary table, made by this process for itself, is never swapped.
  if (!inMemory_ && !temporary_) RecoverTableSwap(database_->GetDirectory(), tableName_);
  RecoverJournal();
  dataFile_->Open();
  try {
    indexFile_->Open();
  } catch (const EKluisEngineError& e) {
    if (e.ErrorCode != KLUIS_OSENOENT) throw;
    // Without its index file the table lost the definitions of its keys
    // and indexes: only the repair makes the file anew (and the indexes it
    // still knows); any other open is refused.
    if (!repairOpen_) RaiseDamaged(KLUIS_OSENOENT, kMissingIndexRemark, indexFile_->FileName());
    indexRecreated_ = true;
    indexFile_->CreateFile();
    indexFile_->WriteHeader(true);
    indexFile_->Close();
    indexFile_->Open();
    indexFile_->ForgetKeptPages();
  }
  if (HasBlobs() && !(repairOpen_ && !blobFile_->FileExists())) {
    blobFile_->SetBlockSize(dataFile_->GetBlobBlockSize());
    blobFile_->Open();
  }
  TakeKeptPages();
  if (!repairOpen_ && !indexRecreated_) CheckIndexCounts();
  closeOnFailure.Dismiss();
  readOnlyAttribute_ = dataFile_->ReadOnlyAttribute() || indexFile_->ReadOnlyAttribute() ||
                       (blobFile_->IsOpen() && blobFile_->ReadOnlyAttribute());
  readOnly_ = readOnlyAttribute_ || dataFile_->ReadOnly() || indexFile_->ReadOnly() ||
              (blobFile_->IsOpen() && blobFile_->ReadOnly());
  readIndexSlot_ = readBlobSlot_ = tableReadIndexSlot_ = tableReadBlobSlot_ = 0;
}

void TDataTable::Close(bool closeFlag) {
  if (!open_) return;
  RemoveUser();
  if (users_ > 0 || transactionMode_) return;
  std::exception_ptr failure;
  try {
    if (exclusive_ && !readOnly_ && dataFile_->IsOpen()) {
      if (closeFlag && temporary_)
        DiscardBuffers({.trim = true});
      else
        FlushBuffers({.trim = true});
    }
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    ReleaseRecordLocks(false);
    if (journal_.Active() && !exclusive_ && !writeLockHeld_) {
      // A flush outside the write lock that did not finish: put back under it.
      WriteLockTable();
    }
    cursorLocked_->ClearAll();
    EndRead();
    ReadUnlockTable();
    WriteUnlockTable();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  readIndexSlot_ = readBlobSlot_ = tableReadIndexSlot_ = tableReadBlobSlot_ = 0;
  readLockHeld_ = tableReadLockHeld_ = writeLockHeld_ = transactionLockHeld_ = false;
  if (!failure) KeepFilePages();
  // An exclusive table's flush that failed: the next open rolls it back.
  journal_.Abandon();
  indexFile_->Close();
  blobFile_->Close();
  dataFile_->Close();
  indexRecreated_ = false;
  written_ = false;
  open_ = false;
  if (failure) std::rethrow_exception(failure);
}

void TDataTable::CreateFiles(const TTableDefinition& d) {
  AddUser();
  open_ = true;
  ConfigureFiles(true);
  // New files need no journal; one left by a table of this name that was
  // deleted must not touch them.
  journal_.SetEnabled(false);
  if (!inMemory_ && journal_.FilePresent()) DiskServices().DeleteSideFile(journal_.Path());
  auto dropOnFailure = platform::OnFailure([this] { DropCreatedFiles(); });
  dataFile_->CreateHeader(d.languageId, d.sortId, d.userMajorVersion, d.userMinorVersion,
                          d.encrypted, d.fields, d.blobBlockSize, d.description, d.password);
  indexFile_->CreateFile();
  if (!d.indexes.empty()) {
    indexFile_->StoreIndexDesc(0, d.indexes[0]);
    if (d.indexes[0].KeyFieldCount() == 0) indexFile_->SetInternalPrimary(true);
    for (size_t i = 1; i < d.indexes.size() && i <= TIndexFile::kMaxSecondary; ++i)
      indexFile_->StoreIndexDesc(static_cast<int>(i), d.indexes[i]);
    indexFile_->SetIndexCount(
        static_cast<uint8_t>(std::min<size_t>(d.indexes.size() - 1, TIndexFile::kMaxSecondary)));
  } else {
    indexFile_->SetInternalPrimary(true);
  }
  indexFile_->StoreIndexDesc(32, d.textIndex);
  if (HasBlobs()) {
    blobFile_->SetBlockSize(d.blobBlockSize);
    blobFile_->CreateFile();
  }
  // The trio is complete on disk from the start, not only after a close.
  FlushBuffers({});
  // Pages kept for files that had these files' inodes are not theirs.
  if (!temporary_) ForEachOpenFile([](TTableFile& f) { f.ForgetKeptPages(); });
  journal_.SetEnabled(!inMemory_ && !temporary_);
}

void TDataTable::DropCreatedFiles() {
  // The files this create made (those open now) go again, so a failure (a
  // full disk) leaves none behind; a file it could not make is not ours.
  const bool data = dataFile_->IsOpen(), index = indexFile_->IsOpen(), blob = blobFile_->IsOpen();
  try {
    DiscardBuffers({.trim = true});
  } catch (const EKluisEngineError&) {
    // The create's own failure is the one to report.
  }
  try {
    Close(true);
  } catch (const EKluisEngineError&) {
    // The create's own failure is the one to report.
  }
  for (auto [made, file] : {std::pair<bool, TTableFile*>{data, dataFile_.get()},
                            {index, indexFile_.get()},
                            {blob, blobFile_.get()}}) {
    if (!made) continue;
    try {
      file->DeleteFile();
    } catch (const EKluisEngineError&) {
      // The first failure is the one to report.
    }
  }
}

void TDataTable::HoldTrio(bool withoutRecords) {
  exclusive_ = true;
  ConfigureFiles(true);
  if (!temporary_) RecoverTableSwap(database_->GetDirectory(), tableName_);
  if (!withoutRecords) {
    RecoverJournal();
    dataFile_->TFileHandler::Open();
  }
  for (TFileHandler* f :
       {static_cast<TFileHandler*>(indexFile_.get()), static_cast<TFileHandler*>(blobFile_.get())})
    if (f->FileExists()) f->TFileHandler::Open();
}

void TDataTable::ReleaseTrio() {
  for (TFileHandler* f :
       {static_cast<TFileHandler*>(dataFile_.get()), static_cast<TFileHandler*>(indexFile_.get()),
        static_cast<TFileHandler*>(blobFile_.get())})
    f->TFileHandler::Close();
}

void TDataTable::DeleteFiles() {
  if (inMemory_) {
    ConfigureFiles(exclusive_);
    dataFile_->DeleteFile();
    if (indexFile_->FileExists()) indexFile_->DeleteFile();
    if (blobFile_->FileExists()) blobFile_->DeleteFile();
    return;
  }
  // A drop cut off after the record file went is finished: its other files
  // go. Without any of them the table does not exist (11010).
  ConfigureFiles(true);
  const bool finishing =
      !dataFile_->FileExists() && (indexFile_->FileExists() || blobFile_->FileExists());
  HoldTrio(finishing);
  auto release = platform::OnExit([this] { ReleaseTrio(); });
  // The record file first: from there on the table does not exist, and what
  // follows takes only its other files away.
  if (!finishing) dataFile_->DeleteOpenFile();
  for (TTableFile* f :
       {static_cast<TTableFile*>(indexFile_.get()), static_cast<TTableFile*>(blobFile_.get())})
    if (f->IsOpen()) f->DeleteOpenFile();
  if (journal_.FilePresent() && !DiskServices().DeleteSideFile(journal_.Path()))
    RaiseTableError(DiskServices().LastErrorCode(), tableName_, GetDatabaseName());
}

void TDataTable::RenameFiles(const std::string& newName, bool backup) {
  ConfigureFiles(exclusive_);
  std::string base;
  if (backup)
    base = database_->GetDirectory() + RemoveExtension(Trim(tableName_), ".DAT");
  else if (HasPath(newName) || inMemory_)
    base = RemoveExtension(NormalizePathDelimiters(Trim(newName)), ".DAT");
  else
    base = database_->GetDirectory() + RemoveExtension(Trim(newName), ".DAT");
  const std::pair<TTableFile*, const char*> order[] = {{indexFile_.get(), backup ? ".IBK" : ".IDX"},
                                                       {blobFile_.get(), backup ? ".BBK" : ".BLB"},
                                                       {dataFile_.get(), backup ? ".DBK" : ".DAT"}};
  if (inMemory_) {
    const bool hasIndex = indexFile_->FileExists();
    const bool hasBlob = blobFile_->FileExists();
    for (const auto& [file, extension] : order)
      if (file == dataFile_.get() || (file == indexFile_.get() ? hasIndex : hasBlob))
        file->RenameFile(base + extension);
  } else {
    HoldTrio();
    auto release = platform::OnExit([this] { ReleaseTrio(); });
    // The record file moves last: until it does, the table is whole under its
    // old name, and a failure moves back what moved before it.
    std::vector<std::pair<TTableFile*, std::string>> moved;
    try {
      for (const auto& [file, extension] : order) {
        if (!file->IsOpen()) continue;
        const std::string old = file->FileName();
        file->RenameOpenFile(base + extension);
        moved.emplace_back(file, old);
      }
    } catch (const EKluisEngineError&) {
      for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
        try {
          it->first->RenameOpenFile(it->second);
        } catch (const EKluisEngineError&) {
          // The rename's own failure is the one to report.
        }
      }
      throw;
    }
    // An empty journal is no journal: none is left under the old name.
    if (journal_.FilePresent()) DiskServices().DeleteSideFile(journal_.Path());
  }
  if (!backup) tableName_ = ExtractTableName(base, ".DAT");
}

void TDataTable::EmptyFiles() {
  if (dataFile_->IsOpen()) dataFile_->Empty();
  if (indexFile_->IsOpen()) indexFile_->EmptyIndexes();
  if (blobFile_->IsOpen()) blobFile_->Empty();
  DiscardBuffers({.trim = true});
}

void TDataTable::BackupIndex() {
  FlushBuffers({});
  indexFile_->CopyToFile(database_->GetDirectory() + ForceExtension(tableName_, ".DAT", ".IBK"));
}

void TDataTable::RestoreIndexBackup(const TIndexRestoreOptions& options) {
  const std::string backup = database_->GetDirectory() + ForceExtension(tableName_, ".DAT", ".IBK");
  if (!options.keepCurrent) {
    indexFile_->CopyFromFile(backup);
    indexFile_->ReadHeader();
    // The copy belongs with the record file again: the engine put it there.
    if (BindsFiles()) dataFile_->SetTrioSeal(TrioSeal());
  }
  if (options.deleteBackup && DiskServices().Exists(backup)) DiskServices().Delete(backup);
}

// ---- journals ----------------------------------------------------------------------------

bool TDataTable::UnderRawWriteLock(bool wait, const std::function<void()>& action) {
  // The handles only: headers a dead writer left half-written are read once
  // the journal has put them back.
  TFileHandler* files[] = {dataFile_.get(), indexFile_.get(), blobFile_.get()};
  struct TRelease {
    TDataTable& t;
    bool byte = false, index = false, blob = false;
    ~TRelease() {
      if (blob) t.blobFile_->WriteUnlock();
      if (index) t.indexFile_->WriteUnlock();
      if (byte) t.dataFile_->UnlockTableByte();
      for (TFileHandler* f : {static_cast<TFileHandler*>(t.dataFile_.get()),
                              static_cast<TFileHandler*>(t.indexFile_.get()),
                              static_cast<TFileHandler*>(t.blobFile_.get())})
        f->TFileHandler::Close();
    }
  } release{*this};
  try {
    for (TFileHandler* f : files)
      if (f->FileExists()) f->TFileHandler::Open();
  } catch (const EKluisEngineError&) {
    if (wait) throw;
    return false;
  }
  if (!exclusive_) {
    const auto got = [&](bool locked) {
      if (!locked && wait) Raise(KLUIS_LOCKTIMEOUT);
      return locked;
    };
    if (!got(wait ? dataFile_->LockTableByte() : dataFile_->LockRange(true, 1, kTableByteOffset)))
      return false;
    release.byte = true;
    for (TTableFile* f :
         {static_cast<TTableFile*>(indexFile_.get()), static_cast<TTableFile*>(blobFile_.get())}) {
      if (!f->IsOpen()) continue;
      if (!got(wait ? f->WriteLock() : f->LockRange(true, kWriterLength, kWriterOffset)))
        return false;
      (f == indexFile_.get() ? release.index : release.blob) = true;
    }
  }
  action();
  return true;
}

bool TDataTable::RecoverJournal(bool wait) {
  if (inMemory_ || temporary_ || !journal_.OnDisk()) return false;
  std::string superJournal;
  const bool done = UnderRawWriteLock(wait, [&] { journal_.RollBack(&superJournal); });
  if (wait && !superJournal.empty()) RollBackTransaction(superJournal);
  return done;
}

// ---- transactions over several tables ------------------------------------------------
//
// kluisSuperJournal.h tells the commit and the recovery.

bool TDataTable::BindToJournal(const std::string& journal) {
  const std::string name = ExtractFileName(journal);
  if (!name.ends_with(".JNL")) return false;
  SetTableName(name.substr(0, name.size() - 4));
  ConfigureFiles(false);
  return journal_.Path() == journal;
}

bool TDataTable::RollBackOtherTable(const std::string& journal) {
  TDataTable other(database_);
  if (!other.BindToJournal(journal)) return false;
  try {
    return other.RecoverJournal(false);
  } catch (const EKluisEngineError&) {
    // Left hot: the table's own open rolls it back.
    return false;
  }
}

void TDataTable::RollBackTransaction(const std::string& superJournal) {
  std::vector<std::string> journals;
  // One that cannot be read was never written whole: only the journal that
  // named it before it was written can name it.
  if (!ReadSuperJournal(superJournal, journals)) {
    DeleteSuperJournal(superJournal);
    return;
  }
  for (const std::string& j : journals)
    if (j != journal_.Path() && SuperJournalNamedBy(j) == superJournal) RollBackOtherTable(j);
  if (SuperJournalUnnamed(superJournal, journals)) DeleteSuperJournal(superJournal);
}

bool TDataTable::RemoveUnnamedSuperJournal(TDataDirectory* database,
                                           const std::string& superJournal) {
  std::vector<std::string> journals;
  if (!ReadSuperJournal(superJournal, journals)) return false;
  for (const std::string& j : journals) {
    TDataTable table(database);
    if (!table.BindToJournal(j) || !table.dataFile_->FileExists()) continue;
    bool removed = false;
    try {
      table.UnderRawWriteLock(false, [&] {
        if (!SuperJournalUnnamed(superJournal, journals)) return;
        DeleteSuperJournal(superJournal);
        removed = true;
      });
    } catch (const EKluisEngineError&) {
      // Held elsewhere: the super journal stays for a later open.
    }
    return removed;
  }
  return false;
}

bool TDataTable::Journalled() const {
  return transactionMode_ && !readOnly_ && !inMemory_ && !temporary_ && journal_.Enabled();
}

bool TDataTable::HasChangesToCommit() {
  // What FlushBuffers writes: dirty units, pages held for room, headers and
  // descriptors marked changed, index pages to write; and a journal begun.
  if (journal_.Active()) return true;
  bool changes = false;
  ForEachOpenFile([&](TTableFile& f) { changes = changes || f.HeldFilePages() > 0; });
  return changes || dataFile_->HasDirtyBuffers() || dataFile_->HeaderModified() ||
         dataFile_->DescsChanged() ||
         (indexFile_->IsOpen() &&
          (indexFile_->HeaderModified() || indexFile_->Pages().HasWrites())) ||
         (UsesBlobFile() && (blobFile_->HasDirtyBuffers() || blobFile_->HeaderModified()));
}

void TDataTable::AbandonCommit() {
  if (journal_.Active()) RollBackOwnJournal();
  DiscardBuffers({.trim = true, .rereadHeaders = true});
  indexFile_->DiscardPages(false);
}

// ---- pages kept from one open to the next --------------------------------------------------
//
// A close in a sound state (nothing left unwritten, no journal in flight,
// every header as on the disk) leaves the files' pages in the session's page
// cache, known good for the files (device, inode, size, times) and the
// table's three change counters. The next open takes them only when all of
// that is the same; a shared open's first read lock then checks the counters
// again, as it does for pages of a table that stayed open.

// Files marked read-only take no read locks, so nothing would check again.
bool TDataTable::KeepsFilePages() const {
  return !inMemory_ && !temporary_ && !repairOpen_ && !indexRecreated_ &&
         !dataFile_->ReadOnlyAttribute() && !indexFile_->ReadOnlyAttribute() &&
         !(blobFile_->IsOpen() && blobFile_->ReadOnlyAttribute());
}

std::array<int32_t, 3> TDataTable::ChangeCounters() const {
  return {dataFile_->GetChangeCount(), indexFile_->GetChangeCounter(),
          blobFile_->IsOpen() ? blobFile_->GetChangeCount() : 0};
}

bool TDataTable::WriteHeldPages(bool forRoom) {
  const uint64_t upTo = forRoom ? Session().FilePages().HeldMark() : TFilePageCache::kAllHeld;
  bool wrote = false;
  ForEachOpenFile([&](TTableFile& f) { wrote = f.WriteHeldPages(upTo) || wrote; });
  if (!wrote && upTo != TFilePageCache::kAllHeld) return WriteHeldPages();
  return wrote;
}

void TDataTable::KeepFilePages() {
  if (!KeepsFilePages() || journal_.Active() || !dataFile_->IsOpen() || !indexFile_->IsOpen() ||
      dataFile_->HeaderModified() || indexFile_->HeaderModified() ||
      (blobFile_->IsOpen() && blobFile_->HeaderModified()))
    return;
  const std::array<int32_t, 3> counters = ChangeCounters();
  ForEachOpenFile([&](TTableFile& f) { f.KeepFilePages(counters); });
}

void TDataTable::TakeKeptPages() {
  if (!KeepsFilePages() || !Session().FilePages().HasKept()) return;
  const std::array<int32_t, 3> counters = ChangeCounters();
  ForEachOpenFile([&](TTableFile& f) { f.TakeKeptPages(counters); });
}

void TDataTable::RaiseDamaged(uint16_t code, const char* remark, const std::string& file) const {
  TEngineErrorContext context;
  context.database = GetDatabaseName();
  context.table = tableName_;
  context.text = remark;
  context.file = file;
  RaiseEngineError(code, context);
}

uint32_t TDataTable::TrioSeal() const {
  return (indexFile_->IsOpen() ? indexFile_->GetSeal() : 0) ^
         (UsesBlobFile() ? blobFile_->GetSeal() : 0);
}

void TDataTable::SealFiles(const TFlushOptions& options) {
  if (!BindsFiles() || !dataFile_->IsOpen()) return;
  bool renewed = false;
  if (indexFile_->IsOpen() &&
      (options.announceIndex || indexFile_->HeaderModified() || indexFile_->Pages().HasWrites() ||
       indexFile_->HeldFilePages() > 0)) {
    indexFile_->RenewSeal();
    renewed = true;
  }
  if (UsesBlobFile() && (options.announceBlob || blobFile_->HeaderModified() ||
                         blobFile_->HasDirtyBuffers() || blobFile_->HeldFilePages() > 0)) {
    blobFile_->RenewSeal();
    renewed = true;
  }
  // Only with a file it changes: a flush binds no files it found apart.
  if (renewed) dataFile_->SetTrioSeal(TrioSeal());
}

// A table whose index header counts other records than its trees hold would
// answer counts and walks differently, and one whose index or BLOB file is
// not the one its record file was written with would answer rows that are
// not its own: each is refused until repaired.
void TDataTable::CheckIndexCounts() {
  TIndexFile& file = *indexFile_;
  const bool shared = !exclusive_ && !readOnlyAttribute_;
  uint16_t indexSlot = 0, blobSlot = 0;
  if (shared) {
    // The headers as the last complete flush left them.
    TakeReadSlots(indexSlot, blobSlot);
  }
  bool sound = true;
  {
    auto releaseSlots = platform::OnExit([&] {
      if (shared) ReleaseReadSlots(indexSlot, blobSlot);
    });
    if (shared) CheckForChanges();
    if (!FilesBelongTogether()) RaiseDamaged(KLUIS_HEADERCORRUPT, kForeignFilesRemark);
    const int32_t records = file.GetRecordCount();
    sound = records >= 0 && records <= dataFile_->GetPhysicalRecordCount();
    TIndexPageCache& pages = file.Pages();
    TPage page(&pages);
    uint8_t image[TIndexFile::kPageSize];
    for (int slot = file.GetInternalPrimary() ? 1 : 0; sound && slot <= file.GetIndexCount();
         ++slot) {
      const TIndexDesc desc = file.GetIndexDesc(slot);
      const uint8_t* d = desc.Bytes();
      if (desc.KeyFieldCount() == 0 || d[TIndexDesc::kNoKeyCounts] != 0 ||
          d[TIndexDesc::kTemporary] != 0 || d[TIndexDesc::kRebuildMark] != 0)
        continue;
      const int32_t root = desc.RootPage();
      if (root == 0) {
        sound = records == 0;
        continue;
      }
      sound = pages.ValidPage(slot, root) &&
              file.ReadAt(int64_t(root) * int64_t(TIndexFile::kPageSize), image, sizeof image,
                          true) == int64_t(sizeof image);
      if (!sound) break;
      page.Bind(slot, root, desc);
      page.Load(image, false);
      sound = page.IsRoot() && page.GetTotalCount() == records;
    }
  }
  if (!sound)
    RaiseDamaged(KLUIS_INDEXCORRUPT,
                 "The index header's record count does not match the indexes: repair the table");
}

bool TDataTable::RollBackHotJournal() {
  if (journal_.Active() || !journal_.OnDisk()) return false;
  std::string superJournal;
  journal_.RollBack(&superJournal);
  DiscardBuffers({});
  if (!superJournal.empty()) RollBackTransaction(superJournal);
  return true;
}

void TDataTable::RollBackOwnJournal() {
  try {
    journal_.RollBack();
    DiscardBuffers({.rereadHeaders = true});
  } catch (const EKluisEngineError&) {
    // Left on the disk: the next writer or reader rolls it back.
    journal_.Abandon();
  }
}

// ---- change detection ---------------------------------------------------------------

bool TDataTable::CheckForChanges() {
  bool changed = false;
  if (indexFile_->IsOpen() && indexFile_->RereadHeaderIfChanged()) {
    indexFile_->DiscardPages(false);
    dataFile_->HeaderChanged();
    dataFile_->DropRecords();
    changed = true;
  } else if (dataFile_->HeaderChanged()) {
    dataFile_->DropRecords();
    changed = true;
  }
  if (UsesBlobFile() && blobFile_->HeaderChanged()) {
    blobFile_->DropBlocks();
    changed = true;
  }
  return changed;
}

// ---- read and write locks -------------------------------------------------------------

void TDataTable::TakeReadSlots(uint16_t& indexSlot, uint16_t& blobSlot) {
  if (!indexFile_->ReadLock(indexSlot)) Raise(KLUIS_LOCKTIMEOUT);
  if (UsesBlobFile() && !blobFile_->ReadLock(blobSlot)) {
    indexFile_->ReadUnlock(indexSlot);
    indexSlot = 0;
    Raise(KLUIS_LOCKTIMEOUT);
  }
}

void TDataTable::ReleaseReadSlots(uint16_t& indexSlot, uint16_t& blobSlot) {
  bool ok = true;
  if (blobSlot != 0) ok = blobFile_->ReadUnlock(blobSlot) && ok;
  if (indexSlot != 0) ok = indexFile_->ReadUnlock(indexSlot) && ok;
  indexSlot = blobSlot = 0;
  if (!ok) Raise(KLUIS_UNLOCKFAILED);
}

bool TDataTable::BeginRead() {
  if (tableReadLockHeld_ || transactionLockHeld_ || writeLockHeld_ || readLockHeld_ || exclusive_ ||
      readOnlyAttribute_)
    return false;
  bool changed = false;
  TakeReadSlots(readIndexSlot_, readBlobSlot_);
  if (!readOnly_ && journal_.OnDisk()) {
    // A writer died half-way: its journal is rolled back under the write lock.
    ReleaseReadSlots(readIndexSlot_, readBlobSlot_);
    changed = WriteLockTable();
    WriteUnlockTable();
    TakeReadSlots(readIndexSlot_, readBlobSlot_);
  }
  readLockHeld_ = true;
  return CheckForChanges() || changed;
}

void TDataTable::EndRead() {
  if (!readLockHeld_) return;
  readLockHeld_ = false;
  ReleaseReadSlots(readIndexSlot_, readBlobSlot_);
}

bool TDataTable::ReadLockTable() {
  if (tableReadLockHeld_ || readLockHeld_ || transactionLockHeld_ || writeLockHeld_ || exclusive_ ||
      readOnlyAttribute_)
    return false;
  bool changed = false;
  TakeReadSlots(tableReadIndexSlot_, tableReadBlobSlot_);
  if (!readOnly_ && journal_.OnDisk()) {
    ReleaseReadSlots(tableReadIndexSlot_, tableReadBlobSlot_);
    changed = WriteLockTable();
    WriteUnlockTable();
    TakeReadSlots(tableReadIndexSlot_, tableReadBlobSlot_);
  }
  tableReadLockHeld_ = true;
  return CheckForChanges() || changed;
}

void TDataTable::ReadUnlockTable() {
  if (!tableReadLockHeld_) return;
  tableReadLockHeld_ = false;
  ReleaseReadSlots(tableReadIndexSlot_, tableReadBlobSlot_);
}

bool TDataTable::WriteLockTable() {
  if (writeLockHeld_ || exclusive_ || readOnlyAttribute_) return false;
  const bool takeTableByte = !transactionLockHeld_;
  if (takeTableByte && !dataFile_->LockTableByte()) Raise(KLUIS_LOCKTIMEOUT);
  if (!indexFile_->WriteLock()) {
    if (takeTableByte) dataFile_->UnlockTableByte();
    Raise(KLUIS_LOCKTIMEOUT);
  }
  if (UsesBlobFile() && !blobFile_->WriteLock()) {
    indexFile_->WriteUnlock();
    if (takeTableByte) dataFile_->UnlockTableByte();
    Raise(KLUIS_LOCKTIMEOUT);
  }
  writeLockHeld_ = true;
  // A failed unlock is not reported: the roll-back's error is.
  auto unlockOnFailure = platform::OnFailure([this] { WriteUnlockTable(); });
  RollBackHotJournal();
  unlockOnFailure.Dismiss();
  return transactionLockHeld_ ? false : CheckForChanges();
}

void TDataTable::WriteUnlockTable() {
  if (!writeLockHeld_) return;
  // Nothing of an unfinished flush may outlive the lock.
  if (journal_.Active()) RollBackOwnJournal();
  writeLockHeld_ = false;
  bool ok = true;
  if (UsesBlobFile()) ok = blobFile_->WriteUnlock() && ok;
  ok = indexFile_->WriteUnlock() && ok;
  if (!transactionLockHeld_) ok = dataFile_->UnlockTableByte() && ok;
  if (!ok) Raise(KLUIS_LOCKTIMEOUT);
}

// ---- record locks ------------------------------------------------------------------------

void TDataTable::MarkRecordLocked(int32_t n) {
  NeedBits(n);
  lockedHere_->SetBit(n);
  heldBack_->ClearBit(n);
}
bool TDataTable::IsRecordLockedHere(int32_t n) {
  NeedBits(n);
  return lockedHere_->GetBit(n);
}
void TDataTable::ForgetRecordLock(int32_t n) {
  NeedBits(n);
  lockedHere_->ClearBit(n);
  heldBack_->ClearBit(n);
}
void TDataTable::MarkCursorLock(int32_t n) {
  NeedBits(n);
  cursorLocked_->SetBit(n);
}
bool TDataTable::IsCursorLocked(int32_t n) {
  NeedBits(n);
  return cursorLocked_->GetBit(n);
}
void TDataTable::ForgetCursorLock(int32_t n) {
  NeedBits(n);
  cursorLocked_->ClearBit(n);
}

bool TDataTable::LockRecord(int32_t n) {
  if (exclusive_ || readOnlyAttribute_) return false;
  if (n <= 0) Raise(KLUIS_RECLOCKFAILED);
  if (transactionLockHeld_ && IsRecordLockedHere(n)) return false;
  const bool strict = Session().StrictChangeDetection();
  bool changed = strict ? false : BeginRead();
  // LockRetryCount + 1 attempts, LockWaitTime apart (16 over about 1.5 s by
  // default); the read lock is let go while waiting so writers can finish.
  for (int failures = 0;;) {
    if (dataFile_->LockRecordByte(n)) {
      MarkRecordLocked(n);
      return changed;
    }
    EndRead();
    if (++failures > Session().LockRetryCount()) Raise(KLUIS_RECLOCKFAILED);
    std::this_thread::sleep_for(std::chrono::milliseconds(Session().LockWaitTime()));
    if (!strict && !changed) changed = BeginRead();
  }
}

void TDataTable::UnlockRecord(int32_t n) {
  if (exclusive_ || readOnlyAttribute_) return;
  if (n <= 0) Raise(KLUIS_UNLOCKFAILED);
  if (transactionLockHeld_) {
    NeedBits(n);
    heldBack_->SetBit(n);
    return;
  }
  if (!IsRecordLockedHere(n)) Raise(KLUIS_UNLOCKFAILED);
  if (!dataFile_->UnlockRecordByte(n)) Raise(KLUIS_UNLOCKFAILED);
  ForgetRecordLock(n);
}

void TDataTable::LockRecordsAhead(const TRecordsBitmap& records) {
  if (exclusive_ || readOnlyAttribute_ || !transactionLockHeld_) return;
  ResizeBitmaps();
  // Runs are cut so that a lock of another user costs the records of one run
  // their lock in advance, not the whole statement's.
  constexpr int32_t kLongestRun = 1024;
  int32_t position = 0, counter = 0;
  const int32_t end = std::min(kMaxLockableRecord, lockedHere_->Size());
  while (records.FindNext(position, 1, counter) && position <= end) {
    if (lockedHere_->GetBit(position)) continue;
    // The run of neighbouring records from here, up to one locked here.
    const int32_t cap =
        static_cast<int32_t>(std::min<int64_t>(end, int64_t(position) + kLongestRun - 1));
    const int32_t last =
        std::min(records.RunEnd(position, cap, true), lockedHere_->RunEnd(position, cap, false));
    if (dataFile_->LockRecordBytes(position, last)) {
      lockedHere_->SetRange(position, last);
      heldBack_->SetRange(position, last);
    }
    position = last;
  }
}

void TDataTable::LockNewRecordsAhead(int32_t n) {
  if (exclusive_ || readOnlyAttribute_ || !transactionLockHeld_ || n < 1) return;
  if (IsRecordLockedHere(n)) return;
  constexpr int32_t kRun = 256;
  const int32_t last =
      static_cast<int32_t>(std::min<int64_t>(kMaxLockableRecord, int64_t(n) + kRun - 1));
  if (last <= n) return;
  // The numbers after the end are locked here by no one yet: a run starts
  // only at a number not locked here, and each run starts at the end.
  for (TRecordsBitmap* b : {lockedHere_, cursorLocked_, heldBack_})
    if (b->Size() <= last) b->SetSize(last + 1);
  if (!dataFile_->LockRecordBytes(n, last)) return;  // each record's own lock then
  lockedHere_->SetRange(n, last);
  heldBack_->SetRange(n, last);
}

void TDataTable::ReleaseRecordLocks(bool onlyHeldBack) {
  // No resize: a lock taken here grew the bitmaps over its record, all of
  // them alike, and bits past their size are not set. A table that never
  // locked a record (every exclusive open) closes without making them.
  bool ok = true;
  // A statement locks its records in runs: one unlock per run, not per record.
  int32_t position = 0, counter = 0;
  while (lockedHere_->FindNext(position, 1, counter)) {
    if (onlyHeldBack && !heldBack_->GetBit(position)) continue;
    int32_t last = lockedHere_->RunEnd(position, lockedHere_->Size(), true);
    if (onlyHeldBack) last = heldBack_->RunEnd(position, last, true);
    if (!dataFile_->UnlockRecordBytes(position, last))
      for (int32_t n = position; n <= last; ++n)
        ok = dataFile_->UnlockRecordByte(n) && ok;
    lockedHere_->ClearRange(position, last);
    heldBack_->ClearRange(position, last);
    position = last;
  }
  if (!ok) Raise(KLUIS_UNLOCKFAILED);
}

// ---- buffers ---------------------------------------------------------------------------------

void TDataTable::FlushBuffers(const TFlushOptions& options) {
  if (readOnly_) return;
  if (transactionMode_) {
    // Nothing reaches the files inside a transaction; the counters move so
    // that the commit's header writes tell other processes.
    if (options.announceData && dataFile_->IsOpen()) dataFile_->TouchHeader();
    if (options.announceIndex && indexFile_->IsOpen()) indexFile_->TouchHeader();
    if (options.announceBlob && UsesBlobFile()) blobFile_->TouchHeader();
    return;
  }
  const bool force = options.forceToDevice || Session().ForceBufferFlush();
  SealFiles(options);
  // The order keeps every reference sound at each step, so that even a
  // reader that ignores the journal never follows one into nothing: BLOB
  // blocks before the records that point at them, records in use (and the
  // header counting them) before the index entries that point at them,
  // index entries taken out before their records are marked deleted.
  if (UsesBlobFile()) {
    bool wrote = blobFile_->WriteDirtyBlocks();
    wrote = blobFile_->WriteHeader(options.announceBlob) || wrote;
    if (wrote && force) blobFile_->Flush();
  }
  bool dataWrote = false;
  if (dataFile_->IsOpen()) {
    dataWrote = dataFile_->WriteDirtyRecords(false);
    dataWrote = dataFile_->WriteHeader(options.announceData) || dataWrote;
    dataWrote = dataFile_->WriteFieldDescs() || dataWrote;
  }
  if (indexFile_->IsOpen()) {
    bool wrote = indexFile_->FlushPages(false);
    wrote = indexFile_->WriteHeader(options.announceIndex) || wrote;
    if (wrote && force) indexFile_->Flush();
  }
  if (dataFile_->IsOpen()) {
    dataWrote = dataFile_->WriteDirtyRecords(true) || dataWrote;
    if (dataWrote && force) dataFile_->Flush();
  }
  journal_.Commit(force);
  if (options.trim) {
    if (dataFile_->IsOpen()) dataFile_->TrimCache();
    if (indexFile_->IsOpen()) indexFile_->TrimCache();
    if (UsesBlobFile()) blobFile_->TrimCache();
  }
}

void TDataTable::DiscardBuffers(const TDiscardOptions& options) {
  const bool trim = options.trim, rereadHeaders = options.rereadHeaders;
  if (dataFile_->IsOpen()) {
    dataFile_->DropRecords();
    if (trim) dataFile_->TrimCache();
    if (rereadHeaders) dataFile_->ReadHeader();
  }
  if (indexFile_->IsOpen()) {
    indexFile_->DiscardPages(false);
    if (trim) indexFile_->TrimCache();
    if (rereadHeaders) indexFile_->ReadHeader();
  }
  if (UsesBlobFile()) {
    blobFile_->DropBlocks();
    if (trim) blobFile_->TrimCache();
    if (rereadHeaders) blobFile_->ReadHeader();
  }
}

// ---- transactions ------------------------------------------------------------------------------

void TDataTable::StartTransaction() {
  if (readOnly_ || transactionMode_) return;
  if (exclusive_) FlushBuffers({});
  indexFile_->FlushPages(false);
  transactionMode_ = true;
  BeginTransactionLock();
}

void TDataTable::BeginTransactionLock() {
  if (transactionLockHeld_ || readOnlyAttribute_) return;
  if (!exclusive_) {
    if (!dataFile_->LockTableByte()) Raise(KLUIS_LOCKTIMEOUT);
    transactionLockHeld_ = true;
    // The transaction's changes take no write lock before the commit (no
    // writer can start while the table byte is held): a journal a writer
    // left by dying is rolled back now, before anything is read.
    if (!readOnly_ && !readLockHeld_ && !tableReadLockHeld_ && journal_.OnDisk()) {
      WriteLockTable();
      WriteUnlockTable();
    }
    CheckForChanges();
  } else {
    transactionLockHeld_ = true;
  }
}

void TDataTable::EndTransactionLock() {
  if (!transactionLockHeld_) return;
  bool ok = exclusive_ || dataFile_->UnlockTableByte();
  transactionLockHeld_ = false;
  if (!ok) Raise(KLUIS_LOCKTIMEOUT);
  if (!exclusive_) ReleaseRecordLocks(true);
}

void TDataTable::CommitWriteLock() {
  if (transactionMode_) WriteLockTable();
}

void TDataTable::CommitBuffers(const TCommitOptions& options) {
  if (!transactionMode_) return;
  transactionMode_ = false;
  auto backInTransaction = platform::OnExit([this] { transactionMode_ = true; });
  FlushBuffers({.trim = options.end, .forceToDevice = options.flush});
  indexFile_->FlushPages(false);
}

void TDataTable::EndCommit(bool end) {
  if (end) {
    std::exception_ptr failure;
    try {
      WriteUnlockTable();
    } catch (...) {
      failure = std::current_exception();
    }
    try {
      EndTransactionLock();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    transactionMode_ = false;
    if (failure) std::rethrow_exception(failure);
    return;
  }
  // An interim commit: the held-back record locks go, the transaction stays.
  {
    transactionLockHeld_ = false;
    auto heldAgain = platform::OnExit([this] { transactionLockHeld_ = true; });
    ReleaseRecordLocks(true);
  }
  WriteUnlockTable();
}

void TDataTable::Rollback() {
  if (readOnly_ || !transactionMode_) return;
  transactionMode_ = false;
  // A commit whose flush failed half-way: the files go back with the buffers.
  if (journal_.Active()) RollBackOwnJournal();
  DiscardBuffers({.trim = true, .rereadHeaders = true});
  indexFile_->DiscardPages(false);
  EndTransactionLock();
}
