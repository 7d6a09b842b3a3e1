// TTableJournal: the rollback journal that makes every flush of a table
// atomic across its three files. Before a region of a file that existed when
// the journal began is overwritten or cut off, its old bytes go to the
// journal; bytes appended need only the file's old length. A complete flush
// empties the journal of a shared open (the file stays for the next flush:
// emptying it costs less than making and deleting a file per flush) and
// deletes an exclusive open's. A journal found on disk with bytes in it
// ("hot") belongs to a writer that died: whoever holds the table's write
// lock (or its exclusive open) puts the old bytes back, cuts the files to
// their old lengths and deletes it; a crash during that leaves the journal
// as it was, so it runs again. An empty journal is no journal.
//
// With the session's forced flush on, the journal reaches the device before
// the region it saves is overwritten, and the files before the journal is
// deleted, so a power loss keeps the rule too; without it a process crash does.
//
// File <table>.JNL, beside the record file and named after it as it is on
// disk; little-endian:
// offset | size | meaning
// -------+------+--------------------------------------------------------------
//      0 |    8 | "KLUISJNL"
//      8 |    4 | format version: 2 (version 1, read too, differs only in
//        |      | its checksums)
//     12 |    4 | 0
//     16 |   24 | lengths of the record, index and BLOB files when the journal
//        |      | began (8 bytes each; -1 for a file that was not open)
//     40 |    8 | checksum of bytes 0-39
//     48 |  ... | entries: file (1 byte: 0 record, 1 index, 2 BLOB; 3 the
//        |      | name of a super journal, below), offset
//        |      | (8), count (4), checksum of these 13 bytes and the old bytes
//        |      | (8), then the count old bytes
// An entry that is cut short or whose checksum fails ends the journal: its
// region was never overwritten.
//
// A table of a commit over several tables (kluisSuperJournal.h) records the
// super journal's name in an entry of its own, the first after the header
// unless the journal had begun before: file 3, offset 0, count the name's
// length, the checksum as for any entry, then the name (the file name when
// the super journal lies beside the journal, else its path). Such a journal
// is hot only while its super journal exists and lists it.
//
// Used by the table's session under the table's locks.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/osFile.h"

class TDataTable;
class TFileHandler;

class TTableJournal {
 public:
  explicit TTableJournal(TDataTable& table) : table_(table) {}
  ~TTableJournal();
  TTableJournal(const TTableJournal&) = delete;
  TTableJournal& operator=(const TTableJournal&) = delete;

  // The journal's name from the record file's name (resolved on the disk).
  void SetPathFor(const std::string& dataFileName);
  const std::string& Path() const { return path_; }
  // Writes of the table's files are journalled only while enabled (a disk
  // table that is neither new nor temporary).
  void SetEnabled(bool on) { enabled_ = on; }
  // Whether writes of the table's files are journalled now.
  bool Enabled() const;

  // Before count bytes of file change at offset / the file is cut to size.
  void BeforeWrite(TFileHandler& file, int64_t offset, size_t count);
  // Before a flush writes these regions of file (in any order): their old
  // bytes go to the journal together, in as few writes as their size allows,
  // so the writes find them saved.
  struct TRegion {
    int64_t offset;
    size_t count;
  };
  void BeforeWrites(TFileHandler& file, const std::vector<TRegion>& regions);
  void BeforeCut(TFileHandler& file, int64_t size);
  // A journal of this table's flush is open.
  bool Active() const { return handle_ != osfile::kInvalidHandle; }
  // The flush is complete: the files written are synced when forced, and
  // the journal is emptied (a shared open's) or deleted; in a commit over
  // several tables it is kept until EndKept.
  void Commit(bool force);
  // A commit over several tables: the super journal's path, which the
  // journal records before any further region is saved (at once when it is
  // open already or beginNow is set, else as it begins); empty ends that.
  void SetSuperJournal(const std::string& path, bool beginNow = false);
  // The super journal is gone: a journal kept by Commit is emptied or
  // deleted. A failure leaves a stale journal, which is no journal: nothing
  // is raised, the journal is closed.
  void EndKept();
  // A journal with bytes in it lies beside the table (one of this table's
  // own while Active, else a hot one).
  bool OnDisk() const;
  // A journal file lies beside the table, empty or not.
  bool FilePresent() const;
  // Puts the table's files back as the journal on disk has them and deletes
  // it; the caller holds the write lock or the exclusive open, and the three
  // handlers have their files open where they exist. Their cached pages are
  // dropped. False when there was no journal. A damaged journal header means
  // no region was overwritten yet, and a journal whose super journal is gone
  // belongs to a committed transaction: either is only deleted. A journal
  // put back for a super journal that still exists gives its path in
  // superJournal, so that the transaction's other tables follow.
  bool RollBack(std::string* superJournal = nullptr);
  // Closes this table's own open journal without deleting it (a failure or a
  // close: it is rolled back from the disk).
  void Abandon();

 private:
  int FileIndex(const TFileHandler& file) const;
  TFileHandler* FileAt(int index) const;
  void Begin();
  int Touch(TFileHandler& file);
  void SyncEntries();
  // Entries are staged in buffer_ and appended by WriteStaged; their pages
  // count as saved once they are in the file.
  void Save(int index, TFileHandler& file, int64_t from, int64_t to);
  void Reserve(size_t bytes);
  void WriteStaged();
  void DropStaged();
  void MarkStaged(bool saved);
  void Append(const uint8_t* bytes, size_t count);
  // The super journal's entry, staged after what buffer_ holds.
  void StageSuperJournalEntry();
  void End(bool sync);
  [[noreturn]] void Fail() const;
  // A sync after the commit point failed: 9232, the flush stays committed.
  [[noreturn]] void FailCommitted() const;

  TDataTable& table_;
  std::string path_;
  bool enabled_ = false;
  osfile::TDiskHandle handle_ = osfile::kInvalidHandle;
  int64_t end_ = 0;
  bool forced_ = false;       // the session's forced flush, when the journal began
  bool unsynced_ = false;     // entries not yet on the device
  std::string superJournal_;  // a commit over several tables: its super journal
  bool keptSync_ = false;     // a kept journal's end is synced
  std::array<int64_t, 3> lengths_{};
  std::array<bool, 3> touched_{};
  // Per file, whether each 4 KiB page below its old length is saved.
  std::array<std::vector<bool>, 3> saved_;
  // Grows by doubling and is never cleared: every byte staged is written
  // first.
  std::unique_ptr<uint8_t[]> buffer_;
  size_t capacity_ = 0;
  size_t staged_ = 0;  // bytes of entries waiting in buffer_
  struct TStaged {
    int index;
    int64_t first, last;  // pages
  };
  std::vector<TStaged> stagedPages_;
};

namespace kluis {
// (SetTableJournals, TableJournalsOn: kluisSession.h.)
// The journal's name beside a record file (its name resolved on the disk).
std::string JournalNameFor(const std::string& dataFileName);
// The super journal a journal on disk names (its path); empty when it names
// none, is empty or cannot be read.
std::string SuperJournalNamedBy(const std::string& journal);
// The journal's checksum of n bytes (the current version's), from seed.
uint64_t JournalSum(const uint8_t* p, size_t n, uint64_t seed);
}  // namespace kluis
