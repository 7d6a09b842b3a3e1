// Replacing a table's files as one step that a crash cannot cut in half. A
// full restructure or optimize builds its new trio beside the table under a
// temporary name and swaps it in by renames; an in-place restructure keeps
// copies of the files it changes. Either way a mark file beside the table
// (the table's name with ".SWP", our own format) names what is under way
// while it runs, held open so no other open starts meanwhile; the next open
// of a table whose mark was left behind finishes or undoes what it names.
// Used by one thread for one table at a time.
#pragma once

#include <cstdint>
#include <string>

#include "platform/osFile.h"

namespace kluis {

// The members of a table's trio, as bits.
enum TTrioMember : uint8_t { kTrioData = 1, kTrioIndex = 2, kTrioBlob = 4 };
constexpr uint8_t kTrioAll = kTrioData | kTrioIndex | kTrioBlob;

// The file of a trio member: directory + table + ".DAT", ".IDX", ".BLB", or
// with backup ".DBK", ".IBK", ".BBK".
std::string TrioFileName(const std::string& directory, const std::string& table, TTrioMember member,
                         bool backup);
// The members whose files exist.
uint8_t TrioMembers(const std::string& directory, const std::string& table, bool backup);
// Makes a written file durable (the disk's cache flushed to the device).
void SyncTableFile(const std::string& name, const std::string& table, const std::string& directory);

// One replacement of a table's files. Begin... writes the mark (held until
// Finish or Abandon). A swap: BeginBuild names the new trio before it is
// made (a crash while it is built leaves it to be deleted); Swap, once it is
// complete and synced, renames the old trio to its backup names and the new
// one to the table's names, and undoes its own renames when one fails. In
// place: Keep records each backup copy made, which a failure (Restore) or the
// next open after a crash puts back over the table's file. Finish deletes
// the backups unless they are kept, then the mark.
class TTableSwap {
 public:
  TTableSwap(std::string directory, std::string table);
  ~TTableSwap();
  TTableSwap(const TTableSwap&) = delete;
  TTableSwap& operator=(const TTableSwap&) = delete;

  void BeginBuild(const std::string& newTable, bool keepBackups);
  void SetKeepBackups(bool keep) { keep_ = keep; }
  void Swap();
  // In place: the backups are copies taken before the table changes.
  void BeginInPlace(bool keepBackups);
  // A backup copy of member (complete and synced) now exists.
  void Keep(TTrioMember member);
  // Puts every backup copy back over the table's files (the table closed).
  void Restore();
  void Finish();
  // Before Swap, the new trio deleted: the mark goes.
  void Abandon();
  // The mark is ours: written and not yet removed or left to the next open.
  bool Active() const { return marked_; }

 private:
  void WriteMark();
  void RemoveMark();
  // The mark stays for the next open; only the handle goes.
  void Leave();
  [[noreturn]] void RaiseDisk() const;

  std::string directory_, table_, newTable_;
  char kind_ = 0;
  char phase_ = 0;
  bool keep_ = false;
  uint8_t oldMembers_ = 0, newMembers_ = 0, kept_ = 0;
  bool marked_ = false;
  osfile::TDiskHandle handle_ = osfile::kInvalidHandle;
};

// At the first open of a table: finishes or undoes a swap, or puts back the
// copies of an in-place change, that a crash left behind. 11013 while the
// mark is held (the operation runs elsewhere).
void RecoverTableSwap(const std::string& directory, const std::string& table);

}  // namespace kluis
