// TFileHandler: one table file (record, index or BLOB file) as the engine's
// layers see it, attached while open to a shared file object of the open-file
// list. Turns the list's negative codes and short transfers into engine errors.
// A handler belongs to one shared table; its file object's lock makes each
// seek and the transfer after it one step (EnterFile/LeaveFile).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "dbengine/kluisFileList.h"

class TFileHandler {
 public:
  TFileHandler() = default;
  virtual ~TFileHandler();
  TFileHandler(const TFileHandler&) = delete;
  TFileHandler& operator=(const TFileHandler&) = delete;

  virtual void Open();
  virtual void Close();
  virtual void CreateFile();
  virtual void DeleteFile();
  virtual void RenameFile(const std::string& newName);
  // The open file, which this handler alone holds exclusively: its name
  // deleted, or moved (the handler takes the new name), the file kept open.
  void DeleteOpenFile();
  void RenameOpenFile(const std::string& newName);
  virtual void CopyToFile(const std::string& destination, const TCopyProgress& progress = {},
                          int step = 1);
  virtual void CopyFromFile(const std::string& source, const TCopyProgress& progress = {},
                            int step = 1);
  // Reads count bytes at the position; fewer without allowShort raise 9217.
  virtual int64_t Read(void* buffer, size_t count, bool allowShort);
  // Writes count bytes at the position; a count of 0 ends the file there.
  virtual void Write(const void* buffer, size_t count);
  virtual void Flush();
  // The same at an offset, leaving the position alone: count bytes from
  // offset (fewer without allowShort raise 9217), and count bytes to it.
  virtual int64_t ReadAt(int64_t offset, void* buffer, size_t count, bool allowShort);
  virtual void WriteAt(int64_t offset, const void* buffer, size_t count);
  // Several places' bytes one after another from offset, in one write.
  void WritePartsAt(int64_t offset, const osfile::TDiskPart* parts, size_t count);
  // Several places at once; raises nothing: each read's done tells (-1 for
  // a failed one).
  void ReadScattered(osfile::TDiskRead* reads, size_t count);
  // The file may have changed size behind this handler (another writer).
  void SizeUnknown() {
    if (file_ != nullptr) file_->SizeUnknown();
  }
  // Ends the file at size (a write of 0 bytes there).
  virtual void TruncateAt(int64_t size);

  // Origin 0 start, 1 current position, 2 end; 0 without a file.
  int64_t Seek(int origin, int64_t offset);
  int64_t GetFileSize();
  // Never waits; false on a conflict or without a file.
  bool LockRange(bool lock, uint64_t length, uint64_t offset);
  // Every byte of the span at once, each held as if locked alone; never waits.
  bool LockBytes(uint64_t length, uint64_t offset);
  // Every range held inside the span, which they cover exactly.
  bool UnlockSpan(uint64_t length, uint64_t offset);
  bool FileExists();
  // The open file's identity, size and times; false without a disk file.
  bool Stamp(osfile::TDiskFileStamp& stamp) { return file_ != nullptr && file_->Stamp(stamp); }
  void EnterFile();
  void LeaveFile();
  // The lock EnterFile takes; nullptr while no file is attached.
  std::recursive_mutex* AccessLock() { return file_ != nullptr ? &file_->Guard() : nullptr; }

  // The names an engine error of this file carries.
  virtual std::string ErrorTableName() const { return fileName_; }
  virtual std::string ErrorDatabaseName() const { return std::string(); }
  [[noreturn]] void RaiseError(uint16_t code) const;
  // 9217 after a read that failed (done < 0) or came back short.
  [[noreturn]] void RaiseReadError(int64_t done) const;

  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& name) { fileName_ = name; }
  bool IsOpen() const { return open_; }
  bool InMemory() const { return inMemory_; }
  void SetInMemory(bool b) { inMemory_ = b; }
  bool Exclusive() const { return exclusive_; }
  void SetExclusive(bool b) { exclusive_ = b; }
  bool Temporary() const { return temporary_; }
  void SetTemporary(bool b) { temporary_ = b; }
  // A temporary file opened exclusively keeps up to this many bytes in
  // memory (TPhysicalFile::Hold); 0 none.
  void SetHoldBytes(int64_t bytes) { holdBytes_ = bytes; }
  bool ReadOnly() const { return readOnly_; }
  bool ReadOnlyAttribute() const { return readOnlyAttribute_; }

 private:
  TAbstractFile* file_ = nullptr;  // owned by the open-file list
  std::string fileName_;
  uint32_t handleId_ = 0;
  int64_t holdBytes_ = 0;
  bool inMemory_ = false;
  bool exclusive_ = false;
  bool readOnly_ = false;
  bool readOnlyAttribute_ = false;
  bool open_ = false;
  bool temporary_ = false;
};

// Holds a handler's file lock for a scope: a seek and its transfer.
class TFileAccess {
 public:
  explicit TFileAccess(TFileHandler& f) : lock_(f.AccessLock()) {
    if (lock_ != nullptr) lock_->lock();
  }
  ~TFileAccess() {
    if (lock_ != nullptr) lock_->unlock();
  }
  TFileAccess(const TFileAccess&) = delete;
  TFileAccess& operator=(const TFileAccess&) = delete;

 private:
  std::recursive_mutex* lock_;
};
