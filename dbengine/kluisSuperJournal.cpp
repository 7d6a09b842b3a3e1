// The super journal of a commit over several tables: writing it, its
// deletion as the commit point, and reading what it lists.
#include "dbengine/kluisSuperJournal.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dbengine/kluisDisk.h"
#include "dbengine/kluisJournal.h"
#include "dbengine/kluisLocks.h"
#include "dbengine/kluisUtils.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisError.h"

using namespace kluis;

namespace {
// Builds the whole super journal in memory, writes it with one call and later reads it back,
// believing its list only when length, header and checksum agree. Names go through NameBeside on
// writing and PathBeside on reading, so callers see paths on both sides. Recovery asks
// SuperJournalStateFor whether a journal still counts, and SuperJournalUnnamed whether the file
// may go. The constants are shared by writer and reader: a change to one makes files already on
// disk unreadable.
constexpr char kSuperMagic[8] = {'K', 'L', 'U', 'I', 'S', 'S', 'J', 'N'};
constexpr uint32_t kSuperVersion = 1;
constexpr size_t kSuperHeaderSize = 32;
constexpr uint64_t kSuperSeed = 0xBB67AE8584CAA73Bull;
constexpr const char* kSuperSuffix = ".SJN";

// A name no file of the folder has: the process and a random number.
std::string NewSuperJournalName(const std::string& folder) {
  for (;;) {
    // The name takes 5 + 8 + 8 + 4 characters and a closing zero, 26 bytes of the 32.
    char name[32];
    std::snprintf(name, sizeof name, "KLUIS%08X%08X%s", unsigned(getpid()),
                  unsigned(EngineRandom(0xFFFFFFFFu)), kSuperSuffix);
    const std::string path = folder + name;
    if (!DiskServices().SideFileExists(path)) return path;
  }
}

// The sum of bytes 0-23 seeds the sum of the names, which leaves out the checksum's own field at
// 24-31. The buffer must hold at least the 32 header bytes, or the subtraction wraps round.
uint64_t SuperChecksum(const std::vector<uint8_t>& bytes) {
  return JournalSum(bytes.data() + kSuperHeaderSize, bytes.size() - kSuperHeaderSize,
                    JournalSum(bytes.data(), 24, kSuperSeed));
}
}  // namespace

std::string kluis::NameBeside(const std::string& holder, const std::string& target) {
  // Beside "/db/X.SJN", "/db/A.JNL" is recorded as "A.JNL" and "/other/A.JNL" in full. Folders are
  // compared as text; one spelt differently is merely recorded in full.
  return ExtractFileDir(holder) == ExtractFileDir(target) ? ExtractFileName(target) : target;
}

std::string kluis::PathBeside(const std::string& holder, const std::string& name) {
  // A name without a slash can only have come from the holder's own folder, so that folder is put
  // before it.
  return name.find('/') == std::string::npos ? ExtractFileDir(holder) + name : name;
}

TSuperJournal::TSuperJournal(const std::string& folder, const std::string& table,
                             const std::string& database)
    : path_(NewSuperJournalName(folder)), table_(table), database_(database) {}

void TSuperJournal::Write(const std::vector<std::string>& journals, bool sync) {
  journals_ = journals;
  std::vector<uint8_t> bytes(kSuperHeaderSize);
  std::memcpy(bytes.data(), kSuperMagic, sizeof kSuperMagic);
  PutU32(bytes.data(), 8, kSuperVersion);
  PutU32(bytes.data(), 12, uint32_t(journals.size()));
  for (const std::string& journal : journals) {
    const std::string name = NameBeside(path_, journal);
    const size_t at = bytes.size();
    // "A.JNL" takes 7 bytes here: 2 for the length 5, then the letters. The resize may move the
    // buffer, so the writes below ask for data() again.
    bytes.resize(at + 2 + name.size());
    PutU16(bytes.data(), at, uint16_t(name.size()));
    std::memcpy(bytes.data() + at + 2, name.data(), name.size());
  }
  // The length must be in place before the checksum, which covers it.
  PutU32(bytes.data(), 16, uint32_t(bytes.size() - kSuperHeaderSize));
  PutU64(bytes.data(), 24, SuperChecksum(bytes));
  TDiskServices& disk = DiskServices();
  const osfile::TDiskHandle h = disk.CreateSideFile(path_);
  if (h == osfile::kInvalidHandle) Fail();
  // Found, whole, before a journal that names it saves a region.
  const bool ok = disk.WriteAt(h, bytes.data(), bytes.size(), 0) == int64_t(bytes.size()) &&
                  (!sync || (disk.Flush(h) && disk.SyncFolder(ExtractFileDir(path_))));
  const int error = errno;  // the failure's, not the clean-up's
  disk.Close(h);
  // A part-written file left behind would count as unreadable and keep any journal that names it
  // hot.
  if (!ok) {
    disk.DeleteSideFile(path_);
    errno = error;
    Fail();
  }
}

TSuperJournal::~TSuperJournal() = default;

void TSuperJournal::Fail() const {
  TEngineErrorContext context;
  context.table = table_;
  context.database = database_;
  context.file = path_;
  RaiseEngineError(KLUIS_WRITEERR, context);
}

void TSuperJournal::Remove(bool sync) {
  TDiskServices& disk = DiskServices();
  // After a failed sync a second call skips the delete and only tries the sync again.
  if (!gone_ && !disk.DeleteSideFile(path_)) Fail();
  gone_ = true;
  // Past the commit point: the transaction is committed whatever the sync says.
  if (sync && !disk.SyncFolder(ExtractFileDir(path_))) {
    TEngineErrorContext c;
    c.database = database_;
    c.table = table_;
    c.file = path_;
    RaiseEngineError(KLUIS_COMMITNOTDURABLE, c);
  }
}

bool kluis::ReadSuperJournal(const std::string& superJournal, std::vector<std::string>& journals) {
  journals.clear();
  TDiskServices& disk = DiskServices();
  const osfile::TDiskHandle h =
      disk.Open(superJournal, osfile::kAccessRead | osfile::kShareDenyNone, false);
  if (h == osfile::kInvalidHandle) return false;
  const int64_t size = disk.Seek(h, 2, 0);
  std::vector<uint8_t> bytes(size_t(std::max<int64_t>(size, 0)));
  const int64_t got = size > 0 ? disk.ReadAt(h, bytes.data(), bytes.size(), 0) : 0;
  disk.Close(h);
  // The size test stands before the field reads and the checksum, which need a whole header.
  if (got != int64_t(bytes.size()) || bytes.size() < kSuperHeaderSize ||
      std::memcmp(bytes.data(), kSuperMagic, sizeof kSuperMagic) != 0 ||
      GetU32(bytes.data(), 8) != kSuperVersion ||
      GetU32(bytes.data(), 16) != bytes.size() - kSuperHeaderSize ||
      GetU64(bytes.data(), 24) != SuperChecksum(bytes))
    return false;
  const uint32_t count = GetU32(bytes.data(), 12);
  size_t at = kSuperHeaderSize;
  for (uint32_t i = 0; i < count; ++i) {
    // Both bounds are tested before the bytes are read. A false from here can leave names already
    // in the list, so callers use it only on true.
    if (at + 2 > bytes.size()) return false;
    const size_t length = GetU16(bytes.data(), at);
    if (at + 2 + length > bytes.size()) return false;
    journals.push_back(PathBeside(
        superJournal, std::string(reinterpret_cast<const char*>(bytes.data() + at + 2), length)));
    at += 2 + length;
  }
  // Bytes left over after the last name also make the file unreadable.
  return at == bytes.size();
}

TSuperJournalState kluis::SuperJournalStateFor(const std::string& superJournal,
                                               const std::string& journal) {
  // Absence is tested first because ReadSuperJournal answers false for a missing file as well as
  // for a damaged one, and the two mean opposite things to recovery.
  if (!DiskServices().SideFileExists(superJournal)) return TSuperJournalState::kGone;
  std::vector<std::string> journals;
  // One that cannot be read keeps its journals hot: the safe side.
  if (!ReadSuperJournal(superJournal, journals)) return TSuperJournalState::kListed;
  return std::find(journals.begin(), journals.end(), journal) != journals.end()
             ? TSuperJournalState::kListed
             : TSuperJournalState::kNotListed;
}

bool kluis::SuperJournalUnnamed(const std::string& superJournal,
                                const std::vector<std::string>& journals) {
  // Asks each journal afresh which super journal it names; an empty list gives true.
  return std::none_of(journals.begin(), journals.end(),
                      [&](const std::string& j) { return SuperJournalNamedBy(j) == superJournal; });
}

void kluis::DeleteSuperJournal(const std::string& superJournal) {
  TDiskServices& disk = DiskServices();
  // The folder is synced only after a delete that happened, and neither failure is reported to the
  // caller.
  if (disk.DeleteSideFile(superJournal)) disk.SyncFolder(ExtractFileDir(superJournal));
}

std::vector<std::string> kluis::SuperJournalsIn(const std::string& folder) {
  // Files are picked by suffix alone; whether one can be read shows only in ReadSuperJournal.
  return DiskServices().SideFilesIn(folder, kSuperSuffix);
}
