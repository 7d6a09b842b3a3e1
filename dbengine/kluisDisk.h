// The one seam through which the engine reaches the disk: every file-system
// call of the engine goes through the current TDiskServices, so a test can put
// a failing write, a short read or a refused lock in its place. Names are
// resolved here the same way for every operation: '\' and '/' both separate,
// and a name that does not exist as written is found regardless of case.
// Thread-safe (the default services keep no state of their own).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/osFile.h"

class TDiskServices {
 public:
  virtual ~TDiskServices() = default;

  virtual osfile::TDiskHandle Open(const std::string& name, uint8_t mode, bool temporary);
  virtual osfile::TDiskHandle Create(const std::string& name, bool temporary);
  virtual bool Close(osfile::TDiskHandle handle);
  virtual bool Delete(const std::string& name);
  virtual bool Rename(const std::string& oldName, const std::string& newName);
  // A rename that replaces an existing target in one step.
  virtual bool Replace(const std::string& oldName, const std::string& newName);
  // Delete and rename of a file the handle holds exclusively (a table taken
  // whole for its drop or rename): no other open is asked after; the name
  // must still be the file held.
  virtual bool DeleteHeld(osfile::TDiskHandle handle, const std::string& name);
  virtual bool RenameHeld(osfile::TDiskHandle handle, const std::string& oldName,
                          const std::string& newName);
  // Makes the folder's entries durable (after creates, renames, deletes).
  virtual bool SyncFolder(const std::string& folder);
  virtual int64_t Seek(osfile::TDiskHandle handle, int origin, int64_t offset);
  virtual int64_t Read(osfile::TDiskHandle handle, void* buffer, size_t count);
  virtual int64_t Write(osfile::TDiskHandle handle, const void* buffer, size_t count);
  // At an offset, leaving the handle's position where it is.
  virtual int64_t ReadAt(osfile::TDiskHandle handle, void* buffer, size_t count, int64_t offset);
  virtual int64_t WriteAt(osfile::TDiskHandle handle, const void* buffer, size_t count,
                          int64_t offset);
  // Several places at once, in batches where the system takes them: each
  // read's done is its bytes (fewer only where the file ends) or -1.
  // Services that change what a read does answer through ReadEachAt.
  virtual void ReadScattered(osfile::TDiskHandle handle, osfile::TDiskRead* reads, size_t count);
  // The same through ReadAt, one place after another.
  void ReadEachAt(osfile::TDiskHandle handle, osfile::TDiskRead* reads, size_t count);
  // Several places' bytes one after another from offset, in one write.
  virtual int64_t WritePartsAt(osfile::TDiskHandle handle, const osfile::TDiskPart* parts,
                               size_t count, int64_t offset);
  // A read-only view of the file's bytes [0, length) (osfile::MapDiskFile,
  // let go with osfile::UnmapDiskFile): the reads it covers are copies from
  // it. Services that change what a read does answer nullptr, so that every
  // read still comes to them.
  virtual const uint8_t* Map(osfile::TDiskHandle handle, int64_t length);
  virtual bool Truncate(osfile::TDiskHandle handle);
  virtual bool Flush(osfile::TDiskHandle handle);
  virtual bool Stamp(osfile::TDiskHandle handle, osfile::TDiskFileStamp& stamp);
  virtual bool Lock(osfile::TDiskHandle handle, uint64_t length, uint64_t offset);
  virtual bool Unlock(osfile::TDiskHandle handle, uint64_t length, uint64_t offset);
  // Every byte of the span in one call, each held as if locked alone.
  virtual bool LockBytes(osfile::TDiskHandle handle, uint64_t length, uint64_t offset);
  // Every range held through the handle inside the span, which they cover.
  virtual bool UnlockSpan(osfile::TDiskHandle handle, uint64_t length, uint64_t offset);
  virtual int32_t Attributes(const std::string& name);
  virtual bool Exists(const std::string& name);
  // A side file of the engine's own (a table's journal), named exactly as
  // given: no name resolution and no sharing locks. Created empty with the
  // rights of its folder (platform/folderRights.h), deleted, looked for.
  virtual osfile::TDiskHandle CreateSideFile(const std::string& exactName);
  virtual bool DeleteSideFile(const std::string& exactName);
  virtual bool SideFileExists(const std::string& exactName);
  // Its size in bytes; -1 when there is none.
  virtual int64_t SideFileSize(const std::string& exactName);
  // The paths of the side files of a folder (ending in its delimiter, or
  // empty for the current one) whose names end in suffix, exactly.
  virtual std::vector<std::string> SideFilesIn(const std::string& folder,
                                               const std::string& suffix);
  // The engine code of the last failure of these services.
  virtual uint16_t LastErrorCode();
  // True when the last failure was another open's or lock's claim.
  virtual bool LastFailureWasSharing();
};

// The services in use; the default ones call the operating system.
TDiskServices& DiskServices();
// Installs other services (a test's); nullptr restores the default. The caller
// keeps ownership and restores the default before freeing them.
void SetDiskServices(TDiskServices* services);

namespace kluis {
// The name as the disk knows it: delimiters normalised to '/', and each part
// that does not exist as written replaced by the entry of its folder that
// matches it without regard to case (the first in byte order when several do).
// Parts that match nothing stay as written, so a new file gets the name given.
std::string ResolveDiskName(const std::string& name);
// True when the name (resolved as above) is a symbolic link: a table file
// that the disk services refuse to open or create through.
bool IsSymbolicLink(const std::string& name);
// The remark of the error that refuses a file of the engine's (a table file,
// a journal) because it is a symbolic link; empty when it is none.
std::string SymbolicLinkRemark(const std::string& name);
}  // namespace kluis
