// The rollback journal of a table's flush: saving old bytes, committing, and
// putting a dead writer's half-done flush back.
#include "dbengine/kluisJournal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "dbengine/kluisDisk.h"
#include "dbengine/kluisSuperJournal.h"
#include "dbengine/kluisTable.h"
#include "dbengine/kluisUtils.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"
#include "platform/scopeGuard.h"

using namespace kluis;

namespace {
constexpr char kJournalMagic[8] = {'K', 'L', 'U', 'I', 'S', 'J', 'N', 'L'};
// Version 2 sums the bytes in four lanes; version 1 journals, summed in one,
// are still rolled back.
constexpr uint32_t kJournalVersion = 2;
constexpr size_t kJournalHeaderSize = 48;
constexpr size_t kJournalEntryHead = 21;  // file, offset, count, checksum
constexpr int64_t kJournalPage = 4096;
// Entries staged for one write of the journal, at most (a little over).
constexpr size_t kStageLimit = size_t(256) << 10;

std::atomic<bool> tableJournalsOn{true};

constexpr uint64_t kSumSeed = 0x6A09E667F3BCC909ull;

constexpr uint64_t kSumMul = 0x9E3779B97F4A7C15ull;

uint64_t SumWord(uint64_t h, uint64_t word) {
  h = (h ^ word) * kSumMul;
  return h ^ (h >> 29);
}

// A fast checksum: enough to tell a torn or never-written entry.
uint64_t LaneSum(const uint8_t* p, size_t n, uint64_t h = kSumSeed) {
  for (; n >= 8; p += 8, n -= 8)
    h = SumWord(h, GetU64(p, 0));
  for (; n > 0; ++p, --n)
    h = (h ^ *p) * kSumMul;
  return h ^ (h >> 32);
}

// Four lanes take every fourth word, so the processor sums them side by side
// (one lane waits on its multiply for every word); the lanes and the bytes
// after the last 32 are summed into the result in one lane.
uint64_t FourLaneSum(const uint8_t* p, size_t n, uint64_t seed = kSumSeed) {
  uint64_t a = seed, b = seed ^ 1, c = seed ^ 2, d = seed ^ 3;
  for (; n >= 32; p += 32, n -= 32) {
    a = SumWord(a, GetU64(p, 0));
    b = SumWord(b, GetU64(p, 8));
    c = SumWord(c, GetU64(p, 16));
    d = SumWord(d, GetU64(p, 24));
  }
  uint8_t lanes[32];
  PutU64(lanes, 0, a);
  PutU64(lanes, 8, b);
  PutU64(lanes, 16, c);
  PutU64(lanes, 24, d);
  return LaneSum(p, n, LaneSum(lanes, sizeof lanes, seed));
}

uint64_t JournalChecksum(uint32_t version, const uint8_t* p, size_t n, uint64_t seed = kSumSeed) {
  return version == 1 ? LaneSum(p, n, seed) : FourLaneSum(p, n, seed);
}

// An entry's checksum covers its head (file, offset, count) and its bytes.
uint64_t EntryChecksum(uint32_t version, const uint8_t* entry, size_t count) {
  return JournalChecksum(version, entry + kJournalEntryHead, count,
                         JournalChecksum(version, entry, 13));
}

// The entry that names a commit's super journal: "file" 3.
constexpr uint8_t kSuperJournalEntry = 3;

// A journal as read from the disk: the lengths its header gives and its
// entries up to the first that is cut short or whose checksum fails; valid
// false for a damaged header.
struct TJournalImage {
  bool valid = false;
  std::array<int64_t, 3> lengths{};
  struct TEntry {
    int index;
    int64_t offset;
    const uint8_t* bytes;
    uint32_t count;
  };
  std::vector<TEntry> entries;
  std::string superJournal;  // as the entry records it
};

TJournalImage ParseJournal(const std::vector<uint8_t>& bytes) {
  TJournalImage image;
  const uint32_t version = bytes.size() >= kJournalHeaderSize ? GetU32(bytes.data(), 8) : 0;
  image.valid = (version == 1 || version == kJournalVersion) &&
                std::memcmp(bytes.data(), kJournalMagic, 8) == 0 &&
                GetU64(bytes.data(), 40) == JournalChecksum(version, bytes.data(), 40);
  if (!image.valid) return image;
  for (size_t i = 0; i < 3; ++i)
    image.lengths[i] = GetI64(bytes.data(), 16 + 8 * i);
  for (size_t at = kJournalHeaderSize; at + kJournalEntryHead <= bytes.size();) {
    const uint8_t* e = bytes.data() + at;
    const int index = e[0];
    const int64_t offset = GetI64(e, 1);
    const uint32_t count = GetU32(e, 9);
    if (index > kSuperJournalEntry || offset < 0 || count > bytes.size() - at - kJournalEntryHead ||
        GetU64(e, 13) != EntryChecksum(version, e, count))
      break;
    if (index == kSuperJournalEntry)
      image.superJournal.assign(reinterpret_cast<const char*>(e + kJournalEntryHead), count);
    else
      image.entries.push_back({index, offset, e + kJournalEntryHead, count});
    at += kJournalEntryHead + count;
  }
  return image;
}

// The whole file; false when it cannot be read.
bool ReadJournalFile(const std::string& path, std::vector<uint8_t>& bytes) {
  TDiskServices& disk = DiskServices();
  const osfile::TDiskHandle h =
      disk.Open(path, osfile::kAccessRead | osfile::kShareDenyNone, false);
  if (h == osfile::kInvalidHandle) return false;
  const int64_t size = disk.Seek(h, 2, 0);
  bytes.resize(size_t(std::max<int64_t>(size, 0)));
  const int64_t got = size > 0 ? disk.ReadAt(h, bytes.data(), bytes.size(), 0) : 0;
  disk.Close(h);
  return got == int64_t(bytes.size());
}
}  // namespace

uint64_t kluis::JournalSum(const uint8_t* p, size_t n, uint64_t seed) {
  return FourLaneSum(p, n, seed);
}

std::string kluis::SuperJournalNamedBy(const std::string& journal) {
  std::vector<uint8_t> bytes;
  if (DiskServices().SideFileSize(journal) <= 0 || !ReadJournalFile(journal, bytes))
    return std::string();
  const std::string named = ParseJournal(bytes).superJournal;
  return named.empty() ? named : PathBeside(journal, named);
}

namespace kluis {
void SetTableJournals(bool on) {
  tableJournalsOn.store(on);
}
bool TableJournalsOn() {
  return tableJournalsOn.load();
}
}  // namespace kluis

TTableJournal::~TTableJournal() {
  Abandon();
}

std::string kluis::JournalNameFor(const std::string& dataFileName) {
  const std::string resolved = ResolveDiskName(dataFileName);
  const size_t slash = resolved.rfind('/');
  const size_t dot = resolved.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? resolved.substr(0, dot) : resolved) + ".JNL";
}

bool TTableJournal::Enabled() const {
  return enabled_ && !path_.empty() && TableJournalsOn();
}

void TTableJournal::SetPathFor(const std::string& dataFileName) {
  path_ = JournalNameFor(dataFileName);
}

int TTableJournal::FileIndex(const TFileHandler& file) const {
  if (&file == &table_.DataFile()) return 0;
  if (&file == &table_.IndexFile()) return 1;
  if (&file == &table_.BlobFile()) return 2;
  return -1;
}

TFileHandler* TTableJournal::FileAt(int index) const {
  switch (index) {
    case 0:
      return &table_.DataFile();
    case 1:
      return &table_.IndexFile();
    default:
      return &table_.BlobFile();
  }
}

void TTableJournal::Fail() const {
  TEngineErrorContext context;
  context.table = table_.TableName();
  context.database = table_.GetDatabaseName();
  context.file = path_;
  // A link planted under the journal's name is neither read nor written
  // through (ELOOP): refused as a table file that is a link is, the remark
  // naming it.
  if (errno == ELOOP) context.text = SymbolicLinkRemark(path_);
  RaiseEngineError(context.text.empty() ? KLUIS_WRITEERR : KLUIS_OSEACCES, context);
}

void TTableJournal::FailCommitted() const {
  TEngineErrorContext c;
  c.database = table_.GetDatabaseName();
  c.table = table_.TableName();
  c.file = path_;
  RaiseEngineError(KLUIS_COMMITNOTDURABLE, c);
}

void TTableJournal::Begin() {
  TDiskServices& disk = DiskServices();
  forced_ = table_.Session().ForceBufferFlush();
  uint8_t header[kJournalHeaderSize] = {};
  std::memcpy(header, kJournalMagic, sizeof kJournalMagic);
  PutU32(header, 8, kJournalVersion);
  for (int i = 0; i < 3; ++i) {
    TFileHandler* f = FileAt(i);
    lengths_[size_t(i)] = f->IsOpen() ? f->GetFileSize() : -1;
    PutI64(header, 16 + 8 * size_t(i), lengths_[size_t(i)]);
    saved_[size_t(i)].assign(
        size_t(std::max<int64_t>(0, (lengths_[size_t(i)] + kJournalPage - 1) / kJournalPage)),
        false);
    touched_[size_t(i)] = false;
  }
  PutU64(header, 40, JournalChecksum(kJournalVersion, header, 40));
  // The header and, in a commit over several tables, the super journal's
  // entry go in one write.
  Reserve(kJournalHeaderSize);
  std::memcpy(buffer_.get(), header, kJournalHeaderSize);
  staged_ = kJournalHeaderSize;
  if (!superJournal_.empty()) StageSuperJournalEntry();
  const size_t first = staged_;
  staged_ = 0;
  handle_ = disk.CreateSideFile(path_);
  if (handle_ == osfile::kInvalidHandle) Fail();
  bool ok = disk.WriteAt(handle_, buffer_.get(), first, 0) == int64_t(first);
  // The journal must be found after a power loss before any region it
  // saves is overwritten.
  if (ok && forced_) ok = disk.Flush(handle_) && disk.SyncFolder(ExtractFileDir(path_));
  if (!ok) {
    const int error = errno;  // the failure's, not the clean-up's
    disk.Close(handle_);
    handle_ = osfile::kInvalidHandle;
    disk.DeleteSideFile(path_);
    errno = error;
    Fail();
  }
  end_ = int64_t(first);
  unsynced_ = false;
}

void TTableJournal::StageSuperJournalEntry() {
  const std::string name = NameBeside(path_, superJournal_);
  Reserve(staged_ + kJournalEntryHead + name.size());
  uint8_t* entry = buffer_.get() + staged_;
  entry[0] = kSuperJournalEntry;
  PutI64(entry, 1, 0);
  PutU32(entry, 9, uint32_t(name.size()));
  std::memcpy(entry + kJournalEntryHead, name.data(), name.size());
  PutU64(entry, 13, EntryChecksum(kJournalVersion, entry, name.size()));
  staged_ += kJournalEntryHead + name.size();
}

void TTableJournal::SetSuperJournal(const std::string& path, bool beginNow) {
  superJournal_ = path;
  if (path.empty() || !Enabled()) return;
  if (!Active()) {
    if (beginNow) Begin();
    return;
  }
  // Begun before: the entry follows what it saved so far, before the next
  // region is saved.
  WriteStaged();
  StageSuperJournalEntry();
  WriteStaged();
  SyncEntries();
}

void TTableJournal::Append(const uint8_t* bytes, size_t count) {
  if (DiskServices().WriteAt(handle_, bytes, count, end_) != int64_t(count)) Fail();
  end_ += int64_t(count);
  unsynced_ = true;
}

// Stages entries for the pages of [from, to) not saved yet, one per run of
// them; the buffer is written whenever it holds kStageLimit bytes.
void TTableJournal::Save(int index, TFileHandler& file, int64_t from, int64_t to) {
  std::vector<bool>& saved = saved_[size_t(index)];
  const int64_t old = lengths_[size_t(index)];
  for (int64_t page = from / kJournalPage; page * kJournalPage < to;) {
    if (saved[size_t(page)]) {
      ++page;
      continue;
    }
    int64_t last = page;
    while ((last + 1) * kJournalPage < to && !saved[size_t(last + 1)])
      ++last;
    const int64_t start = page * kJournalPage;
    const int64_t end = std::min((last + 1) * kJournalPage, old);
    const size_t want = size_t(end - start);
    Reserve(staged_ + kJournalEntryHead + want);
    uint8_t* entry = buffer_.get() + staged_;
    // Through the page cache: every write of the file passes it, so it holds
    // what the file holds.
    int64_t got = 0;
    auto dropOnFailure = platform::OnFailure([this] { DropStaged(); });
    got = file.ReadAt(start, entry + kJournalEntryHead, want, true);
    dropOnFailure.Dismiss();
    entry[0] = uint8_t(index);
    PutI64(entry, 1, start);
    PutU32(entry, 9, uint32_t(got));
    PutU64(entry, 13, EntryChecksum(kJournalVersion, entry, size_t(got)));
    staged_ += kJournalEntryHead + size_t(got);
    // Counted saved at once, so that a later region of the same batch does
    // not stage them again; a failed write takes that back.
    stagedPages_.push_back({index, page, last});
    MarkStaged(true);
    if (staged_ >= kStageLimit) WriteStaged();
    page = last + 1;
  }
}

void TTableJournal::Reserve(size_t bytes) {
  if (bytes <= capacity_) return;
  const size_t capacity = std::max({bytes, 2 * capacity_, size_t(kJournalPage) * 4});
  std::unique_ptr<uint8_t[]> grown(new uint8_t[capacity]);
  if (staged_ > 0) std::memcpy(grown.get(), buffer_.get(), staged_);
  buffer_ = std::move(grown);
  capacity_ = capacity;
}

void TTableJournal::MarkStaged(bool saved) {
  const TStaged& s = stagedPages_.back();
  for (int64_t p = s.first; p <= s.last; ++p)
    saved_[size_t(s.index)][size_t(p)] = saved;
}

// Staged entries that will not reach the journal: their pages are saved by
// their next write.
void TTableJournal::DropStaged() {
  for (; !stagedPages_.empty(); stagedPages_.pop_back())
    MarkStaged(false);
  staged_ = 0;
}

void TTableJournal::WriteStaged() {
  if (staged_ > 0) {
    auto dropOnFailure = platform::OnFailure([this] { DropStaged(); });
    Append(buffer_.get(), staged_);
  }
  staged_ = 0;
  stagedPages_.clear();
}

// The file's index among the table's three when the journal covers this write
// (starting the journal if need be); -1 when it does not.
int TTableJournal::Touch(TFileHandler& file) {
  if (!Enabled()) return -1;
  const int index = FileIndex(file);
  if (index < 0) return -1;
  if (!Active()) Begin();
  touched_[size_t(index)] = true;
  return index;
}

// Under the forced flush a new entry reaches the disk before the write it
// protects.
void TTableJournal::SyncEntries() {
  if (forced_ && unsynced_) {
    if (!DiskServices().Flush(handle_)) Fail();
    unsynced_ = false;
  }
}

void TTableJournal::BeforeWrite(TFileHandler& file, int64_t offset, size_t count) {
  const int index = Touch(file);
  if (index < 0) return;
  const int64_t old = lengths_[size_t(index)];
  if (offset < old && count > 0) Save(index, file, offset, std::min(offset + int64_t(count), old));
  WriteStaged();
  SyncEntries();
}

void TTableJournal::BeforeWrites(TFileHandler& file, const std::vector<TRegion>& regions) {
  if (regions.empty()) return;
  const int index = Touch(file);
  if (index < 0) return;
  const int64_t old = lengths_[size_t(index)];
  for (const TRegion& r : regions)
    if (r.offset < old && r.count > 0)
      Save(index, file, r.offset, std::min(r.offset + int64_t(r.count), old));
  WriteStaged();
  SyncEntries();
}

void TTableJournal::BeforeCut(TFileHandler& file, int64_t size) {
  const int index = Touch(file);
  if (index < 0) return;
  const int64_t old = lengths_[size_t(index)];
  if (size < old) Save(index, file, std::max<int64_t>(size, 0), old);
  WriteStaged();
  SyncEntries();
}

void TTableJournal::Commit(bool force) {
  if (!Active()) return;
  const bool sync = forced_ || force;
  if (sync)
    for (int i = 0; i < 3; ++i)
      if (touched_[size_t(i)] && FileAt(i)->IsOpen()) FileAt(i)->Flush();
  // One table of several: the journal lasts until the super journal is gone.
  if (!superJournal_.empty()) {
    keptSync_ = sync;
    return;
  }
  End(sync);
}

void TTableJournal::EndKept() {
  if (!Active()) return;
  try {
    End(keptSync_);
  } catch (const EKluisEngineError&) {
    // Stale without its super journal: the next writer or reader deletes it.
    Abandon();
  }
}

void TTableJournal::End(bool sync) {
  TDiskServices& disk = DiskServices();
  if (table_.IsExclusive()) {
    disk.Close(handle_);
    handle_ = osfile::kInvalidHandle;
    if (!disk.DeleteSideFile(path_)) Fail();
    // Deleted, the flush is committed: a failed sync cannot take it back.
    if (sync && !disk.SyncFolder(ExtractFileDir(path_))) FailCommitted();
    return;
  }
  // Emptied, it is no journal (the commit point); synced, so it stays so
  // after a power loss.
  const bool emptied = disk.Seek(handle_, 0, 0) == 0 && disk.Truncate(handle_);
  const bool synced = !emptied || !sync || disk.Flush(handle_);
  const int error = errno;  // the failure's, not the close's
  disk.Close(handle_);
  handle_ = osfile::kInvalidHandle;
  errno = error;
  if (!emptied) Fail();
  if (!synced) FailCommitted();
}

void TTableJournal::Abandon() {
  if (!Active()) return;
  DiskServices().Close(handle_);
  handle_ = osfile::kInvalidHandle;
}

bool TTableJournal::OnDisk() const {
  return !path_.empty() && DiskServices().SideFileSize(path_) > 0;
}

bool TTableJournal::FilePresent() const {
  return !path_.empty() && DiskServices().SideFileExists(path_);
}

bool TTableJournal::RollBack(std::string* superJournal) {
  if (!OnDisk()) return false;
  Abandon();
  TDiskServices& disk = DiskServices();
  std::vector<uint8_t> bytes;
  if (!ReadJournalFile(path_, bytes)) Fail();
  const TJournalImage image = ParseJournal(bytes);
  bool putBack = image.valid;
  if (putBack && !image.superJournal.empty()) {
    // One table of a transaction over several: put back only while the
    // super journal says the transaction did not commit.
    const std::string super = PathBeside(path_, image.superJournal);
    putBack = SuperJournalStateFor(super, path_) == TSuperJournalState::kListed;
    if (putBack && superJournal != nullptr) *superJournal = super;
  }
  if (putBack) {
    for (const TJournalImage::TEntry& e : image.entries) {
      TFileHandler* f = FileAt(e.index);
      if (f->IsOpen()) f->TFileHandler::WriteAt(e.offset, e.bytes, e.count);
    }
    for (int i = 0; i < 3; ++i) {
      TFileHandler* f = FileAt(i);
      if (!f->IsOpen()) continue;
      const int64_t length = image.lengths[size_t(i)];
      if (length >= 0 && f->GetFileSize() > length) f->TFileHandler::TruncateAt(length);
      f->Flush();
    }
  }
  for (int i = 0; i < 3; ++i)
    static_cast<TTableFile*>(FileAt(i))->DropFilePages();
  if (!disk.DeleteSideFile(path_) || !disk.SyncFolder(ExtractFileDir(path_))) Fail();
  return true;
}
