// Shared parts of the table maintenance: the progress step rule, the log's
// time stamp, and building a new trio beside a table and swapping it in.
#include "dbengine/kluisMaintenance.h"

#include <charconv>
#include <cstring>
#include <ctime>
#include <vector>

#include "dbengine/kluisCursorAccess.h"
#include "dbengine/kluisTable.h"
#include "dbengine/kluisTableSwap.h"
#include "dbengine/kluisUtils.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"
#include "kluis/kluisTableMaintenance.h"
#include "platform/scopeGuard.h"

namespace kluis {

namespace {
// Pads to two digits and never cuts: 7 becomes "07", 31 stays "31". std::to_chars knows no locale,
// which keeps the stamp's form fixed.
void AppendTwoDigits(std::string& out, int v) {
  char buffer[8];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  if (r.ptr - buffer < 2) out += '0';
  out.append(buffer, r.ptr);
}
}  // namespace

std::string MaintenanceTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  // localtime_r fills the caller's own struct, so no buffer is shared with other threads. Its
  // months count from 0 and its years from 1900, hence the + 1 and + 1900 below.
  localtime_r(&now, &t);
  std::string s;
  AppendTwoDigits(s, t.tm_mday);
  s += '-';
  AppendTwoDigits(s, t.tm_mon + 1);
  s += '-';
  char year[8];
  s.append(year, std::to_chars(year, year + sizeof year, t.tm_year + 1900).ptr);
  s += ' ';
  AppendTwoDigits(s, t.tm_hour);
  s += ':';
  AppendTwoDigits(s, t.tm_min);
  s += ':';
  AppendTwoDigits(s, t.tm_sec);
  return s;
}

// The remainder is not used here. A step below 1 is raised to 1: with 0, Next would report the
// same percentage again on every call.
TProgressSteps::TProgressSteps(const TDataSession& session) {
  int remainder = 0;
  session.GetProgressStep(step_, remainder);
  if (step_ < 1) step_ = 1;
}

// The percentage is rounded down and capped at 100, and the next report counts from the last one
// given, not from multiples of the step. With step 30 and total 200, done = 59 gives 29 and no
// report, 70 gives 35 and is reported, and the next comes at 65. A total of 0 reports nothing and
// avoids the division.
int TProgressSteps::Next(int64_t done, int64_t total) {
  if (total <= 0) return -1;
  const int percent = static_cast<int>(std::min<int64_t>(done * 100 / total, 100));
  if (percent < last_ + step_) return -1;
  last_ = percent;
  return percent;
}

// Closes the gap Next can leave: with step 30 and a last report of 90, 100 is never reached there.
// A second call gives -1 until Start.
int TProgressSteps::Finish() {
  if (last_ >= 100) return -1;
  last_ = 100;
  return 100;
}

// The record number is read from byte 1 of the image, so it must be set there before the call.
void AddRecordTextWords(TDataCursor& c, uint8_t* record) {
  const int32_t number = GetI32(record, 1);
  TCursorAccess::ForEachRecordWordKey(c, record, [&](const uint8_t* key) {
    c.InsertKey(key, number);
    return true;
  });
}

bool VerifyTextIndexWords(TDataCursor& c, uint8_t* record) {
  const int32_t number = GetI32(record, 1);
  return TCursorAccess::ForEachRecordWordKey(
      c, record, [&](const uint8_t* key) { return c.KeyExists(key, number); });
}

}  // namespace kluis

using namespace kluis;

// ---- TTableRebuild ----------------------------------------------------------------------------

TTableRebuild::TTableRebuild(TDataCursor& source) : source_(source) {}

// The files go before the mark does, so a crash in between still leaves a mark that names them.
// Engine errors are caught because a destructor must not throw.
TTableRebuild::~TTableRebuild() {
  if (!created_) return;
  DropTarget();
  if (swap_ != nullptr && swap_->Active()) try {
      swap_->Abandon();
    } catch (const EKluisEngineError&) {
      // The mark stays: the next open deletes what is left of the new trio.
    }
}

void TTableRebuild::DropTarget() {
  created_ = false;
  // Its files go: nothing it holds needs writing first.
  if (target_ != nullptr && target_->IsOpen()) {
    try {
      target_->Table()->DiscardBuffers({.rereadHeaders = false});
      TCursorAccess::SetTextParamsChanged(*target_, false);
      target_->Close(false);
    } catch (const EKluisEngineError&) {
      // Deleted below all the same.
    }
  }
  // A try of its own, so that a failed close above does not keep the files from being deleted.
  try {
    source_.Database()->DeleteTable(targetName_, source_.InMemory());
  } catch (const EKluisEngineError&) {
    // What a failed delete leaves is a table of a temporary name.
  }
}

TDataCursor& TTableRebuild::Create(const TTableCreateArgs& args) {
  TDataDirectory* db = source_.Database();
  targetName_ = RemoveExtension(db->MakeTempTableName(source_.InMemory()), ".DAT");
  target_ = std::make_unique<TDataCursor>(db);
  target_->SetTableName(targetName_);
  target_->SetExclusive(true);
  target_->SetInMemory(source_.InMemory());
  target_->SetPasswordHandler(TCursorAccess::PasswordHandler(source_));
  TTableCreateArgs a = args;
  // Changed in a copy, so the caller's args stay as they were.
  a.overwrite = false;
  if (!source_.InMemory()) {
    // Named in the mark before it exists, so that a crash while it is built
    // leaves nothing behind after the next open.
    swap_ = std::make_unique<TTableSwap>(db->GetDirectory(), source_.TableName());
    swap_->BeginBuild(targetName_, true);
  }
  // Set before CreateTable, so that a creation that fails halfway is still cleaned up by the
  // destructor.
  created_ = true;
  TTableMaintenance(*target_).CreateTable(a);
  target_->Open();
  return *target_;
}

// Needs a Create before it, as it works on target_ and, for a table on disk, on swap_.
void TTableRebuild::Commit(bool suppressBackups) {
  TDataDirectory* db = source_.Database();
  const std::string name = source_.TableName();
  const bool inMemory = source_.InMemory();
  target_->Close(false);
  if (inMemory) {
    // The in-memory database keeps no backups: the old table goes, the new
    // one takes its name.
    source_.Close(false);
    db->DeleteTable(name, true);
    // Cleared before the rename: the old table is gone by now, and if the rename fails the
    // destructor must not delete the only copy left.
    created_ = false;
    db->RenameTable(targetName_, name, true);
    return;
  }
  const std::string dir = db->GetDirectory();
  // Only the members that exist are synced. This comes before the swap, so that the table's name
  // does not pass to files whose data has yet to reach the disk.
  for (TTrioMember m : {kTrioData, kTrioIndex, kTrioBlob})
    if (TrioMembers(dir, targetName_, false) & m)
      SyncTableFile(TrioFileName(dir, targetName_, m, false), name, dir);
  swap_->SetKeepBackups(!suppressBackups);
  source_.Close(false);
  auto noteUndone = platform::OnFailure([this] {
    // Undone, the new trio goes with the mark (the destructor). Not undone:
    // both stay for the next open, which finishes the swap.
    if (!swap_->Active()) created_ = false;
  });
  swap_->Swap();
  noteUndone.Dismiss();
  // Cleared before Finish: once swapped, the new trio is the table, and an error from Finish must
  // not make the destructor drop or abandon it.
  created_ = false;
  swap_->Finish();
}

// The empty-name test covers errors raised before Create has chosen a name, when an error without
// a table name could otherwise match.
void TTableRebuild::Reraise(const EKluisEngineError& e) const {
  if (targetName_.empty() || !SameName(ExtractTableName(e.ErrorTableName, ".DAT"), targetName_))
    throw e;
  RaiseEngineErrorAbout(e, source_.TableName(), e.ErrorDatabaseName);
}

TTableCreateArgs TTableRebuild::DefinitionOf(TDataCursor& table) {
  TTableCreateArgs args;
  TDataFile& data = table.Table()->DataFile();
  TIndexFile& index = table.Table()->IndexFile();
  args.languageId = data.GetLanguageID();
  args.sortId = data.GetSortID();
  args.userMajorVersion = data.GetUserMajorVersion();
  args.userMinorVersion = data.GetUserMinorVersion();
  args.encrypted = data.GetEncrypted();
  args.password = data.GetPassword();
  args.description = data.GetDescription();
  args.blobBlockSize = data.GetBlobBlockSize();
  // Each descriptor is taken by value, so ClearReserved leaves the open table's own fields alone.
  for (TFieldDesc f : TCursorAccess::Fields(table)) {
    f.ClearReserved();
    args.fields.push_back(f);
  }
  // Entry 0 is the primary index's place. An internal primary leaves an empty descriptor there, so
  // the other indexes keep their slot numbers: with two of them the list has three entries.
  args.indexes.push_back(index.GetInternalPrimary() ? TIndexDesc() : index.GetIndexDesc(0));
  for (int slot = 1; slot <= index.GetIndexCount(); ++slot)
    args.indexes.push_back(index.GetIndexDesc(slot));
  args.textIndex = index.GetIndexDesc(kIndexText);
  args.hasStopWords = true;
  args.stopWords = table.GetStopWords();
  args.spaceChars = table.GetSpaceChars();
  args.includeChars = table.GetIncludeChars();
  return args;
}

void TTableRebuild::CopyRecord(TDataCursor& from, uint8_t* image, TDataCursor& to,
                               uint8_t* buffer) {
  to.InitRecord(buffer);
  std::vector<uint8_t> value;
  const std::vector<TFieldDesc>& fields = TCursorAccess::Fields(from);
  for (size_t i = 0; i < fields.size(); ++i) {
    const TFieldDesc& f = fields[i];
    const int position = static_cast<int>(i + 1);
    if (f.Computed() || f.IsAutoInc() || image[size_t(f.Offset())] == 0) continue;
    if (f.Type() == kdtBlob) {
      if (TCursorAccess::BlobValue(from, image, f) == 0) continue;
      std::string bytes;
      // The BLOB's bytes lie outside the image, so they are read whole from the source and put
      // into a BLOB opened for the new record.
      from.CheckError(TCursorAccess::ReadWholeBlob(from, position, image, bytes));
      to.OpenBlob(position, buffer, {.engineOwned = true, .mode = bomWrite});
      to.PutBlob(position, buffer, false, static_cast<uint32_t>(bytes.size()), bytes.data(), 0);
      continue;
    }
    // Sized and zeroed anew for each field, so nothing of the previous value is left behind; a
    // field of 20 bytes gets 21.
    value.assign(size_t(f.PhysicalSize()) + 1, 0);
    from.GetField(position, image, value.data());
    to.PutField(position, buffer, value.data());
  }
  // Bytes 5 to 8 hold the record ID. The record number at byte 1 is not copied, since the record
  // gets a new place in the target.
  PutI32(buffer, 5, GetI32(image, 5));
}
