// Swapping a table's trio and the mark file that lets the next open finish or
// undo a swap (or an in-place change) a crash cut off.
//
// Mark file (the table's name with ".SWP"), lines of text:
//   kluis-swap 1
//   kind S|R        S: a new trio swapped in, R: an in-place change
//   phase B|S       S: the new trio is being built (B) or swapped in (S)
//   new NAME        S: the new trio's table name (same folder)
//   old MASK        S: members the old trio had (TTrioMember bits)
//   fresh MASK      S: members the new trio has
//   kept MASK       R: members whose backup copy exists
//   keep 0|1        whether backups stay after success
// A swap renames the old trio's index and BLOB files to their backup names,
// then its record file, then the new trio's index and BLOB files to the
// table's names and its record file last: while the new record file is
// still under its own name, the table's record file being there tells
// whether the old trio is still in place (undo) or moved away (finish).
#include "dbengine/kluisTableSwap.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "dbengine/kluisBlobFile.h"
#include "dbengine/kluisDataFile.h"
#include "dbengine/kluisDisk.h"
#include "dbengine/kluisIndexFile.h"
#include "dbengine/kluisJournal.h"
#include "dbengine/kluisScramble.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisError.h"
#include "platform/scopeGuard.h"

namespace kluis {

namespace {

constexpr TTrioMember kSwapOrder[] = {kTrioIndex, kTrioBlob, kTrioData};
constexpr size_t kMaxMark = 4096;

const char* Extension(TTrioMember member, bool backup) {
  switch (member) {
    case kTrioData:
      return backup ? ".DBK" : ".DAT";
    case kTrioIndex:
      return backup ? ".IBK" : ".IDX";
    default:
      return backup ? ".BBK" : ".BLB";
  }
}

std::string MarkName(const std::string& directory, const std::string& table) {
  return directory + table + ".SWP";
}

struct TMark {
  char kind = 0;
  char phase = 0;
  std::string newTable;
  uint8_t oldMembers = 0, newMembers = 0, kept = 0;
  bool keep = false;
};

std::string MarkText(const TMark& m) {
  std::string s = "kluis-swap 1\nkind ";
  s += m.kind;
  s += "\nphase ";
  s += m.phase;
  s += "\nnew " + m.newTable + "\nold " + std::to_string(m.oldMembers) + "\nfresh " +
       std::to_string(m.newMembers) + "\nkept " + std::to_string(m.kept) + "\nkeep " +
       (m.keep ? "1" : "0") + "\n";
  return s;
}

// False for a text that is no mark of ours.
bool ParseMark(std::string_view text, TMark& m) {
  bool header = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, space), value = line.substr(space + 1);
    auto number = [&](uint8_t& out) {
      unsigned v = 0;
      std::from_chars(value.data(), value.data() + value.size(), v);
      out = static_cast<uint8_t>(v & kTrioAll);
    };
    if (key == "kluis-swap") header = value == "1";
    if (key == "kind" && !value.empty()) m.kind = value[0];
    if (key == "phase" && !value.empty()) m.phase = value[0];
    if (key == "new") m.newTable = std::string(value);
    if (key == "old") number(m.oldMembers);
    if (key == "fresh") number(m.newMembers);
    if (key == "kept") number(m.kept);
    if (key == "keep") m.keep = value == "1";
  }
  const bool named = !m.newTable.empty() && m.newTable.find('/') == std::string::npos;
  return header && ((m.kind == 'S' && named) || m.kind == 'R');
}

bool Exists(const std::string& name) {
  return DiskServices().Exists(name);
}

// The first bytes of a file (unscrambled when scrambled); false when they
// cannot be read.
bool ReadFront(const std::string& name, std::vector<uint8_t>& bytes, bool unscramble) {
  TDiskServices& disk = DiskServices();
  const osfile::TDiskHandle h =
      disk.Open(name, osfile::kAccessRead | osfile::kShareDenyNone, false);
  if (h == osfile::kInvalidHandle) return false;
  const bool ok = disk.ReadAt(h, bytes.data(), bytes.size(), 0) == int64_t(bytes.size());
  disk.Close(h);
  if (ok && unscramble) UnscrambleBuffer(bytes.data(), bytes.size(), kDataKey);
  return ok;
}

// Copies of the index or BLOB file put back over them carry the seals they
// had, which a record header written after the copies were taken does not
// name (TDataTable::TrioSeal): the header is made to name them, as the
// engine itself put the copies there. False when the files cannot be had.
bool BindTrioAgain(const std::string& directory, const std::string& table) {
  const std::string data = TrioFileName(directory, table, kTrioData, false);
  std::vector<uint8_t> header(TDataFile::kHeaderSize);
  if (!ReadFront(data, header, false)) return false;
  const bool scrambled = header[TDataFile::hEncrypted] == 1;
  uint32_t seal = 0;
  std::vector<uint8_t> index(TIndexFile::kPageSize), blob(TBlobFile::kHeaderSize);
  const std::string indexName = TrioFileName(directory, table, kTrioIndex, false);
  if (Exists(indexName)) {
    if (!ReadFront(indexName, index, scrambled)) return false;
    seal ^= GetU32(index.data(), TIndexFile::hSeal);
  }
  const std::string blobName = TrioFileName(directory, table, kTrioBlob, false);
  if (GetI16(header.data(), TDataFile::hBlobFieldCount) > 0 && Exists(blobName)) {
    if (!ReadFront(blobName, blob, scrambled)) return false;
    seal ^= GetU32(blob.data(), TBlobFile::hSeal);
  }
  if (GetU32(header.data(), TDataFile::hTrioSeal) == seal) return true;
  uint8_t bytes[4];
  PutU32(bytes, 0, seal);
  TDiskServices& disk = DiskServices();
  const osfile::TDiskHandle h =
      disk.Open(data, osfile::kAccessReadWrite | osfile::kShareExclusive, false);
  if (h == osfile::kInvalidHandle) return false;
  const bool ok = disk.WriteAt(h, bytes, sizeof bytes, TDataFile::hTrioSeal) == 4 && disk.Flush(h);
  disk.Close(h);
  return ok;
}

}  // namespace

std::string TrioFileName(const std::string& directory, const std::string& table, TTrioMember member,
                         bool backup) {
  return directory + table + Extension(member, backup);
}

uint8_t TrioMembers(const std::string& directory, const std::string& table, bool backup) {
  uint8_t members = 0;
  for (TTrioMember m : kSwapOrder)
    if (Exists(TrioFileName(directory, table, m, backup))) members |= m;
  return members;
}

void SyncTableFile(const std::string& name, const std::string& table,
                   const std::string& directory) {
  TDiskServices& disk = DiskServices();
  const osfile::TDiskHandle h =
      disk.Open(name, osfile::kAccessReadWrite | osfile::kShareExclusive, false);
  if (h == osfile::kInvalidHandle) RaiseTableError(disk.LastErrorCode(), table, directory);
  const bool ok = disk.Flush(h);
  const uint16_t code = ok ? 0 : disk.LastErrorCode();
  disk.Close(h);
  if (!ok) RaiseTableError(code, table, directory);
}

// ---- TTableSwap ------------------------------------------------------------------------------

TTableSwap::TTableSwap(std::string directory, std::string table)
    : directory_(std::move(directory)), table_(std::move(table)) {}

TTableSwap::~TTableSwap() {
  // An operation that ends without Finish, Restore or Abandon leaves its mark
  // for the next open; only the handle goes.
  Leave();
}

void TTableSwap::RaiseDisk() const {
  RaiseTableError(DiskServices().LastErrorCode(), table_, directory_);
}

void TTableSwap::WriteMark() {
  TDiskServices& disk = DiskServices();
  const std::string name = MarkName(directory_, table_);
  const bool fresh = handle_ == osfile::kInvalidHandle;
  if (fresh) {
    handle_ = disk.Create(name, false);
    if (handle_ == osfile::kInvalidHandle) RaiseDisk();
  }
  TMark m{kind_, phase_, newTable_, oldMembers_, newMembers_, kept_, keep_};
  const std::string text = MarkText(m);
  bool ok = disk.Seek(handle_, 0, 0) == 0 &&
            disk.Write(handle_, text.data(), text.size()) == int64_t(text.size()) &&
            disk.Truncate(handle_) && disk.Flush(handle_);
  if (ok && fresh) ok = disk.SyncFolder(directory_);
  if (fresh) marked_ = true;
  if (!ok) {
    const uint16_t code = disk.LastErrorCode();
    if (fresh) {
      disk.Close(handle_);
      handle_ = osfile::kInvalidHandle;
      if (disk.Delete(name) || !disk.Exists(name)) marked_ = false;
    }
    RaiseTableError(code, table_, directory_);
  }
}

void TTableSwap::Leave() {
  if (handle_ != osfile::kInvalidHandle) DiskServices().Close(handle_);
  handle_ = osfile::kInvalidHandle;
  marked_ = false;
}

void TTableSwap::RemoveMark() {
  if (!marked_) return;
  TDiskServices& disk = DiskServices();
  if (handle_ != osfile::kInvalidHandle) disk.Close(handle_);
  handle_ = osfile::kInvalidHandle;
  const std::string name = MarkName(directory_, table_);
  if (!disk.Delete(name) && disk.Exists(name)) RaiseDisk();
  marked_ = false;
  disk.SyncFolder(directory_);
}

void TTableSwap::BeginBuild(const std::string& newTable, bool keepBackups) {
  kind_ = 'S';
  phase_ = 'B';
  newTable_ = newTable;
  keep_ = keepBackups;
  WriteMark();
}

void TTableSwap::Swap() {
  TDiskServices& disk = DiskServices();
  phase_ = 'S';
  oldMembers_ = TrioMembers(directory_, table_, false);
  newMembers_ = TrioMembers(directory_, newTable_, false);
  WriteMark();
  uint8_t moved = 0, placed = 0;
  auto undo = [&] {
    bool ok = true;
    for (TTrioMember m : kSwapOrder)
      if (placed & m)
        ok = disk.Rename(TrioFileName(directory_, table_, m, false),
                         TrioFileName(directory_, newTable_, m, false)) &&
             ok;
    for (TTrioMember m : kSwapOrder)
      if (moved & m)
        ok = disk.Rename(TrioFileName(directory_, table_, m, true),
                         TrioFileName(directory_, table_, m, false)) &&
             ok;
    return ok;
  };
  auto fail = [&] {
    const uint16_t code = disk.LastErrorCode();
    // Undone: the mark goes with the new trio's files (the caller deletes
    // them). Not undone: the mark stays, so the next open finishes the work.
    if (undo())
      disk.SyncFolder(directory_);
    else
      Leave();
    RaiseTableError(code, table_, directory_);
  };
  for (TTrioMember m : kSwapOrder) {
    if (!(oldMembers_ & m)) continue;
    if (!disk.Replace(TrioFileName(directory_, table_, m, false),
                      TrioFileName(directory_, table_, m, true)))
      fail();
    moved |= m;
  }
  for (TTrioMember m : kSwapOrder) {
    if (!(newMembers_ & m)) continue;
    if (!disk.Rename(TrioFileName(directory_, newTable_, m, false),
                     TrioFileName(directory_, table_, m, false)))
      fail();
    placed |= m;
  }
  if (!disk.SyncFolder(directory_)) fail();
}

void TTableSwap::BeginInPlace(bool keepBackups) {
  kind_ = 'R';
  keep_ = keepBackups;
  kept_ = 0;
  WriteMark();
}

void TTableSwap::Keep(TTrioMember member) {
  const uint8_t before = kept_;
  kept_ |= member;
  auto undoKeep = platform::OnFailure([&] {
    // Not recorded: the copy is not the way back (the caller deletes it).
    kept_ = before;
  });
  WriteMark();
}

void TTableSwap::Restore() {
  TDiskServices& disk = DiskServices();
  for (TTrioMember m : kSwapOrder) {
    if (!(kept_ & m)) continue;
    if (!disk.Replace(TrioFileName(directory_, table_, m, true),
                      TrioFileName(directory_, table_, m, false)))
      RaiseDisk();
    kept_ &= static_cast<uint8_t>(~m);
  }
  disk.SyncFolder(directory_);
  RemoveMark();
}

void TTableSwap::Finish() {
  TDiskServices& disk = DiskServices();
  if (kind_ == 'R') {
    // Done: from here the copies are backups, no longer the way back.
    RemoveMark();
    if (!keep_)
      for (TTrioMember m : kSwapOrder)
        if (kept_ & m) disk.Delete(TrioFileName(directory_, table_, m, true));
    return;
  }
  bool ok = true;
  for (TTrioMember m : kSwapOrder) {
    const std::string backup = TrioFileName(directory_, table_, m, true);
    // A backup of a member the old trio lacked is older than the rest.
    if ((!keep_ || !(oldMembers_ & m)) && Exists(backup)) ok = disk.Delete(backup) && ok;
  }
  // Swapped in: what is left (backups, the mark) the next open deletes.
  try {
    if (ok) RemoveMark();
  } catch (const EKluisEngineError&) {
    // The mark stays: the next open finishes the swap.
  }
  Leave();
}

void TTableSwap::Abandon() {
  RemoveMark();
}

// ---- recovery at open --------------------------------------------------------------------------

void RecoverTableSwap(const std::string& directory, const std::string& table) {
  const std::string markName = MarkName(directory, table);
  if (!Exists(markName)) return;
  TDiskServices& disk = DiskServices();
  const osfile::TDiskHandle h =
      disk.Open(markName, osfile::kAccessReadWrite | osfile::kShareExclusive, false);
  if (h == osfile::kInvalidHandle) {
    if (disk.LastFailureWasSharing()) RaiseTableError(KLUIS_OSEACCES, table, directory);
    RaiseTableError(disk.LastErrorCode(), table, directory);
  }
  std::string text(kMaxMark, '\0');
  const int64_t got = disk.Read(h, text.data(), text.size());
  text.resize(got > 0 ? size_t(got) : 0);
  TMark m;
  bool ok = true;
  auto file = [&](const std::string& name, TTrioMember member, bool backup) {
    return TrioFileName(directory, name, member, backup);
  };
  auto move = [&](const std::string& from, const std::string& to) {
    ok = disk.Rename(from, to) && ok;
  };
  const bool parsed = ParseMark(text, m);
  if (parsed && m.kind == 'S' && m.phase != 'S') {
    // Cut off while the new trio was built: it goes, its record file last
    // (after the journal of its unfinished flush).
    const std::string journal = kluis::JournalNameFor(file(m.newTable, kTrioData, false));
    if (disk.SideFileExists(journal)) ok = disk.DeleteSideFile(journal) && ok;
    for (TTrioMember member : {kTrioIndex, kTrioBlob, kTrioData})
      if (Exists(file(m.newTable, member, false)))
        ok = disk.Delete(file(m.newTable, member, false)) && ok;
  } else if (parsed && m.kind == 'S') {
    const bool newData = Exists(file(m.newTable, kTrioData, false));
    const bool oldData = Exists(file(table, kTrioData, false));
    if (newData && oldData) {
      // Cut off before the old record file moved: the old trio goes back in
      // place, the new one away (its record file last).
      for (TTrioMember member : kSwapOrder)
        if ((m.oldMembers & member) && !Exists(file(table, member, false)) &&
            Exists(file(table, member, true)))
          move(file(table, member, true), file(table, member, false));
      for (TTrioMember member : {kTrioIndex, kTrioBlob, kTrioData})
        if (Exists(file(m.newTable, member, false)))
          ok = disk.Delete(file(m.newTable, member, false)) && ok;
    } else if (newData) {
      // The old trio is at its backup names: the new one moves in.
      for (TTrioMember member : kSwapOrder)
        if (Exists(file(m.newTable, member, false)))
          move(file(m.newTable, member, false), file(table, member, false));
    } else if (!oldData) {
      for (TTrioMember member : kSwapOrder)
        if (Exists(file(table, member, true)) && !Exists(file(table, member, false)))
          move(file(table, member, true), file(table, member, false));
    }
    if (ok && Exists(file(table, kTrioData, false)) && !Exists(file(m.newTable, kTrioData, false)))
      for (TTrioMember member : kSwapOrder)
        if ((!m.keep || !(m.oldMembers & member)) && Exists(file(table, member, true)))
          ok = disk.Delete(file(table, member, true)) && ok;
  } else if (parsed && m.kind == 'R') {
    // The copies go back over the table's files; a copy cut off before it
    // was recorded is deleted.
    bool restored = false;
    for (TTrioMember member : kSwapOrder) {
      if (!Exists(file(table, member, true))) continue;
      if (m.kept & member) {
        ok = disk.Replace(file(table, member, true), file(table, member, false)) && ok;
        restored = true;
      } else {
        ok = disk.Delete(file(table, member, true)) && ok;
      }
    }
    if (ok && restored) ok = BindTrioAgain(directory, table);
  }
  const uint16_t code = ok ? 0 : disk.LastErrorCode();
  disk.Close(h);
  if (!ok) RaiseTableError(code, table, directory);
  disk.SyncFolder(directory);
  disk.Delete(markName);
  disk.SyncFolder(directory);
}

}  // namespace kluis
