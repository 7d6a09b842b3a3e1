// The process-wide file objects of the engine: one TAbstractFile per distinct
// file (a disk file with one operating-system handle shared by every engine
// handle of the process, or a memory file of the in-memory database), and the
// one TFileList that decides whether an open, create, delete or rename is
// allowed. Thread-safe: the list and each file object have their own lock.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/osFile.h"

class TDiskServices;

// Called with the percentage copied so far.
using TCopyProgress = std::function<void(int percent)>;

class TAbstractFile {
 public:
  struct THandleEntry {
    uint32_t id;
    int64_t position;  // used by memory files; disk files share one position
  };

  TAbstractFile(std::string name, bool exclusive, bool temporary);
  virtual ~TAbstractFile() = default;
  TAbstractFile(const TAbstractFile&) = delete;
  TAbstractFile& operator=(const TAbstractFile&) = delete;

  // Index of the handle in the handle list, -1 when unknown.
  int FindHandle(uint32_t id) const;
  virtual int64_t GetSize() = 0;
  // A new handle id (from 1), or a negative engine error code.
  virtual int32_t CreateFile() = 0;
  virtual int32_t OpenFile() = 0;
  virtual void CloseFile(uint32_t id) = 0;
  // 0 or a negative engine error code.
  virtual int32_t RenameFile(const std::string& newName) = 0;
  virtual int32_t DeleteFile() = 0;
  // The same for a file whose one handle holds it exclusively: the name goes
  // (or moves) while the handle keeps the file. Disk files only.
  virtual int32_t RenameHeld(const std::string& newName);
  virtual int32_t DeleteHeld();
  // Bytes transferred, -1 on failure. A write of 0 bytes ends the file at the
  // position (a memory file always can; a disk file answers -1 when it cannot).
  virtual int64_t Read(uint32_t id, void* buffer, size_t count) = 0;
  virtual int64_t Write(uint32_t id, const void* buffer, size_t count) = 0;
  // The same at an offset: no handle's position moves, so no seek has to be
  // kept together with the transfer.
  virtual int64_t ReadAt(void* buffer, size_t count, int64_t offset) = 0;
  virtual int64_t WriteAt(const void* buffer, size_t count, int64_t offset) = 0;
  // Several places' bytes one after another from offset: bytes written, -1
  // on failure. Joined and written at once unless the file does better.
  virtual int64_t WritePartsAt(const osfile::TDiskPart* parts, size_t count, int64_t offset);
  // Several places at once (osfile::ReadDiskFileScattered); one ReadAt each
  // unless the file does better.
  virtual void ReadScattered(osfile::TDiskRead* reads, size_t count);
  virtual bool Flush() = 0;
  // The file's identity, size and times; false when there are none to ask
  // (a memory file, no handle).
  virtual bool Stamp(osfile::TDiskFileStamp& stamp) = 0;
  virtual int64_t Seek(uint32_t id, int origin, int64_t offset) = 0;
  virtual bool LockRange(uint64_t length, uint64_t offset) = 0;
  virtual bool UnlockRange(uint64_t length, uint64_t offset) = 0;
  // Every byte of the span at once, each held as if locked alone (it may
  // be unlocked alone or within a span); nothing when one of them is held.
  virtual bool LockBytes(uint64_t length, uint64_t offset) = 0;
  // Every range held inside the span, which they must cover exactly;
  // nothing is released otherwise.
  virtual bool UnlockSpan(uint64_t length, uint64_t offset) = 0;
  virtual bool IsMemory() const = 0;
  // The file may have changed size behind this object's back (another
  // writer's change seen): what it knows of the size is learned again.
  virtual void SizeUnknown() {}

  // Held around every operation; callers hold it across a seek and the
  // transfer after it.
  std::recursive_mutex& Guard() { return guard_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  // The name as the list compares it (folded case, '/' for '\\'), made
  // once per name: a temporary name is looked for among every open file.
  const std::string& ListKey() const { return key_; }
  size_t HandleCount() const { return handles_.size(); }

  bool exclusive = false;
  bool readOnly = false;
  bool readOnlyAttribute = false;
  bool temporary = false;

 protected:
  uint32_t AddHandle();
  void RemoveHandle(uint32_t id);

  std::recursive_mutex guard_;
  std::vector<THandleEntry> handles_;
  uint32_t lastHandleId_ = 0;

 private:
  std::string name_, key_;
};

// A file's bytes kept in memory: those of a memory file, and those a disk
// file holds back while it is small (TPhysicalFile::Hold). The caller holds
// the file's lock.
struct TFileImage {
  static constexpr int64_t kGrowStep = 4096;
  std::vector<uint8_t> data;  // its size is the reserved room
  int64_t size = 0;
  // Copies count bytes from offset on (fewer at the end).
  int64_t CopyOut(void* buffer, size_t count, int64_t offset) const;
  // Stores count bytes at offset, growing the file.
  int64_t CopyIn(const void* buffer, size_t count, int64_t offset);
  // Ends the file at size: nothing left to keep frees the buffer; otherwise
  // the buffer only grows, never shrinks.
  void EndAt(int64_t end);
};

// A file of the in-memory database: its bytes, and byte-range locks emulated
// in a list that every handle of the process sees.
class TMemoryFile : public TAbstractFile {
 public:
  using TAbstractFile::TAbstractFile;
  int64_t GetSize() override;
  int32_t CreateFile() override;
  int32_t OpenFile() override;
  void CloseFile(uint32_t id) override;
  int32_t RenameFile(const std::string& newName) override;
  int32_t DeleteFile() override;
  int64_t Read(uint32_t id, void* buffer, size_t count) override;
  int64_t Write(uint32_t id, const void* buffer, size_t count) override;
  int64_t ReadAt(void* buffer, size_t count, int64_t offset) override;
  int64_t WriteAt(const void* buffer, size_t count, int64_t offset) override;
  bool Flush() override { return true; }
  bool Stamp(osfile::TDiskFileStamp&) override { return false; }
  int64_t Seek(uint32_t id, int origin, int64_t offset) override;
  bool LockRange(uint64_t length, uint64_t offset) override;
  bool UnlockRange(uint64_t length, uint64_t offset) override;
  bool LockBytes(uint64_t length, uint64_t offset) override;
  bool UnlockSpan(uint64_t length, uint64_t offset) override;
  bool IsMemory() const override { return true; }

 private:
  // The range as one lock, or each of its bytes as a lock of its own.
  bool AddLocks(uint64_t length, uint64_t offset, bool byBytes);
  struct TLockEntry {
    uint64_t start, end, length;  // end inclusive
  };
  TFileImage image_;
  std::vector<TLockEntry> locks_;
};

// A disk file: one operating-system handle for the whole process.
class TPhysicalFile : public TAbstractFile {
 public:
  using TAbstractFile::TAbstractFile;
  ~TPhysicalFile() override;
  int64_t GetSize() override;
  int32_t CreateFile() override;
  int32_t OpenFile() override;
  void CloseFile(uint32_t id) override;
  int32_t RenameFile(const std::string& newName) override;
  int32_t DeleteFile() override;
  int32_t RenameHeld(const std::string& newName) override;
  int32_t DeleteHeld() override;
  int64_t Read(uint32_t id, void* buffer, size_t count) override;
  int64_t Write(uint32_t id, const void* buffer, size_t count) override;
  int64_t ReadAt(void* buffer, size_t count, int64_t offset) override;
  int64_t WriteAt(const void* buffer, size_t count, int64_t offset) override;
  int64_t WritePartsAt(const osfile::TDiskPart* parts, size_t count, int64_t offset) override;
  void ReadScattered(osfile::TDiskRead* reads, size_t count) override;
  bool Flush() override;
  bool Stamp(osfile::TDiskFileStamp& stamp) override;
  int64_t Seek(uint32_t id, int origin, int64_t offset) override;
  bool LockRange(uint64_t length, uint64_t offset) override;
  bool UnlockRange(uint64_t length, uint64_t offset) override;
  bool LockBytes(uint64_t length, uint64_t offset) override;
  bool UnlockSpan(uint64_t length, uint64_t offset) override;
  bool IsMemory() const override { return false; }
  void SizeUnknown() override;

  // Keeps the open file's bytes in memory from now on while they come to at
  // most limit bytes, for a file no other process opens and that is deleted
  // at its close (a statement's own temporary result): its writes, reads
  // and cuts are then copies in memory, not system calls. Past the limit,
  // and before a rename or a forced write, the bytes go to the disk file and
  // the file goes on there, growing by whole writes: it is written once,
  // in order, and read back in order. Nothing when the file is larger
  // already.
  void Hold(int64_t limit);
  bool Held() const { return held_; }

 private:
  int64_t WriteParts(const osfile::TDiskPart* parts, size_t count, int64_t offset);
  // Writes the held bytes to the disk file and stops holding; false when
  // the disk refuses them (the bytes stay held).
  bool Spill();
  // Whether a held file stays held with bytes up to end; spilled otherwise.
  bool HoldsUpTo(int64_t end);
  // The view of the file when the file has bytes up to end and the view
  // covers them; nullptr when they are to be read.
  const uint8_t* ViewUpTo(int64_t end);
  const uint8_t* ViewAgain(int64_t end);
  // Copies the pieces of a read reaching up to end from the view:
  // each(piece) calls piece(bytes, offset, count) for each of them. False when
  // they are to be read from the file instead (no view, or the file was cut
  // under it).
  template <class Each>
  bool CopyFromView(int64_t end, const Each& each);
  // False, and the view gone, when a page of it was lost since the size was
  // learned (the file cut under it).
  bool ViewKept();
  void DropView();
  // Bytes up to end reached the file (a write).
  void Wrote(int64_t end) {
    if (view_ != nullptr) viewValid_ = std::max(viewValid_, std::min(end, viewLength_));
  }

  bool held_ = false;
  bool result_ = false;  // held once: a statement's own result
  int64_t holdLimit_ = 0;
  TFileImage heldImage_;
  int64_t heldPosition_ = 0;  // the one position the handles share

  osfile::TDiskHandle handle_ = osfile::kInvalidHandle;
  // Where the file ends as this object's writes left it; -1 when unknown
  // (learned again at the next positioned write).
  int64_t end_ = -1;
  std::vector<osfile::TDiskPart> pieceParts_;
  // Reads through a read-only view of the file (osfile::MapDiskFile): a
  // copy instead of a system call. The view covers viewLength_ bytes (room
  // to grow past the file's end) and is read only below viewValid_, bytes
  // the file is known to have.
  const uint8_t* view_ = nullptr;
  int64_t viewLength_ = 0;
  int64_t viewValid_ = 0;
  // osfile::LostViews when the size was last learned or the view last found whole
  uint64_t viewLosses_ = 0;
  // The services the view came from and services that refused one, only
  // compared with those in use.
  const TDiskServices* viewMaker_ = nullptr;
  const TDiskServices* refusedBy_ = nullptr;
};

// Every file object of the process. Operations answer a handle id or 0 on
// success and a negative engine error code on failure; files are matched by
// kind and by name (trimmed, '\' as '/', without regard to case).
class TFileList {
 public:
  TFileList() = default;
  ~TFileList() = default;
  TFileList(const TFileList&) = delete;
  TFileList& operator=(const TFileList&) = delete;

  struct TOpenResult {
    int32_t code;  // handle id, or a negative engine error code
    TAbstractFile* file;
    bool readOnly;
    bool readOnlyAttribute;
  };

  TOpenResult CreateFile(const std::string& name, bool inMemory, bool temporary);
  // holdBytes: a temporary disk file opened exclusively keeps its bytes in
  // memory up to that many (TPhysicalFile::Hold); 0 never.
  TOpenResult OpenFile(const std::string& name, bool inMemory, bool temporary, bool exclusive,
                       int64_t holdBytes = 0);
  int32_t CloseFile(TAbstractFile* file, bool inMemory, uint32_t handleId);
  int32_t DeleteFile(const std::string& name, bool inMemory);
  int32_t RenameFile(const std::string& name, bool inMemory, const std::string& newName);
  // A disk file that handleId alone holds, exclusively: its name deleted or
  // moved while the handle keeps it (a table taken whole for its drop or
  // rename); -11013 when another handle has it too.
  int32_t DeleteHeldFile(TAbstractFile* file, uint32_t handleId);
  int32_t RenameHeldFile(TAbstractFile* file, uint32_t handleId, const std::string& newName);
  bool FileExists(const std::string& name, bool inMemory);
  int32_t CopyToFile(TAbstractFile* file, uint32_t handleId, const std::string& destination,
                     bool inMemory, const TCopyProgress& progress = {}, int step = 1);
  int32_t CopyFromFile(TAbstractFile* file, uint32_t handleId, const std::string& source,
                       bool inMemory, const TCopyProgress& progress = {}, int step = 1);
  size_t Count();

 private:
  static constexpr size_t kCopyBlock = 65536;
  TAbstractFile* Find(const std::string& name, bool inMemory);
  TOpenResult CreateLocked(const std::string& name, bool inMemory, bool temporary);
  TOpenResult OpenLocked(const std::string& name, bool inMemory, bool temporary, bool exclusive,
                         int64_t holdBytes = 0);
  int32_t CloseLocked(TAbstractFile* file, uint32_t handleId);
  void Remove(TAbstractFile* file);
  int32_t Copy(TAbstractFile* from, uint32_t fromId, TAbstractFile* to, uint32_t toId,
               bool rewindDestination, const TCopyProgress& progress, int step);

  std::mutex lock_;
  std::vector<std::unique_ptr<TAbstractFile>> files_;
};

// The engine's one open-file list (made when the engine library starts).
TFileList& EngineFileList();
