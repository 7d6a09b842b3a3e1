// TSuperJournal: the file that makes a transaction's commit over several
// tables one step. Before a commit that writes more than one table writes
// any of them, it writes a super journal in the database folder naming the
// journal of every table of the transaction; each table journal records its
// name (an entry of kluisJournal.h) before any region of that table is
// overwritten. The first changed table's journal names it just before it is
// written, so that a dead committer never leaves one that no journal names
// (until it exists that journal is stale and holds no region). Deleting the
// super journal, once every table's flush is complete, is the commit point;
// the table journals are ended after it.
//
// Recovery: a table journal that names a super journal is hot only while
// that file exists and lists it; its table is rolled back, and with it every
// table of the transaction whose journal still names the super journal (its
// write lock taken at once or the table left for its own open to roll back).
// The super journal goes once no journal names it. A table journal whose
// super journal is gone belongs to a committed transaction and is stale:
// it is deleted, nothing put back. A committer holds the write lock (or
// the exclusive open) of every table of the transaction from before the
// super journal is written until its journals are ended, so whoever takes a
// table's write lock and finds a journal there finds a dead committer's.
//
// With the session's forced flush the super journal and its folder entry
// reach the device before any table journal names it, and its deletion
// before the table journals are ended.
//
// File KLUIS<16 hex digits>.SJN in the database folder; little-endian:
// offset | size | meaning
// -------+------+--------------------------------------------------------------
//      0 |    8 | "KLUISSJN"
//      8 |    4 | format version: 1
//     12 |    4 | number of journal names that follow
//     16 |    4 | bytes of the names that follow
//     20 |    4 | 0
//     24 |    8 | checksum of bytes 0-23 and the names
//     32 |  ... | names, each a length (2 bytes) and its bytes: a table
//        |      | journal's file name when it lies in this folder, else its
//        |      | full path
// A file shorter than its header or whose checksum fails lists nothing that
// can be read; while it exists, the journals that name it stay hot.
//
// Used by the database's commit and by the tables' recovery, under the
// tables' locks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/osFile.h"

class TSuperJournal {
 public:
  // A super journal of a new name in folder (ending in '/'); nothing written
  // yet. Errors name the table of the transaction given (the file is the
  // engine's own, no table a user knows) and database.
  TSuperJournal(const std::string& folder, const std::string& table, const std::string& database);
  // Writes it, listing the journals (their paths); with sync, its bytes and
  // its folder entry reach the device. Raises a write error.
  void Write(const std::vector<std::string>& journals, bool sync);
  ~TSuperJournal();
  TSuperJournal(const TSuperJournal&) = delete;
  TSuperJournal& operator=(const TSuperJournal&) = delete;

  const std::string& Path() const { return path_; }
  const std::vector<std::string>& Journals() const { return journals_; }
  // The commit point: the file is deleted, and with sync its folder synced.
  // Gone tells whether the delete happened, also when the sync then failed
  // (which raises).
  void Remove(bool sync);
  bool Gone() const { return gone_; }

 private:
  // 9218 about the transaction's table, the super journal its file.
  [[noreturn]] void Fail() const;

  std::string path_, table_, database_;
  std::vector<std::string> journals_;
  bool gone_ = false;
};

namespace kluis {

// The name one file records for another: its file name when both lie in the
// same folder, else its path.
std::string NameBeside(const std::string& holder, const std::string& target);
// The path of a name recorded in holder (NameBeside's reverse).
std::string PathBeside(const std::string& holder, const std::string& name);

enum class TSuperJournalState {
  kGone,      // no such file: the transaction committed (or never began)
  kListed,    // it exists and lists the journal, or cannot be read
  kNotListed  // it exists but belongs to another transaction
};
TSuperJournalState SuperJournalStateFor(const std::string& superJournal,
                                        const std::string& journal);
// The journals a super journal lists (their paths); false when it cannot be
// read whole.
bool ReadSuperJournal(const std::string& superJournal, std::vector<std::string>& journals);
// No journal of the list names the super journal any more.
bool SuperJournalUnnamed(const std::string& superJournal, const std::vector<std::string>& journals);
// Deleted with its folder synced; one that stays names no journal, and the
// next open of the database takes it.
void DeleteSuperJournal(const std::string& superJournal);
// The super journal files of a folder (ending in '/'), by path.
std::vector<std::string> SuperJournalsIn(const std::string& folder);

}  // namespace kluis
