// Table file handlers over the open-file list.
#include "dbengine/kluisFileHandler.h"

#include <cerrno>

#include "dbengine/kluisDisk.h"
#include "kluis/kluisError.h"

// The base version is named outright: once this destructor runs, the derived part is gone. Cleanup
// in a derived Close needs that class's own destructor.
TFileHandler::~TFileHandler() {
  TFileHandler::Close();
}

void TFileHandler::RaiseError(uint16_t code) const {
  TEngineErrorContext context;
  context.table = ErrorTableName();
  context.database = ErrorDatabaseName();
  if (!inMemory_) context.file = fileName_;
  // The disk services refuse a table file that is a link: the remark says
  // which file, since the table's name alone does not.
  if (code == KLUIS_OSEACCES && !inMemory_) context.text = kluis::SymbolicLinkRemark(fileName_);
  RaiseEngineError(code, context);
}

void TFileHandler::RaiseReadError(int64_t done) const {
  // A read that came back short met the file's end where the table says
  // there is more: no error of the system (whatever errno last held), a
  // file cut short.
  if (done >= 0) errno = 0;
  RaiseError(KLUIS_READERR);
}

// Calling this on an open handler changes nothing, so the name and the exclusive, temporary and
// hold settings must be set beforehand.
void TFileHandler::Open() {
  if (open_) return;
  TFileList& list = EngineFileList();
  if (!list.FileExists(fileName_, inMemory_)) RaiseError(KLUIS_OSENOENT);
  TFileList::TOpenResult r =
      list.OpenFile(fileName_, inMemory_, temporary_, exclusive_, holdBytes_);
  // The list returns one number for both outcomes: below zero it is a negated error code,
  // otherwise the new handle's id.
  if (r.code < 0) RaiseError(static_cast<uint16_t>(-r.code));
  file_ = r.file;
  handleId_ = static_cast<uint32_t>(r.code);
  readOnly_ = r.readOnly;
  readOnlyAttribute_ = r.readOnlyAttribute;
  open_ = true;
}

// Closing the last handle can destroy the shared file object and its mutex, so no thread may hold
// the file's lock across this call. Clearing the pointer makes a second Close harmless.
void TFileHandler::Close() {
  if (file_ != nullptr) EngineFileList().CloseFile(file_, inMemory_, handleId_);
  file_ = nullptr;
  handleId_ = 0;
  open_ = false;
}

void TFileHandler::CreateFile() {
  // The list refuses to create a file that still has a handle, this handler's own included. If
  // creation then fails, the handler stays closed.
  TFileHandler::Close();  // only the handle: a derived file keeps what it set up
  TFileList::TOpenResult r = EngineFileList().CreateFile(fileName_, inMemory_, temporary_);
  if (r.code < 0) RaiseError(static_cast<uint16_t>(-r.code));
  file_ = r.file;
  handleId_ = static_cast<uint32_t>(r.code);
  readOnly_ = false;
  readOnlyAttribute_ = false;
  open_ = true;
}

// Works by name and is refused while any handle in this process is open, so Close comes first.
void TFileHandler::DeleteFile() {
  int32_t r = EngineFileList().DeleteFile(fileName_, inMemory_);
  if (r < 0) RaiseError(static_cast<uint16_t>(-r));
}

void TFileHandler::RenameFile(const std::string& newName) {
  int32_t r = EngineFileList().RenameFile(fileName_, inMemory_, newName);
  if (r < 0) RaiseError(static_cast<uint16_t>(-r));
  // Taken only after success, so a failed rename raises its error under the old name and leaves
  // the handler usable with it.
  fileName_ = newName;
}

// Needs an exclusive open with a single handle, and memory files refuse it. The handle stays
// attached afterwards and still has to be closed.
void TFileHandler::DeleteOpenFile() {
  if (file_ == nullptr) RaiseError(KLUIS_OSEACCES);
  const int32_t r = EngineFileList().DeleteHeldFile(file_, handleId_);
  if (r < 0) RaiseError(static_cast<uint16_t>(-r));
}

void TFileHandler::RenameOpenFile(const std::string& newName) {
  if (file_ == nullptr) RaiseError(KLUIS_OSEACCES);
  const int32_t r = EngineFileList().RenameHeldFile(file_, handleId_, newName);
  if (r < 0) RaiseError(static_cast<uint16_t>(-r));
  fileName_ = newName;
}

// The list's non-recursive lock is held for the whole copy, so progress must not open, close or
// look up files. This file's position moves to its end.
void TFileHandler::CopyToFile(const std::string& destination, const TCopyProgress& progress,
                              int step) {
  if (file_ == nullptr) RaiseError(KLUIS_READERR);
  int32_t r = EngineFileList().CopyToFile(file_, handleId_, destination, inMemory_, progress, step);
  if (r < 0) RaiseError(static_cast<uint16_t>(-r));
}

// Rewinds this file and writes from its start; the source must have no other handle in this
// process, since it is opened exclusively.
void TFileHandler::CopyFromFile(const std::string& source, const TCopyProgress& progress,
                                int step) {
  if (file_ == nullptr) RaiseError(KLUIS_WRITEERR);
  int32_t r = EngineFileList().CopyFromFile(file_, handleId_, source, inMemory_, progress, step);
  if (r < 0) RaiseError(static_cast<uint16_t>(-r));
}

int64_t TFileHandler::Read(void* buffer, size_t count, bool allowShort) {
  if (file_ == nullptr) RaiseError(KLUIS_READERR);
  int64_t n = file_->Read(handleId_, buffer, count);
  // If 512 bytes are asked for and 100 arrive, allowShort returns 100; without it the short read
  // raises.
  if (n < 0 || (!allowShort && n != static_cast<int64_t>(count))) RaiseReadError(n);
  return n;
}

void TFileHandler::Write(const void* buffer, size_t count) {
  if (file_ == nullptr) RaiseError(KLUIS_WRITEERR);
  // A zero-length write that cannot cut the file is an error like any failed write.
  if (file_->Write(handleId_, buffer, count) != static_cast<int64_t>(count))
    RaiseError(KLUIS_WRITEERR);
}

int64_t TFileHandler::ReadAt(int64_t offset, void* buffer, size_t count, bool allowShort) {
  if (file_ == nullptr) RaiseError(KLUIS_READERR);
  int64_t n = file_->ReadAt(buffer, count, offset);
  if (n < 0 || (!allowShort && n != static_cast<int64_t>(count))) RaiseReadError(n);
  return n;
}

// Unlike Write, a count of 0 leaves the file's length as it is.
void TFileHandler::WriteAt(int64_t offset, const void* buffer, size_t count) {
  if (file_ == nullptr) RaiseError(KLUIS_WRITEERR);
  if (file_->WriteAt(buffer, count, offset) != static_cast<int64_t>(count))
    RaiseError(KLUIS_WRITEERR);
}

void TFileHandler::WritePartsAt(int64_t offset, const osfile::TDiskPart* parts, size_t count) {
  if (file_ == nullptr ||
      file_->WritePartsAt(parts, count, offset) != osfile::PartsBytes(parts, count))
    RaiseError(KLUIS_WRITEERR);
}

void TFileHandler::ReadScattered(osfile::TDiskRead* reads, size_t count) {
  if (file_ != nullptr)
    file_->ReadScattered(reads, count);
  else
    osfile::ReadEachPlace(reads, count, [](void*, size_t, int64_t) { return int64_t(-1); });
}

// Seek and Write take the same lock again, which works because it is recursive. The position is
// left at size.
void TFileHandler::TruncateAt(int64_t size) {
  TFileAccess access(*this);
  Seek(0, size);
  Write(nullptr, 0);
}

void TFileHandler::Flush() {
  if (file_ == nullptr || !file_->Flush()) RaiseError(KLUIS_WRITEERR);
}

int64_t TFileHandler::Seek(int origin, int64_t offset) {
  if (file_ == nullptr) return 0;
  return file_->Seek(handleId_, origin, offset);
}

int64_t TFileHandler::GetFileSize() {
  if (file_ == nullptr) return 0;
  // The size is found by moving the shared position, so the lock spans all three seeks: at 300 in
  // a 1000-byte file they give 300, 1000, then 300 again.
  std::lock_guard<std::recursive_mutex> g(file_->Guard());
  int64_t pos = Seek(1, 0);
  int64_t size = Seek(2, 0);
  Seek(0, pos);
  return size;
}

// A memory file releases a range only by the exact offset and length it was locked with; 10 bytes
// locked here cannot be freed as 5 and 5.
bool TFileHandler::LockRange(bool lock, uint64_t length, uint64_t offset) {
  if (file_ == nullptr) return false;
  return lock ? file_->LockRange(length, offset) : file_->UnlockRange(length, offset);
}

bool TFileHandler::LockBytes(uint64_t length, uint64_t offset) {
  return file_ != nullptr && file_->LockBytes(length, offset);
}

bool TFileHandler::UnlockSpan(uint64_t length, uint64_t offset) {
  return file_ != nullptr && file_->UnlockSpan(length, offset);
}

bool TFileHandler::FileExists() {
  return EngineFileList().FileExists(fileName_, inMemory_);
}

// Pair with LeaveFile on the same thread, with no Open, CreateFile or Close between them: each
// looks at the file attached at that moment.
void TFileHandler::EnterFile() {
  if (file_ != nullptr) file_->Guard().lock();
}

void TFileHandler::LeaveFile() {
  if (file_ != nullptr) file_->Guard().unlock();
}
