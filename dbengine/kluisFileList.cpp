// Memory and disk file objects and the process-wide list that shares them.
#include "dbengine/kluisFileList.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "dbengine/kluisDisk.h"
#include "dbengine/kluisUtils.h"
#include "kluis/kluisError.h"

namespace {
int32_t Negative(uint16_t code) {
  return -static_cast<int32_t>(code);
}

// Names as the list compares them.
std::string ListKey(const std::string& name) {
  return kluis::FoldName(kluis::NormalizePathDelimiters(name));
}
}  // namespace

// ---- TAbstractFile -----------------------------------------------------------

TAbstractFile::TAbstractFile(std::string name, bool exclusiveOpen, bool temporaryFile)
    : exclusive(exclusiveOpen), temporary(temporaryFile) {
  SetName(name);
}

void TAbstractFile::SetName(const std::string& name) {
  name_ = name;
  key_ = ::ListKey(name);
}

// The in-memory database has its tables in this process only: its files are
// dropped and renamed by name.
int32_t TAbstractFile::RenameHeld(const std::string&) {
  return Negative(KLUIS_OSEACCES);
}

int32_t TAbstractFile::DeleteHeld() {
  return Negative(KLUIS_OSEACCES);
}

int TAbstractFile::FindHandle(uint32_t id) const {
  for (size_t i = 0; i < handles_.size(); ++i)
    if (handles_[i].id == id) return static_cast<int>(i);
  return -1;
}

uint32_t TAbstractFile::AddHandle() {
  handles_.push_back({++lastHandleId_, 0});
  return lastHandleId_;
}

void TAbstractFile::RemoveHandle(uint32_t id) {
  int i = FindHandle(id);
  if (i >= 0) handles_.erase(handles_.begin() + i);
}

// ---- TFileImage --------------------------------------------------------------

int64_t TFileImage::CopyOut(void* buffer, size_t count, int64_t offset) const {
  if (offset < 0 || offset >= size) return 0;
  int64_t n = std::min<int64_t>(static_cast<int64_t>(count), size - offset);
  std::memcpy(buffer, data.data() + offset, static_cast<size_t>(n));
  return n;
}

int64_t TFileImage::CopyIn(const void* buffer, size_t count, int64_t offset) {
  if (offset < 0) return -1;
  const int64_t end = offset + static_cast<int64_t>(count);
  kluis::GrowMem(end, kGrowStep, data);
  // Bytes between the old end and the offset (a write past the end) are zero.
  if (offset > size) std::memset(data.data() + size, 0, static_cast<size_t>(offset - size));
  std::memcpy(data.data() + offset, buffer, count);
  if (end > size) size = end;
  return static_cast<int64_t>(count);
}

void TFileImage::EndAt(int64_t end) {
  size = end;
  kluis::GrowMem(end, kGrowStep, data);
}

// ---- TMemoryFile -------------------------------------------------------------

int64_t TMemoryFile::GetSize() {
  std::lock_guard<std::recursive_mutex> g(guard_);
  return image_.size;
}

int32_t TMemoryFile::CreateFile() {
  std::lock_guard<std::recursive_mutex> g(guard_);
  image_.EndAt(0);
  return static_cast<int32_t>(AddHandle());
}

int32_t TMemoryFile::OpenFile() {
  std::lock_guard<std::recursive_mutex> g(guard_);
  return static_cast<int32_t>(AddHandle());
}

void TMemoryFile::CloseFile(uint32_t id) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  RemoveHandle(id);
}

int32_t TMemoryFile::RenameFile(const std::string& newName) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  SetName(newName);
  return 0;
}

int32_t TMemoryFile::DeleteFile() {
  std::lock_guard<std::recursive_mutex> g(guard_);
  image_.EndAt(0);
  return 0;
}

int64_t TMemoryFile::Read(uint32_t id, void* buffer, size_t count) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  int h = FindHandle(id);
  if (h < 0) return -1;
  int64_t& pos = handles_[static_cast<size_t>(h)].position;
  const int64_t n = image_.CopyOut(buffer, count, pos);
  pos += n;
  return n;
}

int64_t TMemoryFile::ReadAt(void* buffer, size_t count, int64_t offset) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  return image_.CopyOut(buffer, count, offset);
}

int64_t TMemoryFile::WriteAt(const void* buffer, size_t count, int64_t offset) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  if (count == 0) return 0;
  return image_.CopyIn(buffer, count, offset);
}

int64_t TMemoryFile::Write(uint32_t id, const void* buffer, size_t count) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  int h = FindHandle(id);
  if (h < 0) return -1;
  int64_t& pos = handles_[static_cast<size_t>(h)].position;
  if (pos < 0) return -1;
  if (count == 0) {
    image_.EndAt(pos);  // ends the file here
    return 0;
  }
  const int64_t n = image_.CopyIn(buffer, count, pos);
  pos += n;
  return n;
}

int64_t TMemoryFile::Seek(uint32_t id, int origin, int64_t offset) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  int h = FindHandle(id);
  if (h < 0) return 0;
  int64_t& pos = handles_[static_cast<size_t>(h)].position;
  if (origin == 0)
    pos = offset;
  else if (origin == 1)
    pos += offset;
  else
    pos = image_.size + offset;
  return pos;
}

bool TMemoryFile::AddLocks(uint64_t length, uint64_t offset, bool byBytes) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  if (length == 0) return false;
  const uint64_t end = offset + length - 1;
  for (const TLockEntry& e : locks_)
    if (offset <= e.end && e.start <= end) return false;
  if (!byBytes) {
    locks_.push_back({offset, end, length});
    return true;
  }
  for (uint64_t at = offset; at <= end; ++at)
    locks_.push_back({at, at, 1});
  return true;
}

bool TMemoryFile::LockRange(uint64_t length, uint64_t offset) {
  return AddLocks(length, offset, false);
}

bool TMemoryFile::UnlockRange(uint64_t length, uint64_t offset) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  for (auto it = locks_.begin(); it != locks_.end(); ++it) {
    if (it->start == offset && it->length == length) {
      locks_.erase(it);
      return true;
    }
  }
  return false;
}

bool TMemoryFile::LockBytes(uint64_t length, uint64_t offset) {
  return AddLocks(length, offset, true);
}

bool TMemoryFile::UnlockSpan(uint64_t length, uint64_t offset) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  if (length == 0) return false;
  const uint64_t end = offset + length - 1;
  uint64_t covered = 0;
  for (const TLockEntry& e : locks_) {
    if (e.end < offset || e.start > end) continue;
    if (e.start < offset || e.end > end) return false;
    covered += e.length;
  }
  if (covered != length) return false;
  std::erase_if(locks_, [&](const TLockEntry& e) { return e.start >= offset && e.end <= end; });
  return true;
}

// ---- TPhysicalFile -----------------------------------------------------------

namespace {
// The unit in which a view shows the file's bytes, and loses them.
const int64_t kViewPage = int64_t(sysconf(_SC_PAGESIZE));
}  // namespace

TPhysicalFile::~TPhysicalFile() {
  DropView();
  if (handle_ != osfile::kInvalidHandle) DiskServices().Close(handle_);
}

// A read the view covers costs a copy; one it does not goes to the file. The
// file's size is learned (a status call) only when a read reaches past what
// the view is known to hold, or after a change behind this object's back;
// the view is made again, with room to grow, when the file outgrew it.
const uint8_t* TPhysicalFile::ViewUpTo(int64_t end) {
  if (end <= viewValid_ && osfile::LostViews() == viewLosses_ && &DiskServices() == viewMaker_)
    return view_;
  return ViewAgain(end);
}

const uint8_t* TPhysicalFile::ViewAgain(int64_t end) {
  TDiskServices& disk = DiskServices();
  if (handle_ == osfile::kInvalidHandle || held_ || result_ || refusedBy_ == &disk) return nullptr;
  // Other services than those that made the view (a test's) are asked for
  // every read.
  if (view_ != nullptr && viewMaker_ != &disk) return nullptr;
  // A view whose file was cut under it by someone else reads zeros there:
  // it goes.
  if (view_ != nullptr && osfile::LostViews() != viewLosses_ && osfile::ViewLost(view_)) DropView();
  viewLosses_ = osfile::LostViews();
  osfile::TDiskFileStamp stamp;
  if (!disk.Stamp(handle_, stamp)) return nullptr;
  viewValid_ = std::min(stamp.size, viewLength_);
  if (stamp.size < end) return nullptr;
  if (stamp.size > viewLength_) {
    DropView();
    constexpr int64_t kRoom = int64_t(1) << 20;
    const int64_t length = (stamp.size + stamp.size / 4 + kRoom - 1) / kRoom * kRoom;
    view_ = disk.Map(handle_, length);
    if (view_ == nullptr) {
      refusedBy_ = &disk;
      return nullptr;
    }
    viewMaker_ = &disk;
    viewLength_ = length;
    viewValid_ = stamp.size;
  }
  return view_;
}

// A copy from the view gives the file's bytes as the system has them, save
// where another program cut the file under the view: a page the cut took
// reads zeros (the bus-error guard maps them there and marks the view lost),
// and so do the bytes past the file's new end within the page it now ends
// in, which no guard sees. A copy that met no lost page can hold zeros of
// the second kind only at its end, in its last page, so one that does not
// end in a zero byte holds none; for one that does, the page after its last
// is touched once the copy is done: where the file ends before it, that
// page is gone and the guard marks the view lost (a copy reaching the
// file's last page known asks the file's size instead). Only a file cut and
// written back past that page between the copy and the touch escapes this;
// taking the page again after the touch cost the scans a tenth more copying.
// False: the bytes are to be read from the file, which answers as it has
// them (short where it was cut), and a lost view goes.
template <class Each>
bool TPhysicalFile::CopyFromView(int64_t end, const Each& each) {
  const uint8_t* view = ViewUpTo(end);
  if (view == nullptr) return false;
  bool cut = false;
  each([&](uint8_t* bytes, int64_t offset, size_t count) {
    std::memcpy(bytes, view + offset, count);
    if (cut || count == 0 || bytes[count - 1] != 0) return;
    const int64_t last = offset + int64_t(count) - 1;
    const int64_t next = (last / kViewPage + 1) * kViewPage;
    if (next < viewValid_) {
      const volatile uint8_t* probe = view + next;
      (void)*probe;
    } else if (osfile::TDiskFileStamp stamp;
               !DiskServices().Stamp(handle_, stamp) || stamp.size <= last) {
      viewValid_ = std::min(viewValid_, stamp.size);
      cut = true;
    }
  });
  return !cut && ViewKept();
}

bool TPhysicalFile::ViewKept() {
  const uint64_t losses = osfile::LostViews();
  if (losses == viewLosses_) return true;
  if (osfile::ViewLost(view_)) {
    DropView();
    return false;
  }
  viewLosses_ = losses;  // pages of other views
  return true;
}

void TPhysicalFile::DropView() {
  if (view_ != nullptr) osfile::UnmapDiskFile(view_, viewLength_);
  view_ = nullptr;
  viewMaker_ = nullptr;
  viewLength_ = viewValid_ = 0;
}

void TPhysicalFile::SizeUnknown() {
  std::lock_guard<std::recursive_mutex> g(guard_);
  viewValid_ = 0;
}

int64_t TPhysicalFile::GetSize() {
  std::lock_guard<std::recursive_mutex> g(guard_);
  if (handle_ == osfile::kInvalidHandle) return 0;
  if (held_) return heldImage_.size;
  TDiskServices& disk = DiskServices();
  int64_t pos = disk.Seek(handle_, 1, 0);
  int64_t size = disk.Seek(handle_, 2, 0);
  disk.Seek(handle_, 0, pos);
  return size < 0 ? 0 : size;
}

int32_t TPhysicalFile::CreateFile() {
  std::lock_guard<std::recursive_mutex> g(guard_);
  TDiskServices& disk = DiskServices();
  if (handle_ != osfile::kInvalidHandle) return Negative(KLUIS_OSEACCES);
  handle_ = disk.Create(Name(), temporary);
  if (handle_ == osfile::kInvalidHandle) return Negative(disk.LastErrorCode());
  end_ = -1;
  readOnly = false;
  readOnlyAttribute = false;
  return static_cast<int32_t>(AddHandle());
}

int32_t TPhysicalFile::OpenFile() {
  std::lock_guard<std::recursive_mutex> g(guard_);
  if (handle_ != osfile::kInvalidHandle) return static_cast<int32_t>(AddHandle());
  TDiskServices& disk = DiskServices();
  end_ = -1;
  readOnlyAttribute = false;
  const int32_t attr = disk.Attributes(Name());
  if (attr == -1) return Negative(disk.LastErrorCode());
  if (attr & osfile::kAttrReadOnly) {
    readOnly = true;
    readOnlyAttribute = true;
  }
  const uint8_t sharing = exclusive ? osfile::kShareExclusive : osfile::kShareDenyNone;
  if (!readOnly) handle_ = disk.Open(Name(), osfile::kAccessReadWrite | sharing, temporary);
  if (handle_ == osfile::kInvalidHandle) {
    // Marked read-only or not writable: open for reading only. A file that
    // another open holds is in use, not read-only: that refusal stands.
    if (!readOnly && disk.LastFailureWasSharing()) return Negative(KLUIS_OSEACCES);
    handle_ = disk.Open(Name(), osfile::kAccessRead | sharing, temporary);
    if (handle_ == osfile::kInvalidHandle) return Negative(disk.LastErrorCode());
    readOnly = true;
  }
  return static_cast<int32_t>(AddHandle());
}

void TPhysicalFile::CloseFile(uint32_t id) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  RemoveHandle(id);
  if (handles_.empty() && handle_ != osfile::kInvalidHandle) {
    DropView();
    refusedBy_ = nullptr;
    // A held file is temporary: the close deletes it, held bytes and all.
    DiskServices().Close(handle_);
    handle_ = osfile::kInvalidHandle;
    held_ = false;
    result_ = false;
    heldImage_.EndAt(0);
  }
}

int32_t TPhysicalFile::RenameFile(const std::string& newName) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  if (held_ && !Spill()) return Negative(KLUIS_WRITEERR);
  TDiskServices& disk = DiskServices();
  if (!disk.Rename(Name(), newName)) return Negative(disk.LastErrorCode());
  SetName(newName);
  return 0;
}

int32_t TPhysicalFile::RenameHeld(const std::string& newName) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  if (held_ && !Spill()) return Negative(KLUIS_WRITEERR);
  TDiskServices& disk = DiskServices();
  if (!disk.RenameHeld(handle_, Name(), newName)) return Negative(disk.LastErrorCode());
  SetName(newName);
  return 0;
}

int32_t TPhysicalFile::DeleteHeld() {
  std::lock_guard<std::recursive_mutex> g(guard_);
  TDiskServices& disk = DiskServices();
  if (!disk.DeleteHeld(handle_, Name())) return Negative(disk.LastErrorCode());
  return 0;
}

int32_t TPhysicalFile::DeleteFile() {
  std::lock_guard<std::recursive_mutex> g(guard_);
  TDiskServices& disk = DiskServices();
  if (!disk.Delete(Name())) return Negative(disk.LastErrorCode());
  return 0;
}

int64_t TPhysicalFile::Read(uint32_t, void* buffer, size_t count) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  if (handle_ == osfile::kInvalidHandle) return -1;
  if (held_) {
    const int64_t n = heldImage_.CopyOut(buffer, count, heldPosition_);
    heldPosition_ += n;
    return n;
  }
  return DiskServices().Read(handle_, buffer, count);
}

int64_t TPhysicalFile::Write(uint32_t, const void* buffer, size_t count) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  if (handle_ == osfile::kInvalidHandle) return -1;
  if (held_ && count == 0) {
    heldImage_.EndAt(heldPosition_);
    return 0;
  }
  if (HoldsUpTo(heldPosition_ + static_cast<int64_t>(count))) {
    const int64_t n = heldImage_.CopyIn(buffer, count, heldPosition_);
    heldPosition_ += n;
    return n;
  }
  TDiskServices& disk = DiskServices();
  end_ = -1;  // the position written at is not followed here
  if (count == 0) {
    viewValid_ = 0;
    return disk.Truncate(handle_) ? 0 : -1;
  }
  return disk.Write(handle_, buffer, count);
}

int64_t TAbstractFile::WritePartsAt(const osfile::TDiskPart* parts, size_t count, int64_t offset) {
  std::vector<uint8_t> joined;
  for (size_t k = 0; k < count; ++k) {
    const auto* bytes = static_cast<const uint8_t*>(parts[k].bytes);
    joined.insert(joined.end(), bytes, bytes + parts[k].count);
  }
  return WriteAt(joined.data(), joined.size(), offset);
}

void TAbstractFile::ReadScattered(osfile::TDiskRead* reads, size_t count) {
  osfile::ReadEachPlace(reads, count, [this](void* buffer, size_t n, int64_t offset) {
    return ReadAt(buffer, n, offset);
  });
}

int64_t TPhysicalFile::ReadAt(void* buffer, size_t count, int64_t offset) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  if (handle_ == osfile::kInvalidHandle) return -1;
  if (held_) return heldImage_.CopyOut(buffer, count, offset);
  if (offset >= 0 && count > 0) {
    const auto each = [&](const auto& piece) {
      piece(static_cast<uint8_t*>(buffer), offset, count);
    };
    if (CopyFromView(offset + int64_t(count), each)) return int64_t(count);
  }
  return DiskServices().ReadAt(handle_, buffer, count, offset);
}

int64_t TPhysicalFile::WriteAt(const void* buffer, size_t count, int64_t offset) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  if (handle_ == osfile::kInvalidHandle) return -1;
  if (count == 0) return 0;
  if (HoldsUpTo(offset + static_cast<int64_t>(count)))
    return heldImage_.CopyIn(buffer, count, offset);
  const osfile::TDiskPart part{buffer, count};
  return WriteParts(&part, 1, offset);
}

int64_t TPhysicalFile::WritePartsAt(const osfile::TDiskPart* parts, size_t count, int64_t offset) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  if (handle_ == osfile::kInvalidHandle) return -1;
  if (HoldsUpTo(offset + osfile::PartsBytes(parts, count))) {
    int64_t done = 0;
    for (size_t k = 0; k < count; ++k) {
      if (heldImage_.CopyIn(parts[k].bytes, parts[k].count, offset + done) < 0) return -1;
      done += static_cast<int64_t>(parts[k].count);
    }
    return done;
  }
  return WriteParts(parts, count, offset);
}

// The system keeps a file's bytes in memory in units as large as the write
// that first brought them there (up to 128 KB and more), and each later
// write of a page into a large unit costs more: a random 4 KB write into a
// file grown in 128 KB writes took twice as long as into one grown a page at
// a time. Units, blocks and index pages are written back one page at a time,
// so the part of a write past the file's end goes out one page per call;
// the rest as it comes. Only growth pays the extra calls, once per page. A
// statement's own result is never written back a page at a time: its
// growth goes out as it comes.
int64_t TPhysicalFile::WriteParts(const osfile::TDiskPart* parts, size_t count, int64_t offset) {
  constexpr int64_t kSystemPage = 4096;
  TDiskServices& disk = DiskServices();
  const auto writeRun = [&](const osfile::TDiskPart* run, size_t n, int64_t at) {
    return n == 1 ? disk.WriteAt(handle_, run[0].bytes, run[0].count, at)
                  : disk.WritePartsAt(handle_, run, n, at);
  };
  const int64_t total = osfile::PartsBytes(parts, count);
  // What reached the file is there for the view too.
  struct TGrown {
    TPhysicalFile& file;
    int64_t end;
    ~TGrown() { file.Wrote(end); }
  } grown{*this, offset};
  if (osfile::TDiskFileStamp stamp; end_ < 0 && disk.Stamp(handle_, stamp)) end_ = stamp.size;
  // Where the pages the file has not had yet begin.
  const int64_t fresh = (end_ + kSystemPage - 1) / kSystemPage * kSystemPage;
  if (end_ < 0 || total == 0 || offset + total <= fresh || result_) {
    const int64_t n = writeRun(parts, count, offset);
    if (n > 0 && end_ >= 0) end_ = std::max(end_, offset + n);
    if (n > 0) grown.end = offset + n;
    return n;
  }
  // Pieces: what lies before the fresh pages, then each fresh page.
  int64_t done = 0;
  size_t part = 0;
  size_t into = 0;  // bytes of parts[part] already written
  while (done < total) {
    const int64_t at = offset + done;
    const int64_t pieceEnd = at < fresh ? fresh : (at / kSystemPage + 1) * kSystemPage;
    const int64_t want = std::min(total - done, pieceEnd - at);
    pieceParts_.clear();
    for (int64_t left = want; left > 0; ++part, into = 0) {
      const size_t take = size_t(std::min<int64_t>(left, int64_t(parts[part].count - into)));
      pieceParts_.push_back({static_cast<const uint8_t*>(parts[part].bytes) + into, take});
      left -= int64_t(take);
      if (into + take < parts[part].count) {
        into += take;
        break;
      }
    }
    const int64_t n = writeRun(pieceParts_.data(), pieceParts_.size(), at);
    if (n > 0) end_ = std::max(end_, at + n);
    if (n > 0) grown.end = at + n;
    if (n != want) return done > 0 ? done + std::max<int64_t>(n, 0) : n;
    done += want;
  }
  return done;
}

void TPhysicalFile::ReadScattered(osfile::TDiskRead* reads, size_t count) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  if (handle_ == osfile::kInvalidHandle || held_) {
    TAbstractFile::ReadScattered(reads, count);  // each as ReadAt answers it
    return;
  }
  int64_t end = 0;
  bool placed = true;
  for (size_t k = 0; k < count; ++k) {
    placed = placed && reads[k].offset >= 0;
    end = std::max(end, reads[k].offset + int64_t(reads[k].count));
  }
  const auto each = [&](const auto& piece) {
    for (size_t k = 0; k < count; ++k)
      piece(static_cast<uint8_t*>(reads[k].buffer), reads[k].offset, reads[k].count);
  };
  if (placed && end > 0 && CopyFromView(end, each)) {
    for (size_t k = 0; k < count; ++k)
      reads[k].done = int64_t(reads[k].count);
    return;
  }
  DiskServices().ReadScattered(handle_, reads, count);
}

bool TPhysicalFile::Flush() {
  std::lock_guard<std::recursive_mutex> g(guard_);
  if (handle_ == osfile::kInvalidHandle || (held_ && !Spill())) return false;
  return DiskServices().Flush(handle_);
}

bool TPhysicalFile::Stamp(osfile::TDiskFileStamp& stamp) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  // A held file's disk stamp does not follow its bytes: it has none, as a
  // memory file has none.
  return handle_ != osfile::kInvalidHandle && !held_ && DiskServices().Stamp(handle_, stamp);
}

int64_t TPhysicalFile::Seek(uint32_t, int origin, int64_t offset) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  if (handle_ == osfile::kInvalidHandle) return 0;
  if (held_) {
    const int64_t base = origin == 0 ? 0 : origin == 1 ? heldPosition_ : heldImage_.size;
    if (base + offset < 0) return -1;
    heldPosition_ = base + offset;
    return heldPosition_;
  }
  return DiskServices().Seek(handle_, origin, offset);
}

void TPhysicalFile::Hold(int64_t limit) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  if (handle_ == osfile::kInvalidHandle || held_ || limit <= 0) return;
  TDiskServices& disk = DiskServices();
  const int64_t position = disk.Seek(handle_, 1, 0);
  const int64_t size = disk.Seek(handle_, 2, 0);
  disk.Seek(handle_, 0, position);
  if (position < 0 || size < 0 || size > limit) return;
  TFileImage image;
  image.EndAt(size);
  if (size > 0 && disk.ReadAt(handle_, image.data.data(), size_t(size), 0) != size) return;
  heldImage_ = std::move(image);
  heldPosition_ = position;
  holdLimit_ = limit;
  held_ = true;
  result_ = true;
}

bool TPhysicalFile::HoldsUpTo(int64_t end) {
  if (!held_) return false;
  return end <= holdLimit_ || !Spill();
}

bool TPhysicalFile::Spill() {
  TDiskServices& disk = DiskServices();
  const int64_t size = heldImage_.size;
  if (size > 0 && disk.WriteAt(handle_, heldImage_.data.data(), size_t(size), 0) != size)
    return false;
  // The disk file may still be longer than the bytes held.
  if (disk.Seek(handle_, 0, size) != size || !disk.Truncate(handle_) ||
      disk.Seek(handle_, 0, heldPosition_) != heldPosition_)
    return false;
  held_ = false;
  end_ = -1;
  heldImage_.EndAt(0);
  return true;
}

bool TPhysicalFile::LockRange(uint64_t length, uint64_t offset) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  return handle_ != osfile::kInvalidHandle && DiskServices().Lock(handle_, length, offset);
}

bool TPhysicalFile::UnlockRange(uint64_t length, uint64_t offset) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  return handle_ != osfile::kInvalidHandle && DiskServices().Unlock(handle_, length, offset);
}

bool TPhysicalFile::LockBytes(uint64_t length, uint64_t offset) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  return handle_ != osfile::kInvalidHandle && DiskServices().LockBytes(handle_, length, offset);
}

bool TPhysicalFile::UnlockSpan(uint64_t length, uint64_t offset) {
  std::lock_guard<std::recursive_mutex> g(guard_);
  return handle_ != osfile::kInvalidHandle && DiskServices().UnlockSpan(handle_, length, offset);
}

// ---- TFileList ---------------------------------------------------------------

TAbstractFile* TFileList::Find(const std::string& name, bool inMemory) {
  const std::string key = ListKey(name);
  for (auto& f : files_)
    if (f->IsMemory() == inMemory && f->ListKey() == key) return f.get();
  return nullptr;
}

void TFileList::Remove(TAbstractFile* file) {
  std::erase_if(files_,
                [file](const std::unique_ptr<TAbstractFile>& f) { return f.get() == file; });
}

TFileList::TOpenResult TFileList::CreateLocked(const std::string& name, bool inMemory,
                                               bool temporary) {
  TAbstractFile* file = Find(name, inMemory);
  if (file != nullptr && file->HandleCount() > 0)
    return {Negative(KLUIS_OSEACCES), nullptr, false, false};
  bool added = false;
  if (file == nullptr) {
    if (inMemory)
      files_.push_back(std::make_unique<TMemoryFile>(kluis::Trim(name), true, temporary));
    else
      files_.push_back(std::make_unique<TPhysicalFile>(kluis::Trim(name), true, temporary));
    file = files_.back().get();
    added = true;
  }
  // A created file is always held exclusively by its creator.
  file->exclusive = true;
  file->temporary = temporary;
  int32_t id = file->CreateFile();
  if (id < 0) {
    if (added) Remove(file);
    return {id, nullptr, false, false};
  }
  return {id, file, false, false};
}

TFileList::TOpenResult TFileList::OpenLocked(const std::string& name, bool inMemory, bool temporary,
                                             bool exclusive, int64_t holdBytes) {
  TAbstractFile* file = Find(name, inMemory);
  bool added = false;
  if (file != nullptr) {
    if (file->HandleCount() > 0) {
      if (file->exclusive || exclusive) return {Negative(KLUIS_OSEACCES), nullptr, false, false};
    } else {
      file->exclusive = exclusive;
      file->temporary = temporary;
    }
  } else {
    if (inMemory) return {Negative(KLUIS_OSENOENT), nullptr, false, false};
    files_.push_back(std::make_unique<TPhysicalFile>(kluis::Trim(name), exclusive, temporary));
    file = files_.back().get();
    added = true;
  }
  int32_t id = file->OpenFile();
  if (id < 0) {
    if (added) Remove(file);
    return {id, nullptr, false, false};
  }
  // Only this open sees the file, and its close deletes it.
  if (added && holdBytes > 0 && temporary && exclusive && !file->readOnly)
    static_cast<TPhysicalFile*>(file)->Hold(holdBytes);
  return {id, file, file->readOnly, file->readOnlyAttribute};
}

int32_t TFileList::CloseLocked(TAbstractFile* file, uint32_t handleId) {
  auto it =
      std::find_if(files_.begin(), files_.end(),
                   [file](const std::unique_ptr<TAbstractFile>& f) { return f.get() == file; });
  if (it == files_.end() || file->HandleCount() == 0) return Negative(KLUIS_OSENOENT);
  file->CloseFile(handleId);
  if (file->HandleCount() > 0) return 0;
  // A memory file keeps its contents after its last handle, unless temporary.
  if (!file->IsMemory() || file->temporary) files_.erase(it);
  return 0;
}

TFileList::TOpenResult TFileList::CreateFile(const std::string& name, bool inMemory,
                                             bool temporary) {
  std::lock_guard<std::mutex> g(lock_);
  return CreateLocked(name, inMemory, temporary);
}

TFileList::TOpenResult TFileList::OpenFile(const std::string& name, bool inMemory, bool temporary,
                                           bool exclusive, int64_t holdBytes) {
  std::lock_guard<std::mutex> g(lock_);
  return OpenLocked(name, inMemory, temporary, exclusive, holdBytes);
}

int32_t TFileList::CloseFile(TAbstractFile* file, bool, uint32_t handleId) {
  std::lock_guard<std::mutex> g(lock_);
  return CloseLocked(file, handleId);
}

int32_t TFileList::DeleteFile(const std::string& name, bool inMemory) {
  std::lock_guard<std::mutex> g(lock_);
  if (TAbstractFile* file = Find(name, inMemory)) {
    if (file->HandleCount() > 0) return Negative(KLUIS_OSEACCES);
    int32_t r = file->DeleteFile();
    Remove(file);
    return r;
  }
  if (inMemory) return Negative(KLUIS_OSENOENT);
  TPhysicalFile transient(kluis::Trim(name), false, false);
  return transient.DeleteFile();
}

int32_t TFileList::RenameFile(const std::string& name, bool inMemory, const std::string& newName) {
  std::lock_guard<std::mutex> g(lock_);
  if (TAbstractFile* file = Find(name, inMemory)) {
    if (file->HandleCount() > 0) return Negative(KLUIS_OSEACCES);
    return file->RenameFile(kluis::Trim(newName));
  }
  if (inMemory) return Negative(KLUIS_OSENOENT);
  TPhysicalFile transient(kluis::Trim(name), false, false);
  return transient.RenameFile(kluis::Trim(newName));
}

int32_t TFileList::DeleteHeldFile(TAbstractFile* file, uint32_t handleId) {
  std::lock_guard<std::mutex> g(lock_);
  if (!file->exclusive || file->HandleCount() != 1 || file->FindHandle(handleId) < 0)
    return Negative(KLUIS_OSEACCES);
  return file->DeleteHeld();
}

int32_t TFileList::RenameHeldFile(TAbstractFile* file, uint32_t handleId,
                                  const std::string& newName) {
  std::lock_guard<std::mutex> g(lock_);
  if (!file->exclusive || file->HandleCount() != 1 || file->FindHandle(handleId) < 0)
    return Negative(KLUIS_OSEACCES);
  const std::string target = kluis::Trim(newName);
  // A name this process has open is someone's file, as one on the disk is.
  if (Find(target, file->IsMemory()) != nullptr) return Negative(KLUIS_OSEACCES);
  return file->RenameHeld(target);
}

bool TFileList::FileExists(const std::string& name, bool inMemory) {
  std::lock_guard<std::mutex> g(lock_);
  if (Find(name, inMemory) != nullptr) return true;
  return !inMemory && DiskServices().Exists(kluis::Trim(name));
}

int32_t TFileList::Copy(TAbstractFile* from, uint32_t fromId, TAbstractFile* to, uint32_t toId,
                        bool rewindDestination, const TCopyProgress& progress, int step) {
  std::scoped_lock both(from->Guard(), to->Guard());
  const int64_t size = from->Seek(fromId, 2, 0);
  from->Seek(fromId, 0, 0);
  if (rewindDestination) to->Seek(toId, 0, 0);
  std::vector<uint8_t> buffer(kCopyBlock);
  int64_t copied = 0;
  int lastReported = 0;
  if (step < 1) step = 1;
  for (;;) {
    int64_t n = from->Read(fromId, buffer.data(), kCopyBlock);
    if (n < 0) return Negative(KLUIS_READERR);
    if (n > 0 && to->Write(toId, buffer.data(), static_cast<size_t>(n)) != n)
      return Negative(KLUIS_WRITEERR);
    copied += n;
    if (progress && size > 0) {
      int percent = static_cast<int>(copied * 100 / size);
      if (percent - lastReported >= step) {
        progress(percent);
        lastReported = percent;
      }
    }
    if (n != static_cast<int64_t>(kCopyBlock)) break;
  }
  return 0;
}

int32_t TFileList::CopyToFile(TAbstractFile* file, uint32_t handleId,
                              const std::string& destination, bool inMemory,
                              const TCopyProgress& progress, int step) {
  std::lock_guard<std::mutex> g(lock_);
  TOpenResult dest = CreateLocked(destination, inMemory, false);
  if (dest.code < 0) return dest.code;
  int32_t r =
      Copy(file, handleId, dest.file, static_cast<uint32_t>(dest.code), false, progress, step);
  CloseLocked(dest.file, static_cast<uint32_t>(dest.code));
  return r;
}

int32_t TFileList::CopyFromFile(TAbstractFile* file, uint32_t handleId, const std::string& source,
                                bool inMemory, const TCopyProgress& progress, int step) {
  std::lock_guard<std::mutex> g(lock_);
  TOpenResult src = OpenLocked(source, inMemory, false, true);
  if (src.code < 0) return src.code;
  int32_t r = Copy(src.file, static_cast<uint32_t>(src.code), file, handleId, true, progress, step);
  CloseLocked(src.file, static_cast<uint32_t>(src.code));
  return r;
}

size_t TFileList::Count() {
  std::lock_guard<std::mutex> g(lock_);
  return files_.size();
}

TFileList& EngineFileList() {
  static TFileList list;
  return list;
}
